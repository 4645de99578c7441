#!/usr/bin/env bash
# The game's timed runs: --exit-when-interactive prints the start-up time and
# quits; --reloads N then presses the level step button N times and prints
# each reload. Headless, then in a window when a display is there.
set -euo pipefail
binary="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

expect_line() {  # FILE PATTERN
  grep -Eq "$2" "$1" || { echo "no line matching \"$2\" in:"; cat "$1"; exit 1; }
}

check() {  # MODE ARGS...: a first launch, then a returning player's two reloads
  local mode="$1"
  shift
  local profile="$work/$mode"
  "$binary" "$@" --profile "$profile" --exit-when-interactive >"$work/start.txt" 2>&1
  expect_line "$work/start.txt" "^interactive after [0-9]+\.[0-9] ms since the process started$"
  "$binary" "$@" --profile "$profile" --reloads 2 >"$work/reloads.txt" 2>&1
  expect_line "$work/reloads.txt" "^interactive after [0-9]+\.[0-9] ms"
  expect_line "$work/reloads.txt" "^reload 1: [0-9]+\.[0-9] ms \(level 2\)$"
  expect_line "$work/reloads.txt" "^reload 2: [0-9]+\.[0-9] ms \(level 3\)$"
  expect_line "$work/reloads.txt" "^reloads: median [0-9.]+ ms, min [0-9.]+, max [0-9.]+$"
  echo "$mode: $(grep -E '^(interactive|reloads:)' "$work/reloads.txt" | tr '\n' ' ')"
}

check headless --headless
if [ -n "${DISPLAY:-}" ]; then check windowed; fi
