// The stage select scene run frame by frame as the frame driver runs it, on the runtime's bench:
// the worlds listed, the scrolling of a long list, the rows and headings as the screen draws them
// (recorded), starting a world's first stage (and a world whose file is missing), the row kept
// for the next visit, the ranking panel's buttons, and progress the title could not read.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrontEndBench.h"
#include "TestSupport.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/ModeStart.h"
#include "game/app/StageSelectScene.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/Ranking.h"
#include "game/model/SaveNotice.h"
#include "game/runtime/scene/StageScene.h"
#include "model/ProjectPaths.h"

namespace {

using bench::cRecordedRequest;
using Kind = cDrawCall::Kind;

constexpr int kRankingKey = 'C';
constexpr int kGenreKey = 'V';

// Challenge worlds 1 to 15 as the System data configures them, every one selectable; stage files
// for every world but 2 (copies of the bench's stage).
class StageSelectSceneTest : public FrontEndBenchTest {
 protected:
  void SetUp() override {
    FrontEndBenchTest::SetUp();
    if (HasFatalFailure()) return;
    for (int world = 1; world <= 15; ++world) {
      if (world == 2) continue;
      char name[MAX_PATH];
      FormatChallengeStageFile(name, sizeof name, world);
      ASSERT_TRUE(CopyFileA(m_Project.StagePath().c_str(), (std::string(name) + "_677").c_str(), FALSE)) << name;
    }
    g_SystemData.m_nChallengeWorlds = 15;
    g_SystemData.m_bChallengeAllWorlds = 1;
    g_SystemData.m_bChallengeHighScore = 1;
    g_SystemData.m_bChallengeTotalScore = 1;
    SetRanking(0, {1, 0, 0, 0, 0});
    g_FrameDriver.m_nGameKind = kGameChallenge;
    g_PlayState.Reset();
    g_PlayState.m_vStageResult.assign(15, cStageResult());
  }

  // The challenge mode's ranking switch and genres; the frame driver's switch follows it, as the
  // title sets it.
  static void SetRanking(int enabled, const std::vector<uint8_t>& genres) {
    cEdFlagSet& set = g_SystemData.m_vRanking.at(kGameChallenge);
    set.m_bEnabled = enabled;
    set.m_bbGenres = genres;
    g_FrameDriver.m_bRanking = enabled;
  }
  cStageSelectScene* Select() const { return static_cast<cStageSelectScene*>(g_FrameDriver.m_pStageSelect); }
  // Opens the scene afresh, as the frame driver makes it on every visit, and runs it until the
  // list takes keys and has placed its cursor.
  void Open() {
    g_FrameDriver.DeleteScenes();
    g_FrameDriver.m_nCurrentScene = kSceneStageSelect;
    for (int i = 0; i < 10 && !(Select() && Select()->m_nState == kStageSelectChooseWorld); ++i) Frame();
    ASSERT_TRUE(Select() && Select()->m_nState == kStageSelectChooseWorld);
    Frame();
  }
  int First() const { return Select()->m_nFirstRow; }
  int CursorY() const { return g_MenuCursor.Top()->m_nY; }
  static std::string BaseOfWorld(int world) {
    char name[MAX_PATH];
    FormatChallengeStageFile(name, sizeof name, world);
    std::string base = name;
    return base.substr(0, base.size() - std::string("-1.stgq").size()) + ".";
  }
  // The drawing calls one frame makes with these keys held.
  std::vector<cDrawCall> RecordFrame(std::initializer_list<int> keys) {
    cDrawRecording recording;
    Frame(keys);
    return recording.m_vCalls;
  }
  // The texts drawn into the screen surface among `calls` (none: the screen was not rendered).
  static std::vector<cDrawCall> ScreenTexts(const std::vector<cDrawCall>& calls) {
    std::vector<cDrawCall> texts;
    for (const cDrawCall& c : calls)
      if (c.kind == Kind::Text && !g_SceneSurfaces.empty() && c.target == &g_SceneSurfaces.front()) texts.push_back(c);
    return texts;
  }
  // The calls of the screen rendered as it is now.
  std::vector<cDrawCall> Render() {
    cDrawRecording recording;
    Select()->RenderScreen(&g_SceneSurfaces.front());
    return recording.m_vCalls;
  }
  static bool HasText(const std::vector<cDrawCall>& calls, int x, int y, const std::string& text) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const cDrawCall& c) { return c.kind == Kind::Text && c.x == x && c.y == y && c.text == text; });
  }
  // The ranking panel's window (the 16-dot font's, one pixel in from the panel's corner).
  static bool HasPanel(const std::vector<cDrawCall>& calls) {
    return std::any_of(calls.begin(), calls.end(),
                       [](const cDrawCall& c) { return c.kind == Kind::Window && c.x == 293 && c.y == 109; });
  }
  static bool HasColumnHeading(const std::vector<cDrawCall>& calls) {
    return HasText(calls, 32, 128, "         ハイスコア");
  }
};

TEST_F(StageSelectSceneTest, TheWorldsListedAndTheRowsShown) {
  const struct {
    int allWorlds, worlds, open, first;
    int count, rows;
  } cases[] = {
      {1, 15, 1, 0, 15, 10}, {1, 15, 1, 5, 15, 10}, {1, 15, 1, 9, 15, 6}, {1, 99, 1, 89, 99, 10},
      {0, 15, 4, 0, 4, 4},   {0, 15, 1, 0, 1, 1},    {0, 15, 12, 2, 12, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.allWorlds) + " " + std::to_string(c.open) + " " + std::to_string(c.first));
    g_SystemData.m_bChallengeAllWorlds = c.allWorlds;
    g_SystemData.m_nChallengeWorlds = c.worlds;
    g_PlayState.m_nChallengeOpen = c.open;
    cStageSelectScene scene;
    scene.m_nFirstRow = c.first;
    scene.UpdateCounts();
    EXPECT_EQ(c.count, scene.m_nWorldCount);
    EXPECT_EQ(c.rows, scene.m_nRowsShown);
  }
}

TEST_F(StageSelectSceneTest, FifteenWorldsScrollByRowsAtTheEdgesAndByPagesWithoutWrapping) {
  Open();
  EXPECT_EQ((cRecordedRequest{kRequestBgm, 2, 0}), m_Bench.Requests().Requests().front()) << "the stage-select music";
  ASSERT_EQ(0, Row());
  EXPECT_EQ(32, g_MenuCursor.Top()->m_nX);
  EXPECT_EQ(160, CursorY());
  EXPECT_EQ(BaseOfWorld(1), g_PlayState.m_strStageBase);

  const struct {
    int key, times;
    int row, first;
  } steps[] = {
      {VK_DOWN, 9, 9, 0},    // the cursor walks down to the bottom row
      {VK_DOWN, 1, 10, 1},   // one row further scrolls the list by one
      {VK_UP, 1, 9, 1},      //
      {VK_UP, 8, 1, 1},      // up to the top row
      {VK_UP, 1, 0, 0},      // and the list scrolls back
      {VK_UP, 1, 0, 0},      // no wrap at the top
      {VK_RIGHT, 1, 9, 5},   // a page of nine; the list stops at its last ten rows
      {VK_RIGHT, 1, 14, 5},  // on the last page: the last world
      {VK_RIGHT, 1, 14, 5},  //
      {VK_DOWN, 1, 14, 5},   // no wrap at the bottom
      {VK_LEFT, 1, 5, 0},    // a page back
      {VK_LEFT, 1, 0, 0},    // on the first page: the first world
      {VK_LEFT, 1, 0, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.key) + " to " + std::to_string(s.row));
    for (int i = 0; i < s.times; ++i) Press(s.key);
    EXPECT_EQ(s.row, Row());
    EXPECT_EQ(s.first, First());
    EXPECT_EQ(160 + 32 * (s.row - s.first), CursorY());
    EXPECT_EQ(BaseOfWorld(s.row + 1), g_PlayState.m_strStageBase) << "the world under the cursor is prepared";
  }
  EXPECT_EQ(kStageSelectChooseWorld, Select()->m_nState);
}

TEST_F(StageSelectSceneTest, RowsNumberTheWorldsWithoutZerosWhileTheFilesTakeTwoDigits) {
  char name[MAX_PATH];
  FormatChallengeStageFile(name, sizeof name, 1);
  EXPECT_STREQ("data\\stgq\\c01-1.stgq", name);
  FormatChallengeStageFile(name, sizeof name, 99);
  EXPECT_STREQ("data\\stgq\\c99-1.stgq", name);

  g_PlayState.m_vStageResult[1].m_bCleared = 1;
  g_PlayState.m_vStageResult[1].m_nBest = 500;
  g_PlayState.m_vStageResult[11].m_nBest = 70;
  g_PlayState.m_nTotalScore = 1234;
  Open();
  std::vector<cDrawCall> calls = Render();
  EXPECT_TRUE(HasText(calls, 320 - 16 * 5, 32, "チャレンジ")) << "the heading centred on 320";
  EXPECT_TRUE(HasText(calls, 320 - 16 * (7 + 4) / 2, 88, "トータルスコア1234"));
  EXPECT_TRUE(HasColumnHeading(calls));
  EXPECT_TRUE(HasText(calls, 64, 160, "ワールド1"));
  EXPECT_TRUE(HasText(calls, 32 * 4 + 192, 160, "0"));
  EXPECT_TRUE(HasText(calls, 64, 192, "ワールド2"));
  EXPECT_TRUE(HasText(calls, 32 * 4 + 192, 192, "500"));
  EXPECT_TRUE(HasText(calls, 64, 160 + 32 * 9, "ワールド10"));
  EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [](const cDrawCall& c) { return c.y == 160 + 32 * 10; }))
      << "ten rows at the most";
  int signs = 0;
  for (const cDrawCall& c : calls) {
    if (c.kind != Kind::Blit || c.source != &g_SysSurfaces[kSysAccessory]) continue;
    ++signs;
    EXPECT_EQ(32 * (4 + 4), c.x) << "the cleared sign";
    EXPECT_EQ(192, c.y);
    EXPECT_EQ(96, c.sx);
    EXPECT_EQ(1, c.flags);
  }
  EXPECT_EQ(1, signs);
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const cDrawCall& c) {
    return c.kind == Kind::Window && c.x == 1 && c.y == 1 && c.w == 638 && c.h == 478;
  })) << "the window box over the screen";

  // Scrolled to the last page: world 12 on the seventh row.
  Press(VK_RIGHT);
  calls = Render();
  EXPECT_TRUE(HasText(calls, 64, 160, "ワールド6"));
  EXPECT_TRUE(HasText(calls, 64, 160 + 32 * 6, "ワールド12"));
  EXPECT_TRUE(HasText(calls, 32 * 4 + 192, 160 + 32 * 6, "70"));

  // Without best scores and a total: neither the column nor the total line.
  g_SystemData.m_bChallengeHighScore = 0;
  g_PlayState.m_nTotalScore = 0;
  calls = Render();
  EXPECT_FALSE(HasColumnHeading(calls));
  EXPECT_FALSE(HasText(calls, 32 * 4 + 192, 160, "0"));
  for (const cDrawCall& c : calls) EXPECT_NE(88, c.y) << c.text;
  g_PlayState.m_nTotalScore = 10;
  g_SystemData.m_bChallengeTotalScore = 0;
  calls = Render();
  for (const cDrawCall& c : calls) EXPECT_NE(88, c.y) << c.text;
}

TEST_F(StageSelectSceneTest, AWorldWithoutItsFileSoundsTheErrorAndTheListStays) {
  g_PlayState.m_nWorldNo = 7;
  Open();
  Press(VK_DOWN);
  ASSERT_EQ(1, Row());
  const size_t sounds = Sounds().size();
  const size_t boxes = m_Bench.Boxes().size();  // the first-run copy asked already
  Press(kDecideKey);
  const std::vector<WPARAM> after = Sounds();
  EXPECT_EQ((std::vector<WPARAM>{3}), std::vector<WPARAM>(after.begin() + static_cast<long>(sounds), after.end()));
  ASSERT_EQ(boxes + 1, m_Bench.Boxes().size());
  EXPECT_EQ("ステージファイル data\\stgq\\c02-1.stgq が読み込めません！", m_Bench.Boxes().back());
  EXPECT_EQ(kStageSelectChooseWorld, Select()->m_nState);
  EXPECT_EQ(1, Row());
  EXPECT_EQ(7, g_PlayState.m_nWorldNo) << "nothing started";
  EXPECT_EQ(kSceneStageSelect, g_FrameDriver.m_nCurrentScene);
  Press(VK_DOWN);
  EXPECT_EQ(2, Row()) << "the list goes on";
}

TEST_F(StageSelectSceneTest, DecideStartsTheWorldsFirstStageAndTheNextVisitComesBackToIt) {
  g_SystemData.m_nnLives[kGameChallenge] = 5;
  for (int unlimited : {1, 0}) {
    SCOPED_TRACE(unlimited);
    g_SystemData.m_nnUnlimitedLives[kGameChallenge] = unlimited;
    g_FrameDriver.m_nStageSelectCursor = g_FrameDriver.m_nStageSelectTop = 0;
    g_PlayState.m_bStageGroup = 0;
    g_PlayState.m_nStageNo = 3;
    Open();
    Press(VK_RIGHT);
    Press(VK_DOWN);
    Press(VK_DOWN);
    ASSERT_EQ(11, Row());
    ASSERT_EQ(5, First());
    Press(kDecideKey);
    EXPECT_EQ(1u, Sounds().back()) << "the decide sound";
    EXPECT_EQ(12, g_PlayState.m_nWorldNo);
    EXPECT_EQ(1, g_PlayState.m_nStageNo);
    EXPECT_EQ(1, g_PlayState.m_bStageGroup);
    EXPECT_EQ(BaseOfWorld(12), g_PlayState.m_strStageBase);
    EXPECT_EQ(unlimited ? kUnlimitedLives : 5, g_PlayState.m_nStartLives);
    EXPECT_EQ(unlimited ? kUnlimitedLives : 4, g_PlayState.m_nLives);
    EXPECT_EQ(11, g_FrameDriver.m_nStageSelectCursor);
    EXPECT_EQ(5, g_FrameDriver.m_nStageSelectTop);
    EXPECT_EQ(kSceneStage, g_FrameDriver.m_nRequestedScene);
    EXPECT_EQ(kStageSelectFadeOut, Select()->m_nState);
    ASSERT_TRUE(RunUntilScene(kSceneStage));
    EXPECT_EQ(kSceneStageSelect, g_FrameDriver.m_nPreviousScene);
    Frame();
    EXPECT_NE(nullptr, g_pStageScene) << "the stage scene runs";
    EXPECT_EQ(nullptr, g_FrameDriver.m_pStageSelect);

    // The stage scene hands back to the list: the cursor and the scroll where they were.
    g_FrameDriver.m_nCurrentScene = kSceneStageSelect;
    Open();
    EXPECT_EQ(nullptr, g_pStageScene);
    EXPECT_EQ(11, Row());
    EXPECT_EQ(5, First());
    EXPECT_EQ(160 + 32 * 6, CursorY());
    EXPECT_EQ(BaseOfWorld(12), g_PlayState.m_strStageBase);
  }
}

TEST_F(StageSelectSceneTest, ARememberedRowPastAShortenedListIsBroughtIntoIt) {
  const struct {
    int allWorlds, open;  // the list now: every world (15), or the open ones
    int row, first;       // remembered
    int newRow, newFirst;
  } cases[] = {
      {0, 3, 11, 5, 2, 0},     // fewer open worlds than the remembered row
      {0, 12, 11, 5, 11, 2},   // the row is listed, the scroll would leave empty rows
      {0, 13, 11, 8, 11, 3},   //
      {1, 1, 11, 5, 11, 5},    // the whole list: as remembered
      {0, 1, 14, 5, 0, 0},     // a single world
      {0, 15, -3, -2, 0, 0},   // nonsense is brought to the top
  };
  g_SystemData.m_nnUnlimitedLives[kGameChallenge] = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.open) + " " + std::to_string(c.row) + " " + std::to_string(c.first));
    g_SystemData.m_bChallengeAllWorlds = c.allWorlds;
    g_PlayState.m_nChallengeOpen = c.open;
    g_FrameDriver.m_nStageSelectCursor = c.row;
    g_FrameDriver.m_nStageSelectTop = c.first;
    Open();
    EXPECT_EQ(c.newRow, Row());
    EXPECT_EQ(c.newFirst, First());
    EXPECT_EQ(160 + 32 * (c.newRow - c.newFirst), CursorY());
    EXPECT_EQ(BaseOfWorld(c.newRow + 1), g_PlayState.m_strStageBase);
  }
  // Decide starts the world under the cursor, one the list shows.
  g_PlayState.m_nChallengeOpen = 3;
  g_FrameDriver.m_nStageSelectCursor = 11;
  g_FrameDriver.m_nStageSelectTop = 5;
  Open();
  Press(kDecideKey);
  EXPECT_EQ(3, g_PlayState.m_nWorldNo);
  EXPECT_EQ(2, g_FrameDriver.m_nStageSelectCursor);
  EXPECT_EQ(0, g_FrameDriver.m_nStageSelectTop);
}

// The challenge progress that the clear before could not save is told below the list, and the
// list takes keys as ever; decide or cancel takes the line down.
TEST_F(StageSelectSceneTest, AChallengeProgressNotSavedIsToldUntilDecideOrCancel) {
  NoteSave(PlayerSave::Challenge, 0);
  Open();
  const auto notice = [](const std::vector<cDrawCall>& calls) {
    for (const cDrawCall& c : calls)
      if (c.kind == Kind::Text && c.y == 66) return c.text;
    return std::string();
  };
  EXPECT_EQ("チャレンジの記録を保存できませんでした！", notice(RecordFrame({})));
  EXPECT_EQ("チャレンジの記録を保存できませんでした！", notice(RecordFrame({VK_DOWN})));
  EXPECT_EQ(1, Row()) << "the cursor moved under it";
  Frame();
  EXPECT_EQ("", notice(RecordFrame({kCancelKey})));
  EXPECT_FALSE(SaveNoticeUp());
  EXPECT_EQ(kSceneTitle, g_FrameDriver.m_nRequestedScene) << "the cancel acts as well";
}

// Challenge.dat held by another program as the title's "チャレンジ" reads it: the list reads it
// again as it opens, and shows the worlds it holds cleared once it can.
TEST_F(StageSelectSceneTest, ProgressTheTitleCouldNotReadShowsOnceItReads) {
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\challenge", nullptr);
  cSaveData saved;
  saved.Reset();
  saved.m_vStageResult.assign(15, cStageResult());
  saved.m_vStageResult[0].m_bCleared = saved.m_vStageResult[2].m_bCleared = 1;
  saved.m_nChallengeOpen = 4;
  ASSERT_EQ(1, saved.Save(g_PathTable[kPathChallengeSave]));
  const std::vector<uint8_t> bytes = test::ReadFileBytes(g_PathTable[kPathChallengeSave]);
  for (const bool letGo : {true, false}) {
    SCOPED_TRACE(letGo ? "let go before the list" : "held on");
    HANDLE holder = CreateFileA(g_PathTable[kPathChallengeSave], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    StartChallenge();
    EXPECT_EQ(0, g_PlayState.m_vStageResult[0].m_bCleared) << "a fresh progress while it is held";
    if (letGo) CloseHandle(holder);
    Open();
    if (!letGo) CloseHandle(holder);
    std::string cleared;
    for (size_t i = 0; i < g_PlayState.m_vStageResult.size(); ++i)
      if (g_PlayState.m_vStageResult[i].m_bCleared) cleared += std::to_string(i + 1) + " ";
    EXPECT_EQ(letGo ? "1 3 " : "", cleared);
    EXPECT_EQ(letGo ? 4 : 1, g_PlayState.m_nChallengeOpen);
    EXPECT_EQ(bytes, test::ReadFileBytes(g_PathTable[kPathChallengeSave])) << "the list writes nothing";
  }
  g_ChallengeFile.Reset();
}

TEST_F(StageSelectSceneTest, CancelReturnsToTheTitle) {
  g_FrameDriver.m_nStageSelectCursor = 4;
  Open();
  Press(VK_DOWN);
  Press(kCancelKey);
  EXPECT_EQ(2u, Sounds().back());
  EXPECT_EQ(kSceneTitle, g_FrameDriver.m_nRequestedScene);
  ASSERT_TRUE(RunUntilScene(kSceneTitle));
  EXPECT_EQ(kSceneStageSelect, g_FrameDriver.m_nPreviousScene);
  EXPECT_EQ(0, g_MenuCursor.Depth());
  EXPECT_EQ(0, Row()) << "the cursor reset for the title";
  EXPECT_EQ(4, g_FrameDriver.m_nStageSelectCursor) << "only a started world is remembered";
}

TEST_F(StageSelectSceneTest, TheRankingPanelAndTheColumnHeadingFollowTheSwitchAndTheFlag) {
  Open();
  const struct {
    int rankingSwitch, show, best;
    bool heading, panel;
  } cases[] = {
      {0, 0, 1, true, false}, {0, 1, 1, false, false}, {1, 0, 1, true, false},
      {1, 1, 1, false, true}, {1, 0, 0, false, false}, {1, 1, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rankingSwitch) + " " + std::to_string(c.show) + " " + std::to_string(c.best));
    SetRanking(c.rankingSwitch, {1, 0, 0, 0, 0});
    g_PlayState.m_bShowRanking = c.show;
    g_SystemData.m_bChallengeHighScore = c.best;
    const std::vector<cDrawCall> calls = Render();
    EXPECT_EQ(c.heading, HasColumnHeading(calls));
    EXPECT_EQ(c.panel, HasPanel(calls));
  }
}

TEST_F(StageSelectSceneTest, TheThirdButtonTogglesThePanelOnlyWhileRankingIsOn) {
  // Switch on: a ranking file for world 1 fills the panel; the button shows and hides it.
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\challenge", nullptr);
  cRankingTable table;
  table.m_vGenres[0].Insert("abc", 4321);
  ASSERT_EQ(1, cRankingTable::SaveForStage(table, kGameChallenge, BaseOfWorld(1).c_str()));
  SetRanking(1, {1, 0, 0, 0, 0});
  Open();
  EXPECT_EQ(4321, g_RankingTable.m_vGenres[0].m_vEntries[0].m_nValue) << "the ranking of world 1";
  std::vector<cDrawCall> calls = RecordFrame({kRankingKey});
  Frame();
  EXPECT_EQ(1, g_PlayState.m_bShowRanking);
  EXPECT_EQ(6u, Sounds().back()) << "the page sound";
  EXPECT_TRUE(HasPanel(calls));
  EXPECT_FALSE(HasColumnHeading(calls));
  EXPECT_TRUE(HasText(calls, 292 + 16 * 9, 108 + 3 + 16, "4321"));
  Press(VK_DOWN);  // world 2 has no ranking file
  EXPECT_EQ(0, g_RankingTable.m_vGenres[0].m_vEntries[0].m_bUsed);
  calls = RecordFrame({kRankingKey});
  Frame();
  EXPECT_EQ(0, g_PlayState.m_bShowRanking);
  EXPECT_FALSE(HasPanel(calls));
  EXPECT_TRUE(HasColumnHeading(calls));

  // Switch off with the flag set: the button only clears it, without a sound or a new picture;
  // the heading comes back with the next render.
  SetRanking(0, {1, 0, 0, 0, 0});
  g_PlayState.m_bShowRanking = 1;
  Press(VK_UP);
  const size_t sounds = Sounds().size();
  calls = RecordFrame({kRankingKey});
  Frame();
  EXPECT_EQ(0, g_PlayState.m_bShowRanking);
  EXPECT_EQ(sounds, Sounds().size());
  EXPECT_TRUE(ScreenTexts(calls).empty()) << "the screen is not rendered";
  calls = RecordFrame({VK_DOWN});
  EXPECT_TRUE(HasColumnHeading(calls));
}

TEST_F(StageSelectSceneTest, TheFourthButtonStepsTheGenreWhenTwoOrMoreAreKept) {
  const struct {
    int rankingSwitch;
    std::vector<uint8_t> genres;
    int genre;  // after the press, from 0
    bool sound, rendered;
  } cases[] = {
      {1, {1, 0, 1, 0, 0}, 2, true, true},
      {1, {1, 0, 0, 0, 0}, 0, false, true},
      {0, {1, 0, 1, 0, 0}, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rankingSwitch);
    SetRanking(c.rankingSwitch, c.genres);
    g_PlayState.m_nRankingGenre = 0;
    Open();
    const size_t sounds = Sounds().size();
    const std::vector<cDrawCall> calls = RecordFrame({kGenreKey});
    Frame();
    EXPECT_EQ(c.genre, g_PlayState.m_nRankingGenre);
    const std::vector<WPARAM> after = Sounds();
    EXPECT_EQ(c.sound ? std::vector<WPARAM>{6} : std::vector<WPARAM>{},
              std::vector<WPARAM>(after.begin() + static_cast<long>(sounds), after.end()));
    EXPECT_EQ(c.rendered, !ScreenTexts(calls).empty());
  }
}

}  // namespace
