#!/usr/bin/env bash
# Fails when a ctest run skipped any test: under CI a test that did not run
# (no virtual display, no file system to mount) is a failure, not a pass.
# Usage: tools/check-no-skips.sh JUNIT_FILE (ctest --output-junit)
set -euo pipefail
results="$1"
[ -s "$results" ] || { echo "check-no-skips: no test results in $results" >&2; exit 1; }
skipped=$(grep -o '<testcase name="[^"]*"[^>]*status="notrun"' "$results" |
  sed 's/<testcase name="\([^"]*\)".*/\1/' || true)
if [ -n "$skipped" ]; then
  echo "These tests were skipped, which CI counts as failures:" >&2
  echo "$skipped" | sed 's/^/  /' >&2
  exit 1
fi
