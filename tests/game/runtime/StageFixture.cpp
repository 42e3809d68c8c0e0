/*
 * Builds a small stage scene by hand, without loading a stage, and makes it the program's current
 * one for the length of a test. The sub-steps and gravity live in the global stage, so their
 * values are saved first and put back at the end.
 */
#include "StageFixture.h"

#include "model/Stage.h"
#include "model/SystemData.h"

namespace test {

void StageFixture::SetUp() {
  m_nSavedSubSteps = g_Stage.m_nSubSteps;
  m_dSavedGravity = g_Stage.m_dGravity;
  m_pScene = std::make_unique<cStageScene>();
  g_pStageScene = m_pScene.get();
  m_pScene->m_Objects.m_CharaByFaction.resize(kFactions);
  // Lays out one axis with a margin on both sides: 40 stage cells become 60 in all, and the scroll
  // starts where the margin ends.
  auto setAxis = [](cScrollAxis& a, int stageCells) {
    a.m_nCells = stageCells + 2 * kMarginCells;
    a.m_nWorldSize = a.m_nCells * kCellPixels;
    a.m_nAreaMin = kMarginCells * kCellPixels;
    a.m_nAreaMax = (kMarginCells + stageCells) * kCellPixels;
    a.m_nScrollMin = a.m_nAreaMin;
    a.m_nScrollMax = a.m_nAreaMax;
    a.m_dPos = a.m_nAreaMin;
  };
  setAxis(m_pScene->m_ScrollX, 40);
  setAxis(m_pScene->m_ScrollY, 15);
  m_pScene->m_ScrollX.m_nPitch = 1 << kPitchShift;
  m_pScene->m_ScrollX.m_nPitchShift = kPitchShift;
  // Rows are 64 cells apart although the world is 60 wide, so a cell's index is a shift and an
  // add.
  StageObjects().m_BlockMap.Reset(35 << kPitchShift);
  g_SystemData.m_bCompatBlockRide = 0;
  g_SystemData.m_bCompatAutoScroll = 0;
  g_SystemData.m_bCompatGiantFly = 0;
  SetSubSteps(1);
}

void StageFixture::TearDown() {
  g_pStageScene = nullptr;
  m_pScene.reset();
  // A saved count of 0 becomes 1, because SetSubSteps divides by it.
  SetSubSteps(m_nSavedSubSteps > 0 ? m_nSavedSubSteps : 1, m_dSavedGravity);
}

void StageFixture::SetSubSteps(int n, double gravity) {
  g_Stage.m_dGravity = gravity;
  g_Stage.m_nSubSteps = n;
  g_Stage.m_dSubSteps = n;
  g_Stage.m_dSubStepsSq = static_cast<double>(n) * n;
  // Speeds divide by n and gravity by n squared: with n = 2, gravity 0.4 becomes 0.1 and the limit
  // 8 becomes 4.
  g_Stage.m_dGravityPerSubStep = gravity / g_Stage.m_dSubStepsSq;
  g_Stage.m_dSpeedLimit = 8;
  g_Stage.m_dSpeedLimitPerSubStep = 8.0 / n;
  g_Stage.m_nSubStepsIn8Frames = 8 * n;
}

void StageFixture::PutBlock(int cellX, int cellY, int type, int exemptFaction) {
  cEdBlock block;
  block.m_sGraphic = 1;
  block.m_cType = static_cast<char>(type);
  block.m_cExemptFaction = static_cast<char>(exemptFaction);
  StageObjects().m_BlockMap.SetBlock(CellIndex(cellX, cellY), block);
}

void StageFixture::Place(cStageObject& obj, double x, double y, int w, int h) {
  obj.m_nHitWidth = obj.m_nBaseHitWidth = w;
  obj.m_nHitHeight = obj.m_nBaseHitHeight = h;
  obj.m_dX = x;
  obj.m_dY = y;
  obj.ConfineX(2);
  obj.ConfineY(2);
}

}  // namespace test
