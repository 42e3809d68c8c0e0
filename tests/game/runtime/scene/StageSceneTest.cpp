// The stage scene's skeleton: its construction values, Run's first call, the pause-loop
// parameters, and the scroll axes.
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingRequestSink.h"
#include "foundation/DialogSeam.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Stage.h"

namespace {

TEST(StageSceneTest, ANewSceneHasItsConstructionValues) {
  g_StageBgmNo = 12;
  cStageScene scene;
  EXPECT_EQ(-1, scene.m_nState);
  EXPECT_EQ(8u, scene.m_Handlers.size());
  EXPECT_EQ(0, g_StageBgmNo);
  for (const cScrollAxis* axis : {&scene.m_ScrollX, &scene.m_ScrollY}) {
    EXPECT_EQ(0.0, axis->m_dPos);
    EXPECT_EQ(0, axis->m_bAtLimit);
  }
  EXPECT_EQ(0, scene.m_ScrollX.m_nAxis);
  EXPECT_EQ(1, scene.m_ScrollY.m_nAxis);
  EXPECT_EQ(255, scene.m_ScreenColour.m_nLevel);
  EXPECT_EQ(0, scene.m_PauseLoop.m_nReserved);
  EXPECT_EQ(nullptr, scene.m_pCurFlow);
  EXPECT_EQ(0, scene.m_bItemCommand);
  EXPECT_EQ(0, scene.m_bQuit);
  EXPECT_TRUE(scene.m_Objects.m_Shots.empty() && scene.m_vnStageVar.empty() && scene.m_vnRankPos.empty() &&
              scene.m_Objects.m_Display.empty());
  // One empty list for each faction.
  ASSERT_EQ(static_cast<size_t>(kFactions), scene.m_Objects.m_CharaByFaction.size());
  for (const auto& list : scene.m_Objects.m_CharaByFaction) EXPECT_TRUE(list.empty());
}

// A scene whose Init fails by throwing a text, as a set-up does when the stage cannot be built.
class cFailingScene : public cStageScene {
 public:
  void Init() override { throw "ステージを構築できません"; }
};

TEST(StageSceneTest, RunInitialisesOnceAndAThrownTextClosesTheWindow) {
  bench::cRecordingRequestSink sink;
  SetRequestSink(&sink);
  // A project an earlier test of the program loaded names the surfaces' files: their load then
  // fails with a box, answered here, instead of at once.
  cScopedBoxAnswerer boxes;
  cStageScene scene;
  scene.m_nStep = 7;
  scene.Run();
  EXPECT_EQ(0, scene.m_nState);
  EXPECT_EQ(5u, scene.m_vnRankPos.size());
  EXPECT_EQ(5u, scene.m_vnRankValue.size());
  // Without a display the stage's surfaces cannot be loaded: the window is asked to close.
  EXPECT_EQ(1, sink.Closes());
  scene.m_nStep = 3;
  scene.Run();  // no second Init
  EXPECT_EQ(3, scene.m_nStep);
  EXPECT_EQ(1, sink.Closes());

  cFailingScene failing;
  failing.Run();
  EXPECT_EQ(0, failing.m_nState);
  EXPECT_EQ(2, sink.Closes());
  SetRequestSink(nullptr);
}

TEST(StageSceneTest, SetPauseLoopGuardsAMessageThatWaitsForTheKey) {
  const struct {
    int mode, waitKey, frames, noGuard, guard;
  } cases[] = {{1, 1, 0, 0, 10}, {1, 1, 0, 1, 0}, {1, 0, 30, 0, 0}, {0, 1, 0, 0, 0}, {4, 0, 90, 0, 0}};
  cStageScene scene;
  for (const auto& c : cases) {
    scene.m_PauseLoop.m_nReserved = 9;
    scene.SetPauseLoop(c.mode, c.waitKey, c.frames, c.noGuard);
    EXPECT_EQ(c.mode, scene.m_PauseLoop.m_nMode);
    EXPECT_EQ(c.waitKey, scene.m_PauseLoop.m_bWaitKey);
    EXPECT_EQ(c.frames, scene.m_PauseLoop.m_nFrames);
    EXPECT_EQ(c.guard, scene.m_PauseLoop.m_nGuard) << c.mode << c.waitKey << c.noGuard;
    EXPECT_EQ(0, scene.m_PauseLoop.m_nReserved);
  }
}

TEST(ScrollAxisTest, ClampHoldsThePositionAndTheLowerLimitWins) {
  const struct {
    int min, max, view;
    double pos;
    double expected;
    int atLimit;
  } cases[] = {
      {320, 1280, 640, 400, 400, 0},
      {320, 1280, 640, 319.5, 320, 1},
      {320, 1280, 640, 639.5, 639.5, 0},
      {320, 1280, 640, 640, 640, 1},     // the view's edge on the limit counts as at it
      {320, 1280, 640, 900, 640, 1},
      {320, 800, 640, 500, 320, 1},      // view larger than the limits: the lower limit wins
      {320, 320, 480, 1000, 320, 1},
  };
  for (const auto& c : cases) {
    cScrollAxis axis;
    axis.m_nScrollMin = c.min;
    axis.m_nScrollMax = c.max;
    axis.m_nView = c.view;
    axis.m_dPos = c.pos;
    axis.m_bAtLimit = 1 - c.atLimit;
    axis.Clamp();
    EXPECT_EQ(c.expected, axis.m_dPos) << c.pos;
    EXPECT_EQ(c.atLimit, axis.m_bAtLimit) << c.pos;
  }
}

TEST(ScrollAxisTest, SetLimitsRaisesAMaximumBelowTheMinimum) {
  const struct {
    int minCells, maxCells, minOn, maxOn;
    int scrollMin, scrollMax;
  } cases[] = {
      {2, 10, 1, 1, 384, 672},
      {2, 10, 0, 0, 320, 1600},
      {2, 10, 1, 0, 384, 1600},
      {10, 2, 1, 1, 640, 640},  // maximum below the minimum
      {0, 0, 0, 1, 320, 352},
  };
  for (const auto& c : cases) {
    cScrollAxis axis;
    axis.m_nAreaMin = 320;
    axis.m_nAreaMax = 1600;
    axis.SetLimits(c.minCells, c.maxCells, c.minOn, c.maxOn);
    EXPECT_EQ(c.scrollMin, axis.m_nScrollMin) << c.minCells << "," << c.maxCells;
    EXPECT_EQ(c.scrollMax, axis.m_nScrollMax) << c.minCells << "," << c.maxCells;
  }
}

TEST(ScrollAxisTest, AutoScrollSpreadsTheFrameSpeedOverTheSubSteps) {
  const double subSteps = g_Stage.m_dSubSteps;
  g_Stage.m_dSubSteps = 10;
  cScrollAxis axis;
  axis.m_nScrollMin = 320;
  axis.m_nScrollMax = 2000;
  axis.m_dPos = 320;
  axis.SetAutoScroll(1, 30);
  EXPECT_EQ(1, axis.m_bAutoScroll);
  EXPECT_DOUBLE_EQ(0.3, axis.m_dAutoSpeed);
  for (int i = 0; i < 10; ++i) axis.Advance();
  EXPECT_NEAR(323.0, axis.m_dPos, 1e-9);
  axis.SetAutoScroll(1, -480);
  for (int i = 0; i < 10; ++i) axis.Advance();
  EXPECT_EQ(320.0, axis.m_dPos);  // held at the lower limit
  EXPECT_EQ(1, axis.m_bAtLimit);
  axis.SetAutoScroll(0, 30);
  EXPECT_EQ(0, axis.m_bAutoScroll);
  EXPECT_EQ(0.0, axis.m_dAutoSpeed);
  g_Stage.m_dSubSteps = subSteps;
}

}  // namespace
