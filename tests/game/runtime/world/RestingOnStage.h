// The stage of the tests of a resting character on a stage: one placed far off the screen and played
// until it rests.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "StageSetupFixture.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Command.h"
#include "model/CommandVocabulary.h"

namespace test {

// A character placed far off the screen, on a stage played until it rests (its start has saved
// its box and the first frame has cleared its flags).
class RestingOnStageTest : public test::StageSetupFixture {
 protected:
  // The stage g_Stage holds set up in a new scene, in play.
  void PlayNewScene() {
    m_pScene = std::make_unique<cStageScene>();
    g_pStageScene = m_pScene.get();
    Set();
    m_pScene->m_nState = kStagePlay;
  }
  cNpcChara& StartResting() {
    g_Stage.m_vChara.push_back(Chara(35, 5, kOperatedByComputer));
    Set();
    m_pScene->m_nState = kStagePlay;
    cNpcChara& npc = StageObjects().m_Charas.front();
    for (int frame = 0; frame < 3 && !StageObjects().IsResting(npc.m_Self); ++frame) m_pScene->PlayFrame();
    return npc;
  }
};

// A command of the movement table, of kind `kind` with `params` (the parameters it leaves out 0).
inline cEdCommand MoveKind(int kind, std::vector<int32_t> params) {
  cEdCommand command;
  command.m_cTable = kTableMove;
  command.m_cKind = static_cast<char>(kind);
  command.m_vnParam = std::move(params);
  command.m_vnParam.resize(static_cast<size_t>(std::max(CommandParamCount(kTableMove, kind), 0)), 0);
  return command;
}

}  // namespace test
