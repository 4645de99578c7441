#!/usr/bin/env bash
# A recorded session plays again to the same end, its scenario form prints
# the same dumps, and one changed input shows in the replay.
#   record_replay.sh DRILLHEAD SCRIPT [extra options...]
set -uo pipefail
binary=$1 script=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "record_replay: $*" >&2
  exit 1
}
mkdir "$work/recorded" "$work/scripted"

# The scenario's session, recorded; the dumps it prints are the reference.
"$binary" --headless --profile "$work/recorded" --seed 5 --script "$script" \
  --record "$work/session.jsonl" "$@" >"$work/recorded.out" || fail "the recorded scenario failed"

# Replayed, it ends with the same sounds, store and events.
"$binary" --headless --replay "$work/session.jsonl" >"$work/replay.out" 2>"$work/replay.err" ||
  { cat "$work/replay.err" >&2; fail "the replay differs from the recording"; }
grep -q "the same as the recording" "$work/replay.out" || fail "the replay compared nothing"

# As a scenario, with the original's dumps at its end, it prints the same lines.
"$binary" --replay "$work/session.jsonl" --to-script "$work/session.scn" ||
  fail "the recording could not be written as a scenario"
grep '^dump ' "$script" >>"$work/session.scn"
"$binary" --headless --profile "$work/scripted" --seed 5 --script "$work/session.scn" "$@" \
  >"$work/scripted.out" || fail "the recording's scenario failed"
diff <(grep '^{' "$work/recorded.out") <(grep '^{' "$work/scripted.out") ||
  fail "the recording's scenario printed other dumps (above: - recorded, + scripted)"

# One input moved by a few pixels: the replay tells that the session went otherwise.
awk '!done && /"kind":"move","finger":1/ {
       match($0, /"x":[-0-9.]+/); x = substr($0, RSTART + 4, RLENGTH - 4)
       $0 = substr($0, 1, RSTART - 1) "\"x\":" (x + 12) substr($0, RSTART + RLENGTH); done = 1
     } { print }' "$work/session.jsonl" >"$work/changed.jsonl"
cmp -s "$work/session.jsonl" "$work/changed.jsonl" && fail "no input was changed"
"$binary" --headless --replay "$work/changed.jsonl" >/dev/null 2>"$work/changed.err"
code=$?
[ "$code" -eq 4 ] || fail "the replay of a changed input exited with $code, expected 4"
grep -q '^replay: .*in the recording' "$work/changed.err" || fail "the difference was not named"
echo "record_replay: the session replays exactly; a changed input shows: $(grep -m1 '^replay:' "$work/changed.err")"
