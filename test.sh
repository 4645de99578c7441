#!/usr/bin/env bash
# Builds Drillhead and runs the whole test suite; exits non-zero on any failure.
# Under CI (CI=true) warnings are errors, a skipped test fails the run, and the
# stages below run after the suite, each a script of its own under tools/.
set -euo pipefail
cd "$(dirname "$0")"
preset=release
[ "${CI:-}" = "true" ] && preset=ci

# Sets `processor` to the seconds of processor time (user and system) the
# commands this script ran have used: on a shared machine a truer cost than
# the clock's.
count_processor() {
  local file
  file=$(mktemp)
  times >"$file"
  processor=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/);
                             printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$file")
  rm -f "$file"
}

# One CI stage: runs only under CI, and says how long it took.
stage() {
  [ "${CI:-}" = "true" ] || return 0
  local start=$SECONDS processor before
  count_processor
  before=$processor
  echo "== stage: $*"
  "$@"
  count_processor
  echo "== stage done in $((SECONDS - start)) s ($((processor - before)) s of processor time): $*"
}

# The native build and its suite: always, and under CI the first stage.
suite() {
  ./tools/build.sh "$preset"
  ctest --preset "$preset" -j"$(nproc)" --timeout 600 --output-junit ctest-junit.xml "$@"
}
if [ "${CI:-}" = "true" ]; then stage suite "$@"; else suite "$@"; fi
stage ./tools/check-no-skips.sh build/ctest-junit.xml
stage ./tools/sanitizers.sh
stage ./tools/fuzz.sh 20
stage ./tools/durability.sh
stage ./tools/test-web.sh
