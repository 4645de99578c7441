#!/usr/bin/env bash
# Kills writers of the player's store at random moments, over and over: the
# store itself committing numbered batches, and the game while its bot plays.
# After every kill the file must pass SQLite's integrity check, open as the
# game opens it, and hold every value whose commit had returned
# (tools/durability/store_durability.cpp says exactly what is checked).
#
# Usage: tools/durability.sh [STORE_KILLS] [GAME_KILLS]
#   CI runs the defaults, 200 and 30; the long run is 2000 and 300.
#   SEED=N repeats a run's random pauses (the seed is printed).
set -euo pipefail
cd "$(dirname "$0")/.."
store_kills="${1:-200}"
game_kills="${2:-30}"
seed="${SEED:-$RANDOM}"
[ -x build/bin/store_durability ] && [ -x build/bin/drillhead ] || ./tools/build.sh
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "store durability: seed $seed"
build/bin/store_durability "$work" --kills "$store_kills" --game build/bin/drillhead \
  --game-kills "$game_kills" --seed "$seed"
