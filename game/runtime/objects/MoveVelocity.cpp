// The velocities of the movement commands: by a direction code, by an angle, towards a target
// position, the ground turn at walls and ledges, the chase of a point, the avoidance of the
// view's edges, and how a command's velocity is applied to the character.
#include <climits>
#include <cmath>

#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/DirectionCodes.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/Move.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFacingEpsilon = 1e-8;

// Animation lists of the basic animation set.
constexpr int kAnimeWalkMove = 1;  // 立ち移動
constexpr int kAnimeFlyMove = 3;   // 飛行移動

bool IsLeftCode(int code) { return code == kDirCodeLeft || code == kDirCodeUpLeft || code == kDirCodeDownLeft; }
bool IsRightCode(int code) { return code == kDirCodeRight || code == kDirCodeUpRight || code == kDirCodeDownRight; }
bool IsUpCode(int code) { return code == kDirCodeUp || code == kDirCodeUpLeft || code == kDirCodeUpRight; }
bool IsDownCode(int code) { return code == kDirCodeDown || code == kDirCodeDownLeft || code == kDirCodeDownRight; }

bool OppositeSigns(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

// The facing code a direction code asks for.
int FacingOfCode(int code) {
  if (IsLeftCode(code)) return 1;
  if (IsRightCode(code)) return 2;
  return 0;
}

// A stage cell below the character holds it up.
bool HoldsUp(const cChara& chara, double x, int row) {
  const int col = static_cast<int>(x) >> 5;
  if (col < 0 || row < 0 || col >= AxisX().m_nCells || row >= AxisY().m_nCells) return false;
  return StageObjects().m_BlockMap.CellAt(col, row, AxisX()).GetHitKind(chara.m_nFaction) != kBlockPass;
}

}  // namespace

void cChara::VelocityByDirection(cRunningCommand& rc, double v, int code) const {
  double x = 0, y = 0;
  DirectionOffset(code, v, x, y);
  rc.m_dMoveX = x;
  rc.m_dMoveY = m_bFlying ? y : 0;
  rc.m_nFacingCode = m_Record.m_cFixedFacing ? 0 : FacingOfCode(code);
}

void cChara::VelocityByAngle(cRunningCommand& rc, double v, int code, int angle) const {
  int base = -1;
  switch (code) {
    case kDirCodeLeft: base = 0; break;
    case kDirCodeRight: base = 180; break;
    case kDirCodeUp: base = 90; break;
    case kDirCodeDown: base = 270; break;
    case kDirCodeUpLeft: base = 45; break;
    case kDirCodeDownLeft: base = 315; break;
    case kDirCodeUpRight: base = 135; break;
    case kDirCodeDownRight: base = 225; break;
    default: break;
  }
  rc.m_dMoveX = rc.m_dMoveY = 0;
  rc.m_nFacingCode = 0;
  if (base < 0) return;
  const double a = (base + angle) * kPi / 180;
  rc.m_dMoveX = -v * std::cos(a);
  rc.m_dMoveY = m_bFlying ? -v * std::sin(a) : 0;
  rc.m_nFacingCode = m_Record.m_cFixedFacing ? 0 : FacingOfCode(code);
}

void cChara::VelocityToTarget(cRunningCommand& rc, double v) const {
  rc.m_dMoveX = rc.m_dMoveY = 0;
  rc.m_nFacingCode = 0;
  const cEdMove* move = rc.m_pCommand ? rc.m_pCommand->GetMove() : nullptr;
  if (!move) return;
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  const double cx = ScreenCentreX() + static_cast<int>(ax.m_dPos);
  const double cy = ScreenCentreY() + static_cast<int>(ay.m_dPos);
  double dx = 0, dy = 0;
  switch (move->m_cTargetType) {
    case 0:  // from where the character was placed
      dx = rc.m_nTargetX + m_dStartX - cx;
      dy = rc.m_nTargetY + m_dStartY - cy;
      break;
    case 1:  // from where it stands
      dx = rc.m_nTargetX;
      dy = rc.m_nTargetY;
      break;
    case 2:  // stage coordinates
      dx = ax.m_nMarginCells * 32 + rc.m_nTargetX + 16 - cx;
      dy = ay.m_nMarginCells * 32 + rc.m_nTargetY + 16 - cy;
      break;
    case 3:  // screen coordinates
      dx = rc.m_nTargetX + static_cast<int>(ax.m_dPos) + 16 - cx;
      dy = rc.m_nTargetY + static_cast<int>(ay.m_dPos) + 16 - cy;
      break;
    default:
      return;
  }
  if (!move->m_bUseTargetX) dx = 0;
  if (!move->m_bUseTargetY) dy = 0;
  const double dist = std::sqrt(dx * dx + dy * dy);
  if (dist != 0) {
    if (!move->m_bNoHorizontal) rc.m_dMoveX = dx / dist * v;
    if (!move->m_bNoVertical) rc.m_dMoveY = dy / dist * v;
  }
  if (!m_Record.m_cFixedFacing)
    rc.m_nFacingCode = rc.m_dMoveX < -kFacingEpsilon ? 1 : rc.m_dMoveX > kFacingEpsilon ? 2 : 0;
  if (!move->m_bUntilTarget || v == 0) return;
  const double steps = std::trunc(std::fabs(dist) / std::fabs(v));
  rc.m_nRemaining = steps < INT_MAX ? static_cast<int>(steps) : INT_MAX;
  if (rc.m_nRemaining < 1 && move->m_bNoJitter) {
    // Closer than one step: stand still rather than step over the target and back.
    if (!move->m_bNoHorizontal) rc.m_dMoveX = 0;
    if (!move->m_bNoVertical) rc.m_dMoveY = 0;
    rc.m_nFacingCode = 0;
  }
}

void cChara::GroundTurnVelocity(cRunningCommand& rc, double v) {
  double x = FacingSign() * v;
  int code = 0;
  if (m_bWallHit) {
    code = m_bFacingRight ? 1 : 2;
    x = -x;
    // A ride that pushes the character into the wall is taken out twice, so that it leaves the
    // wall at its own speed plus the ride's; a ride away from the wall once.
    const double ride = m_bRiding ? RideShiftX() : 0;
    if (ride != 0) x -= OppositeSigns(ride, x) ? 2 * ride : ride;
    m_bWallHit = 0;
  } else {
    const int row = static_cast<int>((m_dBottom + 1.1) / 32);
    const bool left = HoldsUp(*this, m_dX, row);
    const bool right = HoldsUp(*this, m_dRight, row);
    if (left && !right) code = 1;
    if (right && !left) code = 2;
    // Turning back from the ledge, the step already goes the new way.
    if ((code == 1 && m_bFacingRight) || (code == 2 && !m_bFacingRight)) x = -x;
  }
  rc.m_dMoveX = x;
  rc.m_dMoveY = 0;
  rc.m_nFacingCode = code;
}

void cChara::ChaseTarget(cRunningCommand& rc, double toX, double toY) {
  const cEdMove* move = rc.m_pCommand ? rc.m_pCommand->GetMove() : nullptr;
  const bool noX = move && move->m_bNoHorizontal;
  const bool noY = move && move->m_bNoVertical;
  if (noX && noY) {
    rc.m_dMoveX = rc.m_dMoveY = 0;
    rc.m_nFacingCode = 0;
  } else if (noX) {
    ApproachYStep(&rc, this, toY, 0, 0);
  } else if (noY) {
    ApproachXStep(&rc, this, toX, 0, 0);
  } else {
    HomingStep(&rc, this, toX, toY, 0, 0);
  }
}

void cChara::AvoidEdgeVelocity(cRunningCommand& rc, double v, int code) const {
  rc.m_dMoveX = rc.m_dMoveY = 0;
  rc.m_nFacingCode = 0;
  // One axis: `low` wishes towards the lower coordinate, `high` towards the higher one.
  auto axisVelocity = [v](const cScrollAxis& axis, bool low, bool high, int screenLow, int screenHigh) {
    const int farEdge = axis.m_nView - 32;
    if (!IsAxisActive(axis)) {
      if (low && screenLow > farEdge) return -v;
      if (high && screenHigh < 32) return v;
      return 0.0;
    }
    const double s = axis.m_dAutoSpeed;
    const double widen = std::fabs(s + 1);
    const bool inside = axis.m_dPos >= axis.m_nAreaMin && axis.m_dPos + axis.m_nView <= axis.m_nAreaMax;
    if (!inside) return 0.0;
    if (low && screenLow > farEdge - widen) return -v + s;
    if (high && screenHigh < 32 + widen) return v + s;
    return 0.0;
  };
  rc.m_dMoveX = axisVelocity(AxisX(), IsLeftCode(code), IsRightCode(code), m_rcScreen[0], m_rcScreen[2]);
  if (m_bFlying) rc.m_dMoveY = axisVelocity(AxisY(), IsUpCode(code), IsDownCode(code), m_rcScreen[1], m_rcScreen[3]);
}

void cChara::ApplyMove(double x, double y, int facingCode, const cRunningCommand& rc, const cEdMove& move,
                       int forceFacing) {
  if (!rc.MoveHas(move, cRunningCommand::kKeepFacing) && (!m_Record.m_cFixedFacing || forceFacing)) {
    if (facingCode == 1) m_bFacingRight = 0;
    if (facingCode == 2) m_bFacingRight = 1;
  }
  if (rc.MoveHas(move, cRunningCommand::kInertia)) {
    const double unit = SubStepsD() * 60;
    auto carry = [&](double& push, int& friction, double v) {
      double a = v / unit;
      if (OppositeSigns(push, v))
        a *= move.m_dTurnSpeedFactor;
      else
        friction = 0;
      push += a;
      const double limit = std::fabs(rc.m_dSpeedLimit);
      if (push > limit) push = limit;
      if (push < -limit) push = -limit;
    };
    carry(m_dPushX, m_bFrictionX, x);
    carry(m_dPushY, m_bFrictionY, y);
  } else {
    m_dVX += x;
    m_dVY += y;
  }
  if (!rc.MoveHas(move, cRunningCommand::kNoMoveAnime)) {
    m_bMovedByCommand = 1;
    m_Anime.Change(m_bFlying ? kAnimeFlyMove : kAnimeWalkMove, 1);
  }
}
