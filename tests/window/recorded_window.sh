#!/usr/bin/env bash
# A session recorded in the window, played through the X server as a player
# would (a drag that steers, a tap, F1 and presses on the developer overlay's
# time-scale buttons), runs frames of exactly 1/60 s: it replays headless to
# the same end and becomes a scenario that passes.
set -uo pipefail
binary="$1"
work="$(mktemp -d)"
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "recorded_window: $*" >&2
  exit 1
}
command -v xdotool >/dev/null || fail "xdotool is not installed (tools/install-deps.sh installs it)"

# The overlay opens at the window's top left; its time-scale buttons sit at
# these window pixels (Dear ImGui's built-in font, the panel at 8, 8).
quarter_speed=(327 115)
full_speed=(359 115)

"$binary" --profile "$work/window" --seed 3 --dev-overlay --record "$work/session.jsonl" \
  --frames 600 >"$work/window.log" 2>&1 &
game=$!
# Presses count once the game scene (and the overlay over it) is drawn; the
# window is looked for then, as SDL may open and close others while starting.
for _ in $(seq 1 600); do
  grep -q "Game scene built" "$work/window.log" && break
  sleep 0.1
done
sleep 0.5
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Drillhead$' 2>/dev/null | head -1)
[ -n "$window" ] || { cat "$work/window.log" >&2; fail "no window appeared"; }
# Presses a button of the overlay until the recording (written line by line)
# holds the command it runs: a slow build may take a while to draw it.
press_until() {  # x y line
  for _ in $(seq 1 40); do
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
    grep -q "$3" "$work/session.jsonl" && return 0
  done
  fail "the overlay's button at $1, $2 never ran $3"
}
press_until "${quarter_speed[@]}" '"command":"set timescale 0.25"'
press_until "${full_speed[@]}" '"command":"set timescale 1"'
xdotool key F1
xdotool mousemove --window "$window" 360 900 mousedown 1
for step in $(seq 1 10); do
  xdotool mousemove --window "$window" $((360 - step * 6)) $((900 - step * 8))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$window" 600 1000 click 1
wait "$game" || { cat "$work/window.log" >&2; fail "the recorded window session failed"; }
game=""

grep -q '"end"' "$work/session.jsonl" || fail "the recording has no end"
for line in '"command":"set timescale 0.25"' '"command":"set timescale 1"' '"kind":"move"' \
  '"kind":"up"'; do
  grep -q "$line" "$work/session.jsonl" || fail "the recording lacks $line"
done
"$binary" --headless --replay "$work/session.jsonl" >"$work/replay.out" 2>"$work/replay.err" ||
  { cat "$work/replay.err" >&2; fail "the headless replay differs from the window's session"; }
"$binary" --replay "$work/session.jsonl" --to-script "$work/session.scn" ||
  fail "the window's frames were not all a 60th of a second"
"$binary" --headless --profile "$work/script" --seed 3 --script "$work/session.scn" ||
  fail "the window's session as a scenario ended otherwise"
echo "recorded_window: $(cat "$work/replay.out")"
