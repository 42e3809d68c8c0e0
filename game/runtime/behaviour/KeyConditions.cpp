/*
 * Decides whether a flow's key input holds by matching its steps against the run lists, from the
 * last step at the newest frame back to the first. CheckKeyConditions runs the sequence and
 * applies the latch kept in the flow. MatchKeySequence moves one cursor over all keys, tests a
 * step with MatchKeyCondition and goes back by the length that step matched. The two-argument
 * MatchKeySequence reads input state 0 and the facing of the stage's current character.
 * CurrentKeysMatch and CurrentDirectionIndex look at the newest runs alone and need no cursor.
 */
#include "game/runtime/behaviour/KeyConditions.h"

#include <algorithm>

#include "foundation/CheckedAt.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Chara.h"
#include "model/Flow.h"
#include "model/SystemData.h"

namespace {

const cKeyRunList& RunList(const cInputState& input, int key) {
  if (key < kDirRunLists) return CheckedAt(input.m_DirRuns, key);
  return CheckedAt(input.m_ButtonRuns, key - kDirRunLists);
}

int RunLength(const cInputState& input, int key, int p) {
  return CheckedAt(RunList(input, key).m_Runs, p).nFrames;
}

// ← with →, ←↑ with →↑, ←↓ with →↓.
int SwapLeftRight(int key) {
  switch (key) {
    case kKeyLeft: return kKeyRight;
    case kKeyRight: return kKeyLeft;
    case kKeyLeftUp: return kKeyRightUp;
    case kKeyRightUp: return kKeyLeftUp;
    case kKeyLeftDown: return kKeyRightDown;
    case kKeyRightDown: return kKeyLeftDown;
    default: return key;
  }
}

int JudgeResult(int judge, int trueCount, int falseCount) {
  switch (judge) {
    case 0: return falseCount == 0;
    case 1: return trueCount > 0;
    case 2: return trueCount == 1;
    default: return 0;
  }
}

int KeyStateCount(const cEdKeyCond& kc) { return std::min(static_cast<int>(kc.m_vbKeys.size()), static_cast<int>(kKeyCount)); }

int CurCharaFacesLeft() {
  const cChara* cur = g_pStagePlay ? g_pStagePlay->m_pCurChara : nullptr;
  return cur && !cur->m_bFacingRight;
}

}  // namespace

// remaining is what is left of the run at the cursor, not its full length. With bounds 1 and 10 a
// key held 12 frames fails, unless m_bEndless drops both bounds.
int MatchKeyRun(const cKeyRun& run, int remaining, const cEdKeyCond& kc, int state) {
  if (state == kKeyPressed) {
    if (!run.nPressed) return 0;
    if (kc.m_bEndless) return remaining > 0;
    return kc.m_sPressMin <= remaining && remaining <= kc.m_sPressMax;
  }
  if (state == kKeyReleased) return !run.nPressed && remaining > 0;
  return 0;
}

int MatchKeyCondition(const cEdKeyCond& kc, const cInputState& input, const cKeyCursor& cursor, int facingLeft,
                      int& m) {
  int trueCount = 0;
  int falseCount = 0;
  int smallest = 0;
  int largest = 0;
  int last = 0;
  const int n = KeyStateCount(kc);
  for (int k = 0; k < n; ++k) {
    const int s = kc.m_vbKeys[static_cast<size_t>(k)];
    if (s == kKeyNotTested) continue;
    const int key = kc.m_cRelative && facingLeft ? SwapLeftRight(k) : k;
    const int r = cursor.r[key];
    const cKeyRun& run = CheckedAt(RunList(input, key).m_Runs, cursor.p[key]);
    if (MatchKeyRun(run, r, kc, s)) {
      smallest = trueCount == 0 ? r : std::min(smallest, r);
      largest = trueCount == 0 ? r : std::max(largest, r);
      last = r;
      ++trueCount;
    } else {
      ++falseCount;
    }
  }
  // The length decides how far the caller goes back. For keys held 12 and 3 frames, judge 0 gives
  // 3, the stretch they share, and judge 1 gives 12. A step that tests no key holds under judge 0
  // with length 0.
  m = kc.m_cJudge == 0 ? smallest : kc.m_cJudge == 1 ? largest : last;
  return JudgeResult(kc.m_cJudge, trueCount, falseCount);
}

// From p 0 and r 3, a shift of -5 gives r -2, and adding a run 1 of 10 frames makes it p 1, r 8.
// Shifting by 5 gives 13, takes the 10 off again and is back at p 0, r 3.
void ShiftKeyHistory(const cInputState& input, cKeyCursor& cursor, int n) {
  for (int k = 0; k < kKeyCount; ++k) {
    int& p = cursor.p[k];
    int& r = cursor.r[k];
    if (n <= 0) {
      r += n;
      while (r < 0) {
        // Past the oldest run r stays negative, so released and endless keys fail there, and a
        // forward shift can still add the frames back.
        if (p >= kKeyRuns - 1) {
          p = kKeyRuns - 1;
          break;
        }
        ++p;
        r += RunLength(input, k, p);
      }
      if (r == 0) {
        if (p + 1 < kKeyRuns) {
          ++p;
          r = RunLength(input, k, p);
        } else {
          r = 0;
        }
      }
    } else {
      r += n;
      while (r > RunLength(input, k, p)) {
        if (p == 0) break;
        r -= RunLength(input, k, p);
        --p;
      }
    }
  }
}

int MatchKeySequence(const std::vector<cEdKeyCond*>& keyConds, int ease, const cInputState& input, int oldMatching,
                     int facingLeft) {
  if (keyConds.empty()) return 1;
  cKeyCursor cursor;
  for (int k = 0; k < kKeyCount; ++k) {
    cursor.p[k] = 0;
    cursor.r[k] = RunLength(input, k, 0);
  }
  const int lastIndex = static_cast<int>(keyConds.size()) - 1;
  for (int i = lastIndex; i >= 0; --i) {
    const cEdKeyCond& kc = *keyConds[static_cast<size_t>(i)];
    int m = 0;
    if (i == lastIndex) {
      if (!MatchKeyCondition(kc, input, cursor, facingLeft, m)) return 0;
    } else if (!MatchKeyCondition(kc, input, cursor, facingLeft, m)) {
      if (ease <= 0) return 0;
      int shifts = 0;
      bool found = false;
      // Ease allows a gap between two steps: with 3, the positions 1, 2 and 3 frames further back
      // are tried, and the cursor stays at the first match.
      while (shifts < ease) {
        ShiftKeyHistory(input, cursor, -1);
        ++shifts;
        if (MatchKeyCondition(kc, input, cursor, facingLeft, m)) {
          found = true;
          break;
        }
      }
      if (!found) {
        // No gap fits: the cursor returns to where it began, then goes one frame into the later
        // step, for inputs that overlap by a frame.
        ShiftKeyHistory(input, cursor, shifts);
        ShiftKeyHistory(input, cursor, 1);
        if (!MatchKeyCondition(kc, input, cursor, facingLeft, m)) return 0;
        // The overlap counts only if the later step does not hold from that frame as well; the old
        // matching skips this test.
        if (!oldMatching) {
          int scratch = 0;
          if (MatchKeyCondition(*keyConds[static_cast<size_t>(i + 1)], input, cursor, facingLeft, scratch)) return 0;
        }
      }
    }
    if (i == 0) return 1;
    ShiftKeyHistory(input, cursor, -m);
  }
  return 1;
}

int MatchKeySequence(const std::vector<cEdKeyCond*>& keyConds, int ease) {
  return MatchKeySequence(keyConds, ease, CheckedAt(g_InputStates, 0), g_SystemData.m_bCompatKeyCond,
                          CurCharaFacesLeft());
}

int CheckKeyConditions(cChara& /*chara*/, cRunningFlow& flow) {
  if (flow.m_KeyConds.empty()) return 1;
  const cEdFlow& record = *flow.m_pFlow;
  const int ease = record.m_cLeniency;
  // Hold-to-repeat neither reads nor sets the latch, so the flow holds whenever the sequence
  // matches.
  if (record.m_bHoldRepeat) return MatchKeySequence(flow.m_KeyConds, ease);
  const int r = MatchKeySequence(flow.m_KeyConds, ease);
  if (r == 0) {
    flow.m_bKeyLatched = 0;
    return 0;
  }
  // The sequence has been complete since an earlier examination, so it does not hold again until a
  // failed match clears the latch.
  if (flow.m_bKeyLatched) {
    const int group = record.m_cGroup;
    cChara* cur = g_pStagePlay ? g_pStagePlay->m_pCurChara : nullptr;
    if (record.m_cTrigger == kTriggerAlways && group != 0 && cur) {
      // The keys are still held: the group stays busy so its later flows do not fire now.
      CheckedAt(cur->m_GroupBusy, group) = 1;
      CheckedAt(cur->m_GroupEnded, group) = 1;
      cur->m_bGroupEndPending = 1;
    }
    return 0;
  }
  flow.m_bKeyLatched = 1;
  return r;
}

// Press lengths and m_bEndless play no part here. Under judge 1 one match settles the result, so
// the loop can stop.
int CurrentKeysMatch(const cInputState& input, const cEdKeyCond& kc) {
  int trueCount = 0;
  int falseCount = 0;
  const int n = KeyStateCount(kc);
  for (int k = 0; k < n; ++k) {
    const int s = kc.m_vbKeys[static_cast<size_t>(k)];
    if (s == kKeyNotTested) continue;
    const cKeyRun& run = CheckedAt(RunList(input, k).m_Runs, 0);
    const int holds = (s == kKeyPressed && run.nPressed) || (s == kKeyReleased && !run.nPressed);
    if (holds) {
      ++trueCount;
      if (kc.m_cJudge == 1) break;
    } else {
      ++falseCount;
    }
  }
  return JudgeResult(kc.m_cJudge, trueCount, falseCount);
}

// List 0 pressed and no list pressed both give 0; with several pressed, the lowest index wins.
int CurrentDirectionIndex(const cChara& /*chara*/, const cInputState& input) {
  for (int i = 0; i < kDirRunLists; ++i)
    if (CheckedAt(CheckedAt(input.m_DirRuns, i).m_Runs, 0).nPressed) return i;
  return 0;
}

const cInputState& FlowInputState(const cChara& chara) {
  const int player = chara.m_nOperation == kOperatedByPlayer ? chara.m_nPlayer : 0;
  return CheckedAt(g_InputStates, player);
}
