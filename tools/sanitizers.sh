#!/usr/bin/env bash
# The whole test suite a second time, built with AddressSanitizer (leak
# checking on) and UndefinedBehaviorSanitizer, every report fatal (preset
# "debug", build-debug/). A sanitizer report fails its test; so does a skip.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -- -j"$(nproc)"
ctest --preset debug -j"$(nproc)" --timeout 900 --output-junit ctest-junit.xml
./tools/check-no-skips.sh build-debug/ctest-junit.xml
