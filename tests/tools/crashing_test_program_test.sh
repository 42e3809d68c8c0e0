#!/usr/bin/env bash
# A test program that crashes ends at once, and its output tells where it crashed:
#   crashing_test_program_test.sh TOOLS_DIR PROGRAM
# PROGRAM's one test calls code at 0xDEAD0000, where there is none. tools/wine-test must fail it
# with Wine's line naming that address and the test it crashed in, long before the deadline it is
# given here: a crash that waited in a debugger is ended at that deadline instead.
set -uo pipefail
TOOLS=$1
PROGRAM=$2
name=$(basename "$PROGRAM")
output=$("$TOOLS/wine-test" --deadline 120 "$PROGRAM" 2>&1)
rc=$?
printf '%s\n' "$output"
failed=0
fail() {
  echo "[crash-test] $name: $*"
  failed=1
}
shows() { printf '%s\n' "$output" | grep -F -- "$1" >/dev/null; }
if shows "did not end within"; then
  fail "the crashed program did not end until its deadline"
else
  [ "$rc" -ne 0 ] || fail "tools/wine-test passed a program that crashed"
  shows "at address 00000000DEAD0000" || fail "its output does not name the crash's address"
  printf '%s\n' "$output" | grep -A1 -F "wrote no test result; it ended in the middle of:" |
    grep -x -F "  CrashesOnPurposeTest.CallsCodeWhereThereIsNone" >/dev/null ||
    fail "tools/wine-test does not name the test it crashed in"
fi
[ $failed -eq 0 ] && echo "[crash-test] passed"
exit $failed
