// What the rooms below the scene ask of the flows' conditions and the commands through the play
// (cStagePlay), which they reach without knowing behaviour/: the scene answers each with the call
// it stands for.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/runtime/behaviour/AcquireItem.h"
#include "game/runtime/behaviour/CommandDispatch.h"
#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/behaviour/ItemCommands.h"
#include "game/runtime/behaviour/KeyConditions.h"
#include "game/runtime/behaviour/PresentationCommands.h"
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

void cStageScene::FireCharaTrigger(cChara& chara, int trigger) { FireTrigger(chara, trigger); }

int cStageScene::TakePaletteItem(int source, int index, cChara& chara) {
  return AcquirePaletteItem(source, index, chara);
}

int cStageScene::TakeItemObject(cItemObject* item, cChara& chara) { return AcquireItem(item, chara); }

int cStageScene::ChangeCharaFlows(cChara& chara, const cEdCommand& command, int deferred) {
  return ChangeHeroFlows(chara, command, deferred);
}

int cStageScene::RunCharaItemCommands(cChara& chara, const std::vector<cEdCommand>& commands) {
  return RunItemCommands(chara, commands);
}

int cStageScene::KeysMatchNow(const cInputState& input, const cEdKeyCond& step) {
  return CurrentKeysMatch(input, step);
}

void cStageScene::ShowTakenItemIcon(int graphicKind, int number, int extra) {
  ShowItemIcon(graphicKind, number, extra);
}

void cStageScene::StartHitSpark(int n, const cSparkRect& a, const cSparkRect& b, int scale) {
  AddHitSpark(n, a, b, scale);
}

int cStageScene::RunCharaCommand(cChara& chara, cRunningCommand& cmd) { return DispatchCommand(chara, cmd); }

void cStageScene::SetUpCharaCommand(cChara& chara, cRunningCommand& cmd, int mirror) {
  SetupCommand(chara, cmd, mirror);
}
