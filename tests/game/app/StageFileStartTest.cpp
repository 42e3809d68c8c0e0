// Starting one stage file for play: the fresh play state, the lives of free play and of the
// one-stage test play, the stage base of the path, and the failures.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "StageFixture.h"
#include "foundation/DialogSeam.h"
#include "foundation/MainWindow.h"
#include "foundation/WindowFixture.h"
#include "game/app/GameObjects.h"
#include "game/app/StageFileStart.h"

namespace stage_test {
namespace {

class StageFileStartTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    SetRecordVersion(kRecordVersion, 1);
    g_hMainWnd = window.Handle();
    g_SystemData.SetDefault();
    g_PlayState.Reset();
    g_bStageTestPlay = 0;
    g_GameOption.m_strName = "opt";
  }
  void TearDown() override {
    g_hMainWnd = nullptr;
    g_bStageTestPlay = 0;
    g_SystemData.SetDefault();
    g_StageSettings.SetDefault();
    g_PlayState.Reset();
    g_GameOption.m_strName = "aaa";
    StageTest::TearDown();
  }

  // A playable stage: a hero among the placed characters.
  void WritePlayable(const std::string& path) {
    StageFileSpec desc;
    desc.name = "play";
    desc.fields = {{kSWidth, 40}, {kSPitch, 64}, {kSShift, 6}, {kSPixelWidth, 1280}};
    desc.charas = {{0, 9, 1, 1, 0}};
    Write(path, StageFile(desc));
  }

  // A play state that a new start must not keep.
  static void Dirty() {
    g_PlayState.m_nLap = 3;
    g_PlayState.m_nTotalScore = 900;
    g_PlayState.m_vnCommonVar[10] = 5;
    g_PlayState.m_vnWorldClear[4] = 1;
    g_PlayState.m_strName = "old";
  }

  test::MainWindowStandIn window;
};

TEST_F(StageFileStartTest, AStartResetsThePlayStateAndGivesTheLivesOfFreePlayOrOfATestPlay) {
  WritePlayable("data\\stgq\\w05-1.stgq_677");
  const struct {
    int testPlay;
    int32_t unlimited;
    int32_t start, lives;
    int32_t group;
  } cases[] = {
      {0, 0, 6, 5, 1},
      {0, 1, kUnlimitedLives, kUnlimitedLives, 1},
      {1, 0, kUnlimitedLives, kUnlimitedLives, 0},
  };
  for (const auto& c : cases) {
    const int trace = static_cast<int>(&c - cases);
    g_bStageTestPlay = c.testPlay;
    g_SystemData.m_nnUnlimitedLives[kGameFree] = c.unlimited;
    g_SystemData.m_nnLives[kGameFree] = 6;
    Dirty();
    cScopedBoxAnswerer boxes;
    // The test play names the stage as start-up does: the newest version of its base name.
    const char* path = c.testPlay ? "data\\stgq\\w05-1.stgq" : "data\\stgq\\w05-1.stgq_677";
    ASSERT_EQ(1, StartStageFile(path, c.testPlay)) << trace;
    EXPECT_EQ(0, boxes.Count()) << trace;
    EXPECT_EQ("play", g_StageSettings.m_strName) << trace;
    EXPECT_EQ(1, g_PlayState.m_nWorldNo) << trace;
    EXPECT_EQ(1, g_PlayState.m_nStageNo) << trace;
    EXPECT_EQ(c.start, g_PlayState.m_nStartLives) << trace;
    EXPECT_EQ(c.lives, g_PlayState.m_nLives) << trace;
    EXPECT_EQ("data\\stgq\\w05.", g_PlayState.m_strStageBase) << trace;
    EXPECT_EQ(c.group, g_PlayState.m_bStageGroup) << trace;
    EXPECT_EQ(0, g_PlayState.m_nLap) << trace;
    EXPECT_EQ(0, g_PlayState.m_nTotalScore) << trace;
    EXPECT_EQ(0, g_PlayState.m_vnCommonVar[10]) << trace;
    EXPECT_EQ(0, g_PlayState.m_vnWorldClear[4]) << trace;
    EXPECT_EQ("opt", g_PlayState.m_strName) << trace << ": the options' ranking name";
  }
}

TEST_F(StageFileStartTest, AFullPathBecomesAStageBaseRelativeToTheProgramFolder) {
  WritePlayable("data\\stgq\\boss.stgq_677");
  char full[MAX_PATH];
  ASSERT_NE(0u, GetFullPathNameA("data\\stgq\\boss.stgq_677", MAX_PATH, full, nullptr));
  cScopedBoxAnswerer boxes;
  ASSERT_EQ(1, StartStageFile(full, 0));
  EXPECT_EQ(".\\data\\stgq\\boss.", g_PlayState.m_strStageBase);
  EXPECT_EQ(0, g_PlayState.m_bStageGroup);
}

TEST_F(StageFileStartTest, AStageThatCannotBeStartedGivesZero) {
  // A missing file: its message, and the play state already reset.
  Dirty();
  {
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(0, StartStageFile("data\\stgq\\missing.stgq_677", 0));
    EXPECT_EQ(1, boxes.Count());
  }
  EXPECT_EQ(0, g_PlayState.m_nLap);
  EXPECT_EQ(0, g_PlayState.m_vnCommonVar[10]);
  EXPECT_EQ("", g_PlayState.m_strStageBase);
  EXPECT_EQ(0, g_PlayState.m_nLives);

  // A path too long for the program's paths: refused with its message before anything changes.
  Dirty();
  const std::string tooLong = "data\\stgq\\" + std::string(250, 'x') + ".stgq_677";
  {
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(0, StartStageFile(tooLong.c_str(), 0));
    EXPECT_EQ(1, boxes.Count());
  }
  EXPECT_EQ(3, g_PlayState.m_nLap);
  EXPECT_EQ(5, g_PlayState.m_vnCommonVar[10]);
  {
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(0, StartStageFile(nullptr, 0));
  }
}

}  // namespace
}  // namespace stage_test
