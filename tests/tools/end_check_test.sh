#!/usr/bin/env bash
# tools/test's end check fails a run that leaves a program behind, and names the program:
#   end_check_test.sh TOOLS_DIR LEFT_BEHIND_PROGRAM
# The program is started in the prefix outside any test (so no test's end ends it) and left
# running; the check must fail with it in its list, and no longer list it once it has ended.
set -uo pipefail
TOOLS=$1
PROGRAM=$2
source "$TOOLS/setup.sh"
ensure_prefix || exit 1
name=$(basename "$PROGRAM")

HOME=$WINE_HOME "$(wine_loader)" "$PROGRAM" 300 >/dev/null 2>&1 &
left=$!
end=$((SECONDS + 120))
until prefix_programs | grep -q "^$left "; do
  if ! kill -0 "$left" 2>/dev/null || [ $SECONDS -ge $end ]; then
    echo "[end-check] $name did not start"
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
fi
# Ended, it is no longer counted (the programs of tests running beside this one may be).
end=$((SECONDS + 30))
while prefix_programs | grep -q "^$left "; do
  if [ $SECONDS -ge $end ]; then
    echo "[end-check] $name is still listed after it ended"
    failed=1
    break
  fi
  sleep 1
done
[ $failed -eq 0 ] && echo "[end-check] passed"
exit $failed
