#!/usr/bin/env bash
# Game, content and SDK code may include only platform headers (and their own
# layer's): never the engine's internals, its backends, or the libraries the
# engine wraps.
set -u
src="$(dirname "$0")/../src"
status=0
for dir in kernel flow gameplay economy monetisation content sdk; do
  [ -d "$src/$dir" ] || continue
  hits=$(grep -rnE '#include\s*[<"](engine/|box2d/|SDL|GL/|epoxy/|AL/|sqlite3|ft2build|hb\.h|hb-)' \
    "$src/$dir" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then
    echo "layering: $dir includes what it must not:"
    echo "$hits"
    status=1
  fi
done
# The game must not reach up into content, the SDK stand-ins or the app.
for dir in kernel flow gameplay economy monetisation; do
  [ -d "$src/$dir" ] || continue
  hits=$(grep -rnE '#include\s*"(content|sdk|app)/' "$src/$dir" || true)
  if [ -n "$hits" ]; then
    echo "layering: $dir includes a higher layer:"
    echo "$hits"
    status=1
  fi
done
[ $status -eq 0 ] && echo "layering: ok"
exit $status
