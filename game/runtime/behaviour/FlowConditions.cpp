/*
 * Decides whether condition lists hold, for flows about to start and for characters and items
 * about to appear. The three entry checks hand a list to EvaluateConditionList, which asks
 * EvaluateOneCondition about its entries; that picks a routine from a table by the condition's
 * kind. Answers are 1 or 0, and a missing subject answers 0 before any comparison or negation, so
 * "not" conditions fail on it too. The once-true latches live in the running flow, character or
 * item, not here.
 */
#include "game/runtime/behaviour/FlowConditions.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "game/model/SaveData.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/world/ConditionOperands.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/behaviour/StatusOperations.h"
#include "model/Flow.h"
#include "model/Item.h"
#include "model/Stage.h"

namespace {

// A condition's subject (ConditionOperands.h): the character itself or its target; null for any
// other operand, or when the target is missing.
cChara* SubjectOf(cChara& chara, CondOperand subject) {
  if (subject == kOperandHolder) return &chara;
  if (subject == kOperandTarget) return chara.Target();
  return nullptr;
}

// A variable condition; never met when the variable is missing or its index names no entry of
// its table (only a hand-made file has such an index).
int VariableCondition(const cEdCond& cond, cChara* chara) {
  const std::vector<int32_t>* table = nullptr;
  if (OperandsOf(cond).left == kOperandHolder)
    table = chara ? &chara->m_vnVar : nullptr;
  else if (cond.m_cKind == kCondCommonVar)
    table = &g_PlayState.m_vnCommonVar;
  else
    table = g_pStagePlay ? &g_pStagePlay->m_vnStageVar : nullptr;
  // The number is the variable's index here and m_nValue the compared value; the state conditions
  // below compare against the number instead.
  const int index = cond.m_sNumber;
  if (!table || index < 0 || index >= static_cast<int>(table->size())) return 0;
  return CompareByOperator((*table)[index], cond.m_nValue, cond.m_cCompare);
}

// An entry of this kind therefore fails a whole "all" list and adds nothing to an "any" list.
int NoCondition(const cEdCond&, cChara*) { return 0; }
int StatusCondition(const cEdCond& cond, cChara* chara) { return chara ? EvaluateCondition(cond, *chara) : 0; }
int StateCondition(const cEdCond& cond, cChara* chara) { return chara ? CheckStatusCondition2(*chara, cond) : 0; }
int SituationCondition(const cEdCond& cond, cChara* chara) { return chara ? CheckStatusCondition3(*chara, cond) : 0; }
int DistanceCondition(const cEdCond& cond, cChara* chara) { return chara ? CheckDistanceCondition(*chara, cond) : 0; }

// How each kind of condition is asked, by the rows of kCondKinds.
struct cAskRow {
  CondKind kind;
  int (*ask)(const cEdCond&, cChara*);
};
// Indexed directly by the condition's kind, so a row's position must equal its kind's value; the
// assertion below guards the order.
constexpr cAskRow kAsks[] = {
    {kCondNone, NoCondition},
    {kCondCommonVar, VariableCondition},
    {kCondStageVar, VariableCondition},
    {kCondCharaVar, VariableCondition},
    {kCondStatus, StatusCondition},
    {kCondState, StateCondition},
    {kCondSituation, SituationCondition},
    {kCondDistance, DistanceCondition},
};
static_assert(EveryCondKindInOrder(kAsks), "every kind of condition is asked as ConditionOperands.h reads it");

}  // namespace

// An operator outside 0..5 is never met, whatever the values.
int CompareByOperator(int32_t a, int32_t b, int op) {
  switch (op) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a >= b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a < b;
    default: return 0;
  }
}

// a * b / 100, with halves rounded away from zero: 5 and 50 give 2.5, hence 3; -5 and 50 give -3.
// A wrapped product shows in the result: 100000 and 50000 leave 705032704, hence 7050327.
int PercentOf(int32_t a, int32_t b) {
  // The product wraps at 32 bits; computed in 64 bits so that nothing overflows on the way.
  const uint32_t bits = static_cast<uint32_t>(static_cast<int64_t>(a) * static_cast<int64_t>(b));
  const int32_t product = static_cast<int32_t>(bits);
  const double scaled = product * 0.01;
  return static_cast<int>(scaled < 0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5));
}

// Stops at the first entry that settles the answer. An empty list holds under "all" but fails
// under "any"; an unknown judge type fails.
int EvaluateConditionList(const std::vector<cEdCond>& conditions, int judgeType, cChara* chara) {
  if (judgeType == kJudgeAll) {
    for (const cEdCond& cond : conditions)
      if (!EvaluateOneCondition(cond, chara)) return 0;
    return 1;
  }
  if (judgeType == kJudgeAny) {
    for (const cEdCond& cond : conditions)
      if (EvaluateOneCondition(cond, chara)) return 1;
    return 0;
  }
  return 0;
}

int EvaluateOneCondition(const cEdCond& cond, cChara* chara) {
  const int kind = cond.m_cKind;
  return kind >= 0 && kind < static_cast<int>(std::size(kAsks)) ? kAsks[kind].ask(cond, chara) : 0;
}

// An empty list passes before its judge type matters. The latch is set on every success but read
// only with the once-true switch. FireTrigger tests the keys afterwards, so a flow can be latched
// without having started.
int CheckFlowConditions(cRunningFlow& flow, cChara& chara) {
  const cEdFlow& record = *flow.m_pFlow;
  if (record.m_vCond.empty()) return 1;
  if (record.m_bOnceTrue && flow.m_bCondLatched) return 1;
  if (!EvaluateConditionList(record.m_vCond, record.m_cJudge, &chara)) return 0;
  flow.m_bCondLatched = 1;
  return 1;
}

int CheckCharaAppearance(cChara& chara) {
  return AppearanceGate(chara.m_Record.m_vCond, chara.m_Record.m_bOnceTrue, chara.m_bAppearLatched, [&] {
    return EvaluateConditionList(chara.m_Record.m_vCond, chara.m_Record.m_cJudge, &chara);
  });
}

// An item has no character of its own, so the first player stands as the holder. With a null hero,
// common and stage variable conditions can still hold; those needing a character fail.
int CheckItemAppearance(cStageObject& item, const cEdItem& record) {
  cHero* hero = FirstPlayer();
  return AppearanceGate(record.m_vCond, record.m_bOnceTrue, item.m_bAppearLatched,
                        [&] { return EvaluateConditionList(record.m_vCond, record.m_cJudge, hero); });
}

int CheckStatusCondition2(cChara& chara, const cEdCond& cond) {
  int32_t value = 0;
  const CondOperand subjectOperand = OperandsOf(cond).left;
  // The system operand has no character behind it: index 0 and 1 select the stage's horizontal and
  // vertical scroll modes.
  if (subjectOperand == kOperandSystem) {
    if (cond.m_cIndex == 0) {
      value = g_Stage.m_nScrollModeX;
    } else if (cond.m_cIndex == 1) {
      value = g_Stage.m_nScrollModeY;
    } else {
      return 0;
    }
  } else {
    const cChara* subject = SubjectOf(chara, subjectOperand);
    if (!subject) return 0;
    const cEdChara& r = subject->m_Record;
    switch (cond.m_cIndex) {
      case 1: value = r.m_bTransparent; break;
      case 2: value = r.m_cFixedFacing; break;
      case 3: value = r.m_cFlying; break;
      case 4: value = r.m_cInvincible; break;
      // The cast makes a byte of 255 compare as -1 whether or not plain char is signed.
      case 5: value = static_cast<signed char>(r.m_cGiant); break;
      case 6: value = r.m_bAutoScrollSync; break;
      default: return 0;  // 0 "消滅" and unknown selectors
    }
  }
  return CompareByOperator(value, cond.m_sNumber, cond.m_cCompare);
}

int CheckStatusCondition3(cChara& chara, const cEdCond& cond) {
  const cChara* subject = SubjectOf(chara, OperandsOf(cond).left);
  if (!subject) return 0;
  int result = 0;
  switch (cond.m_cIndex) {
    case 0: result = !subject->m_bFacingRight; break;
    case 1: result = subject->m_bFacingRight != 0; break;
    case 2:
      // Standing on something: only walking characters qualify, and riding counts even while the
      // jump or airborne flag is set.
      result = subject->m_Record.m_cFlying == kFlightWalking &&
               (subject->m_bRiding || (!subject->m_bJumpActive && !subject->m_bAirborne));
      break;
    case 3:
      // Computer-operated characters answer from their stored flag; others are tested at this
      // moment.
      if (subject->m_nOperation == kOperatedByComputer) {
        result = subject->m_bOnScreen != 0;
      } else {
        result = subject->IsOnScreen();
      }
      break;
    default: return 0;
  }
  // Only operator 1 negates; any other value leaves the result as it is, unlike the distance check
  // below.
  return cond.m_cCompare == 1 ? !result : result;
}

int CheckDistanceCondition(cChara& chara, const cEdCond& cond) {
  const CondOperand subjectOperand = OperandsOf(cond).left;
  // SubjectOf knows no hero operand, so the hero is looked up here.
  const cChara* subject = subjectOperand == kOperandHero ? FirstPlayer() : SubjectOf(chara, subjectOperand);
  if (!subject) return 0;
  // Must precede the measuring, which reads the character's position from this rectangle.
  chara.UpdateScreenRect();
  const cDistanceShape shape = DistanceShapeOf(cond, chara.m_bFacingRight != 0);
  int hit = 0;
  if (shape.axis == cDistanceShape::kHorizontal || shape.axis == cDistanceShape::kVertical) {
    const int axis = shape.axis == cDistanceShape::kHorizontal ? 0 : 1;
    const int32_t pos = chara.m_rcScreen[axis], size = axis == 0 ? chara.m_nGfxWidth : chara.m_nGfxHeight;
    int32_t a, b;
    ReachedSpan<int32_t>(pos, size, shape.behind, shape.ahead, shape.symmetric, a, b);
    hit = SpanReaches(a, b, subject->MeasuredPlace(), axis);
  } else if (shape.axis == cDistanceShape::kCircle) {
    hit = CentresWithin(subject->ScreenCentreX() - chara.ScreenCentreX(), subject->ScreenCentreY() - chara.ScreenCentreY(),
                        shape.distance);
  }
  // A shape of no known axis leaves hit at 0, so it is met under operator 1.
  if (cond.m_cCompare == 0) return hit;
  if (cond.m_cCompare == 1) return !hit;
  return 0;
}
