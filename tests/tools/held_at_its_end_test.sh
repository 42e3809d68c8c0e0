#!/usr/bin/env bash
# A test program keeps its tests' result however long its process takes to leave at its end:
#   held_at_its_end_test.sh TOOLS_DIR PROGRAM
# The host's exit of every process of the program is held back (strace delays the exit_group call
# by three seconds), standing for a machine too busy to finish an exit within the half second Wine's
# server gives a process that has said it is gone. The program must end with its tests' result:
# 0 with its test passed, 1 with the failing test asked for; never the server's kill (137).
set -uo pipefail
TOOLS=$1
PROGRAM=$2
source "$TOOLS/setup.sh"
ensure_prefix || exit 1
name=$(basename "$PROGRAM")
if ! command -v strace >/dev/null 2>&1; then
  echo "[held-at-end] strace is missing (tools/test installs it)"
  exit 1
fi
# The prefix's server is up before the held run, so the run holds back only the program's exit.
HOME=$WINE_HOME LC_ALL=ja_JP.UTF-8 "$(wine_loader)" cmd.exe /c exit 0 >/dev/null 2>&1

failed=0
# expected exit code | what the output must show | the program's arguments
while IFS='|' read -r expected shown args; do
  output=$(HOME=$WINE_HOME LC_ALL=ja_JP.UTF-8 strace -f -qq -o /dev/null -e trace=exit_group \
    -e inject=exit_group:delay_enter=3000000 "$(wine_loader)" "$PROGRAM" $args 2>&1)
  rc=$?
  if ! printf '%s\n' "$output" | grep -F -- "$shown" >/dev/null; then
    printf '%s\n' "$output"
    echo "[held-at-end] $name $args: its output does not show \"$shown\""
    failed=1
  elif [ "$rc" -ne "$expected" ]; then
    printf '%s\n' "$output"
    echo "[held-at-end] $name $args ended with exit code $rc, its tests' result is $expected"
    failed=1
  fi
done <<'CASES'
0|[  PASSED  ] 1 test.|
1|[  FAILED  ] 1 test, listed below:|--gtest_also_run_disabled_tests --gtest_filter=*Fails
CASES
[ $failed -eq 0 ] && echo "[held-at-end] passed"
exit $failed
