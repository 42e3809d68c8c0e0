#!/usr/bin/env bash
# tools/test's end check fails a run that leaves a program behind, and names the program:
#   end_check_test.sh TOOLS_DIR LEFT_BEHIND_PROGRAM
# The program is started in the prefix outside any test (so no test's end ends it) and left
# running, with a second copy beside it; the check must fail with it in its list, and no longer
# list it once it has ended while the other still runs.
set -uo pipefail
TOOLS=$1
PROGRAM=$2
source "$TOOLS/setup.sh"
ensure_prefix || exit 1
name=$(basename "$PROGRAM")

HOME=$WINE_HOME "$(wine_loader)" "$PROGRAM" 300 >/dev/null 2>&1 &
left=$!
# A second copy started after it stands for the programs of the tests running beside this one:
# the list goes on past the program left behind.
HOME=$WINE_HOME "$(wine_loader)" "$PROGRAM" 299 >/dev/null 2>&1 &
beside=$!
# Whether the end check's list holds the program. The whole list is read: `grep -q` would stop
# at the first match, and the list's writer, ended by the closed pipe, would fail the pipeline
# (pipefail) whenever a program of a test running beside this one is listed after it.
listed() { prefix_programs | grep "^$1 " >/dev/null; }
end=$((SECONDS + 120))
until listed "$left" && listed "$beside"; do
  if ! kill -0 "$left" 2>/dev/null || ! kill -0 "$beside" 2>/dev/null; then
    echo "[end-check] $name ended at its start"
    kill_tree "$left"
    kill_tree "$beside"
    exit 1
  fi
  if [ $SECONDS -ge $end ]; then
    echo "[end-check] $name (processes $left and $beside) runs but is not listed; the list:"
    prefix_programs | sed 's/^/  /'
    kill_tree "$left"
    kill_tree "$beside"
    exit 1
  fi
  sleep 1
done

rc=0
report=$(check_no_programs_left 0 2>&1) || rc=$?
printf '%s\n' "$report"
kill_tree "$left"
wait "$left" 2>/dev/null
failed=0
if [ $rc -eq 0 ]; then
  echo "[end-check] the check passed with $name still running"
  failed=1
elif ! printf '%s\n' "$report" | grep -q "^  $left .*$name 300$"; then
  echo "[end-check] the check's list does not name $name (process $left)"
  failed=1
elif ! printf '%s\n' "$report" | grep -q "^  $beside .*$name 299$"; then
  echo "[end-check] the check's list does not name the copy beside it (process $beside)"
  failed=1
fi
# Ended, it is no longer counted (the programs of tests running beside this one may be).
end=$((SECONDS + 30))
while listed "$left"; do
  if [ $SECONDS -ge $end ]; then
    echo "[end-check] $name is still listed after it ended"
    failed=1
    break
  fi
  sleep 1
done
kill_tree "$beside"
wait "$beside" 2>/dev/null
[ $failed -eq 0 ] && echo "[end-check] passed"
exit $failed
