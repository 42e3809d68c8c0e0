// The aiming and approaching velocities of the movement commands and the shots: flee, aim at a
// point, the old auto-scroll behaviour, and the intercept course of a mover that scrolls with
// the screen.
#include <cmath>

#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/StageObject.h"
#include "model/Command.h"
#include "model/Move.h"
#include "model/SystemData.h"

namespace {

constexpr double kInvSqrt2 = 0.70710678118654752440;

int DirectionOf(double vx) { return vx < 0 ? 1 : vx > 0 ? 2 : 0; }

// The auto-scroll speed of an axis while it scrolls on its own, else 0.
double ActiveSpeed(const cScrollAxis& axis) { return IsAxisActive(axis) ? axis.m_dAutoSpeed : 0.0; }

// The velocity of magnitude |(vx, vy)| whose motion relative to the screen scrolling at (ax, ay)
// points along (dx, dy), solved on the dominant axis (`d` along it, `e` across it). False when
// there is no real solution (the velocity stays as it was) and when the course along the
// dominant axis equals the screen's (only that component is replaced): the caller then stops.
bool InterceptCourse(double& vMain, double& vCross, double d, double e, double aMain, double aCross,
                     double fromMain, double toMain) {
  const double V2 = vMain * vMain + vCross * vCross;
  const double W = e * e / (d * d) + 1;
  if (W == 0) return false;
  const double Y = (2 * aMain * e * e - 2 * aCross * d * e) / (d * d);
  const double R = (aCross * d - aMain * e) * (aCross * d - aMain * e);
  const double disc = Y * Y - 4 * W * (R / (d * d) - V2);
  if (!(disc >= 0)) return false;  // the screen outruns the mover: no course reaches the point
  const double q = (Y + std::sqrt(disc)) / (2 * W);
  const double main = d < 0 ? -std::fabs(q) : std::fabs(q);
  if (!std::isfinite(main)) return false;
  if (aMain - main == 0) {
    vMain = main;
    return false;
  }
  const double t = (fromMain - toMain) / (aMain - main);
  const double cross = t != 0 ? (t * aCross + e) / t : vCross;
  if (!std::isfinite(t) || !std::isfinite(cross)) return false;
  vMain = main;
  vCross = cross;
  return true;
}

}  // namespace

int ComputeHomingVelocity(double& vx, double& vy, int& dir, const cStageObject* mover, double fromX, double fromY,
                          double toX, double toY, double speed, int scrollMode, int noFlee, int arriveTest) {
  const double dx = toX - fromX;
  const double dy = toY - fromY;
  const double ax = ActiveSpeed(AxisX());
  const double ay = ActiveSpeed(AxisY());
  const bool oldAutoScroll = g_SystemData.m_bCompatAutoScroll != 0;
  vx = vy = 0;
  if (!noFlee && speed < 0) {
    const double s = std::fabs(speed) * kInvSqrt2;
    vx = fromX < toX ? -s : s;
    vy = fromY < toY ? -s : s;
    dir = DirectionOf(vx);
    if (oldAutoScroll) {
      vx += ax;
      vy += ay;
    } else if (mover && ((scrollMode == 0 && mover->m_bScrollSync) || (scrollMode == 1 && !mover->m_bScrollSync))) {
      vx -= ax;
      vy -= ay;
    }
    return 0;
  }
  double E = std::sqrt(dx * dx + dy * dy);
  if (E == 0) E = 1;
  vx = speed * dx / E;
  vy = speed * dy / E;
  if (oldAutoScroll) {
    vx += ax;
    vy += ay;
  } else if (mover) {
    if (!mover->m_bScrollSync) {
      vx -= ax;
      vy -= ay;
    } else if (scrollMode == 0 && (ax != 0 || ay != 0)) {
      if (dx == 0 && dy == 0) return 0;
      // A course with no real root keeps the aiming velocity.
      const bool solved = std::fabs(dx) > std::fabs(dy) ? InterceptCourse(vx, vy, dx, dy, ax, ay, fromX, toX)
                                                         : InterceptCourse(vy, vx, dy, dx, ay, ax, fromY, toY);
      if (!solved) return 0;
    }
  }
  dir = DirectionOf(vx);
  if (arriveTest) return std::fabs(dx) < std::fabs(speed) && std::fabs(dy) < std::fabs(speed);
  return 0;
}

int ComputeApproachX(double& vx, double& vy, int& dir, const cStageObject* mover, double fromX, double toX,
                     double speed, int scrollMode, int arriveTest) {
  if (fromX < toX) {
    vx = speed;
    dir = 2;
  } else {
    vx = -speed;
    dir = 1;
  }
  if (scrollMode == 0 && mover && mover->m_bScrollSync && g_SystemData.m_bCompatAutoScroll && IsAxisActive(AxisX()))
    vx += AxisX().m_dAutoSpeed;
  vy = 0;
  return arriveTest && std::fabs(fromX - toX) < std::fabs(speed);
}

int ComputeApproachY(double& vx, double& vy, int& dir, const cStageObject* mover, double fromY, double toY,
                     double speed, int scrollMode, int arriveTest) {
  vy = fromY < toY ? speed : -speed;
  dir = 0;
  if (scrollMode == 0 && mover && mover->m_bScrollSync && g_SystemData.m_bCompatAutoScroll && IsAxisActive(AxisY()))
    vy += AxisY().m_dAutoSpeed;
  vx = 0;
  return arriveTest && std::fabs(fromY - toY) < std::fabs(speed);
}

namespace {
const cEdMove* MoveOf(const cRunningCommand* cmd) {
  return cmd && cmd->m_pCommand ? cmd->m_pCommand->GetMove() : nullptr;
}
bool StopsAtTarget(const cRunningCommand* cmd) {
  const cEdMove* move = MoveOf(cmd);
  return move && move->m_bUntilTarget;
}
}  // namespace

void cStageObject::RelativeTargetPoint(double& x, double& y, const cRunningCommand* cmd) const {
  const cEdMove* move = MoveOf(cmd);
  const bool fixX = move && move->m_bNoHorizontal;
  const bool fixY = move && move->m_bNoVertical;
  if (!fixX) x = ScreenCentreX() + (cmd ? cmd->m_nTargetX : 0);
  if (!fixY) y = ScreenCentreY() + (cmd ? cmd->m_nTargetY : 0);
}

void cStageObject::HomingStep(cRunningCommand* cmd, const cStageObject* mover, double toX, double toY,
                              int scrollMode, int arriveTest) {
  if (!cmd) return;
  const int arrived = ComputeHomingVelocity(cmd->m_dMoveX, cmd->m_dMoveY, cmd->m_nFacingCode, mover, ScreenCentreX(),
                                            ScreenCentreY(), toX, toY, cmd->m_dSpeed, scrollMode, 0, arriveTest);
  if (arrived && StopsAtTarget(cmd)) SetCenterReset(static_cast<int>(toX), static_cast<int>(toY), cmd);
}

void cStageObject::ApproachXStep(cRunningCommand* cmd, const cStageObject* mover, double toX, int scrollMode,
                                 int arriveTest) {
  if (!cmd) return;
  const int arrived = ComputeApproachX(cmd->m_dMoveX, cmd->m_dMoveY, cmd->m_nFacingCode, mover, ScreenCentreX(), toX,
                                       cmd->m_dSpeed, scrollMode, arriveTest);
  if (arrived && StopsAtTarget(cmd)) SetCenterXReset(static_cast<int>(toX), cmd);
}

void cStageObject::ApproachYStep(cRunningCommand* cmd, const cStageObject* mover, double toY, int scrollMode,
                                 int arriveTest) {
  if (!cmd) return;
  const int arrived = ComputeApproachY(cmd->m_dMoveX, cmd->m_dMoveY, cmd->m_nFacingCode, mover, ScreenCentreY(), toY,
                                       cmd->m_dSpeed, scrollMode, arriveTest);
  if (arrived && StopsAtTarget(cmd)) SetCenterYReset(static_cast<int>(toY), cmd);
}
