#!/usr/bin/env bash
# Builds Drillhead and runs the whole test suite; exits non-zero on any failure.
# Under CI (CI=true) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")"
preset=release
[ "${CI:-}" = "true" ] && preset=ci
./tools/build.sh "$preset"
ctest --preset "$preset" -j"$(nproc)" --timeout 600 "$@"
