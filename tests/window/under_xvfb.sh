#!/usr/bin/env bash
# Runs a command on a virtual 720 x 1280 display with Mesa's software OpenGL
# (DRILLHEAD_XVFB_SCREEN=WxHxDEPTH for a test whose windows are larger).
# Exits 77 (ctest: skipped) with a message when xvfb-run is not installed;
# under CI (CI=true) that is a failure instead, as CI must run every test.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  if [ "${CI:-}" = "true" ]; then
    echo "FAILED: xvfb-run is not installed, and CI runs every window test"
    exit 1
  fi
  echo "SKIPPED: xvfb-run is not installed (tools/install-deps.sh installs it)"
  exit 77
fi
# Software rendering even where a GPU is present: the same pixels everywhere.
export LIBGL_ALWAYS_SOFTWARE=1
# Mesa and D-Bus keep allocations until the process ends; the leak checker of
# sanitised builds would blame them on us (a later option wins).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec xvfb-run -a -s "-screen 0 ${DRILLHEAD_XVFB_SCREEN:-720x1280x24}" "$@"
