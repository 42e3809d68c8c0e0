/*
 * Carries the shared mechanics of stage objects: set-up, scaling, capped motion, confinement,
 * screen placement, vanish tests and wave motion. A step adds the velocity to the corner, then the
 * confinement may push the corner back and rebuilds the far edge and the 32-pixel cells, so those
 * derived values are as fresh as the last confinement. Scaling ends the same way on the horizontal
 * axis. Bounds and scroll positions come from the axes of the current stage play; the sub-step
 * count, gravity and speed limit come from the global stage.
 */
#include "game/runtime/objects/StageObject.h"

#include <cmath>
#include <limits>

#include "game/graphics/Display.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Stage.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

int SubSteps() { return g_Stage.m_nSubSteps >= 1 ? g_Stage.m_nSubSteps : 1; }
double SubStepsD() { return g_Stage.m_dSubSteps >= 1 ? g_Stage.m_dSubSteps : 1.0; }
double GravityPerSubStep() { return g_Stage.m_dGravityPerSubStep; }
double SpeedLimitPerSubStep() { return g_Stage.m_dSpeedLimitPerSubStep; }

cScrollAxis& AxisX() { return g_pStagePlay->m_ScrollX; }
cScrollAxis& AxisY() { return g_pStagePlay->m_ScrollY; }
bool IsAxisActive(const cScrollAxis& axis) { return axis.m_dAutoSpeed != 0 && axis.m_bAtLimit == 0; }

// 60 ticks a second, each split into the stage's sub-steps: with 4 sub-steps, 240 pixels a second
// becomes 240 / 4 / 60 = 1 pixel per sub-step.
double PerSecondToPerSubStep(double v) { return v / SubStepsD() / 60; }

void cStageObject::CopyFrom(const cStageObject& o) { CopyFields(*this, o); }

// Current and base sizes start equal, which stands for scale 1; SetScale later multiplies the base
// ones. The position, far edges and cells are not set here, so the object must be placed and
// confined afterwards.
void cStageObject::Init(int serial, int operation, int player, int faction, int graphic,
                        const std::vector<AnimeStepList>* animeTables, int animeIndex, int gfxOffsetX, int gfxOffsetY,
                        int hitWidth, int hitHeight, int gfxWidth, int gfxHeight, int facingRight, int flightMode,
                        int cloneIndex) {
  m_nSerial = serial;
  m_nOperation = operation;
  m_nPlayer = player;
  m_nFaction = faction;
  m_nGraphic = graphic;
  m_nLifeTime = INT_MAX;
  if (animeTables) {
    m_Anime.Build(*animeTables);
    m_Anime.Set(animeIndex, 1);
  }
  m_nGfxOffsetX = m_nBaseGfxOffsetX = gfxOffsetX;
  m_nGfxOffsetY = m_nBaseGfxOffsetY = gfxOffsetY;
  m_nGfxWidth = m_nBaseGfxWidth = gfxWidth;
  m_nGfxHeight = m_nBaseGfxHeight = gfxHeight;
  m_nHitWidth = m_nBaseHitWidth = hitWidth;
  m_nHitHeight = m_nBaseHitHeight = hitHeight;
  m_dVX = m_dVY = m_dPushX = m_dPushY = 0;
  m_bAppeared = m_bOnScreen = 0;
  m_bAppearLatched = 0;
  m_bFacingRight = facingRight;
  m_sCloneIndex = static_cast<int16_t>(cloneIndex);
  SetFlightMode(flightMode);
}

void cStageObject::SetFlightMode(int mode) {
  static const struct {
    int flying;
    uint8_t blockMode;
  } kModes[4] = {{0, kBlockModeStop}, {1, kBlockModePass}, {1, kBlockModeStop}, {1, kBlockModeDestroyed}};
  if (mode < 0 || mode > 3) return;
  m_bFlying = kModes[mode].flying;
  m_cBlockMode = kModes[mode].blockMode;
}

// Each size is taken from its base value, so repeated changes do not build up. The hit width must
// be set before Reanchor, because ConfineX works out the right edge from it.
void cStageObject::SetScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  m_nHitWidth = m_nBaseHitWidth * newScale;
  m_nHitHeight = m_nBaseHitHeight * newScale;
  m_nGfxOffsetX = m_nBaseGfxOffsetX * newScale;
  m_nGfxOffsetY = m_nBaseGfxOffsetY * newScale;
  m_nGfxWidth = m_nBaseGfxWidth * newScale;
  m_nGfxHeight = m_nBaseGfxHeight * newScale;
  Reanchor(newScale, oldScale);
  ScaleHitAreas(newScale);
}

void cStageObject::Reanchor(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  ReanchorX(newScale, oldScale);
  ReanchorOnScale(newScale, oldScale);
}

void cStageObject::ReanchorX(int newScale, int oldScale) {
  // Keeps the box's centre in place as it grows: a base width of 32 going from scale 1 to 2 moves
  // the corner 16 left while the width gains 32. The shift drops the half pixel of an odd base
  // width.
  m_dX -= (newScale - oldScale) * (m_nBaseHitWidth >> 1);
  ConfineX(2);
}

// Mode 0 holds the box within the scroll limits, 1 within the area, 2 within the world; another
// mode moves nothing but still refreshes the derived values. Only mode 2 reports a clamp. Upper
// bounds are exclusive: in a world 640 wide, a 32-wide box at 620 would end at 651, so it goes to
// 608 and ends at 639.
int cStageObject::ConfineX(int mode) {
  const cScrollAxis& a = AxisX();
  const int w = m_nHitWidth;
  const double right = m_dX + w - 1;
  int code = kContactInside;
  // Judged before any clamp, so it describes the place the object tried to take.
  const bool outsideLimits = m_dX < a.m_nScrollMin || right >= a.m_nScrollMax;
  switch (mode) {
    case 0:
      if (m_dX < a.m_nScrollMin)
        m_dX = a.m_nScrollMin;
      else if (right >= a.m_nScrollMax)
        m_dX = a.m_nScrollMax - w;
      break;
    case 1:
      if (m_dX < a.m_nAreaMin)
        m_dX = a.m_nAreaMin;
      else if (right >= a.m_nAreaMax)
        m_dX = a.m_nAreaMax - w;
      else if (outsideLimits)
        code = kContactOutsideLimits;
      break;
    case 2:
      if (m_dX < 0) {
        m_dX = 0;
        code = kContactWorldEdge;
      } else if (right >= a.m_nWorldSize) {
        m_dX = a.m_nWorldSize - w;
        code = kContactWorldEdge;
      } else if (m_dX < a.m_nAreaMin || right >= a.m_nAreaMax) {
        code = kContactOutsideArea;
      } else if (outsideLimits) {
        code = kContactOutsideLimits;
      }
      break;
    default:
      break;
  }
  // The corner may have moved above, so the edge is worked out again before the hit areas and
  // cells follow it. A box at 70 with width 32 ends at 101 and covers cells 2 to 3.
  m_dRight = w + m_dX - 1;
  UpdateHitAreasX();
  m_nCellLeft = static_cast<int>(m_dX) >> 5;
  m_nCellRight = static_cast<int>(m_dRight) >> 5;
  return code;
}

// The modes are those of ConfineX, but the codes tell above from below, so a caller can tell a
// fall out of the bottom from leaving at the top.
int cStageObject::ConfineY(int mode) {
  const cScrollAxis& a = AxisY();
  const int h = m_nHitHeight;
  const double bottom = m_dY + h - 1;
  int code = kContactInside;
  // The top is tested first, so a box taller than the limits that sticks out on both sides counts
  // as above.
  const int limitsCode = m_dY < a.m_nScrollMin        ? kContactOutsideLimits
                         : bottom >= a.m_nScrollMax   ? kContactBelowLimits
                                                      : kContactInside;
  switch (mode) {
    case 0:
      if (m_dY < a.m_nScrollMin)
        m_dY = a.m_nScrollMin;
      else if (bottom >= a.m_nScrollMax)
        m_dY = a.m_nScrollMax - h;
      break;
    case 1:
      if (m_dY < a.m_nAreaMin)
        m_dY = a.m_nAreaMin;
      else if (bottom >= a.m_nAreaMax)
        m_dY = a.m_nAreaMax - h;
      else
        code = limitsCode;
      break;
    case 2:
      if (m_dY < 0) {
        m_dY = 0;
        code = kContactWorldEdge;
      } else if (bottom >= a.m_nWorldSize) {
        m_dY = a.m_nWorldSize - h;
        code = kContactWorldBottom;
      } else if (m_dY < a.m_nAreaMin) {
        code = kContactOutsideArea;
      } else if (bottom >= a.m_nAreaMax) {
        code = kContactBelowArea;
      } else {
        code = limitsCode;
      }
      break;
    default:
      break;
  }
  m_dBottom = h + m_dY - 1;
  UpdateHitAreasY();
  m_nCellTop = static_cast<int>(m_dY) >> 5;
  m_nCellBottom = static_cast<int>(m_dBottom) >> 5;
  return code;
}

namespace {
void ClampToLimit(double& v) {
  const double limit = SpeedLimitPerSubStep();
  if (v > limit)
    v = limit;
  else if (v < -limit)
    v = -limit;
}
}  // namespace

int cStageObject::StepX(int mode) {
  // The stored velocity itself is cut, not just this step's move, so speed beyond the limit does
  // not pile up under gravity.
  ClampToLimit(m_dVX);
  m_dX += m_dVX;
  const int code = ConfineX(mode);
  return code >= 1 && code <= 3 ? code : 0;
}

int cStageObject::StepY(int mode) {
  ClampToLimit(m_dVY);
  m_dY += m_dVY;
  const int code = ConfineY(mode);
  return code >= 1 && code <= 6 ? code : 0;
}

void cStageObject::ApplyGravity() {
  if (!m_bFlying) m_dVY += GravityPerSubStep();
}

void cStageObject::ApplyFriction(double& v, int enabled) const {
  if (enabled) SlowTowardsZero(v, m_dFriction);
}

void cStageObject::SlowTowardsZero(double& v, double by) {
  if (v > 0) {
    v -= by;
    if (v < 0) v = 0;
  } else if (v < 0) {
    v += by;
    if (v > 0) v = 0;
  }
}

void cStageObject::UpdateScreenRect() {
  // The stored rectangle stays as taken here until the next call, even if the object or the scroll
  // moves meanwhile.
  ScreenRect(m_rcScreen);
  ++m_nScreenTakes;
}

void cStageObject::ScreenRect(int32_t out[4]) const {
  ScreenRectAt(static_cast<int>(AxisX().m_dPos), static_cast<int>(AxisY().m_dPos), out);
}

void cStageObject::ScreenRectAt(int32_t scrollX, int32_t scrollY, int32_t out[4]) const {
  // The scroll arrives already cut to whole pixels and the difference is cut once more. Right and
  // bottom are built from the cut corner, so the drawn size cannot vary by a pixel as the object
  // moves.
  out[0] = static_cast<int>(m_dX - m_nGfxOffsetX - scrollX);
  out[2] = out[0] + m_nGfxWidth - 1;
  out[1] = static_cast<int>(m_dY - m_nGfxOffsetY - scrollY);
  out[3] = out[1] + m_nGfxHeight - 1;
}

int cStageObject::IsOnScreenAxes(int skipX, int skipY) const {
  return ScreenReaches(AxisX().m_dPos, AxisY().m_dPos, m_dX, m_dY, m_dRight, m_dBottom, skipX != 0, skipY != 0);
}

int cStageObject::IsInsideBounds(int wholeWorld) const {
  if (wholeWorld) return BoxInsideWorld(m_dX, m_dY, m_dRight, m_dBottom);
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  return m_dX >= ax.m_nScrollMin && m_dRight < ax.m_nScrollMax && m_dY >= ay.m_nScrollMin &&
         m_dBottom < ay.m_nScrollMax;
}

int cStageObject::BoxInsideWorld(double left, double top, double right, double bottom) {
  return left >= 0 && right < AxisX().m_nWorldSize && top >= 0 && bottom < AxisY().m_nWorldSize;
}

cVanishLines VanishLines(const cEdStageVanish& v) {
  // A side that is off gets NaN, with which every ordered comparison is false, so no position can
  // lie past it. For a side that is on, margins count in 32-pixel cells: scroll 100 and a left
  // margin of 2 put the line at 100 - 64 = 36.
  const double off = std::numeric_limits<double>::quiet_NaN(), sx = AxisX().m_dPos, sy = AxisY().m_dPos;
  const auto line = [off](bool on, double at) { return on ? static_cast<double>(static_cast<int>(at)) : off; };
  return cVanishLines{line(v.m_bLeft, sx - 32.0 * v.m_nLeftMargin),
                      line(v.m_bRight, 32.0 * v.m_nRightMargin + sx + kViewWidth),
                      line(v.m_bTop, sy - 32.0 * v.m_nTopMargin),
                      line(v.m_bBottom, 32.0 * v.m_nBottomMargin + sy + kViewHeight),
                      static_cast<double>(AxisX().m_nWorldSize - 1),
                      static_cast<double>(AxisY().m_nWorldSize - 1)};
}

int cStageObject::ShouldVanish(const cEdStageVanish& v) const {
  // An object flagged as on screen is kept whatever the lines say, so the flag must be current
  // before this test.
  if (m_bOnScreen) return 0;
  return VanishLines(v).Beyond(m_dX, m_dY, m_dRight, m_dBottom) ? 1 : 0;
}

int cStageObject::RangeReaches(int pos, int size, int lo, int hi, int margin, int behind, int ahead,
                               int symmetric) {
  int32_t a, b;
  ReachedSpan<int32_t>(pos, size, behind, ahead, symmetric, a, b);
  cMeasuredPlace other;
  other.rect[0] = lo;
  other.rect[2] = hi;
  other.inset[0] = margin;
  return SpanReaches(a, b, other, 0);
}

namespace {
void AdvancePhase(double& phase, double step) {
  phase += step;
  // The phase counts sub-steps, so a full turn is 360 times their number. One turn at most is
  // taken off, which needs a step no larger than a turn. The wrap is seamless for whole
  // frequencies.
  const double turn = 360 * SubStepsD();
  if (phase >= turn) phase -= turn;
}
}  // namespace

// The slope of amplitude * sin(k * t), shared out over the sub-steps; k turns degrees into radians
// times the frequency. With amplitude 50, frequency 1, one sub-step and phase and offset 0, it
// gives about 0.87 pixels. The phase moves on after the value is taken, so the first call uses the
// starting phase.
double cStageObject::WaveVelocity(double amplitude, double frequency, double& phase, double step, double offset) {
  const double n = SubStepsD();
  const double k = frequency * kPi / 180;
  const double angle = k * (phase / n + offset);
  const double result = k * (g_pStagePlay ? g_pStagePlay->m_WaveCosines.Cos(angle) : std::cos(angle)) * amplitude / n;
  AdvancePhase(phase, step);
  return result;
}

// The second derivative of the same wave, hence k twice and a division by n squared. It advances
// the phase too, so calling both functions on one phase in a sub-step would run the wave at double
// pace.
double cStageObject::WaveAcceleration(double amplitude, double frequency, double& phase, double step,
                                      double offset) {
  const double n = SubStepsD();
  const double k = frequency * kPi / 180;
  const double result = -(amplitude * k * k * std::sin(k * (phase / n + offset))) / (n * n);
  AdvancePhase(phase, step);
  return result;
}

int cStageObject::SelectShotSurface(int index, int useReplacement) {
  constexpr int kReplacementDistance = kSysSecondCopies - kSysCharacter;  // 18
  // An index whose copy would fall past the table's end is returned as it is, which keeps the
  // lookups below in range; a negative one is returned too.
  if (g_DDDisplay.bUseDirect3D || index < 0 || index + kReplacementDistance >= kSysSurfaces) return index;
  // Each choice falls back to the other surface when its own is not loaded. The fallback is not
  // itself checked, so the result may still name an empty surface.
  if (!useReplacement) return g_SysSurfaces[index].lpDD ? index : index + kReplacementDistance;
  return g_SysSurfaces[index + kReplacementDistance].lpDD ? index + kReplacementDistance : index;
}

void VisitAnime(cPlayStateVisitor& v, const char* name, const cAnime& anime) {
  cVisitScope scope(v, name);
  v.Int("table", anime.Table());
  v.Int("frame", anime.Frame());
  v.Int("tick", anime.Tick());
}

void cStageObject::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }
