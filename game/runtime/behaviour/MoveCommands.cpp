/*
 * Turns a movement command's stored settings into the working values of its running command. The
 * Prepare functions that read a movement detail do nothing without one, and all of these but the
 * circle end in SolveTimeSpeedDistance unless the timing type is 0. That rule computes speed from
 * duration or the reverse, so the known one must already be in the running command.
 * DirectionFromInput and DirectionCode stand apart and turn facing-relative or input directions
 * into fixed codes.
 */
#include "game/runtime/behaviour/MoveCommands.h"

#include <cmath>

#include "game/runtime/objects/Chara.h"
#include "model/Command.h"
#include "model/Move.h"

void SolveTimeSpeedDistance(const cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = rc.m_pCommand ? rc.m_pCommand->GetMove() : nullptr;
  if (!move) return;
  // With distance 10, 2 more per clone and clone index 3, d is 16; times 16 it is 256, and a
  // duration of 32 then gives speed 8.
  double d = move->m_sDistance + static_cast<double>(chara.m_sCloneIndex) * move->m_sDistanceClone;
  if (move->m_cDistanceUnit != 1) d *= 16;
  if (move->m_cTimingType == 1) {
    rc.m_dSpeed = rc.m_nDuration != 0 ? d / rc.m_nDuration : d;
  } else if (move->m_cTimingType == 2) {
    if (rc.m_dSpeed == 0) {
      rc.m_nDuration = 0;
      return;
    }
    // The fraction is dropped: 100 at speed 30 gives 3 steps. A count too large for int is capped,
    // since casting it would be undefined.
    const double steps = std::fabs(std::trunc(d / rc.m_dSpeed));
    rc.m_nDuration = steps < 2147483647.0 ? static_cast<int>(steps) : 2147483647;
  }
}

int DirectionFromInput(int inputDir, int facingRight, int flying) {
  static const int kCodes[9] = {0, kDirCodeLeft, kDirCodeRight, kDirCodeUp, kDirCodeDown,
                                kDirCodeUpLeft, kDirCodeDownLeft, kDirCodeUpRight, kDirCodeDownRight};
  // Indices outside 0 to 8 come back unchanged. Index 0 means the way the character faces, so the
  // first entry of kCodes is not read.
  if (inputDir < 0 || inputDir > 8) return inputDir;
  int code = inputDir == 0 ? (facingRight ? kDirCodeRight : kDirCodeLeft) : kCodes[inputDir];
  if (!flying) {
    // Without flight a diagonal keeps only its horizontal part.
    if (code == kDirCodeUpLeft || code == kDirCodeDownLeft) code = kDirCodeLeft;
    if (code == kDirCodeUpRight || code == kDirCodeDownRight) code = kDirCodeRight;
  }
  return code;
}

int DirectionCode(const cChara& chara, int direction, int inputDir) {
  const int right = chara.m_bFacingRight;
  switch (direction) {
    case 0: return right ? kDirCodeRight : kDirCodeLeft;   // 前
    case 1: return right ? kDirCodeLeft : kDirCodeRight;   // 後
    case 4: return right ? kDirCodeDown : kDirCodeUp;      // 前Y
    case 5: return right ? kDirCodeUp : kDirCodeDown;      // 後Y
    case kDirCodeInput: return DirectionFromInput(inputDir, right, chara.m_bFlying);
    default: return direction;
  }
}

namespace {

const cEdMove* MoveOf(const cRunningCommand& rc) { return rc.m_pCommand ? rc.m_pCommand->GetMove() : nullptr; }

// The target offsets in dots, negated by the flip flags when mirrored.
void SetTargetOffsets(const cEdMove& move, cRunningCommand& rc, int mirror) {
  // 3 units and 5 dots make 101, or -101 when mirrored with the flag set.
  rc.m_nTargetX = move.m_sTargetX * 32 + move.m_sTargetXDot;
  rc.m_nTargetY = move.m_sTargetY * 32 + move.m_sTargetYDot;
  if (mirror && move.m_bMirrorX) rc.m_nTargetX = -rc.m_nTargetX;
  if (mirror && move.m_bMirrorY) rc.m_nTargetY = -rc.m_nTargetY;
}

void SetAngle(const cChara& chara, const cEdMove& move, cRunningCommand& rc, int mirror) {
  int angle = move.m_sAngle + chara.m_sCloneIndex * move.m_sAngleClone;
  // Mirrored, 30 becomes 330, and 0 becomes 360, which the loop below brings back to 0.
  if (mirror && move.m_bReverseRotation) angle = 360 - angle;
  while (angle >= 360) angle -= 360;
  rc.m_nAngle = angle;
}

void FinishPreparation(const cChara& chara, const cEdMove& move, cRunningCommand& rc) {
  if (move.m_cTimingType != 0) SolveTimeSpeedDistance(chara, rc);
}

}  // namespace

void PrepareLineMove(cChara& chara, cRunningCommand& rc, int mirror) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return;
  SetAngle(chara, *move, rc, mirror);
  // Other setup types leave the running command's target offsets as they were; the rush sets them
  // regardless.
  if (move->m_cSetupType == 1) SetTargetOffsets(*move, rc, mirror);
  FinishPreparation(chara, *move, rc);
}

void PrepareTimeSpeedDistance(cChara& chara, cRunningCommand& rc, int /*mirror*/) {
  const cEdMove* move = MoveOf(rc);
  if (move) FinishPreparation(chara, *move, rc);
}

void PrepareRushMove(cChara& chara, cRunningCommand& rc, int mirror) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return;
  SetAngle(chara, *move, rc, mirror);
  SetTargetOffsets(*move, rc, mirror);
  FinishPreparation(chara, *move, rc);
}

void PrepareHomingMove(cChara& chara, cRunningCommand& rc, int mirror) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return;
  SetTargetOffsets(*move, rc, mirror);
  rc.m_nParamA = (move->m_sExtraA + chara.m_sCloneIndex * move->m_sExtraAClone) * SubSteps();
  FinishPreparation(chara, *move, rc);
}

void PrepareCircleMove(cChara& chara, cRunningCommand& rc, int mirror) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return;
  const int n = SubSteps();
  const int clone = chara.m_sCloneIndex;
  int add = 0;
  // 0 右回り / 1 左回り, 2 / 3 the facing-dependent pair: a reversal swaps within each pair.
  auto reverse = [&rc]() { rc.m_cDirMode = static_cast<uint8_t>(rc.m_cDirMode ^ 1); };
  if (mirror && move->m_bMirrorX) {
    reverse();
    add = 180;
  }
  // With both flip flags the two reversals cancel, and only the added 180 remains.
  if (mirror && move->m_bMirrorY) reverse();
  int r = move->m_sExtraA + clone * move->m_sExtraAClone;
  r = r < 0 ? 0 : r > 20 ? 20 : r;
  rc.m_nParamA = r * 16 * n;
  rc.m_nParamB = (move->m_sAngle + clone * move->m_sAngleClone + add) * n;
  rc.m_nParamC = (move->m_sDistance + clone * move->m_sDistanceClone + add) * n;
  // Both ends carry the factor n, so it is divided out below: from 0 to 90 at n 10 the sweep is
  // 900, and a duration of 30 gives speed 3. Unlike in SolveTimeSpeedDistance, timing type 0
  // solves the speed and the others the duration.
  const double sweep = std::abs(rc.m_nParamC - rc.m_nParamB);
  if (move->m_cTimingType == 0) {
    // No time: the whole sweep in the one run.
    rc.m_dSpeed = rc.m_nDuration != 0 ? sweep / rc.m_nDuration / n : sweep / n;
  } else if (rc.m_dSpeed == 0) {
    rc.m_nDuration = 0;  // no speed: the command runs once and turns nowhere
  } else {
    const double steps = std::fabs(std::trunc(sweep / rc.m_dSpeed / n));
    rc.m_nDuration = steps < 2147483647.0 ? static_cast<int>(steps) : 2147483647;
  }
}

void PrepareJump(cChara& chara, cRunningCommand& rc, int /*mirror*/) {
  cEdCommand* command = rc.m_pCommand;
  if (!command) return;
  const int height = command->m_vnParam.size() > 2 ? command->m_vnParam[2] : 0;
  rc.m_dSpeed = chara.JumpVelocity(height);
  const int time = chara.JumpTime(height);
  // This changes the command itself, not just the running command, so others that read the same
  // command see the new time. With time 5 and 10 sub-steps the duration below is 300.
  command->m_sTime = static_cast<int16_t>(time);
  rc.m_nDuration = time * SubSteps() * 6;
}
