// The world map scene run frame by frame as the frame driver runs it, on the runtime's bench: the
// hero's steps against walls, roads, impassable chips and the map's edges, the confirmation a
// world forces and its decline, the stage started from it with the story's lives, the start after
// the fade-in and the return after a miss, cancel to the story menu, and the auto-save after a
// stage.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrontEndBench.h"
#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/StageSelectScene.h"
#include "game/app/WorldMapScene.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/SaveSlots.h"
#include "model/WorldMap.h"

namespace {

// A 12 x 10 map of passable chips (kind 0) with, around the hero's start at (5, 5):
//   (4, 5) a wall page over a passable chip, (5, 4) an impassable chip, (5, 6) a road page over an
//   impassable chip, (6, 5) world 1 that must be played, (5, 3) world 2, passable before clearing.
class WorldMapSceneTest : public FrontEndBenchTest {
 protected:
  void SetUp() override {
    FrontEndBenchTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::WriteBmp24("bmp\\Accessory.bmp", 128, 128, std::vector<uint32_t>(128 * 128, 0xFF0000)));
    ASSERT_TRUE(test::WriteBmp24("bmp\\WorldMapChip.bmp", 160, 64, std::vector<uint32_t>(160 * 64, 0x00A000)));
    ASSERT_TRUE(test::WriteBmp24("bmp\\WorldEvent.bmp", 64, 64, std::vector<uint32_t>(64 * 64, 0xA0A000)));
    char name[MAX_PATH];
    FormatChallengeStageFile(name, sizeof name, 1);
    m_strStage = name;
    ASSERT_TRUE(CopyFileA(m_Project.StagePath().c_str(), (m_strStage + "_677").c_str(), FALSE));

    cEdWorldMap& map = g_WorldMap;
    map = cEdWorldMap();
    ASSERT_EQ(1, map.SetSize(12, 10));
    map.m_vChips.assign(2, cEdMapChip());
    map.m_vChips[1].m_bImpassable = 1;
    map.m_vChips[1].m_nGraphic = 6;
    map.ClearChips();
    map.ChipAt(5, 4) = 1;
    map.ChipAt(5, 6) = 1;
    map.m_vEvents.clear();
    Place(4, 5, Page(kWorldEventWall, 0));
    Place(5, 6, Page(kWorldEventRoad, 0));
    cEdWorldEventPage world1 = Page(kWorldEventWorld, 1);
    world1.m_strWorldName = "はじまりの森";
    Place(6, 5, world1);
    cEdWorldEventPage world2 = Page(kWorldEventWorld, 2);
    world2.m_bPassUncleared = 1;
    Place(5, 3, world2);
    map.m_nStartX = 5;
    map.m_nStartY = 5;

    g_SystemData.m_bStoryLivesOnMap = 1;
    g_SystemData.m_bStoryShareLives = 1;
    g_SystemData.m_nnUnlimitedLives.at(kGameStory) = 0;
    g_SystemData.m_nnLives.at(kGameStory) = 3;
    g_FrameDriver.m_nGameKind = kGameStory;
    g_PlayState.Reset();
    g_PlayState.m_nMapX = 5;
    g_PlayState.m_nMapY = 5;
    g_PlayState.m_nLives = 2;
  }

  cEdWorldEventPage Page(int type, int world) {
    cEdWorldEventPage p;
    p.m_nType = type;
    p.m_nWorld = world;
    p.m_bPassUncleared = 0;
    p.m_bReplayable = 0;
    p.m_nNeedWorld = 0;
    p.m_nCondVar = 0;
    p.m_nNeedScore = 0;
    p.m_strStage = m_strStage;
    return p;
  }
  static void Place(int x, int y, const cEdWorldEventPage& page) {
    cEdWorldEvent event;
    event.m_vPages = {page};
    g_WorldMap.PlaceEvent(event, x, y);
  }

  cWorldMapScene* Map() const { return static_cast<cWorldMapScene*>(g_FrameDriver.m_pWorldMap); }
  // Opens the scene afresh after scene `previous` and runs it until it has left the fade-in.
  void Open(int previous = kSceneTitle) {
    g_FrameDriver.DeleteScenes();
    g_FrameDriver.m_nPreviousScene = previous;
    g_FrameDriver.m_nCurrentScene = kSceneWorldMap;
    for (int i = 0; i < 10 && !(Map() && Map()->m_nState > kWorldMapFadeIn); ++i) Frame();
    ASSERT_TRUE(Map() && Map()->m_nState > kWorldMapFadeIn);
  }
  int X() const { return g_MenuCursor.Top()->m_nColumn; }
  int Y() const { return g_MenuCursor.Top()->m_nRow; }

  std::string m_strStage;
};

// The 12 x 10 map is smaller than the 20 x 15 view: it stays in the view's middle, from cell
// (-4, -2), and the hero walks across the screen.
constexpr int kSmallViewX = -4, kSmallViewY = -2;

TEST_F(WorldMapSceneTest, StepsAgainstWallsRoadsImpassableChipsAndTheEdges) {
  Open();
  ASSERT_EQ(kWorldMapWalk, Map()->m_nState);
  EXPECT_EQ(kSmallViewX, Map()->m_nViewX);
  EXPECT_EQ(kSmallViewY, Map()->m_nViewY);

  const struct {
    const char* name;
    int startX, startY, key;
    int x, y, facing, mapDir;
  } steps[] = {
      {"a wall page blocks over a passable chip", 5, 5, VK_LEFT, 5, 5, 2, 0},
      {"an impassable chip blocks", 5, 5, VK_UP, 5, 5, 1, 0},
      {"a road page passes over an impassable chip", 5, 5, VK_DOWN, 5, 6, 0, 0},
      {"a plain step", 5, 6, VK_LEFT, 4, 6, 2, 2},
      {"the left edge turns the hero", 0, 0, VK_LEFT, 0, 0, 2, 2},
      {"the bottom edge", 11, 9, VK_DOWN, 11, 9, 0, 0},
      {"the right edge", 11, 9, VK_RIGHT, 11, 9, 3, 3},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    g_PlayState.m_nMapDir = 0;
    g_PlayState.m_nMapX = s.startX;
    g_PlayState.m_nMapY = s.startY;
    Open();
    Press(s.key);
    EXPECT_EQ(s.x, X());
    EXPECT_EQ(s.y, Y());
    EXPECT_EQ(s.facing, Map()->m_nFacing) << "the hero turns";
    EXPECT_EQ(s.mapDir, g_PlayState.m_nMapDir) << "only an accepted step keeps the facing";
    EXPECT_EQ(kSmallViewX, Map()->m_nViewX);
    EXPECT_EQ(kSmallViewY, Map()->m_nViewY);
    EXPECT_EQ(32 * (s.x - kSmallViewX), g_MenuCursor.Top()->m_nX) << "the hero drawn on his cell";
    EXPECT_EQ(32 * (s.y - kSmallViewY), g_MenuCursor.Top()->m_nY);
  }
}

TEST_F(WorldMapSceneTest, OnALargeMapTheViewFollowsTheHeroAndStopsAtEachEdge) {
  // 40 x 30 cells: the view keeps the hero at (288, 224) away from the edges and never shows
  // what lies beyond the map (every one of its 20 x 15 cells holds a chip).
  ASSERT_EQ(1, g_WorldMap.SetSize(40, 30));
  g_WorldMap.ClearChips();
  const struct {
    int x, y;
    int viewX, viewY;
  } cases[] = {
      {20, 15, 11, 8},  // the middle
      {0, 15, 0, 8},    // the left edge
      {39, 15, 20, 8},  // the right edge
      {20, 0, 11, 0},   // the top edge
      {20, 29, 11, 15}, // the bottom edge
      {0, 0, 0, 0},     // a corner
      {39, 29, 20, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    g_PlayState.m_nMapX = c.x;
    g_PlayState.m_nMapY = c.y;
    Open();
    EXPECT_EQ(c.viewX, Map()->m_nViewX);
    EXPECT_EQ(c.viewY, Map()->m_nViewY);
    EXPECT_EQ(32 * (c.x - c.viewX), g_MenuCursor.Top()->m_nX);
    EXPECT_EQ(32 * (c.y - c.viewY), g_MenuCursor.Top()->m_nY);
    cDrawRecording recording;
    Map()->RenderMap(&g_SysSurfaces[kSysScreenWork]);
    const std::vector<cDrawCall> blits = recording.Calls(cDrawCall::Kind::Blit);
    const auto chips = std::count_if(blits.begin(), blits.end(),
                                     [](const cDrawCall& b) { return b.source == &g_SysSurfaces[kSysWorldMapChip]; });
    EXPECT_EQ(20 * 15, chips) << "no cell of the screen beyond the map";
  }
  // A step in the middle moves the view with the hero; at the edge the hero moves instead.
  g_PlayState.m_nMapX = 20;
  g_PlayState.m_nMapY = 15;
  Open();
  Press(VK_RIGHT);
  EXPECT_EQ(12, Map()->m_nViewX);
  EXPECT_EQ(kMapHeroX, g_MenuCursor.Top()->m_nX);
  g_PlayState.m_nMapX = 38;
  Open();
  Press(VK_RIGHT);
  EXPECT_EQ(20, Map()->m_nViewX);
  EXPECT_EQ(32 * 19, g_MenuCursor.Top()->m_nX);
}

TEST_F(WorldMapSceneTest, AWorldThatMustBePlayedForcesTheConfirmationAndItsDeclinePutsTheHeroBack) {
  Open();
  Frame({VK_RIGHT});
  ASSERT_EQ(kWorldMapConfirm, Map()->m_nState) << "opened at once";
  EXPECT_EQ(6, g_PlayState.m_nMapX);
  EXPECT_EQ(5, g_PlayState.m_nPrevMapX);
  Frame();
  EXPECT_EQ(1, Row()) << "the decline is preselected";
  Press(kDecideKey);
  EXPECT_EQ(kWorldMapWalk, Map()->m_nState);
  EXPECT_EQ(5, X()) << "back on the cell he came from";
  EXPECT_EQ(5, Y());
  EXPECT_EQ(32 * (5 - kSmallViewX), g_MenuCursor.Top()->m_nX) << "drawn on his cell again";

  // Cancel declines the same way.
  Frame({VK_RIGHT});
  ASSERT_EQ(kWorldMapConfirm, Map()->m_nState);
  Frame();
  Press(kCancelKey);
  EXPECT_EQ(kWorldMapWalk, Map()->m_nState);
  EXPECT_EQ(5, X());
}

TEST_F(WorldMapSceneTest, APassableWorldOpensTheConfirmationOnDecideAndTheHeroStaysOnIt) {
  g_PlayState.m_nMapY = 4;
  g_WorldMap.ChipAt(5, 4) = 0;
  Open();
  Press(VK_UP);
  ASSERT_EQ(kWorldMapWalk, Map()->m_nState) << "a passable world is only stood on";
  EXPECT_EQ(3, Y());
  Press(kDecideKey);
  ASSERT_EQ(kWorldMapConfirm, Map()->m_nState);
  Press(kCancelKey);
  EXPECT_EQ(kWorldMapWalk, Map()->m_nState);
  EXPECT_EQ(3, Y()) << "the hero stays on the world";

  // Cleared and not playable again: decide does nothing.
  g_PlayState.m_vnWorldClear.at(2) = 1;
  Open();
  Press(kDecideKey);
  EXPECT_EQ(kWorldMapWalk, Map()->m_nState);
}

TEST_F(WorldMapSceneTest, AcceptingStartsTheStageWithTheStoryLives) {
  const struct {
    const char* name;
    int shared, unlimited, lives, startLives;
  } cases[] = {
      {"shared: the lives left and the attempt", 1, 0, 2, 3},
      {"shared and unlimited", 1, 1, 2, 999999},
      {"not shared: the story's initial lives", 0, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_SystemData.m_bStoryShareLives = c.shared;
    g_SystemData.m_nnUnlimitedLives.at(kGameStory) = c.unlimited;
    g_PlayState.m_nLives = c.lives;
    g_PlayState.m_nMapX = 5;
    g_PlayState.m_nMapDir = 0;
    Open();
    Frame({VK_RIGHT});
    ASSERT_EQ(kWorldMapConfirm, Map()->m_nState);
    Frame();
    Press(VK_UP);
    EXPECT_EQ(0, Row());
    Press(kDecideKey);
    EXPECT_EQ(kWorldMapFadeOut, Map()->m_nState);
    EXPECT_EQ(kSceneStage, g_FrameDriver.m_nRequestedScene);
    EXPECT_EQ(c.startLives, g_PlayState.m_nStartLives);
    EXPECT_EQ(c.lives, g_PlayState.m_nLives) << "the lives left are not touched";
    EXPECT_EQ(1, g_PlayState.m_nWorldNo);
    EXPECT_EQ(1, g_PlayState.m_nStageNo);
    EXPECT_EQ(3, g_PlayState.m_nMapDir);
    ASSERT_NE(nullptr, g_PlayState.m_lpEventPage);
    EXPECT_EQ(1, g_PlayState.m_lpEventPage->m_nWorld);
  }
}

TEST_F(WorldMapSceneTest, AWorldUnderTheHeroStartsAfterTheFadeInAndAMissBringsHimBack) {
  g_PlayState.m_nMapX = 6;
  Open(kSceneTitle);
  EXPECT_EQ(kWorldMapFadeOut, Map()->m_nState) << "started without asking";
  EXPECT_EQ(kSceneStage, g_FrameDriver.m_nRequestedScene);
  EXPECT_EQ(6, g_PlayState.m_nPrevMapX);

  // From the story menu the world waits for the confirmation.
  Open(kSceneStoryMenu);
  EXPECT_EQ(kWorldMapWalk, Map()->m_nState);
  Frame();
  EXPECT_EQ(kWorldMapConfirm, Map()->m_nState);

  // The return after a miss: back on the cell before the world.
  g_PlayState.m_nMapX = 6;
  g_PlayState.m_nPrevMapX = 5;
  g_PlayState.m_nPrevMapY = 5;
  g_PlayState.m_bMissReturn = 1;
  Open(kSceneStage);
  EXPECT_EQ(kWorldMapWalk, Map()->m_nState);
  EXPECT_EQ(0, g_PlayState.m_bMissReturn);
  EXPECT_EQ(5, X());
  EXPECT_EQ(32 * (5 - kSmallViewX), g_MenuCursor.Top()->m_nX);
  Frame();
  EXPECT_EQ(kWorldMapWalk, Map()->m_nState) << "no confirmation forced on the cell before";
}

TEST_F(WorldMapSceneTest, ADamagedStageIsReportedOnceAndTheStoryGoesOnFromTheMap) {
  // The world's stage file cut to half: its box and one report-log line, never a close, and the
  // story's progress as it was.
  const std::string file = m_strStage + "_677";
  std::vector<uint8_t> bytes = test::ReadFileBytes(file);
  ASSERT_GT(bytes.size(), 8u);
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(test::WriteFileBytes(file, bytes));
  test::TempDir logDir;
  ASSERT_EQ(1, InitReportLog(logDir.File("Report.txt").c_str()));
  g_PlayState.m_vnWorldClear.at(2) = 1;
  g_PlayState.m_vnCommonVar.at(7) = 42;
  const std::string damaged = "ステージファイル " + file + " が破損しています！";

  // Walking onto world 1: the confirmation opens, the stage is refused, and its first entry
  // then only leaves the menu: the hero back on the cell he came from.
  Open();
  const size_t boxes = m_Bench.Boxes().size();
  Frame({VK_RIGHT});
  ASSERT_EQ(kWorldMapConfirm, Map()->m_nState);
  Frame();
  ASSERT_EQ(boxes + 1, m_Bench.Boxes().size());
  EXPECT_EQ(damaged, m_Bench.Boxes().back());
  EXPECT_EQ(std::vector<std::string>({damaged}), test::ReadLines(logDir.File("Report.txt")));
  EXPECT_EQ(0, Map()->m_bStageLoaded);
  Press(VK_UP);
  ASSERT_EQ(0, Row());
  Press(kDecideKey);
  EXPECT_EQ(kWorldMapWalk, Map()->m_nState);
  EXPECT_EQ(5, X());
  EXPECT_EQ(0, m_Bench.CloseMessages());

  // Standing on the world when the map opens (its stage starts by itself): the box, then the
  // confirmation in place of the stage.
  g_PlayState.m_nMapX = 6;
  Open();
  EXPECT_EQ(kWorldMapConfirm, Map()->m_nState);
  EXPECT_EQ(boxes + 2, m_Bench.Boxes().size());
  EXPECT_EQ(damaged, m_Bench.Boxes().back());
  EXPECT_EQ(1, Row()) << "the decline chosen";
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(boxes + 2, m_Bench.Boxes().size()) << "asked once";
  EXPECT_EQ(kSceneWorldMap, g_FrameDriver.m_nCurrentScene);
  EXPECT_EQ(0, m_Bench.CloseMessages());
  EXPECT_EQ(1, g_PlayState.m_vnWorldClear.at(2));
  EXPECT_EQ(42, g_PlayState.m_vnCommonVar.at(7));
  InitReportLog(nullptr);
}

TEST_F(WorldMapSceneTest, CancelOpensTheStoryMenu) {
  Open();
  Press(VK_DOWN);
  Press(kCancelKey);
  EXPECT_EQ(kWorldMapFadeOut, Map()->m_nState);
  EXPECT_EQ(kSceneStoryMenu, g_FrameDriver.m_nRequestedScene);
  EXPECT_EQ(6, g_PlayState.m_nMapY);
  EXPECT_EQ(static_cast<WPARAM>(kSoundMenu), Sounds().back());
  EXPECT_TRUE(RunUntilScene(kSceneStoryMenu));
}

TEST_F(WorldMapSceneTest, TheAutoSaveAfterAStageWritesTheSlot) {
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\story", nullptr);
  DeleteFileA("user_data\\story\\Story03.dat");
  g_PlayState.m_bAutoSave = 1;
  g_PlayState.m_nSaveSlot = 2;
  Open(kSceneTitle);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("user_data\\story\\Story03.dat")) << "only after a stage";
  Open(kSceneStage);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("user_data\\story\\Story03.dat"));

  // A slot that cannot be written: the error sound instead of silence, and the map says so at
  // its bottom until decide or cancel.
  g_PlayState.m_nSaveSlot = 3;
  ASSERT_TRUE(CreateDirectoryA("user_data\\story\\Story04.dat", nullptr));
  const size_t before = Sounds().size();
  Open(kSceneStage);
  const std::vector<WPARAM> sounds = Sounds();
  EXPECT_NE(sounds.end(), std::find(sounds.begin() + static_cast<long>(before), sounds.end(),
                                    static_cast<WPARAM>(kSoundError)));
  EXPECT_EQ("セーブできませんでした！", SaveNoticeAfter({}));
  Frame();
  EXPECT_EQ("", SaveNoticeAfter({kCancelKey})) << "taken down by cancel";
  RemoveDirectoryA("user_data\\story\\Story04.dat");
}

TEST_F(WorldMapSceneTest, TheScreenShowsTheLivesTheWorldNameAndTheHero) {
  g_PlayState.m_nMapX = 6;
  g_PlayState.m_vnWorldClear.at(1) = 1;  // cleared: no stage starts
  const struct {
    int lives;
    int boxWidth;
    const char* text;
  } cases[] = {{999999, 32, "∞"}, {7, 32, "7"}, {120, 64, "120"}};
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    g_PlayState.m_nLives = c.lives;
    cDrawRecording recording;
    Map()->DrawScreen(1);
    const std::vector<cDrawCall>& calls = recording.m_vCalls;
    const auto has = [&](cDrawCall::Kind kind, int x, int y, const std::string& text, int w) {
      return std::any_of(calls.begin(), calls.end(), [&](const cDrawCall& d) {
        return d.kind == kind && d.x == x && d.y == y && (text.empty() || d.text == text) && (w == 0 || d.w == w);
      });
    };
    EXPECT_TRUE(has(cDrawCall::Kind::Window, 621 - c.boxWidth, 17, "", c.boxWidth)) << "the lives box";
    EXPECT_TRUE(has(cDrawCall::Kind::Text, 637 - c.boxWidth, 19, c.text, 0));
    EXPECT_TRUE(has(cDrawCall::Kind::Blit, 621 - c.boxWidth, 19, "", 16)) << "the life icon";
    // The hero on his cell (6, 5), the world's name centred above him in a window with room
    // around the text.
    const int heroX = 32 * (6 - kSmallViewX), heroY = 32 * (5 - kSmallViewY);
    const int nameX = heroX + 16 - 16 * 6 / 2, nameY = heroY - 22;
    EXPECT_TRUE(has(cDrawCall::Kind::Text, nameX, nameY, "はじまりの森", 0)) << "the name centred on the hero";
    EXPECT_TRUE(has(cDrawCall::Kind::Window, nameX - 2, nameY - 2, "", 16 * 6 + 4)) << "its window";
    EXPECT_TRUE(has(cDrawCall::Kind::Blit, heroX, heroY, "", 32)) << "the hero";
  }
}

}  // namespace
