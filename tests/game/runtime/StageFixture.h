// A small stage for the run-time objects: a scene whose world is 60 x 35 cells (the stage
// proper 40 x 15 inside the margin), the view at the stage's top-left, an empty block map, the
// stage's sub-steps and gravity, and objects that confine themselves to the world.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Block.h"

namespace test {

// A character that keeps itself inside the world, as the characters of the stage do.
class cWorldChara : public cChara {
 public:
  int ClampX() override { return ConfineX(2); }
  int ClampY() override { return ConfineY(2); }
};

class StageFixture : public ::testing::Test {
 protected:
  static constexpr int kPitchShift = 6;  // 64 cells a row

  void SetUp() override;
  void TearDown() override;

  // n sub-steps a frame with the stage's gravity (per frame) and a speed limit of 8 a frame.
  void SetSubSteps(int n, double gravity = 0.4);
  // A block in stage cell (col, row) of the world (margin included).
  void PutBlock(int cellX, int cellY, int type, int exemptFaction = -1);
  static int CellIndex(int cellX, int cellY) { return cellX + (cellY << kPitchShift); }
  // A character of hit size w x h whose hit box starts at (x, y), confined by the world.
  static void Place(cStageObject& obj, double x, double y, int w = 32, int h = 32);

  std::unique_ptr<cStageScene> m_pScene;
  int m_nSavedSubSteps = 0;
  double m_dSavedGravity = 0;
};

}  // namespace test
