#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for SECONDS each, at most JOBS at a time (default 3).
#   tools/fuzz_all.sh SECONDS [JOBS]
# Each target starts from its committed seeds in tests/fuzz/corpus/<target>/ plus what earlier runs
# found (build/fuzz/corpus/<target>/, not committed); crashes, leaks and slow inputs (over 1 s) land
# in build/fuzz/artifacts/<target>/ (emptied at the start of each run). Prints one line per target
# and exits 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:?usage: tools/fuzz_all.sh SECONDS [JOBS]}
JOBS=${2:-3}
BUILD=${BF_FUZZ_BUILD:-build/fuzz}  # scripts/test points it at its sanitizer build

if [ ! -d "$BUILD" ] || [ "${BF_FUZZ_REBUILD:-1}" = 1 ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DBF_FUZZ=ON -DBF_BUILD_TESTS=OFF -DBF_BUILD_BENCH=OFF >/dev/null
  cmake --build "$BUILD" -j "${BF_BUILD_JOBS:-4}" --target bf_fuzzers >/dev/null
fi

targets=()
for f in "$BUILD"/tests/fuzz/fuzz_*; do
  [ -x "$f" ] && [ -f "$f" ] && targets+=("$f")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz_all: no fuzz_* targets in $BUILD/tests/fuzz" >&2; exit 1; }

run_one() {
  local bin=$1 name
  name=$(basename "$bin")
  local work="$BUILD/corpus/$name" seeds="tests/fuzz/corpus/$name" art="$BUILD/artifacts/$name"
  rm -rf "$art"  # what the last run found
  mkdir -p "$work" "$art"
  # Seeds are read only where some are committed: the source tree is never written to.
  local corpora=("$work")
  [ -d "$seeds" ] && corpora+=("$seeds")
  local log="$BUILD/logs/$name.log"
  mkdir -p "$BUILD/logs"
  set +e
  "$bin" "${corpora[@]}" -max_total_time="$SECONDS_EACH" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$art/" >"$log" 2>&1
  local rc=$?
  set -e
  local execs found
  execs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || echo "?")
  found=$(find "$art" -type f | wc -l)
  if [ $rc -eq 0 ] && [ "$found" -eq 0 ]; then
    echo "$name: ok, $execs executions in ${SECONDS_EACH}s, corpus $(find "$work" -type f | wc -l) inputs"
  else
    echo "$name: FOUND $found artifact(s) in $art (exit $rc, $execs executions): $(grep -m1 -E '^==[0-9]+==ERROR|^SUMMARY|ERROR: libFuzzer' "$log" || true)"
    return 1
  fi
}

results="$BUILD/logs/results"
rm -rf "$results" && mkdir -p "$results"
for bin in "${targets[@]}"; do
  ( run_one "$bin" || touch "$results/$(basename "$bin").failed" ) &
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
done
wait
if compgen -G "$results/*.failed" >/dev/null; then exit 1; fi
