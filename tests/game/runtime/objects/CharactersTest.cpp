// The non-hero characters (action range, groups, moves, the carried item's icon) and the hero
// (camera, jumps, item commands and the flow change that waits for the hero's pass).
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "RecordingRequestSink.h"
#include "game/app/GameObjects.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/Surface.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/behaviour/ItemCommands.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr uint16_t kZ = 1;  // button 0

class NpcCharaTest : public test::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    StageObjects().AddHero();
    m_Groups.assign(kCharaGroups, 0);
  }
  void TearDown() override {
    StageFixture::TearDown();
  }
  // A walker (or flyer) whose hit box starts at (x, y).
  static cNpcChara Npc(double x, double y, int range = 0, int flying = 0) {
    cEdChara r;
    r.m_sGraphic = 1;
    r.m_nHP = 5;
    r.m_cOperation = kOperatedByComputer;
    r.m_cActionRange = static_cast<char>(range);
    r.m_cFlying = static_cast<char>(flying);
    cNpcChara npc;
    npc.Init(1, r, nullptr, x, y, 0);
    Place(npc, x, y);
    return npc;
  }
  int Acts(cNpcChara& npc) {
    npc.CheckActionRange(m_Groups);
    return npc.DecideActive(m_Groups);
  }

  std::vector<uint8_t> m_Groups;
};

TEST_F(NpcCharaTest, TheActionRangeSkipsTheAxesItsSettingNames) {
  // The view shows 320..959 x 320..799.
  const struct {
    int range;
    double x, y;
    int acts;
  } cases[] = {{0, 400, 400, 1}, {0, 400, 1000, 0}, {1, 400, 1000, 1}, {1, 1200, 400, 0},
               {2, 1200, 400, 1}, {2, 400, 1000, 0}, {3, 1500, 1000, 1}};
  for (const auto& c : cases) {
    cNpcChara npc = Npc(c.x, c.y, c.range);
    npc.m_bAirborne = 0;
    EXPECT_EQ(c.acts, Acts(npc)) << c.range << " " << c.x << "," << c.y;
  }
}

TEST_F(NpcCharaTest, JudgeTypeOneKeepsActingOnceInRange) {
  cNpcChara npc = Npc(400, 400);
  npc.m_Record.m_cActionJudge = 1;
  npc.m_bAirborne = 0;
  EXPECT_EQ(1, Acts(npc));
  Place(npc, 1400, 400);
  EXPECT_EQ(1, Acts(npc));
  cNpcChara plain = Npc(1400, 400);
  plain.m_bAirborne = 0;
  EXPECT_EQ(0, Acts(plain));
}

TEST_F(NpcCharaTest, AnOffScreenGroupMemberActsInTheSameFrame) {
  cNpcChara onScreen = Npc(400, 400), offScreen = Npc(1400, 400);
  for (cNpcChara* c : {&onScreen, &offScreen}) {
    c->m_Record.m_bGroup = 1;
    c->m_Record.m_sGroup = 3;
    c->m_bAirborne = 0;
  }
  offScreen.CheckActionRange(m_Groups);  // the one off screen is tested first
  onScreen.CheckActionRange(m_Groups);
  EXPECT_EQ(1, offScreen.DecideActive(m_Groups));
  EXPECT_EQ(1, onScreen.DecideActive(m_Groups));
  EXPECT_EQ(1, m_Groups[3]);
}

TEST_F(NpcCharaTest, AFallingWalkerActsUntilItLands) {
  cNpcChara walker = Npc(1400, 400);
  walker.m_bHasActed = 1;
  walker.m_bAirborne = 1;
  EXPECT_EQ(1, Acts(walker));
  walker.m_bAirborne = 0;
  EXPECT_EQ(0, Acts(walker));
  cNpcChara flyer = Npc(1400, 400, 0, 1);
  flyer.m_bHasActed = 1;
  flyer.m_bAirborne = 1;
  EXPECT_EQ(0, Acts(flyer));
}

TEST_F(NpcCharaTest, LeavingTheStageDownwardsOrAtAnEdgeGivesItsCode) {
  // One sub-step moves at most 8 pixels (the speed limit).
  cNpcChara walker = Npc(400, 35 * 32 - 34);
  walker.m_dVY = 8;
  EXPECT_EQ(7, walker.MoveY());
  cNpcChara flyer = Npc(400, 35 * 32 - 34, 0, 2);
  flyer.m_dVY = 8;
  EXPECT_EQ(8, flyer.MoveY());
  cNpcChara above = Npc(400, 2, 0, 2);
  above.m_dVY = -8;
  EXPECT_EQ(8, above.MoveY());
  cNpcChara side = Npc(60 * 32 - 34, 400);
  side.m_dVX = 8;
  EXPECT_EQ(4, side.MoveX());
  cNpcChara inside = Npc(400, 400);
  inside.m_dVX = 8;
  EXPECT_EQ(0, inside.MoveX());
}

TEST_F(NpcCharaTest, AJumpStartsOnlyFromTheGround) {
  cEdCommand command;
  command.m_cTable = kTableMove;
  command.m_cKind = kMoveJump;
  cRunningCommand cmd;
  cmd.m_pCommand = &command;
  cmd.m_dSpeed = 4;  // the prepared take-off speed
  cNpcChara npc = Npc(400, 400);
  npc.m_bAirborne = 1;
  npc.Jump(&cmd);
  EXPECT_EQ(0.0, npc.m_dVY);
  npc.m_bAirborne = 0;
  npc.m_bRiding = 1;
  npc.Jump(&cmd);
  EXPECT_EQ(-4.0, npc.m_dVY);
  EXPECT_EQ(1, npc.m_bAirborne);
  EXPECT_EQ(0, npc.m_bRiding);
  for (int blocked = 0; blocked < 2; ++blocked) {
    cNpcChara other = Npc(400, 400);
    other.m_bAirborne = 0;
    (blocked ? other.m_bImpacted : other.m_bJumpCut) = 1;
    other.Jump(&cmd);
    EXPECT_EQ(0.0, other.m_dVY) << blocked;
  }
}

TEST_F(NpcCharaTest, TheCarriedItemsIconShowsInFrames64To95Of96) {
  cNpcChara npc = Npc(400, 400);
  std::vector<int> shown;
  for (int frame = 1; frame <= 192; ++frame)
    if (npc.StepItemBlink()) shown.push_back(frame);
  ASSERT_EQ(64u, shown.size());
  EXPECT_EQ(64, shown.front());
  EXPECT_EQ(95, shown[31]);
  EXPECT_EQ(64 + 96, shown[32]);
  EXPECT_EQ(1, npc.OverlapsBox(npc.m_dRight, npc.m_dBottom, npc.m_dRight + 5, npc.m_dBottom + 5));
  EXPECT_EQ(0, npc.OverlapsBox(npc.m_dRight + 1, npc.m_dY, npc.m_dRight + 5, npc.m_dBottom));
}

TEST_F(NpcCharaTest, EachPassStartsFromRestOrFromTheScrollItFollows) {
  m_pScene->m_ScrollX.m_bAutoScroll = 1;
  m_pScene->m_ScrollX.m_dAutoSpeed = 0.5;
  for (int old = 0; old < 2; ++old) {
    g_SystemData.m_bCompatAutoScroll = old;
    cNpcChara plain = Npc(400, 400), synced = Npc(400, 400);
    synced.m_Record.m_bAutoScrollSync = 1;
    for (cNpcChara* c : {&plain, &synced}) {
      c->m_dVX = 3;
      c->m_nCrushGrace = 2;
      EXPECT_EQ(0, c->UpdateFlows(0));
      EXPECT_EQ(1, c->m_nCrushGrace);
    }
    EXPECT_EQ(0.0, plain.m_dVX) << old;
    EXPECT_EQ(0.5, synced.m_dVX) << old;
  }
  g_SystemData.m_bCompatAutoScroll = 0;
}

// A removed character leaves the list and its faction's list at once, and every handle to it
// resolves to nothing from then on, also once a new character has taken its slot.
TEST_F(NpcCharaTest, ARemovedCharacterLeavesItsListsAndItsHandlesResolveToNothing) {
  cStageObjects& objects = StageObjects();
  cNpcChara& npc = objects.AddChara(Npc(400, 400));
  EXPECT_EQ(&objects.m_Heroes[0], npc.Target());
  cNpcChara& follower = objects.AddChara(Npc(500, 400));
  follower.SetTarget(&npc);
  const cCharaHandle handle = npc.m_Self;
  auto& faction = objects.m_CharaByFaction[static_cast<size_t>(npc.m_nFaction)];
  ASSERT_EQ(2u, faction.size());
  objects.RemoveChara(npc);
  EXPECT_EQ(1u, objects.m_Charas.size());
  EXPECT_EQ((std::list<cCharaHandle>{follower.m_Self}), faction);
  EXPECT_EQ(nullptr, objects.Resolve(handle));
  EXPECT_EQ(nullptr, follower.Target());
  // The next character takes the freed slot; the old handle still names nothing.
  cNpcChara& next = objects.AddChara(Npc(600, 400));
  EXPECT_EQ(handle.m_nSlot, next.m_Self.m_nSlot);
  EXPECT_EQ(nullptr, objects.Resolve(handle));
  EXPECT_EQ(nullptr, follower.Target());
  EXPECT_EQ(&next, objects.Resolve(next.m_Self));
}

// The hero, with player 1's input.
class HeroTest : public test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    g_SystemData.m_bCompatAutoScroll = 0;
    SetRequestSink(&m_Sink);
    cEdChara r;
    r.m_sGraphic = 1;
    r.m_nHP = 10;
    r.m_cOperation = kOperatedByPlayer;
    StageObjects().m_Heroes.assign(1, cHero());
    Hero().Init(0, r, 800, 500, 0);
    Place(Hero(), 800, 500);
  }
  void TearDown() override {
    SetRequestSink(nullptr);
    FlowFixture::TearDown();
  }
  static cHero& Hero() { return StageObjects().m_Heroes[0]; }
  // A jump command of `mode` with its prepared velocity and duration (in sub-steps).
  cEdCommand JumpCommand(int mode, std::vector<int32_t> params = {}) {
    cEdCommand c = Command(kMoveJump, 0);
    c.m_vnParam = params.empty() ? std::vector<int32_t>{mode, 0, 0, 0, 0} : params;
    return c;
  }
  // One sub-step of the jump command with the jump key held or not.
  void JumpStep(cRunningCommand& cmd, bool held) {
    Input(0, held ? kZ : 0);
    Hero().m_bJumpDone = 0;
    Hero().Jump(&cmd);
  }

  bench::cRecordingRequestSink m_Sink;
};

TEST_F(HeroTest, TheCameraFollowsUnlessTheAxisScrollsOnItsOwn) {
  cHero& hero = Hero();
  hero.m_dX = 800;
  hero.ClampX();
  EXPECT_EQ(800 - (320 - hero.m_nHitWidth / 2), m_pScene->m_ScrollX.m_dPos);
  hero.m_dX = 1580;  // onScreen the stage's right end: the view stops at its limit
  hero.ClampX();
  EXPECT_EQ(1600 - 640, m_pScene->m_ScrollX.m_dPos);

  m_pScene->m_ScrollX.m_bAutoScroll = 1;
  m_pScene->m_ScrollX.m_dPos = 500;
  hero.SetFlightMode(kFlightSolid, 0);
  hero.m_dX = 100;
  hero.ClampX();
  EXPECT_EQ(500, m_pScene->m_ScrollX.m_dPos);
  EXPECT_EQ(320, hero.m_dX);  // a flying hero is held in the scroll limits
  hero.m_dX = 330.7;
  hero.UpdateScreenRect();
  EXPECT_EQ(330 - 500 - hero.m_nGfxOffsetX, hero.m_rcScreen[0]);
}

TEST_F(HeroTest, HitSizesComeFromTheStageByFlightModeAndTheDisplayListsTheLargestFirst) {
  const cEdStage saved = g_Stage;
  g_Stage.m_nHeroWalkBlockW = 20;
  g_Stage.m_nHeroWalkBlockH = 28;
  g_Stage.m_nHeroWalkBlockPos = 1;  // standing on the cell's bottom
  g_Stage.m_nHeroFlyBlockW = 16;
  g_Stage.m_nHeroFlyBlockH = 16;
  g_Stage.m_nHeroFlyBlockPos = 0;
  g_Stage.m_nHeroItemW = g_Stage.m_nHeroItemH = 30;
  g_Stage.m_nHeroShotW = g_Stage.m_nHeroShotH = 8;
  g_Stage.m_nHeroWalkCharaW = g_Stage.m_nHeroWalkCharaH = 24;
  g_Stage.m_nHeroItemBoxShow = 1;
  g_Stage.m_nHeroItemBoxColour = 3;
  cHero& hero = Hero();
  hero.SetFlightMode(kFlightWalking, 0);
  EXPECT_EQ(20, hero.m_nHitWidth);
  EXPECT_EQ(6, hero.m_nGfxOffsetX);
  EXPECT_EQ(4, hero.m_nGfxOffsetY);
  hero.SetFlightMode(kFlightSolid, 0);
  EXPECT_EQ(16, hero.m_nHitHeight);
  EXPECT_EQ(8, hero.m_nGfxOffsetY);
  EXPECT_EQ(2, hero.m_nCrushGrace);  // the changed box gets a grace, counted in its flow passes
  hero.m_dVX = hero.m_dPushX = 3;
  hero.SetFlightMode(kFlightWalking, 1);  // landing stops it; rescaled by its size (1)
  EXPECT_EQ(0.0, hero.m_dVX);
  EXPECT_EQ(0.0, hero.m_dPushX);
  ASSERT_EQ(4u, hero.m_HitDisplay.size());
  std::vector<int> kinds;
  for (const cHitAreaDisplay& d : hero.m_HitDisplay) kinds.push_back(d.m_nKind);
  EXPECT_EQ((std::vector<int>{2, 1, 0, 3}), kinds);  // 30x30, 24x24, 20x28, 8x8
  EXPECT_EQ(1, hero.m_HitDisplay[0].m_nMode);
  EXPECT_EQ(208 + 4 * 3, hero.m_HitDisplay[0].m_nColour);

  hero.m_lstTouchingItems = {5, 7};
  EXPECT_EQ(0, hero.IsNotTouching(5));
  EXPECT_EQ(1, hero.IsNotTouching(6));
  hero.RemoveTouching(5);
  EXPECT_EQ(1, hero.IsNotTouching(5));
  g_Stage = saved;
}

TEST_F(HeroTest, AChangeOfFlightModeGivesTwoFramesWithoutBeingCrushed) {
  cHero& hero = Hero();
  EXPECT_EQ(0, hero.m_nCrushGrace);  // a new hero starts without
  hero.SetFlightMode(kFlightSolid, 0);
  EXPECT_EQ(2, hero.m_nCrushGrace);
  hero.UpdateFlows(0);
  EXPECT_EQ(1, hero.m_nCrushGrace);
  hero.SetFlightMode(kFlightSolid, 0);  // the same mode again starts nothing
  EXPECT_EQ(1, hero.m_nCrushGrace);
  hero.UpdateFlows(0);
  EXPECT_EQ(0, hero.m_nCrushGrace);
  hero.UpdateFlows(0);
  EXPECT_EQ(0, hero.m_nCrushGrace);
  hero.SetFlightMode(kFlightWalking, 0);
  EXPECT_EQ(2, hero.m_nCrushGrace);
}

TEST_F(HeroTest, AKeyHeightJumpIsCutOnceWhenTheKeyIsReleasedDuringTheRise) {
  cEdKeyCond key = Keys({kKeyZ});
  cRunningFlow flow;
  flow.m_KeyConds = {&key};
  m_pScene->m_pCurFlow = &flow;
  cEdCommand command = JumpCommand(kJumpByKey);
  for (int releaseAfter : {3, 40}) {
    SCOPED_TRACE(releaseAfter);
    cHero& hero = Hero();
    hero.m_bAirborne = 0;
    hero.m_bJumpCut = 0;
    hero.m_dVY = 0;
    hero.m_nRiseCount = 0;
    hero.m_bCanJump = 1;
    cRunningCommand cmd;
    cmd.m_pCommand = &command;
    cmd.m_nDuration = 30;
    cmd.m_dSpeed = -3;
    for (int i = 0; i < releaseAfter; ++i) JumpStep(cmd, true);
    EXPECT_EQ(1, hero.m_bAirborne);
    EXPECT_EQ(-3.0, hero.m_dVY);
    JumpStep(cmd, false);
    const double cut = releaseAfter < 30 ? -3.0 * 0.3 : -3.0;
    EXPECT_DOUBLE_EQ(cut, hero.m_dVY);
    JumpStep(cmd, false);
    EXPECT_DOUBLE_EQ(cut, hero.m_dVY);  // once
  }
  m_pScene->m_pCurFlow = nullptr;
}

TEST_F(HeroTest, AfterAHeadBumpAndALandingTheNextJumpStarts) {
  cEdCommand command = JumpCommand(kJumpFixed);
  cHero& hero = Hero();
  hero.HeadBump();  // the jump ends at a ceiling
  hero.Land();
  ASSERT_EQ(1, hero.m_bJumpCut);
  cRunningCommand cmd;
  cmd.m_pCommand = &command;
  cmd.m_nDuration = 30;
  cmd.m_dSpeed = -3;
  JumpStep(cmd, true);
  EXPECT_EQ(0, hero.m_bJumpCut);
  EXPECT_EQ(0, hero.m_bAirborne);
  JumpStep(cmd, true);
  EXPECT_EQ(1, hero.m_bAirborne);
  EXPECT_EQ(-3.0, hero.m_dVY);
  JumpStep(cmd, true);  // one jump per run of the command
  EXPECT_EQ(1, cmd.m_bStarted);
}

TEST_F(HeroTest, ASpeedHeightJumpTakesItsHeightFromTheRunningSpeed) {
  // Maximum 10 hbl at speed 100, minimum 2 hbl at speed 20 (tenths of a pixel a frame).
  cEdCommand command = JumpCommand(kJumpBySpeed, {kJumpBySpeed, 100, 10, 20, 2});
  const struct {
    double speed;
    int height;
  } cases[] = {{0, 2}, {1.0, 2}, {15.0, 10}, {-15.0, 10}};
  for (const auto& c : cases) {
    cHero& hero = Hero();
    hero.m_bAirborne = 0;
    hero.m_nRiseCount = 0;
    hero.m_dPushX = c.speed;
    cRunningCommand cmd;
    cmd.m_pCommand = &command;
    cmd.m_nDuration = 30;
    JumpStep(cmd, true);
    EXPECT_DOUBLE_EQ(hero.TakeOffVelocity(c.height * 16), cmd.m_dSpeed) << c.speed;
    EXPECT_DOUBLE_EQ(hero.TakeOffVelocity(c.height * 16), hero.m_dVY) << c.speed;
  }
  // Between the two the height follows the speed.
  cHero& hero = Hero();
  hero.m_bAirborne = 0;
  hero.m_nRiseCount = 0;
  hero.m_dPushX = 5.0;
  cRunningCommand cmd;
  cmd.m_pCommand = &command;
  JumpStep(cmd, true);
  EXPECT_DOUBLE_EQ(hero.TakeOffVelocity((8.0 * 5.0 / 10.0 + 2) * 16), cmd.m_dSpeed);
}

TEST_F(HeroTest, ItemCommandsStopAtADeadHeroAndAtAStageClear) {
  const cEdCommand bgm3 = ItemCommand(kFlowCmdBgm, {3, 0}), bgm4 = ItemCommand(kFlowCmdBgm, {4, 0});
  const cEdCommand clear = ItemCommand(kFlowCmdStageClear, {0, 0, 0, 0, 0});
  g_PlayState.m_nStageNo = 3;
  EXPECT_EQ(0, Hero().RunItemCommands({bgm3, bgm4}));
  EXPECT_EQ(2u, m_Sink.Requests().size());
  m_Sink.Clear();
  EXPECT_EQ(1, Hero().RunItemCommands({clear, bgm4}));
  EXPECT_TRUE(m_Sink.Requests().empty());
  EXPECT_EQ(4, m_pScene->m_nNextStageNo);
  EXPECT_EQ(0, m_pScene->m_nEndRequest);  // the caller acts on the result
  // A status operation that sets the hero's HP to 0: the item stops there.
  const cEdCommand kill = ItemCommand(kFlowCmdStatus, {0, 0, 0, 0, kFieldHp, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  m_Sink.Clear();
  EXPECT_EQ(2, Hero().RunItemCommands({bgm3, kill, bgm4}));
  EXPECT_EQ(0, Hero().m_nHp);
  EXPECT_EQ(1u, m_Sink.Requests().size());
}

TEST_F(HeroTest, AFlowChangeDuringTheHerosTriggersWaitsForItsPass) {
  cEdCommand add = ItemCommand(kFlowCmdChangeFlow, {0, 0});
  add.m_vFlow.push_back(Flow(kTriggerNone, {Command(kMoveWait, 1)}));
  cHero& hero = Hero();
  const size_t before = hero.m_RunningFlows.size();
  m_pScene->m_pCurChara = &hero;  // the hero's triggers are being fired
  EXPECT_EQ(0, ItemCommandTable[kFlowCmdChangeFlow](hero, add));
  EXPECT_EQ(before, hero.m_RunningFlows.size());
  EXPECT_EQ(1u, hero.m_vQueuedCommands.size());
  m_pScene->m_pCurChara = nullptr;
  hero.UpdateFlows(0);
  EXPECT_EQ(before + 1, hero.m_RunningFlows.size());
  EXPECT_TRUE(hero.m_vQueuedCommands.empty());
  // Outside the hero's pass the change is made at once: replace by ID, then delete.
  add.m_vFlow[0].m_cId = 4;
  hero.m_RunningFlows.clear();
  hero.m_Record.m_vFlow.clear();
  ChangeHeroFlows(hero, add, 0);
  cEdCommand replace = add;
  replace.m_vnParam = {1, 4};
  replace.m_vFlow.push_back(add.m_vFlow[0]);
  ChangeHeroFlows(hero, replace, 0);
  EXPECT_EQ(2u, hero.m_RunningFlows.size());
  cEdCommand erase = ItemCommand(kFlowCmdChangeFlow, {2, 4});
  ChangeHeroFlows(hero, erase, 0);
  EXPECT_TRUE(hero.m_RunningFlows.empty());
}

// The flow changes of a frame add at most 1 000 flows counted with the flows nested in their
// commands, at every depth (a change copies them all): one flow holding 999 flows in its command
// fills a frame's budget, as does one holding 993 two levels deep; one holding twice that is
// never made.
TEST_F(HeroTest, TheFlowChangesOfAFrameCountTheFlowsNestedInTheirCommands) {
  const cEdFlow plain = Flow(kTriggerNone, {Command(kMoveWait, 1)});
  const auto holding = [&plain](size_t n, const cEdFlow& inner) {
    cEdFlow flow = plain;
    flow.m_vCommand[0].m_vFlow.assign(n, inner);
    return flow;
  };
  const cEdFlow level1 = holding(31, plain);  // 32 flows
  const cEdFlow level2 = holding(31, level1);  // 993
  const struct {
    const char* name;
    cEdFlow flow;
    size_t firstFrame, nextFrame;  // made by ten changes in a frame, then by one in the next
  } cases[] = {{"a plain flow", plain, 10, 11},
               {"a flow holding 999 flows", holding(999, plain), 1, 2},
               {"993 flows two levels deep", level2, 1, 2},
               {"1 987 flows three levels deep", holding(2, level2), 0, 0}};
  cHero& hero = Hero();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cEdCommand add = ItemCommand(kFlowCmdChangeFlow, {0, 0});
    add.m_vFlow = {c.flow};
    hero.m_RunningFlows.clear();
    hero.m_Record.m_vFlow.clear();
    ++m_pScene->m_nFrame;
    for (int n = 0; n < 10; ++n) ChangeHeroFlows(hero, add, 0);
    EXPECT_EQ(c.firstFrame, hero.m_RunningFlows.size());
    ++m_pScene->m_nFrame;
    ChangeHeroFlows(hero, add, 0);
    EXPECT_EQ(c.nextFrame, hero.m_RunningFlows.size());
  }
}

}  // namespace

// The sight mask goes over the whole screen with its hole (the middle of the mask) on the hero's
// graphic centre, or ahead of it by the range less half the graphic, held inside the mask.
TEST_F(HeroTest, TheViewMaskPutsItsHoleOnTheHeroOrAheadOfIt) {
  cHero& hero = Hero();
  DDSURFACEDATA* back = &g_SysSurfaces[kSysStageBack];
  DDSURFACEDATA* mask = &g_SysSurfaces[kSysSightWork];
  const int savedW = mask->nWidth, savedH = mask->nHeight;
  hero.m_nViewRange = 80;
  mask->nWidth = 1280 + 160;
  mask->nHeight = 960 + 160;
  hero.m_nGfxWidth = hero.m_nGfxHeight = 32;
  hero.m_rcScreen[0] = 300;
  hero.m_rcScreen[1] = 200;
  const auto draw = [&](int sight, int facingRight) {
    hero.m_Record.m_cSight = static_cast<char>(sight);
    hero.m_bFacingRight = facingRight;
    cDrawRecording recording;
    hero.DrawViewMask(back);
    return recording.Calls(cDrawCall::Kind::Blit);
  };
  struct Case {
    int sight, facingRight, holeX;
  };
  const Case cases[] = {
      {kSightCircle, 1, 316},      {kSightCircle, 0, 316},       {kSightSquare, 0, 316},
      {kSightCircleAhead, 1, 380}, {kSightCircleAhead, 0, 252}, {kSightSquareAhead, 1, 380},
      {kSightSquareAhead, 0, 252},
  };
  for (const Case& c : cases) {
    const std::vector<cDrawCall> blits = draw(c.sight, c.facingRight);
    ASSERT_EQ(1u, blits.size()) << c.sight;
    const cDrawCall& b = blits[0];
    EXPECT_EQ(back, b.target);
    EXPECT_EQ(mask, b.source);
    EXPECT_EQ(0, b.x);
    EXPECT_EQ(0, b.y);
    EXPECT_EQ(640, b.w);
    EXPECT_EQ(480, b.h);
    EXPECT_EQ(1, b.flags) << "the hole is the transparent colour";
    EXPECT_EQ(c.holeX, mask->nWidth / 2 - b.sx) << c.sight << " facing " << c.facingRight;
    EXPECT_EQ(216, mask->nHeight / 2 - b.sy) << c.sight;
  }
  EXPECT_TRUE(draw(kSightWholeScreen, 1).empty());

  // Far outside the screen the source stays inside the mask.
  hero.m_rcScreen[0] = -5000;
  hero.m_rcScreen[1] = 5000;
  std::vector<cDrawCall> blits = draw(kSightCircle, 1);
  ASSERT_EQ(1u, blits.size());
  EXPECT_EQ(mask->nWidth - 640, blits[0].sx);
  EXPECT_EQ(0, blits[0].sy);

  // No mask built yet: nothing is drawn.
  mask->nWidth = mask->nHeight = 0;
  EXPECT_TRUE(draw(kSightCircle, 1).empty());
  mask->nWidth = savedW;
  mask->nHeight = savedH;
}
