#!/usr/bin/env bash
# Runs scenarios one after the other on one fresh profile, each a new start of
# the game (a restart between them), each expected to pass; a script's dumps
# are checked against SCRIPT without ".scn" plus ".expected" when it exists.
#   run_scenarios_in_turn.sh DRILLHEAD SCRIPT... [-- extra options...]
set -uo pipefail
binary=$1
shift
scripts=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do scripts+=("$1"); shift; done
[ $# -gt 0 ] && shift
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for script in "${scripts[@]}"; do
  "$binary" --headless --profile "$profile" --seed 1 --script "$script" "$@" >"$profile/out"
  code=$?
  cat "$profile/out"
  if [ "$code" -ne 0 ]; then
    echo "scenario $script exited with $code" >&2
    exit 1
  fi
  lines="${script%.scn}.expected"
  if [ -f "$lines" ] && ! diff -u "$lines" "$profile/out"; then
    echo "scenario $script printed other lines than $lines (above: - expected, + printed)" >&2
    exit 1
  fi
done
