#!/usr/bin/env bash
# Under CI a test that did not run is a failure: the window tests' wrapper
# fails without xvfb-run, and a ctest result that lists a skipped test fails
# the run. Outside CI a missing xvfb-run is still a skip (exit 77).
set -u
root="$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
expect() {  # expect CODE DESCRIPTION COMMAND...
  local want=$1 what=$2
  shift 2
  "$@" >/dev/null 2>&1
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAILED: $what: exit $got, expected $want"
    status=1
  fi
}

# A PATH holding bash and the basic tools, but no xvfb-run.
mkdir "$work/bin"
for tool in bash env; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
expect 1 "CI without xvfb-run" env -i PATH="$work/bin" CI=true bash "$root/tests/window/under_xvfb.sh" true
expect 77 "no xvfb-run outside CI" env -i PATH="$work/bin" bash "$root/tests/window/under_xvfb.sh" true

printf '<testsuite><testcase name="a" status="run"/><testcase name="b" status="notrun"/></testsuite>\n' \
  >"$work/skipped.xml"
printf '<testsuite><testcase name="a" status="run"/></testsuite>\n' >"$work/ran.xml"
expect 1 "a skipped test" bash "$root/tools/check-no-skips.sh" "$work/skipped.xml"
expect 0 "every test ran" bash "$root/tools/check-no-skips.sh" "$work/ran.xml"
expect 1 "no results at all" bash "$root/tools/check-no-skips.sh" "$work/missing.xml"
exit "$status"
