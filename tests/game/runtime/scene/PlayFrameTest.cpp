// The play frame: the time limit and the clear time, the exits of a frame (held buttons, the
// hero's death checks, off-screen vanishing, characters dying of their own flows), summons onto
// block characters within a frame, and the sample's first stage played from a key script,
// repeated and replayed from its record.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ErrorBoxLog.h"
#include "FlowFixture.h"
#include "PlayBench.h"
#include "RecordingRequestSink.h"
#include "RestingPlay.h"
#include "SampleBench.h"
#include "StageSetupFixture.h"
#include "TestSupport.h"
#include "foundation/FrameTiming.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/SaveData.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/objects/DisplayObject.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/behaviour/ItemCommands.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/behaviour/PresentationCommands.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Block.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Item.h"
#include "model/Move.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

using bench::cKeyStep;

// The set-up's stage with a floor on row 6 under the hero, its scene in the play state.
class PlayFrameTest : public test::StageSetupFixture {
 protected:
  void SetUp() override {
    StageSetupFixture::SetUp();
    m_nSavedDeathEffect = g_SystemData.m_bStatusDeathEffect;
    m_nSavedSubSteps = g_Stage.m_nSubSteps;
    g_SystemData.m_bStatusDeathEffect = 0;
    for (int x = 0; x < 40; ++x) AddBlock(x, 6);
  }
  void TearDown() override {
    g_SystemData.m_bStatusDeathEffect = m_nSavedDeathEffect;
    g_Stage.m_nSubSteps = m_nSavedSubSteps;
    g_ReplayBuffer0.Clear();
    StageSetupFixture::TearDown();
  }

  static void AddBlock(int x, int y) {
    cEdBlock block;
    block.m_sGraphic = 4;
    block.m_cType = kBlockSolid;
    block.m_sX = static_cast<int16_t>(x);
    block.m_sY = static_cast<int16_t>(y);
    g_Stage.m_vBlock.push_back(block);
  }
  void Start() {
    Set();
    m_pScene->m_nState = kStagePlay;
  }
  // Started with one logic sub-step a frame, so that a frame's end shows its first sub-step; the
  // stage's two characters, in list order.
  std::pair<cNpcChara*, cNpcChara*> StartOneSubStep() {
    Start();
    g_Stage.m_nSubSteps = 1;
    EXPECT_EQ(2u, StageObjects().m_Charas.size());
    return {&StageObjects().m_Charas.front(), &StageObjects().m_Charas.back()};
  }
  // The system sounds asked for since the last call.
  std::vector<int> Sounds() {
    std::vector<int> sounds;
    for (const bench::cRecordedRequest& r : m_Sink.Requests())
      if (r.request == kRequestSound) sounds.push_back(static_cast<int>(r.wParam));
    m_Sink.Clear();
    return sounds;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_pScene->PlayFrame();
  }
  // An appearance condition: within 32 pixels of its target, centre to centre.
  static cEdCond CloseToTarget() {
    cEdCond close;
    close.m_cKind = kCondDistance;
    close.m_cSubject = 1;    // its target
    close.m_cDistShape = 6;  // centre to centre
    close.m_nValue = 2;      // 32 pixels
    close.m_cCompare = 0;    // within
    return close;
  }
  // `watcher`, earlier 6 cells from `target` and later in the list, appears within 32 pixels of
  // it (CloseToTarget): moved from outside between two frames of one sub-step to 16 pixels from
  // it, the target is found where it was in the first and where it is in the second.
  void ExpectTheDistanceReadsTheRectangleTheLastStartLeft(cNpcChara& target, cNpcChara& watcher) {
    watcher.SetTarget(&target);
    m_pScene->PlayFrame();
    ASSERT_EQ(1, target.m_bActive);
    ASSERT_EQ(0, watcher.m_bAppeared);  // 6 cells apart
    StageObjects().Wake(target);
    const double by = watcher.m_dX - target.m_dX - 16;
    target.m_dX += by;
    target.m_dRight += by;
    m_pScene->PlayFrame();
    EXPECT_EQ(0, watcher.m_bAppeared) << "the walk reads the rectangle the target took before it moved";
    m_pScene->PlayFrame();
    EXPECT_EQ(1, watcher.m_bAppeared) << "the start after it took the one where it stands";
  }

  int m_nSavedDeathEffect = 0;
  int m_nSavedSubSteps = 0;
};

TEST_F(PlayFrameTest, TheTimeLimitMovesOnEverySixtiethCallAndStaysWithinItsRange) {
  cStageScene& s = *m_pScene;
  s.m_bNoTimeLimit = 1;
  FrameCounter(0, 0);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(0, s.CountDownTimeLimit(-1));
  EXPECT_EQ(1, FrameCounter(2, 0));  // the counter did not move

  s.m_bNoTimeLimit = 0;
  s.m_nTimeLeft = 997;
  for (int i = 1; i < 60; ++i) ASSERT_EQ(0, s.CountDownTimeLimit(5));
  EXPECT_EQ(997, s.m_nTimeLeft);
  EXPECT_EQ(0, s.CountDownTimeLimit(5));
  EXPECT_EQ(999, s.m_nTimeLeft);

  s.m_nTimeLeft = 1;
  for (int i = 1; i < 60; ++i) ASSERT_EQ(0, s.CountDownTimeLimit(-1));
  EXPECT_EQ(1, s.CountDownTimeLimit(-1));
  EXPECT_EQ(0, s.m_nTimeLeft);
  // At 0 every 60th call reports it again.
  for (int i = 1; i < 60; ++i) ASSERT_EQ(0, s.CountDownTimeLimit(-1));
  EXPECT_EQ(1, s.CountDownTimeLimit(-1));
  EXPECT_EQ(0, s.m_nTimeLeft);
}

TEST_F(PlayFrameTest, RunningOutOfTimeKillsTheHeroWithSoundEightAndRunsNoLogicThatFrame) {
  g_Stage.m_bTimeLimit = 1;
  g_Stage.m_nTimeLimit = 1;
  Start();
  cStageScene& s = *m_pScene;
  Frames(59);
  EXPECT_EQ(59, s.m_nSubStepTotal);
  EXPECT_EQ(0, StageObjects().m_Heroes[0].m_bDying);
  EXPECT_EQ(1, s.m_nTimeLeft);
  Sounds();
  Frames(1);
  EXPECT_EQ(0, s.m_nTimeLeft);
  EXPECT_EQ(1, StageObjects().m_Heroes[0].m_bDying);
  EXPECT_EQ(59, s.m_nSubStepTotal);  // no sub-step in the frame the time ran out
  EXPECT_EQ(std::vector<int>({8}), Sounds());
  // While the hero is dying the frames go on, and the time no longer ends them.
  Frames(20);
  EXPECT_EQ(79, s.m_nSubStepTotal);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(kStagePlay, s.m_nState);
}

TEST_F(PlayFrameTest, TheClearTimeCountsHundredthsAtSixtyFramesWhateverTheRateAndStops) {
  g_Stage.m_nFrameRate = 30;
  Start();
  cStageScene& s = *m_pScene;
  for (int i = 0; i < 60; ++i) s.CountClearTime();
  EXPECT_EQ(100, s.m_nClearTime);
  s.CountClearTime();
  EXPECT_EQ(101, s.m_nClearTime);  // 61 x 100 / 60

  s.m_nPlayFrames = 359998;
  s.m_nClearTime = 599996;
  s.CountClearTime();
  EXPECT_EQ(599998, s.m_nClearTime);
  s.CountClearTime();
  EXPECT_EQ(599999, s.m_nClearTime);  // 600000 held at the top
  EXPECT_EQ(360000, s.m_nPlayFrames);
  s.CountClearTime();
  EXPECT_EQ(599999, s.m_nClearTime);
  EXPECT_EQ(360000, s.m_nPlayFrames);
  // The frame counts it too.
  s.m_nPlayFrames = s.m_nClearTime = 0;
  Frames(3);
  EXPECT_EQ(5, s.m_nClearTime);
}

TEST_F(PlayFrameTest, ButtonsHeldThroughAWaitCountOnlyOnceAllAreReleasedAndRecordAsSeen) {
  g_SystemData.m_bReplaySaveKeys = 1;
  Start();
  cStageScene& s = *m_pScene;
  cInputState& input = g_InputStates[0];
  s.m_bHoldButtons = 1;
  struct Case {
    uint16_t buttons;
    uint16_t seen;
    int hold;
  };
  // Held, held, let go, pressed again.
  const Case cases[] = {{1, 0, 1}, {3, 0, 1}, {0, 0, 0}, {2, 2, 0}};
  for (const Case& c : cases) {
    input.m_wDir = kDirRight;
    input.m_wButtons = c.buttons;
    s.PlayFrame();
    EXPECT_EQ(c.seen, input.m_wButtons) << c.buttons;
    EXPECT_EQ(c.hold, s.m_bHoldButtons) << c.buttons;
  }
  // The record holds what the frame saw.
  g_ReplayBuffer0.Rewind();
  for (const Case& c : cases) {
    uint16_t dir = 0, buttons = 0;
    ASSERT_EQ(0, g_ReplayBuffer0.Play(dir, buttons));
    EXPECT_EQ(kDirRight, dir);
    EXPECT_EQ(c.seen, buttons);
  }
  uint16_t dir = 0, buttons = 0;
  EXPECT_EQ(1, g_ReplayBuffer0.Play(dir, buttons));

  // The hero's flows may block either half of the input for a frame.
  StageObjects().m_Heroes[0].m_bDirInputBlocked = 1;
  input.m_wDir = kDirLeft;
  input.m_wButtons = 4;
  s.PlayFrame();
  EXPECT_EQ(0, input.m_wDir);
  EXPECT_EQ(kKeypadNone, input.m_nKeypad);
  EXPECT_EQ(4, input.m_wButtons);
  EXPECT_EQ(0, StageObjects().m_Heroes[0].m_bDirInputBlocked);  // cleared by its flow pass
  g_ReplayBuffer0.Clear();
}

class BoundsTest : public PlayFrameTest {
 protected:
  // A character of the stage palette (entry 1) that summons itself onto its own place every
  // 0.1 s: without a bound its number doubles with every firing.
  static cEdChara SelfSummoner() {
    cEdChara summoner = Chara(5, 5, kOperatedByComputer);
    summoner.m_vFlow = {bench::RepeatedFiringFlow(kMoveSummonChara, SummonOf(1))};
    return summoner;
  }
  // A summon of stage palette character `entry` from the user's centre.
  static cEdShot SummonOf(int entry) {
    cEdShot d;
    d.m_cCount = 1;
    d.m_cFormation = 4;  // the burst: from the user's centre
    d.m_cDirection = 0;
    d.m_cSummonPalette = 1;
    d.m_sSummonIndex = static_cast<int16_t>(entry);
    d.m_cFactionMode = 0;
    return d;
  }
  // 20 turrets on the screen (in place of the fixture's self-summoner), each putting `summoned`
  // (stage palette character 2) 640 dots to its right every 0.1 s.
  static void TurretsSummonOffTheScreen(const cEdChara& summoned) {
    cEdShot d = SummonOf(2);
    d.m_sOffsetX = 640;
    d.m_bMirrorX = 0;
    cEdChara turret = Chara(0, 5, kOperatedByComputer);
    turret.m_vFlow = {bench::RepeatedFiringFlow(kMoveSummonChara, d)};
    g_Stage.m_vPaletteChara = {cEdChara(), turret, summoned};
    for (int k = 0; k < 20; ++k) {
      turret.m_sX = static_cast<int16_t>(4 + k / 2);
      turret.m_sY = static_cast<int16_t>(4 + k % 2);
      if (k == 0)
        g_Stage.m_vChara[g_Stage.m_vChara.size() - 1] = turret;
      else
        g_Stage.m_vChara.push_back(turret);
    }
  }
  void SetUp() override {
    PlayFrameTest::SetUp();
    ASSERT_EQ(1, InitReportLog(m_Dir.File("report.txt").c_str()));
    const cEdChara summoner = SelfSummoner();
    g_Stage.m_vPaletteChara = {cEdChara(), summoner};
    g_Stage.m_vChara.push_back(summoner);
  }
  std::vector<std::string> ReportLines() const { return test::ReadLines(m_Dir.File("report.txt")); }

  test::TempDir m_Dir;
};

// The self-summoning character stops at the bound of its stage (40 x 15 cells: 600 characters):
// 300 frames, 50 firings, and one report-log line for the attempt; a retry starts afresh.
TEST_F(BoundsTest, ASelfSummoningCharacterStopsAtTheStagesBound) {
  Start();
  EXPECT_EQ(600u, m_pScene->m_Objects.StageBound());
  Frames(300);
  EXPECT_EQ(600u, m_pScene->m_Objects.CharasAlive());
  // The hero took serial 0, the 600 characters 1 to 600: none that was not made took one.
  EXPECT_EQ(601, m_pScene->m_nNextCharaId);
  std::vector<std::string> lines = ReportLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("キャラが上限の 600 個に達しました")) << lines[0];
  Start();
  Frames(120);
  EXPECT_EQ(600u, m_pScene->m_Objects.CharasAlive());
  EXPECT_EQ(2u, ReportLines().size());
}

// On a stage of 128 x 48 cells (a bound of 6 144 characters) the self-summons stand on the
// screen, every one acting: they stop at the bound on acting summons, exactly (the ones a firing
// makes on the screen count at once: the firing that would double them past the bound is cut
// short; the placed summoner is not counted), with one report-log line for the attempt; at the
// bound they go on acting.
TEST_F(BoundsTest, ASummonChainOnALargeStageStopsAtTheActingBound) {
  g_Stage.m_nWidth = 128;
  g_Stage.m_nHeight = 48;
  Start();
  int frames = 0;
  while (!m_pScene->m_Objects.AwakeFull() && frames < 300) {
    m_pScene->PlayFrame();
    ++frames;
  }
  Frames(60);
  EXPECT_EQ(kAwakeBound + 1, m_pScene->m_Objects.CharasAlive());
  EXPECT_EQ(kAwakeBound, m_pScene->m_Objects.AwakeSummoned());
  size_t acting = 0;
  for (const cNpcChara& c : m_pScene->m_Objects.m_Charas) acting += c.m_bActive ? 1 : 0;
  EXPECT_EQ(kAwakeBound + 1, acting);
  const std::vector<std::string> lines = ReportLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("召喚された休止していないキャラが上限の " + std::to_string(kAwakeBound) + " 個に達しました"))
      << lines[0];
}

// The characters the stage places are its maker's design and leave the summons their room:
// beside 1 200 placed characters acting wherever they stand ("全範囲"), a turret's summon of one
// character every 0.1 s comes each time, and nothing is refused.
TEST_F(BoundsTest, PlacedCharactersActingLeaveRoomForSummons) {
  g_Stage.m_nWidth = 128;
  g_Stage.m_nHeight = 48;
  cEdChara placed = Chara(0, 0, kOperatedByComputer);
  placed.m_cActionRange = 3;  // 全範囲
  placed.m_cFlying = kFlightPass;
  cEdChara turret = Chara(6, 5, kOperatedByComputer);
  turret.m_cFlying = kFlightPass;
  turret.m_vFlow = {bench::RepeatedFiringFlow(kMoveSummonChara, SummonOf(2))};
  cEdChara minion = Chara(0, 0, kOperatedByComputer);
  minion.m_cFlying = kFlightPass;
  g_Stage.m_vPaletteChara = {cEdChara(), turret, minion};
  g_Stage.m_vChara[g_Stage.m_vChara.size() - 1] = turret;  // in place of the fixture's self-summoner
  for (int n = 0; n < 1200; ++n) {
    placed.m_sX = static_cast<int16_t>(30 + n % 90);
    placed.m_sY = static_cast<int16_t>(2 + 3 * (n / 90));
    g_Stage.m_vChara.push_back(placed);
  }
  Start();
  Frames(24);  // four firings: at the first frame, then every 6 frames
  EXPECT_EQ(1201u + 4u, m_pScene->m_Objects.CharasAlive());
  EXPECT_EQ(4u, m_pScene->m_Objects.AwakeSummoned());
  EXPECT_TRUE(ReportLines().empty());
}

// Summons that land off the screen, out of their action range, rest and do not count as awake:
// 20 turrets on the screen, each putting a character of 32 clones 640 dots to its right every
// 0.1 s, pile it up past the awake bound while the 20 (placed, so not counted) act, none of the
// pile counts once it rests, and nothing is refused.
TEST_F(BoundsTest, APileSummonedOffTheScreenGrowsPastTheActingBound) {
  g_Stage.m_nWidth = 128;
  g_Stage.m_nHeight = 48;
  for (int x = 40; x < 128; ++x) AddBlock(x, 6);
  cEdChara piled = Chara(0, 0, kOperatedByComputer);
  piled.m_cCloneCount = 32;
  TurretsSummonOffTheScreen(piled);
  Start();
  int frames = 0;
  while (m_pScene->m_Objects.CharasAlive() < kAwakeBound + 1000 && frames < 300) {
    m_pScene->PlayFrame();
    ++frames;
  }
  EXPECT_GE(m_pScene->m_Objects.CharasAlive(), kAwakeBound + 1000);
  // The last firing's summons count as awake until a walk finds them resting, two frames on (the
  // next firing is four frames later).
  m_pScene->PlayFrame();
  m_pScene->PlayFrame();
  EXPECT_EQ(0u, m_pScene->m_Objects.AwakeSummoned());
  size_t acting = 0;
  for (const cNpcChara& c : m_pScene->m_Objects.m_Charas) acting += c.m_bActive ? 1 : 0;
  EXPECT_EQ(20u, acting);
  EXPECT_GT(m_pScene->m_Objects.m_Resting.Charas().Filed(), kAwakeBound);
  EXPECT_TRUE(ReportLines().empty());
}

// Summons that stay awake off the screen without acting count all the same: 20 turrets on the
// screen, each putting a character of 32 clones 640 dots to its right every 0.1 s whose
// appearance asks a condition that never holds and is asked of each one every walk (its HP over
// a random number beyond any HP, each asking a draw: so it neither acts nor rests), stop at the bound
// on awake summons, exactly, with one report-log line for the attempt; and so do items a summon
// puts on the screen, where they stay awake, beside summoned items that rest off the screen.
TEST_F(BoundsTest, SummonsThatStayAwakeWithoutActingStopAtTheAwakeBound) {
  g_Stage.m_nWidth = 128;
  g_Stage.m_nHeight = 48;
  const cEdCond never = test::HpAgainstRandom(4, 1000000, 1000001);
  cEdChara gated = Chara(0, 0, kOperatedByComputer);
  gated.m_cCloneCount = 32;
  gated.m_vCond = {never};
  TurretsSummonOffTheScreen(gated);
  Start();
  Frames(300);
  EXPECT_EQ(kAwakeBound, m_pScene->m_Objects.AwakeSummoned());
  EXPECT_EQ(kAwakeBound + 20, m_pScene->m_Objects.CharasAlive());
  std::vector<std::string> lines = ReportLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos,
            lines[0].find("召喚された休止していないキャラが上限の " + std::to_string(kAwakeBound) + " 個に達しました"))
      << lines[0];

  // Items: of the same turrets, one puts a burst of 40 on the screen every 0.1 s, three more put
  // theirs far off it, all with a life time of 999.9 s; the others summon nothing.
  cEdShot items = SummonOf(1);
  items.m_cCount = 40;
  items.m_bUseRange = 1;
  items.m_sRange = 9999;
  cEdShot offScreen = items;
  offScreen.m_sOffsetX = 1600;
  offScreen.m_bMirrorX = 0;
  g_Stage.m_vPaletteItem = {cEdItem(), Item(0, 0)};
  for (size_t k = 0; k < 20; ++k) {
    std::vector<cEdFlow>& flows = g_Stage.m_vChara[g_Stage.m_vChara.size() - 20 + k].m_vFlow;
    flows.clear();
    if (k < 4) flows.push_back(bench::RepeatedFiringFlow(kMoveSummonItem, k < 1 ? items : offScreen));
  }
  Start();
  Frames(300);
  EXPECT_EQ(kAwakeBound, m_pScene->m_Objects.AwakeSummonedItems());
  EXPECT_GT(m_pScene->m_Objects.ItemsAlive(), kAwakeBound + 2000) << "the ones off the screen rest";
  EXPECT_GT(m_pScene->m_Objects.m_Resting.Items().Filed(), 2000u);
  lines = ReportLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_NE(std::string::npos,
            lines[1].find("召喚された休止していないアイテムが上限の " + std::to_string(kAwakeBound) + " 個に達しました"))
      << lines[1];
}

// The self-summons with the summon dialog's sound ("効果音" 1): hundreds of characters firing in
// one frame ask the main window once, for that sound once (a frame's sounds go together at its
// end); once the stage is at its bound a summon makes nothing and asks for no sound.
TEST_F(BoundsTest, AFrameOfManyFiringsHandsItsSoundOverOnceAndNoneAtTheBound) {
  for (cEdChara* c : {&g_Stage.m_vPaletteChara[1], &g_Stage.m_vChara[g_Stage.m_vChara.size() - 1]})
    c->m_vFlow[0].m_vCommand[0].m_sSound = 1;
  Start();
  size_t mostFiring = 0;
  int framesAtBound = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const size_t before = m_pScene->m_Objects.CharasAlive();
    m_Sink.Clear();
    m_pScene->Run();
    const size_t after = m_pScene->m_Objects.CharasAlive();
    const std::vector<bench::cRecordedRequest>& requests = m_Sink.Requests();
    if (before == 600) {
      ++framesAtBound;
      EXPECT_TRUE(requests.empty()) << frame;
    } else if (after > before) {
      mostFiring = std::max(mostFiring, before);
      ASSERT_EQ(1u, requests.size()) << frame << ": " << before << " characters fired";
      EXPECT_EQ(kRequestFrameSounds, requests[0].request);
      EXPECT_EQ(std::vector<int>({16 + 1}), requests[0].sounds);
    } else {
      EXPECT_TRUE(requests.empty()) << frame;
    }
  }
  EXPECT_GT(mostFiring, 500u);  // characters on the stage in a frame in which they fired
  EXPECT_GT(framesAtBound, 30);
  EXPECT_EQ(600u, m_pScene->m_Objects.CharasAlive());
}

// The hero of a test play dying among the self-summons at the stage's bound: nothing acts while
// it dies, its death runs out in the frames after it (a second after its death effect), and the
// stage starts again with the placed characters alone; twice.
TEST_F(BoundsTest, AHeroDyingAtTheBoundIsFollowedByTheRestart) {
  m_Values.m_bTestPlay = 1;
  g_StageSettings = g_Stage;  // what a restart takes the stage's settings from
  Start();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    m_pScene->m_nState = kStagePlay;
    Frames(300);
    ASSERT_EQ(600u, m_pScene->m_Objects.CharasAlive());
    m_pScene->MissEnding();
    ASSERT_TRUE(StageObjects().m_Heroes[0].m_bDying);
    int frames = 0;
    while (m_pScene->m_nState == kStagePlay && frames < 600) {
      m_pScene->PlayFrame();
      ++frames;
      if (m_pScene->m_nState == kStagePlay) {
        ASSERT_EQ(600u, m_pScene->m_Objects.CharasAlive()) << frames;
      }
    }
    EXPECT_EQ(kStageStartBanner, m_pScene->m_nState);
    EXPECT_EQ(g_Stage.m_nFrameRate + 1, frames);
    EXPECT_FALSE(StageObjects().m_Heroes[0].m_bDying);
    EXPECT_EQ(1u, m_pScene->m_Objects.CharasAlive());
  }
  m_Values.m_bTestPlay = 0;
}

// Memory that runs out during a frame (std::bad_alloc from an injected allocator) ends the
// stage, not the program: the stage's objects are gone, the box and one line tell why, and the
// player is back where the stage was started.
TEST_F(BoundsTest, AnAllocationFailureInAFrameEndsTheStageWithTheBox) {
  struct Case {
    const char* name;
    int playMode, gameKind, testPlay;
    int scene;  // the scene asked for, -1: none
    int closes, missReturn;
  };
  const Case cases[] = {
      {"free play", 3, kGameFree, 0, kTitleSceneId, 0, 0},
      {"story", 0, kGameStory, 0, kWorldMapSceneId, 0, 1},
      {"challenge", 2, kGameChallenge, 0, kStageSelectSceneId, 0, 0},
      {"replay", kPlayModeReplay, kGameStory, 0, kTitleSceneId, 0, 0},
      {"test play", 3, kGameFree, 1, -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frames play live; the failure comes in the case's mode.
    m_Values.m_nPlayMode = 3;
    m_Values.m_nGameKind = c.gameKind;
    m_Values.m_bTestPlay = c.testPlay;
    m_Values.m_nRequestedScene = -1;
    m_Values.m_nStageLeft = 0;
    g_PlayState.m_bMissReturn = 0;
    m_Sink.Clear();
    ASSERT_EQ(1, InitReportLog(m_Dir.File("report.txt").c_str()));
    Start();
    int adds = 0;
    m_pScene->m_Objects.m_AllocationProbe = [&adds, this, &c] {
      if (++adds < 3) return;
      m_Values.m_nPlayMode = c.playMode;
      throw std::bad_alloc();
    };
    test::cErrorBoxLog boxes;
    for (int frame = 0; frame < 60 && m_pScene->m_nState != -1; ++frame) m_pScene->Run();
    m_pScene->m_Objects.m_AllocationProbe = nullptr;
    EXPECT_EQ(-1, m_pScene->m_nState);
    EXPECT_EQ(std::vector<std::string>{"メモリが不足しています！"}, boxes.Texts());
    EXPECT_EQ(1u, ReportLines().size());
    EXPECT_TRUE(m_pScene->m_Objects.m_Charas.empty() && m_pScene->m_Objects.m_Heroes.empty());
    EXPECT_EQ(c.scene, m_Values.m_nRequestedScene);
    EXPECT_EQ(c.testPlay ? 0 : 1, m_Values.m_nStageLeft);
    EXPECT_EQ(c.closes, m_Sink.Closes());
    EXPECT_EQ(c.missReturn, g_PlayState.m_bMissReturn);
  }
  m_Values.m_bTestPlay = 0;
  g_PlayState.m_bMissReturn = 0;
}

// Memory that runs out inside a wait's loop, on the loop's own thread, ends the stage as a
// failure of the frame does: the box, one line, the player back at the title; the program goes on.
TEST_F(BoundsTest, AnAllocationFailureInAWaitsLoopEndsTheStageNotTheProgram) {
  m_Values.m_nPlayMode = 3;
  m_Values.m_nGameKind = kGameFree;
  m_Values.m_bTestPlay = 0;
  m_Values.m_nRequestedScene = -1;
  m_Values.m_nStageLeft = 0;
  const cEdCommand wait = test::FlowFixture::ItemCommand(kFlowCmdGameWait, {1});
  g_Stage.m_vChara[0].m_vFlow = {test::FlowFixture::Flow(kTriggerAlways, {wait})};
  SetPauseLoopProc([](cStagePlay&) -> int { throw std::bad_alloc(); });
  Start();
  test::cErrorBoxLog boxes;
  for (int frame = 0; frame < 10 && m_pScene->m_nState != -1; ++frame) m_pScene->Run();
  SetPauseLoopProc(nullptr);
  EXPECT_EQ(-1, m_pScene->m_nState);
  EXPECT_EQ(std::vector<std::string>{"メモリが不足しています！"}, boxes.Texts());
  EXPECT_EQ(1u, ReportLines().size());
  EXPECT_EQ(kTitleSceneId, m_Values.m_nRequestedScene);
  EXPECT_EQ(1, m_Values.m_nStageLeft);
}

// A coin of the common palette that adds 10 to the score and takes item 5, whose flow change
// gives the hero 常時 flows that take item 5 again: each run of such a flow changes the hero's
// flows once more. The hero takes the coin on a stage of 10 sub-steps with a time limit of 300;
// the play goes on for a second (every sub-step of every frame runs, the time runs on) with
// the hero's flows and the item icons over it bounded, and the report log says once what was
// refused.
// - 追加 of one such flow: each run adds one more, the flows growing elevenfold a frame: the hero
//   holds at most kMaxHeldFlows.
// - 変更 of all the hero's flows (ID 0) for 100 of them: each run removes and builds 100, 100
//   times a sub-step; the flow changes of a frame add at most kMaxFlowsAddedInFrame flows.
TEST_F(BoundsTest, FlowsThatTakeTheItemAddingThemStopAtTheBoundsOnFlows) {
  const std::vector<cEdItem> saved = g_CommonPalette.m_vItem;
  cEdCommand takeItem5 = test::FlowFixture::Command(kMoveGetItem, 0);
  takeItem5.m_vnParam = {0, 5};  // the common palette's item 5
  const cEdFlow taking = test::FlowFixture::Flow(kTriggerAlways, {takeItem5});
  cEdItem coin = Item(2, 5);  // where the hero stands
  std::vector<int32_t> addScore = {0, 0, 0, 2, 3, 1, 0, 10};  // システムの スコア ＋ 10
  addScore.resize(static_cast<size_t>(CommandParamCount(kTableFlow, kFlowCmdStatus)));
  coin.m_vCommand = {test::FlowFixture::ItemCommand(kFlowCmdStatus, addScore),
                     test::FlowFixture::ItemCommand(kFlowCmdGetItem, {0, 5})};
  const struct {
    const char* name;
    std::vector<int32_t> change;  // operation, flow ID
    size_t copies;                // of the flow in the change
    size_t flows;                 // the hero holds in the end
    const char* line;
  } cases[] = {
      {"追加 of a flow taking the item", {0, 0}, 1, static_cast<size_t>(kMaxHeldFlows),
       "キャラのフローが上限の 1000 個を超えるため、フローの変更が行われませんでした"},
      {"変更 of all flows for 100 taking the item", {1, 0}, 100, 100,
       "一つのフレームのフローの変更で追加されるフローが上限の 1000 個を超えるため、フローの変更が行われませんでした"},
  };
  g_Stage.m_nHitLevel = 10;
  g_Stage.m_bTimeLimit = 1;
  g_Stage.m_nTimeLimit = 300;
  const cEdChara hero = g_Stage.m_vChara[0];
  g_Stage.m_vChara.clear();  // the hero alone
  g_Stage.m_vChara.push_back(hero);
  g_Stage.m_vItem.clear();
  g_Stage.m_vItem.push_back(coin);
  size_t lines = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cEdItem item5 = Item(0, 0);
    item5.m_vCommand = {test::FlowFixture::ItemCommand(kFlowCmdChangeFlow, c.change)};
    item5.m_vCommand[0].m_vFlow.assign(c.copies, taking);
    g_CommonPalette.m_vItem = {cEdItem(), coin, cEdItem(), cEdItem(), cEdItem(), item5};
    g_PlayState.m_nScore = 0;
    Start();
    Frames(60);
    const cHero& hero = StageObjects().m_Heroes[0];
    EXPECT_EQ(60, m_pScene->m_nFrame);
    EXPECT_EQ(600, m_pScene->m_nSubStepTotal);
    EXPECT_EQ(299, m_pScene->m_nTimeLeft);
    EXPECT_EQ(10, g_PlayState.m_nScore);  // the coin was taken, once
    EXPECT_EQ(c.flows, hero.m_RunningFlows.size());
    EXPECT_EQ(hero.m_RunningFlows.size(), hero.m_Record.m_vFlow.size());
    // Each take shows the item over the hero, up to 64 icons at once.
    EXPECT_EQ(64, std::count_if(StageObjects().m_Display.begin(), StageObjects().m_Display.end(),
                                [](const cDisplayObject& shown) { return shown.m_nKind == kDisplayItemIcon; }));
    const std::vector<std::string> report = ReportLines();
    ASSERT_EQ(++lines, report.size());
    EXPECT_NE(std::string::npos, report.back().find(c.line)) << report.back();
  }
  g_CommonPalette.m_vItem = saved;
}

TEST_F(PlayFrameTest, AHeroSqueezedBetweenTheScreenEdgeAndABlockDiesUnlessItHasCrushGrace) {
  // The screen scrolls right on its own and pushes the hero into the wall ahead of it.
  g_Stage.m_vChara[0].m_sX = 0;
  g_Stage.m_nScrollModeX = 1;
  g_Stage.m_nAutoScrollSpeedX = 40;
  for (int y = 2; y <= 5; ++y) AddBlock(1, y);
  test::TempDir dir(true);
  const std::string ec = dir.File("EC.txt");
  // With grace renewed before every frame (a block summoned over it each time) it lives on.
  for (int grace : {2, 0}) {
    SCOPED_TRACE(grace);
    Start();
    cHero& hero = StageObjects().m_Heroes[0];
    Sounds();
    InitErrorLog(1, ec.c_str());
    for (int frame = 0; frame < 30 && !hero.m_bDying; ++frame) {
      hero.m_nCrushGrace = grace;
      Frames(1);
    }
    InitErrorLog(0, "");
    const std::vector<std::string> lines = test::ReadLines(ec);
    const auto has = [&lines](const char* text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
    EXPECT_EQ(grace ? 0 : 1, hero.m_bDying);
    EXPECT_EQ(grace == 0, has("Dead SP"));
    // Left (the screen) and right (the wall) both pushed it; the contact flags come first.
    const auto flags = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("Player[P1].LRUD = 1,1,", 0) == 0;
    });
    EXPECT_EQ(grace == 0, flags != lines.end());
    if (flags != lines.end() && flags + 1 != lines.end()) {
      EXPECT_EQ("Dead SP", *(flags + 1));
    }
    EXPECT_EQ(grace ? std::vector<int>() : std::vector<int>({8}), Sounds());
    if (grace == 0) {
      // Put back where the sub-step found it, left of the wall.
      EXPECT_LT(hero.m_dRight, 352.0);
    }
  }
}

TEST_F(PlayFrameTest, ACharacterLeavingTheScreenMidFrameVanishesOnTheNextFramesFirstSubStep) {
  g_Stage.m_nHitLevel = 10;
  g_Stage.m_Vanish[kVanishEnemy].m_bLeft = 1;
  cEdChara enemy = Chara(1, 2, kOperatedByComputer);
  enemy.m_cFlying = kFlightPass;
  g_Stage.m_vChara.push_back(enemy);
  Start();
  ASSERT_EQ(1u, StageObjects().m_Charas.size());
  cNpcChara& npc = StageObjects().m_Charas.front();
  npc.m_dX = 290;
  npc.m_dRight = npc.m_dX + 31;
  npc.m_dImpulseX = -6;
  m_pScene->PlayFrame();
  ASSERT_EQ(1u, StageObjects().m_Charas.size());
  EXPECT_LT(StageObjects().m_Charas.front().m_dRight, 320.0);  // off the screen, still there
  m_pScene->PlayFrame();
  EXPECT_TRUE(StageObjects().m_Charas.empty());
}

// A back-layer block showing once the hero's target comes within 80 pixels (centre to centre):
// its condition is asked before the frame's drawing places the characters, so it reads the
// target's screen rectangle as the frame's sub-step left it, taken before the target's move. The
// block latches, and shows, on the frame after the one that ended with the target within reach.
TEST_F(PlayFrameTest, ABackBlocksDistanceConditionReadsTheTargetWhereTheSubStepFoundIt) {
  cEdCond reach;
  reach.m_cKind = kCondDistance;
  reach.m_cSubject = 1;     // the hero's target
  reach.m_cDistShape = 6;   // centre to centre
  reach.m_nValue = 5;       // 80 pixels
  reach.m_cCompare = 0;     // within
  cEdBlock block;
  block.m_sGraphic = 4;
  block.m_cType = kBlockPass;
  block.m_bFront = 0;
  block.m_bOnceTrue = 1;
  block.m_cMarkDisplay = 1;  // drawn with a mark, whatever its graphic
  block.m_sX = 10;
  block.m_sY = 2;
  block.m_vCond = {reach};
  g_Stage.m_vBlock.push_back(block);
  cEdChara enemy = Chara(10, 5, kOperatedByComputer);  // on the hero's row
  enemy.m_cFlying = kFlightPass;
  g_Stage.m_vChara.push_back(enemy);
  Start();
  ASSERT_EQ(1u, StageObjects().m_Charas.size());
  cHero& hero = StageObjects().m_Heroes[0];
  cNpcChara& npc = StageObjects().m_Charas.front();
  hero.SetTarget(&npc);
  const cMapCell& cell = StageObjects().m_BlockMap.Cell(CellIndex(10, 2));
  const int blockX = (10 + kMarginCells) * 32 - static_cast<int>(m_pScene->m_ScrollX.m_dPos);
  const int blockY = (2 + kMarginCells) * 32 - static_cast<int>(m_pScene->m_ScrollY.m_dPos);
  const auto shown = [&](const cDrawRecording& recording) {
    for (const cDrawCall& c : recording.Calls(cDrawCall::Kind::Blit))
      if (c.source == &g_SysSurfaces[kSysMark] && c.x == blockX && c.y == blockY) return true;
    return false;
  };

  // The distance each frame ended with; the target walks left by 4 pixels a frame.
  std::vector<double> distance{std::abs(npc.m_dX - hero.m_dX)};
  int latched = 0;
  for (int frame = 1; frame <= 60 && !latched; ++frame) {
    npc.m_dImpulseX = -4;
    cDrawRecording recording;
    m_pScene->PlayFrame();
    distance.push_back(std::abs(npc.m_dX - hero.m_dX));
    if (cell.m_bLatched) latched = frame;
    EXPECT_EQ(cell.m_bLatched != 0, shown(recording)) << "frame " << frame << ": the drawing shows what latched";
  }
  ASSERT_GE(latched, 3);
  ASSERT_LT(distance[1], distance[0]) << "the target approaches";
  EXPECT_LE(distance[static_cast<size_t>(latched - 1)], 80.0) << "the frame before ended within reach";
  EXPECT_GT(distance[static_cast<size_t>(latched - 2)], 80.0) << "and the one before that did not";
}

// Blocks of both layers on the screen that show once common variable 0 equals a random 0 or 1.
// The frames in which play stands still (a wait's pause loop, the pause menu, the banners) draw
// them as the conditions come out without taking a draw from the play's generator and without
// latching: the same blocks on every such frame, and nothing the play state's hash reads
// changes, as a replay, which has no such frames, needs. A frame of play asks them and draws.
TEST_F(PlayFrameTest, AHeldFrameShowsRandomBlocksWithoutADrawOrALatch) {
  for (cEdBlock& block : bench::CoinTossBlocks(4, 6, 13, 2)) {
    block.m_bOnceTrue = 1;
    block.m_cMarkDisplay = 1;  // drawn with a mark, whatever its graphic
    g_Stage.m_vBlock.push_back(block);
  }
  Start();
  // The draws from a fixed seed, whatever the set-up seeded: the frame of play latches some of
  // the blocks.
  g_PlayRandom.Seed(1);
  const auto marks = [](const cDrawRecording& recording) {
    std::vector<std::pair<int, int>> at;
    for (const cDrawCall& c : recording.Calls(cDrawCall::Kind::Blit))
      if (c.source == &g_SysSurfaces[kSysMark]) at.emplace_back(c.x, c.y);
    return at;
  };
  const auto latched = [] {
    int n = 0;
    for (int front = 0; front < 2; ++front)
      for (int x = 6; x < 14; ++x) n += StageObjects().m_BlockMap.Cell(CellIndex(x, 2 + front)).m_bLatched;
    return n;
  };
  const uint64_t hash = HashPlayState();
  const uint32_t random = g_PlayRandom.State();
  std::vector<std::pair<int, int>> shown;
  for (int frame = 0; frame < 30; ++frame) {
    cDrawRecording recording;
    m_pScene->DrawFrame(0, 1, 0, 1);
    if (frame == 0) shown = marks(recording);
    EXPECT_EQ(shown, marks(recording)) << "held frame " << frame;
    ASSERT_EQ(random, g_PlayRandom.State()) << "held frame " << frame;
    ASSERT_EQ(hash, HashPlayState()) << "held frame " << frame;
  }
  EXPECT_EQ(0, latched());
  m_pScene->PlayFrame();
  EXPECT_NE(random, g_PlayRandom.State()) << "a frame of play asks the blocks";
  EXPECT_GT(latched(), 0);
}

// The start of every sub-step counts down each character's invincibility, immunity and life
// time, clears its contact flags and saves its starting hit box, whether it acts or not: the
// sub-step visits a character that does not act only when one of these would change (a
// countdown alone that this start does not end leaves it resting, its count kept by the owner
// of the objects and read brought up to date by the state hash).
TEST_F(PlayFrameTest, EverySubStepStartsACharacterOutOfItsRangeToo) {
  g_Stage.m_nHitLevel = 4;
  g_Stage.m_vChara.push_back(Chara(35, 5, kOperatedByComputer));
  Start();
  ASSERT_EQ(1u, StageObjects().m_Charas.size());
  cNpcChara& npc = StageObjects().m_Charas.front();
  m_pScene->PlayFrame();
  ASSERT_EQ(0, npc.m_bActive);  // off the screen, out of its range
  // Changed from outside the play, it is woken first, as whatever reaches it in play wakes it.
  StageObjects().Wake(npc);
  npc.m_nInvincible = 3;
  npc.m_lstImmunity.push_back(cImmunity{7, 2});
  npc.m_nLifeTime = 6;
  npc.LRUD[kContactUp] = 1;
  npc.m_rcStepStart = cHitRect{1, 2, 3, 4};
  m_pScene->PlayFrame();
  ASSERT_EQ(1u, StageObjects().m_Charas.size());
  HashPlayState();
  EXPECT_EQ(0, npc.m_bActive);
  EXPECT_EQ(0, npc.m_nInvincible);
  EXPECT_TRUE(npc.m_lstImmunity.empty());
  EXPECT_EQ(2, npc.m_nLifeTime);
  EXPECT_EQ(0, npc.LRUD[kContactUp]);
  const cHitRect saved = npc.m_rcStepStart;
  EXPECT_TRUE(saved.left == npc.m_dX && saved.top == npc.m_dY && saved.right == npc.m_dRight &&
              saved.bottom == npc.m_dBottom);
  m_pScene->PlayFrame();  // the life time runs out in the third sub-step
  EXPECT_TRUE(StageObjects().m_Charas.empty());
}

// The appearance walk of a sub-step does each character's start as far as it can, but an acting
// character takes its screen rectangle only in the start, after the walk, on a stage where a
// character can ask the distance to another: a character later in the list whose appearance
// asks the distance to it reads the rectangle as it stood before, in the sub-step's first part
// as in every other.
TEST_F(PlayFrameTest, AnAppearanceDistanceReadsAnotherCharactersRectangleAsTheLastStartLeftIt) {
  cEdChara target = Chara(6, 3, kOperatedByComputer);
  target.m_cFlying = kFlightPass;
  cEdChara watcher = Chara(12, 3, kOperatedByComputer);
  watcher.m_cFlying = kFlightPass;
  watcher.m_vCond = {CloseToTarget()};
  g_Stage.m_vChara.push_back(target);
  g_Stage.m_vChara.push_back(watcher);
  const auto [first, second] = StartOneSubStep();
  ExpectTheDistanceReadsTheRectangleTheLastStartLeft(*first, *second);
}

// A character summoned from a palette may ask in its appearance the distance to another, on a
// stage whose placed characters ask none: it too reads the target's rectangle as the last start
// left it, though the walk would have taken it by then had no record of the stage asked it.
TEST_F(PlayFrameTest, ASummonedCharactersAppearanceDistanceReadsTheRectangleTheLastStartLeft) {
  cEdChara watcher = Chara(0, 0, kOperatedByComputer);
  watcher.m_cFlying = kFlightPass;
  watcher.m_vCond = {CloseToTarget()};
  const std::vector<cEdChara> savedCommon = g_CommonPalette.m_vChara;
  for (const bool stagePalette : {true, false}) {
    SCOPED_TRACE(stagePalette ? "the stage's palette" : "the common palette");
    g_Stage.m_vChara.clear();
    AddHero(2, 5);
    cEdChara target = Chara(6, 3, kOperatedByComputer);
    target.m_cFlying = kFlightPass;
    g_Stage.m_vChara.push_back(target);
    g_Stage.m_vPaletteChara.clear();
    g_CommonPalette.m_vChara.clear();
    (stagePalette ? g_Stage.m_vPaletteChara : g_CommonPalette.m_vChara).push_back(watcher);
    Start();
    g_Stage.m_nSubSteps = 1;
    cNpcChara* first = &StageObjects().m_Charas.front();
    cEdShot detail;
    ASSERT_TRUE(m_pScene->SummonChara(first->m_dX + 192, first->m_dY, 1, 1, detail, watcher, m_pScene->m_nNextCharaId));
    ASSERT_EQ(2u, StageObjects().m_Charas.size());
    ExpectTheDistanceReadsTheRectangleTheLastStartLeft(*first, StageObjects().m_Charas.back());
  }
  g_CommonPalette.m_vChara = savedCommon;
}

// The walk finishes the start of the acting characters before the first whose activity waits for
// the groups present: the ones after it are noted as acting after it, in list order.
TEST_F(PlayFrameTest, TheActingCharactersAreNotedInListOrderAroundOneThatWaitsForItsGroup) {
  cEdChara before = Chara(5, 3, kOperatedByComputer);
  cEdChara away = Chara(38, 3, kOperatedByComputer);  // out of its range, in group 3
  cEdChara inRange = Chara(6, 3, kOperatedByComputer);
  cEdChara after = Chara(7, 3, kOperatedByComputer);
  for (cEdChara* c : {&away, &inRange}) {
    c->m_bGroup = 1;
    c->m_sGroup = 3;
  }
  for (cEdChara* c : {&before, &away, &inRange, &after}) {
    c->m_cFlying = kFlightPass;
    g_Stage.m_vChara.push_back(*c);
  }
  Start();
  g_Stage.m_nSubSteps = 1;
  m_pScene->PlayFrame();
  std::vector<int64_t> listed, acting;
  for (const cNpcChara& c : StageObjects().m_Charas) {
    EXPECT_EQ(1, c.m_bActive);
    listed.push_back(c.m_Self.m_nSerial);
  }
  for (const cCharaHandle& handle : m_pScene->m_SubStepCharas.ActiveOthers()) acting.push_back(handle.m_nSerial);
  EXPECT_EQ(listed, acting);
}

// A character out of its range acts with its group when a character later in the list, in its
// range, marks the group present: its activity waits for the end of the walk, in the sub-step's
// first part too.
TEST_F(PlayFrameTest, AGroupMemberOutOfItsRangeActsWithOneLaterInTheListInTheSameSubStep) {
  cEdChara away = Chara(38, 3, kOperatedByComputer);
  cEdChara inRange = Chara(6, 3, kOperatedByComputer);
  for (cEdChara* c : {&away, &inRange}) {
    c->m_cFlying = kFlightPass;
    c->m_bGroup = 1;
    c->m_sGroup = 3;
  }
  g_Stage.m_vChara.push_back(away);
  g_Stage.m_vChara.push_back(inRange);
  const auto [first, second] = StartOneSubStep();
  m_pScene->PlayFrame();
  EXPECT_EQ(0, first->m_bInRange);
  EXPECT_EQ(1, first->m_bActive);
  EXPECT_EQ(1, second->m_bActive);
}

TEST_F(PlayFrameTest, ACharacterKilledByItsOwnFlowsGoesAtOnceOrPlaysItsDeath) {
  cEdChara enemy = Chara(5, 5, kOperatedByComputer);
  g_Stage.m_vChara.push_back(enemy);
  // With the death effect switch on, the character is left dying with the death sound; having
  // no death effect of its own, its death ends at the frame's drawing, which removes it.
  struct Case {
    int deathEffect;
    std::vector<int> sounds;
  };
  for (const Case& c : {Case{0, {}}, Case{1, {9}}}) {
    SCOPED_TRACE(c.deathEffect);
    g_SystemData.m_bStatusDeathEffect = c.deathEffect;
    Start();
    ASSERT_EQ(1u, StageObjects().m_Charas.size());
    StageObjects().m_Charas.front().m_nHp = 0;
    Sounds();
    m_pScene->PlayFrame();
    EXPECT_TRUE(StageObjects().m_Charas.empty());
    EXPECT_EQ(c.sounds, Sounds());
    EXPECT_EQ(0, StageObjects().m_Heroes[0].m_bDying);
  }
}

// Characters whose "常時" flows ask for music, BGM 1 and BGM 2 in turn, and others whose flows
// play a sound, every frame: each frame hands one request to the main window, with the sound
// and the music last asked for, which is the music the main window was last asked for.
TEST_F(PlayFrameTest, AFrameOfMusicRequestsHandsOverTheLastOnceWithItsSound) {
  for (int i = 0; i < 40; ++i) {
    cEdChara c = Chara(i % 20, 2 + i / 20, kOperatedByComputer);
    const cEdCommand command = i % 2 ? test::FlowFixture::ItemCommand(kFlowCmdSound, {3})
                                     : test::FlowFixture::ItemCommand(kFlowCmdBgm, {1 + i / 2 % 2, 1});
    c.m_vFlow = {test::FlowFixture::Flow(kTriggerAlways, {command})};
    g_Stage.m_vChara.push_back(c);
  }
  Start();
  int frames = 0;
  for (int frame = 0; frame < 30; ++frame) {
    m_Sink.Clear();
    m_pScene->Run();
    const std::vector<bench::cRecordedRequest>& requests = m_Sink.Requests();
    if (requests.empty()) continue;
    ++frames;
    ASSERT_EQ(1u, requests.size()) << frame;
    EXPECT_EQ(kRequestFrameSounds, requests[0].request);
    EXPECT_EQ(std::vector<int>({16 + 3}), requests[0].sounds);
    EXPECT_TRUE(requests[0].musicAt == 0 || requests[0].musicAt == 1) << requests[0].musicAt;
    EXPECT_TRUE(requests[0].music == 1 || requests[0].music == 2) << requests[0].music;
    EXPECT_EQ(requests[0].music, g_StageBgmNo);
  }
  EXPECT_GT(frames, 20);
}

// A wait's loop as the play runs it: each frame of it draws the stage still, and what the drawing
// showed to its end leaves. It notes whether s_Dying left in it.
int s_nWaits = 0;
cCharaHandle s_Dying;
bool s_bLeftInAWait = false;
int DrawingWait(cStagePlay& play) {
  cStageScene& scene = static_cast<cStageScene&>(play);
  const bool before = StageObjects().Resolve(s_Dying) != nullptr;
  {
    cDrawRecording recording;
    scene.DrawFrame(0, 1, 0, 1);
  }
  s_bLeftInAWait = s_bLeftInAWait || (before && !StageObjects().Resolve(s_Dying));
  ++s_nWaits;
  return 1;
}

// A removal during each pass of a sub-step that runs flows: a flow of the pass waits, and the
// wait's drawing ends the death of a dying character (no death effect of its own) and takes it
// off the stage while the pass and the sub-step's later passes are under way. The frame goes on
// through all its sub-steps; the character is met by nothing after it left.
TEST_F(PlayFrameTest, ARemovalDuringEachPassOfASubStepLeavesTheRestOfTheFrameSound) {
  const cEdCommand wait = test::FlowFixture::ItemCommand(kFlowCmdGameWait, {1});
  const cEdFlow waitingFlow = test::FlowFixture::Flow(kTriggerAlways, {wait});
  struct Case {
    const char* pass;
    std::function<void()> addWaiter;  // the stage's record whose flow or command waits
  };
  const std::vector<Case> cases = {
      {"the block characters' flows",
       [&] {
         cEdChara block = Chara(4, 5, kOperatedByComputer);
         block.m_cBlock = 1;
         block.m_vFlow = {waitingFlow};
         g_Stage.m_vChara.push_back(block);
       }},
      {"the hero's flows", [&] { g_Stage.m_vChara[0].m_vFlow = {waitingFlow}; }},
      {"the other characters' flows",
       [&] {
         cEdChara other = Chara(4, 5, kOperatedByComputer);
         other.m_vFlow = {waitingFlow};
         g_Stage.m_vChara.push_back(other);
       }},
      {"the pick-up",
       [&] {
         cEdItem item = Item(2, 5);
         item.m_cAcquire = kAcquireOnce;
         item.m_vCommand = {wait};
         g_Stage.m_vItem.push_back(item);
       }},
  };
  g_Stage.m_nHitLevel = 3;
  const auto charas = g_Stage.m_vChara;
  SetPauseLoopProc(DrawingWait);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    g_Stage.m_vChara = charas;
    g_Stage.m_vItem.clear();
    g_Stage.m_vChara.push_back(Chara(6, 5, kOperatedByComputer));  // the one whose death ends
    c.addWaiter();
    Start();
    cNpcChara* dying = nullptr;
    for (cNpcChara& npc : StageObjects().m_Charas)
      if (npc.m_Record.m_sX == 6) dying = &npc;
    ASSERT_NE(nullptr, dying);
    dying->m_bDying = 1;
    const cCharaHandle handle = dying->m_Self;
    const size_t others = StageObjects().m_Charas.size() - 1;
    s_nWaits = 0;
    s_Dying = handle;
    s_bLeftInAWait = false;
    m_pScene->PlayFrame();
    EXPECT_GE(s_nWaits, 1) << "the pass waited";
    EXPECT_TRUE(s_bLeftInAWait) << "the wait's drawing took the dying character off the stage";
    EXPECT_TRUE(StageObjects().m_Items.empty()) << "an item that waited was taken";
    EXPECT_EQ(nullptr, StageObjects().Resolve(handle));
    EXPECT_EQ(others, StageObjects().m_Charas.size());
    for (const cNpcChara& npc : StageObjects().m_Charas) EXPECT_NE(6, npc.m_Record.m_sX);
    for (const auto& faction : StageObjects().m_CharaByFaction)
      for (const cCharaHandle& entry : faction) EXPECT_NE(nullptr, StageObjects().Resolve(entry));
    EXPECT_EQ(3, m_pScene->m_nSubStep) << "every sub-step ran";
    EXPECT_EQ(kStagePlay, m_pScene->m_nState);
    EXPECT_EQ(0, StageObjects().m_Heroes[0].m_bDying);
  }
  SetPauseLoopProc(nullptr);
}

// A summon within a frame of play, where the block characters are searched by the boxes the
// frame's start took: a character of the stage palette summoned onto the summoner's centre. Onto
// a block character that stands still the summon is refused (its box is kept); a block character
// that warped two cells in its own flow, and then summons onto itself, is asked where it stands
// now (its kept box is where it stood); a hero whose record says block is in no kept box. Onto
// each of these the summon is refused; onto a free place it is made.
TEST_F(PlayFrameTest, ASummonWithinAFrameIsRefusedOnEveryBlockCharacterWhereItStandsNow) {
  cEdShot detail;
  detail.m_cCount = 1;
  detail.m_cFormation = 4;  // the burst: from the user's centre
  detail.m_cSummonPalette = 1;
  detail.m_sSummonIndex = 1;
  cEdCommand summon = test::FlowFixture::Command(kMoveSummonChara, 1);
  summon.m_pShot = std::make_shared<cEdShot>(detail);
  cEdCommand warp = test::FlowFixture::Command(kMoveWarp, 0, true);  // side by side with the summon
  warp.m_pMove = std::make_shared<cEdMove>();
  warp.m_pMove->m_cSetupType = 0;  // a direction and a distance
  warp.m_pMove->m_cDirection = 3;  // right
  warp.m_pMove->m_sDistance = 4;   // half-blocks: two cells
  enum Summoner { kOverABlock, kWarpingBlock, kPlain };
  struct Case {
    const char* name;
    int x;              // the summoner's cell on row 5 (the hero stands at 2)
    Summoner summoner;  // kOverABlock: flies through a block character on its cell
    bool blockHero;     // the hero's record says block
    size_t made;        // characters summoned
  };
  const Case cases[] = {
      {"onto a block character that stands still", 10, kOverABlock, false, 0},
      {"a block character that warped in its flow, onto itself", 10, kWarpingBlock, false, 0},
      {"onto the hero whose record says block", 2, kPlain, true, 0},
      {"onto a free place", 8, kPlain, false, 1},
  };
  g_Stage.m_vPaletteChara = {cEdChara(), Chara(0, 0, kOperatedByComputer)};
  const auto charas = g_Stage.m_vChara;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage.m_vChara = charas;
    g_Stage.m_vChara[0].m_cBlock = c.blockHero;
    cEdChara summoner = Chara(c.x, 5, kOperatedByComputer);
    summoner.m_cFaction = 0;  // the hero's side: it does not hurt him
    summoner.m_vFlow = {test::FlowFixture::Flow(kTriggerAlways, {summon})};
    if (c.summoner == kWarpingBlock) {
      summoner.m_cBlock = 1;
      summoner.m_vFlow = {test::FlowFixture::Flow(kTriggerAlways, {warp, summon})};
    }
    if (c.summoner == kOverABlock) summoner.m_cFlying = kFlightPass;
    g_Stage.m_vChara.push_back(summoner);
    if (c.summoner == kOverABlock) {
      cEdChara block = Chara(c.x, 5, kOperatedByComputer);
      block.m_cBlock = 1;
      g_Stage.m_vChara.push_back(block);
    }
    Start();
    const size_t placed = StageObjects().m_Charas.size();
    ASSERT_EQ(c.summoner == kOverABlock ? 2u : 1u, placed);
    const cNpcChara& user = StageObjects().m_Charas.front();
    const double from = user.m_dX;
    m_pScene->PlayFrame();
    EXPECT_EQ(placed + c.made, StageObjects().m_Charas.size());
    EXPECT_EQ(from + (c.summoner == kWarpingBlock ? 64 : 0), user.m_dX) << "the summoner's flow ran";
  }
}

}  // namespace

namespace {

// The sample's first stage played from a key script: right to the first gap, a jump over it,
// then on to the right.
class SamplePlay {
 public:
  bool Open() { return m_Sample.Open(); }
  // An attempt of `frames` frames from the stage's start; the hashes of its frames. With
  // `backBufferCalls`, the attempt's scene plays without its drawing (as a bench times the logic
  // alone), its frames' drawing calls go into a recording, and the count of those into the back
  // buffer into `backBufferCalls`.
  std::vector<uint64_t> Attempt(int playMode, int replayKeys, int frames, size_t* backBufferCalls = nullptr) {
    m_Sample.Values().m_nPlayMode = playMode;
    g_SystemData.m_bReplaySaveKeys = replayKeys;
    m_Sample.ToStart();
    m_pScene = std::make_unique<cStageScene>(backBufferCalls ? cStageScene::FrameDrawing::kLogicAlone
                                                             : cStageScene::FrameDrawing::kDrawn);
    g_pStageScene = m_pScene.get();
    EXPECT_TRUE(bench::PrepareBenchScene(*m_pScene));
    m_pScene->SetStage(0, 1);
    m_pScene->m_nState = kStagePlay;
    m_Play.Keys().Clear();
    m_Play.Keys().Add(cKeyStep::Keys({VK_RIGHT}), kJumpFrame);
    m_Play.Keys().Add(cKeyStep::Keys({VK_RIGHT, 'Z'}), 25);
    m_Play.Keys().Add(cKeyStep::Keys({VK_RIGHT}), 60);
    m_Play.SetFrame([this] { m_pScene->Run(); });
    const size_t start = m_Play.Hashes().size();
    std::optional<cDrawRecording> recording;
    if (backBufferCalls) recording.emplace();
    m_Play.Step(frames);
    if (backBufferCalls)
      *backBufferCalls = static_cast<size_t>(std::count_if(recording->m_vCalls.begin(), recording->m_vCalls.end(),
                                                           [](const cDrawCall& c) { return c.target == &BackBufferSD; }));
    return std::vector<uint64_t>(m_Play.Hashes().begin() + static_cast<std::ptrdiff_t>(start), m_Play.Hashes().end());
  }
  cStageScene& Scene() { return *m_pScene; }
  bench::cPlayBench& Play() { return m_Play; }

  static constexpr int kJumpFrame = 182;

 private:
  test::cSampleBench m_Sample;
  bench::cPlayBench& m_Play = m_Sample.Play();
  std::unique_ptr<cStageScene> m_pScene;
};

// The script's keys end at frame 267 (182 + 25 + 60); by frame 300 the hero stands beyond the gap.
constexpr int kFrames = 300;

TEST(SamplePlayTest, TheHeroJumpsTheFirstGapTheSameWayEachTimeAndItsReplayPlaysTheSame) {
  SamplePlay sample;
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  const std::vector<uint64_t> first = sample.Attempt(3, 0, kFrames);
  ASSERT_EQ(1u, StageObjects().m_Heroes.size());
  const cHero& hero = StageObjects().m_Heroes[0];
  // Beyond the gap (stage cells 20-21), standing on the ground of cells 22-44 (its top row 13).
  EXPECT_GT(hero.m_dX, (22 + kMarginCells) * 32.0);
  EXPECT_LT(hero.m_dRight, (45 + kMarginCells) * 32.0);
  EXPECT_EQ(0, hero.m_bDying);
  EXPECT_EQ(0, hero.m_bAirborne);
  EXPECT_NEAR((13 + kMarginCells) * 32.0, hero.m_dBottom, 1.0);
  EXPECT_EQ(kStagePlay, sample.Scene().m_nState);
  EXPECT_EQ(kFrames, sample.Scene().m_nFrame);

  // The same seed and script: the same state in every frame; played without the drawing, the
  // same too, and nothing drawn into the back buffer.
  EXPECT_EQ(first, sample.Attempt(3, 0, kFrames));
  size_t backBufferCalls = 0;
  EXPECT_EQ(first, sample.Attempt(3, 0, kFrames, &backBufferCalls));
  EXPECT_EQ(0u, backBufferCalls);

  // Recorded live, then played from buffer 0: the same state frame by frame.
  const std::vector<uint64_t> recorded = sample.Attempt(3, 1, kFrames);
  const double endX = StageObjects().m_Heroes[0].m_dX;
  const std::vector<uint64_t> replayed = sample.Attempt(kPlayModeReplay, 0, kFrames);
  ASSERT_EQ(recorded.size(), replayed.size());
  for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(recorded[i], replayed[i]) << "frame " << i + 1;
  EXPECT_EQ(endX, StageObjects().m_Heroes[0].m_dX);
  // The record's end sets the stage up again for the replay's next round.
  sample.Play().Step(1);
  EXPECT_EQ(kStageStartBanner, sample.Scene().m_nState);
  EXPECT_EQ(0, sample.Scene().m_nFrame);
  EXPECT_LT(StageObjects().m_Heroes[0].m_dX, (5 + kMarginCells) * 32.0);
  EXPECT_EQ(0, sample.Play().CloseMessages());
}

}  // namespace

