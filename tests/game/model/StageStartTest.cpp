// Starting a stage file for play: the newest version, the end-marker and hero checks, the read on
// the loader thread while the caller's messages keep moving, the settings copy for restarts, and
// a quit that arrives during the read.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CloseCounter.h"
#include "StageFixture.h"
#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/MainWindow.h"
#include "foundation/ReportLog.h"
#include "foundation/WindowFixture.h"
#include "game/app/GameObjects.h"
#include "game/model/StageLoading.h"
#include "model/StageFile.h"

namespace stage_test {
namespace {

class StageStartTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    SetRecordVersion(kRecordVersion, 1);
    g_hMainWnd = window.Handle();
  }
  void TearDown() override {
    g_hMainWnd = nullptr;
    g_StageSettings.SetDefault();
    StageTest::TearDown();
  }

  // A playable stage: a hero at (4, 1) among other characters, a block and an item.
  static StageFileSpec Playable(const std::string& name) {
    StageFileSpec desc;
    desc.name = name;
    desc.fields = {{kSWidth, 40}, {kSPitch, 64}, {kSShift, 6}, {kSPixelWidth, 1280}};
    desc.blocks = {{0, 5, 3, 0}};
    desc.charas = {{0, 9, 1, 1, 1}, {0, 7, 4, 1, 0}};
    desc.items = {{0, 2, 2, 2}};
    return desc;
  }

  test::MainWindowStandIn window;
};

TEST_F(StageStartTest, TheNewestVersionIsLoadedAndItsSettingsAreKeptForRestarts) {
  Write("data\\stgq\\a.stgq_676", StageFile(Playable("古い")));
  Write("data\\stgq\\a.stgq_677", StageFile(Playable("新しい")));
  cScopedBoxAnswerer boxes;
  ASSERT_EQ(1, StartStageFromFile("data\\stgq\\a.xyz", 1, &g_StageSettings));
  EXPECT_EQ("data\\stgq\\a.stgq_677", g_StagePath);
  EXPECT_EQ(1, g_bResolveStagePath);
  EXPECT_EQ(1, g_bStageLoaded);
  EXPECT_EQ("新しい", g_Stage.m_strName);
  EXPECT_EQ(1, g_Stage.FindHero());  // the position in the placed list
  EXPECT_EQ(nullptr, thLoad.m_hThread);
  EXPECT_EQ(0, boxes.Count());
  EXPECT_EQ(0, window.TakeCloseRequests());

  // The settings alone: name, size, backgrounds, variable names, no placed objects, no palette.
  EXPECT_EQ("新しい", g_StageSettings.m_strName);
  EXPECT_EQ(40, g_StageSettings.m_nWidth);
  EXPECT_EQ(1u, g_StageSettings.m_vBack.size());
  EXPECT_EQ(3u, g_StageSettings.m_vVarName.size());
  EXPECT_TRUE(g_StageSettings.m_vBlock.empty() && g_StageSettings.m_vChara.empty() && g_StageSettings.m_vItem.empty());
  EXPECT_TRUE(g_StageSettings.m_vPaletteBlock.empty() && g_StageSettings.m_vPaletteChara.empty() &&
              g_StageSettings.m_vPaletteItem.empty());
  EXPECT_EQ(1u, g_Stage.m_vBlock.size());
  EXPECT_EQ(2u, g_Stage.m_vPaletteChara.size());

  // Without a settings target only g_Stage changes; a path taken as given is made relative.
  g_StageSettings.m_strName = "kept";
  char full[MAX_PATH];
  ASSERT_NE(0u, GetFullPathNameA("data\\stgq\\a.stgq_676", MAX_PATH, full, nullptr));
  ASSERT_EQ(1, StartStageFromFile(full, 0, nullptr));
  EXPECT_EQ(".\\data\\stgq\\a.stgq_676", g_StagePath);
  EXPECT_EQ("古い", g_Stage.m_strName);
  EXPECT_EQ("kept", g_StageSettings.m_strName);
}

TEST_F(StageStartTest, RefusedFilesAreReportedAndADamagedOneLeavesTheStageAlone) {
  Write("data\\stgq\\good.stgq_677", StageFile(Playable("good")));
  StageFileSpec damaged = Playable("damaged");
  damaged.marker = 5;
  Write("data\\stgq\\damaged.stgq_677", StageFile(damaged));
  StageFileSpec heroless = Playable("heroless");
  heroless.charas = {{0, 9, 1, 1, 1}, {0, 0, 4, 1, 0}};  // the only player character has no graphic
  Write("data\\stgq\\heroless.stgq_677", StageFile(heroless));
  // An old file (records of its own layout only where it has none: no palette, nothing placed).
  StageFileSpec old;
  old.name = "old";
  old.version = 173;
  old.paletteEntries = 0;
  old.marker = 5;  // not checked before version 174
  Write("data\\stgq\\old.stgq_173", StageFile(old));
  // A newer program's file, whole and marked.
  StageFileSpec newer = Playable("newer");
  newer.version = kRecordVersion + 1;
  Write("data\\stgq\\newer.stgq_677", StageFile(newer));

  // Every refusal is one box and the same text as one report-log line; the program goes on (no
  // close), so that the player goes back where the stage was chosen.
  ASSERT_EQ(1, InitReportLog("Report.txt"));
  const struct {
    const char* path;
    int resolve;
    int result;
    const char* box;
    const char* stage;  // g_Stage's name afterwards
    // The line the reader writes before the refusal's own, where it names why.
    const char* reason = nullptr;
  } cases[] = {
      {"data\\stgq\\good.stgq_677", 0, 1, nullptr, "good"},
      {"data\\stgq\\damaged.stgq_677", 0, 0, "ステージファイル data\\stgq\\damaged.stgq_677 が破損しています！", "good"},
      {"data\\stgq\\none.stgq", 1, 0, "ステージファイル data\\stgq\\none.stgq が読み込めません！", "good"},
      {"data\\stgq\\none.stgq_677", 0, 0, "ステージファイル data\\stgq\\none.stgq_677 の読み込みに失敗しました！", "good"},
      {"data\\stgq\\newer.stgq_677", 0, 0, "ステージファイル data\\stgq\\newer.stgq_677 の読み込みに失敗しました！", "good",
       "is newer than this program's"},
      {"data\\stgq\\heroless.stgq_677", 0, 0, "主人公が配置されていないのでプレイできません！", "heroless"},
      // Read whole (no damage, no read failure), then refused for want of a hero.
      {"data\\stgq\\old.stgq_173", 0, 0, "主人公が配置されていないのでプレイできません！", "old"},
  };
  for (const auto& c : cases) {
    cScopedBoxAnswerer boxes;
    const size_t linesBefore = test::ReadLines("Report.txt").size();
    EXPECT_EQ(c.result, StartStageFromFile(c.path, c.resolve, &g_StageSettings)) << c.path;
    EXPECT_EQ(c.box ? 1 : 0, boxes.Count()) << c.path;
    const std::vector<std::string> lines = test::ReadLines("Report.txt");
    if (c.box) {
      EXPECT_EQ(c.box, boxes.LastText()) << c.path;
      ASSERT_EQ(linesBefore + (c.reason ? 2 : 1), lines.size()) << c.path;
      EXPECT_EQ(c.box, lines.back()) << c.path;
      if (c.reason) {
        EXPECT_NE(std::string::npos, lines[lines.size() - 2].find(c.reason)) << c.path;
      }
    }
    EXPECT_EQ(0, window.TakeCloseRequests()) << c.path;
    EXPECT_EQ(c.stage, g_Stage.m_strName) << c.path;
    EXPECT_EQ(nullptr, thLoad.m_hThread) << c.path;
  }
  InitReportLog(nullptr);
}

// Stage files pass between players: a placed record outside the stage (the game places each by
// its stored column and row alone), a carried item past the list of items, or more records than
// the stage has cells is refused as a file that cannot be read: the box, nothing of the file
// kept, nothing that asks the game to close. Records on the last column and row, the last item
// carried and one record per cell load.
TEST_F(StageStartTest, RecordsOutsideTheStageAreRefusedWithoutClosingTheGame) {
  Write("data\\stgq\\good.stgq_677", StageFile(Playable("good")));
  const struct {
    const char* what;
    void (*change)(StageFileSpec&);
    int loads;
  } cases[] = {
      {"a block at row 1000", [](StageFileSpec& d) { d.blocks.push_back({0, 3, 5, 1000}); }, 0},
      {"a block past the right edge", [](StageFileSpec& d) { d.blocks.push_back({0, 3, 40, 0}); }, 0},
      {"a block left of the stage", [](StageFileSpec& d) { d.blocks.push_back({0, 3, -1, 4}); }, 0},
      {"a block on the last cell", [](StageFileSpec& d) { d.blocks.push_back({0, 3, 39, 14}); }, 1},
      {"a character below the stage", [](StageFileSpec& d) { d.charas.push_back({0, 9, 3, 15, 1}); }, 0},
      {"the hero above the stage", [](StageFileSpec& d) { d.charas[1].y = -1; }, 0},
      {"an item past the right edge", [](StageFileSpec& d) { d.items.push_back({0, 2, 300, 2}); }, 0},
      {"an item at row -32768", [](StageFileSpec& d) { d.items.push_back({0, 2, 2, -32768}); }, 0},
      {"a carried item past the list", [](StageFileSpec& d) { d.charas[0].held = 1; }, 0},
      {"a carried item below -1", [](StageFileSpec& d) { d.charas[0].held = -2; }, 0},
      {"the last item carried", [](StageFileSpec& d) { d.charas[0].held = 0; }, 1},
      // The hero carries nothing the game reads.
      {"the hero's own item number", [](StageFileSpec& d) { d.charas[1].held = 77; }, 1},
      {"a record on every cell", [](StageFileSpec& d) {
         d.items.clear();
         for (int16_t y = 0; y < 15; ++y)
           for (int16_t x = 0; x < 40; ++x) d.items.push_back({0, 2, x, y});
       }, 1},
      {"one record more than the cells", [](StageFileSpec& d) {
         d.blocks.assign(40 * 15 + 1, Placed{0, 3, 1, 1});
       }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(1, StartStageFromFile("data\\stgq\\good.stgq_677", 0, &g_StageSettings));
    StageFileSpec desc = Playable("hostile");
    c.change(desc);
    Write("data\\stgq\\hostile.stgq_677", StageFile(desc));
    cScopedBoxAnswerer boxes;
    cCloseCounter closes;
    EXPECT_EQ(c.loads, StartStageFromFile("data\\stgq\\hostile.stgq_677", 0, &g_StageSettings));
    EXPECT_EQ(0, closes.Closes());
    EXPECT_EQ(0, window.TakeCloseRequests());
    EXPECT_EQ(nullptr, thLoad.m_hThread);
    if (c.loads) {
      EXPECT_EQ(0, boxes.Count());
      EXPECT_EQ("hostile", g_Stage.m_strName);
      continue;
    }
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("ステージファイル data\\stgq\\hostile.stgq_677 の読み込みに失敗しました！", boxes.LastText());
    // Nothing of it kept: the stage and its settings are those of the last good file.
    EXPECT_EQ("good", g_Stage.m_strName);
    EXPECT_EQ(1u, g_Stage.m_vBlock.size());
    EXPECT_EQ(2u, g_Stage.m_vChara.size());
    EXPECT_EQ("good", g_StageSettings.m_strName);
  }
}

TEST_F(StageStartTest, PlayedSettingsAreBroughtIntoTheEditorsRanges) {
  StageFileSpec desc = Playable("ranges");
  // Hit level 0 (no sub-steps), frame rate 0, shot precision 9, hit boxes of 0 and 40 dots.
  desc.fields.insert({{kSHitLevel, 0}, {kSFrameRate, 0}, {23, 9}, {kSHeroWalkCharaW, 0}, {76, 40}});
  Write("data\\stgq\\ranges.stgq_677", StageFile(desc));
  cScopedBoxAnswerer boxes;
  ASSERT_EQ(1, StartStageFromFile("data\\stgq\\ranges.stgq_677", 0, &g_StageSettings));
  EXPECT_EQ(1, g_Stage.m_nHitLevel);
  EXPECT_EQ(1, g_Stage.m_nSubSteps);
  EXPECT_EQ(6.0, g_Stage.m_dSpeedLimitPerSubStep);
  EXPECT_EQ(kMinFrameRate, g_Stage.m_nFrameRate);
  EXPECT_EQ(kMaxShotPrecision, g_Stage.m_nShotPrecision);
  EXPECT_EQ(1, g_Stage.m_nHeroWalkCharaW);
  EXPECT_EQ(kMaxShotBoxSize, g_Stage.m_nHeroShotCharaW);
  EXPECT_EQ(1, g_StageSettings.m_nSubSteps);
}

// The range check of a stage's settings is reported only for a stage that was read: a file
// refused before, inside or after them (a newer program's, all 0xFF, all zero, cut inside the
// values or inside the name) leaves no such line, whatever the stage held before; a read stage
// with values out of range has one, naming it.
TEST_F(StageStartTest, OnlyAStageThatWasReadHasItsRangesReported) {
  StageFileSpec outOfRange = Playable("はみだし");
  outOfRange.fields.insert({{kSHitLevel, 0}, {kSHeroWalkCharaW, 0}});
  const std::vector<uint8_t> whole = StageFile(outOfRange).Data();
  const std::string name = "はみだし";
  const size_t nameAt = std::string(whole.begin(), whole.end()).find(name);
  ASSERT_NE(std::string::npos, nameAt);
  StageFileSpec newer = outOfRange;
  newer.version = kRecordVersion + 1;
  const auto bytes = [](const std::vector<uint8_t>& data) {
    test::Bytes b;
    return b.Raw(data.data(), data.size());
  };
  // A file cut short that still ends with the end marker, so that it is read.
  const auto cut = [&](size_t length) {
    test::Bytes b;
    return b.Raw(whole.data(), length).I32(123456789);
  };
  const struct {
    const char* what;
    test::Bytes file;
    int loads;
  } cases[] = {
      {"a newer program's file", StageFile(newer), 0},
      {"all 0xFF", bytes(std::vector<uint8_t>(whole.size(), 0xFF)), 0},
      {"all zero, 12 bytes", bytes(std::vector<uint8_t>(12, 0)), 0},
      {"all zero, as long as the stage", bytes(std::vector<uint8_t>(whole.size(), 0)), 0},
      {"cut inside the values", cut(100), 0},
      {"cut inside the name", cut(nameAt + 3), 0},
      {"read, with values out of range", StageFile(outOfRange), 1},
  };
  ASSERT_EQ(1, InitReportLog("Report.txt"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_Stage.SetDefault();  // as the game holds it before its first stage: no size, no hit boxes
    Write("data\\stgq\\case.stgq_677", c.file);
    const size_t before = test::ReadLines("Report.txt").size();
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(c.loads, StartStageFromFile("data\\stgq\\case.stgq_677", 0, &g_StageSettings));
    std::vector<std::string> ranges;
    const std::vector<std::string> lines = test::ReadLines("Report.txt");
    for (size_t i = before; i < lines.size(); ++i)
      if (lines[i].find("brought into range") != std::string::npos) ranges.push_back(lines[i]);
    if (!c.loads) {
      EXPECT_TRUE(ranges.empty()) << ranges.front();
      continue;
    }
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(0u, ranges[0].find("Stage " + name + ":")) << ranges[0];
  }
  InitReportLog(nullptr);
}

// A window whose procedure counts one message.
class CountingWindow {
 public:
  static constexpr UINT kMessage = WM_APP + 7;
  CountingWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "StageStartCounter";
    RegisterClassA(&wc);
    m_hWnd = CreateWindowA("StageStartCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    s_nCount = 0;
  }
  ~CountingWindow() { DestroyWindow(m_hWnd); }
  HWND Handle() const { return m_hWnd; }
  static int Count() { return s_nCount; }

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMessage) ++s_nCount;
    return DefWindowProcA(hWnd, message, wParam, lParam);
  }
  static inline int s_nCount = 0;
  HWND m_hWnd = nullptr;
};

TEST_F(StageStartTest, TheCallersMessagesAreDispatchedAndAQuitWaitsForTheWholeRead) {
  // Large enough that the read outlasts the first look at the queue: 40000 blocks on a stage of
  // 200 x 200 cells (a layer holds at most one record per cell).
  StageFileSpec desc = Playable("large");
  desc.fields = {{kSWidth, 200}, {kSPitch, 256}, {kSShift, 8}, {kSHeight, 200}, {kSPixelWidth, 6400},
                 {kSPixelHeight, 6400}};
  desc.blocks.assign(40000, Placed{0, 3, 1, 1});
  Write("data\\stgq\\large.stgq_677", StageFile(desc));

  CountingWindow counter;
  PostMessageA(counter.Handle(), CountingWindow::kMessage, 0, 0);
  cScopedBoxAnswerer boxes;
  ASSERT_EQ(1, StartStageFromFile("data\\stgq\\large.stgq_677", 0, &g_StageSettings));
  EXPECT_EQ(1, CountingWindow::Count());

  g_Stage.SetDefault();
  PostQuitMessage(7);
  EXPECT_EQ(0, StartStageFromFile("data\\stgq\\large.stgq_677", 0, &g_StageSettings));
  // The loader was let finish: the stage is whole and no thread is left.
  EXPECT_EQ(nullptr, thLoad.m_hThread);
  EXPECT_EQ(40000u, g_Stage.m_vBlock.size());
  EXPECT_EQ("large", g_Stage.m_strName);
  EXPECT_EQ(0, boxes.Count());
  // The quit is there again for the caller's own loop.
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(7u, msg.wParam);
}

TEST_F(StageStartTest, TheHeroIsTheFirstStoredPlayerCharacterWithAGraphic) {
  const struct {
    std::vector<Placed> charas;
    int hero;
  } cases[] = {
      {{{0, 7, 1, 1, 0}, {0, 8, 0, 0, 0}}, 0},  // two player characters: the first stored
      {{{0, 0, 0, 0, 0}, {0, 8, 3, 3, 0}}, 1},  // graphic 0 is no character
      {{{0, 8, 3, 3, 1}}, -1},                  // a computer character only
      {{}, -1},
  };
  for (const auto& c : cases) {
    StageFileSpec desc = Playable("hero");
    desc.charas = c.charas;
    cEdStage stage;
    ASSERT_EQ(1, LoadBytes(stage, StageFile(desc)));
    EXPECT_EQ(c.hero, stage.FindHero());
    EXPECT_EQ(c.hero != -1, stage.HasHero());
  }
}

}  // namespace
}  // namespace stage_test
