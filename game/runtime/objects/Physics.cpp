// The motion units and physics helpers of a character: unit conversions, placement on a cell,
// gravity, the grounded test and the end of a ride, the saved step position, HP and SP changes
// with their gauges, and impacts with the impulses they leave.
#include <cmath>

#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/ShotObject.h"
#include "model/Stage.h"

namespace {

// Values within this distance of zero count as having no direction, so rounding residue never
// opposes anything.
constexpr double kOpposed = 1e-8;

bool Opposed(double a, double b) { return (a > kOpposed && b < -kOpposed) || (a < -kOpposed && b > kOpposed); }

// Moves `v` toward 0 by `step`, never across it.
void Decay(double& v, double step) {
  // The result stops exactly at 0, which the callers' tests against 0 rely on: 0.3 with a step of
  // 0.5 becomes 0, not -0.2.
  if (v > 0)
    v = v - step < 0 ? 0 : v - step;
  else if (v < 0)
    v = v + step > 0 ? 0 : v + step;
}

}  // namespace

// Only the low byte counts, read as signed: 3 gives 48 dots, 255 gives -16.
int HblToDots(int h) { return static_cast<signed char>(h) * 16; }

// An acceleration scales with the square of the time step, hence the double division: 50 at 2
// sub-steps a frame gives 0.5 / 4 = 0.125.
double FrictionPerSubStep(int s) { return static_cast<int16_t>(s) * 0.01 / (SubStepsD() * SubStepsD()); }

// Upward speeds are negative, so -v / g sub-steps bring v to 0, and one frame of sub-steps is
// added. With v = -4, g = 0.5 and 2 sub-steps the result is 2 + 8 = 10.
int StepsToApex(double v) {
  const double g = GravityPerSubStep();
  if (g == 0) return SubSteps();  // without gravity nothing turns
  const double steps = SubSteps() - v / g;
  return std::isfinite(steps) ? static_cast<int>(steps) : SubSteps();
}

// Solves v * v + g * v = 2 * g * d for the upward root, which suits gravity being added before
// each sub-step's move. With g = 1 and d = 3 the root is 25 and v = -3: the moves 2 + 1 + 0 make 3
// dots.
double cChara::TakeOffVelocity(double d) const {
  const double g = GravityPerSubStep();
  // A negative height (a block action or jump below 0) rises nowhere.
  if (!(d > 0)) d = 0;
  const double root = g * (g + 8 * d);
  double v = (-g - std::sqrt(root > 0 ? root : 0)) * 0.5;
  if (m_nOperation == 0) v *= 0.99 - 0.025 * g_Stage.m_dGravity;
  return v;
}

int cChara::JumpTime(int h) const { return StepsToApex(JumpVelocity(h)) / SubSteps() / 6 + 1; }

void cChara::PlaceAtCell(int col, int row) {
  PlaceAtCellX(col);
  PlaceAtCellY(row);
}

void cChara::PlaceAtCellX(int col) {
  // Cells are 32 dots wide and counted from inside the margin: column 2 with 3 margin cells and no
  // offset gives 160.5. Only the horizontal position gets the extra half dot.
  m_dX = (col + AxisX().m_nMarginCells) * 32 + m_nBaseGfxOffsetX + 0.5;
  Reanchor(m_Record.m_cGiant, 1);
  ClampX();
}

void cChara::PlaceAtCellY(int row) {
  m_dY = (row + AxisY().m_nMarginCells) * 32 + m_nBaseGfxOffsetY;
  ReanchorOnScale(m_Record.m_cGiant, 1);
  ClampY();
}

void cChara::ClearLRUD() {
  for (int& flag : LRUD) flag = 0;
}

void cChara::SavePosition() { m_rcStepStart = {m_dX, m_dY, m_dRight, m_dBottom}; }

void cChara::StartStepBox() {
  ClearLRUD();
  SavePosition();
}

void cChara::RestorePosition() {
  m_dX = m_rcStepStart.left;
  m_dY = m_rcStepStart.top;
  m_dRight = m_rcStepStart.right;
  m_dBottom = m_rcStepStart.bottom;
}

// While an upward impulse lasts, ApplyImpulseY drives the vertical speed and gravity waits for it
// to decay.
void cChara::ApplyGravity() {
  if (m_bFlying || m_bRiding || m_bMoveDisabled || m_dImpulseY < 0) return;
  m_dVY += GravityPerSubStep();
}

// An impulse of 0 has nothing to decay (most characters have none): the step is not worked out.
void cChara::DecayImpulseX() {
  if (m_dImpulseX != 0) Decay(m_dImpulseX, 1.0 / SubStepsD());
}
void cChara::DecayImpulseY() {
  if (m_dImpulseY != 0) Decay(m_dImpulseY, 1.0 / SubStepsD());
}

// Off the ground, the speed already contains the previous impulse, so that share is swapped for
// the current one and the character's own speed survives. With speed -4, previous impulse -3.5 and
// current -3, the own part is -0.5 and the result -3.5. A downward impulse on the ground is
// dropped.
void cChara::ApplyImpulseY() {
  if (m_dImpulseY != 0) {
    if (m_bFlying)
      m_dVY += m_dImpulseY;
    else if (IsGrounded() && m_dImpulseY > 0)
      m_dImpulseY = 0;
    else
      m_dVY = m_dImpulseY + (m_dVY - m_dPrevImpulseY);
  }
  m_dPrevImpulseY = m_dImpulseY;
}

int cChara::IsGrounded() const {
  if (m_bRiding) return 1;
  return m_pStandCell && m_pStandCell->GetHitKind(m_nFaction) != kBlockPass;
}

void cChara::EndRide(int turn) {
  m_bRiding = 0;
  if (m_dImpulseY == 0) m_dVY = 0;
  if (turn) m_bWallHit = 1;
}

// Returns 1 only when HP reaches 0, in which case the gauge is not notified. Invincibility blocks
// losses unless forced, but not gains.
int cChara::ChangeHp(int delta, int forced, int notify) {
  if (!forced && delta <= 0 && m_Record.m_cInvincible != 0) return 0;
  const int maximum = m_Record.m_nHP;
  // A gain is cut to what is missing, so the gauge hears the real change: 95 of 100 plus 10
  // reports 5.
  if (delta > 0 && delta > maximum - m_nHp) delta = maximum - m_nHp;
  const int64_t hp = static_cast<int64_t>(m_nHp) + delta;
  m_nHp = hp < 0 ? 0 : hp > maximum ? maximum : static_cast<int>(hp);
  if (m_nHp <= 0) {
    m_nHp = 0;
    return 1;
  }
  if (notify) NotifyHpChange(delta);
  return 0;
}

void cChara::NotifyHpChange(int delta) { m_HpGauge.Arm(m_nHp, m_Record.m_nHP, delta); }

void cChara::ChangeSp(int delta, int notify) {
  const int maximum = m_Record.m_nSP;
  if (delta > 0 && delta > maximum - m_nSp) delta = maximum - m_nSp;
  const int64_t sp = static_cast<int64_t>(m_nSp) + delta;
  m_nSp = sp < 0 ? 0 : sp > maximum ? (maximum < 0 ? 0 : maximum) : static_cast<int>(sp);
  if (maximum <= 0) return;
  if (notify) NotifySpChange(delta);
}

void cChara::NotifySpChange(int delta) { m_SpGauge.Arm(m_nSp, m_Record.m_nSP, delta); }

// Splits e between the axes by direction, then finds the speed s with n * s * s + s = 32 * |u|.
// Losing 1 / n each sub-step, such a speed covers 16 * |u| dots in all. With n = 1, e = 10 and
// direction (3, 1), u is 7.5 across and s is 15: 15 + 14 + ... + 1 = 120 dots.
void ImpactToImpulse(double& impulseX, double& impulseY, int e, double dirX, double dirY) {
  if (e == 0) return;
  const double share = std::fabs(dirX) + std::fabs(dirY);
  if (!(share > 0) || !std::isfinite(share)) {
    impulseX = impulseY = 0;
    return;
  }
  const double n = SubStepsD();
  auto component = [n](double u) {
    if (u == 0) return 0.0;
    const double speed = (std::sqrt(1 + 128 * n * std::fabs(u)) - 1) / (2 * n);
    return u > 0 ? speed : -speed;
  };
  impulseX = component(e * dirX / share);
  impulseY = component(e * dirY / share);
}

// Resistance shrinks the impact toward 0 without turning it round, and the rest is capped at 20
// either way: with resistance 3, an impact of 25 gives 20, 2 gives 0 and -5 gives -2.
void cChara::ApplyImpulse(int impact, double dirX, double dirY) {
  if (impact == 0) return;
  const int R = static_cast<signed char>(m_Record.m_cImpactResist);
  int e = 0;
  if (impact > 0)
    e = impact - R < 0 ? 0 : (impact - R > 20 ? 20 : impact - R);
  else
    e = impact + R > 0 ? 0 : (impact + R < -20 ? -20 : impact + R);
  ImpactToImpulse(m_dImpulseX, m_dImpulseY, e, dirX, dirY);
  // Motion against the new impulse is cancelled, so that it does not eat up the impulse.
  if (m_dPushX != 0 && Opposed(m_dPushX, m_dImpulseX)) m_dPushX = 0;
  if (m_dPushY != 0 && Opposed(m_dPushY, m_dImpulseY)) m_dPushY = 0;
  if (Opposed(m_dVY, m_dImpulseY)) m_dVY = 0;
  m_bImpacted = 1;
}

void cChara::ApplyImpact(const cChara& attacker) {
  double dirY = attacker.m_dVY;
  // A walking attacker's vertical speed counts only when it falls at least as fast as 8 frames of
  // gravity would make it; otherwise the push is purely horizontal.
  if (attacker.m_Record.m_cFlying == 0 && attacker.m_dVY < 8 * SubStepsD() * GravityPerSubStep()) dirY = 0;
  ApplyImpulse(static_cast<signed char>(attacker.m_Record.m_cBodyImpact), attacker.m_dVX, dirY);
}

void cChara::ApplyImpact(const cShotObject& shot) {
  // A sword pushes along its facing only, a shot along its flight.
  const int impact = static_cast<signed char>(shot.Detail().m_cImpact);
  if (shot.IsSword())
    ApplyImpulse(impact, shot.FacingSign(), 0);
  else
    ApplyImpulse(impact, shot.m_dVX, shot.m_dVY);
}
