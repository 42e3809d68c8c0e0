// The movement commands: the time, speed and distance rule, the direction codes, and the
// movements the executors make: by direction and angle, to a target, on the ground, in a
// circle, homing, avoiding the view's edges, turning, warping and with inertia.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "FlowFixture.h"
#include "game/runtime/behaviour/CommandDispatch.h"
#include "game/runtime/behaviour/MoveCommands.h"
#include "game/runtime/world/ScrollAxis.h"
#include "model/Move.h"

namespace {

const double kHalfRoot2 = 1.0 / std::sqrt(2.0);

class MoveCommandsTest : public test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    Place(m_Chara, 400, 320);
    m_Chara.m_nGfxWidth = m_Chara.m_nGfxHeight = 32;
    m_Chara.UpdateScreenRect();
    m_Chara.m_Record.m_cFixedFacing = 0;  // turns towards where it goes
  }

  // A command of movement kind `kind` with a movement detail that `edit` sets up.
  static cEdCommand MoveCommand(int kind, int time, const std::function<void(cEdMove&)>& edit) {
    cEdCommand command = Command(kind, time);
    command.m_pMove = std::make_shared<cEdMove>();
    edit(*command.m_pMove);
    return command;
  }

  // The velocity each step added, and the step in which the flow ended (-1: still running).
  struct cRun {
    std::vector<double> vx, vy;
    int ended = -1;
  };
  // A 常時 flow of the one command built facing `facingRight` (and mirrored accordingly), run
  // for `steps` frames of one logic step each.
  cRun RunFlow(const cEdCommand& command, int steps, int facingRight = 0) {
    m_Chara.m_bFacingRight = facingRight;
    m_Chara.m_Record.m_vFlow.assign(1, Flow(kTriggerAlways, {command}));
    m_Chara.BuildFlows(m_Chara.m_Record.m_vFlow, facingRight, 0, 0);
    cRun run;
    for (int i = 0; i < steps && run.ended < 0; ++i) {
      m_Chara.m_dVX = m_Chara.m_dVY = 0;
      Frame();
      run.vx.push_back(m_Chara.m_dVX);
      run.vy.push_back(m_Chara.m_dVY);
      if (!m_Chara.m_RunningFlows[0].m_bRunning) run.ended = i;
    }
    return run;
  }

  // One execution of `command` outside a flow, on a running command built for it.
  cRunningCommand Execute(const cEdCommand& command, cChara& chara, int mirror = 0) {
    cRunningCommand rc;
    rc.m_pCommand = const_cast<cEdCommand*>(&command);
    const cEdMove* move = command.GetMove();
    rc.m_nDuration = command.m_sTime * 6;
    if (move) {
      rc.m_dSpeed = move->m_sSpeed * 0.1;
      if (move->m_bInertia) rc.m_dSpeedLimit = move->m_sMaxSpeed * 0.1;
      rc.m_cDirMode = static_cast<uint8_t>(move->m_cDirection);
    }
    SetupCommand(chara, rc, mirror);
    rc.Reset();
    DispatchCommand(chara, rc);
    return rc;
  }
};

TEST_F(MoveCommandsTest, TimeSpeedAndDistance) {
  struct Case {
    int timing, distance, unit, duration;
    double speed;
    int expectedDuration;
    double expectedSpeed;
  } cases[] = {
      {1, 3, 0, 12, 0, 12, 4.0},    // 3 hbl = 48 dots in 12 steps
      {1, 30, 1, 12, 0, 12, 2.5},   // dots
      {1, 3, 0, 0, 0, 0, 48.0},     // duration 0: once, the whole way
      {2, 3, 0, 99, 5.0, 9, 5.0},   // 48 / 5 truncated
      {2, 3, 0, 99, -5.0, 9, -5.0}, // made positive
      {2, 3, 0, 99, 0.0, 0, 0.0},   // speed 0: once, nowhere
      {0, 3, 0, 7, 1.5, 7, 1.5},    // time and speed given
  };
  for (const Case& c : cases) {
    cEdCommand command = Command(kMoveLine, 0);
    command.m_pMove = std::make_shared<cEdMove>();
    command.m_pMove->m_cTimingType = static_cast<char>(c.timing);
    command.m_pMove->m_sDistance = static_cast<int16_t>(c.distance);
    command.m_pMove->m_cDistanceUnit = static_cast<char>(c.unit);
    cRunningCommand rc;
    rc.m_pCommand = &command;
    rc.m_nDuration = c.duration;
    rc.m_dSpeed = c.speed;
    SolveTimeSpeedDistance(m_Chara, rc);
    EXPECT_EQ(c.expectedDuration, rc.m_nDuration) << c.timing << " " << c.duration << " " << c.speed;
    EXPECT_DOUBLE_EQ(c.expectedSpeed, rc.m_dSpeed) << c.timing << " " << c.duration << " " << c.speed;
    EXPECT_FALSE(std::isnan(rc.m_dSpeed));
  }
}

TEST_F(MoveCommandsTest, DirectionCodes) {
  struct Case {
    int facingRight, flying, direction, inputDir, expected;
  } cases[] = {
      {1, 0, 0, 0, 3},  {0, 0, 0, 0, 2},  {1, 0, 1, 0, 2},  {0, 0, 1, 0, 3},   // 前, 後
      {1, 0, 4, 0, 7},  {0, 0, 4, 0, 6},  {1, 0, 5, 0, 6},  {0, 0, 5, 0, 7},   // 前Y, 後Y
      {1, 0, 10, 0, 10}, {1, 0, 6, 0, 6},                                       // as given
      {1, 0, 12, 0, 3}, {0, 0, 12, 0, 2}, {1, 0, 12, 1, 2}, {1, 0, 12, 4, 7},  // 入力方向
      {1, 0, 12, 5, 2}, {1, 1, 12, 5, 8}, {1, 0, 12, 8, 3}, {1, 1, 12, 8, 11},  // diagonals
  };
  for (const Case& c : cases) {
    m_Chara.m_bFacingRight = c.facingRight;
    m_Chara.m_bFlying = c.flying;
    EXPECT_EQ(c.expected, DirectionCode(m_Chara, c.direction, c.inputDir))
        << c.facingRight << c.flying << " " << c.direction << " " << c.inputDir;
  }
}

TEST_F(MoveCommandsTest, PreparationsWhenTheFlowIsBuiltFacingEitherWay) {
  cEdCommand line = Command(kMoveLine, 10);
  line.m_pMove = std::make_shared<cEdMove>();
  line.m_pMove->m_cSetupType = 1;
  line.m_pMove->m_sTargetX = 3;
  line.m_pMove->m_sTargetXDot = 4;
  line.m_pMove->m_sTargetY = -1;
  line.m_pMove->m_bMirrorX = 1;
  line.m_pMove->m_sAngle = 30;
  line.m_pMove->m_bReverseRotation = 1;
  cEdCommand circle = Command(kMoveCircle, 0);
  circle.m_pMove = std::make_shared<cEdMove>();
  circle.m_pMove->m_sAngle = 0;
  circle.m_pMove->m_sDistance = 360;
  circle.m_pMove->m_sExtraA = 25;  // clamped to 20
  circle.m_pMove->m_bMirrorX = 1;
  cEdCommand circleBySpeed = circle;
  circleBySpeed.m_pMove->m_cTimingType = 1;
  circleBySpeed.m_pMove->m_sSpeed = 0;
  for (int mirror = 0; mirror < 2; ++mirror) {
    SCOPED_TRACE(mirror);
    m_Chara.m_Record.m_vFlow.assign(1, Flow(kTriggerNone, {line, circle, circleBySpeed}));
    m_Chara.BuildFlows(m_Chara.m_Record.m_vFlow, mirror, 0, 0);
    const std::vector<cRunningCommand>& cmds = m_Chara.m_RunningFlows[0].m_Commands;
    EXPECT_EQ(mirror ? -100 : 100, cmds[0].m_nTargetX);
    EXPECT_EQ(-32, cmds[0].m_nTargetY);
    EXPECT_EQ(mirror ? 330 : 30, cmds[0].m_nAngle);
    // A circle without time turns the whole way in its one run; without speed it runs once.
    EXPECT_EQ(320, cmds[1].m_nParamA);
    EXPECT_EQ(mirror ? 180 : 0, cmds[1].m_nParamB);
    EXPECT_EQ(mirror ? 540 : 360, cmds[1].m_nParamC);
    EXPECT_EQ(mirror ? 1 : 0, cmds[1].m_cDirMode);
    EXPECT_DOUBLE_EQ(360.0, cmds[1].m_dSpeed);
    EXPECT_EQ(0, cmds[1].m_nDuration);
    EXPECT_EQ(0, cmds[2].m_nDuration);
    EXPECT_FALSE(std::isnan(cmds[2].m_dSpeed));
  }
}

// The movements of whole flows: the first step's velocity, the velocity summed over the run
// and the step in which the flow ended (one logic step a frame, v = speed / 10).
TEST_F(MoveCommandsTest, MovementOfFlows) {
  auto line = [](int direction, int speed) {
    return [=](cEdMove& m) {
      m.m_cDirection = static_cast<char>(direction);
      m.m_sSpeed = static_cast<int16_t>(speed);
    };
  };
  auto toTarget = [](cEdMove& m) {
    m.m_cSetupType = 1;
    m.m_cTargetType = 1;  // 相対座標
    m.m_sTargetX = 3;
    m.m_sSpeed = 40;
  };
  struct Case {
    const char* name;
    int flying, facingRight;
    cEdCommand command;
    double vx0, vy0, sumX, sumY;
    int ended;
  } cases[] = {
      {"右上 flier", 1, 0, MoveCommand(kMoveLine, 1, line(10, 40)), 4 * kHalfRoot2, -4 * kHalfRoot2,
       24 * kHalfRoot2, -24 * kHalfRoot2, 5},
      {"右上 walker", 0, 0, MoveCommand(kMoveLine, 1, line(10, 40)), 4 * kHalfRoot2, 0, 24 * kHalfRoot2, 0, 5},
      {"前 at an angle of 90", 1, 0,
       MoveCommand(kMoveLine, 1, [](cEdMove& m) { m.m_sSpeed = 20; m.m_sAngle = 90; }), 0, -2, 0, -12, 5},
      // Run until arrival ends after 96 / 4 steps whatever the command's time.
      {"目標X 3 bl relative", 1, 0, MoveCommand(kMoveLine, 100, toTarget), 4, 0, 96, 0, 23},
      {"目標X 3 bl built facing right", 1, 1, MoveCommand(kMoveLine, 100, toTarget), -4, 0, -96, 0, 23},
      {"目標X 3 bl without mirroring", 1, 1,
       MoveCommand(kMoveLine, 100, [&](cEdMove& m) { toTarget(m); m.m_bMirrorX = 0; }), 4, 0, 96, 0, 23},
      // No speed: the command runs once and goes nowhere; no time: once, the whole way.
      {"speed 0", 1, 0,
       MoveCommand(kMoveLine, 10, [](cEdMove& m) { m.m_cDirection = 3; m.m_sSpeed = 0; m.m_cTimingType = 2; m.m_sDistance = 3; }),
       0, 0, 0, 0, 0},
      {"duration 0", 1, 0,
       MoveCommand(kMoveLine, 0, [](cEdMove& m) { m.m_cDirection = 3; m.m_cTimingType = 1; m.m_sDistance = 3; }),
       48, 0, 48, 0, 0},
      // 円移動 from 0 to 360 degrees over the command's time: one turn back to the start.
      {"円移動 one turn", 1, 0,
       MoveCommand(kMoveCircle, 10, [](cEdMove& m) { m.m_sDistance = 360; m.m_sExtraA = 2; }), 0, 0, 0, 0, 59},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Chara.m_bFlying = c.flying;
    const cRun run = RunFlow(c.command, 100, c.facingRight);
    ASSERT_FALSE(run.vx.empty());
    if (c.command.MovementKind() != kMoveCircle) {
      EXPECT_NEAR(c.vx0, run.vx[0], 1e-9);
      EXPECT_NEAR(c.vy0, run.vy[0], 1e-9);
    }
    double sumX = 0, sumY = 0;
    for (size_t i = 0; i < run.vx.size(); ++i) {
      ASSERT_TRUE(std::isfinite(run.vx[i]) && std::isfinite(run.vy[i]));
      sumX += run.vx[i];
      sumY += run.vy[i];
    }
    EXPECT_NEAR(c.sumX, sumX, 1e-6);
    EXPECT_NEAR(c.sumY, sumY, 1e-6);
    EXPECT_EQ(c.ended, run.ended);
  }
}

// The four target types of 直線移動 "目標座標で指定" (the character's centre is world (416, 336),
// placed at (400, 400), the view at the stage's top-left), run until arrival and no jitter.
TEST_F(MoveCommandsTest, VelocityToTarget) {
  struct Case {
    const char* name;
    int type, targetX, targetXDot, noJitter, noHorizontal;
    double vx;
    int facing, remaining;
  } cases[] = {
      {"from the placed position", 0, 0, 0, 0, 0, -2, 0, 8},
      {"relative", 1, 0, 5, 0, 0, 2, 1, 2},
      {"stage", 2, 3, 0, 0, 0, 2, 1, 8},
      {"screen", 3, 1, 0, 0, 0, -2, 0, 24},
      {"closer than a step", 1, 0, 1, 0, 0, 2, 1, 0},
      {"closer than a step without jitter", 1, 0, 1, 1, 0, 0, 0, 0},
      {"horizontal movement off", 1, 3, 0, 0, 1, 0, 0, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Chara.m_bFacingRight = 0;
    m_Chara.m_dVX = 0;
    const cRunningCommand rc = Execute(MoveCommand(kMoveLine, 100, [&](cEdMove& m) {
                                         m.m_cSetupType = 1;
                                         m.m_cTargetType = static_cast<char>(c.type);
                                         m.m_sTargetX = static_cast<int16_t>(c.targetX);
                                         m.m_sTargetXDot = static_cast<int16_t>(c.targetXDot);
                                         m.m_bUseTargetY = 0;
                                         m.m_bNoJitter = static_cast<uint8_t>(c.noJitter);
                                         m.m_bNoHorizontal = static_cast<uint8_t>(c.noHorizontal);
                                         m.m_sSpeed = 20;
                                       }),
                                       m_Chara);
    EXPECT_DOUBLE_EQ(c.vx, m_Chara.m_dVX);
    EXPECT_EQ(c.facing, m_Chara.m_bFacingRight);
    EXPECT_EQ(c.remaining, rc.m_nRemaining);
  }
}

TEST_F(MoveCommandsTest, CircleOfTwoHalfBlocksSpansItsDiameter) {
  m_Chara.m_bFlying = 1;
  const cRun run =
      RunFlow(MoveCommand(kMoveCircle, 10, [](cEdMove& m) { m.m_sDistance = 360; m.m_sExtraA = 2; }), 60);
  double x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (size_t i = 0; i < run.vx.size(); ++i) {
    x += run.vx[i];
    y += run.vy[i];
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_NEAR(64, maxX - minX, 1.0);
  EXPECT_NEAR(64, maxY - minY, 1.0);
}

// The ground turn: at a wall (also while riding a block character that moves), at a ledge,
// and straight on while knocked back.
class cRidingChara : public test::cWorldChara {
 public:
  double RideShiftX() const override { return m_dRideShift; }
  double m_dRideShift = 0;
};

TEST_F(MoveCommandsTest, GroundTurnAtWallsAndLedges) {
  const cEdCommand walk = MoveCommand(kMoveGroundTurn, 1, [](cEdMove& m) { m.m_sSpeed = 20; });
  struct Case {
    const char* name;
    int facingRight, wallHit, riding;
    double rideShift, impulse;
    int groundLeft, groundRight;
    double vx;
    int facingAfter;
  } cases[] = {
      {"on open ground", 1, 0, 0, 0, 0, 1, 1, 2, 1},
      {"in the air", 0, 0, 0, 0, 0, 0, 0, -2, 0},
      {"wall facing right", 1, 1, 0, 0, 0, 1, 1, -2, 0},
      {"wall facing left", 0, 1, 0, 0, 0, 1, 1, 2, 1},
      {"wall riding into it", 1, 1, 1, 1, 0, 0, 0, -4, 0},
      {"wall riding away", 1, 1, 1, -1, 0, 0, 0, -1, 0},
      {"ledge on the right", 1, 0, 0, 0, 0, 1, 0, -2, 0},
      {"ledge on the left", 0, 0, 0, 0, 0, 0, 1, 2, 1},
      {"knocked back at a ledge", 1, 0, 0, 0, 3, 1, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageObjects().m_BlockMap.Reset(35 << kPitchShift);
    cRidingChara chara;
    chara.m_Record.m_cFixedFacing = 1;  // the turn turns it all the same
    Place(chara, 400, 320);
    chara.m_bFacingRight = c.facingRight;
    chara.m_bWallHit = c.wallHit;
    chara.m_bRiding = c.riding;
    chara.m_dRideShift = c.rideShift;
    chara.m_dImpulseX = c.impulse;
    const int row = static_cast<int>((chara.m_dBottom + 1.1) / 32);
    if (c.groundLeft) PutBlock(static_cast<int>(chara.m_dX) >> 5, row, kBlockSolid);
    if (c.groundRight) PutBlock(static_cast<int>(chara.m_dRight) >> 5, row, kBlockSolid);
    Execute(walk, chara);
    EXPECT_DOUBLE_EQ(c.vx, chara.m_dVX);
    EXPECT_EQ(c.facingAfter, chara.m_bFacingRight);
    EXPECT_EQ(0, chara.m_bWallHit);
  }
  test::cWorldChara flier;
  flier.m_bFlying = 1;
  Execute(walk, flier);
  EXPECT_EQ(0.0, flier.m_dVX);
}

// Homing with a trail delay of k steps chases where the target was k steps earlier.
TEST_F(MoveCommandsTest, HomingFollowsTheTrail) {
  const int k = 3;
  const cEdCommand homing = MoveCommand(kMoveHoming, 10, [](cEdMove& m) { m.m_sSpeed = 20; m.m_sExtraA = k; });
  cNpcChara& target = StageObjects().AddChara(cNpcChara());
  m_Chara.m_bFlying = 1;
  m_Chara.SetTarget(&target);
  m_Chara.m_Record.m_vFlow.assign(1, Flow(kTriggerAlways, {homing}));
  m_Chara.BuildFlows(m_Chara.m_Record.m_vFlow, 0, 0, 0);
  const double cx = m_Chara.ScreenCentreX();
  const double cy = m_Chara.ScreenCentreY();
  std::vector<double> targetX;
  for (int step = 0; step < 3 * k; ++step) {
    // The target circles the character at 100 dots; its centre x this step.
    const double angle = step * 0.7;
    target.m_rcScreen[0] = static_cast<int>(cx + 100 * std::cos(angle));
    target.m_rcScreen[1] = static_cast<int>(cy + 100 * std::sin(angle));
    targetX.push_back(target.m_rcScreen[0]);
    const double before = m_Chara.m_RunningFlows[0].m_Commands[0].m_dMoveX;
    m_Chara.m_dVX = 0;
    Frame();
    const cRunningCommand& rc = m_Chara.m_RunningFlows[0].m_Commands[0];
    if (step % k != 0) {
      EXPECT_EQ(before, rc.m_dMoveX) << step;  // between the trail's points it keeps its course
      continue;
    }
    const int chased = step == 0 ? 0 : step - k;
    const double dx = targetX[chased] - cx;
    const double chasedY = cy + 100 * std::sin(chased * 0.7);
    const double dy = static_cast<int>(chasedY) - cy;
    EXPECT_NEAR(2 * dx / std::sqrt(dx * dx + dy * dy), rc.m_dMoveX, 1e-9) << step;
  }
  // Without a target nothing moves.
  m_Chara.SetTarget(nullptr);
  m_Chara.m_dVX = 0;
  Frame();
  EXPECT_EQ(0.0, m_Chara.m_dVX);
}

// Avoiding the view's edges: a wish applies only outside the view's opposite side; with
// auto-scroll the sides widen by |speed + 1| and the scroll's speed is added.
TEST_F(MoveCommandsTest, AvoidingTheEdges) {
  struct Case {
    int direction, screenLeft;
    double autoSpeed, vx;
  } cases[] = {
      {2, 620, 0, -2}, {2, 600, 0, 0}, {3, -20, 0, 2}, {3, 40, 0, 0},  // 左, 右 without auto-scroll
      {2, 607, 1, -1}, {2, 605, 1, 0}, {3, 2, 1, 3}, {3, 2, 0, 0},     // with auto-scroll at 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction * 1000 + c.screenLeft);
    AxisX().m_dAutoSpeed = c.autoSpeed;
    m_Chara.m_rcScreen[0] = c.screenLeft;
    m_Chara.m_rcScreen[2] = c.screenLeft + 31;
    m_Chara.m_dVX = 0;
    Execute(MoveCommand(kMoveDodge, 1, [&](cEdMove& m) { m.m_cDirection = static_cast<char>(c.direction); m.m_sSpeed = 20; }),
            m_Chara);
    EXPECT_DOUBLE_EQ(c.vx, m_Chara.m_dVX);
  }
  AxisX().m_dAutoSpeed = 0;
}

// 向き変更 acts only for a character of fixed facing, and then again every tenth of a second;
// the facing it takes.
TEST_F(MoveCommandsTest, Turn) {
  cEdCommand turn = Command(kMoveFacing, 3);
  turn.m_vnParam.assign(1, 1);  // 右を向く
  for (int fixed = 0; fixed < 2; ++fixed) {
    SCOPED_TRACE(fixed);
    m_Chara.m_Record.m_cFixedFacing = static_cast<char>(fixed);
    m_Chara.m_Record.m_vFlow.assign(1, Flow(kTriggerAlways, {turn}));
    m_Chara.BuildFlows(m_Chara.m_Record.m_vFlow, 0, 0, 0);
    std::vector<int> turnedAt;
    for (int step = 0; step < 18; ++step) {
      m_Chara.m_bFacingRight = 0;
      Frame();
      if (m_Chara.m_bFacingRight) turnedAt.push_back(step);
    }
    EXPECT_EQ(fixed ? std::vector<int>({0, 6, 12}) : std::vector<int>(), turnedAt);
  }

  // Toward or away from the target and the last wall.
  cNpcChara& target = StageObjects().AddChara(cNpcChara());
  Place(target, 600, 320);
  m_Chara.m_Record.m_cFixedFacing = 1;
  struct Case {
    int how, hasTarget, wallSide, facingBefore, facingAfter;
  } cases[] = {
      {0, 1, -1, 1, 0}, {2, 1, -1, 0, 1}, {3, 1, -1, 1, 0}, {2, 0, -1, 0, 0},
      {4, 1, 1, 0, 1},  {5, 1, 1, 1, 0},  {4, 1, -1, 1, 1}, {5, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how * 10 + c.wallSide);
    cEdCommand once = Command(kMoveFacing, 1);
    once.m_vnParam.assign(1, c.how);
    m_Chara.SetTarget(c.hasTarget ? &target : nullptr);
    m_Chara.m_nWallSide = c.wallSide;
    m_Chara.m_bFacingRight = c.facingBefore;
    Execute(once, m_Chara);
    EXPECT_EQ(c.facingAfter, m_Chara.m_bFacingRight);
  }
}

// A warp moves only to a free place inside the world; a warp to screen coordinates holds the
// character at its screen position.
TEST_F(MoveCommandsTest, WarpStaysOutOfBlocks) {
  struct Case {
    const char* name;
    int setup, direction, distance, targetType, targetX, block;
    double dx;
    int locked;
  } cases[] = {
      {"right 2 hbl", 0, 3, 2, 0, 0, 0, 32, 0},
      {"right 2 hbl into a block", 0, 3, 2, 0, 0, 1, 0, 0},
      {"relative 1 bl", 2, 0, 0, 0, 1, 0, 32, 0},
      {"stage cell 5", 2, 0, 0, 1, 5, 0, 5 * 32 + 10 * 32 + 0.5 - 400, 0},
      {"screen 3 bl", 2, 0, 0, 2, 3, 0, 320 + 96 - 400, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageObjects().m_BlockMap.Reset(35 << kPitchShift);
    Place(m_Chara, 400, 320);
    m_Chara.m_bFacingRight = 0;
    m_Chara.m_dVY = 3;
    if (c.block) PutBlock((400 + 32) >> 5, 320 >> 5, kBlockSolid);
    Execute(MoveCommand(kMoveWarp, 1, [&](cEdMove& m) {
              m.m_cSetupType = static_cast<char>(c.setup);
              m.m_cDirection = static_cast<char>(c.direction);
              m.m_sDistance = static_cast<int16_t>(c.distance);
              m.m_cTargetType = static_cast<char>(c.targetType);
              m.m_sTargetX = static_cast<int16_t>(c.targetX);
            }),
            m_Chara);
    EXPECT_DOUBLE_EQ(400 + c.dx, m_Chara.m_dX);
    EXPECT_EQ(c.block ? 3.0 : 0.0, m_Chara.m_dVY);
    EXPECT_EQ(c.locked, m_Chara.m_bScreenLockX);
  }
  // The next movement command lets go of the screen position.
  Execute(MoveCommand(kMoveLine, 1, [](cEdMove&) {}), m_Chara);
  EXPECT_EQ(0, m_Chara.m_bScreenLockX);
}

// Inertia: the command's velocity goes into the carried velocity, a sixtieth of a frame's at a
// time, scaled by the turn factor against the carried motion and held within the speed limit.
TEST_F(MoveCommandsTest, InertiaWithTheTurnFactor) {
  struct Case {
    double pushBefore, x, pushAfter;
    int frictionAfter;
  } cases[] = {
      {0, 6, 0.1, 0},     // from rest
      {1, 6, 1.1, 0},     // along the carried motion: no friction this step
      {-1, 6, -0.95, 1},  // against it: half of it, friction stays
      {4.95, 6, 5, 0},    // held at the limit
      {-4.95, -6, -5, 0},
  };
  cEdMove move;
  move.m_bInertia = 1;
  move.m_sMaxSpeed = 50;
  move.m_dTurnSpeedFactor = 0.5;
  cRunningCommand rc;
  rc.m_dSpeedLimit = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pushBefore);
    m_Chara.m_dPushX = c.pushBefore;
    m_Chara.m_bFrictionX = 1;
    m_Chara.m_dVX = 0;
    m_Chara.ApplyMove(c.x, 0, 2, rc, move, 0);
    EXPECT_NEAR(c.pushAfter, m_Chara.m_dPushX, 1e-12);
    EXPECT_EQ(c.frictionAfter, m_Chara.m_bFrictionX);
    EXPECT_EQ(0.0, m_Chara.m_dVX);
    EXPECT_EQ(1, m_Chara.m_bFacingRight);
    EXPECT_EQ(1, m_Chara.m_bMovedByCommand);
  }
  // Fixed facing keeps the facing unless the turn is forced; "キャラの向きを変えない" always.
  m_Chara.m_Record.m_cFixedFacing = 1;
  m_Chara.ApplyMove(-1, 0, 1, rc, move, 0);
  EXPECT_EQ(1, m_Chara.m_bFacingRight);
  m_Chara.ApplyMove(-1, 0, 1, rc, move, 1);
  EXPECT_EQ(0, m_Chara.m_bFacingRight);
  move.m_bKeepFacing = 1;
  m_Chara.ApplyMove(1, 0, 2, rc, move, 1);
  EXPECT_EQ(0, m_Chara.m_bFacingRight);
}

// The charge fixes its course on the first step, toward the target and turned by the angle.
TEST_F(MoveCommandsTest, RushTowardsTheTarget) {
  cNpcChara& target = StageObjects().AddChara(cNpcChara());
  target.m_rcScreen[0] = m_Chara.m_rcScreen[0] + 300;
  target.m_rcScreen[1] = m_Chara.m_rcScreen[1] + 16;
  m_Chara.SetTarget(&target);
  struct Case {
    int flying, angle;
    double vx, vy;
  } cases[] = {{1, 0, 2, 0}, {0, 0, 2, 0}, {1, 90, 0, -2}, {1, 180, -2, 0}, {0, 60, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flying * 1000 + c.angle);
    m_Chara.m_bFlying = c.flying;
    m_Chara.m_dVX = m_Chara.m_dVY = 0;
    Execute(MoveCommand(kMoveCharge, 1, [&](cEdMove& m) { m.m_sSpeed = 20; m.m_sAngle = static_cast<int16_t>(c.angle); }),
            m_Chara);
    EXPECT_NEAR(c.vx, m_Chara.m_dVX, 1e-9);
    EXPECT_NEAR(c.vy, m_Chara.m_dVY, 1e-9);
  }
  target.m_bDead = 1;
  m_Chara.m_dVX = 0;
  Execute(MoveCommand(kMoveCharge, 1, [](cEdMove& m) { m.m_sSpeed = 20; }), m_Chara);
  EXPECT_EQ(0.0, m_Chara.m_dVX);
}

// The jump takes off at the speed of parameter 2's height and calls the character's jump.
class cJumpingChara : public test::cWorldChara {
 public:
  void Jump(cRunningCommand* cmd) override {
    ++m_nJumps;
    m_dTakeOff = cmd ? cmd->m_dSpeed : 0;
  }
  int m_nJumps = 0;
  double m_dTakeOff = 0;
};

TEST_F(MoveCommandsTest, JumpCallsTheCharactersJump) {
  cJumpingChara chara;
  chara.m_nOperation = 1;
  cEdCommand jump = Command(kMoveJump, 50);
  jump.m_vnParam = {0, 0, 4, 0, 0};
  chara.m_Record.m_vFlow.assign(1, Flow(kTriggerNone, {jump}));
  chara.BuildFlows(chara.m_Record.m_vFlow, 0, 0, 0);
  cRunningCommand& rc = chara.m_RunningFlows[0].m_Commands[0];
  EXPECT_DOUBLE_EQ(chara.JumpVelocity(4), rc.m_dSpeed);
  EXPECT_EQ(chara.JumpTime(4), chara.m_Record.m_vFlow[0].m_vCommand[0].m_sTime);
  EXPECT_EQ(chara.JumpTime(4) * 6, rc.m_nDuration);
  chara.m_bScreenLockX = chara.m_bScreenLockY = 1;
  rc.Reset();
  ExecJump(chara, rc);
  EXPECT_EQ(1, chara.m_nJumps);
  EXPECT_DOUBLE_EQ(rc.m_dSpeed, chara.m_dTakeOff);
  EXPECT_EQ(0, chara.m_bScreenLockX + chara.m_bScreenLockY);
}

// 移動の無効化 stops every motion and suspends gravity for the step.
TEST_F(MoveCommandsTest, StopMovement) {
  m_Chara.m_dVX = m_Chara.m_dVY = m_Chara.m_dPushX = m_Chara.m_dPushY = m_Chara.m_dImpulseX = m_Chara.m_dImpulseY = 2;
  Execute(MoveCommand(kMoveDisable, 1, [](cEdMove&) {}), m_Chara);
  EXPECT_EQ(0.0, m_Chara.m_dVX + m_Chara.m_dVY + m_Chara.m_dPushX + m_Chara.m_dPushY + m_Chara.m_dImpulseX + m_Chara.m_dImpulseY);
  EXPECT_EQ(1, m_Chara.m_bMoveDisabled);
  m_Chara.ApplyGravity();
  EXPECT_EQ(0.0, m_Chara.m_dVY);
}

}  // namespace
