// The key conditions of flows: a sequence of input steps matched against player 1's per-key
// run lists (newest run first), with the ease between steps, hold-to-repeat and the key latch.
#pragma once

#include <vector>

#include "game/runtime/play/InputState.h"
#include "model/Condition.h"

class cChara;
class cRunningFlow;

// A cursor into each of the 19 run lists (10 directional, then 9 action): run index p (0 the
// newest) and the frames r of that run that lie at or before the cursor.
struct cKeyCursor {
  int p[kKeyCount];
  int r[kKeyCount];
};

// The flow's key conditions for `chara`: none hold; with hold-to-repeat the sequence alone;
// otherwise a completed sequence holds only in the first examination in which it is complete.
int CheckKeyConditions(cChara& chara, cRunningFlow& flow);
// The sequence against player 1's history; `oldMatching` is the old key-matching switch.
int MatchKeySequence(const std::vector<cEdKeyCond*>& keyConds, int ease);
int MatchKeySequence(const std::vector<cEdKeyCond*>& keyConds, int ease, const cInputState& input, int oldMatching,
                     int facingLeft);
// One step at the cursor; m gets the matched length.
int MatchKeyCondition(const cEdKeyCond& kc, const cInputState& input, const cKeyCursor& cursor, int facingLeft,
                      int& m);
int MatchKeyRun(const cKeyRun& run, int remaining, const cEdKeyCond& kc, int state);
// Moves every cursor back in time (n ≤ 0) or forward (n > 0) by |n| frames.
void ShiftKeyHistory(const cInputState& input, cKeyCursor& cursor, int n);

// The keys' newest runs against one step (no left/right swap).
int CurrentKeysMatch(const cInputState& input, const cEdKeyCond& kc);
// The first of the ten directional lists whose newest run is pressed; 0 when none.
int CurrentDirectionIndex(const cChara& chara, const cInputState& input);
// The input state a character's flows read its direction from.
const cInputState& FlowInputState(const cChara& chara);
