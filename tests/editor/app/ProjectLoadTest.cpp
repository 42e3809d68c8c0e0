// The editor's project load on a copy of the sample project: everything loaded with its bitmaps,
// a missing file reported and the start given up, the default stage copied into data\stgq, the
// transparent colour read in its stored order, and a stage reopened or not.
#include <gtest/gtest.h>

#include <string>

#include "SampleProjectCopy.h"
#include "TestSupport.h"
#include "editor/app/EditorStartup.h"
#include "editor/app/ProjectLoad.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/StageDocument.h"
#include "foundation/DialogSeam.h"
#include "foundation/SetLock.h"
#include "model/Database.h"
#include "model/LoadFailure.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class ProjectLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRecordVersion(kRecordVersion, 0);
    ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
  }
  test::TempDir m_Dir{true};
};

TEST_F(ProjectLoadTest, TheSampleLoadsWithEveryBitmapAndNoStageOpen) {
  cScopedBoxAnswerer boxes(IDOK);
  g_StageDocument.m_bStageOpen = 1;
  ASSERT_EQ(1, LoadProject());
  EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
  EXPECT_EQ(0, g_StageDocument.m_bStageOpen);
  EXPECT_TRUE(g_StageDocument.m_strStagePath.empty());
  for (int i = 0; i < kEditorBitmaps; ++i)
    if (i != kBmpStageBack && i != kBmpWorldBack) {
      EXPECT_NE(nullptr, g_EditorBitmaps.m_Bitmap[i].m_hDC) << i;
    }
  EXPECT_EQ(256, g_EditorBitmaps.m_Bitmap[kBmpPickerShots].m_nWidth);
  EXPECT_EQ(480, g_EditorBitmaps.m_Bitmap[kBmpPickerShots].m_nHeight);
  EXPECT_EQ(g_Database.m_vCharaExcBmp.size() * 2, g_EditorBitmaps.m_CharaExc.size());
  // The sample's default stage is in data\stgq already (copied with default\).
  EXPECT_TRUE(Exists("data\\stgq\\Default.stgq_677"));
}

// Rows 0 and 23 take their names from the data: a missing picture (silently) or a name too long
// for a path (after one box, never cut) leaves the bitmap empty and the load goes on.
TEST_F(ProjectLoadTest, BackgroundsThatCannotBeLoadedAreTolerated) {
  const struct {
    std::string name;
    int boxes;
  } cases[] = {{"bmp\\back\\none.bmp", 0}, {std::string(300, 'b'), 1}, {"", 0}};
  for (const auto& c : cases) {
    g_Stage.m_vBack.resize(1);
    g_Stage.m_vBack[0].m_strBitmap = c.name;
    cScopedBoxAnswerer boxes(IDOK);
    EXPECT_EQ(1, LoadProject()) << c.name;
    EXPECT_EQ(c.boxes, boxes.Count()) << c.name;
    EXPECT_EQ(nullptr, g_EditorBitmaps.m_Bitmap[kBmpStageBack].m_hDC);
  }
  g_Stage.m_vBack.clear();
}

// A start given up on a failed project load forgets the remembered stage (e_data\EditConfig.dat
// is saved without it); one given up because another program was using the databases (it held
// their lock for as long as a start waits, shortened here) says only that, in one box, and leaves
// the remembered stage and the file as they were. A start given up writes data\GValInfo.dat back
// at its end in no case (one it could not read stays as it is).
TEST_F(ProjectLoadTest, AStartGivenUpForgetsTheLastStageOnlyWhenTheProjectFailedToLoad) {
  const std::string lastStage = "data\\stgq\\Stage1.stgq_677";
  const struct {
    const char* name;
    const char* missing;  // a file of the project taken away
    bool lockHeld;        // another program holds the databases' lock
    std::vector<std::string> texts;
    std::string remembered;
    bool damagedNames = false;  // data\GValInfo.dat damaged: the end does not write it back
  } cases[] = {
      {"the databases' lock held by another program", nullptr, true,
       {"別のプログラムがデータベースを使用しています。\nそのプログラムが使い終わってから、もう一度起動してください。"},
       lastStage},
      {"a missing System.dat", "data\\System.dat", false,
       {LoadFailureText("data\\System.dat"),
        "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！"},
       ""},
      {"a damaged GValInfo.dat", nullptr, false,
       {LoadFailureText("data\\GValInfo.dat"),
        "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！"},
       "", true},
  };
  CreateDirectoryA("e_data", nullptr);
  const cScopedSetLockWait wait(50);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cEditConfig remembered;
    remembered.m_strLastStage = lastStage;
    ASSERT_EQ(1, remembered.Save(kEditConfigFile));
    const std::vector<uint8_t> before = test::ReadFileBytes(kEditConfigFile);
    if (c.missing) {
      ASSERT_TRUE(DeleteFileA(c.missing));
    }
    std::vector<uint8_t> names = test::ReadFileBytes("data\\GValInfo.dat");
    if (c.damagedNames) {
      names.pop_back();
      ASSERT_TRUE(test::WriteFileBytes("data\\GValInfo.dat", names));
    }
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (c.lockHeld) {
      lock = CreateFileA("data\\database\\Database.~lck", GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
      ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    }
    std::vector<std::string> texts;
    {
      cScopedBoxAnswerer boxes([&](const char* text, const char*, UINT) {
        texts.push_back(text);
        return IDOK;
      });
      EXPECT_EQ(0, EditorInit());
    }
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    EXPECT_EQ(c.texts, texts);
    cEditConfig saved;
    ASSERT_EQ(1, saved.Load(kEditConfigFile));
    EXPECT_EQ(c.remembered, saved.m_strLastStage);
    if (!c.remembered.empty()) {
      EXPECT_EQ(before, test::ReadFileBytes(kEditConfigFile)) << "not written";
    }
    EditorShutdown();
    EXPECT_EQ(names, test::ReadFileBytes("data\\GValInfo.dat")) << "a start given up writes no names back";
  }
}

TEST_F(ProjectLoadTest, TheNewestDefaultStageIsCopiedOnlyWhenDataHasNone) {
  test::TempDir bare(true);
  CreateDirectoryA("data", nullptr);
  CreateDirectoryA("data\\stgq", nullptr);
  CreateDirectoryA("default", nullptr);
  CreateDirectoryA("default\\stgq", nullptr);
  ASSERT_TRUE(test::WriteFileBytes("default\\stgq\\Default.stgq_650", {6, 5, 0}));
  ASSERT_TRUE(test::WriteFileBytes("default\\stgq\\Default.stgq_600", {6}));
  CopyDefaultStage();
  EXPECT_EQ((std::vector<uint8_t>{6, 5, 0}), test::ReadFileBytes("data\\stgq\\Default.stgq_650"));
  EXPECT_FALSE(Exists("data\\stgq\\Default.stgq_600"));
  // With one in data\stgq, default\stgq is not looked at.
  ASSERT_TRUE(test::WriteFileBytes("default\\stgq\\Default.stgq_677", {7}));
  CopyDefaultStage();
  EXPECT_FALSE(Exists("data\\stgq\\Default.stgq_677"));
}

TEST_F(ProjectLoadTest, TheTransparentColourIsReadAsRedGreenBlue) {
  cScopedBoxAnswerer boxes(IDOK);
  ASSERT_EQ(1, LoadProject());
  g_SystemData.m_byTransparentRGB[0] = 10;  // red
  g_SystemData.m_byTransparentRGB[1] = 20;
  g_SystemData.m_byTransparentRGB[2] = 30;  // blue
  ApplyTransparentColour(g_SystemData);
  EXPECT_EQ(30, g_abyTransparentBGR[0]);
  EXPECT_EQ(20, g_abyTransparentBGR[1]);
  EXPECT_EQ(10, g_abyTransparentBGR[2]);
}

TEST_F(ProjectLoadTest, AStageReopensWhenItCanBeRead) {
  cScopedBoxAnswerer boxes(IDOK);
  EXPECT_EQ(1, ReopenLastStage("data\\stgq\\Default.stgq_677"));
  EXPECT_EQ(1, g_StageDocument.m_bStageOpen);
  EXPECT_EQ("data\\stgq\\Default.stgq_677", g_StageDocument.m_strStagePath);

  EXPECT_EQ(0, boxes.Count());

  // A damaged file gets the box the stage editor's open shows for it; a file that is gone only
  // a line in the report log.
  ASSERT_TRUE(test::WriteFileBytes("data\\stgq\\Broken.stgq_677", {0xA5, 2, 0, 0, 1}));
  EXPECT_EQ(0, ReopenLastStage("data\\stgq\\Broken.stgq_677"));
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ("ステージファイル data\\stgq\\Broken.stgq_677 の読み込みに失敗しました！", boxes.LastText());
  EXPECT_EQ(0, g_StageDocument.m_bStageOpen);
  EXPECT_EQ("", g_StageDocument.m_strStagePath);
  EXPECT_EQ(32, g_Stage.m_nWidth);
  EXPECT_EQ(32, g_Stage.m_nHeight);
  EXPECT_EQ(0, ReopenLastStage("data\\stgq\\Gone.stgq_677"));
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ(0, g_StageDocument.m_bStageOpen);

  EXPECT_EQ(0, ReopenLastStage(""));
  EXPECT_EQ(0, g_StageDocument.m_bStageOpen);
}

}  // namespace
