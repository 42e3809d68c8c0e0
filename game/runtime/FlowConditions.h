// The evaluation of a list of conditions for a character (the flows' conditions and the
// appearance conditions of blocks, characters and items).
#pragma once

#include <vector>

#include "editor/model/Condition.h"

class cChara;

// 1 when the list holds by its judge type (0: all true, 1: at least one true) for `chara`.
int EvaluateConditionList(const std::vector<cEdCond>& conditions, int judgeType, cChara* chara);
