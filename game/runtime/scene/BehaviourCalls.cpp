// What the rooms below the scene ask of the flows' conditions and the commands through the play
// (cStagePlay), which they reach without knowing behaviour/: the scene answers each with the call
// it stands for.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/scene/StageScene.h"

int cStageScene::BlockConditionsHold(const std::vector<cEdCond>& conds, int judge) {
  return EvaluateConditionList(conds, judge, FirstPlayer());
}

int cStageScene::PeekBlockConditions(const std::vector<cEdCond>& conds, int judge) {
  // A distance condition places the hero's screen rectangle: it is put back.
  cHero* hero = FirstPlayer();
  int32_t rect[4] = {0, 0, 0, 0};
  if (hero) std::copy(hero->m_rcScreen, hero->m_rcScreen + 4, rect);
  const int result = EvaluateConditionList(conds, judge, hero);
  if (hero) std::copy(rect, rect + 4, hero->m_rcScreen);
  return result;
}
