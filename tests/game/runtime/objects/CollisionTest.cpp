// Block collision: the hit kinds and their gates, the probes and the landing cell, landing and
// head bumps, the screen-edge walls, the block actions and items under the hero, placement.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RecordingRequestSink.h"
#include "StageFixture.h"
#include "game/model/SaveData.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "game/runtime/objects/Collision.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/PlayRandom.h"
#include "model/SystemData.h"

namespace {

class CollisionTest : public test::StageFixture {
 protected:
  // A character of faction 1 standing with its bottom edge `depth` pixels into block row 20
  // (world y 640), its left edge at x.
  static void Stand(cChara& c, int operation, double x, double depth, int w = 32) {
    c.m_nOperation = operation;
    c.m_nFaction = 1;
    c.m_Record.m_cGiant = 1;
    Place(c, x, 640 - 32 + depth, w, 32);
  }

  // How many numbers the play's generator has drawn since it was seeded with `seed` (-1 for more
  // than a few).
  static int DrawsSince(uint32_t seed) {
    cPlayRandom replay;
    replay.Seed(seed);
    for (int draws = 0; draws <= 16; ++draws, replay.Next())
      if (replay.State() == g_PlayRandom.State()) return draws;
    return -1;
  }
};

TEST_F(CollisionTest, AFactionsPassThroughBlockStopsOnlyTheOthers) {
  PutBlock(20, 20, kBlockSolid, 2);
  for (int faction : {1, 2}) {
    test::cWorldChara c;
    Stand(c, 1, 640, 4);
    c.m_nFaction = faction;
    c.m_dVY = 1;
    EXPECT_EQ(0, CollideY(c));
    EXPECT_EQ(faction == 1, c.LRUD[kContactDown] == 1) << faction;
    EXPECT_EQ(faction == 1 ? 639 - 31 : 640 - 32 + 4, c.m_dY);
  }
}

TEST_F(CollisionTest, NoLandingWhileRisingUnlessTheOldBlockRideIsOn) {
  PutBlock(20, 20, kBlockSolid);
  for (int old : {0, 1}) {
    g_SystemData.m_bCompatBlockRide = old;
    test::cWorldChara c;
    Stand(c, 1, 640, 4);
    c.m_dVY = -1;
    EXPECT_EQ(0, ProbeDown(c));
    EXPECT_EQ(old, c.LRUD[kContactDown]) << old;
  }
}

TEST_F(CollisionTest, HalfSolidHalfDeadlyKillsAPlayerAndCarriesAComputer) {
  PutBlock(20, 20, kBlockSolid);
  PutBlock(21, 20, kBlockDeadly);
  struct Case {
    int operation;
    int result;
  } cases[] = {{0, kDestroyedByBlock}, {1, 0}};
  for (const Case& k : cases) {
    test::cWorldChara c;
    Stand(c, k.operation, 640 + 16, 2);
    c.m_dVY = 1;
    EXPECT_EQ(k.result, CollideY(c)) << k.operation;
    EXPECT_EQ(&StageObjects().m_BlockMap.Cell(CellIndex(21, 20)), c.m_pLandCell);
  }
}

TEST_F(CollisionTest, ProbesCoverTheEdgeBySize) {
  PutBlock(10, 5, kBlockSolid);  // x 320..351, y 160..191
  test::cWorldChara c;
  c.m_nFaction = 1;
  c.m_nBaseHitWidth = 20;
  c.m_nBaseHitHeight = 20;
  // Size 1: the two ends of the edge.
  c.m_Record.m_cGiant = 1;
  EXPECT_EQ(CellIndex(10, 5), ProbeEdge(c, 310, 160, 329, 160));
  EXPECT_EQ(CellIndex(9, 5), ProbeEdge(c, 290, 160, 329, 160));  // probes at 290 and 309 only
  EXPECT_EQ(CellIndex(10, 4), ProbeEdge(c, 320, 130, 320, 168));  // probes at 130 and 149
  EXPECT_EQ(CellIndex(10, 5), ProbeEdge(c, 320, 150, 320, 169));
  // Size 2: a third probe reaches the next cell.
  c.m_Record.m_cGiant = 2;
  EXPECT_EQ(CellIndex(10, 5), ProbeEdge(c, 290, 160, 329, 160));
  EXPECT_EQ(CellIndex(10, 5), ProbeEdge(c, 320, 130, 320, 168));
}

TEST_F(CollisionTest, LandingPutsTheBottomOnTheRowAboveTheBlock) {
  for (double bottom : {64.7, 70.2}) {
    test::cWorldChara c;
    Place(c, 400, bottom - 31);
    c.m_dVY = 3;
    c.m_bJumpActive = 1;
    c.Land();
    EXPECT_DOUBLE_EQ(bottom - (static_cast<int>(bottom) - 63), c.m_dBottom);
    EXPECT_EQ(0, c.m_dVY);
    EXPECT_EQ(0, c.m_bJumpActive);
    EXPECT_EQ(1, c.LRUD[kContactDown]);
  }
  test::cWorldChara c;
  Place(c, 400, 70.2);
  c.HeadBump();
  EXPECT_DOUBLE_EQ(96.2, c.m_dY);
  EXPECT_EQ(1, c.m_bJumpCut);
}

TEST_F(CollisionTest, WallsPushOutSideways) {
  PutBlock(20, 20, kBlockSolid);
  test::cWorldChara c;
  c.m_nOperation = 1;
  c.m_nFaction = 1;
  c.m_Record.m_cGiant = 1;
  Place(c, 640 - 20, 640 + 4, 32, 24);  // right edge 20 pixels into the block
  c.m_dVX = 2;
  EXPECT_EQ(0, CollideX(c));
  EXPECT_EQ(1, c.LRUD[kContactRight]);
  EXPECT_EQ(639, c.m_dRight);
  EXPECT_EQ(1, c.m_nWallSide);
  // A flyer that blocks destroy.
  c.SetFlightMode(kFlightDestroyed);
  Place(c, 640 + 20, 640 + 4, 32, 24);
  EXPECT_EQ(kDestroyedByBlock, CollideX(c));
}

TEST_F(CollisionTest, ASpeedBlockTakesItsFactorOffTheCarriedSpeedInEverySubStep) {
  cEdBlock speed;
  speed.m_sGraphic = 1;
  speed.m_cType = kBlockSolid;
  speed.m_cAction = kBlockActionSpeed;
  speed.m_nActionParam = 50;  // factor 0.5
  StageObjects().m_BlockMap.SetBlock(CellIndex(20, 20), speed);
  cEdBlock plain = speed;
  plain.m_cAction = kBlockActionNone;
  StageObjects().m_BlockMap.SetBlock(CellIndex(21, 20), plain);
  StageObjects().AddHero();
  cHero& hero = StageObjects().m_Heroes[0];
  hero.m_nFaction = 1;
  hero.m_bFrictionX = 0;
  // Carried speed, sub-steps, the cell, then the carried speed after each sub-step.
  const struct {
    double push;
    int subSteps, cell;
    std::vector<double> after;
  } cases[] = {
      {3.0, 1, 20, {2.5, 2.0, 1.5}},  {-3.0, 2, 20, {-2.5, -2.0, -1.5}}, {0.8, 2, 20, {0.3, 0, 0}},
      {-0.3, 1, 20, {0, 0, 0}},       {3.0, 1, 21, {3.0, 3.0, 3.0}},
  };
  for (const auto& c : cases) {
    SetSubSteps(c.subSteps);
    hero.m_nActionKind = hero.m_nActionTimer = 0;
    hero.m_pStandCell = &StageObjects().m_BlockMap.Cell(CellIndex(c.cell, 20));
    hero.m_dPushX = c.push;
    for (double expected : c.after) {
      hero.m_dX = 800;
      hero.m_dVX = hero.m_dImpulseX = 0;
      ApplyBlockAction(hero);  // the play frame's order
      hero.MoveX();
      EXPECT_DOUBLE_EQ(expected, hero.m_dPushX) << c.push << " " << c.subSteps << " " << c.cell;
    }
  }
  // Friction first, then the factor: 3 - 1 - 0.5. Off the block nothing more.
  SetSubSteps(1);
  hero.m_pStandCell = &StageObjects().m_BlockMap.Cell(CellIndex(20, 20));
  hero.m_nActionTimer = 0;
  hero.m_bFrictionX = 1;
  hero.m_dFriction = 1;
  hero.m_dPushX = 3.0;
  ApplyBlockAction(hero);
  hero.MoveX();
  EXPECT_DOUBLE_EQ(1.5, hero.m_dPushX);
  hero.m_pStandCell = nullptr;
  hero.MoveX();
  EXPECT_DOUBLE_EQ(0.5, hero.m_dPushX);
}

TEST_F(CollisionTest, ALeftConveyorSlowsTheHeroEverySubStep) {
  cEdBlock block;
  block.m_sGraphic = 1;
  block.m_cType = kBlockSolid;
  block.m_cAction = kBlockActionLeft;
  block.m_nActionParam = 30;
  StageObjects().m_BlockMap.SetBlock(CellIndex(20, 20), block);
  StageObjects().AddHero();
  cHero& hero = StageObjects().m_Heroes[0];
  hero.m_nFaction = 1;
  hero.m_pStandCell = &StageObjects().m_BlockMap.Cell(CellIndex(20, 20));
  hero.m_dPushX = 1;
  hero.m_bNoJump = 1;
  EXPECT_EQ(0, ApplyBlockAction(hero));
  EXPECT_DOUBLE_EQ(-3, hero.m_dVX);
  EXPECT_EQ(0, hero.m_dPushX);
  EXPECT_EQ(0, hero.m_bNoJump);
  EXPECT_EQ(0, hero.m_nActionTimer);
  EXPECT_EQ(1.0, hero.m_dVY);  // the action ended within the frame
  ApplyBlockAction(hero);
  EXPECT_DOUBLE_EQ(-6, hero.m_dVX);

  // A jump block of negative height starts a jump that stays a number.
  block.m_cAction = kBlockActionJump;
  block.m_nActionParam = -3;
  StageObjects().m_BlockMap.SetBlock(CellIndex(20, 20), block);
  bench::cRecordingRequestSink sink;
  SetRequestSink(&sink);
  ApplyBlockAction(hero);
  SetRequestSink(nullptr);
  EXPECT_TRUE(std::isfinite(hero.m_dVY));
  EXPECT_EQ(1, hero.m_bJumpStarted);
  ASSERT_EQ(1u, sink.Requests().size());
  EXPECT_EQ(10u, sink.Requests()[0].wParam);
}

TEST_F(CollisionTest, ABlockItemWaitsASecondUnlessTheHeroJumpsOrStepsElsewhere) {
  SetSubSteps(2);
  cEdBlock block;
  block.m_sGraphic = 1;
  block.m_cType = kBlockSolid;
  block.m_cItemSource = 1;  // the common palette's first item
  block.m_sItemIndex = 0;
  StageObjects().m_BlockMap.SetBlock(CellIndex(20, 20), block);
  StageObjects().m_BlockMap.SetBlock(CellIndex(21, 20), block);
  StageObjects().AddHero();
  cHero& hero = StageObjects().m_Heroes[0];
  hero.m_nFaction = 1;
  hero.m_bAirborne = 0;
  hero.m_pStandCell = hero.m_pLandCell = hero.m_pPrevLandCell = &StageObjects().m_BlockMap.Cell(CellIndex(20, 20));
  EXPECT_EQ(0, AcquireBlockItem(hero));
  EXPECT_EQ(120 - 1, hero.m_nItemCooldown);
  AcquireBlockItem(hero);
  EXPECT_EQ(120 - 2, hero.m_nItemCooldown);
  // Onto the next block: the cooldown ends.
  hero.m_pStandCell = hero.m_pLandCell = &StageObjects().m_BlockMap.Cell(CellIndex(21, 20));
  AcquireBlockItem(hero);
  EXPECT_EQ(0, hero.m_nItemCooldown);
  // In the air it ends as well.
  hero.m_pPrevLandCell = hero.m_pLandCell;
  AcquireBlockItem(hero);
  EXPECT_EQ(119, hero.m_nItemCooldown);
  hero.m_bAirborne = 1;
  AcquireBlockItem(hero);
  EXPECT_EQ(0, hero.m_nItemCooldown);
}

TEST_F(CollisionTest, ScreenWallsHoldTheHeroOnlyWhileAutoScrollingOrFlying) {
  StageObjects().AddHero();
  cHero& hero = StageObjects().m_Heroes[0];
  hero.m_nGfxWidth = hero.m_nGfxHeight = 32;
  Place(hero, 300, 400);  // 20 pixels left of the view
  EXPECT_EQ(0, HoldHeroInScreenX(hero));
  EXPECT_EQ(300, hero.m_dX);
  hero.m_bFlying = 1;
  HoldHeroInScreenX(hero);
  EXPECT_EQ(320, hero.m_dX);
  EXPECT_EQ(1, hero.LRUD[kContactLeft]);
  // Below the view while the screen scrolls: a walking hero is crushed.
  hero.m_bFlying = 0;
  m_pScene->m_ScrollY.m_bAutoScroll = 1;
  Place(hero, 400, 320 + 470);
  EXPECT_EQ(kDestroyedByBlock, HoldHeroInScreenY(hero));
}

TEST_F(CollisionTest, PlacementIsRefusedOnBlocksAndBlockCharacters) {
  test::cWorldChara c;
  c.m_nFaction = 1;
  Place(c, 400, 400);
  EXPECT_EQ(0, IsPlacementBlocked(c));
  cNpcChara placed;
  placed.m_nSerial = 9;
  placed.m_nFaction = 3;
  placed.m_Record.m_cBlock = 1;
  placed.m_bAppeared = 1;
  Place(placed, 431, 431);  // touching corners overlap
  cNpcChara& block = StageObjects().AddChara(placed);
  EXPECT_EQ(1, IsPlacementBlocked(c));
  block.m_bAppeared = 0;
  EXPECT_EQ(0, IsPlacementBlocked(c));
  PutBlock(13, 13, kBlockSolid);
  EXPECT_EQ(1, IsPlacementBlocked(c));
  EXPECT_EQ(1, TouchesBlockCorner(c));
  c.SetFlightMode(kFlightPass);
  EXPECT_EQ(0, IsPlacementBlocked(c));
}

TEST_F(CollisionTest, AppearanceGatesLatchOnceTheConditionsHeld) {
  cEdBlock block;
  block.m_sGraphic = 1;
  block.m_cType = kBlockSolid;
  g_PlayState.m_vnCommonVar.assign(kCommonVars, 0);
  block.m_vCond.resize(1);
  block.m_vCond[0].m_cKind = kCondCommonVar;  // common variable 0 = 0
  block.m_bOnceTrue = 1;
  StageObjects().m_BlockMap.SetBlock(CellIndex(3, 3), block);
  cMapCell& cell = StageObjects().m_BlockMap.Cell(CellIndex(3, 3));
  EXPECT_EQ(0, cell.m_bLatched);
  EXPECT_EQ(kBlockSolid, cell.GetHitKind(1));
  EXPECT_EQ(1, cell.m_bLatched);
  // Empty cells share one block; a bad index reports and uses cell 0.
  EXPECT_EQ(&StageObjects().m_BlockMap.Cell(0).Block(), &StageObjects().m_BlockMap.Cell(1).Block());
}

// A block whose appearance condition draws a random number is asked again on each reading: an
// edge probe that chose it reads its kind anew rather than reusing the one it read while
// choosing, so the play's generator advances once for every probe along the edge and once more
// for the kind the probe acts on.
TEST_F(CollisionTest, AProbeAsksABlockWithARandomConditionAgainForTheKindItActsOn) {
  StageObjects().AddHero();
  cHero& hero = StageObjects().m_Heroes[0];
  hero.m_nHp = 10;
  cEdBlock block;
  block.m_sGraphic = 1;
  block.m_cType = kBlockSolid;
  block.m_vCond.resize(1);
  cEdCond& cond = block.m_vCond[0];  // the hero's HP >= a random number from 0 to 5: always met
  cond.m_cKind = kCondStatus;
  cond.m_cIndex = kFieldHp;
  cond.m_cCompare = 2;
  cond.m_cSource = 1;
  cond.m_nRandMax = 5;
  StageObjects().m_BlockMap.SetBlock(CellIndex(20, 20), block);  // x 640..671, y 640..671

  // The probe, where its character is put (x, y, w, h) and the side it was going, and where it
  // ends (x or y, whichever the block pushed). A character of size 1 probes both ends of the
  // edge, both in the block's cell.
  const struct {
    const char* name;
    int (*probe)(cChara&);
    double x, y;
    int w, h;
    double vx, vy;
    double endX, endY;
  } cases[] = {
      {"down", ProbeDown, 640, 640 - 32 + 4, 32, 32, 0, 1, 640, 639 - 31},
      {"both down", CollideYBoth, 640, 640 - 32 + 4, 32, 32, 0, 1, 640, 639 - 31},
      {"up", ProbeUp, 640, 640 + 28, 32, 32, 0, -1, 640, 672},
      {"left", ProbeLeft, 640 + 20, 640 + 4, 32, 24, -1, 0, 673, 644},
      {"right", ProbeRight, 640 - 20, 640 + 4, 32, 24, 1, 0, 640 - 20 - 12, 644},
  };
  constexpr uint32_t kSeed = 12345;
  for (const auto& k : cases) {
    test::cWorldChara c;
    c.m_nOperation = kOperatedByComputer;
    c.m_nFaction = 1;
    c.m_Record.m_cGiant = 1;
    Place(c, k.x, k.y, k.w, k.h);
    c.m_dVX = k.vx;
    c.m_dVY = k.vy;
    g_PlayRandom.Seed(kSeed);
    EXPECT_EQ(0, k.probe(c)) << k.name;
    EXPECT_EQ(3, DrawsSince(kSeed)) << k.name;
    EXPECT_EQ(k.endX, c.m_dX) << k.name;
    EXPECT_EQ(k.endY, c.m_dY) << k.name;
  }
}

}  // namespace
