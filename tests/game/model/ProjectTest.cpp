// A project as the game finds it: the path table, the first-run copy of the default data, the
// project folders, and a small project loaded whole (databases, System.dat, the run-time step
// tables, world map, common palette and a stage with its hero).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "NewProjectFixture.h"
#include "StageFixture.h"
#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/model/StageLoading.h"
#include "model/ProjectPaths.h"
#include "model/StageFile.h"

namespace {

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folders of the current folder whose names begin with `prefix`.
int CountFolders(const char* prefix) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((std::string(prefix) + "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ++count;
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return count;
}

class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override { InitReportLog(dir.File("report.txt").c_str()); }

  // default\ with a file and a sub-folder.
  void MakeDefaultData() {
    ASSERT_TRUE(CreateDirectoryA("default", nullptr));
    ASSERT_TRUE(CreateDirectoryA("default\\database", nullptr));
    ASSERT_TRUE(test::WriteFileBytes("default\\System.dat", {1, 2, 3}));
    ASSERT_TRUE(test::WriteFileBytes("default\\database\\Anime.dat", {4, 5}));
  }

  test::TempDir dir{true};
};

TEST(ProjectPathsTest, TheTableNamesTheFilesTheRecordsUse) {
  EXPECT_STREQ("data\\", g_PathTable[kPathData]);
  EXPECT_STREQ("default\\", g_PathTable[kPathDefault]);
  for (int list = 0; list < kDatabaseLists; ++list) {
    EXPECT_STREQ(DatabaseFiles[list], g_PathTable[kPathDatabase + 2 * list]);
    EXPECT_EQ(std::string("default") + (DatabaseFiles[list] + 4), g_PathTable[kPathDatabase + 2 * list + 1]);
  }
  EXPECT_STREQ(kSystemDataFile, g_PathTable[kPathSystemData]);
  EXPECT_STREQ(kCommonPaletteFile, g_PathTable[kPathCommonPalette]);
  EXPECT_STREQ(kWorldMapFile, g_PathTable[kPathWorldMap]);
  EXPECT_STREQ("user_data\\Option.dat", g_PathTable[kPathOption]);
  EXPECT_STREQ("user_data\\KeyConfig.dat", g_PathTable[kPathKeyConfig]);
  EXPECT_STREQ("user_data\\Boot.dat", g_PathTable[kPathBoot]);
  EXPECT_STREQ("user_data\\free\\", g_PathTable[kPathRankingStory + kGameFree]);
  EXPECT_STREQ(kStageFileStem, g_astrFileKinds[kKindStage]);
  EXPECT_STREQ("rkg", g_astrFileKinds[kKindRanking]);

  // 22 folders, each after its parent.
  int count = 0;
  for (const char* const* folder = g_ProjectFolders; *folder; ++folder, ++count) {
    const std::string path = *folder;
    const size_t cut = path.rfind('\\');
    if (cut == std::string::npos) continue;
    bool parentFirst = false;
    for (const char* const* earlier = g_ProjectFolders; earlier != folder; ++earlier)
      parentFirst |= path.substr(0, cut) == *earlier;
    EXPECT_TRUE(parentFirst) << path;
  }
  EXPECT_EQ(22, count);
}

TEST_F(FirstRunTest, TheDefaultDataIsCopiedAfterYes) {
  MakeDefaultData();
  cScopedBoxAnswerer boxes(IDYES);
  ASSERT_EQ(1, InstallDefaultData(nullptr));
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ("データが存在しません！デフォルトデータを作成しますか？\n", boxes.LastText());
  EXPECT_EQ("デフォルトデータ作成の確認", boxes.LastCaption());
  EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), test::ReadFileBytes("data\\System.dat"));
  EXPECT_EQ(std::vector<uint8_t>({4, 5}), test::ReadFileBytes("data\\database\\Anime.dat"));
  EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), test::ReadFileBytes("default\\System.dat"));
  EXPECT_EQ(0, CountFolders("data.copy"));  // no copy left behind

  CreateProjectFolders();
  for (const char* const* folder = g_ProjectFolders; *folder; ++folder) EXPECT_TRUE(IsFolder(*folder)) << *folder;
  EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), test::ReadFileBytes("data\\System.dat"));

  // Once data\ exists nothing is asked or copied again.
  ASSERT_TRUE(test::WriteFileBytes("default\\System.dat", {9}));
  EXPECT_EQ(1, InstallDefaultData(nullptr));
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), test::ReadFileBytes("data\\System.dat"));
}

TEST_F(FirstRunTest, NothingIsMadeWithoutDefaultDataOrAfterNo) {
  // Only the user's No counts as declined; a missing default\ is a failure.
  int declined = -1;
  {
    cScopedBoxAnswerer boxes(IDYES);
    EXPECT_EQ(0, InstallDefaultData(nullptr, &declined));
    EXPECT_EQ(0, boxes.Count());
    EXPECT_EQ(0, declined);
  }
  MakeDefaultData();
  cScopedBoxAnswerer boxes(IDNO);
  EXPECT_EQ(0, InstallDefaultData(nullptr, &declined));
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ(1, declined);
  EXPECT_FALSE(IsFolder("data"));
  EXPECT_EQ(0, CountFolders("data.copy"));

  // An empty data\ counts as present.
  ASSERT_TRUE(CreateDirectoryA("data", nullptr));
  EXPECT_EQ(1, InstallDefaultData(nullptr));
  EXPECT_EQ(1, boxes.Count());
}

TEST_F(FirstRunTest, AFailedCopyLeavesNoDataFolderAndNoFolderOfTheUsersIsRemoved) {
  MakeDefaultData();
  // A folder of the user's with the name the copy would take first.
  const std::string users = "data.copy" + std::to_string(GetCurrentProcessId()) + ".0";
  ASSERT_TRUE(CreateDirectoryA(users.c_str(), nullptr));
  ASSERT_TRUE(test::WriteFileBytes(users + "\\mine.txt", {7}));
  // A default file that cannot be read makes the copy fail half-way.
  HANDLE locked = CreateFileA("default\\database\\Anime.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, locked);
  cScopedBoxAnswerer boxes(IDYES);
  int declined = -1;
  EXPECT_EQ(0, InstallDefaultData(nullptr, &declined));
  EXPECT_EQ(0, declined);
  CloseHandle(locked);
  EXPECT_FALSE(IsFolder("data"));
  EXPECT_EQ(1, CountFolders("data.copy"));
  EXPECT_EQ(std::vector<uint8_t>({7}), test::ReadFileBytes(users + "\\mine.txt"));
  EXPECT_EQ(std::vector<uint8_t>({4, 5}), test::ReadFileBytes("default\\database\\Anime.dat"));
  bool reported = false;
  for (const std::string& line : test::ReadLines(dir.File("report.txt")))
    reported |= line.find("Default data not copied") != std::string::npos;
  EXPECT_TRUE(reported);

  // The next start asks again and copies.
  EXPECT_EQ(1, InstallDefaultData(nullptr));
  EXPECT_EQ(2, boxes.Count());
  EXPECT_EQ(std::vector<uint8_t>({4, 5}), test::ReadFileBytes("data\\database\\Anime.dat"));
}

}  // namespace

namespace stage_test {
namespace {

class ProjectLoadTest : public StageTest {
 protected:
  void TearDown() override {
    g_SystemData.SetDefault();
    g_WorldMap.SetDefault();
    g_CommonPalette.SetDefault();
    g_StageSettings.SetDefault();
    g_AnimeStepLists.clear();
    g_EffectStepLists.clear();
    StageTest::TearDown();
  }
};

TEST_F(ProjectLoadTest, ASmallProjectLoadsWhole) {
  // The project as a new one is saved: default databases and records, one stage with a hero.
  ASSERT_TRUE(test::WriteNewProject("テスト"));
  StageFileSpec desc;
  desc.name = "一面";
  desc.fields = {{kSHitLevel, 13}};
  desc.charas = {{0, 3, 2, 5, 0}};
  Write("data\\stgq\\c01-1.stgq_677", StageFile(desc));

  // Read back as the game starts.
  SetRecordVersion(kRecordVersion, 1);
  g_Database.m_vAnime.clear();
  cScopedBoxAnswerer boxes;
  ASSERT_EQ(1, InstallDefaultData(nullptr));
  CreateProjectFolders();
  ASSERT_EQ(1, g_Database.LoadAll());
  ASSERT_EQ(1, g_SystemData.Load(g_PathTable[kPathSystemData]));
  BuildAnimeStepLists(g_AnimeStepLists);
  BuildEffectStepLists(g_EffectStepLists);
  ASSERT_EQ(1, g_WorldMap.Load(g_PathTable[kPathWorldMap]));
  ASSERT_EQ(1, g_CommonPalette.Load(g_PathTable[kPathCommonPalette]));
  ASSERT_EQ(1, StartStageFromFile("data\\stgq\\c01-1.stgq", 1, &g_StageSettings));
  EXPECT_EQ(0, boxes.Count());

  EXPECT_EQ(2u, g_Database.m_vAnime.size());
  EXPECT_EQ("テスト", g_SystemData.m_strGameTitle);
  EXPECT_EQ(2u, g_AnimeStepLists.size());
  EXPECT_EQ(g_Database.m_vEffect.size(), g_EffectStepLists.size());
  EXPECT_EQ(30, g_WorldMap.m_nWidth);
  EXPECT_EQ(2u, g_CommonPalette.m_vChara.size());
  EXPECT_EQ("一面", g_Stage.m_strName);
  EXPECT_EQ(0, g_Stage.FindHero());
  EXPECT_EQ("一面", g_StageSettings.m_strName);

  // Hit level 13: three sub-steps at the fixed speed limit of 60.
  EXPECT_EQ(13, g_Stage.m_nHitLevel);
  EXPECT_EQ(3, g_Stage.m_nSubSteps);
  EXPECT_EQ(3.0, g_Stage.m_dSubSteps);
  EXPECT_EQ(9.0, g_Stage.m_dSubStepsSq);
  EXPECT_EQ(18, g_Stage.m_nSubStepsPerTenth);
  EXPECT_EQ(24, g_Stage.m_nSubStepsIn8Frames);
  EXPECT_EQ(60.0, g_Stage.m_dSpeedLimit);
  EXPECT_EQ(20.0, g_Stage.m_dSpeedLimitPerSubStep);
  EXPECT_EQ(0.4 / 9.0, g_Stage.m_dGravityPerSubStep);
}

}  // namespace
}  // namespace stage_test
