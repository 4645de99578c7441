#!/usr/bin/env bash
# Builds and plays Drillhead: a window when a display is present, otherwise
# the headless autoplay bot. Arguments are passed on to the game binary.
set -euo pipefail
cd "$(dirname "$0")"
./tools/build.sh release
if [ $# -gt 0 ]; then
  exec ./build/bin/drillhead "$@"
elif [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/bin/drillhead
else
  echo "play.sh: no display found; running the headless autoplay"
  exec ./build/bin/drillhead --headless --autoplay
fi
