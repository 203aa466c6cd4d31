#!/usr/bin/env bash
# Builds the fuzz preset (clang 14, libFuzzer, ASan + UBSan) and fuzzes each target in turn:
#   1 replays fuzz/regressions/<target>/, every input of which must pass; the ones named
#     known-* reproduce open findings and are left out until their fix lands (docs/fuzzing.md);
#   2 fuzzes for SECONDS from the seeds in fuzz/corpus/<target>/ and the inputs that earlier runs
#     of this build kept in build/fuzz/corpus/<target>/ (new ones are added there).
# A finding (crash, sanitizer report, uncaught exception, broken promise, hang of more than
# 10 s, more than 2.5 GB) is written to build/fuzz/findings/<target>/; the script goes on with the
# other targets and exits 1 at the end. CI runs it with a short SECONDS.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]     SECONDS per target, default 60; targets default all
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_loader script store)

./tools/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
export UBSAN_OPTIONS=print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
# The store target writes two SQLite files per input: in memory it runs two to ten times faster.
# A folder of this run's own, removed at the end: a finding ends a target before its cleanup.
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
TMPDIR=$(mktemp -d "$scratch_root/busgame-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
fuzz_flags=(-timeout=10 -rss_limit_mb=2560 -print_final_stats=1)

failed=()
for t in "${targets[@]}"; do
  exe=$build/fuzz/fuzz_$t
  [ -x "$exe" ] || { echo "fuzz.sh: no target '$t' (scene_loader, script, store)" >&2; exit 2; }
  findings=$build/findings/$t
  kept=$build/corpus/$t
  mkdir -p "$findings" "$kept"

  regressions=()
  known=()
  if [ -d "fuzz/regressions/$t" ]; then
    while IFS= read -r -d '' f; do regressions+=("$f"); done \
      < <(find "fuzz/regressions/$t" -type f ! -name 'known-*' -print0 | sort -z)
    while IFS= read -r -d '' f; do known+=("$(basename "$f")"); done \
      < <(find "fuzz/regressions/$t" -type f -name 'known-*' -print0 | sort -z)
  fi
  echo "== $t: replaying ${#regressions[@]} regression inputs"
  [ ${#known[@]} -gt 0 ] && echo "   known, open (left out): ${known[*]}"
  if [ ${#regressions[@]} -gt 0 ] &&
     ! "$exe" "${fuzz_flags[@]}" -artifact_prefix="$findings/" "${regressions[@]}" >"$findings/replay.log" 2>&1; then
    echo "fuzz.sh: $t: a regression input fails again; see $findings/replay.log" >&2
    failed+=("$t")
    continue
  fi

  echo "== $t: fuzzing for $seconds s"
  if ! "$exe" "${fuzz_flags[@]}" -max_total_time="$seconds" -artifact_prefix="$findings/" \
       "$kept" "fuzz/corpus/$t" >"$findings/fuzz.log" 2>&1; then
    echo "fuzz.sh: $t: finding kept in $findings/; the log is $findings/fuzz.log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz: broken promise|.*runtime error)' "$findings/fuzz.log" | head -5 >&2 || true
    failed+=("$t")
    continue
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$findings/fuzz.log" | tr '\n' ' '
  echo
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]} (under $build/findings/)" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
