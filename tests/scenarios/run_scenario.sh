#!/usr/bin/env bash
# Runs one scenario on a fresh profile and checks the exit code; when a file
# SCRIPT without ".scn" plus ".expected" exists, the dumps the script printed
# must be its lines, with the real times left out ("time" fields and the
# run time of "self_ingame", which move with every change of timing).
#   run_scenario.sh DRILLHEAD SCRIPT [EXPECTED_EXIT_CODE] [extra options...]
set -uo pipefail
binary=$1 script=$2 expected=${3:-0}
shift $(( $# < 3 ? $# : 3 ))
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
"$binary" --headless --profile "$profile" --seed 1 --script "$script" "$@" >"$profile/out"
code=$?
cat "$profile/out"
if [ "$code" -ne "$expected" ]; then
  echo "scenario $script exited with $code, expected $expected" >&2
  exit 1
fi
lines="${script%.scn}.expected"
if [ -f "$lines" ]; then
  sed -E 's/,"time":[-0-9.e+]+//g; s/"time":"[^"]*"/"time":"S"/g' "$profile/out" >"$profile/seen"
  if ! diff -u "$lines" "$profile/seen"; then
    echo "scenario $script printed other lines than $lines (above: - expected, + printed)" >&2
    exit 1
  fi
fi
