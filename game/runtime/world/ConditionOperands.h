// What each kind of condition reads: its operands, given once by kind from the condition's
// record. The evaluator of the conditions (behaviour/FlowConditions.cpp, the status condition of
// behaviour/StatusOperations.cpp) takes from here which subject or value it reads, and the resting
// holders (RestingHolders.h) what a list reads of its holder, so the two cannot read a condition
// apart. A kind of condition is a row of kCondKinds, in the order of CondKind; the evaluator's own
// table of kinds is checked against it as it is compiled. A kind that measures where the one it
// reads stands against its holder (the hero, the target) gives the region where that one has to
// stand for the condition to hold (DistanceShapes.h), so that a resting holder is asked again only
// when that one comes near it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "game/runtime/world/DistanceShapes.h"
#include "model/Condition.h"

// What an operand of a condition is read from.
enum CondOperand : uint8_t {
  kOperandNone,      // nothing: the condition is false, or the value 0
  kOperandConstant,  // the record's own value
  kOperandRandom,    // a random number, drawn from the play's generator at every asking
  kOperandVariable,  // a common or stage variable
  kOperandSystem,    // the system: its status (time, scroll speeds, score, lives) or scroll modes
  kOperandHolder,    // the holder (for a flow, its character): its variables, status, state, situation
  kOperandTarget,    // the holder's target
  kOperandHero,      // the stage's first player, against the holder's place (a distance)
};

// The operands of one condition: the left side (its subject, or the variable it compares) and
// the right side (what it is compared with; kOperandConstant for a constant or none).
struct cCondOperands {
  CondOperand left = kOperandNone;
  CondOperand right = kOperandNone;
};

// The subject a code names: 0 the holder, 1 its target, 2 the system (`system` false: none).
constexpr CondOperand SubjectOperand(int code, bool system = true) {
  return code == 0 ? kOperandHolder : code == 1 ? kOperandTarget : code == 2 && system ? kOperandSystem : kOperandNone;
}
// The value a status condition's right side (and a status operation's) takes from its source:
// 0 a constant, 1 a random number, 2 a field of `subject` (0 the holder, 1 its target, 2 the
// system; another subject gives 0), 3 a variable.
constexpr CondOperand SourceOperand(int source, int subject) {
  switch (source) {
    case 0: return kOperandConstant;
    case 1: return kOperandRandom;
    case 2: return SubjectOperand(subject);
    case 3: return kOperandVariable;
    default: return kOperandNone;
  }
}

namespace cond_operands {
constexpr cCondOperands None(const cEdCond&) { return {}; }
constexpr cCondOperands Variable(const cEdCond&) { return {kOperandVariable, kOperandConstant}; }
constexpr cCondOperands HolderVariable(const cEdCond&) { return {kOperandHolder, kOperandConstant}; }
// "ステータス条件": a variable, a field of the system or of a subject, against its source.
constexpr cCondOperands Status(const cEdCond& c) {
  const CondOperand left = c.m_cOperandType == 1   ? kOperandVariable
                           : c.m_cOperandType == 0 ? SubjectOperand(c.m_cSubject)
                                                   : kOperandNone;
  return {left, SourceOperand(c.m_cSource, c.m_cRightSubject)};
}
// "ステータス条件2": the system's scroll modes, or a subject's record.
constexpr cCondOperands State(const cEdCond& c) { return {SubjectOperand(c.m_cSubject), kOperandConstant}; }
// "ステータス条件3": a subject's facing, footing, place on the screen.
constexpr cCondOperands Situation(const cEdCond& c) { return {SubjectOperand(c.m_cSubject, false), kOperandConstant}; }
// "距離条件": the hero's or the target's place against the holder's.
constexpr cCondOperands Distance(const cEdCond& c) {
  const CondOperand subject = c.m_cSubject == 0 ? kOperandHero : c.m_cSubject == 1 ? kOperandTarget : kOperandNone;
  return {subject, subject == kOperandNone ? kOperandNone : kOperandHolder};
}
}  // namespace cond_operands

struct cCondKindRow {
  CondKind kind;
  cCondOperands (*operands)(const cEdCond&);
  // For a kind whose left operand is read for where it stands against the holder (its place, not
  // its state): the region that place has to reach for the condition to answer otherwise than
  // from far away (DistanceReach); null for the others.
  bool (*reach)(const cEdCond&, const cHolderPlace&, int64_t box[4]);
};
inline constexpr cCondKindRow kCondKinds[] = {
    {kCondNone, cond_operands::None, nullptr},
    {kCondCommonVar, cond_operands::Variable, nullptr},
    {kCondStageVar, cond_operands::Variable, nullptr},
    {kCondCharaVar, cond_operands::HolderVariable, nullptr},
    {kCondStatus, cond_operands::Status, nullptr},
    {kCondState, cond_operands::State, nullptr},
    {kCondSituation, cond_operands::Situation, nullptr},
    {kCondDistance, cond_operands::Distance, DistanceReach},
};
static_assert(std::size(kCondKinds) == kCondKindCount, "a row for every kind of condition");

// Whether a table of rows with a `kind` each has one row for every kind of condition, in the
// order of kCondKinds.
template <class Row, size_t N>
constexpr bool EveryCondKindInOrder(const Row (&rows)[N]) {
  if (N != std::size(kCondKinds)) return false;
  for (size_t i = 0; i < N; ++i)
    if (rows[i].kind != kCondKinds[i].kind) return false;
  return true;
}

// The operands of `cond` (none for a kind no code names).
constexpr cCondOperands OperandsOf(const cEdCond& cond) {
  const int kind = cond.m_cKind;
  return kind >= 0 && kind < static_cast<int>(std::size(kCondKinds)) ? kCondKinds[kind].operands(cond)
                                                                     : cCondOperands{};
}
// The row's region of `cond` (cCondKindRow::reach), null for a kind without one.
constexpr auto ReachOf(const cEdCond& cond) -> bool (*)(const cEdCond&, const cHolderPlace&, int64_t*) {
  const int kind = cond.m_cKind;
  return kind >= 0 && kind < static_cast<int>(std::size(kCondKinds)) ? kCondKinds[kind].reach : nullptr;
}
