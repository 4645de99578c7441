#!/usr/bin/env bash
# Runs one scenario on a fresh profile and checks the exit code.
#   run_scenario.sh DRILLHEAD SCRIPT [EXPECTED_EXIT_CODE] [extra options...]
set -uo pipefail
binary=$1 script=$2 expected=${3:-0}
shift $(( $# < 3 ? $# : 3 ))
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
"$binary" --headless --profile "$profile" --seed 1 --script "$script" "$@"
code=$?
if [ "$code" -ne "$expected" ]; then
  echo "scenario $script exited with $code, expected $expected" >&2
  exit 1
fi
