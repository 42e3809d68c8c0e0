// What reaches a resting character on a stage wakes it first: a handle resolved for change, its
// countdowns, the commands on its target, a summon onto it, a body that touches it; and the check
// of the tests finds a change that did not.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "RestingPlay.h"
#include "RestingStages.h"
#include "SampleBench.h"
#include "StageSetupFixture.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/behaviour/Expression.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/behaviour/MoveCommands.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/world/RestingCharas.h"
#include "game/runtime/world/RestingHolders.h"
#include "world/RestingOnStage.h"
#include "game/runtime/world/ScreenLines.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/scene/StageScene.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "game/runtime/behaviour/StatusOperations.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Move.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "model/SystemData.h"


namespace {

using test::MoveKind;
using test::RestingOnStageTest;
using test::WhenTouchingACharacter;

// A character far off the screen rests after the first walk. Read through its handle it stays at
// rest; reached through it to be changed, it wakes, and the next walk visits it and files it
// again as it then stands.
TEST_F(RestingOnStageTest, AHandleResolvedForChangeWakesARestingCharacterAndOneReadDoesNot) {
  const cCharaHandle handle = StartResting().m_Self;
  cStageObjects& objects = StageObjects();
  ASSERT_TRUE(objects.IsResting(handle));
  const cRestingCharas::cEntry* entry = objects.m_Resting.Charas().EntryOf(handle.m_nSlot);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(static_cast<int32_t>(objects.m_Charas.front().m_dX), entry->box[0]);

  ASSERT_NE(nullptr, objects.Find(handle));
  EXPECT_TRUE(objects.IsResting(handle));
  EXPECT_TRUE(objects.m_Resting.Stirred().empty());

  cChara* chara = objects.Resolve(handle);
  ASSERT_NE(nullptr, chara);
  EXPECT_FALSE(objects.IsResting(handle));
  EXPECT_EQ(std::vector<cCharaHandle>{handle}, objects.m_Resting.Stirred());
  chara->m_dY -= 64;
  chara->ConfineY(2);
  // Its start saves its moved box in the first sub-step; it rests again from the next.
  m_pScene->PlayFrame();
  m_pScene->PlayFrame();
  ASSERT_TRUE(objects.IsResting(handle));
  EXPECT_EQ(static_cast<int32_t>(chara->m_dY), objects.m_Resting.Charas().EntryOf(handle.m_nSlot)->box[1]);
}

// A countdown is no reason to stay awake: a character far off the screen given a life time, an
// invincibility or an immunity of three frames' starts rests on, its count read brought up to
// date by the state hash, and is woken for the start that ends it, in the frame a walk of every
// character ends it.
TEST_F(RestingOnStageTest, ACharacterCountingDownRestsAndIsWokenForTheStartThatEndsIt) {
  struct cCountdownCase {
    const char* name;
    std::function<void(cNpcChara&, int)> start;        // given `n` starts
    std::function<int(const cNpcChara&)> left;          // what is left of it
    int endFrame;                                       // the frame whose start ends it
  };
  const cCountdownCase cases[] = {
      {"life time", [](cNpcChara& c, int n) { c.m_nLifeTime = n; }, [](const cNpcChara& c) { return c.m_nLifeTime; },
       4},
      {"invincibility", [](cNpcChara& c, int n) { c.m_nInvincible = n; },
       [](const cNpcChara& c) { return c.m_nInvincible; }, 3},
      {"immunity", [](cNpcChara& c, int n) { c.m_lstImmunity.push_back(cImmunity{77, n}); },
       [](const cNpcChara& c) { return c.m_lstImmunity.empty() ? 0 : c.m_lstImmunity.front().m_nCountdown; }, 3},
  };
  const auto placed = g_Stage.m_vChara;
  for (const cCountdownCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage.m_vChara = placed;
    const cCharaHandle handle = StartResting().m_Self;
    cStageObjects& objects = StageObjects();
    ASSERT_TRUE(objects.IsResting(handle));
    const int n = 3 * SubSteps();
    c.start(*objects.ResolveNpc(handle), n);
    for (int frame = 1; frame < c.endFrame; ++frame) {
      m_pScene->PlayFrame();
      const cNpcChara* chara = objects.FindNpc(handle);
      ASSERT_NE(nullptr, chara) << "frame " << frame;
      EXPECT_TRUE(objects.IsResting(handle)) << "frame " << frame;
      HashPlayState();
      EXPECT_EQ(n - frame * SubSteps(), c.left(*chara)) << "frame " << frame;
    }
    m_pScene->PlayFrame();
    const cNpcChara* chara = objects.FindNpc(handle);
    if (c.endFrame == 4) {
      EXPECT_EQ(nullptr, chara) << "its life time ran out";
    } else {
      ASSERT_NE(nullptr, chara);
      EXPECT_FALSE(objects.IsResting(handle)) << "woken for the start that ends it";
      EXPECT_EQ(0, c.left(*chara));
      EXPECT_FALSE(chara->IsImmuneTo(77));
    }
  }
}

// A command a character runs on its target, and what it made of the target (null: it left).
struct cTargetCase {
  const char* name;
  cEdCommand command;
  std::function<bool(const cNpcChara* target, const cNpcChara& actor)> done;
};

// ステータスの操作 on the target's character field `field` with operator `op` and constant `value`.
cEdCommand OnTargetsField(int field, int op, int value) { return MoveKind(kMoveStatus, {0, 0, 0, 1, field, op, 0, value}); }

// Every command that reaches its character's target, run on a resting one far off the screen:
// the target is woken before it changes, so that no walk passes over a character changed behind
// its back (the check of the tests, RestingCheckOn.cpp, reports one when the screen reaches it,
// when it is woken later or at the end here), and the next walk visits it.
TEST_F(RestingOnStageTest, EveryCommandThatReachesARestingTargetWakesItFirst) {
  cEdCommand code = MoveKind(kMoveCode, {});
  code.m_strText = "tg.hp = 1";
  cEdCommand warp = MoveKind(kMoveWarp, {});
  CreateMove(warp.m_pMove);
  warp.m_pMove->m_cSetupType = 1;  // ターゲットからの方向と距離で指定: in front of it
  warp.m_pMove->m_sDistance = 2;
  const cTargetCase cases[] = {
      {"its HP lowered", OnTargetsField(1, 2, 3), [](const cNpcChara* t, const cNpcChara&) { return t && t->m_nHp == 7; }},
      {"its HP taken", OnTargetsField(1, 0, 0), [](const cNpcChara* t, const cNpcChara&) { return !t || t->m_bDying; }},
      {"its Z (the layer it is drawn in)", OnTargetsField(6, 0, 7),
       [](const cNpcChara* t, const cNpcChara&) { return t && t->m_Record.m_cZ == 7; }},
      {"its mark number", OnTargetsField(7, 0, 5),
       [](const cNpcChara* t, const cNpcChara&) { return t && t->m_Record.m_sMark == 5; }},
      {"状態変化2: it vanishes", MoveKind(kMoveStatus2, {1, 0, 0}), [](const cNpcChara* t, const cNpcChara&) { return !t; }},
      {"状態変化2: it grows (its box and position)", MoveKind(kMoveStatus2, {1, 5, 3}),
       [](const cNpcChara* t, const cNpcChara&) { return t && t->m_Record.m_cGiant == 3; }},
      {"状態変化2: it turns transparent (its graphic)", MoveKind(kMoveStatus2, {1, 1, 1}),
       [](const cNpcChara* t, const cNpcChara&) { return t && t->m_Record.m_bTransparent == 1; }},
      {"コードの実行: its HP", code, [](const cNpcChara* t, const cNpcChara&) { return t && t->m_nHp == 1; }},
      {"ワープ beside it (its position read)", warp,
       [](const cNpcChara* t, const cNpcChara& a) { return t && std::abs(a.m_dX - t->m_dX) < 4 * 32; }},
  };
  for (const cTargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A character on the screen takes the resting one (キャラID 7) as its target, and half a
    // second later runs the command on it.
    cEdCommand target = MoveKind(kMoveSetTarget, {3, 0, 1, 0, 1, 0, 0, 0, 1, 7});
    cEdCommand wait = MoveKind(kMoveWait, {});
    wait.m_sTime = 5;
    cEdCommand stay = wait;
    stay.m_sTime = 999;
    cEdFlow flow;
    flow.m_cTrigger = kTriggerAlways;
    flow.m_vCommand = {target, wait, c.command, stay};
    g_Stage.m_vChara.clear();
    AddHero(2, 5);
    cEdChara actor = Chara(8, 5, kOperatedByComputer);
    actor.m_cActionRange = 3;
    actor.m_cFlying = kFlightPass;
    actor.m_vFlow = {flow};
    g_Stage.m_vChara.push_back(actor);
    cEdChara resting = Chara(35, 5, kOperatedByComputer);
    resting.m_cCharaId = 7;
    resting.m_cFaction = 2;
    resting.m_cFlying = kFlightPass;
    g_Stage.m_vChara.push_back(resting);
    PlayNewScene();
    cStageObjects& objects = StageObjects();
    const cCharaHandle restingOne = objects.m_Charas.back().m_Self, acting = objects.m_Charas.front().m_Self;
    const size_t faults = cRestingCheck::Faults();
    bool rested = false;
    for (int frame = 0; frame < 45; ++frame) {
      m_pScene->PlayFrame();
      rested = rested || objects.IsResting(restingOne);
    }
    EXPECT_TRUE(rested);
    for (const cNpcChara& chara : objects.m_Charas)
      if (objects.IsResting(chara.m_Self)) cRestingCheck::CheckUnchanged(chara);
    EXPECT_EQ(faults, cRestingCheck::Faults()) << "the target changed while it rested";
    const cNpcChara* actorNow = objects.FindNpc(acting);
    ASSERT_NE(nullptr, actorNow);
    EXPECT_TRUE(c.done(objects.FindNpc(restingOne), *actorNow));
  }
}

// The four vanish lines and the world's far edges, each at the last pixel of a box that stays
// and the first that goes, for a character resting off the screen: its own test and the resting
// index's say the same, and the rows place each line from the screen, the margin and the world
// alone, so a line one pixel off fails its row.
TEST_F(RestingOnStageTest, TheVanishLinesAndTheWorldsFarEdgesTakeTheFirstPixelBeyondThem) {
  g_Stage.m_nWidth = 90;
  g_Stage.m_nHeight = 60;
  g_Stage.m_vChara[0].m_sX = 45;  // the hero, and so the screen, in the middle of the stage
  g_Stage.m_vChara[0].m_sY = 30;
  g_Stage.m_vChara[0].m_cFlying = kFlightPass;  // and still
  cEdChara offScreen = Chara(85, 55, kOperatedByComputer);
  offScreen.m_cFlying = kFlightPass;  // stays where it is put
  g_Stage.m_vChara.push_back(offScreen);
  Set();
  m_pScene->m_nState = kStagePlay;
  m_pScene->PlayFrame();
  cStageObjects& objects = StageObjects();
  const cCharaHandle handle = objects.m_Charas.front().m_Self;
  // The screen may stand between two pixels: a line lies at the whole pixel its place truncates to.
  const double sx = AxisX().m_dPos, sy = AxisY().m_dPos;
  const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
  const int worldW = AxisX().m_nWorldSize, worldH = AxisY().m_nWorldSize;
  constexpr int kMargin = 8;
  cEdStageVanish lines, edgesOnly;
  lines.m_bLeft = lines.m_bRight = lines.m_bTop = lines.m_bBottom = 1;
  lines.m_nLeftMargin = lines.m_nRightMargin = lines.m_nTopMargin = lines.m_nBottomMargin = kMargin;
  // The box's side placed at `at`; the other axis on the screen's middle.
  enum Placed { kRightAt, kLeftAt, kBottomAt, kTopAt };
  struct cLineRow {
    const char* line;
    const cEdStageVanish* setting;
    Placed placed;
    int at;
    bool goes;
  };
  const int left = static_cast<int>(sx - 32 * kMargin), right = static_cast<int>(sx + kViewWidth + 32 * kMargin);
  const int top = static_cast<int>(sy - 32 * kMargin), bottom = static_cast<int>(sy + kViewHeight + 32 * kMargin);
  const cLineRow rows[] = {
      {"left line", &lines, kRightAt, left + 1, false},
      {"left line", &lines, kRightAt, left, true},
      {"right line", &lines, kLeftAt, right - 1, false},
      {"right line", &lines, kLeftAt, right, true},
      {"top line", &lines, kBottomAt, top + 1, false},
      {"top line", &lines, kBottomAt, top, true},
      {"bottom line", &lines, kTopAt, bottom - 1, false},
      {"bottom line", &lines, kTopAt, bottom, true},
      {"the world's right edge", &edgesOnly, kRightAt, worldW - 2, false},
      {"the world's right edge", &edgesOnly, kRightAt, worldW - 1, true},
      {"the world's bottom edge", &edgesOnly, kBottomAt, worldH - 2, false},
      {"the world's bottom edge", &edgesOnly, kBottomAt, worldH - 1, true},
  };
  for (const cLineRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.line << " at " << row.at << (row.goes ? ": goes" : ": stays"));
    cChara* chara = objects.Resolve(handle);
    ASSERT_NE(nullptr, chara);
    const int w = static_cast<int>(chara->m_dRight - chara->m_dX), h = static_cast<int>(chara->m_dBottom - chara->m_dY);
    const bool horizontal = row.placed == kRightAt || row.placed == kLeftAt;
    chara->m_dX = horizontal ? (row.placed == kRightAt ? row.at - w : row.at) : x0 + kViewWidth / 2;
    chara->m_dY = horizontal ? y0 + kViewHeight / 2 : (row.placed == kBottomAt ? row.at - h : row.at);
    chara->ConfineX(2);
    chara->ConfineY(2);
    const int placed = static_cast<int>(row.placed == kRightAt    ? chara->m_dRight
                                        : row.placed == kLeftAt   ? chara->m_dX
                                        : row.placed == kBottomAt ? chara->m_dBottom
                                                                  : chara->m_dY);
    ASSERT_EQ(row.at, placed);
    for (int frame = 0; frame < 3 && !objects.IsResting(handle); ++frame) m_pScene->PlayFrame();
    ASSERT_TRUE(objects.IsResting(handle));
    ASSERT_EQ(sx, AxisX().m_dPos);
    ASSERT_EQ(sy, AxisY().m_dPos);
    const cNpcChara& resting = *objects.FindNpc(handle);
    EXPECT_EQ(row.goes, resting.ShouldVanish(*row.setting) == 1) << "the character's own test";
    std::vector<cCharaHandle> beyond;
    objects.m_Resting.Charas().Beyond(VanishLines(*row.setting), false, beyond);
    EXPECT_EQ(row.goes, std::find(beyond.begin(), beyond.end(), handle) != beyond.end()) << "the resting index";
  }
}

// Two characters of different faction lists whose bodies overlap far off the screen: both rest
// where the hit pass never meets the pair ("画面外ではダメージを受けない" on: no body off the
// screen meets another; a block character's body meets none) or where their contact changes
// nothing (neither body hurts, neither has a flow of "キャラに当たった時"), else one stays awake
// for the hit pass to meet them. Each case the other way round as well (the block character, the
// contact's effect on the first).
TEST_F(RestingOnStageTest, OverlappingBodiesOfTwoListsRestWhereTheHitPassNeverMeetsThem) {
  struct cOverlapCase {
    const char* name;
    int noDamageOffScreen;
    int block;  // which of the two is a block character: 0 none, 1 the first, 2 the second
    int effect;  // what the contact does: 0 nothing, 1 body power, 2 impact, 3 a flow; 10 more on the second
    bool bothRest;
  };
  const cOverlapCase cases[] = {
      {"damage everywhere, a contact that changes nothing", 0, 0, 0, true},
      // The body that hurts hits the other once; then the other is guarded against it, and
      // their contact changes nothing until the guard ends.
      {"damage everywhere, the first's body power", 0, 0, 1, true},
      {"damage everywhere, the second's body power", 0, 0, 11, true},
      {"damage everywhere, the first's impact", 0, 0, 2, true},
      {"damage everywhere, the second's impact", 0, 0, 12, true},
      {"damage everywhere, the first's flow of touching a character", 0, 0, 3, false},
      {"damage everywhere, the second's flow of touching a character", 0, 0, 13, false},
      {"no damage off the screen", 1, 0, 1, true},
      {"the first a block character", 0, 1, 1, true},
      {"the second a block character", 0, 2, 1, true},
  };
  const auto placed = g_Stage.m_vChara;
  for (const cOverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage.m_vChara = placed;
    g_Stage.m_bNoDamageOffScreen = c.noDamageOffScreen;
    for (int n = 1; n <= 2; ++n) {
      cEdChara chara = Chara(35, 5, kOperatedByComputer);
      chara.m_cFlying = kFlightPass;
      chara.m_cFaction = static_cast<char>(n);
      chara.m_cBlock = static_cast<char>(c.block == n ? 1 : 0);
      chara.m_nBodyPower = 0;
      chara.m_cBodyImpact = 0;
      chara.m_vFlow.clear();
      if (c.effect / 10 + 1 == n) {
        if (c.effect % 10 == 1) chara.m_nBodyPower = 1;
        if (c.effect % 10 == 2) chara.m_cBodyImpact = 2;
        if (c.effect % 10 == 3) chara.m_vFlow = {WhenTouchingACharacter()};
      }
      g_Stage.m_vChara.push_back(chara);
    }
    PlayNewScene();
    for (int frame = 0; frame < 3; ++frame) m_pScene->PlayFrame();
    const cStageObjects& objects = StageObjects();
    ASSERT_EQ(2u, objects.CharasAlive());
    const cNpcChara& first = objects.m_Charas.front();
    const cNpcChara& second = objects.m_Charas.back();
    ASSERT_TRUE(first.m_HitBody.Overlaps(second.m_HitBody));
    EXPECT_EQ(c.bothRest, objects.m_Resting.Charas().Filed() == 2) << objects.m_Resting.Charas().Filed() << " rest";
  }
}

// Three bodies on one place, two of faction 1 about one of faction 2, each with a body power of 1:
// in the first sub-step the first two hurt each other and the third is hurt by the second, which
// is guarded against everything by then; each hit guards the one hit against the one that hit it
// for twice as long as against everything. The contact of a pair each guarded against the other's
// body changes nothing and is passed over, but the second is hit by the third once its guard
// against everything ends, while the third is still guarded against it; and a flow of
// "キャラに当たった時" on the first starts at every touch of the second, guarded or not. On the
// screen, all acting, and off it, all resting between the hits.
TEST_F(RestingOnStageTest, AGuardedPairIsPassedOverUntilAGuardEndsAndATouchStartsItsFlowEveryTime) {
  for (const int column : {12, 35}) {
    SCOPED_TRACE(column == 12 ? "on the screen" : "off the screen");
    g_Stage.m_vChara.clear();
    AddHero(2, 12);
    g_Stage.m_bNoDamageOffScreen = 0;
    g_Stage.m_nEnemySameCharaGuard = 20;
    g_Stage.m_nEnemyDamageGuard = 10;
    for (const int faction : {1, 2, 1}) {
      cEdChara chara = Chara(column, 5, kOperatedByComputer);
      chara.m_cFlying = kFlightPass;
      chara.m_cFaction = static_cast<char>(faction);
      chara.m_nHP = 100;
      chara.m_nBodyPower = 1;
      chara.m_vFlow.clear();
      g_Stage.m_vChara.push_back(chara);
    }
    g_Stage.m_vChara[1].m_vFlow = {WhenTouchingACharacter()};
    PlayNewScene();
    const int steps = SubSteps();
    // The guards end after 10 and 20 frames: 15 frames hold the second hit of the second.
    for (int frame = 0; frame < 15; ++frame) m_pScene->PlayFrame();
    std::vector<int> hp;
    for (const cNpcChara& c : StageObjects().m_Charas) hp.push_back(c.m_nHp);
    EXPECT_EQ((std::vector<int>{99, 98, 99}), hp) << steps << " sub-steps a frame";
    // Stage variable 3 counts the runs of the flow: on the screen, where the first acts, one a
    // frame from the second on (a touch starts it once a frame, it runs in the next sub-step);
    // off the screen it starts once and waits for its turn.
    EXPECT_EQ(column == 12 ? 14 : 0, m_pScene->m_vnStageVar.at(3)) << "the flow of a touch";
  }
}

// Two bodies on one place off the screen that appear while stage variable 1 is 0, the first
// harmless, the second hurting: they rest not appearing, and appear in one walk. The first comes
// to rest as the walk visits it; the second, whose body hurts the first, which is not guarded
// against it, stays awake beside it, and the hit pass meets the pair: the first is hit.
TEST_F(RestingOnStageTest, ABodyThatHurtsARestingOneItTouchesStaysAwakeForTheHitPass) {
  g_Stage.m_bNoDamageOffScreen = 0;
  for (const int faction : {1, 2}) {
    cEdChara chara = Chara(35, 5, kOperatedByComputer);
    chara.m_cFlying = kFlightPass;
    chara.m_cFaction = static_cast<char>(faction);
    chara.m_nBodyPower = faction == 2 ? 1 : 0;
    chara.m_cBodyImpact = 0;
    chara.m_vFlow.clear();
    chara.m_vCond = {bench::VariableEquals(1, 0)};
    g_Stage.m_vChara.push_back(chara);
  }
  PlayNewScene();
  m_pScene->m_vnStageVar.at(1) = 1;
  for (int frame = 0; frame < 3; ++frame) m_pScene->PlayFrame();
  cStageObjects& objects = StageObjects();
  const cCharaHandle harmless = objects.m_Charas.front().m_Self, hurting = objects.m_Charas.back().m_Self;
  ASSERT_TRUE(objects.IsResting(harmless) && objects.IsResting(hurting)) << "resting, not appearing";
  m_pScene->m_vnStageVar.at(1) = 0;
  for (int frame = 0; frame < 2; ++frame) m_pScene->PlayFrame();
  EXPECT_EQ(9, objects.FindNpc(harmless)->m_nHp) << "hit by the body it touches";
}

// A character that acts wherever it stands ("全範囲"), flying still off the screen without a flow:
// each sub-step leaves it as it is, and it rests in its range. A change of a cell within a cell of
// its box (the command's block summons among them: a block erased under it, one summoned beside
// it), a block character that moves there and the screen moving by a whole pixel wake it; the
// same further off, or the screen moving within its pixel, do not.
TEST_F(RestingOnStageTest, AStillCharacterRestsInItsRangeUntilWhatItsStepReadsChanges) {
  struct cStillCase {
    const char* name;
    std::function<void(const cNpcChara& still, cNpcChara& block)> change;
    bool wakes;
  };
  const auto cellAt = [](double x, double y) {
    return (static_cast<int>(x) >> 5) + ((static_cast<int>(y) >> 5) << AxisX().m_nPitchShift);
  };
  cEdBlock brick;
  brick.m_sGraphic = 1;
  brick.m_cType = kBlockSolid;
  cEdShot erase, summon;
  erase.m_cBlockSummonType = 1;
  summon.m_cBlockSummonType = 0;
  const cStillCase cases[] = {
      {"a cell under it changes", [&](const cNpcChara& c, cNpcChara&) { StageObjects().ChangeBlock(cellAt(c.m_dX, c.m_dBottom + 32), brick); }, true},
      {"a cell three cells under it changes",
       [&](const cNpcChara& c, cNpcChara&) { StageObjects().ChangeBlock(cellAt(c.m_dX, c.m_dBottom + 96), brick); }, false},
      {"a block character moves beside it",
       [](const cNpcChara& c, cNpcChara& b) {
         b.m_dX = c.m_dRight + 8;
         b.m_dRight = b.m_dX + 31;
         b.m_dY = c.m_dY;
         b.m_dBottom = b.m_dY + 31;
         StageObjects().BlockCharaMoved(b.m_Self);
       },
       true},
      {"a block character moves far from it",
       [](const cNpcChara&, cNpcChara& b) {
         b.m_dY += 64;
         b.m_dBottom += 64;
         StageObjects().BlockCharaMoved(b.m_Self);
       },
       false},
      // The command's summons ("ブロック召喚"): the block under it erased, a block summoned into
      // the empty cell beside it, and the block three cells under it erased.
      {"the block under it erased by a summon",
       [&](const cNpcChara& c, cNpcChara&) { g_pStageScene->SummonBlock(c.m_dX, c.m_dBottom + 1, erase, brick); }, true},
      {"a block summoned into the cell beside it",
       [&](const cNpcChara& c, cNpcChara&) { g_pStageScene->SummonBlock(c.m_dRight + 1, c.m_dY, summon, brick); }, true},
      {"the block three cells under it erased by a summon",
       [&](const cNpcChara& c, cNpcChara&) { g_pStageScene->SummonBlock(c.m_dX, c.m_dBottom + 65, erase, brick); }, false},
      {"the screen moves a pixel",
       [](const cNpcChara&, cNpcChara&) { StageObjects().m_Resting.ScreenAt(AxisX().m_dPos + 1, AxisY().m_dPos); }, true},
      {"the screen moves within its pixel",
       [](const cNpcChara&, cNpcChara&) { StageObjects().m_Resting.ScreenAt(AxisX().m_dPos + 0.5, AxisY().m_dPos); }, false},
  };
  // Solid blocks under it, the next cell down and three cells down.
  for (const int row : {6, 8}) {
    cEdBlock under = brick;
    under.m_sX = 35;
    under.m_sY = static_cast<int16_t>(row);
    g_Stage.m_vBlock.push_back(under);
  }
  const auto placed = g_Stage.m_vChara;
  for (const cStillCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage.m_vChara = placed;
    cEdChara still = Chara(35, 5, kOperatedByComputer);
    still.m_cFlying = kFlightPass;
    still.m_cActionRange = 3;
    cEdChara block = Chara(45, 12, kOperatedByComputer);
    block.m_cBlock = 1;
    g_Stage.m_vChara.push_back(still);
    g_Stage.m_vChara.push_back(block);
    PlayNewScene();
    cStageObjects& objects = StageObjects();
    const cCharaHandle handle = objects.m_Charas.front().m_Self, blockHandle = objects.m_Charas.back().m_Self;
    for (int frame = 0; frame < 30 && !objects.IsResting(handle); ++frame) m_pScene->PlayFrame();
    ASSERT_TRUE(objects.IsResting(handle));
    ASSERT_TRUE(objects.m_Resting.IsStill(handle.m_nSlot)) << "rests in its range";
    EXPECT_EQ(1, objects.FindNpc(handle)->m_bInRange);
    // The block character off the screen, out of its range, rests too: moved by the test, it is
    // reached through its handle first.
    c.change(*objects.FindNpc(handle), *objects.ResolveNpc(blockHandle));
    EXPECT_EQ(!c.wakes, objects.IsResting(handle));
  }
}

// A walker that acts wherever it stands ("全範囲"), standing on a block off the screen without a
// flow: gravity pulls it into the block in every sub-step and the landing lifts it by whole
// pixels, so that its height's fraction, its speed and its steps in the air move and nothing else
// of it. It rests settling (the steps it misses taken when it is brought up to date) and plays
// as it plays awake, frame by frame: standing on; the block under it erased by the test (the
// wake comes before the change: the steps it missed are taken on the block), or in the pass of
// the acting characters by a turret before it in list order, and after it (it has had that
// step); the pass of the acting characters ended early by a character before it in list order,
// or after it (one killed by its own flow, its death clearing the stage: the frame ends; the one
// before the place the pass reached had its step, the one after its start alone); and a
// gravity so weak that its fall within its pixel lets it count as in the air (the step that does
// is taken awake).
TEST_F(RestingOnStageTest, ASettlingWalkerRestsOnItsBlockAndPlaysAsItPlaysAwake) {
  struct cSettlingCase {
    const char* name;
    double gravity;  // per sub-step; 0: the stage's own
    int turret;      // a turret erasing the block under it after 0.5 s: 1 before it in list order, 2 after
    bool erase;      // the test erases the block under it after 20 frames
    int settles;     // whether it comes to settle: 1, 0, or -1 for either
    int ender = 0;   // a character ending the pass after 0.5 s: 1 before it in list order, 2 after
  };
  const cSettlingCase cases[] = {
      {"standing on", 0, 0, false, 1},
      {"the block under it erased by the test", 0, 0, true, 1},
      {"the block under it erased by a turret before it", 0, 1, false, 1},
      {"the block under it erased by a turret after it", 0, 2, false, 1},
      {"a gravity so weak that its fall within its pixel counts it as in the air", 0.01, 0, false, -1},
      {"the pass ended by a character before it", 0, 0, false, 1, 1},
      {"the pass ended by a character after it", 0, 0, false, 1, 2},
  };
  cEdBlock brick;
  brick.m_sGraphic = 1;
  brick.m_cType = kBlockSolid;
  brick.m_sX = 35;
  brick.m_sY = 6;
  g_Stage.m_vBlock.push_back(brick);
  // The turret at (31, 3), flying, acting wherever it stands, erases the cell 4 columns right and
  // 3 rows down of its own ("ブロック召喚" from its centre): the block under the walker.
  cEdShot erase;
  erase.m_cCount = 1;
  erase.m_cFormation = 4;
  erase.m_sOffsetX = 4 * 32;
  erase.m_sOffsetY = 3 * 32;
  erase.m_bMirrorX = 0;
  erase.m_cBlockSummonType = 1;
  cEdCommand summon = bench::MoveCommand(kMoveSummonBlock);
  summon.m_pShot = std::make_shared<cEdShot>(erase);
  cEdChara turret = Chara(31, 3, kOperatedByComputer);
  turret.m_cFlying = kFlightPass;
  turret.m_cActionRange = 3;
  turret.m_vFlow = {test::AfterAWait(5, summon)};
  // A character flying where it stands that takes its own HP to 0, its death clearing the stage.
  cEdChara ender = Chara(31, 2, kOperatedByComputer);
  ender.m_cFlying = kFlightPass;
  ender.m_cActionRange = 3;
  cEdCommand clear;
  clear.m_cTable = kTableFlow;
  clear.m_cKind = kFlowCmdStageClear;
  clear.m_vnParam = {0, 0, 0, 0, 0};
  cEdFlow death;
  death.m_cTrigger = kTriggerDeath;
  death.m_vCommand = {clear};
  ender.m_vFlow = {test::AfterAWait(5, bench::MoveCommand(kMoveStatus, {0, 0, 0, 0, kFieldHp, kStatusOpSet, 0, 0})),
                   death};
  const auto placed = g_Stage.m_vChara;
  for (const cSettlingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<cPlayStateDump> states[2];
    bool settled = false;
    for (const bool resting : {true, false}) {
      cRestingCheck::KeepEveryoneAwake(!resting);
      g_PlayState = cSaveData();  // a clear of the play before counts its time there
      g_Stage.m_vChara = placed;
      if (c.turret == 1) g_Stage.m_vChara.push_back(turret);
      if (c.ender == 1) g_Stage.m_vChara.push_back(ender);
      cEdChara walker = Chara(35, 5, kOperatedByComputer);
      walker.m_cActionRange = 3;
      g_Stage.m_vChara.push_back(walker);
      if (c.turret == 2) g_Stage.m_vChara.push_back(turret);
      if (c.ender == 2) g_Stage.m_vChara.push_back(ender);
      PlayNewScene();
      if (c.gravity > 0) g_Stage.m_dGravityPerSubStep = c.gravity;
      cStageObjects& objects = StageObjects();
      cCharaHandle handle;
      for (const cNpcChara& chara : objects.m_Charas) {
        if (chara.m_RunningFlows.empty()) handle = chara.m_Self;
      }
      const double top = objects.FindNpc(handle)->m_dY;
      for (int frame = 0; frame < 60; ++frame) {
        if (c.erase && frame == 20) {
          const cNpcChara* w = objects.FindNpc(handle);
          ASSERT_NE(nullptr, w);
          const int cell = (static_cast<int>(w->m_dX) >> 5) + (((static_cast<int>(w->m_dBottom) + 1) >> 5) << AxisX().m_nPitchShift);
          objects.ChangeBlock(cell, cEdBlock());
        }
        m_pScene->PlayFrame();
        settled = settled || objects.m_Resting.IsSettling(handle.m_nSlot);
        states[resting ? 0 : 1].push_back(DumpPlayState());
      }
      if (resting && c.settles >= 0) {
        EXPECT_EQ(c.settles == 1, settled) << "settled";
      }
      const cNpcChara* w = objects.FindNpc(handle);
      EXPECT_EQ(c.erase || c.turret, !w || w->m_dY > top + 32) << "fallen";
      if (c.ender) {
        EXPECT_EQ(kStageClear, m_pScene->m_nState) << "cleared";
      }
      cRestingCheck::KeepEveryoneAwake(false);
    }
    ASSERT_EQ(states[1].size(), states[0].size());
    for (size_t frame = 0; frame < states[0].size(); ++frame)
      ASSERT_EQ("", FirstDifference(states[1][frame], states[0][frame])) << "frame " << frame + 1;
  }
}

// A summoned character whose body the hit pass meets (a character of another faction list under
// it, off the screen, damage everywhere) counts against the bound on awake summons, and no longer
// once the other has gone: as it does with every character kept awake, frame by frame.
TEST_F(RestingOnStageTest, ASummonedCharacterCountsAsAwakeWhileTheHitPassMeetsItsBody) {
  g_Stage.m_bNoDamageOffScreen = 0;
  for (int n = 1; n <= 2; ++n) {
    cEdChara chara = Chara(35, 5, kOperatedByComputer);
    chara.m_cFlying = kFlightPass;
    chara.m_cFaction = static_cast<char>(n);
    // A contact that changes something in every sub-step: the hit pass meets the pair.
    chara.m_vFlow = {WhenTouchingACharacter()};
    g_Stage.m_vChara.push_back(chara);
  }
  std::vector<size_t> counts[2];
  for (const bool resting : {true, false}) {
    SCOPED_TRACE(resting ? "resting" : "every character awake");
    cRestingCheck::KeepEveryoneAwake(!resting);
    PlayNewScene();
    cStageObjects& objects = StageObjects();
    const cCharaHandle summoned = objects.m_Charas.front().m_Self, under = objects.m_Charas.back().m_Self;
    objects.Summoned(*objects.FindNpc(summoned));
    for (int frame = 0; frame < 8; ++frame) {
      // The one under it flies off after the fourth frame.
      if (frame == 4) {
        cNpcChara* other = objects.ResolveNpc(under);
        other->m_dY -= 160;
        other->ConfineY(2);
      }
      m_pScene->PlayFrame();
      counts[resting ? 0 : 1].push_back(objects.AwakeSummoned());
    }
    cRestingCheck::KeepEveryoneAwake(false);
  }
  EXPECT_EQ(counts[1], counts[0]);
  EXPECT_EQ(1u, counts[0][2]) << "met: awake";
  EXPECT_EQ(0u, counts[0].back()) << "met no more: resting";
}

// Only a character the index files rests: one that cannot be filed (here a character a test
// keeps, registered but in no faction list) stays awake, else every walk would pass it over.
TEST_F(RestingOnStageTest, OnlyAFiledCharacterRests) {
  StartResting();
  cStageObjects& objects = StageObjects();
  cNpcChara kept;
  objects.Register(kept);
  ASSERT_EQ(-1, objects.FactionListOf(kept.m_Self));
  EXPECT_FALSE(objects.m_Resting.Rest(kept));
  EXPECT_FALSE(objects.IsResting(kept.m_Self));
  EXPECT_FALSE(objects.m_Resting.Charas().IsFiled(kept.m_Self.m_nSlot));
  objects.Unregister(kept);
}

// A block summoned into the cell of a resting character gives it its grace from being crushed:
// the summon, which meets it without a handle, wakes it first.
TEST_F(RestingOnStageTest, ABlockSummonedOntoARestingCharacterWakesItFirst) {
  cNpcChara& npc = StartResting();
  ASSERT_TRUE(StageObjects().IsResting(npc.m_Self));
  const size_t faults = cRestingCheck::Faults();
  cEdShot detail;
  cEdBlock block;
  block.m_sGraphic = 9;
  block.m_cType = kBlockSolid;
  m_pScene->SummonBlock(npc.m_dX, npc.m_dY, detail, block);
  EXPECT_EQ(2, npc.m_nCrushGrace);
  EXPECT_FALSE(StageObjects().IsResting(npc.m_Self));
  for (int frame = 0; frame < 3; ++frame) m_pScene->PlayFrame();
  for (const cNpcChara& chara : StageObjects().m_Charas)
    if (StageObjects().IsResting(chara.m_Self)) cRestingCheck::CheckUnchanged(chara);
  EXPECT_EQ(faults, cRestingCheck::Faults()) << "changed while it rested";
}

// A character without HP, or flagged dead, that no sweep has met yet stays awake: the death
// sweep, which looks only at the characters that do not rest, meets it whenever it runs.
TEST_F(RestingOnStageTest, ACharacterWithoutHpOrFlaggedDeadStaysAwakeForTheDeathSweep) {
  for (const bool dead : {false, true}) {
    SCOPED_TRACE(dead ? "flagged dead" : "without HP");
    cNpcChara& npc = StartResting();
    ASSERT_TRUE(StageObjects().IsResting(npc.m_Self));
    const cCharaHandle handle = npc.m_Self;
    cNpcChara* reached = StageObjects().ResolveNpc(handle);
    if (dead)
      reached->m_bDead = 1;
    else
      reached->m_nHp = 0;
    m_pScene->PlayFrame();
    m_pScene->PlayFrame();
    ASSERT_NE(nullptr, StageObjects().FindNpc(handle));
    EXPECT_FALSE(StageObjects().IsResting(handle));
    EXPECT_EQ(0, m_pScene->RunDeathSweep());
    const cNpcChara* swept = StageObjects().FindNpc(handle);
    EXPECT_TRUE(!swept || swept->m_bDying) << "the sweep met it";
  }
}

// At the start of a frame's logic the block characters' boxes are taken again where they may have
// changed: a block character that does not rest, moved between two frames (as a test moves one),
// is found where it went while another character rests.
TEST_F(RestingOnStageTest, ABlockCharacterThatDoesNotRestIsFoundWhereItWentBetweenTwoFrames) {
  cEdChara block = Chara(30, 10, kOperatedByComputer);
  block.m_cBlock = 1;
  block.m_cFlying = kFlightPass;
  g_Stage.m_vChara.push_back(Chara(35, 5, kOperatedByComputer));
  g_Stage.m_vChara.push_back(block);
  Set();
  m_pScene->m_nState = kStagePlay;
  cStageObjects& objects = StageObjects();
  for (int frame = 0; frame < 3 && !objects.IsResting(objects.m_Charas.front().m_Self); ++frame) m_pScene->PlayFrame();
  ASSERT_TRUE(objects.IsResting(objects.m_Charas.front().m_Self));
  cNpcChara& moving = objects.m_Charas.back();
  ASSERT_TRUE(moving.m_Record.m_cBlock);
  // An appearance condition on a random number (its HP at least a random 0 or 1: it appears)
  // keeps it from resting.
  objects.ResolveNpc(moving.m_Self)->m_Record.m_vCond = {test::HpAgainstRandom(2, 0, 1)};
  m_pScene->PlayFrame();
  ASSERT_FALSE(objects.IsResting(moving.m_Self));
  const cHitRect before{moving.m_dX, moving.m_dY, moving.m_dRight, moving.m_dBottom};
  moving.m_dX += 128;
  moving.m_dRight += 128;
  const cHitRect after{moving.m_dX, moving.m_dY, moving.m_dRight, moving.m_dBottom};
  const cStageObjects::cBlockCharaFrame frame(objects);
  EXPECT_EQ(std::vector<cNpcChara*>{&moving}, objects.BlockCharasTouching(after));
  EXPECT_TRUE(objects.BlockCharasTouching(before).empty());
}

// The check of the tests finds a change that reached a resting character without waking it: the
// character moved onto the screen behind the walk's back is passed over within its range.
TEST_F(RestingOnStageTest, TheCheckFindsAChangeThatDidNotWakeARestingCharacter) {
  cNpcChara& npc = StartResting();
  ASSERT_TRUE(StageObjects().IsResting(npc.m_Self));
  static std::vector<std::string> reports;
  reports.clear();
  const cRestingCheck::Report installed = cRestingCheck::Installed();
  cRestingCheck::Install([](const char* what) { reports.push_back(what); });
  npc.m_dX = 10 * 32.0 + kMarginCells * 32;
  npc.ConfineX(2);
  m_pScene->PlayFrame();
  cRestingCheck::Install(installed);
  bool inRange = false;
  for (const std::string& report : reports) inRange = inRange || report.find("within its action range") != std::string::npos;
  EXPECT_TRUE(inRange) << (reports.empty() ? std::string("no report") : reports.front());
}

// The check of the tests compares what a resting character keeps: one whose ride (the character
// it last landed on) leaves the stage while it rests has not changed, though the handle it keeps
// names nothing from then on, and its wake reports nothing.
TEST_F(RestingOnStageTest, ARestingRiderWhosePlatformLeavesTheStageHasNotChanged) {
  g_Stage.m_vChara.push_back(Chara(35, 5, kOperatedByComputer));
  g_Stage.m_vChara.push_back(Chara(38, 5, kOperatedByComputer));
  Set();
  m_pScene->m_nState = kStagePlay;
  cStageObjects& objects = StageObjects();
  cNpcChara& rider = objects.m_Charas.front();
  cNpcChara& platform = *std::next(objects.m_Charas.begin());
  objects.Wake(rider);
  rider.m_Ride = platform.m_Self;
  for (int frame = 0; frame < 3 && !objects.IsResting(rider.m_Self); ++frame) m_pScene->PlayFrame();
  ASSERT_TRUE(objects.IsResting(rider.m_Self));
  static std::vector<std::string> reports;
  reports.clear();
  const cRestingCheck::Report installed = cRestingCheck::Installed();
  cRestingCheck::Install([](const char* what) { reports.push_back(what); });
  objects.RemoveChara(platform);
  objects.Wake(rider);
  m_pScene->PlayFrame();
  cRestingCheck::Install(installed);
  EXPECT_EQ(nullptr, objects.Find(rider.m_Ride));
  EXPECT_TRUE(reports.empty()) << reports.front();
}

}  // namespace
