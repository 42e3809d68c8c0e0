/*
 * Turns one firing of a command into placed, moving objects. Each routine in FirePatternTable
 * works on the caller's cFiringState, which brings in direction, object size, speed, angle and
 * shift. All but the surround formation first run a placement function that fills the base
 * position, and for lines the step and shared velocity too. The routine then sets m_nX and m_nY
 * and calls FireOneObject per object, which makes a shot or summons a block, character or item; a
 * false return ends the formation. Positions are scroll plus screen coordinates with y growing
 * downward, and angles are degrees with 0 left and 90 up.
 */
#include "game/runtime/objects/ShotFormations.h"

#include <cmath>

#include "foundation/CheckedAt.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kDiag = 1 / std::sqrt(2.0);  // 0.7071067811865476

// Cuts toward zero, not downward: -9.5 becomes -9. Once coordinates go negative it therefore
// matters whether the scroll is truncated before or after it is added.
int Trunc(double v) { return static_cast<int>(v); }
double Rad(double degrees) { return degrees * kPi / 180; }

// The quantities of the user's graphic and the box that every placement uses.
struct cGeometry {
  // The scroll position as it is, and below it the same cut to whole pixels. The placements mix
  // the two, so swapping one for the other can move an object by a pixel.
  double Sx, Sy;
  int Xs, Ys;
  int L, T, R, B, gW, gH, hw, hh;
  int w, h, w2, h2;
  int cx, cy;
  int aL, aR, aU, aD;

  cGeometry(const cFiringState& s, const cChara& u) {
    Sx = AxisX().m_dPos;
    Sy = AxisY().m_dPos;
    Xs = Trunc(Sx);
    Ys = Trunc(Sy);
    L = u.m_rcScreen[0];
    T = u.m_rcScreen[1];
    gW = u.m_nGfxWidth;
    gH = u.m_nGfxHeight;
    // Right and bottom are the last pixels inside the graphic, hence the -1 here and the +1
    // wherever an object is set beyond them.
    R = L + gW - 1;
    B = T + gH - 1;
    hw = gW >> 1;
    hh = gH >> 1;
    w = s.m_nWidth;
    h = s.m_nHeight;
    w2 = w >> 1;
    h2 = h >> 1;
    cx = Xs + L + hw;
    cy = Ys + T + hh;
    // Distances from the user's centre to the centre of an object beside it. With a graphic 32
    // wide and an object 16 wide, aL is 16 + 8 - 1 = 23 and aR is 32 - 16 + 8 = 24; the left one
    // is shorter because Anchor lets a left-hand object overlap the graphic by one pixel column.
    aL = hw + w2 - 1;
    aR = gW - hw + w2;
    aU = hh + h2;
    aD = gH - hh + h2;
  }

  // The box of a single object beside the user (直進A; 拡散 with `spread`).
  void Anchor(int code, int spread, int& x, int& y) const {
    // The two forms differ only when the sum is negative with a fraction: for a scroll of 0.5 and
    // L + 1 - w = -10, spread gives 0 - 10 = -10, the other Trunc(-9.5) = -9.
    const int XL = spread ? Xs + L + 1 - w : Trunc(Sx + L + 1 - w);
    const int XR = spread ? Xs + R + 1 : Trunc(Sx + R + 1);
    const int YC = Ys + T + hh - h2;
    const int XC = Xs + L + hw - w2;
    // On a diagonal the object's centre lies at the side distances scaled by kDiag, so it keeps
    // about the same distance as beside an edge instead of moving out to the corner.
    const int XdL = Trunc(cx - aL * kDiag - w2), XdR = Trunc(cx + aR * kDiag - w2);
    const int YdU = Trunc(cy - aU * kDiag - h2), YdD = Trunc(cy + aD * kDiag - h2);
    switch (code) {
      case 2: x = XL, y = YC; break;
      case 3: x = XR, y = YC; break;
      case 6: x = XC, y = Ys + T - h; break;
      case 7: x = XC, y = Ys + B + 1; break;
      case 8: x = XdL, y = YdU; break;
      case 9: x = XdL, y = YdD; break;
      case 10: x = XdR, y = YdU; break;
      case 11: x = XdR, y = YdD; break;
      // Any other code leaves x and y as the caller had them, so callers check the direction or
      // start from a set value.
      default: break;
    }
  }
};

// The velocity of a direction code at speed v.
void DirectionVelocity(cFiringState& s, int code) {
  // Codes 2, 3, 6 and 7 are left, right, up and down; 8 and 9 are up-left and down-left, 10 and 11
  // up-right and down-right. Diagonals scale both parts by kDiag so that the total speed stays v.
  // An unknown code keeps the old velocity.
  const double v = s.m_dSpeed, d = kDiag * v;
  switch (code) {
    case 2: s.m_dVelX = -v, s.m_dVelY = 0; break;
    case 3: s.m_dVelX = v, s.m_dVelY = 0; break;
    case 6: s.m_dVelX = 0, s.m_dVelY = -v; break;
    case 7: s.m_dVelX = 0, s.m_dVelY = v; break;
    case 8: s.m_dVelX = -d, s.m_dVelY = -d; break;
    case 9: s.m_dVelX = -d, s.m_dVelY = d; break;
    case 10: s.m_dVelX = d, s.m_dVelY = -d; break;
    case 11: s.m_dVelX = d, s.m_dVelY = d; break;
    default: break;
  }
}

// Both parts are negated because angle 0 points left: 0 gives (-speed, 0), and 90 gives (0,
// -speed), which is up. It reads m_dSpeed, so an aim that may replace the speed has to be computed
// first.
void AngleVelocity(cFiringState& s, double angle) {
  s.m_dVelX = -s.m_dSpeed * std::cos(Rad(angle));
  s.m_dVelY = -s.m_dSpeed * std::sin(Rad(angle));
}

// Adds to the base in place, so it must run once per placement. A function that builds on another
// placement relies on the shift already being in.
void Shift(cFiringState& s) {
  s.m_nBaseX += s.m_nShiftX;
  s.m_nBaseY += s.m_nShiftY;
}

// The count is read as a signed byte: 200 becomes -56, and the firing loops then make nothing.
int Count(const cEdShot& detail) { return static_cast<signed char>(detail.m_cCount); }
// The space between neighbouring objects, not their pitch: a parameter of 2 gives 32 pixels, to
// which the line placements add the object's size.
int Gap(const cEdShot& detail) { return 16 * detail.m_sFormationParam[0]; }

// The angle of a placement: toward the target with aim, else the direction's; plus the clone's.
int PlacementAngle(double x, double y, const cEdShot& detail, const cChara& user, cFiringState& s) {
  return (detail.m_bAimAtObject ? ComputeAimAngle(x, y, user, detail, s) : DirectionAngle(s.m_nDir)) + s.m_nAngle;
}

using Placement = void (*)(cFiringState& state, const cEdShot& detail, const cChara& user);

// The straight formations: the line placed by the direction, or by the angle when the clone has
// one or aims; n objects along it, all with one velocity.
void FireLine(std::list<cShotObject>* shots, cChara& user, cRunningCommand& cmd, const cEdShot& detail,
              cFiringState& s, Placement plain, Placement angled) {
  // Without this check an unplaceable direction would fire from whatever base and step the state
  // still held.
  if (!IsPlaceableDirection(s.m_nDir)) return;
  (s.m_nAngle != 0 || detail.m_bAimAtObject ? angled : plain)(s, detail, user);
  s.m_nX = s.m_nBaseX;
  s.m_nY = s.m_nBaseY;
  for (int i = 0; i < Count(detail); ++i) {
    // A refused object ends the whole line; those already fired stay.
    if (!FireOneObject(shots, s, user, cmd, detail)) return;
    s.m_nX += s.m_nStepX;
    s.m_nY += s.m_nStepY;
  }
}

}  // namespace

// The inverse of the velocity rule: feeding the result to AngleVelocity gives the same heading as
// DirectionVelocity. Codes without a direction fall back to 0, the same as left, which the burst
// and surround formations use because they do not reject such codes.
int DirectionAngle(int code) {
  switch (code) {
    case 2: return 0;
    case 3: return 180;
    case 6: return 90;
    case 7: return 270;
    case 8: return 45;
    case 9: return 315;
    case 10: return 135;
    case 11: return 225;
    default: return 0;
  }
}

bool IsPlaceableDirection(int code) { return code == 2 || code == 3 || (code >= 6 && code <= 11); }

// The position in the table is the index a routine is looked up by, so the order must stay as it
// is.
const FormationRoutine FirePatternTable[kFormations] = {FormationStraightA, FormationStraightB, FormationSpread,
                                                        FormationThunder,   FormationBurst,     FormationSurround};

// Can return null, for a user without a target or a stage without heroes; the thunder and surround
// formations then fire nothing. The cast only lets the user be returned through the same non-const
// type as the others.
cChara* FormationTarget(const cChara& user, int which) {
  switch (which) {
    case 0: return user.Target();
    case 1: return StageObjects().m_Heroes.empty() ? nullptr : &CheckedAt(StageObjects().m_Heroes, P1);
    case 2: return const_cast<cChara*>(&user);
    default: return nullptr;  // not a value the editor gives: nothing to line up on
  }
}

// Centres a line across the direction of travel on the anchor, by moving the base back half a
// pitch for each of the d gaps. Three objects 16 high with P = 32 start at ay - 2 * (16 + 8) = ay
// - 48 and step by 48, giving ay - 48, ay and ay + 48.
void PlaceStraightA(cFiringState& s, const cEdShot& detail, const cChara& user) {
  const cGeometry g(s, user);
  const int code = s.m_nDir, d = Count(detail) - 1, P = Gap(detail);
  int ax = 0, ay = 0;
  g.Anchor(code, 0, ax, ay);
  const double k = kDiag;
  switch (code) {
    case 2:
    case 3:
      s.m_nBaseX = ax, s.m_nBaseY = ay - d * (P / 2 + g.h2);
      s.m_nStepX = 0, s.m_nStepY = g.h + P;
      break;
    case 6:
    case 7:
      s.m_nBaseX = ax - d * (P / 2 + g.w2), s.m_nBaseY = ay;
      s.m_nStepX = g.w + P, s.m_nStepY = 0;
      break;
    case 8:
    case 11:
      // Travel along up-left or down-right needs a line rising to the right, so x starts low and y
      // high. The other two diagonals use the falling line. The step is truncated once and then
      // repeated, so its lost fraction adds up along the line.
      s.m_nBaseX = Trunc(ax - d * (P / 2 + g.w2) * k);
      s.m_nBaseY = Trunc(ay + d * (P / 2 + g.h2) * k);
      s.m_nStepX = Trunc((g.w + P) * k), s.m_nStepY = Trunc(-(g.h + P) * k);
      break;
    case 9:
    case 10:
      s.m_nBaseX = Trunc(ax - d * (P / 2 + g.w2) * k);
      s.m_nBaseY = Trunc(ay - d * (P / 2 + g.h2) * k);
      s.m_nStepX = Trunc((g.w + P) * k), s.m_nStepY = Trunc((g.h + P) * k);
      break;
    default:
      return;
  }
  DirectionVelocity(s, code);
  Shift(s);
}

// Puts the object's centre on a circle around the user's centre, of radius sqrt((aR² + aD²) / 2).
// With aR = aD = 24 and angle 0, phi is 225, sine and cosine are both -0.7071, and the offset is
// (-24, 0), to the left. The shift is left to the caller.
void PlaceAtAngle(cFiringState& s, const cChara& user, int angle) {
  const cGeometry g(s, user);
  const double phi = Rad(angle + 225.0);
  s.m_nBaseX = Trunc(g.Sx + g.L + g.hw + kDiag * (g.aD * std::sin(phi) + g.aR * std::cos(phi)) - g.w2);
  s.m_nBaseY = Trunc(g.Sy + g.T + g.hh + kDiag * (g.aR * std::sin(phi) - g.aD * std::cos(phi)) - g.h2);
}

void PlaceStraightAAngled(cFiringState& s, const cEdShot& detail, const cChara& user) {
  const cGeometry g(s, user);
  // With a fixed firing point the line stays where the plain direction puts it and only the
  // velocity turns. The aim is taken from the first object's centre, shift included, and the whole
  // line shares it.
  if (!detail.m_bMoveFiringPoint) {
    PlaceStraightA(s, detail, user);
    AngleVelocity(s, PlacementAngle(s.m_nBaseX + g.w2, s.m_nBaseY + g.h2, detail, user, s));
    return;
  }
  const int d = Count(detail) - 1, P = Gap(detail);
  // The first angle, seen from the user's centre, only decides where the line's middle goes. When
  // aiming, the angle is taken again from that spot, as the target is seen differently from there;
  // the second one sets the line's slope and the velocity.
  int a = PlacementAngle(g.cx + s.m_nShiftX, g.cy + s.m_nShiftY, detail, user, s);
  PlaceAtAngle(s, user, a);
  const int x0 = s.m_nBaseX, y0 = s.m_nBaseY;
  if (detail.m_bAimAtObject)
    a = ComputeAimAngle(x0 + s.m_nShiftX + g.w2, y0 + s.m_nShiftY + g.h2, user, detail, s) + s.m_nAngle;
  const double sn = std::sin(Rad(a)), cs = std::cos(Rad(a));
  // Flipping sigma mirrors the line about its middle, so it decides which end is fired first
  // rather than which places are filled. At 45 degrees the steps go right and up, at 315 right and
  // down.
  const double sigma = (sn >= 0 && cs >= 0) || (sn < 0 && cs < 0) ? 1 : -1;
  s.m_nBaseX = Trunc(x0 - sigma * sn * d * (g.w2 + P / 2));
  s.m_nBaseY = Trunc(y0 + sigma * cs * d * (g.h2 + P / 2));
  s.m_nStepX = Trunc(sigma * sn * (g.w + P));
  s.m_nStepY = Trunc(-sigma * cs * (g.h + P));
  s.m_dVelX = -s.m_dSpeed * cs;
  s.m_dVelY = -s.m_dSpeed * sn;
  Shift(s);
}

void PlaceStraightB(cFiringState& s, const cEdShot& detail, const cChara& user) {
  const cGeometry g(s, user);
  const int code = s.m_nDir, P = Gap(detail);
  if (!IsPlaceableDirection(code)) return;
  const int XL = Trunc(g.Sx + g.L + 1 - g.w), XR = Trunc(g.Sx + g.R + 1);
  // The column stands beside the user, so straight up and down, which have no side, take the side
  // the user faces.
  bool right = code == 3 || code == 10 || code == 11;
  if (code == 6 || code == 7) right = user.m_bFacingRight != 0;
  s.m_nBaseX = right ? XR : XL;
  // The first object's bottom row is level with the user's: with B = 131 and h = 16 it covers 116
  // to 131. The column grows upward from there and is not centred.
  s.m_nBaseY = g.Ys + g.B - g.h + 1;
  s.m_nStepX = 0;
  s.m_nStepY = -(g.h + P);
  DirectionVelocity(s, code);
  Shift(s);
}

void PlaceStraightBAngled(cFiringState& s, const cEdShot& detail, const cChara& user) {
  const cGeometry g(s, user);
  PlaceStraightB(s, detail, user);
  // Replaces the velocity set by the plain placement. The aim starts from the lowest object, and
  // the others fly parallel to it.
  AngleVelocity(s, PlacementAngle(s.m_nBaseX + g.w2, s.m_nBaseY + g.h2, detail, user, s));
}

// Sets neither step nor velocity: all objects of a spread start from one box, and FormationSpread
// gives each its own velocity.
void PlaceSpread(cFiringState& s, const cEdShot& /*detail*/, const cChara& user) {
  const cGeometry g(s, user);
  if (!IsPlaceableDirection(s.m_nDir)) return;
  g.Anchor(s.m_nDir, 1, s.m_nBaseX, s.m_nBaseY);
  Shift(s);
}

void PlaceSpreadAngled(cFiringState& s, const cEdShot& detail, const cChara& user) {
  if (!detail.m_bMoveFiringPoint) {
    PlaceSpread(s, detail, user);
    return;
  }
  const cGeometry g(s, user);
  // The angle is used for the position only; FormationSpread works out the heading again from the
  // box placed here.
  PlaceAtAngle(s, user, PlacementAngle(g.cx + s.m_nShiftX, g.cy + s.m_nShiftY, detail, user, s));
  Shift(s);
}

void PlaceAtUserCentre(cFiringState& s, const cEdShot& /*detail*/, const cChara& user) {
  const cGeometry g(s, user);
  s.m_nBaseX = Trunc(g.L + g.hw + g.Sx - g.w2);
  s.m_nBaseY = Trunc(g.T + g.hh + g.Sy - g.h2);
  Shift(s);
}

// Starts a line at the edge of the 640 x 480 view that the objects come from, in line with the
// target's centre, and steps it in the direction of travel. With two rows or more, the rows lie
// side by side across that direction, centred on the target.
void PlaceThunder(cFiringState& s, const cEdShot& detail, const cChara& user, const cChara& p) {
  const cGeometry g(s, user);
  const int code = s.m_nDir;
  const int P = g_SystemData.m_bCompatThunder ? 0 : Gap(detail);
  const int m = detail.m_sFormationParam[1], Q = 16 * detail.m_sFormationParam[2];
  const int pL = p.m_rcScreen[0], pT = p.m_rcScreen[1];
  const int phw = p.m_nGfxWidth >> 1, phh = p.m_nGfxHeight >> 1;
  const int w = g.w, h = g.h, w2 = g.w2, h2 = g.h2;
  const double Sx = g.Sx, Sy = g.Sy, k = kDiag;
  const int Xs = g.Xs, Ys = g.Ys;
  switch (code) {
    case 2:
      s.m_nBaseX = Trunc(Sx + 640 - w), s.m_nBaseY = Ys + pT + phh - h2;
      s.m_nStepX = -(w + P), s.m_nStepY = 0;
      break;
    case 3:
      s.m_nBaseX = Xs, s.m_nBaseY = Ys + pT + phh - h2;
      s.m_nStepX = w + P, s.m_nStepY = 0;
      break;
    case 6:
      s.m_nBaseX = Xs + pL + phw - w2, s.m_nBaseY = Trunc(Sy + 480 - h);
      s.m_nStepX = 0, s.m_nStepY = -(h + P);
      break;
    case 7:
      s.m_nBaseX = Xs + pL + phw - w2, s.m_nBaseY = Ys;
      s.m_nStepX = 0, s.m_nStepY = h + P;
      break;
    case 8: {
      // Follows the diagonal back from the target's centre to the view edge it meets first: e is
      // the distance to the right edge, f to the bottom. For a centre at (600, 200) e is 40 and f
      // 280, so the box's lower right corner starts at (640, 240). The other diagonals do the same
      // with their own two edges.
      const int e = 640 - pL - phw, f = 480 - pT - phh;
      if (e < f)
        s.m_nBaseX = Trunc(Sx + 640 - w), s.m_nBaseY = Trunc(pT + phh + Sy + e - h);
      else
        s.m_nBaseX = Trunc(pL + phw + Sx + f - w), s.m_nBaseY = Trunc(Sy + 480 - h);
      s.m_nStepX = Trunc(-(w + P) * k), s.m_nStepY = Trunc(-(h + P) * k);
      break;
    }
    case 9: {
      const int e = 640 - pL - phw, f = pT + phh;
      if (e < f)
        s.m_nBaseX = Trunc(Sx + 640 - w), s.m_nBaseY = Trunc(pT + phh + Sy - e);
      else
        s.m_nBaseX = Trunc(pL + phw + Sx + f - w), s.m_nBaseY = Ys;
      s.m_nStepX = Trunc(-(w + P) * k), s.m_nStepY = Trunc((h + P) * k);
      break;
    }
    case 10: {
      const int e = pL + phw, f = 480 - pT - phh;
      if (e < f)
        s.m_nBaseX = Xs, s.m_nBaseY = Trunc(pT + phh + Sy + e - h);
      else
        s.m_nBaseX = Trunc(pL + phw + Sx - f), s.m_nBaseY = Trunc(Sy + 480 - h);
      s.m_nStepX = Trunc((w + P) * k), s.m_nStepY = Trunc(-(h + P) * k);
      break;
    }
    case 11: {
      const int e = pL + phw, f = pT + phh;
      if (e < f)
        s.m_nBaseX = Xs, s.m_nBaseY = Trunc(pT + phh + Sy - e);
      else
        s.m_nBaseX = Trunc(pL + phw + Sx - f), s.m_nBaseY = Ys;
      s.m_nStepX = Trunc((w + P) * k), s.m_nStepY = Trunc((h + P) * k);
      break;
    }
    default:
      return;
  }
  DirectionVelocity(s, code);
  // Cleared first because a single row skips the block below and would otherwise keep a row step
  // from earlier use of the state.
  s.m_nRowStepX = s.m_nRowStepY = 0;
  if (m >= 2) {
    // Q is the full pitch between rows and, unlike P, does not include the object's size, so rows
    // closer than that size overlap. For m = 3 and Q = 32, S is 32 and the rows lie at -32, 0 and
    // +32.
    const int S = (m - 1) * Q / 2;
    switch (code) {
      case 2:
      case 3:
        s.m_nRowStepX = 0, s.m_nRowStepY = Q;
        s.m_nBaseY -= S;
        break;
      case 6:
      case 7:
        s.m_nRowStepX = Q, s.m_nRowStepY = 0;
        s.m_nBaseX -= S;
        break;
      case 8:
      case 11:
        s.m_nRowStepX = Trunc(Q * k), s.m_nRowStepY = Trunc(-Q * k);
        s.m_nBaseX -= Trunc(S * k), s.m_nBaseY += Trunc(S * k);
        break;
      default:  // 9, 10
        s.m_nRowStepX = Trunc(Q * k), s.m_nRowStepY = Trunc(Q * k);
        s.m_nBaseX -= Trunc(S * k), s.m_nBaseY -= Trunc(S * k);
        break;
    }
  }
  Shift(s);
}

void PlaceThunderAngled(cFiringState& s, const cEdShot& detail, const cChara& user, const cChara& target) {
  PlaceThunder(s, detail, user, target);
  // Only the flight turns by the angle; the line itself keeps the slope of the direction.
  AngleVelocity(s, DirectionAngle(s.m_nDir) + s.m_nAngle);
}

// Takes a point in scrolled coordinates and returns whole degrees without the state's own angle,
// which callers add. It can also change s.m_dSpeed, so velocities must be computed after it.
// Without a target it gives the way the user faces and leaves the speed alone.
int ComputeAimAngle(double x, double y, const cChara& user, const cEdShot& detail, cFiringState& s) {
  const cChara* p = user.Target();
  if (!p) return user.m_bFacingRight ? 180 : 0;
  const int Xs = Trunc(AxisX().m_dPos), Ys = Trunc(AxisY().m_dPos);
  const double px = p->m_rcScreen[0] + (p->m_nGfxWidth >> 1), py = p->m_rcScreen[1] + (p->m_nGfxHeight >> 1);
  const bool scrolling = IsAxisActive(AxisX()) || IsAxisActive(AxisY());
  // While the view scrolls, a target that moves with it and a shot that does not drift apart, so
  // the heading comes from the homing calculation instead of the plain line between the two
  // points.
  if (scrolling && !detail.m_bSyncScroll && p->m_bScrollSync) {
    const double N = SubStepsD();
    const double speed = (detail.m_sSpeed + s.m_sCloneIndex * detail.m_sSpeedClone) * 0.1 / N;
    double vx = 0, vy = 0;
    int dir = 0;
    // Works in screen coordinates, so the scroll is taken off the start point. The speed goes in
    // per sub-step and is multiplied by N again below.
    ComputeHomingVelocity(vx, vy, dir, p, x - Xs, y - Ys, px, py, speed, 0, 1, 0);
    s.m_dSpeed = std::sqrt(vx * vx + vy * vy) * N;
    return Trunc(std::atan2(vy, vx) * 180 / kPi + 180);
  }
  const double dx = Xs + px - x, dy = Ys + py - y;
  // Adding 180 turns the usual angle, 0 to the right, into this one: a target straight right gives
  // 180, one straight above -90 + 180 = 90. The 0.5 rounds to the nearest degree.
  return Trunc(std::atan2(dy, dx) * 180 / kPi + 180 + 0.5);
}

void FormationStraightA(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                        cFiringState* s) {
  FireLine(shots, *user, *cmd, *detail, *s, PlaceStraightA, PlaceStraightAAngled);
}

void FormationStraightB(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                        cFiringState* s) {
  FireLine(shots, *user, *cmd, *detail, *s, PlaceStraightB, PlaceStraightBAngled);
}

void FormationSpread(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                     cFiringState* s) {
  if (!IsPlaceableDirection(s->m_nDir)) return;
  if (s->m_nAngle != 0 || detail->m_bAimAtObject)
    PlaceSpreadAngled(*s, *detail, *user);
  else
    PlaceSpread(*s, *detail, *user);
  const int n = Count(*detail);
  const double p1 = detail->m_sFormationParam[0];
  // Measured from the centre of the placed box, so the fan's middle points at the target from
  // where the objects really start.
  const double c = detail->m_bAimAtObject ? ComputeAimAngle(s->m_nBaseX + (s->m_nWidth >> 1),
                                                            s->m_nBaseY + (s->m_nHeight >> 1), *user, *detail, *s)
                                          : DirectionAngle(s->m_nDir);
  // Centres the fan on c plus the state's angle. With p1 = 10 around 0, three objects get -10, 0
  // and 10; four get -15, -5, 5 and 15, with none on the middle line.
  const double theta0 = n & 1 ? c + s->m_nAngle - p1 * (n >> 1) : c + s->m_nAngle - p1 * ((n >> 1) - 0.5);
  s->m_nX = s->m_nBaseX;
  s->m_nY = s->m_nBaseY;
  for (int j = 0; j < n; ++j) {
    AngleVelocity(*s, theta0 + j * p1);
    if (!FireOneObject(shots, *s, *user, *cmd, *detail)) return;
  }
}

void FormationThunder(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                      cFiringState* s) {
  const cChara* p = FormationTarget(*user, detail->m_cAimObject);
  if (!p || !IsPlaceableDirection(s->m_nDir)) return;
  if (s->m_nAngle != 0)
    PlaceThunderAngled(*s, *detail, *user, *p);
  else
    PlaceThunder(*s, *detail, *user, *p);
  s->m_nX = s->m_nBaseX;
  s->m_nY = s->m_nBaseY;
  const int m = detail->m_sFormationParam[1];
  for (int i = 0; i < Count(*detail); ++i) {
    // The rows advance on a copy, so the next step along the line starts again from the first row.
    // A count of 3 with m = 2 fires six objects; m = 0 fires none.
    cFiringState line = *s;
    for (int r = 0; r < m; ++r) {
      if (!FireOneObject(shots, line, *user, *cmd, *detail)) return;
      line.m_nX += line.m_nRowStepX;
      line.m_nY += line.m_nRowStepY;
    }
    s->m_nX += s->m_nStepX;
    s->m_nY += s->m_nStepY;
  }
}

void FormationBurst(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                    cFiringState* s) {
  PlaceAtUserCentre(*s, *detail, *user);
  s->m_nX = s->m_nBaseX;
  s->m_nY = s->m_nBaseY;
  const int n = Count(*detail);
  const double theta0 = DirectionAngle(s->m_nDir) + s->m_nAngle;
  for (int j = 0; j < n; ++j) {
    // Divides the full circle evenly, eight objects being 45 degrees apart. The division is done
    // in floating point so that counts such as 7 lose nothing, and a count of 0 never reaches it.
    AngleVelocity(*s, theta0 + j * 360.0 / n);
    if (!FireOneObject(shots, *s, *user, *cmd, *detail)) return;
  }
}

void FormationSurround(std::list<cShotObject>* shots, cChara* user, cRunningCommand* cmd, const cEdShot* detail,
                       cFiringState* s) {
  const cChara* p = FormationTarget(*user, detail->m_cAimObject);
  if (!p) return;
  const double Sx = AxisX().m_dPos, Sy = AxisY().m_dPos;
  const double r = 16.0 * detail->m_sFormationParam[0];
  // The shift goes straight into the circle's centre here, since this formation uses no base
  // position.
  const int x0 = Trunc(p->m_rcScreen[0] + (p->m_nGfxWidth >> 1) + Sx - (s->m_nWidth >> 1) + s->m_nShiftX);
  const int y0 = Trunc(p->m_rcScreen[1] + (p->m_nGfxHeight >> 1) + Sy - (s->m_nHeight >> 1) + s->m_nShiftY);
  const int n = Count(*detail);
  const double theta0 = DirectionAngle(s->m_nDir) + s->m_nAngle;
  for (int j = 0; j < n; ++j) {
    const double theta = theta0 + j * 360.0 / n;
    s->m_nX = Trunc(r * std::cos(Rad(theta)) + 0.5) + x0;
    s->m_nY = Trunc(r * std::sin(Rad(theta)) + 0.5) + y0;
    // The object lies at +cos, +sin from the target while the velocity uses -cos, -sin, so at a
    // positive speed each one flies inward. Angle 0 starts right of the target and heads left.
    AngleVelocity(*s, theta);
    if (!FireOneObject(shots, *s, *user, *cmd, *detail)) return;
  }
}

// Compares addresses, not contents: the command's own detail is shared by adding an owner, any
// other is copied so that the result does not depend on the caller's object staying alive.
std::shared_ptr<const cEdShot> SharedDetail(const cRunningCommand& cmd, const cEdShot& detail) {
  if (cmd.m_pCommand && cmd.m_pCommand->m_pShot.get() == &detail) return cmd.m_pCommand->m_pShot;
  return std::make_shared<cEdShot>(detail);
}

// False means that the formation should stop. Cases where there is nothing to make, such as no
// scene, no command, no shot list or an unknown kind, return true, and the caller's loop simply
// runs on.
bool FireOneObject(std::list<cShotObject>* shots, cFiringState& s, cChara& user, cRunningCommand& cmd,
                   const cEdShot& detail) {
  cStagePlay* scene = g_pStagePlay;
  if (!scene || !cmd.m_pCommand) return true;
  const double x = s.m_nX, y = s.m_nY;
  const bool stagePalette = detail.m_cSummonPalette != 0;
  switch (cmd.m_pCommand->MovementKind()) {
    case kShotCommandKind: {
      if (!shots) return true;
      // Asked before anything is built, so a refused shot uses up no id.
      if (!scene->m_Objects.RoomForShot()) return false;
      // Made in its own node, which joins the shots as it is (a storm makes thousands a frame),
      // with the command's own detail.
      std::list<cShotObject> made;
      cShotObject& shot = made.emplace_back(SharedDetail(cmd, detail));
      shot.Init(scene->m_nNextShotId, user, kShotCommandKind, shot.m_Shot, s);
      // Only the shots that aim at or home on the target keep it.
      const bool homing = detail.m_cTrajectory == kTrajAimTarget || detail.m_cTrajectory == kTrajHomeTarget;
      if (!homing || !shot.HomingTarget()) shot.m_HomingTarget = cFollowHandle();
      scene->m_Objects.AdoptShot(made);
      ++scene->m_nNextShotId;
      break;
    }
    case 13: {
      const cEdBlock& record = stagePalette ? CheckedAt(g_Stage.m_vPaletteBlock, detail.m_sSummonIndex)
                                            : CheckedAt(g_CommonPalette.m_vBlock, detail.m_sSummonIndex);
      // The outcome of summoning a block is not passed on, so it does not end a formation, whereas
      // characters and items return theirs.
      scene->SummonBlock(x, y, detail, record);
      break;
    }
    case 14: {
      const cEdChara& record = stagePalette ? CheckedAt(g_Stage.m_vPaletteChara, detail.m_sSummonIndex)
                                            : CheckedAt(g_CommonPalette.m_vChara, detail.m_sSummonIndex);
      const int facing = detail.m_bReverseFacing ? !user.m_bFacingRight : user.m_bFacingRight != 0;
      int faction = 0;
      // The faction comes from the summoned record, from the user, or from the detail itself.
      switch (detail.m_cFactionMode) {
        case 0: faction = record.m_cFaction; break;
        case 1: faction = user.m_Record.m_cFaction; break;
        case 2: faction = detail.m_cFaction; break;
        default: return true;  // not a mode the editor gives: nothing is summoned
      }
      return scene->SummonChara(x, y, faction, facing, detail, record, scene->m_nNextCharaId);
    }
    case 15: {
      const cEdItem& record = stagePalette ? CheckedAt(g_Stage.m_vPaletteItem, detail.m_sSummonIndex)
                                           : CheckedAt(g_CommonPalette.m_vItem, detail.m_sSummonIndex);
      return scene->SummonItem(x, y, detail, record, scene->m_nNextItemId);
    }
    default:
      break;
  }
  return true;
}
