#!/usr/bin/env bash
# Start-up, scene reload and peak memory of the real game binary, repeated:
#
#   bench/startup.sh [RUNS] [BINARY]     (defaults: 10 runs, build/bin/drillhead)
#
# Each run is a fresh process on a returning player's profile (the menu
# shows): the windowed cold start to the first interactive frame
# (--exit-when-interactive), then five timed level-step reloads (--reloads 5),
# both on a virtual display with Mesa's software OpenGL (xvfb-run is started
# when there is no display), and the peak resident memory of a windowed run
# and of a headless three-run autoplay (/usr/bin/time). Prints median / min /
# max of each. Nothing here asserts a figure: the machine's load moves them.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
binary="${2:-build/bin/drillhead}"

if [ -z "${DISPLAY:-}" ]; then
  export LIBGL_ALWAYS_SOFTWARE=1
  exec xvfb-run -a -s "-screen 0 720x1280x24" "$0" "$runs" "$binary"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
# The first launch starts a run by itself; after it the game opens on the menu.
"$binary" --profile "$profile" --exit-when-interactive >/dev/null 2>&1

# MEDIAN MIN MAX of the numbers in FILE, one per line.
summary() {
  sort -g "$1" | awk '{ v[NR] = $1 } END { printf "median %.1f, min %.1f, max %.1f\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
# Peak resident memory in MB of a command.
peak_mb() {
  /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null 2>&1
  awk '{ printf "%.1f\n", $1 / 1024 }' "$work/rss"
}

: >"$work/start" >"$work/reload" >"$work/window_mb" >"$work/headless_mb"
for ((i = 1; i <= runs; i++)); do
  "$binary" --profile "$profile" --exit-when-interactive 2>/dev/null |
    sed -n 's/^interactive after \([0-9.]*\) ms.*/\1/p' >>"$work/start"
  # Reloads step the stored level on: each run starts from a copy of the
  # same profile, so every run loads the same pictures.
  rm -rf "$work/run" && cp -r "$profile" "$work/run"
  "$binary" --profile "$work/run" --reloads 5 2>/dev/null |
    sed -n 's/^reload [0-9]*: \([0-9.]*\) ms.*/\1/p' >>"$work/reload"
  rm -rf "$work/run" && cp -r "$profile" "$work/run"
  peak_mb "$binary" --profile "$work/run" --reloads 5 >>"$work/window_mb"
  rm -rf "$work/autoplay"
  peak_mb "$binary" --headless --autoplay --runs 3 --seed 11 --profile "$work/autoplay" \
    >>"$work/headless_mb"
done

echo "runs: $runs ($binary)"
echo "windowed cold start to the first interactive frame, ms: $(summary "$work/start")"
echo "scene reload by the level step button, ms ($(wc -l <"$work/reload") reloads): $(summary "$work/reload")"
echo "windowed peak resident memory (start and five reloads), MB: $(summary "$work/window_mb")"
echo "headless peak resident memory (autoplay, three runs), MB: $(summary "$work/headless_mb")"
