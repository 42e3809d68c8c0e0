// Block characters: characters whose record has "ブロック" set are moving solids. They stop a
// flying character (or destroy it), and a walking one lands on them and rides, bumps its head,
// is pushed sideways or crushed against the map or another block character. Only the stage's
// non-hero characters are block characters: nothing stands on the hero.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "game/runtime/objects/Collision.h"
#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Flow.h"

namespace {

constexpr int kNudges = 15;
constexpr double kNudge = 0.1;
constexpr double kRideReach = 5;

cHitRect BoxOf(const cStageObject& o) { return cHitRect{o.m_dX, o.m_dY, o.m_dRight, o.m_dBottom}; }

bool Touch(const cHitRect& a, const cHitRect& b) { return a.Overlaps(b); }

// A block character that stops `c`: on the stage, alive, there, and not `c` itself.
bool Qualifies(const cNpcChara& x, const cStageObject& c) {
  return x.m_Record.m_cBlock && !x.m_bDead && !x.m_bDying && x.m_bAppeared && x.m_nSerial != c.m_nSerial;
}

// How deep two touching boxes overlap on each axis (0 when they do not touch).
void Depths(const cHitRect& a, const cHitRect& b, double& dx, double& dy) {
  if (!Touch(a, b)) {
    dx = dy = 0;
    return;
  }
  dx = (a.right >= b.left && b.left > a.left) ? a.right - b.left + 1 : b.right - a.left + 1;
  dy = (a.bottom >= b.top && b.top > a.top) ? a.bottom - b.top + 1 : b.bottom - a.top + 1;
}

// One side's placement: the best position offered so far with the block character that offered
// it. Left and up keep the largest, right and down the smallest.
struct cSideCandidate {
  bool m_bLarger = true;
  bool m_bHas = false;
  double m_dPos = 0;
  cNpcChara* m_pBy = nullptr;

  explicit cSideCandidate(bool larger) : m_bLarger(larger) {}
  bool Offer(double pos, cNpcChara& by) {
    if (m_bHas && (m_bLarger ? pos <= m_dPos : pos >= m_dPos)) return false;
    m_bHas = true;
    m_dPos = pos;
    m_pBy = &by;
    return true;
  }
};

// The block characters whose box may touch `box`, in list order (the stage's index of them by
// position). Valid until the next search: no loop over them searches again.
const std::vector<cNpcChara*>& BlockCharasNear(const cHitRect& box) { return StageObjects().BlockCharasTouching(box); }

// The block character a handle names when it still stops `c`.
cNpcChara* FindQualifying(const cStageObject& c, cCharaHandle handle) {
  cNpcChara* x = StageObjects().ResolveNpc(handle);
  return x && Qualifies(*x, c) ? x : nullptr;
}

// The first qualifying block character in list order that touches `box`.
cNpcChara* FirstTouching(const cStageObject& c, const cHitRect& box) {
  for (cNpcChara* x : BlockCharasNear(box))
    if (Qualifies(*x, c) && Touch(box, BoxOf(*x))) return x;
  return nullptr;
}

void SetX(cChara& c, double x) {
  c.m_dX = x;
  c.ClampX();
}
void SetY(cChara& c, double y) {
  c.m_dY = y;
  c.ClampY();
}

// Pushed below a block character from above: it moves on with the block character's speed as
// if its jump had ended.
void PushBelow(cChara& c, const cNpcChara& x) {
  c.m_dY = x.m_dBottom + 1;
  c.m_dVY = x.m_dVY;
  c.m_bJumpActive = c.m_bJumpStarted = c.m_bJumpCut = 1;
  c.m_dPushY = 0;
  c.ClampY();
}

cHitRect UpperBox(double x, double y, double right, int h) { return cHitRect{x, y, right, y + h / 2}; }

// A flying character's contact lines: the top and bottom lines give U and D with the up and
// down candidates, the left and right lines L and R with the left and right candidates.
void OfferFlyingVertical(cChara& c, const cHitRect& box, cNpcChara& x, cSideCandidate& up, cSideCandidate& down) {
  const cHitRect xb = BoxOf(x);
  if (Touch(xb, cHitRect{box.left + 1, box.top, box.right - 1, box.top})) {
    c.LRUD[kContactUp] = 1;
    up.Offer(xb.bottom + 1, x);
  }
  if (Touch(xb, cHitRect{box.left + 1, box.bottom, box.right - 1, box.bottom})) {
    c.LRUD[kContactDown] = 1;
    down.Offer(xb.top - c.m_nHitHeight, x);
  }
}
void OfferFlyingHorizontal(cChara& c, const cHitRect& box, cNpcChara& x, cSideCandidate& left, cSideCandidate& right) {
  const cHitRect xb = BoxOf(x);
  if (Touch(xb, cHitRect{box.left, box.top + 1, box.left, box.bottom - 1})) {
    c.LRUD[kContactLeft] = 1;
    left.Offer(xb.right + 1, x);
  }
  if (Touch(xb, cHitRect{box.right, box.top + 1, box.right, box.bottom - 1})) {
    c.LRUD[kContactRight] = 1;
    right.Offer(xb.left - c.m_nHitWidth, x);
  }
}

// A flying character's side placement on one axis against every block character it touches.
void ResolveFlyingBlockCharaAxis(cChara& c, bool vertical) {
  const cHitRect box = BoxOf(c);
  cSideCandidate first(true), second(false);  // left or up, right or down
  for (cNpcChara* found : BlockCharasNear(box)) {
    cNpcChara& x = *found;
    if (!Qualifies(x, c) || !Touch(box, BoxOf(x))) continue;
    if (vertical)
      OfferFlyingVertical(c, box, x, first, second);
    else
      OfferFlyingHorizontal(c, box, x, first, second);
  }
  for (const cSideCandidate* side : {&first, &second}) {
    if (!side->m_bHas) continue;
    if (vertical) {
      SetY(c, side->m_dPos);
    } else {
      if (!(c.m_bRiding && side->m_pBy->m_Self == c.m_Ride)) c.m_bWallHit = 1;
      SetX(c, side->m_dPos);
    }
  }
}

int CollideFlying(cChara& c) {
  const cHitRect box = BoxOf(c);
  cSideCandidate left(true), right(false), up(true), down(false);
  bool contact = false;
  for (cNpcChara* found : BlockCharasNear(box)) {
    cNpcChara& x = *found;
    if (!Qualifies(x, c)) continue;
    const cHitRect xb = BoxOf(x);
    if (!Touch(box, xb)) continue;
    contact = true;
    double dx, dy;
    Depths(box, xb, dx, dy);
    if (dx > dy)
      OfferFlyingVertical(c, box, x, up, down);
    else
      OfferFlyingHorizontal(c, box, x, left, right);
  }
  if (contact) FireTrigger(c, kTriggerHitBlockChara);
  if (c.m_cBlockMode == kBlockModeDestroyed)
    return (left.m_bHas || right.m_bHas || up.m_bHas || down.m_bHas) ? kDestroyedByBlock : 0;

  // A block character moving away that the character does not follow only holds it on the other
  // axis; otherwise the character stands against it.
  struct Side {
    cSideCandidate* cand;
    int flag;
    bool horizontal;
    int sign;  // -1: the block character lies on the low side
  };
  const Side sides[4] = {{&left, kContactLeft, true, -1},
                         {&right, kContactRight, true, 1},
                         {&up, kContactUp, false, -1},
                         {&down, kContactDown, false, 1}};
  for (const Side& s : sides) {
    if (!s.cand->m_bHas) continue;
    const cNpcChara& x = *s.cand->m_pBy;
    (s.horizontal ? c.m_dPushX : c.m_dPushY) = 0;
    const double xv = s.horizontal ? x.m_dVX : x.m_dVY;
    const double cv = s.horizontal ? c.m_dVX : c.m_dVY;
    const bool leaving = s.sign < 0 ? (xv < 0 && cv >= 0) : (xv > 0 && cv <= 0);
    if (leaving) {
      c.LRUD[s.flag] = 0;
      ResolveFlyingBlockCharaAxis(c, s.horizontal);
    } else if (s.horizontal) {
      c.m_dX = s.cand->m_dPos;
      c.m_bWallHit = 1;
      c.ClampX();
    } else {
      SetY(c, s.cand->m_dPos);
    }
  }
  return 0;
}

// The box from (left, top) to (right, bottom) touches a qualifying block character other than
// the one with `excludedSerial`.
int OverlapsOtherBlockChara(const cStageObject& c, const cHitRect& box, int excludedSerial) {
  if (c.PassesBlocks()) return 0;
  for (cNpcChara* x : BlockCharasNear(box))
    if (Qualifies(*x, c) && x->m_nSerial != excludedSerial && Touch(box, BoxOf(*x))) return 1;
  return 0;
}

cHitRect RideProbe(const cStageObject& c) { return cHitRect{c.m_dX, c.m_dBottom, c.m_dRight, c.m_dBottom + kRideReach}; }

int IsOnRiddenChara(const cChara& c) {
  const cNpcChara* x = FindQualifying(c, c.m_Ride);
  return x && Touch(RideProbe(c), BoxOf(*x));
}

cNpcChara* FindRideTarget(const cChara& c) { return FirstTouching(c, RideProbe(c)); }

// Each corner of the character, where it is now or where it entered, lies in a block character.
int IsEnclosedByBlockCharas(const cChara& c, const cHitRect& entry) {
  if (c.PassesBlocks()) return 0;
  const double now[4][2] = {
      {c.m_dX, c.m_dY}, {c.m_dRight, c.m_dY}, {c.m_dX, c.m_dBottom - 1}, {c.m_dRight, c.m_dBottom - 1}};
  const double before[4][2] = {
      {entry.left, entry.top}, {entry.right, entry.top}, {entry.left, entry.bottom - 1}, {entry.right, entry.bottom - 1}};
  // One walk over the block characters near the eight points settles all four corners (a
  // point that is no number touches nothing: the walk then looks at every block character).
  constexpr double kAll = std::numeric_limits<double>::infinity();
  cHitRect around{kAll, kAll, -kAll, -kAll};
  for (const auto* points : {now, before}) {
    for (int i = 0; i < 4; ++i) {
      const double x = points[i][0], y = points[i][1];
      if (std::isnan(x) || std::isnan(y)) {
        around = cHitRect{-kAll, -kAll, kAll, kAll};
        break;
      }
      around.left = std::min(around.left, x);
      around.right = std::max(around.right, x);
      around.top = std::min(around.top, y);
      around.bottom = std::max(around.bottom, y);
    }
  }
  bool held[4] = {false, false, false, false};
  int heldCorners = 0;
  for (cNpcChara* found : BlockCharasNear(around)) {
    cNpcChara& x = *found;
    if (!Qualifies(x, c)) continue;
    const cHitRect xb = BoxOf(x);
    for (int i = 0; i < 4; ++i) {
      if (held[i]) continue;
      const cHitRect p{now[i][0], now[i][1], now[i][0], now[i][1]};
      const cHitRect q{before[i][0], before[i][1], before[i][0], before[i][1]};
      if (Touch(p, xb) || Touch(q, xb)) {
        held[i] = true;
        ++heldCorners;
      }
    }
    if (heldCorners == 4) return 1;
  }
  return 0;
}

// Stands on the landing block character: the ride starts (its triggers 16 and 17 fire once),
// the fall and the jump end.
void Land(cChara& c, cNpcChara& x, double y) {
  c.m_dPushY = 0;
  if (!c.m_bRiding) {
    c.m_bRiding = 1;
    if (c.m_nOperation == kOperatedByPlayer) FireTrigger(x, kTriggerRiddenByHero);
    FireTrigger(x, kTriggerRiddenByChara);
  }
  SetY(c, y);
  c.m_dVY = 0;
  c.m_nAirSteps = 0;
  c.m_bJumpStarted = c.m_bJumpActive = c.m_bAirborne = 0;
  c.m_bImpacted = 0;
  if (c.m_nOperation != kOperatedByPlayer)
    c.m_bJumpCut = 0;
  else if (auto* hero = dynamic_cast<cHero*>(&c))
    hero->m_bNoJump = 0;
}

int CollideWalking(cChara& c) {
  const double n = SubStepsD();
  const int w = c.m_nHitWidth, h = c.m_nHitHeight;
  const cHitRect entry = BoxOf(c);
  const cHitRect box = entry;
  const cHitRect upper = UpperBox(box.left, box.top, box.right, h);
  const cHitRect feet{box.left + 1, box.bottom - h / 3, box.right - 1, box.bottom};
  const cHitRect start = c.m_rcStepStart;
  const cHitRect startColumns{start.left, box.top, start.right, box.bottom};

  cSideCandidate head(true), left(true), right(false), down(false);
  bool contact = false, landing = false;
  double landVy = 0;
  auto offerLeft = [&](cNpcChara& x) {
    c.LRUD[kContactLeft] = 1;
    left.Offer(x.m_dRight + 1.5, x);
  };
  auto offerRight = [&](cNpcChara& x) {
    c.LRUD[kContactRight] = 1;
    right.Offer(x.m_dX - w - 0.5, x);
  };
  auto offerLanding = [&](cNpcChara& x) {
    landing = true;
    if (x.m_dVY < 0) c.LRUD[kContactDown] = 1;
    if (down.Offer(x.m_dY - h, x)) {
      landVy = x.m_dVY;
      c.m_Ride = x.m_Self;
      c.m_rcRideBox = BoxOf(x);
    }
  };

  for (cNpcChara* found : BlockCharasNear(box)) {
    cNpcChara& x = *found;
    if (!Qualifies(x, c)) continue;
    const cHitRect xb = BoxOf(x);
    if (!Touch(box, xb)) continue;
    contact = true;
    const cHitRect& xStart = x.m_rcStepStart;
    if (Touch(upper, xb)) {
      double dxU, dyU;
      Depths(upper, xb, dxU, dyU);
      if (c.m_dVY > 2 / n && Touch(startColumns, xStart) && start.top < xStart.top) {
        offerLanding(x);
      } else if ((dxU - dyU > 0.4 / n && box.bottom > xb.bottom) ||
                 (Touch(startColumns, xStart) && start.top > xStart.top && !Touch(start, xb))) {
        if (x.m_dVY > 0) c.LRUD[kContactUp] = 1;
        head.Offer(xb.bottom + 1, x);
        if (c.m_bRiding && c.m_dVY < 0) c.LRUD[kContactDown] = 1;
      } else {
        const cHitRect leftColumn{box.left, box.top, box.left, upper.bottom};
        const cHitRect rightColumn{box.right, box.top, box.right, upper.bottom};
        if (c.m_dVX < 0) {
          if (Touch(xb, leftColumn))
            offerLeft(x);
          else if (Touch(xb, rightColumn))
            offerRight(x);
        } else {
          if (Touch(xb, rightColumn))
            offerRight(x);
          else if (Touch(xb, leftColumn))
            offerLeft(x);
        }
      }
    } else {
      double dx, dy;
      Depths(box, xb, dx, dy);
      if (dy > dx) {
        if (Touch(xb, cHitRect{box.right, box.top, box.right, box.bottom})) offerRight(x);
        if (Touch(xb, cHitRect{box.left, box.top, box.left, box.bottom})) offerLeft(x);
      } else if (Touch(xb, feet)) {
        offerLanding(x);
      }
    }
  }

  const bool bothSides = left.m_bHas && right.m_bHas;
  bool landed = false, sidePlacement = true;
  if (head.m_bHas && !landing) {
    const cNpcChara& x = *head.m_pBy;
    bool allowed = true;
    if (x.m_dVY < 0)
      allowed = !TouchesBlockCorner(c) &&
                !OverlapsOtherBlockChara(c, cHitRect{c.m_dX, head.m_dPos, c.m_dRight, c.m_dBottom}, x.m_nSerial);
    if (allowed) {
      c.m_dY = head.m_dPos;
      c.m_bJumpActive = c.m_bJumpStarted = c.m_bJumpCut = 1;
      c.m_dPushY = 0;
      c.m_dVY = x.m_dVY;
      c.ClampY();
      CollideYBoth(c);
    }
  } else if (bothSides && !landing) {
    if (const cNpcChara* x = FirstTouching(c, upper)) PushBelow(c, *x);
    c.LRUD[kContactLeft] = c.LRUD[kContactRight] = 0;
    sidePlacement = false;
  } else if (landing && !bothSides) {
    if (landVy > 0 && TouchesBlockCorner(c)) {
      c.m_bRiding = 0;
    } else {
      Land(c, *down.m_pBy, down.m_dPos);
      landed = true;
    }
  }

  if (sidePlacement) {
    for (const cSideCandidate* side : {&left, &right}) {
      if (!side->m_bHas) continue;
      c.m_dPushX = 0;
      if (!(c.m_bRiding && side->m_pBy->m_Self == c.m_Ride)) c.m_bWallHit = 1;
      SetX(c, side->m_dPos);
    }
    if (bothSides && !landing) {
      SetX(c, entry.left);
      if (const cNpcChara* x = FirstTouching(c, UpperBox(entry.left, entry.top, entry.right, h))) {
        PushBelow(c, *x);
        if (x->m_dVY > 0) c.LRUD[kContactUp] = 1;
      }
      c.LRUD[kContactLeft] = c.LRUD[kContactRight] = 0;
    }
  }

  // Touching no block character and riding none, the character has not moved since `entry`, and
  // each of its corners lies in that box when the box has a width and a height: no block
  // character can hold one, and the search for them is spared.
  const bool untouched = !contact && !c.m_bRiding && entry.left <= entry.right && entry.bottom - entry.top >= 1;
  if (contact || c.m_bRiding) {
    FireTrigger(c, kTriggerHitBlockChara);
    if (c.m_bRiding) FireTrigger(c, kTriggerOnBlockChara);
  }

  if ((c.LRUD[kContactLeft] && c.LRUD[kContactRight]) || (c.LRUD[kContactUp] && c.LRUD[kContactDown]) ||
      (!untouched && IsEnclosedByBlockCharas(c, entry)))
    return kDestroyedByBlock;

  // Pushed into the map: back out by tenths of a pixel, towards the block character.
  const int order[4] = {kContactLeft, kContactRight, kContactUp, kContactDown};
  for (int side : order) {
    if (!c.LRUD[side]) continue;
    for (int i = 0; i < kNudges && TouchesBlockCorner(c); ++i) {
      switch (side) {
        case kContactLeft: SetX(c, c.m_dX - kNudge); break;
        case kContactRight: SetX(c, c.m_dX + kNudge); break;
        case kContactUp: SetY(c, c.m_dY - kNudge); break;
        default: SetY(c, c.m_dY + kNudge); break;
      }
    }
  }

  if (c.m_bRiding && !landed) {
    if (c.m_dImpulseY < 0) {
      c.EndRide(1);
    } else if (IsOnRiddenChara(c)) {
      c.m_nAirSteps = 0;
      c.m_bImpacted = 0;
      c.m_rcRideBox = BoxOf(*FindQualifying(c, c.m_Ride));
    } else if (cNpcChara* next = FindRideTarget(c)) {
      c.m_nAirSteps = 0;
      c.m_bImpacted = 0;
      c.m_Ride = next->m_Self;
      c.m_rcRideBox = BoxOf(*next);
    } else {
      c.EndRide(1);
    }
  }
  return 0;
}

}  // namespace

int cStageScene::CollideBlockCharas(cChara& chara) {
  if (chara.m_bFlying) return chara.m_cBlockMode == kBlockModePass ? 0 : CollideFlying(chara);
  return CollideWalking(chara);
}

void cStageScene::RideMove(cChara& chara) {
  if (chara.m_bFlying) return;
  cNpcChara* ridden = chara.RiddenChara();
  if (!ridden) return;
  chara.m_dVX += ridden->m_dX - chara.m_rcRideBox.left;
  if (ridden->m_bFlying || ridden->m_bAirborne) chara.m_dVY = ridden->m_dY - chara.m_rcRideBox.top;
  if (chara.m_nOperation == kOperatedByPlayer) FireTrigger(*ridden, kTriggerRiddenByHero);
  FireTrigger(*ridden, kTriggerRiddenByChara);
}
