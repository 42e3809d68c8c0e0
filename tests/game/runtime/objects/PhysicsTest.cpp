// The motion units and physics functions: unit conversions, jump velocities, impacts and the
// impulses they leave, HP and SP changes with their gauges.
#include <gtest/gtest.h>

#include <cmath>

#include "StageFixture.h"
#include "game/runtime/objects/Chara.h"

namespace {

using PhysicsTest = test::StageFixture;

TEST_F(PhysicsTest, UnitsConvertBySubSteps) {
  SetSubSteps(10);
  EXPECT_EQ(-48, HblToDots(-3));
  EXPECT_DOUBLE_EQ(0.005, FrictionPerSubStep(50));
  EXPECT_DOUBLE_EQ(1.0 / 600, PerSecondToPerSubStep(1));
}

TEST_F(PhysicsTest, TakeOffVelocityRisesTheHeightAndNeverFromANegativeOne) {
  SetSubSteps(10, 0.4);  // g = 0.004
  cChara computer, player;
  computer.m_nOperation = 1;
  player.m_nOperation = 0;
  EXPECT_NEAR(-0.3598, computer.TakeOffVelocity(16), 1e-4);
  EXPECT_NEAR(-0.3598 * 0.98, player.TakeOffVelocity(16), 1e-4);
  EXPECT_DOUBLE_EQ(0.98 * computer.TakeOffVelocity(16), player.TakeOffVelocity(16));
  // A negative height rises nowhere (and stays a number).
  const double v = computer.TakeOffVelocity(-32);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_DOUBLE_EQ(-0.004, v);
  EXPECT_TRUE(std::isfinite(computer.JumpVelocity(-2)));
  EXPECT_GT(computer.JumpTime(4), 0);
}

// Sums the path of an impulse decaying by 1/n each sub-step.
double Travel(cChara& c) {
  double path = 0;
  while (c.m_dImpulseX != 0) {
    path += c.m_dImpulseX;
    c.DecayImpulseX();
  }
  return path;
}

TEST_F(PhysicsTest, AnImpactBecomesAnImpulseThatTravelsItsHalfBlocks) {
  SetSubSteps(10);
  cChara c;
  c.m_Record.m_cImpactResist = 0;
  c.ApplyImpulse(3, 1, 0);
  EXPECT_NEAR(3.049, c.m_dImpulseX, 1e-3);
  EXPECT_EQ(0, c.m_dImpulseY);
  EXPECT_EQ(1, c.m_bImpacted);
  EXPECT_NEAR(48, Travel(c), 1.5);

  // Against a resistance of 7 an impact of 5 leaves the impulses as they were.
  cChara resistant;
  resistant.m_Record.m_cImpactResist = 7;
  resistant.m_dImpulseX = 0.25;
  resistant.ApplyImpulse(5, 1, 0);
  EXPECT_EQ(0.25, resistant.m_dImpulseX);
  EXPECT_EQ(1, resistant.m_bImpacted);

  // 30 acts as 20; an opposed carried velocity and fall stop.
  cChara strong, twenty;
  strong.m_Record.m_cImpactResist = twenty.m_Record.m_cImpactResist = 0;
  strong.m_dPushX = 1;
  strong.m_dVY = 2;
  strong.ApplyImpulse(30, -1, -1);
  twenty.ApplyImpulse(20, -1, -1);
  EXPECT_EQ(twenty.m_dImpulseX, strong.m_dImpulseX);
  EXPECT_EQ(twenty.m_dImpulseY, strong.m_dImpulseY);
  EXPECT_EQ(0, strong.m_dPushX);
  EXPECT_EQ(0, strong.m_dVY);
  // No direction: no impulse at all.
  strong.ApplyImpulse(5, 0, 0);
  EXPECT_EQ(0, strong.m_dImpulseX);
  EXPECT_EQ(0, strong.m_dImpulseY);
}

TEST_F(PhysicsTest, AWalkingAttackerThatIsNotFallingPushesSidewaysOnly) {
  SetSubSteps(1, 0.4);
  struct Case {
    int flying;
    double vy;
    bool vertical;
  } cases[] = {{0, -3, false}, {0, 3, false}, {0, 3.3, true}, {1, -3, true}};
  for (const Case& k : cases) {
    cChara attacker, target;
    attacker.m_Record.m_cFlying = static_cast<char>(k.flying);
    attacker.m_Record.m_cBodyImpact = 4;
    attacker.m_dVX = 2;
    attacker.m_dVY = k.vy;
    target.m_Record.m_cImpactResist = 0;
    target.ApplyImpact(attacker);
    EXPECT_GT(target.m_dImpulseX, 0);
    EXPECT_EQ(k.vertical, target.m_dImpulseY != 0) << k.flying << " " << k.vy;
  }
}

TEST_F(PhysicsTest, HpChangesKeepTheRangeAndArmTheGauge) {
  cChara c;
  c.m_Record.m_nHP = 100;
  c.m_Record.m_cInvincible = 1;
  c.m_nHp = 90;
  EXPECT_EQ(0, c.ChangeHp(-10, 0, 1));
  EXPECT_EQ(90, c.m_nHp);
  EXPECT_EQ(0, c.m_HpGauge.m_nTimer);
  EXPECT_EQ(0, c.ChangeHp(50, 0, 1));  // an invincible character is still healed
  EXPECT_EQ(100, c.m_nHp);
  EXPECT_EQ(120, c.m_HpGauge.m_nTimer);
  EXPECT_EQ(50, c.m_HpGauge.m_nLength);
  EXPECT_DOUBLE_EQ(5, c.m_HpGauge.m_dDelta);  // +10 of 100 on a bar of 50
  c.m_HpGauge = cGaugeState();
  EXPECT_EQ(1, c.ChangeHp(-500, 1, 1));  // forced: hurts it, down to 0 without the gauge
  EXPECT_EQ(0, c.m_nHp);
  EXPECT_EQ(0, c.m_HpGauge.m_nTimer);

  c.m_Record.m_nSP = 0;
  c.ChangeSp(5, 1);
  EXPECT_EQ(0, c.m_nSp);
  EXPECT_EQ(0, c.m_SpGauge.m_nTimer);
  c.m_Record.m_nSP = 50;
  c.ChangeSp(-25 + 50, 1);
  EXPECT_EQ(25, c.m_nSp);
  EXPECT_EQ(25, c.m_SpGauge.m_nLength);
}

TEST_F(PhysicsTest, GravityRestsWhileRidingAndImpulsesReplaceTheirContribution) {
  SetSubSteps(1, 0.5);
  cChara c;
  c.ApplyGravity();
  EXPECT_EQ(0.5, c.m_dVY);
  c.m_bRiding = 1;
  c.ApplyGravity();
  EXPECT_EQ(0.5, c.m_dVY);
  c.EndRide(1);
  EXPECT_EQ(0, c.m_dVY);
  EXPECT_EQ(1, c.m_bWallHit);

  c.m_dImpulseY = -2;
  c.m_dVY = 1;
  c.ApplyImpulseY();
  EXPECT_EQ(-1, c.m_dVY);
  c.DecayImpulseY();
  c.ApplyImpulseY();
  EXPECT_EQ(0, c.m_dVY);  // -1 + (-1 - -2)
  EXPECT_EQ(-1, c.m_dPrevImpulseY);
}

}  // namespace
