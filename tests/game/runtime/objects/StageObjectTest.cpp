// The run-time object: confinement with its contact codes, the velocity step, friction, the
// screen and vanish tests, scaling, the aiming velocities and the character searches.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "game/runtime/behaviour/StateCommands.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/StageObject.h"
#include "game/runtime/objects/StageObjects.h"
#include "model/Command.h"
#include "model/StageParts.h"

namespace {

using StageObjectTest = test::StageFixture;

// World 1920 x 1120; the stage proper 320..1599 x 320..799; the view at (320, 320).
TEST_F(StageObjectTest, ConfineXGivesTheContactCodeOfEachMode) {
  struct Case {
    int mode;
    double x;
    double expectX;
    int code;
  } cases[] = {
      {2, -0.5, 0.0, kContactWorldEdge},
      {2, 1920 - 32, 1920 - 32, kContactOutsideArea},  // right edge at W - 1
      {2, 1920 - 31, 1920 - 32, kContactWorldEdge},    // right edge at W
      {2, 100, 100, kContactOutsideArea},
      {2, 400, 400, kContactInside},
      {1, 100, 320, kContactInside},
      {0, 1590, 1600 - 32, kContactInside},
      {7, -5, -5, kContactInside},
  };
  for (const Case& c : cases) {
    cStageObject obj;
    test::StageFixture::Place(obj, 400, 400);
    obj.m_dX = c.x;
    EXPECT_EQ(c.code, obj.ConfineX(c.mode)) << c.mode << " " << c.x;
    EXPECT_EQ(c.expectX, obj.m_dX) << c.mode << " " << c.x;
    EXPECT_EQ(obj.m_dX + 31, obj.m_dRight);
    EXPECT_EQ(static_cast<int>(obj.m_dRight) >> 5, obj.m_nCellRight);
  }
  // The limits narrower than the area: mode 1 reports leaving them.
  m_pScene->m_ScrollX.m_nScrollMin = 640;
  cStageObject obj;
  test::StageFixture::Place(obj, 400, 400);
  EXPECT_EQ(kContactOutsideLimits, obj.ConfineX(1));
  obj.m_dY = 1200;
  EXPECT_EQ(kContactWorldBottom, obj.ConfineY(2));
  EXPECT_EQ(1120 - 32, obj.m_dY);
  obj.m_dY = 790;
  EXPECT_EQ(kContactBelowArea, obj.ConfineY(2));
}

TEST_F(StageObjectTest, StepClampsToTheSpeedLimitAndFrictionNeverFlipsTheSign) {
  SetSubSteps(2);  // limit 4 a sub-step
  cStageObject obj;
  Place(obj, 400, 400);
  obj.m_dVX = 8;
  obj.StepX(2);
  EXPECT_EQ(404, obj.m_dX);
  EXPECT_EQ(4, obj.m_dVX);
  obj.m_dVY = -9;
  obj.StepY(2);
  EXPECT_EQ(396, obj.m_dY);
  EXPECT_EQ(-4, obj.m_dVY);

  obj.m_dFriction = 0.5;
  for (double v : {0.3, -0.3}) {
    double value = v;
    obj.ApplyFriction(value, 1);
    EXPECT_EQ(0.0, value);
  }
  double value = 2;
  obj.ApplyFriction(value, 0);
  EXPECT_EQ(2, value);
}

TEST_F(StageObjectTest, TheWorldBorderVanishesAnObjectOffTheScreen) {
  cEdStageVanish none;
  cStageObject obj;
  Place(obj, 0, 400);
  EXPECT_EQ(1, obj.ShouldVanish(none));
  obj.m_bOnScreen = 1;
  EXPECT_EQ(0, obj.ShouldVanish(none));
  obj.m_bOnScreen = 0;
  Place(obj, 400, 400);
  EXPECT_EQ(0, obj.ShouldVanish(none));
  // Two blocks beyond the right edge of the view.
  cEdStageVanish right;
  right.Set(0, 1, 0, 0, 0, 2, 0, 0);
  Place(obj, 320 + 640 + 63, 400);
  EXPECT_EQ(0, obj.ShouldVanish(right));
  Place(obj, 320 + 640 + 64, 400);
  EXPECT_EQ(1, obj.ShouldVanish(right));
}

TEST_F(StageObjectTest, ScalingKeepsTheHorizontalCentre) {
  cStageObject obj;
  obj.Init(1, 1, 0, 1, 5, nullptr, 0, 6, 4, 20, 28, 32, 32, 0, 0, 0);
  obj.m_dX = 500;
  obj.m_dY = 500;
  obj.SetScale(1, 1);
  EXPECT_EQ(500, obj.m_dX);
  EXPECT_EQ(20, obj.m_nHitWidth);
  obj.SetScale(2, 1);
  EXPECT_EQ(490, obj.m_dX);
  EXPECT_EQ(40, obj.m_nHitWidth);
  EXPECT_EQ(56, obj.m_nHitHeight);
  EXPECT_EQ(64, obj.m_nGfxWidth);
  EXPECT_EQ(12, obj.m_nGfxOffsetX);
}

TEST_F(StageObjectTest, InitSetsTheFlightModeAndKeepsItForUnknownValues) {
  struct Case {
    int mode;
    int flying;
    int blockMode;
  } cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}};
  for (const Case& c : cases) {
    cStageObject obj;
    obj.Init(1, 1, 0, 1, 5, nullptr, 0, 0, 0, 20, 20, 32, 32, 0, c.mode, 0);
    EXPECT_EQ(c.flying, obj.m_bFlying);
    EXPECT_EQ(c.blockMode, obj.m_cBlockMode);
    EXPECT_EQ(INT_MAX, obj.m_nLifeTime);
    obj.SetFlightMode(4);
    EXPECT_EQ(c.blockMode, obj.m_cBlockMode);
  }
}

TEST_F(StageObjectTest, RangeReachesOverTheIntervalBehindAndAhead) {
  // An object at 100 of size 32 (centre 116) against the interval [200, 240].
  struct Case {
    int lo, hi, margin, behind, ahead, symmetric, result;
  } cases[] = {
      {200, 240, 0, 0, 84, 0, 1},   // ahead: 132 + 84 reaches 200
      {200, 240, 0, 0, 67, 0, 0},   // the half width counts only with a reach: 132 + 67 = 199
      {200, 240, 0, 0, 68, 0, 1},
      {200, 240, 10, 0, 77, 0, 0},  // the margin shrinks the other side
      {0, 20, 0, 80, 0, 0, 1},      // behind: 100 - 80 = 20
      {0, 20, 0, 0, 0, 1, 0},       // symmetric: [100, 132]
      {120, 140, 0, 0, 0, 1, 1},
      {120, 140, 0, 0, 0, 0, 0},    // a point at the centre
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, cStageObject::RangeReaches(100, 32, c.lo, c.hi, c.margin, c.behind, c.ahead, c.symmetric))
        << c.lo << " " << c.ahead << " " << c.behind;
}

TEST_F(StageObjectTest, WaveMotionIsTheDerivativeOfItsSineAndThePhaseWraps) {
  SetSubSteps(2);
  double phase = 0;
  const double k = 90 * 3.14159265358979323846 / 180;
  EXPECT_DOUBLE_EQ(k * 10 / 2, cStageObject::WaveVelocity(10, 90, phase, 1, 0));
  EXPECT_EQ(1, phase);
  phase = 719;
  cStageObject::WaveAcceleration(10, 90, phase, 1, 0);
  EXPECT_EQ(0, phase);  // 720 = 360 x n wraps once
  phase = 1;
  EXPECT_NEAR(-(10 * k * k * std::sin(k * 0.5)) / 4, cStageObject::WaveAcceleration(10, 90, phase, 1, 0), 1e-12);
}

TEST_F(StageObjectTest, OnScreenEndsBeforeTheViewsRightEdge) {
  cStageObject obj;
  Place(obj, 320 + 640, 400);
  EXPECT_EQ(0, obj.IsOnScreen());
  EXPECT_EQ(1, obj.IsOnScreenAxes(1, 0));
  Place(obj, 320 + 639, 400);
  EXPECT_EQ(1, obj.IsOnScreen());
  Place(obj, 320 - 32, 400);
  EXPECT_EQ(0, obj.IsOnScreen());
  EXPECT_EQ(1, obj.IsInsideBounds(1));
  EXPECT_EQ(0, obj.IsInsideBounds(0));
}

TEST_F(StageObjectTest, HomingAimsFleesAndKeepsAFiniteCourse) {
  double vx = 7, vy = 7;
  int dir = 9;
  // Onto itself: no motion, arrived.
  EXPECT_EQ(1, ComputeHomingVelocity(vx, vy, dir, nullptr, 100, 100, 100, 100, 2, 0, 0, 1));
  EXPECT_EQ(0, vx);
  EXPECT_EQ(0, vy);
  EXPECT_EQ(0, dir);
  // Fleeing: diagonally away at |s| / sqrt 2.
  EXPECT_EQ(0, ComputeHomingVelocity(vx, vy, dir, nullptr, 100, 100, 200, 50, -2, 0, 0, 1));
  EXPECT_NEAR(-std::sqrt(2.0), vx, 1e-12);
  EXPECT_NEAR(std::sqrt(2.0), vy, 1e-12);
  EXPECT_EQ(1, dir);
  // Aiming.
  ComputeHomingVelocity(vx, vy, dir, nullptr, 0, 0, 30, 40, 5, 0, 0, 0);
  EXPECT_DOUBLE_EQ(3, vx);
  EXPECT_DOUBLE_EQ(4, vy);
  EXPECT_EQ(2, dir);

  // A mover that scrolls with a screen faster than itself: no course reaches the point, and
  // the aiming velocity stays.
  m_pScene->m_ScrollX.m_dAutoSpeed = 5;
  cStageObject mover;
  mover.m_bScrollSync = 1;
  ComputeHomingVelocity(vx, vy, dir, &mover, 0, 0, -100, -90, 1, 0, 0, 0);
  const double E = std::sqrt(100.0 * 100 + 90 * 90);
  EXPECT_DOUBLE_EQ(-100 / E, vx);
  EXPECT_DOUBLE_EQ(-90 / E, vy);
  // A reachable point: the course relative to the screen points at it, at the same speed.
  ComputeHomingVelocity(vx, vy, dir, &mover, 0, 0, 100, 90, 10, 0, 0, 0);
  EXPECT_NEAR(10, std::hypot(vx, vy), 1e-9);
  EXPECT_NEAR(90.0 / 100, vy / (vx - 5), 1e-9);
  // A mover that does not scroll with the screen loses the screen's speed.
  mover.m_bScrollSync = 0;
  ComputeHomingVelocity(vx, vy, dir, &mover, 0, 0, 30, 40, 5, 0, 0, 0);
  EXPECT_DOUBLE_EQ(-2, vx);
}

// Three characters at screen centres 10, 50 and 100 pixels from the point.
class CharaSearchTest : public test::StageFixture {
 protected:
  void SetUp() override {
    test::StageFixture::SetUp();
    const int offsets[3] = {100, 10, 50};
    for (int i = 0; i < 3; ++i) {
      cChara& c = m_Charas[i];
      c.m_nSerial = i + 1;
      c.m_nGfxWidth = c.m_nGfxHeight = 32;
      c.m_rcScreen[0] = offsets[i] - 16;
      c.m_rcScreen[1] = -16;
      c.m_bAppeared = 1;
      c.m_bOnScreen = 1;
      c.m_Record.m_cCharaId = static_cast<char>(i + 1);
      c.m_Record.m_cInvincible = 0;
      c.m_Record.m_cBlock = 0;
      m_List.push_back(&c);
    }
  }
  cChara m_Charas[3];
  std::list<cChara*> m_List;
};

TEST_F(CharaSearchTest, TheNearestCandidatePassesEveryFilter) {
  EXPECT_EQ(&m_Charas[1], FindNearestCharaEx(0, 0, m_List, 1, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(&m_Charas[2], FindNearestCharaEx(0, 0, m_List, 1, 0, 0, 1, 0, 0, 0, 2));  // serial 2 excluded
  EXPECT_EQ(&m_Charas[0], FindNearestCharaEx(0, 0, m_List, 1, 1, 1, 0, 0, 0, 0, 0));  // by id
  m_Charas[1].m_Record.m_cInvincible = 2;
  EXPECT_EQ(&m_Charas[2], FindNearestCharaEx(0, 0, m_List, 1, 0, 0, 0, 0, 1, 0, 0));
  EXPECT_EQ(&m_Charas[1], FindNearestCharaEx(0, 0, m_List, 1, 0, 0, 0, 1, 0, 0, 0));
  EXPECT_EQ(&m_Charas[2], FindNearestCharaEx(0, 0, m_List, 0, 0, 0, 0, 0, 1, 0, 0));  // as a shot aims: never "無敵" 2
  m_Charas[2].m_Record.m_cBlock = 1;
  EXPECT_EQ(&m_Charas[0], FindNearestCharaEx(0, 0, m_List, 1, 0, 0, 0, 0, 1, 1, 0));
  m_Charas[0].m_bDead = 1;
  EXPECT_EQ(nullptr, FindNearestCharaEx(0, 0, m_List, 1, 0, 0, 0, 0, 1, 1, 0));
  EXPECT_EQ(nullptr, FindNearestCharaEx(0, 0, m_List, 3, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(CharaSearchTest, TheModesPreferOrRequireTheScreen) {
  m_Charas[1].m_bOnScreen = 0;
  m_Charas[2].m_bOnScreen = 0;
  EXPECT_EQ(&m_Charas[1], FindNearestCharaEx(0, 0, m_List, 1, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(&m_Charas[0], FindNearestCharaEx(0, 0, m_List, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(&m_Charas[0], FindNearestCharaEx(0, 0, m_List, 2, 0, 0, 0, 0, 0, 0, 0));
  m_Charas[0].m_bOnScreen = 0;
  EXPECT_EQ(&m_Charas[1], FindNearestCharaEx(0, 0, m_List, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(nullptr, FindNearestCharaEx(0, 0, m_List, 2, 0, 0, 0, 0, 0, 0, 0));
  // The first in list order ignores appearance and the screen.
  m_Charas[0].m_bAppeared = 0;
  EXPECT_EQ(&m_Charas[0], FindFirstChara(m_List, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(&m_Charas[2], FindFirstChara(m_List, 1, 3, 0, 0, 0, 0, 0));
}

// A faction list whose head holds 100 characters of each kind a filter can leave out (block
// characters, "無敵" 1 and 2, block characters of either "無敵"), of the searched ID and of
// another, behind the searching character itself, then one flagged dead and the plain ones:
// with every filter and without, by ID and not, the first-match search finds what a walk of the
// list finds, and looks at no more than one character of each kind it passes besides the ones
// ahead of its answer that it leaves out itself (the searching one, the dead one). A change of a
// character's "無敵" by ステータスの操作2 moves it between the kinds the search tells apart.
class FirstMatchSearchTest : public test::StageFixture {
 protected:
  cNpcChara& Add(int id, bool block, int invincible) {
    cNpcChara c;
    c.m_nSerial = static_cast<int>(StageObjects().m_Charas.size()) + 1;
    c.m_nFaction = 2;
    c.m_nOperation = kOperatedByComputer;
    c.m_Record.m_cCharaId = static_cast<char>(id);
    c.m_Record.m_cBlock = block ? 1 : 0;
    c.m_Record.m_cInvincible = static_cast<char>(invincible);
    c.m_bAppeared = 1;
    return StageObjects().AddChara(c);
  }
};

TEST_F(FirstMatchSearchTest, TheFirstOfAListLooksOnlyAtTheKindsAndTheIdItsFiltersPass) {
  cStageObjects& objects = StageObjects();
  cNpcChara& self = Add(5, false, 0);
  std::vector<cNpcChara*> firstOfKind;
  const struct {
    bool block;
    int invincible;
  } kinds[] = {{true, 0}, {false, 1}, {false, 2}, {true, 1}, {true, 2}};
  for (const auto& kind : kinds) {
    for (int n = 0; n < 100; ++n) {
      cNpcChara& c = Add(n % 10 == 9 ? 6 : 5, kind.block, kind.invincible);
      if (n == 0) firstOfKind.push_back(&c);
    }
  }
  Add(5, false, 0).m_bDead = 1;
  Add(6, false, 0);
  Add(5, false, 0);
  const auto& list = objects.m_CharaByFaction[2];
  cEdCommand invincible;
  invincible.m_vnParam = {0, 4, 0};  // ステータスの操作2: its own "無敵"
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"as placed", [] {}},
      {"the first of \"無敵\" 1 made \"無敵\" 0",
       [&] {
         invincible.m_vnParam[2] = 0;
         ExecStatus2(*firstOfKind[1], invincible);
       }},
      {"and \"無敵\" 2 again",
       [&] {
         invincible.m_vnParam[2] = 2;
         ExecStatus2(*firstOfKind[1], invincible);
       }},
      {"the searching character made \"無敵\" 1", [&] {
         invincible.m_vnParam[2] = 1;
         ExecStatus2(self, invincible);
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    change.change();
    for (const int byId : {0, 1})
      for (const int id : {5, 6, 99})
        for (int bits = 0; bits < 16; ++bits) {
          const cCharaFilter f{byId, id, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1, self.m_nSerial};
          const cChara* walk = FindFirstChara(list, f.byId, f.id, f.excludeSerial, f.excludeInvincible1,
                                              f.excludeInvincible2, f.excludeBlockCharas, f.serial);
          const uint64_t looks = objects.m_nSearchLooks;
          const std::string what = "by ID " + std::to_string(byId) + " " + std::to_string(id) + ", filters " +
                                   std::to_string(bits);
          EXPECT_EQ(walk, FindFirstOfList(objects, 2, f)) << what;
          EXPECT_LE(objects.m_nSearchLooks - looks, 6u + 2u) << what;
        }
  }
}

}  // namespace
