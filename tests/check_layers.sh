#!/usr/bin/env bash
# What the build's layer targets cannot see. The targets already refuse a
# header of a higher layer (each layer's include root holds only the layers
# below it); this checks the rest:
#   - game, content and SDK code include only platform headers and their own
#     layers': never the engine's internals, its backends, or the libraries
#     the engine wraps (the app's run and its window glue start the window);
#   - the player's store is read and written only through the typed key table
#     (kernel/player_keys), so no store call carries a literal key;
#   - block tags are named only by the tag table (kernel/block_state.h).
set -u
src="$(dirname "$0")/../src"
status=0

report() {  # report TITLE HITS
  if [ -n "$2" ]; then
    echo "layering: $1:"
    echo "$2"
    status=1
  fi
}

for dir in kernel monetisation gameplay economy flow content sdk app; do
  [ -d "$src/$dir" ] || continue
  hits=$(grep -rnE '#include\s*[<"](engine/|box2d/|SDL|GL/|epoxy/|AL/|sqlite3|ft2build|hb\.h|hb-)' \
    "$src/$dir" --include='*.h' --include='*.cpp' |
    grep -vE '^.*/app/(run\.cpp|windowed_session\.h):.*engine/backends/' || true)
  report "$dir includes what it must not" "$hits"
done

game="$src/kernel $src/monetisation $src/gameplay $src/economy $src/flow $src/content $src/app"

# Typed reads and writes only: the table's own file is the one place that
# calls the store's data operations.
hits=$(grep -rnE 'KeyValueStore::(GetInt|GetFloat|GetString|SetInt|SetFloat|SetString|HasKey|DeleteKey)\(' \
  $game --include='*.h' --include='*.cpp' | grep -v '/kernel/player_keys\.cpp:' || true)
report "store calls outside the key table (kernel/player_keys.h)" "$hits"

# Block tags: the broken and empty tags are named nowhere else; "Finish" and
# "Gem" are also object names, so only their use as tags is refused.
hits=$(grep -rnE '"(Player|GemCollected|Untagged)"|(CompareTag|SetTag)\(\s*"(Finish|Gem)"' \
  $game --include='*.h' --include='*.cpp' | grep -v '/kernel/block_state\.' | grep -vE ':[0-9]+:\s*//' || true)
report "block tags outside the tag table (kernel/block_state.h)" "$hits"

[ $status -eq 0 ] && echo "layering: ok"
exit $status
