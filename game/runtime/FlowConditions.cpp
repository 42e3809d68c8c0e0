#include "game/runtime/FlowConditions.h"

// Until the condition language is evaluated, every condition list holds.
int EvaluateConditionList(const std::vector<cEdCond>& /*conditions*/, int /*judgeType*/, cChara* /*chara*/) {
  return 1;
}
