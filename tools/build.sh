#!/usr/bin/env bash
# Shared set-up of play.sh and test.sh: packages, configure, build.
# Usage: tools/build.sh [preset]   (default: release; CI uses "ci")
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
./tools/install-deps.sh
if [ ! -f build/CMakeCache.txt ] || ! grep -q "CMAKE_GENERATOR:INTERNAL=Ninja" build/CMakeCache.txt; then
  rm -rf build
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -- -j"$(nproc)"
