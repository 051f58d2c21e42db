#!/usr/bin/env bash
# The installed program: the install tree of the build (cmake --install into a scratch
# DESTDIR) holds exactly the program, its defaults and the man page; the installed corv92,
# started in an empty folder, offers the defaults and goes on to the sign-on screen (or,
# declined, ends saying what is missing); a batch load and calc work from the folder it
# made. When dpkg-deb is at hand the Debian package is built too: its name, its contents,
# its dependencies, and the same first start from the tree it unpacks to.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# What an installation holds, below its prefix.
expected="bin/corv92
share/corv92/CORV92.MAN
share/corv92/TOPTN.DAT
share/corv92/TPREP.DAT
share/doc/corv92/corv92-manual.html"
if [ -f "$source/man/corv92.1" ]; then
  expected="$expected
share/man/man1/corv92.1.gz"
fi

# The files below root/usr, one path a line, sorted.
listing() {
  (cd "$1/usr" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
}

# The installed program at root/usr/bin, run from empty folders.
check_installed() {
  local root=$1 what=$2
  local corv92=$root/usr/bin/corv92
  local defaults=$root/usr/share/corv92
  "$corv92" --version | grep -q '^corv92 ' || fail "$what: --version"

  # The built-in defaults and the installed ones are the same files.
  local init=$scratch/$what-init
  mkdir -p "$init"
  (cd "$init" && "$corv92" --init) || fail "$what: --init"
  for f in TOPTN.DAT TPREP.DAT CORV92.MAN; do
    cmp -s "$init/$f" "$defaults/$f" || fail "$what: installed $f differs from --init's"
  done

  # First start, accepted: one question, then the caution of the sign-on screen.
  local work=$scratch/$what-first
  mkdir -p "$work"
  printf 'SNAP\n"y"\nSNAP\n' > "$scratch/yes.keys"
  local status=0
  (cd "$work" && "$corv92" --keys "$scratch/yes.keys" --snap "$work/snaps" > /dev/null 2>&1) ||
    status=$?
  [ "$status" = 3 ] || fail "$what: first start ended with status $status"
  grep -q 'TOPTN.DAT, TPREP.DAT not found, create them from the defaults?' "$work/snaps" ||
    fail "$what: no offer of the defaults"
  grep -q 'CAUTION:' "$work/snaps" || fail "$what: the sign-on screen did not follow"
  for f in TOPTN.DAT TPREP.DAT CORV92.MAN; do
    cmp -s "$work/$f" "$defaults/$f" || fail "$what: $f not created from the defaults"
  done

  # Declined: nothing is written and the start ends saying what to do.
  local declined=$scratch/$what-declined
  mkdir -p "$declined"
  printf '"n"\n' > "$scratch/no.keys"
  status=0
  (cd "$declined" && "$corv92" --keys "$scratch/no.keys" > /dev/null 2> "$scratch/no.err") ||
    status=$?
  [ "$status" = 1 ] || fail "$what: declined start ended with status $status"
  grep -q 'TOPTN.DAT is missing: run corv92 --init' "$scratch/no.err" ||
    fail "$what: declined start did not say what is missing"
  [ -z "$(ls -A "$declined")" ] || fail "$what: declined start wrote files"

  # A batch calculation in the folder the first start made.
  cat > "$scratch/return.json" << 'JSON'
{"records": {"0010  ": {"slots": {"10": 1}, "text": "Y"}}}
JSON
  (cd "$work" && "$corv92" load SMITH "$scratch/return.json") || fail "$what: load"
  (cd "$work" && "$corv92" calc SMITH > "$scratch/calc.out") || fail "$what: calc"
  grep -q '^SMITH: adjusted gross income ' "$scratch/calc.out" ||
    fail "$what: calc printed $(cat "$scratch/calc.out")"
}

# The install tree.
DESTDIR=$scratch/root cmake --install "$build" --prefix /usr > /dev/null
actual=$(listing "$scratch/root")
[ "$actual" = "$expected" ] || fail "install tree:
$actual
expected:
$expected"
check_installed "$scratch/root" tree

# The Debian package.
if command -v dpkg-deb > /dev/null; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" > /dev/null
  arch=$(dpkg --print-architecture)
  deb=$scratch/pkg/corv92_${version}_${arch}.deb
  [ -f "$deb" ] || fail "no package $deb: $(ls "$scratch/pkg")"
  contents=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' |
    LC_ALL=C sort)
  [ "$contents" = "$expected" ] || fail "package contents:
$contents
expected:
$expected"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "$depends" | grep -q 'libncursesw6' || fail "package depends on: $depends"
  [ "$(dpkg-deb -f "$deb" Package)" = corv92 ] || fail "package name"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
  dpkg-deb -x "$deb" "$scratch/deb-root"
  check_installed "$scratch/deb-root" package
fi
echo "install tree and package as named"
