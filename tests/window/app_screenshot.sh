#!/usr/bin/env bash
# The game binary's screenshot mode: renders frames in a real window and
# writes a 720 x 1280 PNG, then exits 0.
set -euo pipefail
binary="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$binary" --profile "$work/profile" --screenshot "$work/shot.png" --frames 30
[ -s "$work/shot.png" ] || { echo "no screenshot written"; exit 1; }
# The PNG header: signature, then the IHDR chunk with width and height.
size="$(od -An -tx1 -j16 -N8 "$work/shot.png" | tr -d ' \n')"
[ "$size" = "000002d000000500" ] || { echo "unexpected PNG size bytes: $size"; exit 1; }
echo "screenshot: 720 x 1280 PNG written"
