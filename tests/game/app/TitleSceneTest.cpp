// The title scene run frame by frame as the frame driver runs it, on the runtime's bench (a
// window that is never shown, the real display, scripted keys, recorded requests): the menu's
// rows and cursor, the play state each entry starts, the dialogs of free play and replay
// answered through the dialog seam, and the save-slot list of "continue".
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrontEndBench.h"
#include "foundation/DialogSeam.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/MainWindow.h"
#include "game/app/TitleScene.h"
#include "game/graphics/BitmapWriter.h"
#include "game/runtime/scene/StageScene.h"
#include "model/ProjectPaths.h"

namespace {

using bench::cRecordedRequest;

// Fixture that drives the title only through g_FrameDriver. A test sets the menu flags and play
// data in the globals, OpenTitle drops the old scenes and runs frames until the menu takes keys,
// and Choose presses decide on an entry. The outcome is then read from the title, the driver,
// g_PlayState and the recorded requests. Flags must be set before OpenTitle, since the rows are
// expected as the flags stand when the title opens.
class TitleSceneTest : public FrontEndBenchTest {
 protected:
  void SetUp() override {
    FrontEndBenchTest::SetUp();
    // The slot list is a global, so its entries are blanked here and no test starts with saves
    // marked valid.
    for (cSaveSlotInfo& slot : g_SaveSlotList) slot = cSaveSlotInfo();
    g_SystemData.m_bTitlePicture = 0;  // the rows as text unless a test says otherwise
  }

  // Null while the driver holds no title scene, as after a change to another scene. Fetch it anew
  // after each opening, because DeleteScenes ends the earlier object.
  cTitleScene* Title() const { return static_cast<cTitleScene*>(g_FrameDriver.m_pTitle); }
  // Frames until the title reaches `state` (at most `frames`).
  bool RunUntilState(int state, int frames = 10) {
    // The state is tested before each frame, so a title already in `state` runs no frame. The test
    // after the loop catches a state reached by the last frame.
    for (int i = 0; i < frames; ++i) {
      if (Title() && Title()->m_nState == state) return true;
      Frame();
    }
    return Title() && Title()->m_nState == state;
  }
  void ShowOnly(std::initializer_list<int> entries) {
    // Each flag is written either way, so entries not named are hidden. A number past the end of
    // the menu has no effect.
    for (size_t e = 0; e < g_SystemData.m_vTitleMenu.size(); ++e)
      g_SystemData.m_vTitleMenu[e].m_bShow = std::find(entries.begin(), entries.end(), static_cast<int>(e)) != entries.end();
  }
  // Opens the title afresh (as the frame driver makes it on every visit) on its menu.
  void OpenTitle(int playMode) {
    // The old scenes go first so that the driver has to make a new title. The play mode is set
    // before the first frame because the title takes its cursor row from it.
    g_FrameDriver.DeleteScenes();
    g_FrameDriver.m_nCurrentScene = kSceneTitle;
    g_FrameDriver.m_nPlayMode = playMode;
    ASSERT_TRUE(RunUntilState(kTitleChooseEntry));
  }
  // Opens the title with the cursor on `entry` and chooses it.
  void Choose(int entry) {
    // The entry is passed as the play mode, which puts the cursor on that entry's row without any
    // cursor keys. This holds for a shown entry only; a hidden one follows the fallback rules
    // tested below.
    OpenTitle(entry);
    Press(kDecideKey);
  }
  // The main window serves the file requests as the program's does, with the dialog seam
  // answering its dialog.
  void ServeFileRequestsByTheMainWindow() {
    for (UINT request : {kRequestOpenStage, kRequestOpenReplay}) {
      // The bench answers a request by running the window procedure in place and returning the
      // flag as it stands afterwards. A test needs a cScopedFileDialogAnswerer in scope when the
      // request comes, so that the dialog gets a scripted answer.
      m_Bench.Requests().SetAnswer(request, [this](const cRecordedRequest& r) {
        MainWndProc(m_Bench.Window(), r.request, r.wParam, r.lParam);
        return g_bFileRequestResult.load();
      });
    }
  }
};

TEST_F(TitleSceneTest, TheMenuShowsTheShownEntriesWithTheCursorOnTheLastPlayMode) {
  // With entries 0, 2 and 5 shown, play mode 5 is found as an entry and gives row 2. Mode 1 is not
  // shown but is below the row count of 3, so it is used as row 1. Mode 6 is neither and gives row
  // 0. With nothing shown, entry 0 still makes one row.
  const struct {
    std::vector<int> shown;  // empty: none shown
    int playMode;
    std::vector<int> rows;
    int row;  // after the first frame of the menu
  } cases[] = {
      {{0, 1, 2, 3, 4, 5, 6}, 4, {0, 1, 2, 3, 4, 5, 6}, 4},
      {{0, 2, 5}, 5, {0, 2, 5}, 2},
      {{0, 2, 5}, 1, {0, 2, 5}, 1},  // a hidden mode that is a row stays that row
      {{0, 2, 5}, 6, {0, 2, 5}, 0},  // one that is no row goes to row 0
      {{}, 3, {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playMode);
    for (cEdMenuItem& item : g_SystemData.m_vTitleMenu) item.m_bShow = 0;
    for (int e : c.shown) g_SystemData.m_vTitleMenu[static_cast<size_t>(e)].m_bShow = 1;
    OpenTitle(c.playMode);
    ASSERT_EQ(static_cast<int>(c.rows.size()), Title()->m_nEntryCount);
    EXPECT_EQ(c.rows, std::vector<int>(Title()->m_anEntry, Title()->m_anEntry + Title()->m_nEntryCount));
    // OpenTitle stops as soon as the menu state is reached, so one menu frame runs before the
    // cursor is checked.
    Frame();
    EXPECT_EQ(c.row, Row());
    EXPECT_EQ(192, g_MenuCursor.Top()->m_nX);
    // Rows are 32 pixels apart from y 240: row 4 of the full menu lies at 368.
    EXPECT_EQ(240 + 32 * c.row, g_MenuCursor.Top()->m_nY);
  }
  // front() is the oldest request recorded in this test, from the first of the five openings.
  EXPECT_EQ((cRecordedRequest{kRequestBgm, 0, 0}), m_Bench.Requests().Requests().front()) << "the title music";
}

TEST_F(TitleSceneTest, TheCursorWrapsAtBothEnds) {
  // Hidden entries leave a gap between row and entry number: rows 0 to 3 are entries 0, 2, 3 and
  // 6. Choosing row 2 must therefore give play mode 3, not 2.
  ShowOnly({0, 2, 3, 6});
  OpenTitle(0);
  Press(VK_UP);
  EXPECT_EQ(3, Row()) << "up on the top row lands on the bottom row";
  EXPECT_EQ(240 + 96, g_MenuCursor.Top()->m_nY);
  Press(VK_DOWN);
  EXPECT_EQ(0, Row());
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(2, Row());
  Press(kDecideKey);
  EXPECT_EQ(3, g_FrameDriver.m_nPlayMode) << "the entry of the row";
}

TEST_F(TitleSceneTest, PictureRowsAreCentredByTheirWidth) {
  g_SystemData.m_bTitlePicture = 1;
  ShowOnly({0, 1, 2, 3, 4, 5, 6});
  OpenTitle(0);
  // A picture row is 160 pixels wide and centred on x 288, so it starts at 208.
  EXPECT_EQ(288 - 160 / 2, Title()->m_nMenuX);
  ASSERT_EQ(1u, g_SceneSurfaces.size());
  EXPECT_EQ(160 + 32, g_SceneSurfaces[0].nWidth);
  // One surface holds all seven rows: 7 * 32 + 2 = 226 pixels high.
  EXPECT_EQ(32 * 7 + 2, g_SceneSurfaces[0].nHeight);
  Frame();
  EXPECT_EQ(288 - 80, g_MenuCursor.Top()->m_nX);

  // Text rows: 32 pixels a character of the longest shown text.
  g_FrameDriver.DeleteScenes();
  // The surface list is shared by the scenes. A surface left behind would be counted along with
  // the next title's, and the size check below would see two.
  EXPECT_TRUE(g_SceneSurfaces.empty()) << "the scene releases its menu surface";
  g_SystemData.m_bTitlePicture = 0;
  ShowOnly({3, 5});
  OpenTitle(0);
  EXPECT_EQ(192, Title()->m_nMenuX);
  ASSERT_EQ(1u, g_SceneSurfaces.size());
  // The longest shown text has five characters: 5 * 32 + 34 = 194 pixels.
  EXPECT_EQ(32 * 5 + 34, g_SceneSurfaces[0].nWidth) << "オプション";
  EXPECT_EQ(32 * 2 + 2, g_SceneSurfaces[0].nHeight);
}

TEST_F(TitleSceneTest, ANewStoryStartsOnTheMapWithTheStoryLives) {
  for (int unlimited : {0, 1}) {
    SCOPED_TRACE(unlimited);
    g_SystemData.m_nnUnlimitedLives[kGameStory] = unlimited;
    g_SystemData.m_nnLives[kGameStory] = 4;
    g_SystemData.m_vRanking[kGameStory].m_bEnabled = 1;
    // Leftovers of an earlier game; the zeros checked below prove that the new story resets the
    // play state.
    g_PlayState.m_nScore = 99;
    g_PlayState.m_nLap = 3;
    Choose(kTitleNewStory);
    EXPECT_EQ(0, g_FrameDriver.m_nGameKind);
    EXPECT_EQ(1, g_FrameDriver.m_bRanking);
    EXPECT_EQ(0, g_PlayState.m_nScore) << "a new game";
    EXPECT_EQ(0, g_PlayState.m_nLap);
    EXPECT_EQ(g_WorldMap.m_nStartX, g_PlayState.m_nMapX);
    EXPECT_EQ(g_WorldMap.m_nStartY, g_PlayState.m_nMapY);
    EXPECT_EQ(unlimited ? kUnlimitedLives : 4, g_PlayState.m_nStartLives);
    // With limited lives, one of the 4 is already in play, which leaves 3. With unlimited lives
    // nothing is taken off and both fields hold kUnlimitedLives.
    EXPECT_EQ(unlimited ? kUnlimitedLives : 3, g_PlayState.m_nLives);
    EXPECT_EQ(kTitleFadeOut, Title()->m_nState);
    // The choice only starts the fade-out; the scene changes some frames later.
    ASSERT_TRUE(RunUntilScene(kSceneWorldMap));
    EXPECT_EQ(kSceneTitle, g_FrameDriver.m_nPreviousScene);
    EXPECT_EQ(0, g_MenuCursor.Depth());
  }
  const std::vector<WPARAM> sounds = Sounds();
  // One decide sound for each of the two passes.
  EXPECT_EQ(2, std::count(sounds.begin(), sounds.end(), WPARAM{1})) << "the decide sound";
}

TEST_F(TitleSceneTest, AChallengeTakesItsProgressOrStartsAFreshOneForEveryWorld) {
  // CreateDirectoryA makes a single level, so the parent folder has to come first.
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\challenge", nullptr);
  g_SystemData.m_nChallengeWorlds = 5;
  g_SystemData.m_nnLives[kGameChallenge] = 6;
  const struct {
    bool file;
    int unlimited;
    int startLives, lives;
  } cases[] = {{false, 0, 0, 0}, {false, 1, 0, 0}, {true, 0, 2, 6}, {true, 1, kUnlimitedLives, kUnlimitedLives}};
  // Without a progress file both life counts stay 0, whatever the unlimited switch says. With one,
  // limited lives keep the file's start lives of 2 but take the 6 lives of the System data in
  // place of the saved unlimited count; the unlimited switch overrides both.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.file) + " " + std::to_string(c.unlimited));
    // The file of the pass before must go, or a pass without a file would find progress.
    DeleteFileA(g_PathTable[kPathChallengeSave]);
    if (c.file) {
      cSaveData progress;
      progress.m_nStartLives = 2;
      progress.m_nLives = kUnlimitedLives;  // saved with unlimited lives
      progress.m_nChallengeOpen = 3;
      ASSERT_EQ(1, progress.SaveChallenge());
    }
    g_SystemData.m_nnUnlimitedLives[kGameChallenge] = c.unlimited;
    g_PlayState = cSaveData();
    g_PlayState.m_nScore = 77;
    // Two results against five worlds: the count of 5 checked below cannot be a leftover.
    g_PlayState.m_vStageResult.resize(2);
    Choose(kTitleChallenge);
    EXPECT_EQ(1, g_FrameDriver.m_nGameKind);
    EXPECT_EQ(kSceneStageSelect, g_FrameDriver.m_nRequestedScene);
    EXPECT_EQ(0, g_PlayState.m_nScore);
    // The open count of 3 comes from the file; fresh progress starts with 1.
    EXPECT_EQ(c.file ? 3 : 1, g_PlayState.m_nChallengeOpen);
    ASSERT_EQ(5u, g_PlayState.m_vStageResult.size()) << "one result per challenge world";
    for (const cStageResult& r : g_PlayState.m_vStageResult) EXPECT_TRUE(r.m_bCleared == 0 && r.m_nBest == 0);
    EXPECT_EQ(c.startLives, g_PlayState.m_nStartLives);
    EXPECT_EQ(c.lives, g_PlayState.m_nLives);
  }
}

TEST_F(TitleSceneTest, FreePlayStartsTheChosenStageWithTheFreeLives) {
  ServeFileRequestsByTheMainWindow();
  g_SystemData.m_nnLives[kGameFree] = 2;
  for (int unlimited : {0, 1}) {
    SCOPED_TRACE(unlimited);
    g_SystemData.m_nnUnlimitedLives[kGameFree] = unlimited;
    // Made anew in each pass, so its count is 1 both times. It must exist before Choose, since the
    // decide key brings up the dialog.
    cScopedFileDialogAnswerer chosen(m_Project.StagePath());
    Choose(kTitleFree);
    EXPECT_EQ(1, chosen.Count());
    EXPECT_EQ(2, g_FrameDriver.m_nGameKind);
    EXPECT_EQ(1, g_PlayState.m_nWorldNo);
    EXPECT_EQ(unlimited ? kUnlimitedLives : 2, g_PlayState.m_nStartLives);
    EXPECT_EQ(unlimited ? kUnlimitedLives : 1, g_PlayState.m_nLives);
    // The base is the stage's path relative to the project, cut after the dot of the file name.
    EXPECT_EQ("data\\stgq\\Bench.", g_PlayState.m_strStageBase);
    ASSERT_TRUE(RunUntilScene(kSceneStage));
    // The driver is on the stage scene by now, but one more frame runs before the scene object is
    // checked.
    Frame();
    EXPECT_NE(nullptr, g_pStageScene) << "the stage scene runs";
    EXPECT_EQ(nullptr, g_FrameDriver.m_pTitle);
  }
}

TEST_F(TitleSceneTest, CancelledStageAndReplayDialogsStayOnTheMenu) {
  ServeFileRequestsByTheMainWindow();
  // Returning 0 is how GetOpenFileName reports a cancelled dialog.
  cScopedFileDialogAnswerer cancelled([](const OPENFILENAMEA&, int, std::string&) { return 0; });
  // The two ranking flags differ, so m_bRanking below shows that it follows the chosen game kind.
  // Play mode, game kind and ranking are set even when the dialog is cancelled; only the play
  // state stays untouched.
  g_SystemData.m_vRanking[kGameFree].m_bEnabled = 0;
  g_SystemData.m_vRanking[kGameReplay].m_bEnabled = 1;
  for (int entry : {kTitleFree, kTitleReplay}) {
    SCOPED_TRACE(entry);
    g_PlayState.m_nScore = 55;
    Choose(entry);
    EXPECT_EQ(kTitleChooseEntry, Title()->m_nState);
    EXPECT_EQ(entry, g_FrameDriver.m_nPlayMode);
    EXPECT_EQ(entry == kTitleFree ? kGameFree : kGameReplay, g_FrameDriver.m_nGameKind);
    EXPECT_EQ(entry == kTitleFree ? 0 : 1, g_FrameDriver.m_bRanking);
    EXPECT_EQ(55, g_PlayState.m_nScore) << "nothing started";
    EXPECT_EQ(entry, Title()->m_anEntry[Row()]) << "the cursor stays";
  }
  EXPECT_EQ(2, cancelled.Count());
  const auto& requests = m_Bench.Requests().Requests();
  // One request per choice: a cancelled dialog is not asked for again.
  EXPECT_EQ(1, std::count(requests.begin(), requests.end(), cRecordedRequest{kRequestOpenStage, 0, 0}));
  EXPECT_EQ(1, std::count(requests.begin(), requests.end(), cRecordedRequest{kRequestOpenReplay, 0, 0}));
}

TEST_F(TitleSceneTest, OptionsFadeOutAndTheEndClosesAtOnce) {
  Choose(kTitleOptions);
  EXPECT_EQ(kSceneOptions, g_FrameDriver.m_nRequestedScene);
  ASSERT_TRUE(RunUntilScene(kSceneOptions));

  // Choose drops the options scene and opens a new title, so the second half does not depend on
  // the first.
  Choose(kTitleExit);
  EXPECT_EQ(1, m_Bench.Requests().Closes());
  EXPECT_EQ(kTitleChooseEntry, Title()->m_nState) << "no fade";
}

// Slots 1 and 16 saved, 5 cut short.
class TitleSlotTest : public TitleSceneTest {
 protected:
  void SetUp() override {
    TitleSceneTest::SetUp();
    CreateDirectoryA("user_data", nullptr);
    CreateDirectoryA("user_data\\story", nullptr);
    // Indices count from 0, so these are numbers 1, 5 and 16. Each score carries its index, which
    // later tells which slot was loaded.
    for (int slot : {0, 4, 15}) {
      g_PlayState = cSaveData();
      g_PlayState.m_nScore = 1000 + slot;
      g_PlayState.m_nLives = 5;
      ASSERT_EQ(1, g_PlayState.SaveSlot(slot));
    }
    char path[MAX_PATH];
    BuildStoryPath(path, 4);
    std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    // Without its last 8 bytes the file still exists but no longer counts as a valid save.
    bytes.resize(bytes.size() - 8);
    ASSERT_TRUE(test::WriteFileBytes(path, bytes));
    // Blanked after the saves, so that valid marks seen later come from the title reading the
    // files. The play state is reset too, so a score of 0 means nothing was loaded.
    for (cSaveSlotInfo& slot : g_SaveSlotList) slot = cSaveSlotInfo();
    g_PlayState = cSaveData();
  }
  std::vector<int> ValidSlots() const {
    std::vector<int> valid;
    // Gives the slots as numbers from 1, not as indices.
    for (int i = 0; i < kSaveSlots; ++i)
      if (g_SaveSlotList[static_cast<size_t>(i)].m_bValid) valid.push_back(i + 1);
    return valid;
  }
};

TEST_F(TitleSlotTest, AnEmptyOrDamagedSlotOnlySoundsTheErrorAndASavedOneLoads) {
  ShowOnly({0, 1, 5});
  Choose(kTitleContinue);
  EXPECT_EQ(kTitleChooseSlot, Title()->m_nState);
  // The choice only enters the slot state; the list is checked after one more frame, at step 1.
  Frame();
  EXPECT_EQ(1, Title()->m_nStep);
  EXPECT_EQ((std::vector<int>{1, 16}), ValidSlots());
  EXPECT_EQ(10, Title()->m_nSlotRows);
  // The list where the menu stood (rows from y 240), below the title picture's name and subtitle.
  EXPECT_EQ(152, g_MenuCursor.Top()->m_nX);
  EXPECT_EQ(240, g_MenuCursor.Top()->m_nY);

  for (int i = 0; i < 4; ++i) Press(VK_DOWN);
  ASSERT_EQ(4, Row());  // number 5
  // The cursor moves made sounds of their own, so only those after this count are compared:
  // exactly one, the error.
  const size_t before = Sounds().size();
  Press(kDecideKey);
  EXPECT_EQ(kTitleChooseSlot, Title()->m_nState);
  const std::vector<WPARAM> sounds = Sounds();
  EXPECT_EQ((std::vector<WPARAM>{3}), std::vector<WPARAM>(sounds.begin() + static_cast<long>(before), sounds.end()));
  EXPECT_EQ(0, g_PlayState.m_nScore);

  // A slot whose file went away after the list was read is empty as well.
  char path[MAX_PATH];
  // Slot 1 was listed as valid above. Choosing it now fails on the missing file, and its valid
  // mark is cleared.
  BuildStoryPath(path, 0);
  ASSERT_TRUE(DeleteFileA(path));
  for (int i = 0; i < 4; ++i) Press(VK_UP);
  ASSERT_EQ(0, Row());
  Press(kDecideKey);
  EXPECT_EQ(kTitleChooseSlot, Title()->m_nState);
  EXPECT_EQ(3u, Sounds().back());
  EXPECT_EQ(0, g_SaveSlotList[0].m_bValid);

  // Down to number 16: the window scrolls with the cursor.
  for (int i = 0; i < 15; ++i) Press(VK_DOWN);
  ASSERT_EQ(15, Row());
  // Ten rows are visible, so row 15 at the bottom puts the top at 15 - 9 = 6, and the cursor
  // stands on the tenth line, at y 384.
  EXPECT_EQ(6, Title()->m_nSlotTop);
  EXPECT_EQ(240 + 16 * 9, g_MenuCursor.Top()->m_nY);
  Press(kDecideKey);
  EXPECT_EQ(1u, Sounds().back());
  // 1000 + 15: the save of index 15 was loaded.
  EXPECT_EQ(1015, g_PlayState.m_nScore);
  EXPECT_EQ(kSceneWorldMap, g_FrameDriver.m_nRequestedScene);
  EXPECT_EQ(kGameStory, g_FrameDriver.m_nGameKind);
  ASSERT_TRUE(RunUntilScene(kSceneWorldMap));
}

TEST_F(TitleSlotTest, LeftAndRightPageAndCancelKeepsTheTitleCursor) {
  ShowOnly({0, 1, 2});
  Choose(kTitleContinue);
  Frame();
  // A page is nine rows, one less than the window shows, so the old bottom row becomes the new
  // top.
  Press(VK_RIGHT);
  EXPECT_EQ(9, Row());
  EXPECT_EQ(9, Title()->m_nSlotTop);
  Press(VK_RIGHT);
  EXPECT_EQ(18, Row());
  EXPECT_EQ(18, Title()->m_nSlotTop);
  // From row 18 the ninth press reaches 98, the last index; the other three change nothing. The
  // top stops at 98 - 9 = 89.
  for (int i = 0; i < 12; ++i) Press(VK_RIGHT);
  EXPECT_EQ(98, Row()) << "the last slot";
  EXPECT_EQ(89, Title()->m_nSlotTop) << "the window never passes the end";
  Press(VK_LEFT);
  EXPECT_EQ(80, Title()->m_nSlotTop);
  for (int i = 0; i < 12; ++i) Press(VK_LEFT);
  EXPECT_EQ(0, Row());
  EXPECT_EQ(0, Title()->m_nSlotTop);

  Press(kCancelKey);
  EXPECT_EQ(kTitleChooseEntry, Title()->m_nState);
  EXPECT_EQ(2u, Sounds().back());
  // No cursor is left right after cancel, so the menu needs the next frame before its row can be
  // read.
  EXPECT_EQ(0, g_MenuCursor.Depth());
  Frame();
  EXPECT_EQ(1, Row()) << "the title cursor where it was";
}

}  // namespace
