// The movement commands: the time, speed and distance rule and the direction codes.
#include <gtest/gtest.h>

#include <cmath>

#include "FlowFixture.h"
#include "editor/model/Move.h"
#include "game/runtime/MoveCommands.h"

namespace {

using MoveCommandsTest = test::FlowFixture;

// Timing type 1 derives the speed from distance and duration, type 2 derives the duration from
// distance and speed, and type 0 leaves both as given. The 99 in the type 2 rows is a value the
// result has to replace.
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
    // The running command only points at the command, which therefore has to stay alive until the
    // solve is done.
    rc.m_pCommand = &command;
    rc.m_nDuration = c.duration;
    rc.m_dSpeed = c.speed;
    SolveTimeSpeedDistance(m_Chara, rc);
    EXPECT_EQ(c.expectedDuration, rc.m_nDuration) << c.timing << " " << c.duration << " " << c.speed;
    EXPECT_DOUBLE_EQ(c.expectedSpeed, rc.m_dSpeed) << c.timing << " " << c.duration << " " << c.speed;
    // Names the failure a zero duration or speed could cause through a division of zero by zero.
    EXPECT_FALSE(std::isnan(rc.m_dSpeed));
  }
}

// Codes 0, 1, 4 and 5 depend on the facing: forward is 3 facing right and 2 facing left. Code 12
// follows the input bits and falls back to the facing when none is held. Input 5 is bits 1 and 4
// together: on the ground it gives 2, as bit 1 alone does, and only a flying character gets the
// diagonal 8.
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
    // Both flags are set for every row, since the rows share one character.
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
    // No logic step follows, so the values checked below come from the build alone. Each pass
    // assigns the flows afresh, so the mirrored pass does not start from results of the first.
    m_Chara.BuildFlows(m_Chara.m_Record.m_vFlow, mirror, 0, 0);
    const std::vector<cRunningCommand>& cmds = m_Chara.m_RunningFlows[0].m_Commands;
    // 3 cells of 32 dots plus 4 dots make 100, and mirroring changes the sign. The vertical
    // target, -1 cell or -32 dots, is the same either way.
    EXPECT_EQ(mirror ? -100 : 100, cmds[0].m_nTargetX);
    EXPECT_EQ(-32, cmds[0].m_nTargetY);
    // The mirrored angle is 360 - 30 = 330.
    EXPECT_EQ(mirror ? 330 : 30, cmds[0].m_nAngle);
    // A circle without time turns the whole way in its one run; without speed it runs once.
    EXPECT_EQ(320, cmds[1].m_nParamA);
    // Mirroring moves the start angle from 0 to 180 and the end from 360 to 540, so the turn stays
    // 360 degrees, and the direction mode changes with it.
    EXPECT_EQ(mirror ? 180 : 0, cmds[1].m_nParamB);
    EXPECT_EQ(mirror ? 540 : 360, cmds[1].m_nParamC);
    EXPECT_EQ(mirror ? 1 : 0, cmds[1].m_cDirMode);
    EXPECT_DOUBLE_EQ(360.0, cmds[1].m_dSpeed);
    EXPECT_EQ(0, cmds[1].m_nDuration);
    EXPECT_EQ(0, cmds[2].m_nDuration);
    EXPECT_FALSE(std::isnan(cmds[2].m_dSpeed));
  }
}

}  // namespace
