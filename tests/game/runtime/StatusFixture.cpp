/*
 * Adds a target and known play values to the flow fixture, so that tests can read and change the
 * status of characters, stage and play. ResetState does the main work and can be called again
 * within a test, which lets one test run many independent cases. The scroll settings it overwrites
 * are global, so SetUp saves them before the first reset and TearDown restores them.
 */
#include "StatusFixture.h"

#include "game/model/SaveData.h"
#include "game/runtime/behaviour/Expression.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "model/Stage.h"

namespace test {

void StatusFixture::SetUp() {
  FlowFixture::SetUp();
  StageObjects().Register(m_Target);
  m_nSavedScrollModeX = g_Stage.m_nScrollModeX;
  m_nSavedScrollModeY = g_Stage.m_nScrollModeY;
  m_nSavedSpeedX = g_Stage.m_nAutoScrollSpeedX;
  m_nSavedSpeedY = g_Stage.m_nAutoScrollSpeedY;
  ResetState();
}

void StatusFixture::TearDown() {
  g_Stage.m_nScrollModeX = m_nSavedScrollModeX;
  g_Stage.m_nScrollModeY = m_nSavedScrollModeY;
  g_Stage.m_nAutoScrollSpeedX = m_nSavedSpeedX;
  g_Stage.m_nAutoScrollSpeedY = m_nSavedSpeedY;
  // Removes a builder that a test may have installed, so it is not called after that test.
  SetSightMaskBuilder(nullptr);
  FlowFixture::TearDown();
}

void StatusFixture::ResetState() {
  g_PlayState.m_vnCommonVar.assign(256, 0);
  g_PlayState.m_nLives = 3;
  g_PlayState.m_nScore = 0;
  m_pScene->m_vnStageVar.assign(kStageVars, 0);
  m_pScene->m_nTimeLeft = 100;
  m_pScene->m_bNoTimeLimit = 0;
  m_pScene->m_bDeathSweep = 0;
  m_pScene->m_nEndRequest = 0;
  // The three get the same record and are made computer-operated; the hero is switched back to the
  // player after the loop.
  for (cChara* c : {static_cast<cChara*>(&m_Chara), static_cast<cChara*>(&m_Target),
                    static_cast<cChara*>(&StageObjects().m_Heroes[0])}) {
    cEdChara record;
    record.m_sGraphic = 1;
    record.m_nHP = 100;
    record.m_nSP = 50;
    c->Init(&record, 400, 400, 0);
    c->m_nOperation = kOperatedByComputer;
    // Fresh gauges keep a timer started by an earlier case from showing up in the next one.
    c->m_HpGauge = cGaugeState();
    c->m_SpGauge = cGaugeState();
  }
  StageObjects().m_Heroes[0].m_nOperation = kOperatedByPlayer;
  m_Chara.SetTarget(&m_Target);
  g_Stage.m_nScrollModeX = g_Stage.m_nScrollModeY = 0;
  g_Stage.m_nAutoScrollSpeedX = g_Stage.m_nAutoScrollSpeedY = 0;
  // The fixed seed makes every reset start the same sequence of random draws.
  g_PlayRandom.Seed(7);
  g_bExprError = 0;
}

int& StatusFixture::C(int i) { return g_PlayState.m_vnCommonVar[static_cast<size_t>(i)]; }
int& StatusFixture::S(int i) { return m_pScene->m_vnStageVar[static_cast<size_t>(i)]; }

}  // namespace test
