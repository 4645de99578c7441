#!/usr/bin/env bash
# The browser stage of the test suite: builds the page (tools/build-web.sh)
# and plays it in headless Chromium (tests/web/browser_test.py).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/build-web.sh
# Debian's python3 has python3-websocket, whatever python3 comes first on PATH.
start=$SECONDS
/usr/bin/python3 tests/web/browser_test.py build-web/site
echo "test-web: the browser tests took $((SECONDS - start)) s"
