// Items (set-up, palette look-up, taking one) and the stage commands they share with the flows,
// and the replay record in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "RecordingRequestSink.h"
#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/behaviour/AcquireItem.h"
#include "game/runtime/behaviour/CommandDispatch.h"
#include "game/runtime/behaviour/ItemCommands.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/behaviour/StageCommands.h"
#include "model/Command.h"
#include "model/Stage.h"
#include "model/WorldMap.h"

namespace {

using bench::cRecordedRequest;

cEdCommand FlowCommand(int kind, std::vector<int32_t> params) {
  return test::FlowFixture::ItemCommand(kind, std::move(params));
}

class ItemsTest : public test::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    StageObjects().AddHero();
    StageObjects().m_Heroes[0].m_nHp = 10;
    SetRequestSink(&m_Sink);
  }
  void TearDown() override {
    SetRequestSink(nullptr);
    g_Stage.m_vBack.clear();
    StageFixture::TearDown();
  }
  int Run(int (*exec)(cChara&, cRunningCommand&), cEdCommand command, cChara& chara) {
    cRunningCommand cmd;
    cmd.m_pCommand = &command;
    return exec(chara, cmd);
  }
  // "アイテムの取得" of the stage palette's entry `entry`, by the hero's flows.
  static void TakeByCommand(int entry) {
    cEdCommand command = FlowCommand(kMoveGetItem, {1, entry});
    command.m_cTable = kTableMove;
    cRunningCommand cmd;
    cmd.m_pCommand = &command;
    DispatchCommand(StageObjects().m_Heroes[0], cmd);
  }

  bench::cRecordingRequestSink m_Sink;
};

TEST_F(ItemsTest, SummonedItemsArePresentAtOncePlacedOnesTakeTheirSize) {
  cEdItem record;
  record.m_sGraphic = 7;
  record.m_cGiant = 2;
  cItemObject summoned;
  summoned.Init(record, 5, 1);
  EXPECT_EQ(5, summoned.m_nSerial);
  EXPECT_EQ(1, summoned.m_bAppeared);
  EXPECT_EQ(summoned.m_nBaseHitWidth, summoned.m_nHitWidth);
  cItemObject placed;
  placed.Init(record, 6, 0);
  EXPECT_EQ(0, placed.m_bAppeared);
  EXPECT_EQ(2 * placed.m_nBaseHitWidth, placed.m_nHitWidth);
  EXPECT_EQ(16 - placed.m_nBaseHitWidth / 2, placed.m_nBaseGfxOffsetX);
  placed.PlaceAtCell(4, 3);
  EXPECT_GE(placed.m_dX, (4 + 10) * 32 - 32.0);
  EXPECT_EQ(placed.m_dX + placed.m_nHitWidth - 1, placed.m_dRight);
  // The item animation: pattern 0 for 15 frames, then pattern 1.
  std::vector<int> patterns;
  for (int i = 0; i < 31; ++i) patterns.push_back(placed.m_Anime.Step());
  EXPECT_EQ(0, patterns[13]);
  EXPECT_EQ(1, patterns[15]);
  EXPECT_EQ(0, patterns[30]);
}

TEST_F(ItemsTest, AnItemIsDrawnFromItsSheetCellWithItsMarkAndNotAtAllWhenTransparent) {
  cEdItem record;
  record.m_sGraphic = 17;
  record.m_cGraphicSource = 2;  // the item sheet
  record.m_cMarkDisplay = 1;
  record.m_sMark = 16;
  cItemObject item;
  item.Init(record, 1, 1);
  item.m_rcScreen[0] = 100;
  item.m_rcScreen[1] = 50;
  {
    cDrawRecording recording;
    item.Draw(&g_SysSurfaces[kSysStageBack], 1);
    const std::vector<cDrawCall> blits = recording.Calls(cDrawCall::Kind::Blit);
    ASSERT_EQ(2u, blits.size());
    EXPECT_EQ(100, blits[0].x);
    EXPECT_EQ(50, blits[0].y);
    EXPECT_EQ(32, blits[0].w);
    EXPECT_EQ((17 / 15) * 64, blits[0].sx);  // pattern 0 of its column
    EXPECT_EQ((17 % 15) * 32, blits[0].sy);
    EXPECT_EQ(&g_SysSurfaces[kSysMark], blits[1].source);
    EXPECT_EQ(32, blits[1].sx);
    EXPECT_EQ(32, blits[1].sy);
  }
  item.m_Item.m_bTransparent = 1;
  const int frame = item.m_Anime.Frame(), tick = item.m_Anime.Tick();
  cDrawRecording recording;
  item.Draw(&g_SysSurfaces[kSysStageBack], 0);
  EXPECT_TRUE(recording.m_vCalls.empty());
  EXPECT_EQ(frame, item.m_Anime.Frame());  // the animation stays frozen
  EXPECT_EQ(tick, item.m_Anime.Tick());
}

TEST_F(ItemsTest, PaletteLookUpGivesNothingForOtherSourcesAndBadIndexes) {
  EXPECT_EQ(nullptr, GetPaletteItem(0, 0));
  EXPECT_EQ(nullptr, GetPaletteItem(3, 0));
  EXPECT_EQ(nullptr, GetPaletteItem(1, -1));
  EXPECT_EQ(nullptr, GetPaletteItem(2, 100000));
  EXPECT_EQ(0, AcquirePaletteItem(2, -1, StageObjects().m_Heroes[0]));
}

TEST_F(ItemsTest, TakingAnItemPlaysItsSoundAndRunsItsCommandsOnlyWhenItCanBeTaken) {
  cEdItem record;
  record.m_sGraphic = 2;
  record.m_sSound = 3;
  record.m_vCommand = {FlowCommand(kFlowCmdBgm, {8, 1})};
  cItemObject item;
  item.Init(record, 1, 1);
  const struct {
    int appeared, acquire, graphic;
    bool taken;
  } cases[] = {{1, kAcquireOnce, 2, true}, {0, kAcquireOnce, 2, false}, {1, kAcquireNever, 2, false},
               {1, kAcquireAlways, 0, false}};
  for (const auto& c : cases) {
    item.m_bAppeared = c.appeared;
    item.m_Item.m_cAcquire = static_cast<char>(c.acquire);
    item.m_nGraphic = c.graphic;
    m_Sink.Clear();
    EXPECT_EQ(0, AcquireItem(&item, StageObjects().m_Heroes[0]));
    std::vector<cRecordedRequest> expected;
    if (c.taken) expected = {{kRequestSound, 16 + 3, 0}, {kRequestBgm, kBgmStageMusic, 8}};
    EXPECT_EQ(expected, m_Sink.Requests()) << c.appeared << c.acquire << c.graphic;
  }
  EXPECT_EQ(0, AcquireItem(nullptr, StageObjects().m_Heroes[0]));
}

TEST_F(ItemsTest, TheItemCommandOfTheFlowsGivesThePaletteItemToTheHero) {
  const std::vector<cEdItem> saved = g_Stage.m_vPaletteItem;
  cEdItem record;
  record.m_sGraphic = 4;
  record.m_vCommand = {FlowCommand(kFlowCmdBgm, {6, 0})};
  g_Stage.m_vPaletteItem.assign(2, cEdItem());
  g_Stage.m_vPaletteItem[1] = record;
  cEdCommand command = FlowCommand(kMoveGetItem, {1, 1});  // the stage palette's entry 1
  command.m_cTable = kTableMove;
  cRunningCommand cmd;
  cmd.m_pCommand = &command;
  DispatchCommand(StageObjects().m_Heroes[0], cmd);
  const std::vector<cRecordedRequest> expected = {{kRequestBgm, kBgmStageMusic, 6}};
  EXPECT_EQ(expected, m_Sink.Requests());
  g_Stage.m_vPaletteItem = saved;
}

// "アイテムの取得" of an item whose commands clear the stage ends the stage as cleared; an item
// that asks for nothing leaves a request made earlier in the frame standing.
TEST_F(ItemsTest, AnItemTakenByCommandThatClearsTheStageEndsItAsCleared) {
  const std::vector<cEdItem> saved = g_Stage.m_vPaletteItem;
  g_Stage.m_vPaletteItem.assign(3, cEdItem());
  g_Stage.m_vPaletteItem[1].m_sGraphic = 4;
  g_Stage.m_vPaletteItem[1].m_vCommand = {FlowCommand(kFlowCmdStageClear, {0, 0, 0, 0, 0}),
                                          FlowCommand(kFlowCmdBgm, {6, 0})};
  g_Stage.m_vPaletteItem[2].m_sGraphic = 5;
  g_Stage.m_vPaletteItem[2].m_vCommand = {FlowCommand(kFlowCmdBgm, {7, 0})};
  m_pScene->m_nEndRequest = 0;
  TakeByCommand(1);
  EXPECT_EQ(1, m_pScene->m_nEndRequest);
  EXPECT_TRUE(m_Sink.Requests().empty()) << "the commands after the clear do not run";
  m_pScene->m_nEndRequest = 2;
  TakeByCommand(2);
  EXPECT_EQ(2, m_pScene->m_nEndRequest);
  g_Stage.m_vPaletteItem = saved;
}

// "アイテムの取得" of an item whose own commands take it again, directly or through other items,
// does nothing where it comes round again (the editor offers an item itself in its get-item
// command): the items' commands run once each, in order, and the report log has one line for
// the attempt however often it happens. A chain of distinct items runs whole.
TEST_F(ItemsTest, AnItemTakenAgainFromItsOwnCommandsIsNotTakenAgain) {
  const std::vector<cEdItem> saved = g_Stage.m_vPaletteItem;
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  // Stage palette entry e plays music e + 10, then takes the entries `takes` names.
  const auto entry = [](int e, std::vector<int> takes) {
    cEdItem item;
    item.m_sGraphic = 4;
    item.m_vCommand = {FlowCommand(kFlowCmdBgm, {e + 10, 0})};
    for (int next : takes) item.m_vCommand.push_back(FlowCommand(kFlowCmdGetItem, {1, next}));
    return item;
  };
  const struct {
    const char* name;
    std::vector<std::vector<int>> takes;  // of entries 1, 2, ...
    std::vector<int> music;               // the music the commands ask for, in order
    size_t lines;                         // report-log lines so far
  } cases[] = {
      {"a chain", {{2}, {3}, {4, 4}, {}}, {11, 12, 13, 14, 14}, 0},
      {"itself", {{1}}, {11}, 1},
      {"a cycle of two", {{2}, {1}}, {11, 12}, 1},
      {"itself twice, then a cycle of three", {{1, 2, 1}, {3}, {1, 2}}, {11, 12, 13}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage.m_vPaletteItem.assign(1, cEdItem());
    for (size_t e = 0; e < c.takes.size(); ++e) g_Stage.m_vPaletteItem.push_back(entry(static_cast<int>(e + 1), c.takes[e]));
    m_Sink.Clear();
    TakeByCommand(1);
    std::vector<cRecordedRequest> expected;
    for (int music : c.music) expected.push_back({kRequestBgm, kBgmStageMusic, static_cast<LPARAM>(music)});
    EXPECT_EQ(expected, m_Sink.Requests());
    EXPECT_TRUE(m_pScene->m_vnTakenItems.empty());
    const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
    ASSERT_EQ(c.lines, lines.size());
    if (lines.empty()) continue;
    EXPECT_NE(std::string::npos, lines[0].find("ステージパレットのアイテム 1 の取得が、そのアイテムの効果の実行中に繰り返されました"))
        << lines[0];
  }
  g_Stage.m_vPaletteItem = saved;
}

// A chain of distinct items, each taking the next from its commands, runs whole 256 deep; the
// 257th get-item nested so is not taken (a stage file may hold 32767 items, more than the stack
// holds), with one report-log line.
TEST_F(ItemsTest, AChainOfDistinctItemsRunsWholeUpToTheNestingBound) {
  const std::vector<cEdItem> saved = g_Stage.m_vPaletteItem;
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  for (const int length : {256, 300}) {
    SCOPED_TRACE(length);
    g_Stage.m_vPaletteItem.assign(1, cEdItem());
    for (int e = 1; e <= length; ++e) {
      cEdItem item;
      item.m_sGraphic = 4;
      item.m_vCommand = {FlowCommand(kFlowCmdBgm, {e, 0})};
      if (e < length) item.m_vCommand.push_back(FlowCommand(kFlowCmdGetItem, {1, e + 1}));
      g_Stage.m_vPaletteItem.push_back(item);
    }
    m_Sink.Clear();
    TakeByCommand(1);
    std::vector<cRecordedRequest> expected;
    for (int e = 1; e <= 256; ++e) expected.push_back({kRequestBgm, kBgmStageMusic, static_cast<LPARAM>(e)});
    EXPECT_EQ(expected, m_Sink.Requests());
    const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
    ASSERT_EQ(length > 256 ? 1u : 0u, lines.size());
    if (lines.empty()) continue;
    EXPECT_NE(std::string::npos, lines[0].find("ステージパレットのアイテム 257 の取得が、アイテムの取得の 257 段目の入れ子"))
        << lines[0];
  }
  g_Stage.m_vPaletteItem = saved;
}

// Get-items that fan out, each item taking others more than once: the takes below the
// acquisitions of one frame stop at its budget (without it the first case takes 2^40 items, the
// second a billion), with one report-log line for the attempt: a second acquisition in the same
// frame takes its item and nothing below it, and the next frame has a budget of its own.
TEST_F(ItemsTest, TheGetItemsBelowTheAcquisitionsOfOneFrameStopAtItsBudget) {
  const std::vector<cEdItem> saved = g_Stage.m_vPaletteItem;
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  const struct {
    const char* name;
    int items, takes;  // entries 1 to `items`, each taking the next one `takes` times
  } cases[] = {{"40 items each taking the next twice", 40, 2}, {"three levels of 999 takes", 4, 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage.m_vPaletteItem.assign(1, cEdItem());
    for (int e = 1; e <= c.items; ++e) {
      cEdItem item;
      item.m_sGraphic = 4;
      item.m_vCommand = {FlowCommand(kFlowCmdBgm, {e, 0})};
      for (int n = 0; n < c.takes && e < c.items; ++n) item.m_vCommand.push_back(FlowCommand(kFlowCmdGetItem, {1, e + 1}));
      g_Stage.m_vPaletteItem.push_back(item);
    }
    for (int frame = 0; frame < 2; ++frame) {
      ++m_pScene->m_nFrame;
      for (int acquisition = 0; acquisition < 2; ++acquisition) {
        m_Sink.Clear();
        TakeByCommand(1);
        // The item the flow took and the get-items below it, each asking for its music.
        EXPECT_EQ(static_cast<size_t>(acquisition == 0 ? 1 + kMaxTakesBelow : 1), m_Sink.Requests().size());
        EXPECT_EQ(0, m_pScene->m_nAcquisitions);
        EXPECT_TRUE(m_pScene->m_vnTakenItems.empty());
      }
    }
  }
  const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("一つのフレームのアイテムの取得から続く取得が上限の 1000 回に達しました"))
      << lines[0];
  g_Stage.m_vPaletteItem = saved;
}

TEST_F(ItemsTest, StageClearSetsTheNextStageAndHoldsAWarpInsideTheWorldMap) {
  g_PlayState.m_nStageNo = 3;
  g_WorldMap.m_nWidth = 40;
  g_WorldMap.m_nHeight = 30;
  g_PlayState.m_nMapDir = 2;
  const struct {
    std::vector<int32_t> params;
    int next, mapX, mapY;
  } cases[] = {{{0, 0, 1, 999, 999}, 4, 39, 29}, {{1, 12, 0, 0, 0}, 12, 39, 29}, {{2, 12, 1, 5, 6}, 0, 5, 6}};
  for (const auto& c : cases) {
    cEdCommand command = FlowCommand(kFlowCmdStageClear, c.params);
    EXPECT_EQ(1, Run(ExecStageClear, command, StageObjects().m_Heroes[0]));
    EXPECT_EQ(c.next, m_pScene->m_nNextStageNo);
    EXPECT_EQ(c.mapX, g_PlayState.m_nMapX);
    EXPECT_EQ(c.mapY, g_PlayState.m_nMapY);
  }
  EXPECT_EQ(0, g_PlayState.m_nMapDir);
  // Through the flows' table the result becomes the scene's end request.
  cEdCommand command = FlowCommand(kMoveStageClear, {0, 0, 0, 0, 0});
  command.m_cTable = kTableMove;
  cRunningCommand cmd;
  cmd.m_pCommand = &command;
  m_pScene->m_nEndRequest = 0;
  EXPECT_EQ(1, DispatchCommand(StageObjects().m_Heroes[0], cmd));
  EXPECT_EQ(1, m_pScene->m_nEndRequest);
}

TEST_F(ItemsTest, BackgroundSoundAndMusicCommands) {
  g_Stage.m_vBack.assign(8, cEdStageBack());
  for (cEdStageBack& back : g_Stage.m_vBack) back.m_bShowAtStart = 0;
  auto background = [&](int n, int op) { return FlowCommand(kFlowCmdBackground, {n, op}); };
  // The item table runs the flows' executor of the same name.
  ItemCommandTable[kFlowCmdBackground](StageObjects().m_Heroes[0], background(2, 0));
  EXPECT_EQ(1, g_Stage.m_vBack[1].m_bShowAtStart);
  ItemCommandTable[kFlowCmdBackground](StageObjects().m_Heroes[0], background(2, 2));
  EXPECT_EQ(0, g_Stage.m_vBack[1].m_bShowAtStart);
  ItemCommandTable[kFlowCmdBackground](StageObjects().m_Heroes[0], background(2, 2));
  EXPECT_EQ(1, g_Stage.m_vBack[1].m_bShowAtStart);
  ItemCommandTable[kFlowCmdBackground](StageObjects().m_Heroes[0], background(2, 1));
  EXPECT_EQ(0, g_Stage.m_vBack[1].m_bShowAtStart);
  for (int n : {0, 9}) {
    Run(ExecBackground, background(n, 0), StageObjects().m_Heroes[0]);
    for (const cEdStageBack& back : g_Stage.m_vBack) EXPECT_EQ(0, back.m_bShowAtStart);
  }

  cEdCommand sound = FlowCommand(kFlowCmdSound, {5});
  sound.m_bSoundOnScreenOnly = 1;
  StageObjects().m_Heroes[0].m_bOnScreen = 0;
  Run(ExecSound, sound, StageObjects().m_Heroes[0]);
  EXPECT_TRUE(m_Sink.Requests().empty());
  StageObjects().m_Heroes[0].m_bOnScreen = 1;
  Run(ExecSound, sound, StageObjects().m_Heroes[0]);
  Run(ExecBgm, FlowCommand(kFlowCmdBgm, {0, 1}), StageObjects().m_Heroes[0]);
  const std::vector<cRecordedRequest> expected = {{kRequestSound, 16 + 5, 0}, {kRequestBgm, kBgmStageMusic, 0}};
  EXPECT_EQ(expected, m_Sink.Requests());
}

TEST(ReplayRecordTest, RunsAreRecordedPerStreamAndPlayedBackFrameByFrame) {
  cReplayRecord record;
  const uint16_t dirs[] = {0, 0, 2, 2, 2}, buttons[] = {1, 1, 1, 0, 0};
  for (int i = 0; i < 5; ++i) record.Record(dirs[i], buttons[i]);
  EXPECT_EQ((std::vector<uint16_t>{0, 2}), record.m_vwDirValues);
  EXPECT_EQ((std::vector<uint32_t>{2, 3}), record.m_vnDirRunLengths);
  EXPECT_EQ((std::vector<uint16_t>{1, 0}), record.m_vwButtonValues);
  EXPECT_EQ((std::vector<uint32_t>{3, 2}), record.m_vnButtonRunLengths);
  for (int i = 0; i < 5; ++i) {
    uint16_t d = 99, b = 99;
    ASSERT_EQ(0, record.Play(d, b));
    EXPECT_EQ(dirs[i], d);
    EXPECT_EQ(buttons[i], b);
  }
  uint16_t d = 7, b = 8;
  EXPECT_EQ(1, record.Play(d, b));
  EXPECT_EQ(7, d);
  EXPECT_EQ(8, b);

  // A copy takes the streams and the seed but keeps its own playback position.
  cReplayRecord copy;
  copy.m_nDirRun = 1;
  record.m_nRandomSeed = 42;
  copy = record;
  EXPECT_EQ(42, copy.m_nRandomSeed);
  EXPECT_EQ(record.m_vnButtonRunLengths, copy.m_vnButtonRunLengths);
  EXPECT_EQ(1, copy.m_nDirRun);
  copy.Clear();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(0, copy.m_nRandomSeed);
  EXPECT_EQ(0, copy.m_nDirRun);
}

TEST(ReplayRecordTest, AnEmptyRecordEndsAtOnceAndARunOfZeroPlaysOneFrame) {
  cReplayRecord empty;
  uint16_t d = 3, b = 4;
  EXPECT_EQ(1, empty.Play(d, b));
  EXPECT_EQ(3, d);
  EXPECT_EQ(4, b);

  cReplayRecord damaged;
  damaged.m_vwDirValues = {5, 6};
  damaged.m_vnDirRunLengths = {0, 1};
  damaged.m_vwButtonValues = {1};
  damaged.m_vnButtonRunLengths = {2};
  EXPECT_EQ(0, damaged.Play(d, b));
  EXPECT_EQ(5, d);
  EXPECT_EQ(0, damaged.Play(d, b));
  EXPECT_EQ(6, d);
  EXPECT_EQ(1, damaged.Play(d, b));
}

}  // namespace
