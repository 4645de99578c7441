#!/usr/bin/env bash
# A session recorded in the window runs frames of exactly 1/60 s, so it
# replays headless to the same end and becomes a scenario that passes.
set -uo pipefail
binary="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "recorded_window: $*" >&2
  exit 1
}
"$binary" --profile "$work/window" --seed 3 --record "$work/session.jsonl" --frames 150 ||
  fail "the recorded window session failed"
grep -q '"end"' "$work/session.jsonl" || fail "the recording has no end"
"$binary" --headless --replay "$work/session.jsonl" >"$work/replay.out" 2>"$work/replay.err" ||
  { cat "$work/replay.err" >&2; fail "the headless replay differs from the window's session"; }
"$binary" --replay "$work/session.jsonl" --to-script "$work/session.scn" ||
  fail "the window's frames were not all a 60th of a second"
"$binary" --headless --profile "$work/script" --seed 3 --script "$work/session.scn" ||
  fail "the window's session as a scenario ended otherwise"
echo "recorded_window: $(cat "$work/replay.out")"
