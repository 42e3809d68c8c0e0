// The stage set-up and the summons: placement of characters with their clones and carried items,
// the shot-hit schedule, the stage music, the seeds and the replay buffers, and the block summon.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CloseCounter.h"
#include "PlayBench.h"
#include "RecordingRequestSink.h"
#include "SampleBench.h"
#include "StageSetupFixture.h"
#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/graphics/Display.h"
#include "game/graphics/Palette.h"
#include "game/model/SaveData.h"
#include "game/runtime/behaviour/FiringCommands.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Command.h"
#include "model/CommandVocabulary.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

using bench::cRecordedRequest;

class StageSetupTest : public test::StageSetupFixture {};

TEST_F(StageSetupTest, TheWorldAxesBlockMapHeroAndCounters) {
  cEdBlock block;
  block.m_sGraphic = 4;
  block.m_cType = kBlockSolid;
  block.m_sX = 3;
  block.m_sY = 6;
  g_Stage.m_vBlock.push_back(block);
  g_Stage.m_bTimeLimit = 1;
  g_Stage.m_nTimeLimit = 120;
  g_Stage.m_Vanish[kVanishItem].m_bTop = 1;
  m_Values.m_nFrameRate = 0;
  Set();
  const cStageScene& s = *m_pScene;
  EXPECT_EQ(64, s.m_ScrollX.m_nPitch);
  EXPECT_EQ(6, s.m_ScrollX.m_nPitchShift);
  EXPECT_EQ(1920, s.m_ScrollX.m_nWorldSize);
  EXPECT_EQ(1600, s.m_ScrollX.m_nAreaMax);
  EXPECT_EQ(35, s.m_ScrollY.m_nPitch);
  EXPECT_EQ(800, s.m_ScrollY.m_nAreaMax);
  EXPECT_EQ(35 * 64, StageObjects().m_BlockMap.Size());
  EXPECT_EQ(4, StageObjects().m_BlockMap.Cell(CellIndex(3, 6)).Block().m_sGraphic);
  ASSERT_EQ(1u, StageObjects().m_Heroes.size());
  EXPECT_EQ(0, StageObjects().m_Heroes[0].m_nSerial);
  EXPECT_EQ(1, s.m_nNextCharaId);
  // The camera centres the hero and is held at the stage's left and top.
  EXPECT_EQ(320.0, s.m_ScrollX.m_dPos);
  EXPECT_EQ(320.0, s.m_ScrollY.m_dPos);
  EXPECT_EQ(kStageVars, static_cast<int>(s.m_vnStageVar.size()));
  EXPECT_EQ(120, s.m_nTimeLeft);
  EXPECT_EQ(0, s.m_bNoTimeLimit);
  EXPECT_EQ(1, s.m_bVanishItem);
  EXPECT_EQ(0, s.m_bVanishEnemy);
  EXPECT_EQ(60, m_Values.m_nFrameRate);
  EXPECT_EQ(1u, s.m_Objects.m_CharaByFaction[0].size());
}

TEST_F(StageSetupTest, TheHeroTakesItsCarriedOverHpWhenTheStageAsksForIt) {
  const cSaveData savedState = g_PlayState;
  const std::vector<uint8_t> savedStock = g_SystemData.m_bbStock;
  g_SystemData.m_bbStock.assign(kStockTargets, 0);
  g_SystemData.m_bbStock[kStockHp] = 1;
  g_PlayState.m_bCarryOver = 1;
  g_PlayState.m_vnCarryHeld.assign(kCarryItems, 0);
  g_PlayState.m_vnCarryHeld[kStockHp] = 1;
  g_PlayState.m_vStatus.resize(1);
  g_PlayState.m_vStatus[0].m_nHP = 3;
  for (int fromStock = 0; fromStock < 2; ++fromStock) {
    g_Stage.m_bStatusFromStock = fromStock;
    Set();
    EXPECT_EQ(fromStock ? 3 : 10, StageObjects().m_Heroes[0].m_nHp);
  }
  g_SystemData.m_bbStock = savedStock;
  g_PlayState = savedState;
}

TEST_F(StageSetupTest, ClonesOutsideTheWorldAreDroppedWithoutTakingASerial) {
  cEdChara c = Chara(39, 5, kOperatedByComputer);
  c.m_cCloneCount = 3;
  c.m_sCloneOffsetX = 130;  // the fourth clone ends beyond the world's right edge
  g_Stage.m_vChara.push_back(c);
  g_Stage.m_vChara.push_back(Chara(10, 5, kOperatedByComputer));
  Set();
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Serials());
  EXPECT_EQ(5, m_pScene->m_nNextCharaId);
  std::vector<int> clones;
  for (const cNpcChara& npc : StageObjects().m_Charas) clones.push_back(npc.m_sCloneIndex);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), clones);
  EXPECT_EQ(4u, m_pScene->m_Objects.m_CharaByFaction[1].size());
  // Each character targets the hero.
  for (const cNpcChara& npc : StageObjects().m_Charas) EXPECT_EQ(&StageObjects().m_Heroes[0], npc.Target());
}

// A stage whose every cell holds a character with clones (the editor allows 32 a character, a
// file 127): each placed character is made, clones only while there is room under the stage's
// bound of one character a cell (40 x 15: 600), the rest not at all; one report-log line for each
// attempt, and a retry makes the same.
TEST_F(StageSetupTest, ClonesPastTheBoundOfOneCharacterACellAreNotMade) {
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  size_t placed = 0;
  for (int x = 0; x < 40; ++x) {
    for (int y = 0; y < 15; ++y) {
      if (x == 2 && y == 5) continue;  // the hero's cell
      cEdChara c = Chara(x, y, kOperatedByComputer);
      c.m_cCloneCount = 127;
      g_Stage.m_vChara.push_back(c);
      ++placed;
    }
  }
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    Set();
    // The first four placed characters and their clones (4 x 128 = 512), the fifth and 87 of its
    // clones fill the bound; every later one is made alone.
    size_t first = 0, clones = 0;
    for (const cNpcChara& c : StageObjects().m_Charas) (c.m_sCloneIndex == 0 ? first : clones) += 1;
    EXPECT_EQ(placed, first);
    EXPECT_EQ(600u - 5, clones);
    EXPECT_EQ(static_cast<int32_t>(1 + first + clones), m_pScene->m_nNextCharaId);
    const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
    ASSERT_EQ(static_cast<size_t>(attempt), lines.size());
    EXPECT_NE(std::string::npos, lines.back().find("キャラが上限の 600 個に達しました")) << lines.back();
  }
}

TEST_F(StageSetupTest, AHeldItemIsNotPlacedAloneAndEachHolderHasItsOwnCopy) {
  g_Stage.m_vItem.push_back(Item(8, 5));
  g_Stage.m_vItem.push_back(Item(20, 5));
  cEdChara holder = Chara(8, 5, kOperatedByComputer);
  holder.m_nHeldItem = 0;
  g_Stage.m_vChara.push_back(holder);
  holder.m_sX = 9;
  g_Stage.m_vChara.push_back(holder);
  Set();
  ASSERT_EQ(2u, StageObjects().m_Charas.size());
  std::vector<int> itemSerials;
  for (cNpcChara& npc : StageObjects().m_Charas) {
    ASSERT_NE(nullptr, npc.GetDropItem());
    itemSerials.push_back(npc.GetDropItem()->m_nSerial);
    EXPECT_EQ(3, npc.GetDropItem()->m_Item.m_sGraphic);
  }
  EXPECT_EQ((std::vector<int>{0, 1}), itemSerials);
  ASSERT_EQ(1u, StageObjects().m_Items.size());  // only the item nobody holds
  EXPECT_EQ(2, StageObjects().m_Items.front().m_nSerial);
  EXPECT_EQ((20 + 10) * 32 + StageObjects().m_Items.front().m_nGfxOffsetX + 0.5, StageObjects().m_Items.front().m_dX);
}

TEST_F(StageSetupTest, ACharacterDeadAfterItsStageStartFlowsLeavesTheStage) {
  cEdChara dying = Chara(8, 5, kOperatedByComputer);
  dying.m_nHP = 0;
  dying.m_nScore = 150;
  g_Stage.m_vChara.push_back(dying);
  g_Stage.m_vChara.push_back(Chara(9, 5, kOperatedByComputer));
  Set();
  EXPECT_EQ((std::vector<int>{2}), Serials());
  EXPECT_EQ(1u, m_pScene->m_Objects.m_CharaByFaction[1].size());
  EXPECT_EQ(150, g_PlayState.m_nScore) << "it was killed as in play: its score counts";
}

// A character dead at the start that carries a goal item (its commands clear the stage): its
// death at the set-up clears the stage once the set-up is complete. The scene is left in the
// clear, and the stage's totals are counted once.
TEST_F(StageSetupTest, AGoalItemCarriedByACharacterDeadAtTheStartClearsTheStageOnce) {
  AddHero(2, 5);
  cEdItem goal = Item(8, 5);
  goal.m_cAcquire = kAcquireOnce;
  cEdCommand clear;
  clear.m_cTable = kTableFlow;
  clear.m_cKind = kFlowCmdStageClear;
  clear.m_vnParam.assign(8, 0);
  goal.m_vCommand.push_back(clear);
  g_Stage.m_vItem.push_back(goal);
  cEdChara carrier = Chara(8, 5, kOperatedByComputer);
  carrier.m_nHP = 0;
  carrier.m_nScore = 150;
  carrier.m_nHeldItem = 0;
  g_Stage.m_vChara.push_back(carrier);
  for (int restart : {0, 1}) {
    SCOPED_TRACE(restart);
    g_PlayState.m_nRunScore = 1000;
    m_pScene->m_nState = kStagePlay;
    EXPECT_EQ(1, m_pScene->SetStage(restart, 1)) << "the set-up reports the clear";
    EXPECT_EQ(kStageClear, m_pScene->m_nState);
    EXPECT_EQ(0, m_pScene->m_nStep);
    EXPECT_EQ(150, g_PlayState.m_nScore);
    EXPECT_EQ(1150, g_PlayState.m_nRunScore) << "the clear's totals are counted once";
    EXPECT_TRUE(StageObjects().m_Charas.empty());
  }
}

TEST_F(StageSetupTest, TheShotHitScheduleSpreadsThePrecisionOverTheSubSteps) {
  const struct {
    int hitLevel, precision;
    std::vector<int32_t> steps;
  } cases[] = {
      {10, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
      {10, 0, std::vector<int32_t>(10, 1)},
      {10, 10, std::vector<int32_t>(10, 1)},
      {4, 3, {1, 1, 1, 0}},
      {1, 5, {1}},
  };
  for (const auto& c : cases) {
    g_Stage.m_nHitLevel = c.hitLevel;
    g_Stage.m_nShotPrecision = c.precision;
    Set();
    EXPECT_EQ(c.steps, m_pScene->m_vbShotHitSteps) << c.hitLevel << "/" << c.precision;
  }
}

TEST_F(StageSetupTest, StageMusicRestartsOnlyWhenItMust) {
  const struct {
    int firstEntry, keep, stageBgm, playing;
    bool asked;
  } cases[] = {
      {1, 0, 5, 5, true},   // first entry: played again
      {1, 1, 5, 5, false},  // kept: the same music goes on
      {1, 1, 6, 5, true},   // kept, other music
      {0, 0, 5, 5, false},  // a retry keeps the same music whatever keep says
      {0, 1, 5, 5, false},
      {0, 0, 6, 5, true},
      {1, 1, 0, 0, true},   // no music: stopped
  };
  for (const auto& c : cases) {
    g_Stage.m_nBgm = c.stageBgm;
    g_Stage.m_bKeepBgm = c.keep;
    g_Stage.m_bBgmLoop = 1;
    g_StageBgmNo = c.playing;
    m_Sink.Clear();
    Set(0, c.firstEntry);
    std::vector<cRecordedRequest> expected;
    if (c.asked) expected.push_back({kRequestBgm, kBgmStageMusic, static_cast<LPARAM>(c.stageBgm)});
    EXPECT_EQ(expected, m_Sink.Requests()) << c.firstEntry << c.keep << c.stageBgm << c.playing;
  }
}

TEST_F(StageSetupTest, SeedsAndReplayBuffers) {
  // Without replay keys two attempts share a seed and the buffers stay as they are.
  m_pScene->m_nRandomSeed = 1234;
  g_ReplayBuffer0.Record(1, 2);
  Set();
  const uint32_t first = g_PlayRandom.State();
  Set(1, 0);
  EXPECT_EQ(1234, m_pScene->m_nRandomSeed);
  EXPECT_EQ(first, g_PlayRandom.State());
  EXPECT_EQ(1u, g_ReplayBuffer0.m_vwDirValues.size());

  // With them each attempt moves to buffer 1 with its start state.
  g_SystemData.m_bReplaySaveKeys = 1;
  g_StartState.m_nScore = 7;
  g_PlayState.m_nScore = 55;
  Set(1, 0);
  EXPECT_EQ(55, g_StartState.m_nScore);  // the play state before the set-up cleared the score
  EXPECT_EQ(7, g_PrevStartState.m_nScore);
  EXPECT_EQ(0, g_PlayState.m_nScore);
  EXPECT_EQ((std::vector<uint16_t>{1}), g_ReplayBuffer1.m_vwDirValues);
  EXPECT_TRUE(g_ReplayBuffer0.IsEmpty());
  EXPECT_EQ(m_pScene->m_nRandomSeed, g_ReplayBuffer0.m_nRandomSeed);
  EXPECT_EQ(static_cast<uint32_t>(m_pScene->m_nRandomSeed), g_PlayRandom.State());

  // A replay takes the recorded seed and plays from the start.
  g_ReplayBuffer0.m_nRandomSeed = 99;
  g_ReplayBuffer0.Record(4, 0);
  uint16_t d = 0, b = 0;
  g_ReplayBuffer0.Play(d, b);
  m_Values.m_nPlayMode = kPlayModeReplay;
  Set(0, 1);
  EXPECT_EQ(99, m_pScene->m_nRandomSeed);
  EXPECT_EQ(0, g_ReplayBuffer0.m_nDirRun);
  EXPECT_EQ(0, g_ReplayBuffer0.m_nDirRunFrame);
}

TEST_F(StageSetupTest, APalettedDisplayGetsTheLoadedColoursBack) {
  DTCON* const savedD3d = lpDTCon;
  DDCON* const savedDDraw = lpDDCon;
  const int savedBpp = g_DDDisplay.nBpp;
  DTCON d3d = {};
  DDCON ddraw = {};
  // Only DirectDraw at 8 bits per pixel takes the palette; the others draw in true colours.
  const struct {
    bool ddraw, d3d;
    int bpp;
    bool reset;
  } cases[] = {{true, false, 8, true}, {true, false, 16, false}, {false, true, 8, false}, {false, false, 8, false}};
  for (const auto& c : cases) {
    lpDDCon = c.ddraw ? &ddraw : nullptr;
    lpDTCon = c.d3d ? &d3d : nullptr;
    g_DDDisplay.nBpp = c.bpp;
    for (int i = 0; i < 256; ++i) {
      BasePalette[i] = {static_cast<BYTE>(i), 2, 3, 0};
      WorkPalette[i] = {9, 9, 9, 0};  // what a fade left behind
    }
    Set();
    for (int i : {0, 17, 255}) {
      EXPECT_EQ(c.reset ? i : 9, WorkPalette[i].peRed) << c.ddraw << c.d3d << c.bpp << " " << i;
      EXPECT_EQ(c.reset ? 2 : 9, WorkPalette[i].peGreen) << c.ddraw << c.d3d << c.bpp << " " << i;
    }
  }
  lpDTCon = savedD3d;
  lpDDCon = savedDDraw;
  g_DDDisplay.nBpp = savedBpp;
}

TEST_F(StageSetupTest, ARestartTakesTheSettingsBack) {
  g_StageSettings.CopySettings(g_Stage, 1);
  g_Stage.m_nTimeLimit = 5;
  g_Stage.m_bTimeLimit = 1;
  Set(1, 0);
  EXPECT_EQ(1, m_pScene->m_bNoTimeLimit);
  EXPECT_EQ(0, g_Stage.m_bTimeLimit);
  ASSERT_EQ(1u, StageObjects().m_Heroes.size());  // the placed lists stay
  EXPECT_EQ(0, StageObjects().m_Heroes[0].m_nSerial);
}

// The summons.
class SummonTest : public StageSetupTest {
 protected:
  void SetUp() override {
    StageSetupTest::SetUp();
    g_Stage.m_nHitLevel = 3;
    Set();
    m_Block.m_sGraphic = 9;
    m_Block.m_cType = kBlockSolid;
  }
  // The world pixel of stage cell (x, y).
  static double At(int cell) { return (cell + kMarginCells) * 32.0; }
  int Summon(int x, int y, int kind) {
    m_Detail.m_cBlockSummonType = static_cast<char>(kind);
    return m_pScene->SummonBlock(At(x), At(y), m_Detail, m_Block);
  }
  static int GraphicAt(int x, int y) { return StageObjects().m_BlockMap.Cell(CellIndex(x, y)).Block().m_sGraphic; }

  cEdShot m_Detail;
  cEdBlock m_Block;
};

TEST_F(SummonTest, ACharacterSummonedIntoABlockIsErasedAndALifeTimeCountsSubSteps) {
  cEdBlock wall = m_Block;
  StageObjects().m_BlockMap.SetBlock(CellIndex(12, 5), wall);
  cEdChara r = Chara(0, 0, kOperatedByComputer);
  int32_t& id = m_pScene->m_nNextCharaId;
  const int before = id;
  m_pScene->SummonChara(At(12), At(5), 2, 1, m_Detail, r, id);
  EXPECT_TRUE(StageObjects().m_Charas.empty());
  EXPECT_EQ(before, id);
  EXPECT_TRUE(m_pScene->m_Objects.m_CharaByFaction[2].empty());

  m_Detail.m_bUseRange = 1;
  m_Detail.m_sRange = 15;
  m_Detail.m_bScoreZero = 1;
  r.m_nScore = 300;
  m_pScene->SummonChara(At(14), At(5), 2, 1, m_Detail, r, id);
  ASSERT_EQ(1u, StageObjects().m_Charas.size());
  const cNpcChara& summoned = StageObjects().m_Charas.front();
  EXPECT_EQ(15 * 3 * 6, summoned.m_nLifeTime);
  EXPECT_EQ(2, summoned.m_nFaction);
  EXPECT_EQ(1, summoned.m_bFacingRight);
  EXPECT_EQ(0, summoned.m_Record.m_nScore);
  EXPECT_EQ(before, summoned.m_nSerial);
  EXPECT_EQ(before + 1, id);
  EXPECT_EQ(1u, m_pScene->m_Objects.m_CharaByFaction[2].size());

  cEdItem item = Item(0, 0);
  int32_t& itemId = m_pScene->m_nNextItemId;
  m_pScene->SummonItem(At(12), At(5), m_Detail, item, itemId);  // items ignore blocks
  ASSERT_EQ(1u, StageObjects().m_Items.size());
  EXPECT_EQ(1, StageObjects().m_Items.front().m_bAppeared);
  EXPECT_EQ(15 * 3 * 6, StageObjects().m_Items.front().m_nLifeTime);

}

// A 落雷 summon at the editor's maxima (127 lines of 999 rows, a character of 32 clones: 4.2
// million attempts a firing) whose first attempts all come to nothing, off the map or in solid
// blocks around its origin, while later ones would find room: every attempt counts against the
// stage's bound (40 x 15 cells: 600), so the formation stops within its first line and makes
// nothing. One report-log line for the attempt, however often it fires.
TEST_F(SummonTest, AFormationWhoseAttemptsComeToNothingStopsAtTheBound) {
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  cEdChara clones = Chara(0, 0, kOperatedByComputer);
  clones.m_cCloneCount = 32;
  g_Stage.m_vPaletteChara = {cEdChara(), clones};
  g_Stage.m_vPaletteItem = {cEdItem(), Item(0, 0)};
  const struct {
    const char* name;
    int kind;         // the summon command
    int offsetY;      // the detail's "初期位置のズレY(dot)": -640 puts the first lines above the world
    int rowGap;       // 落雷's third parameter, 16 dots a unit: 0 stacks the 999 rows on the hero
    bool solidStage;  // every cell of the stage a solid block
    const char* line;
  } cases[] = {
      {"characters off the map", kMoveSummonChara, -640, 2, false, "キャラが上限の 600 個に達しました"},
      {"characters in the blocks around the origin", kMoveSummonChara, 0, 0, true,
       "キャラが上限の 600 個に達しました"},
      {"items off the map", kMoveSummonItem, -640, 2, false, "アイテムが上限の 600 個に達しました"},
  };
  size_t lines = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Set();
    for (int x = 0; x < 40 && c.solidStage; ++x)
      for (int y = 0; y < 15; ++y) StageObjects().m_BlockMap.SetBlock(CellIndex(x, y), m_Block);
    cEdCommand command;
    command.m_cTable = kTableMove;
    command.m_cKind = static_cast<char>(c.kind);
    command.m_pShot = std::make_shared<cEdShot>();
    cEdShot& d = *command.m_pShot;
    d.m_cFormation = 3;  // 落雷
    d.m_cDirection = 7;  // down from the screen's top
    d.m_cCount = 127;
    d.m_sFormationParam[0] = 1;
    d.m_sFormationParam[1] = 999;
    d.m_sFormationParam[2] = static_cast<int16_t>(c.rowGap);
    d.m_cAimObject = 2;  // lined up on the user, the hero
    d.m_sOffsetY = static_cast<int16_t>(c.offsetY);
    d.m_cSummonPalette = 1;
    d.m_sSummonIndex = 1;
    cRunningCommand run;
    run.m_pCommand = &command;
    cHero& hero = StageObjects().m_Heroes[0];
    const int32_t charaId = m_pScene->m_nNextCharaId, itemId = m_pScene->m_nNextItemId;
    for (int firing = 0; firing < 2; ++firing) {
      if (c.kind == kMoveSummonChara)
        FireCharaSummons(hero, run, d);
      else
        FireItemSummons(hero, run, d);
    }
    EXPECT_EQ(0u, StageObjects().CharasAlive());
    EXPECT_EQ(0u, StageObjects().ItemsAlive());
    EXPECT_EQ(charaId, m_pScene->m_nNextCharaId);
    EXPECT_EQ(itemId, m_pScene->m_nNextItemId);
    const std::vector<std::string> log = test::ReadLines(dir.File("report.txt"));
    ASSERT_EQ(++lines, log.size());
    EXPECT_NE(std::string::npos, log.back().find(c.line)) << log.back();
  }
}

// A summon finds its place before it copies and sets up the record, and that place is the one
// the set-up gives: on each edge of the world, a summon whose character (or item) would end on
// the edge is made, one a pixel past it is not, whatever the kind, size and offsets.
TEST_F(SummonTest, ASummonIsMadeJustWhenItsSetUpBoxLiesInsideTheWorld) {
  g_Stage.m_nEnemyWalkBlockW = 20;
  g_Stage.m_nEnemyWalkBlockH = 28;
  g_Stage.m_nEnemyWalkBlockPos = 1;
  g_Stage.m_nEnemyFlyBlockW = 24;
  g_Stage.m_nEnemyFlyBlockH = 14;
  g_Stage.m_nItemCharaW = 18;
  g_Stage.m_nItemCharaH = 22;
  const auto chara = [](int flying, int block, int giant, int offsetX, int offsetY) {
    cEdChara r = Chara(0, 0, kOperatedByComputer);
    r.m_cFlying = static_cast<char>(flying);
    r.m_cBlock = static_cast<char>(block);
    r.m_cGiant = static_cast<char>(giant);
    r.m_sOffsetX = static_cast<int16_t>(offsetX);
    r.m_sOffsetY = static_cast<int16_t>(offsetY);
    r.m_bMirrorX = 1;
    return r;
  };
  const struct {
    const char* name;
    cEdChara record;  // unused for the item
    bool item;
  } cases[] = {
      {"walker", chara(0, 0, 1, 0, 0), false},
      {"flier of giant 0", chara(1, 0, 0, 0, 0), false},
      {"block character", chara(0, 1, 1, 0, 0), false},
      {"giant 3 with offsets, mirrored", chara(1, 0, 3, 40, -24), false},
      {"item", cEdChara(), true},
  };
  const double worldW = m_pScene->m_ScrollX.m_nWorldSize, worldH = m_pScene->m_ScrollY.m_nWorldSize;
  const int facing = 1;
  for (const auto& c : cases) {
    // The box the set-up gives at (0, 0).
    double left = 0, top = 0, width = 0, height = 0;
    if (c.item) {
      cItemObject item;
      item.Init(Item(0, 0), 0, 1);
      left = item.m_nGfxOffsetX;
      top = item.m_nGfxOffsetY;
      width = item.m_nHitWidth;
      height = item.m_nHitHeight;
    } else {
      cNpcChara set;
      set.Init(0, c.record, nullptr, 0, 0, 0);
      left = set.m_nGfxOffsetX + c.record.GetOffsetX(0, facing);
      top = set.m_nGfxOffsetY + c.record.GetOffsetY(0, facing);
      width = set.m_nHitWidth;
      height = set.m_nHitHeight;
    }
    const double midX = worldW / 2 - left, midY = worldH / 2 - top;
    for (int past = 0; past < 2; ++past) {
      const struct {
        const char* edge;
        double x, y;
      } places[] = {{"left", -left - past, midY},
                    {"top", midX, -top - past},
                    {"right", worldW - 1 - (left + width - 1) + past, midY},
                    {"bottom", midX, worldH - 1 - (top + height - 1) + past}};
      for (const auto& p : places) {
        SCOPED_TRACE(std::string(c.name) + ", " + p.edge + (past ? ", a pixel past" : ", on the edge"));
        Set();
        if (c.item) {
          m_pScene->SummonItem(p.x, p.y, m_Detail, Item(0, 0), m_pScene->m_nNextItemId);
          EXPECT_EQ(past ? 0u : 1u, StageObjects().ItemsAlive());
        } else {
          m_pScene->SummonChara(p.x, p.y, 1, facing, m_Detail, c.record, m_pScene->m_nNextCharaId);
          EXPECT_EQ(past ? 0u : 1u, StageObjects().CharasAlive());
        }
      }
    }
  }
}

TEST_F(SummonTest, TheLockFollowsTheOldSwitch) {
  // A locked block whose conditions fail: the old summon respects the lock anyway.
  cEdBlock hidden = m_Block;
  hidden.m_sGraphic = 5;
  hidden.m_bSummonLock = 1;
  hidden.m_vCond.resize(1);
  hidden.m_vCond[0].m_cKind = kCondCommonVar;
  hidden.m_vCond[0].m_nValue = 1;  // common variable 0 = 1: does not hold
  for (int old = 0; old < 2; ++old) {
    g_SystemData.m_bCompatBlockSummon = old;
    StageObjects().m_BlockMap.SetBlock(CellIndex(6, 6), hidden);
    Summon(6, 6, 0);
    EXPECT_EQ(old ? 5 : 9, GraphicAt(6, 6)) << old;
  }
  // A locked block that shows stops the summon either way.
  hidden.m_vCond.clear();
  for (int old = 0; old < 2; ++old) {
    g_SystemData.m_bCompatBlockSummon = old;
    StageObjects().m_BlockMap.SetBlock(CellIndex(6, 6), hidden);
    Summon(6, 6, 0);
    EXPECT_EQ(5, GraphicAt(6, 6)) << old;
  }
}

TEST_F(SummonTest, KindsEraseSummonAndToggleOncePerCommand) {
  Summon(7, 7, 0);
  EXPECT_EQ(9, GraphicAt(7, 7));
  Summon(7, 7, 1);
  EXPECT_EQ(0, GraphicAt(7, 7));
  m_pScene->m_vnToggledCells.clear();
  Summon(7, 7, 2);
  Summon(7, 7, 2);  // the same command: the cell stays toggled once
  EXPECT_EQ(9, GraphicAt(7, 7));
  m_pScene->m_vnToggledCells.clear();
  Summon(7, 7, 2);
  EXPECT_EQ(0, GraphicAt(7, 7));
  Summon(7, 7, 5);  // unknown kind
  EXPECT_EQ(0, GraphicAt(7, 7));
}

// A character summon fired while the stage is at its bound makes nothing and tries nothing (its
// formation is not run), and the report log has its line once, also when the bound was met
// exactly by the summons before it, which refused nothing.
TEST_F(SummonTest, ASummonAtTheBoundTriesNothingAndItsLineIsWrittenOnce) {
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  const cEdChara record = Chara(0, 0, kOperatedByComputer);
  g_Stage.m_vPaletteChara = {cEdChara(), record};
  StageObjects().SetStageBound(2);
  m_pScene->SummonChara(At(14), At(5), 2, 1, m_Detail, record, m_pScene->m_nNextCharaId);
  m_pScene->SummonChara(At(16), At(5), 2, 1, m_Detail, record, m_pScene->m_nNextCharaId);
  ASSERT_EQ(2u, StageObjects().CharasAlive());
  EXPECT_TRUE(test::ReadLines(dir.File("report.txt")).empty());
  cEdCommand command;
  command.m_cTable = kTableMove;
  command.m_cKind = static_cast<char>(kMoveSummonChara);
  command.m_pShot = std::make_shared<cEdShot>();
  command.m_pShot->m_cCount = 1;
  command.m_pShot->m_cSummonPalette = 1;
  command.m_pShot->m_sSummonIndex = 1;
  cRunningCommand run;
  run.m_pCommand = &command;
  const int32_t id = m_pScene->m_nNextCharaId;
  for (int firing = 0; firing < 3; ++firing) FireCharaSummons(StageObjects().m_Heroes[0], run, *command.m_pShot);
  EXPECT_EQ(2u, StageObjects().CharasAlive());
  EXPECT_EQ(id, m_pScene->m_nNextCharaId);
  const std::vector<std::string> log = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(1u, log.size());
  EXPECT_NE(std::string::npos, log[0].find("キャラが上限の 2 個に達しました")) << log[0];
}

// A toggling block summon toggles a cell once a firing, though its formation reaches the cell
// twice (two rows of a 落雷 stacked on the hero), and the next firing toggles it back.
TEST_F(SummonTest, AToggleSummonTogglesItsCellOnceAFiringAndAgainTheNext) {
  cEdCommand command;
  command.m_cTable = kTableMove;
  command.m_cKind = static_cast<char>(kMoveSummonBlock);
  command.m_pShot = std::make_shared<cEdShot>();
  cEdShot& d = *command.m_pShot;
  d.m_cFormation = 3;  // 落雷
  d.m_cDirection = 7;
  d.m_cCount = 1;
  d.m_sFormationParam[0] = 1;
  d.m_sFormationParam[1] = 2;  // two rows, no gap between them
  d.m_sFormationParam[2] = 0;
  d.m_cAimObject = 2;  // on the user
  d.m_cBlockSummonType = 2;
  d.m_cSummonPalette = 1;
  d.m_sSummonIndex = 1;
  g_Stage.m_vPaletteBlock = {cEdBlock(), m_Block};
  cRunningCommand run;
  run.m_pCommand = &command;
  cHero& hero = StageObjects().m_Heroes[0];
  const auto filled = [] {
    std::vector<int> cells;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 40; ++x)
        if (GraphicAt(x, y) == 9) cells.push_back(CellIndex(x, y));
    return cells;
  };
  const std::vector<int> before = filled();
  FireBlockSummons(hero, run, d);
  const std::vector<int> toggled = filled();
  EXPECT_EQ(before.size() + 1, toggled.size());
  FireBlockSummons(hero, run, d);
  EXPECT_EQ(before, filled());
}

// A summon reaches 640 dots past any edge of the world (its offsets): the first and last cells
// of the world on each side take the block; a cell beyond them does nothing at all (no block
// anywhere, nothing kept for the state hash, nothing that asks the game to close).
TEST_F(SummonTest, SummonsAtTheMapEdges) {
  const int first = -kMarginCells, lastX = 40 + kMarginCells - 1, lastY = 15 + kMarginCells - 1;
  const struct {
    int x, y;
    bool inside;
  } cases[] = {
      {first, first, true},     {lastX, first, true},    {first, lastY, true},     {lastX, lastY, true},
      {first - 1, 5, false},    {lastX + 1, 5, false},   {5, first - 1, false},    {5, lastY + 1, false},
      {first - 20, 5, false},   {lastX + 20, 5, false},  {5, first - 20, false},   {5, lastY + 20, false},
      {lastX + 1, lastY, false}, {first - 1, first, false},
  };
  cCloseCounter closes;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    for (int kind = 0; kind < 3; ++kind) {
      m_pScene->m_vnToggledCells.clear();
      const uint64_t before = HashPlayState();
      Summon(c.x, c.y, kind);
      if (c.inside) {
        EXPECT_EQ(kind == 1 ? 0 : 9, GraphicAt(c.x, c.y)) << kind;
        Summon(c.x, c.y, 1);
      } else {
        EXPECT_EQ(before, HashPlayState()) << kind;
      }
    }
  }
  // Positions that are no number of the world at all.
  const uint64_t before = HashPlayState();
  for (double v : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
    m_pScene->SummonBlock(v, At(5), m_Detail, m_Block);
    m_pScene->SummonBlock(At(5), v, m_Detail, m_Block);
  }
  EXPECT_EQ(before, HashPlayState());
  EXPECT_EQ(0, closes.Closes());
}

TEST_F(SummonTest, AFailSwitchRestoresTheCellButTheHeroStillGetsItsGrace) {
  cHero& hero = StageObjects().m_Heroes[0];
  const int cx = static_cast<int>(hero.m_dX) / 32 - kMarginCells;
  const int cy = static_cast<int>(hero.m_dY) / 32 - kMarginCells;
  cEdBlock old = m_Block;
  old.m_sGraphic = 0;
  m_Detail.m_bFailIfHero = 1;
  hero.m_nCrushGrace = 0;
  Summon(cx, cy, 0);
  EXPECT_EQ(0, GraphicAt(cx, cy));
  EXPECT_EQ(2, hero.m_nCrushGrace);
  // Without the switch the block goes in and the hero is spared for two passes.
  m_Detail.m_bFailIfHero = 0;
  hero.m_nCrushGrace = 0;
  Summon(cx, cy, 0);
  EXPECT_EQ(9, GraphicAt(cx, cy));
  EXPECT_EQ(2, hero.m_nCrushGrace);
}

}  // namespace

namespace {

// The sample's first stage set up as the game sets it up, twice: the same run-time stage each
// time, every character in its faction list and every item placed alone or carried.
TEST(SampleStageSetupTest, TheSampleStageSetsUpAndARetryGivesTheSameState) {
  test::cSampleBench sample("data\\stgq\\stage1.stgq_677");
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  bench::cPlayBench& play = sample.Play();
  g_SystemData.m_bReplaySaveKeys = 0;  // the attempts share their seed
  cStageScene scene;
  g_pStageScene = &scene;
  scene.SetStage(0, 1);
  const uint64_t first = HashPlayState();
  const cPlayStateDump dump = DumpPlayState();

  ASSERT_EQ(1u, StageObjects().m_Heroes.size());
  const cEdChara& heroRecord = g_Stage.m_vChara[static_cast<size_t>(g_Stage.FindHero())];
  EXPECT_EQ((heroRecord.m_sX + 10) * 32, static_cast<int>(StageObjects().m_Heroes[0].m_dX) & ~31);
  size_t carried = 0, factionTotal = 0;
  int serial = 1;
  for (cNpcChara& npc : StageObjects().m_Charas) {
    EXPECT_EQ(serial++, npc.m_nSerial);
    if (npc.GetDropItem()) ++carried;
  }
  for (const auto& list : scene.m_Objects.m_CharaByFaction) factionTotal += list.size();
  EXPECT_EQ(StageObjects().m_Charas.size() + 1, factionTotal);
  EXPECT_FALSE(StageObjects().m_Charas.empty());
  EXPECT_LE(StageObjects().m_Items.size(), g_Stage.m_vItem.size());
  EXPECT_EQ(0, play.Requests().Closes());
  EXPECT_EQ(0, play.CloseMessages());

  scene.SetStage(1, 0);
  EXPECT_EQ("", FirstDifference(dump, DumpPlayState()));
  EXPECT_EQ(first, HashPlayState());
}

}  // namespace
