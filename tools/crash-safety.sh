#!/usr/bin/env bash
# The long form of the crash-safety test: COUNT kill -9s of busgame-sim at moments around a
# level completion, each followed by a check that the saved progress is exactly as before the
# completion or exactly as after it. The moments come from SEED, so a run repeats its choices.
#
#   tools/crash-safety.sh COUNT [SEED]
#
# Runs the CrashSafetyTest cases of the e2e tests in JOBS processes at once (default 4), from the
# build in BUILD (default build/debug); build it first. About 3 s a kill in the debug build.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || ! [[ $1 =~ ^[1-9][0-9]*$ ]] || { [ $# -eq 2 ] && ! [[ $2 =~ ^[0-9]+$ ]]; }; then
  echo "usage: $0 COUNT [SEED]   (COUNT kills in all, SEED a whole number)" >&2
  exit 2
fi
count=$1
seed=${2:-20240611}
root=$(cd "$(dirname "$0")/.." && pwd)
tests=${BUILD:-$root/build/debug}/tests/e2e/e2e_tests
jobs=${JOBS:-4}
[ -x "$tests" ] || { echo "$0: no $tests; build the debug preset first" >&2; exit 2; }

# The test has four cases; each process runs one of them with its share of the kills.
cases=4
[ "$jobs" -gt "$cases" ] && jobs=$cases
per=$(( (count + cases - 1) / cases ))
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

failed=0
run() { # case
  BUSGAME_CRASH_KILLS=$per BUSGAME_CRASH_SEED=$seed ALSOFT_DRIVERS=null \
    "$tests" --gtest_filter="Seeded/CrashSafetyTest.*/$1" >"$logs/$1.log" 2>&1
}
pids=()
for ((c = 0; c < cases; ++c)); do
  run "$c" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done

for ((c = 0; c < cases; ++c)); do
  grep -h '^\[ kills' "$logs/$c.log" || true
  grep -h -B2 -A6 'Failure' "$logs/$c.log" || true
done
if [ "$failed" -ne 0 ]; then
  echo "crash-safety: FAILED (seed $seed)"
  exit 1
fi
echo "crash-safety: $((per * cases)) kills, the store was always exactly before or after (seed $seed)"
