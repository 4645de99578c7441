#!/usr/bin/env bash
# The whole test suite a second time, built with AddressSanitizer (leak
# checking on) and UndefinedBehaviorSanitizer, every report fatal (preset
# "sanitize", clang, build-sanitize/). A sanitizer report fails its test; so
# does a skip. The same build holds the fuzz targets tools/fuzz.sh runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -- -j"$(nproc)"
ctest --preset sanitize -j"$(nproc)" --timeout 900 --output-junit ctest-junit.xml
./tools/check-no-skips.sh build-sanitize/ctest-junit.xml
