#!/usr/bin/env bash
# Renders every skin's icon from its head model into assets/sprites/skins/
# (the game's own renderer under a virtual display). Rerun after changing a
# head model (src/content/skin_heads.cpp) or the skins of assets/data/items.json.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target skin_icons >/dev/null
xvfb-run -a -s "-screen 0 720x1280x24" build/bin/skin_icons assets assets/sprites
