#!/usr/bin/env bash
# Builds Drillhead and runs the whole test suite; exits non-zero on any failure.
# Under CI (CI=true) warnings are errors, a skipped test fails the run, and the
# stages below run after the suite, each a script of its own under tools/.
set -euo pipefail
cd "$(dirname "$0")"
preset=release
[ "${CI:-}" = "true" ] && preset=ci
./tools/build.sh "$preset"
ctest --preset "$preset" -j"$(nproc)" --timeout 600 --output-junit ctest-junit.xml "$@"

# One CI stage: runs only under CI, and says how long it took.
stage() {
  [ "${CI:-}" = "true" ] || return 0
  local start=$SECONDS
  echo "== stage: $*"
  "$@"
  echo "== stage done in $((SECONDS - start)) s: $*"
}
stage ./tools/check-no-skips.sh build/ctest-junit.xml
stage ./tools/sanitizers.sh
stage ./tools/fuzz.sh 20
stage ./tools/durability.sh
stage ./tools/test-web.sh
