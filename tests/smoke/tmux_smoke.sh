#!/usr/bin/env bash
# Smoke test of the real terminal back end: runs the program in a detached tmux pane of
# 80 x 25, once per terminal type, presses keys and reads the pane back.
#
#   tests/smoke/tmux_smoke.sh BINARY
#
# Checks: the sign-on screen shows "1992 v1.0"; Page Down changes the screen; F10 then ESC
# and Ctrl-Home leave it running; a window below 80 x 25 asks to be enlarged and the screen
# comes back when it is large again; SIGTERM ends it with status 143 (128 + 15) and leaves the pane in
# cooked mode with the cursor shown, the alternate screen, mouse reporting and keypad mode
# off. Exits 0 when every check passes (or, with a "skipped" message, when tmux is absent),
# 1 otherwise. Its tmux server and working folder are removed on every path.
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 BINARY" >&2
  exit 1
fi
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux_smoke: skipped (tmux is not installed)"
  exit 0
fi
case "$1" in
  /*) BINARY=$1 ;;
  *) BINARY=$PWD/$1 ;;
esac
if [ ! -x "$BINARY" ]; then
  echo "tmux_smoke: $BINARY is not an executable" >&2
  exit 1
fi

SOCKET=corv_smoke_$$
WORK=$(mktemp -d "${TMPDIR:-/tmp}/corv_smoke.XXXXXX") || exit 1
unset TMUX
if locale -a 2>/dev/null | grep -qix 'c.utf-\?8'; then export LC_ALL=C.UTF-8; fi

SOCKET_PATH=${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET

tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -f "$SOCKET_PATH"
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

FAILURES=0
TERM_TYPE=""
fail() {
  echo "tmux_smoke [$TERM_TYPE]: FAIL: $*"
  echo "--- pane ---"
  tm capture-pane -p -t smoke 2>/dev/null
  echo "------------"
  FAILURES=$((FAILURES + 1))
}
pane() { tm capture-pane -p -t smoke 2>/dev/null; }
# wait_for TEXT [SECONDS]: until the pane shows TEXT; gives up early once the program has
# ended, unless that is what it waits for.
wait_for() {
  local tries=$((${2:-10} * 10)) shown
  while [ $tries -gt 0 ]; do
    shown=$(pane)
    printf '%s\n' "$shown" | grep -qF -- "$1" && return 0
    case "$1" in
      EXITED:* | MODES:*) ;;
      *) printf '%s\n' "$shown" | grep -q '^EXITED:' && return 1 ;;
    esac
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}
# wait_change BEFORE [SECONDS]: until the pane differs from BEFORE.
wait_change() {
  local tries=$((${2:-5} * 10))
  while [ $tries -gt 0 ]; do
    [ "$(pane)" != "$1" ] && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}
# wait_gone TEXT [SECONDS]: until the pane no longer shows TEXT.
wait_gone() {
  local tries=$((${2:-5} * 10))
  while [ $tries -gt 0 ]; do
    pane | grep -qF -- "$1" || return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}
running() { [ -s "$WORK/pid" ] && kill -0 "$(cat "$WORK/pid")" 2>/dev/null; }

# One session: start, keys, resize, SIGTERM, the state the pane is left in.
smoke() {
  TERM_TYPE=$1
  rm -rf "$WORK/run" "$WORK/pid"
  mkdir -p "$WORK/run"
  # The default side files, as `make run` prepares them (best effort).
  (cd "$WORK/run" && "$BINARY" --init </dev/null >/dev/null 2>&1) || true
  cat >"$WORK/pane.sh" <<EOF
cd "$WORK/run" || exit 1
TERM=$TERM_TYPE
export TERM
sh -c 'echo \$\$ >"\$1"; exec "\$2"' sh "$WORK/pid" "$BINARY"
echo "EXITED:\$?"
echo "MODES: \$(stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo)' | tr '\n' ' ')"
exec sleep 600
EOF
  tm new-session -d -s smoke -x 80 -y 25 "sh $WORK/pane.sh" || {
    fail "tmux could not start a session"
    return
  }

  if ! wait_for "1992 v1.0" 15; then
    fail "the sign-on screen did not show \"1992 v1.0\""
    tm kill-server >/dev/null 2>&1
    return
  fi
  pane | sed -n 2p | grep -qF "1992 v1.0" || fail "\"1992 v1.0\" is not on row 1"

  local before
  before=$(pane)
  tm send-keys -t smoke NPage
  wait_change "$before" || fail "Page Down did not change the screen"

  tm send-keys -t smoke F10
  sleep 0.5
  tm send-keys -t smoke Escape
  sleep 0.5
  running || fail "the program ended after F10 and ESC"

  tm send-keys -t smoke C-Home
  sleep 0.5
  running || fail "the program ended after Ctrl-Home"

  local before_resize
  before_resize=$(pane)
  tm resize-window -t smoke -x 70 -y 20
  wait_for "Please enlarge the window to 80 x 25" 5 || fail "a 70 x 20 window was not refused"
  tm resize-window -t smoke -x 80 -y 25
  if wait_gone "Please enlarge" 5; then
    [ "$(pane)" = "$before_resize" ] || fail "the screen did not come back as it was at 80 x 25"
  else
    fail "the enlarge message stayed at 80 x 25"
  fi
  running || fail "the program ended after the resize"

  if running; then
    kill -TERM "$(cat "$WORK/pid")"
    if wait_for "EXITED:" 10; then
      pane | grep -qF "EXITED:143" || fail "SIGTERM did not end the program with status 143"
    else
      fail "the program did not end on SIGTERM"
    fi
  fi
  if wait_for "MODES:" 5; then
    pane | grep -q "MODES: icanon echo" || fail "the terminal was left in raw mode"
    local flags
    flags=$(tm display -p -t smoke '#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{keypad_cursor_flag}')
    [ "$flags" = "0 1 0 0" ] ||
      fail "terminal state after exit (alternate screen, cursor, mouse, keypad) is $flags"
  else
    fail "the shell did not resume after the program"
  fi
  tm kill-server >/dev/null 2>&1
}

RAN=0
for t in tmux-256color xterm-256color; do
  if command -v infocmp >/dev/null 2>&1 && ! infocmp "$t" >/dev/null 2>&1; then
    echo "tmux_smoke [$t]: no terminfo entry, skipped"
    continue
  fi
  smoke "$t"
  RAN=$((RAN + 1))
done

if [ $FAILURES -ne 0 ]; then
  echo "tmux_smoke: $FAILURES check(s) failed"
  exit 1
fi
if [ $RAN -eq 0 ]; then
  echo "tmux_smoke: skipped (no terminfo entry for tmux-256color or xterm-256color)"
  exit 0
fi
echo "tmux_smoke: passed ($RAN terminal types)"
exit 0
