#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with ASan and UBSan) in the
# sanitizer build (build-sanitize/, where tools/sanitizers.sh has built them
# already) and runs each for a given time, starting from its committed seed
# corpus. Prints the executions of each target; exits 1 when any found a
# crash.
#
# Usage: tools/fuzz.sh [SECONDS] [TARGET...]
#   SECONDS   how long each target runs (default 60); CI runs 20
#   TARGET    names from tests/fuzz/targets/ (default: all of them)
#   JOBS=N    how many targets run at once (default: the number of cores)
#
# New interesting inputs go to build-sanitize/corpus/NAME/ (never into the
# committed seeds), crashes to build-sanitize/crashes/NAME/. Once a crash is
# fixed, copy its input into tests/fuzz/regressions/NAME/: ctest runs it from
# then on in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
jobs="${JOBS:-$(nproc)}"

./tools/install-deps.sh
cmake --preset sanitize >/dev/null
cmake --build --preset fuzz -- -j"$(nproc)"

work=build-sanitize
run_one() {
  local name=$1
  rm -rf "$work/crashes/$name"
  mkdir -p "$work/corpus/$name" "$work/crashes/$name"
  # Leaks are checked by the sanitizer run of the suite; here they would only
  # stop a run at the first allocation a table keeps for the process. The
  # allocation limit sits above the memory limit because stb_image's inflate
  # reserves up to 2 GiB for some damaged PNG streams without touching it;
  # memory really used still stops a run at 2 GiB.
  ASAN_OPTIONS="detect_leaks=0" \
    "$work/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$work/crashes/$name/" \
    "$work/corpus/$name" "tests/fuzz/corpus/$name" >"$work/$name.log" 2>&1
}
export -f run_one
export work seconds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1

for name in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -1)
  crashes=$(find "$work/crashes/$name" -type f | wc -l)
  printf 'fuzz %-18s %10s executions in %s s, %s crash files\n' "$name" "${runs:-?}" "$seconds" \
    "$crashes"
  if [ "$crashes" -gt 0 ] || [ -z "$runs" ]; then
    status=1
    tail -n 40 "$work/$name.log"
  fi
done
exit "$status"
