/*
 * Evaluates status conditions and carries out status operations on characters, the system and
 * variables. Both first obtain the right-hand value through ReadValueSource, then resolve the left
 * side to a variable or a cFieldRef. Conditions compare at the width of the left side; operations
 * compute at that width, clamp and write back. HP and SP take a separate path, as a change to them
 * goes through ChangeHp or ChangeSp instead of a plain write. After a write, OperateStatus also
 * updates whatever depends on the field, such as the scroll or the friction.
 */
#include "game/runtime/behaviour/StatusOperations.h"

#include <algorithm>
#include <vector>

#include "foundation/CheckedAt.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "game/runtime/world/ConditionOperands.h"
#include "model/Command.h"
#include "model/Condition.h"
#include "model/ExprLanguage.h"

namespace {

constexpr int32_t kVarMin = -999999;
constexpr int32_t kVarMax = 999999;

// The common (0) or stage (1) variable at `index`; null for another kind, without a stage scene,
// or for an index outside its table (only a hand-made file has one: nothing is read or written).
int32_t* Variable(int kind, int index) {
  std::vector<int32_t>* table = nullptr;
  if (kind == 0) table = &g_PlayState.m_vnCommonVar;
  if (kind == 1 && g_pStagePlay) table = &g_pStagePlay->m_vnStageVar;
  if (!table || index < 0 || index >= static_cast<int>(table->size())) return nullptr;
  return &(*table)[index];
}

// The character itself or its target (ConditionOperands.h); null otherwise or without a target.
cChara* Subject(cChara& chara, CondOperand subject) {
  if (subject == kOperandHolder) return &chara;
  if (subject == kOperandTarget) return chara.Target();
  return nullptr;
}

// The marker sits in the lives count itself, so it has to be caught before the count is used as a
// number.
bool UnlimitedLives() { return g_PlayState.m_nLives == kUnlimitedLives; }

// A system field as a right-hand value: the time reads 0 without a time limit, unlimited lives 0.
int32_t SystemValue(int field) {
  if (field == kSysFieldTime && g_pStagePlay && g_pStagePlay->m_bNoTimeLimit) return 0;
  if (field == kSysFieldLives && UnlimitedLives()) return 0;
  return SystemStatusField(field).Read();
}

// Keeps the low bits of a 64-bit result and reads them as signed: 130 at 8 bits becomes -126.
// Going through the unsigned type avoids signed overflow.
template <typename T>
T WrapTo(int64_t v) {
  return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<uint64_t>(v)));
}

// The operands are widened to 64 bits, so the arithmetic itself cannot overflow; WrapTo then cuts
// the result to the field's width. The right-hand value is cut before the operator runs: setting a
// byte field of range 0 to 99 to 200 first makes it -56, which clamps to 0.
template <typename T>
void ApplyOperatorAt(T& x, int32_t value, int op, int32_t low, int32_t high) {
  const int64_t a = x, b = static_cast<T>(value);
  int32_t r = x;
  switch (op) {
    case kStatusOpSet: r = static_cast<T>(b); break;
    case kStatusOpAdd: r = WrapTo<T>(a + b); break;
    case kStatusOpSubtract: r = WrapTo<T>(a - b); break;
    case kStatusOpMultiply: {
      const T p = WrapTo<T>(a * b);
      // A wrapped product whose sign contradicts its operands takes a bound. For bytes, 20 * 10 =
      // 200 wraps to -56, so the result is `high`; -20 * 10 wraps to 56 and gives `low`. Zero
      // counts as positive here, but a product of 0 passes both tests.
      const bool sameSign = (a >= 0) == (b >= 0);
      if (sameSign && p < 0) {
        r = high;
      } else if (!sameSign && p > 0) {
        r = low;
      } else {
        r = p;
      }
      break;
    }
    case kStatusOpDivide:
      // A zero divisor leaves r at the old value, which is still clamped below. The 64-bit
      // division also keeps the lowest 32-bit value divided by -1 from overflowing.
      if (b != 0) r = WrapTo<T>(a / b);
      break;
    case kStatusOpRemainder:
      if (b != 0) r = WrapTo<T>(a % b);
      break;
    case kStatusOpPercent: r = WrapTo<T>(PercentOf(static_cast<int32_t>(a), static_cast<int32_t>(b))); break;
    default: break;
  }
  x = static_cast<T>(ExprClamp(r, low, high));
}

// The operation on a field of any width; with `percent` the value is first a per cent of the
// field's current value, at the field's width.
void OperateField(const cFieldRef& ref, int32_t value, int op, int percent) {
  if (ref.m_nBits == 8) {
    int8_t x = static_cast<int8_t>(ref.Read());
    if (percent) value = PercentOfByte(x, static_cast<int8_t>(value));
    ApplyOperatorByte(x, value, op, ref.m_nMin, ref.m_nMax);
    ref.Write(x);
  } else if (ref.m_nBits == 16) {
    int16_t x = static_cast<int16_t>(ref.Read());
    if (percent) value = PercentOfShort(x, static_cast<int16_t>(value));
    ApplyOperatorShort(x, value, op, ref.m_nMin, ref.m_nMax);
    ref.Write(x);
  } else {
    int32_t x = ref.Read();
    if (percent) value = PercentOf(x, value);
    ApplyOperator(x, value, op, ref.m_nMin, ref.m_nMax);
    ref.Write(x);
  }
}

// HP (field 1) or SP (2) of `s` by the percent mode `mode`, through the forced HP change or the
// SP change.
void OperateHpSp(cChara& s, int field, int32_t value, int op, int mode, int showBar) {
  const bool hp = field == kFieldHp;
  const int32_t current = hp ? s.m_nHp : s.m_nSp;
  const int32_t maximum = hp ? s.m_Record.m_nHP : s.m_Record.m_nSP;
  int32_t t = current;
  // Mode 0 takes the value as it is, 1 as a per cent of the maximum, 2 of the current value.
  // Another mode leaves t unchanged, so the change below is called with 0.
  if (mode >= 0 && mode <= 2) {
    if (mode == 1) value = PercentOf(maximum, value);
    if (mode == 2) value = PercentOf(current, value);
    ApplyOperator(t, value, op, 0, 999999);
  }
  // ChangeHp and ChangeSp take a difference: HP 80 minus 100 clamps to 0 and passes -80.
  // Subtracting in 64 bits avoids overflow if the current value is far outside the range.
  const int64_t difference = static_cast<int64_t>(t) - current;
  const int delta = static_cast<int>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
  if (hp) {
    s.ChangeHp(delta, 1, showBar);
  } else {
    s.ChangeSp(delta, showBar);
  }
}

}  // namespace

bool ReadValueSource(const cValueSource& source, cChara& chara, int32_t& value) {
  // Set first, so an unknown source succeeds with 0. A variable that does not exist also reads as
  // 0; a missing target instead returns false.
  value = 0;
  const CondOperand operand = SourceOperand(source.m_nSource, source.m_nSubject);
  switch (operand) {
    case kOperandConstant: value = source.m_nConstant; return true;
    case kOperandRandom:
      // Each evaluation calls Next() once, so an added or dropped call shifts the later draws of
      // g_PlayRandom.
      value = ExprRandValue(source.m_nRandA, source.m_nRandB, static_cast<uint32_t>(g_PlayRandom.Next()));
      return true;
    case kOperandSystem: value = SystemValue(source.m_nField); return true;
    case kOperandHolder:
    case kOperandTarget: {
      cChara* s = Subject(chara, operand);
      if (!s) return false;
      if (source.m_nField == kFieldViewRange && s->m_nOperation != kOperatedByPlayer) return false;
      value = CharaStatusField(*s, source.m_nField, source.m_nIndex).Read();
      return true;
    }
    case kOperandVariable: {
      const int32_t* variable = Variable(source.m_nVarKind, source.m_nIndex);
      value = variable ? *variable : 0;
      return true;
    }
    default: return true;
  }
}

int EvaluateCondition(const cEdCond& cond, cChara& chara) {
  cValueSource source;
  source.m_nSource = cond.m_cSource;
  source.m_nConstant = cond.m_nValue;
  source.m_nRandA = cond.m_nRandMin;
  source.m_nRandB = cond.m_nRandMax;
  source.m_nSubject = cond.m_cRightSubject;
  source.m_nField = cond.m_cRightIndex;
  source.m_nVarKind = cond.m_cRightScope;
  source.m_nIndex = cond.m_sRightNumber;
  int32_t value = 0;
  // Read before the left side is checked, so a random source uses its draw even if the left side
  // turns out to be missing.
  if (!ReadValueSource(source, chara, value)) return 0;
  const int compare = cond.m_cCompare;

  const CondOperand left = OperandsOf(cond).left;
  if (left == kOperandVariable) {
    const int32_t* variable = Variable(cond.m_cVarScope, cond.m_sNumber);
    if (!variable) return 0;
    // Per cent has no base for a variable, so the comparison is with 0; the system fields below do
    // the same.
    if (cond.m_bPercent) value = 0;
    return CompareByOperator(*variable, value, compare);
  }
  if (left == kOperandSystem) {
    const cFieldRef ref = SystemStatusField(cond.m_cIndex);
    if (!ref.IsValid() || (cond.m_cIndex == kSysFieldLives && UnlimitedLives())) return 0;
    if (cond.m_bPercent) value = 0;
    return CompareByOperator(ref.Read(), value, compare);
  }
  cChara* s = Subject(chara, left);
  if (!s) return 0;
  const int field = cond.m_cIndex;
  if (field == kFieldViewRange && s->m_nOperation != kOperatedByPlayer) return 0;
  const cFieldRef ref = CharaStatusField(*s, field, cond.m_sNumber);
  if (!ref.IsValid()) return 0;
  // HP and SP are compared with a per cent of their maximum from the record; the other character
  // fields are compared with 0.
  if (cond.m_bPercent) {
    if (field == kFieldHp) {
      value = ExprClamp(PercentOf(s->m_Record.m_nHP, value), 0, 999999);
    } else if (field == kFieldSp) {
      value = ExprClamp(PercentOf(s->m_Record.m_nSP, value), 0, 999999);
    } else {
      value = 0;
    }
  }
  // The right-hand value is cut to the field's width as well: against a byte field, 300 counts as
  // 44.
  if (ref.m_nBits == 8) return CompareBytes(ref.Read(), value, compare);
  if (ref.m_nBits == 16) return CompareShorts(ref.Read(), value, compare);
  return CompareByOperator(ref.Read(), value, compare);
}

void OperateStatus(cChara& chara, const cEdCommand& command) {
  // p(0) chooses the left side: 1 a variable of kind p(1) and index p(2), 0 a status value with
  // subject p(3) and field p(4). p(5) is the operator, p(6) to p(13) describe the right-hand
  // value.
  const auto p = [&command](int i) { return CheckedAt(command.m_vnParam, i); };
  cValueSource source;
  source.m_nSource = p(6);
  source.m_nConstant = p(7);
  source.m_nRandA = p(8);
  source.m_nRandB = p(9);
  source.m_nVarKind = p(10);
  source.m_nIndex = p(11);
  source.m_nSubject = p(12);
  source.m_nField = p(13);
  int32_t value = 0;
  if (!ReadValueSource(source, chara, value)) return;
  const int op = p(5);
  const int percent = p(14);

  if (p(0) == 1) {
    int32_t* variable = Variable(p(1), p(2));
    if (!variable) return;
    if (percent) value = PercentOf(*variable, value);
    ApplyOperator(*variable, value, op, kVarMin, kVarMax);
    return;
  }
  if (p(0) != 0) return;
  if (p(3) == 2) {
    const int field = p(4);
    const cFieldRef ref = SystemStatusField(field);
    // Unlimited lives stay untouched, since arithmetic on the marker would turn them into an
    // ordinary count.
    if (!ref.IsValid() || (field == kSysFieldLives && UnlimitedLives())) return;
    OperateField(ref, value, op, percent);
    if (field == kSysFieldScrollX) RearmScrollAxis(0);
    if (field == kSysFieldScrollY) RearmScrollAxis(1);
    return;
  }
  cChara* s = Subject(chara, SubjectOperand(p(3)));
  if (!s) return;
  // With p(17) set, an invincible subject is spared for every character field, not just HP.
  if (p(17) && s->m_Record.m_cInvincible) return;
  const int field = p(4);
  if (field == kFieldHp || field == kFieldSp) {
    // HP and SP use the percent mode p(15) and the bar flag p(16); p(14) has no effect on them.
    OperateHpSp(*s, field, value, op, p(15), p(16));
    // The sweep is requested only for a subject other than the acting character.
    if (field == kFieldHp && s != &chara && s->m_nHp <= 0) RequestDeathSweep();
    return;
  }
  if (field == kFieldViewRange && s->m_nOperation != kOperatedByPlayer) return;
  const cFieldRef ref = CharaStatusField(*s, field, p(2));
  if (!ref.IsValid()) return;
  OperateField(ref, value, op, percent);
  switch (field) {
    case kFieldMaxHp:
      // A lower maximum pulls the current value down: HP 80 under a new maximum of 50 becomes 50.
      // This writes m_nHp directly, without ChangeHp, so the death check is repeated here.
      if (s->m_nHp > s->m_Record.m_nHP) s->m_nHp = s->m_Record.m_nHP;
      if (s != &chara && s->m_nHp <= 0) RequestDeathSweep();
      break;
    case kFieldMaxSp:
      if (s->m_nSp > s->m_Record.m_nSP) s->m_nSp = s->m_Record.m_nSP;
      break;
    case kFieldViewRange: ApplyViewRange(*s); break;
    case kFieldCharaId: NoteCharaIdChange(*s); break;
    // m_dFriction is derived from the record's value and would keep its old strength without this.
    case kFieldStop: s->m_dFriction = FrictionPerSubStep(s->m_Record.m_sInertiaStop); break;
    default: break;
  }
}

int OperateStatus(cChara& chara, cRunningCommand& cmd) {
  if (cmd.m_pCommand) OperateStatus(chara, *cmd.m_pCommand);
  return 0;
}

void ApplyOperator(int32_t& x, int32_t value, int op, int32_t low, int32_t high) {
  ApplyOperatorAt(x, value, op, low, high);
}

void ApplyOperatorByte(int8_t& x, int32_t value, int op, int32_t low, int32_t high) {
  ApplyOperatorAt(x, value, op, low, high);
}

void ApplyOperatorShort(int16_t& x, int32_t value, int op, int32_t low, int32_t high) {
  ApplyOperatorAt(x, value, op, low, high);
}

int CompareBytes(int32_t a, int32_t b, int op) {
  return CompareByOperator(static_cast<int8_t>(a), static_cast<int8_t>(b), op);
}

int CompareShorts(int32_t a, int32_t b, int op) {
  return CompareByOperator(static_cast<int16_t>(a), static_cast<int16_t>(b), op);
}

// Only `a` is cut to 8 bits; OperateField cuts `b` itself before the call.
int PercentOfByte(int32_t a, int32_t b) { return PercentOf(static_cast<int8_t>(a), b); }

int PercentOfShort(int32_t a, int32_t b) { return PercentOf(static_cast<int16_t>(a), b); }

int ClampByte(int32_t value, int32_t low, int32_t high) { return ExprClamp(value, low, high); }
