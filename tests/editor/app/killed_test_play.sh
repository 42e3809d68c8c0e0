#!/usr/bin/env bash
# A test that started the game through a test play and is then killed leaves no game running:
#   killed_test_play.sh TOOLS_DIR TEST_PROGRAM
# The test program's EditorProgramTest.TheGameOfATestPlayEndsWithTheTest starts the editor and a
# test play, writes the game's process id and waits; once the id is written, the test program and
# everything below it on the Linux side is killed the way ctest kills a test at its time limit.
# The next test (the same test, run normally) must then find no copy of the game running.
set -uo pipefail
TOOLS=$1
PROGRAM=$2
source "$TOOLS/setup.sh"
TEST=EditorProgramTest.TheGameOfATestPlayEndsWithTheTest

work=$(mktemp -d "${TMPDIR:-/tmp}/killed-test-play.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
marker=$work/game.id

TARVIX_KILLED_TEST_PLAY=$(winepath_of "$marker") "$TOOLS/wine-run" "$PROGRAM" --gtest_filter=$TEST &
runner=$!
end=$((SECONDS + 300))
while [ ! -s "$marker" ] && kill -0 "$runner" 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 1; done
if [ ! -s "$marker" ]; then
  echo "[killed-test-play] the test play's game did not start"
  kill_tree "$runner"
  exit 1
fi
echo "[killed-test-play] the game (process $(tr -d '\r\n' < "$marker")) runs; killing the test"
kill_tree "$runner"
wait "$runner" 2>/dev/null

echo "[killed-test-play] the next test:"
exec "$TOOLS/wine-test" "$PROGRAM" --gtest_filter=$TEST
