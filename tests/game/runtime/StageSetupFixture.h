// A 40 x 15 stage with the hero at (2, 5), set up by the scene as the game sets it up: the
// request sink and the play environment installed, the program-wide objects emptied after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RecordingRequestSink.h"
#include "game/app/GameObjects.h"
#include "game/model/SaveData.h"
#include "game/model/StageLoading.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace test {

class StageSetupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Stage = cEdStage();
    g_StageSettings = cEdStage();
    g_Stage.m_nWidth = 40;
    g_Stage.m_nHeight = 15;
    g_Stage.m_nHitLevel = 1;
    g_Stage.m_dGravity = 0.4;
    g_Stage.m_nFrameRate = 60;
    g_Stage.m_nShotPrecision = 0;
    g_SystemData.m_bReplaySaveKeys = 0;
    g_SystemData.m_bCompatBlockSummon = 0;
    g_PlayState.m_vnCommonVar.assign(kCommonVars, 0);
    g_InputStates.assign(1, cInputState());
    g_StageBgmNo = 0;
    SetRequestSink(&m_Sink);
    SetPlayEnvironment(&m_Values);
    m_pScene = std::make_unique<cStageScene>();
    g_pStageScene = m_pScene.get();
    AddHero(2, 5);
  }
  void TearDown() override {
    g_pStageScene = nullptr;
    m_pScene.reset();
    SetRequestSink(nullptr);
    SetPlayEnvironment(nullptr);
    g_Stage = cEdStage();
    g_StageSettings = cEdStage();
    g_ReplayBuffer0.Clear();
    g_ReplayBuffer1.Clear();
    g_SystemData.m_bReplaySaveKeys = 0;
    g_SystemData.m_bCompatBlockSummon = 0;
    // The play state and the stage file the tests set go as well: the next test of the program
    // starts from the state a fresh program has.
    g_PlayState = cSaveData();
    g_StagePath.clear();
  }

  static cEdChara Chara(int x, int y, int operation) {
    cEdChara c;
    c.m_sGraphic = 1;
    c.m_cOperation = static_cast<char>(operation);
    c.m_sX = static_cast<int16_t>(x);
    c.m_sY = static_cast<int16_t>(y);
    c.m_nHeldItem = -1;
    c.m_nHP = 10;
    c.m_cFaction = 1;
    return c;
  }
  static void AddHero(int x, int y) {
    cEdChara hero = Chara(x, y, kOperatedByPlayer);
    hero.m_cFaction = 0;
    g_Stage.m_vChara.push_back(hero);
  }
  static cEdItem Item(int x, int y) {
    cEdItem item;
    item.m_sGraphic = 3;
    item.m_sX = static_cast<int16_t>(x);
    item.m_sY = static_cast<int16_t>(y);
    return item;
  }
  static std::vector<int> Serials() {
    std::vector<int> serials;
    for (const cNpcChara& c : StageObjects().m_Charas) serials.push_back(c.m_nSerial);
    return serials;
  }
  void Set(int restart = 0, int firstEntry = 1) { m_pScene->SetStage(restart, firstEntry); }
  static int CellIndex(int stageX, int stageY) {
    return (stageX + kMarginCells) + ((stageY + kMarginCells) << g_pStageScene->m_ScrollX.m_nPitchShift);
  }

  bench::cRecordingRequestSink m_Sink;
  cPlayValues m_Values;
  std::unique_ptr<cStageScene> m_pScene;
};

}  // namespace test
