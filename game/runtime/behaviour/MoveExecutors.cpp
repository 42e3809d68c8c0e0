// The executors of the movement kinds: straight, turning on the ground, circling, charging,
// homing, avoiding the view's edges, stopping, turning, jumping and warping. Each adds the
// velocity of the current logic step through cChara::ApplyMove (MoveVelocity.cpp); the
// character's own step moves it.
#include <cmath>

#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/Collision.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/behaviour/MoveCommands.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/Move.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const cEdMove* MoveOf(const cRunningCommand& rc) { return rc.Move(); }

// The input direction of the flow being run.
int FlowInputDir() {
  const cStagePlay* scene = g_pStagePlay;
  return scene && scene->m_pCurFlow ? scene->m_pCurFlow->m_nInputDir : 0;
}

// The character's target while it is on the stage.
cChara* PresentTarget(const cChara& chara) {
  cChara* target = chara.Target();
  return target && !target->m_bDead ? target : nullptr;
}

void StopCommand(cRunningCommand& rc) {
  rc.m_dMoveX = rc.m_dMoveY = 0;
  rc.m_nFacingCode = 0;
}

// The present target of a command that moves towards it, once the screen lock is let go;
// null, with the command's velocity cleared, while there is none.
const cChara* TargetToMoveTo(cChara& chara, cRunningCommand& rc) {
  chara.ClearScreenLock();
  const cChara* target = PresentTarget(chara);
  if (!target) StopCommand(rc);
  return target;
}

// The point of the target a flier aims at (the command's offsets from its centre).
void AimPoint(const cChara& chara, const cChara& target, const cRunningCommand& rc, double& x, double& y) {
  x = chara.ScreenCentreX();
  y = chara.ScreenCentreY();
  target.RelativeTargetPoint(x, y, &rc);
}

// The point of the trail a homing command chases this step: with a delay of k steps the
// first step records the target's point and chases it, every k-th step after that chases the
// point recorded k steps earlier and records the current one. False on the steps between, which
// keep the velocity they have.
bool TrailPoint(cRunningCommand& rc, double& x, double& y) {
  const int k = rc.m_nParamA;
  if (k <= 0) return true;
  if (rc.m_nSteps == 0) {
    rc.m_Trail.clear();
    rc.m_Trail.emplace_back(x, y);
    return true;
  }
  if (rc.m_nSteps % k != 0) return false;
  const std::pair<double, double> oldest = rc.m_Trail.empty() ? std::make_pair(x, y) : rc.m_Trail.front();
  rc.m_Trail.emplace_back(x, y);
  if (rc.m_Trail.size() > 1) rc.m_Trail.pop_front();
  x = oldest.first;
  y = oldest.second;
  return true;
}

}  // namespace

int ExecLineMove(cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return 0;
  chara.ClearScreenLock();
  if (!rc.m_bStarted) {
    rc.m_bStarted = 1;
    if (move->m_cSetupType == 0) {
      const int code = DirectionCode(chara, rc.m_cDirMode, FlowInputDir());
      if (rc.m_nAngle != 0)
        chara.VelocityByAngle(rc, rc.m_dSpeed, code, rc.m_nAngle);
      else
        chara.VelocityByDirection(rc, rc.m_dSpeed, code);
    } else if (move->m_cSetupType == 1) {
      chara.VelocityToTarget(rc, rc.m_dSpeed);
    } else {
      StopCommand(rc);
    }
  } else if (rc.MoveHas(*move, cRunningCommand::kReverseOnTurn) && chara.m_Record.m_cFixedFacing &&
             chara.m_bFacingRight != rc.m_nLastFacing) {
    rc.m_dMoveX = -rc.m_dMoveX;
    rc.m_dMoveY = -rc.m_dMoveY;
  }
  if (!chara.m_bFlying) rc.m_dMoveY = 0;
  chara.ApplyMove(rc.m_dMoveX, rc.m_dMoveY, rc.m_nFacingCode, rc, *move, 0);
  rc.m_nLastFacing = chara.m_bFacingRight;
  return 0;
}

int ExecGroundTurnMove(cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return 0;
  chara.ClearScreenLock();
  if (chara.m_bFlying) return 0;
  if (chara.m_dImpulseX != 0) {
    // Knocked back: keep walking the way it faces, without turning.
    rc.m_dMoveX = chara.FacingSign() * rc.m_dSpeed;
    rc.m_dMoveY = 0;
    rc.m_nFacingCode = 0;
  } else {
    chara.GroundTurnVelocity(rc, rc.m_dSpeed);
  }
  // The turn at a wall or ledge turns a character of fixed facing as well.
  chara.ApplyMove(rc.m_dMoveX, rc.m_dMoveY, rc.m_nFacingCode, rc, *move, 1);
  return 0;
}

int ExecCircleMove(cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return 0;
  chara.ClearScreenLock();
  StopCommand(rc);
  const double radius = rc.m_nParamA;
  if (radius == 0) return 0;
  if (!rc.m_bStarted) {
    rc.m_bStarted = 1;
    rc.m_dPhaseX = rc.m_dPhaseY = rc.m_nParamB;
  }
  int rotation = rc.m_cDirMode;  // 0 右回り, 1 左回り
  if (rotation == 2) rotation = chara.m_bFacingRight ? 1 : 0;
  if (rotation == 3) rotation = chara.m_bFacingRight ? 0 : 1;
  const double step = SubStepsD() * rc.m_dSpeed;
  if (!rc.MoveHas(*move, cRunningCommand::kNoHorizontal))
    rc.m_dMoveX = -cStageObject::WaveVelocity(radius, 1, rc.m_dPhaseX, step, 0) * rc.m_dSpeed;
  if (chara.m_bFlying && !rc.MoveHas(*move, cRunningCommand::kNoVertical))
    rc.m_dMoveY = -cStageObject::WaveVelocity(radius, 1, rc.m_dPhaseY, step, rotation == 1 ? 90 : 270) * rc.m_dSpeed;
  chara.ApplyMove(rc.m_dMoveX, rc.m_dMoveY, 0, rc, *move, 0);
  return 0;
}

int ExecRushMove(cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return 0;
  const cChara* target = TargetToMoveTo(chara, rc);
  if (!target) return 0;
  if (!rc.m_bStarted) {
    rc.m_bStarted = 1;
    StopCommand(rc);
    if (chara.m_bFlying) {
      double x = 0, y = 0;
      AimPoint(chara, *target, rc, x, y);
      chara.ChaseTarget(rc, x, y);
    } else if (!move->m_bNoHorizontal) {
      chara.ApproachXStep(&rc, &chara, target->ScreenCentreX() + rc.m_nTargetX, 0, 0);
    }
    if (rc.m_nAngle != 0) {
      // The charge turned by the angle.
      const double v = rc.m_dSpeed;
      const double t = (std::atan2(rc.m_dMoveX, rc.m_dMoveY) * 180 / kPi + 90 + rc.m_nAngle) * kPi / 180;
      rc.m_dMoveX = -v * std::cos(t);
      rc.m_dMoveY = chara.m_bFlying ? v * std::sin(t) : 0;
    }
  }
  if (!chara.m_bFlying) rc.m_dMoveY = 0;
  chara.ApplyMove(rc.m_dMoveX, rc.m_dMoveY, rc.m_nFacingCode, rc, *move, 0);
  return 0;
}

int ExecHomingMove(cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return 0;
  const cChara* target = TargetToMoveTo(chara, rc);
  if (!target) return 0;
  if (chara.m_bFlying) {
    double x = 0, y = 0;
    AimPoint(chara, *target, rc, x, y);
    if (TrailPoint(rc, x, y)) chara.ChaseTarget(rc, x, y);
  } else {
    if (move->m_bNoHorizontal) return 0;
    double x = target->ScreenCentreX() + rc.m_nTargetX;
    double y = 0;
    if (TrailPoint(rc, x, y)) chara.ApproachXStep(&rc, &chara, x, 0, 0);
    rc.m_dMoveY = 0;
  }
  chara.ApplyMove(rc.m_dMoveX, rc.m_dMoveY, rc.m_nFacingCode, rc, *move, 0);
  ++rc.m_nSteps;
  return 0;
}

int ExecAvoidMove(cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return 0;
  chara.ClearScreenLock();
  chara.AvoidEdgeVelocity(rc, rc.m_dSpeed, DirectionCode(chara, rc.m_cDirMode, FlowInputDir()));
  if (!chara.m_bFlying) rc.m_dMoveY = 0;
  chara.ApplyMove(rc.m_dMoveX, rc.m_dMoveY, rc.m_nFacingCode, rc, *move, 0);
  ++rc.m_nSteps;
  return 0;
}

int ExecStopMove(cChara& chara, cRunningCommand& /*rc*/) {
  chara.m_dVX = chara.m_dVY = 0;
  chara.m_dPushX = chara.m_dPushY = 0;
  chara.m_dImpulseX = chara.m_dImpulseY = 0;
  chara.ClearScreenLock();
  chara.m_bMoveDisabled = 1;
  return 0;
}

int ExecTurn(cChara& chara, cRunningCommand& rc) {
  if (!chara.m_Record.m_cFixedFacing || !rc.m_pCommand) return 0;
  const cEdCommand& command = *rc.m_pCommand;
  if (rc.m_nSteps == 0) {
    PlaySystemSoundOffset(static_cast<uint16_t>(command.m_sSound));
    const int how = command.m_vnParam.empty() ? 0 : command.m_vnParam[0];
    const cChara* target = chara.Target();
    const double centre = (chara.m_dX + chara.m_dRight) / 2;
    switch (how) {
      case 0: chara.m_bFacingRight = 0; break;
      case 1: chara.m_bFacingRight = 1; break;
      case 2:
      case 3:
        if (target) {
          const int towards = (target->m_dX + target->m_dRight) / 2 > centre;
          chara.m_bFacingRight = how == 2 ? towards : !towards;
        }
        break;
      case 4:
      case 5:
        if (chara.m_nWallSide == 0 || chara.m_nWallSide == 1)
          chara.m_bFacingRight = how == 4 ? chara.m_nWallSide : !chara.m_nWallSide;
        break;
      default:
        break;
    }
  }
  // The turn is repeated every tenth of a second while the command runs.
  if (++rc.m_nSteps >= 6 * SubSteps()) rc.m_nSteps = 0;
  return 0;
}

int ExecJump(cChara& chara, cRunningCommand& rc) {
  chara.ClearScreenLock();
  chara.Jump(&rc);
  ++rc.m_nSteps;
  return 0;
}

int ExecWarp(cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = MoveOf(rc);
  if (!move) return 0;
  chara.ClearScreenLock();
  chara.SavePosition();
  const double d = (move->m_sDistance + chara.m_sCloneIndex * move->m_sDistanceClone) * 16.0;
  bool lockToScreen = false;
  switch (move->m_cSetupType) {
    case 0: {  // direction and distance
      double dx = 0, dy = 0;
      DirectionOffset(DirectionCode(chara, move->m_cDirection, FlowInputDir()), d, dx, dy);
      chara.m_dX += dx;
      chara.m_dY += dy;
      chara.ClampX();
      chara.ClampY();
      break;
    }
    case 1: {  // direction and distance from the target
      const cChara* target = PresentTarget(chara);
      if (!target) return 0;
      double dx = 0, dy = 0;
      DirectionOffset(DirectionCode(*target, move->m_cDirection, FlowInputDir()), d, dx, dy);
      chara.SetCenter(static_cast<int>(target->ScreenCentreX() + dx), static_cast<int>(target->ScreenCentreY() + dy));
      break;
    }
    case 2: {  // a position
      const int sx = chara.m_bFacingRight && move->m_bMirrorX ? -1 : 1;
      const int sy = chara.m_bFacingRight && move->m_bMirrorY ? -1 : 1;
      const int x = sx * (move->m_sTargetX * 32 + move->m_sTargetXDot);
      const int y = sy * (move->m_sTargetY * 32 + move->m_sTargetYDot);
      switch (move->m_cTargetType) {
        case 0:
          chara.m_dX += x;
          chara.m_dY += y;
          break;
        case 1:
          chara.PlaceAtCellX(sx * move->m_sTargetX);
          chara.PlaceAtCellY(sy * move->m_sTargetY);
          chara.m_dX += sx * move->m_sTargetXDot;
          chara.m_dY += sy * move->m_sTargetYDot;
          break;
        case 2:
          chara.m_dX = static_cast<int>(AxisX().m_dPos) + x;
          chara.m_dY = static_cast<int>(AxisY().m_dPos) + y;
          lockToScreen = true;
          break;
        default:
          return 0;
      }
      chara.ClampX();
      chara.ClampY();
      break;
    }
    default:
      return 0;
  }
  chara.UpdateScreenRect();
  if (!chara.IsInsideBounds(1) || IsPlacementBlocked(chara)) {
    chara.RestorePosition();
    chara.ClampX();
    chara.ClampY();
    chara.UpdateScreenRect();
  } else if (!chara.m_bFlying) {
    chara.m_dVY = 0;
  }
  if (lockToScreen) {
    chara.m_bScreenLockX = chara.m_bScreenLockY = 1;
    chara.m_nScreenLockX = chara.m_rcScreen[0];
    chara.m_nScreenLockY = chara.m_rcScreen[1];
  }
  return 0;
}
