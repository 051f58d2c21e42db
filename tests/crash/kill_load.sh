#!/usr/bin/env bash
# A `corv92 load` of a 300-record return killed at random moments, many times: after each
# kill the return must still open, dump whole, and pass `corv92 check` but for leaked
# blocks, which `corv92 repair` reclaims. Bounded in time.
set -u
corv92=$1
rounds=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$corv92" --init > /dev/null || exit 1

# Two versions of 52 records (the W-2s and the supplemental statements A-Z, some of them
# several blocks long), so that each load rewrites all of them.
letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ
for version in 1 2; do
  {
    printf '{"records": {'
    sep=
    for code in W010 W090; do
      for i in $(seq 0 25); do
        text=$(printf "V%d-%0*d" "$version" $(( (i * 37 + version * 11) % 600 + 1 )) 0)
        printf '%s"%s %s": {"slots": {"1": %d, "2": %d}, "text": "%s"}' "$sep" "$code" \
          "${letters:$i:1}" $((version * 1000 + i)) "$i" "$text"
        sep=,
      done
    done
    printf '}}\n'
  } > "v$version.json"
done

fail=0
killed=0
for round in $(seq 1 "$rounds"); do
  version=$(( round % 2 + 1 ))
  delay=$(awk -v r="$RANDOM" 'BEGIN { printf "%.4f", (r % 25) / 10000 }')
  mode=; [ $((round % 3)) -eq 0 ] && mode=--as-is
  # The shell's own kill and wait: once wait returns, the process is gone and its lock with
  # it (timeout(1) kills its whole group, itself included, and may return before that).
  "$corv92" load R "v$version.json" $mode > load.out 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2> /dev/null
  wait "$pid"
  status=$?
  if [ $status -eq 137 ]; then
    killed=$((killed + 1))
  elif [ $status -ne 0 ]; then
    echo "round $round: load failed ($status): $(cat load.out)"; fail=1
  fi
  if ! "$corv92" dump R > dump.json 2> dump.err; then
    # Killed before the return existed is the only excuse.
    if [ -e R.T92 ]; then
      echo "round $round: dump failed: $(cat dump.err)"; fail=1
    fi
    continue
  fi
  report=$("$corv92" check R 2>&1)
  if [ $? -ne 0 ] && printf '%s\n' "$report" | grep -qv 'leaked block'; then
    echo "round $round: check: $report"; fail=1
  fi
  if [ $((round % 10)) -eq 0 ]; then
    "$corv92" repair R > /dev/null 2>&1
    "$corv92" check R > /dev/null 2>&1 || { echo "round $round: unsound after repair"; fail=1; }
  fi
done
[ $fail -eq 0 ] && echo "kill_load: $rounds rounds ($killed killed during the load), every return sound"
exit $fail
