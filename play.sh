#!/usr/bin/env bash
# Builds and plays Drillhead: a window when a display is present, otherwise
# the headless autoplay bot. Arguments are passed on to the game binary.
#   ./play.sh --web [PORT]   builds the browser page and serves it on localhost
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  ./tools/build-web.sh
  port="${2:-8080}"
  echo "play.sh: open http://localhost:$port/ in a browser (Ctrl-C stops the server)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
./tools/build.sh release
if [ $# -gt 0 ]; then
  exec ./build/bin/drillhead "$@"
elif [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/bin/drillhead
else
  echo "play.sh: no display found; running the headless autoplay"
  exec ./build/bin/drillhead --headless --autoplay
fi
