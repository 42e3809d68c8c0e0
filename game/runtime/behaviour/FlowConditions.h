// The conditions of flows and the appearance conditions of blocks, characters and items: the
// all/any combination of a list, the variable conditions, the status conditions 2 and 3, the
// distance condition and the comparisons they share.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Condition.h"

class cChara;
class cEdItem;
class cRunningFlow;
class cStageObject;

// 1 when the list holds by its judge type (0: all true, an empty list true; 1: at least one
// true, an empty list false; others false) for `chara` (may be null: the conditions that need a
// character are false).
int EvaluateConditionList(const std::vector<cEdCond>& conditions, int judgeType, cChara* chara);
int EvaluateOneCondition(const cEdCond& cond, cChara* chara);
// A flow's conditions: none, or latched with "一度成立すると、以後無条件で成立", hold; a list
// that holds latches the flow.
int CheckFlowConditions(cRunningFlow& flow, cChara& chara);
// The appearance gates (AppearanceGate, world/BlockMap.h) of a character, for itself, and of an
// item, for the stage's first player.
int CheckCharaAppearance(cChara& chara);
int CheckItemAppearance(cStageObject& item, const cEdItem& record);

int CheckStatusCondition2(cChara& chara, const cEdCond& cond);
int CheckStatusCondition3(cChara& chara, const cEdCond& cond);
int CheckDistanceCondition(cChara& chara, const cEdCond& cond);

// a OP b for the comparison codes 0-5 (=, ≠, ≥, ≤, >, <); other codes 0.
int CompareByOperator(int32_t a, int32_t b, int op);
// The 32-bit product a × b (wrapping) times 0.01, rounded half away from zero.
int PercentOf(int32_t a, int32_t b);
