/*
 * Tests hit boxes against the stage's grid of 32-pixel blocks and settles what contact does. A
 * probe reads a few points along one edge and picks the cell with the highest kind; the side
 * probes then push the character out, land it, bump its head or return kDestroyedByBlock for the
 * caller to act on. The horizontal and vertical passes each combine two opposite probes, and the
 * second one works from the position the first one left. The vertical pass also records the cell
 * stood on, which the block actions and block items read, so it has to run before them. The rest
 * holds a hero inside the screen and tests whether an object may be placed.
 */
#include "game/runtime/objects/Collision.h"

#include <cstdlib>

#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Item.h"
#include "model/SystemData.h"

namespace {

// Takes cell coordinates, not pixels. A row is a power of two cells long, so with a shift of 8
// cell (3, 2) is 3 + 512 = 515.
int CellIndex(int cellX, int cellY) { return cellX + (cellY << AxisX().m_nPitchShift); }

// Inlined on purpose: a character's move probes the map a dozen times and more.
[[gnu::always_inline]] inline int KindAt(int index, int faction) {
  return StageObjects().m_BlockMap.Cell(index).GetHitKind(faction);
}

// What the probes of one edge read of the play, taken once for all of them: the block map and
// the pitch of its rows.
struct cProbeMap {
  cBlockMap& map;
  int shift;
};

[[gnu::always_inline]] inline cProbeMap ProbeMap() {
  cStagePlay& play = *g_pStagePlay;
  return cProbeMap{play.m_Objects.m_BlockMap, play.m_ScrollX.m_nPitchShift};
}

// The cell an edge probe chose and the kind it read there. The kind stands for a reading of the
// cell again only where that reading is the same: a cell of the map whose block has no
// appearance conditions (asking a block's conditions may change the play, and an index outside
// the map is reported on each reading), else `kept` is false and the caller reads the cell again.
struct cProbed {
  // The defaults matter: a probe that looked at no point yields cell 0 with `kept` false, so
  // KindOf reads cell 0.
  int cell = 0;
  int kind = 0;
  bool kept = false;
};

[[gnu::always_inline]] inline void Keep(cProbed& probed, const cProbeMap& m, int index, const cMapCell& cell,
                                        int kind) {
  probed.cell = index;
  probed.kind = kind;
  probed.kept = index >= 0 && index < m.map.Size() && !cell.m_bConds;
}

// The kind of the probed cell, as a reading of it now gives.
[[gnu::always_inline]] inline int KindOf(const cProbed& probed, int faction) {
  return probed.kept ? probed.kind : KindAt(probed.cell, faction);
}

// Applies to flying objects only; a walking one is stopped by the block whatever its block mode.
bool DestroyedOnContact(const cChara& obj) { return obj.m_bFlying && obj.m_cBlockMode == kBlockModeDestroyed; }

// With the old block-ride behaviour off, a walking object moving upward never lands.
bool RisesThrough(const cChara& obj) {
  return !g_SystemData.m_bCompatBlockRide && !obj.m_bFlying && obj.m_dVY < 0;
}

// Of probes along a row, the cell with the highest kind, ties going to the one nearest `middle`.
struct cRowBest {
  // Starts below the kinds so that the first cell offered is taken.
  int kind = -1;
  int cell = 0;
  int distance = 0;
  const cMapCell* at = nullptr;
  void Offer(int index, cMapCell& c, int x, int middle, int faction) {
    const int k = c.GetHitKind(faction);
    const int d = std::abs(x - middle);
    // The distance must be strictly smaller, so at equal kind and distance the cell offered first
    // stays.
    if (k > kind || (k == kind && d < distance)) {
      kind = k;
      cell = index;
      distance = d;
      at = &c;
    }
  }
  void Offer(int index, int x, int middle, int faction) {
    Offer(index, StageObjects().m_BlockMap.Cell(index), x, middle, faction);
  }
};

// ProbeEdge's choice with the kind it read (inlined into each probe).
[[gnu::always_inline]] inline cProbed ProbeCells(cChara& obj, int x1, int y1, int x2, int y2) {
  cProbed probed;
  // One point more than the giant factor: a factor of 1 probes both ends of the edge, and larger
  // factors add points between.
  const int k = obj.m_Record.m_cGiant + 1;
  if (k <= 0) return probed;
  const int faction = obj.m_nFaction;
  const cProbeMap m = ProbeMap();
  // A vertical edge. The points are spaced by the base height less one, so a base of 32 and a
  // factor of 1 probe y1 and y1 + 31; y2 is not read. On equal kinds the topmost cell wins.
  if (x1 == x2) {
    int bestKind = -1;
    for (int i = 0; i < k; ++i) {
      const int index = (x1 >> 5) + (((y1 + i * (obj.m_nBaseHitHeight - 1)) >> 5) << m.shift);
      cMapCell& cell = m.map.Cell(index);
      const int kind = cell.GetHitKind(faction);
      if (kind > bestKind) {
        bestKind = kind;
        Keep(probed, m, index, cell, kind);
      }
    }
    return probed;
  }
  // A horizontal edge, where ties go to the middle instead: from 100 to 131 the middle is 115, the
  // distances are 15 and 16, and the left cell wins.
  if (y1 == y2) {
    cRowBest best;
    const int middle = (x1 + x2) >> 1;
    const int row = (y1 >> 5) << m.shift;
    for (int i = 0; i < k; ++i) {
      const int x = x1 + i * (obj.m_nBaseHitWidth - 1);
      const int index = (x >> 5) + row;
      best.Offer(index, m.map.Cell(index), x, middle, faction);
    }
    if (best.at) Keep(probed, m, best.cell, *best.at, best.kind);
    return probed;
  }
  return probed;
}

void PushedFromWall(cChara& obj, int side, int trigger) {
  // Stored before the triggers fire, so that flows started by them find the side of this contact
  // (0 left, 1 right).
  obj.m_nWallSide = side;
  g_pStagePlay->FireCharaTrigger(obj, kTriggerHitBlock);
  g_pStagePlay->FireCharaTrigger(obj, kTriggerBlockSide);
  g_pStagePlay->FireCharaTrigger(obj, trigger);
}

}  // namespace

int ProbeEdge(cChara& obj, int x1, int y1, int x2, int y2) { return ProbeCells(obj, x1, y1, x2, y2).cell; }

int FindLandingCell(cChara& obj) {
  const int s = obj.m_Record.m_cGiant;
  // The number of points comes out odd for any factor from 0 up, so there is one near the middle:
  // factors 1 and 2 give 3 points, factor 3 gives 5.
  const int count = s % 2 != 0 ? s + 2 : s + 1;
  const int x0 = static_cast<int>(obj.m_dX);
  const int x1 = static_cast<int>(obj.m_dRight);
  const int row = static_cast<int>(obj.m_dBottom) >> 5;
  // A single point has no spacing, and the test avoids a division by zero.
  const int step = count > 1 ? obj.m_nHitWidth / (count - 1) : 0;
  const int middle = (x0 + x1) / 2;
  cRowBest best;
  for (int i = 0; i < count; ++i) {
    // The last point is the right edge itself, because the rounded-down step may fall short of it.
    // With x0 = 100, x1 = 131 and width 32 the points are 100, 116 and 131, and 116 wins a tie as
    // nearest to 115.
    const int x = i == count - 1 ? x1 : x0 + i * step;
    best.Offer(CellIndex(x >> 5, row), x, middle, obj.m_nFaction);
  }
  return best.cell;
}

// The arguments are cell coordinates. On equal kinds the earlier corner stays, the upper left one
// first.
int CornerCell(int left, int top, int right, int bottom, int faction) {
  const int cells[4] = {CellIndex(left, top), CellIndex(right, top), CellIndex(left, bottom),
                        CellIndex(right, bottom)};
  int bestKind = -1, best = cells[0];
  for (int index : cells) {
    const int kind = KindAt(index, faction);
    if (kind > bestKind) {
      bestKind = kind;
      best = index;
    }
  }
  return best;
}

int ProbeLeft(cChara& obj) {
  if (obj.PassesBlocks()) return 0;
  const int x = static_cast<int>(obj.m_dX);
  const int kind =
      KindOf(ProbeCells(obj, x, static_cast<int>(obj.m_dY), x, static_cast<int>(obj.m_dBottom)), obj.m_nFaction);
  if (kind == kBlockPass) return 0;
  // A deadly block destroys heroes and other objects not run by the computer; for computer-run
  // ones it is a wall like a solid block.
  if (kind == kBlockDeadly && obj.m_nOperation != kOperatedByComputer) return kDestroyedByBlock;
  if (DestroyedOnContact(obj)) return kDestroyedByBlock;
  obj.LRUD[kContactLeft] = 1;
  obj.m_dPushX = 0;
  // A solid block pushes one pixel further than a deadly one.
  obj.m_dX += 32 - (x & 31) + (kind == kBlockSolid ? 1 : 0);
  obj.ClampX();
  PushedFromWall(obj, 0, kTriggerBlockLeft);
  return 0;
}

int ProbeRight(cChara& obj) {
  if (obj.PassesBlocks()) return 0;
  const int x = static_cast<int>(obj.m_dRight);
  const int kind =
      KindOf(ProbeCells(obj, x, static_cast<int>(obj.m_dY), x, static_cast<int>(obj.m_dBottom)), obj.m_nFaction);
  if (kind == kBlockPass) return 0;
  if (kind == kBlockDeadly && obj.m_nOperation != kOperatedByComputer) return kDestroyedByBlock;
  if (DestroyedOnContact(obj)) return kDestroyedByBlock;
  obj.LRUD[kContactRight] = 1;
  obj.m_dPushX = 0;
  // Moves the right edge to the last pixel column before the block: x = 100 has 100 & 31 = 4, so 5
  // is subtracted and the edge ends at 95.
  obj.m_dX -= (x & 31) + 1;
  obj.ClampX();
  PushedFromWall(obj, 1, kTriggerBlockRight);
  return 0;
}

int CollideX(cChara& obj) {
  // The side moved towards is probed first, except that a flying object that stops at blocks
  // starts on the right. If the first probe destroys the object, the second does not run.
  const bool rightFirst = (obj.m_bFlying && obj.m_cBlockMode == kBlockModeStop) || obj.m_dVX > 0;
  if (rightFirst)
    return ProbeRight(obj) == kDestroyedByBlock || ProbeLeft(obj) == kDestroyedByBlock ? kDestroyedByBlock : 0;
  return ProbeLeft(obj) == kDestroyedByBlock || ProbeRight(obj) == kDestroyedByBlock ? kDestroyedByBlock : 0;
}

// Unlike CollideX, both sides are probed even when the first destroys the object, so both contacts
// and their triggers can happen.
int CollideXBoth(cChara& obj) {
  const int right = ProbeRight(obj);
  const int left = ProbeLeft(obj);
  return right == kDestroyedByBlock || left == kDestroyedByBlock ? kDestroyedByBlock : 0;
}

int ProbeDown(cChara& obj) {
  if (obj.PassesBlocks()) return 0;
  const int y = static_cast<int>(obj.m_dBottom);
  const cProbed probed = ProbeCells(obj, static_cast<int>(obj.m_dX), y, static_cast<int>(obj.m_dRight), y);
  obj.m_pStandCell = &StageObjects().m_BlockMap.Cell(probed.cell);
  const int kind = probed.kept ? probed.kind : obj.m_pStandCell->GetHitKind(obj.m_nFaction);
  if (kind == kBlockPass) {
    obj.m_pStandCell = nullptr;
    // The object counts as airborne only after this many steps in a row without ground, so a short
    // gap does not end its walk. The test is for equality, so it acts once per fall; Land sets the
    // counter back to 0.
    if (++obj.m_nAirSteps == g_Stage.m_nSubStepsIn8Frames) {
      if (obj.m_nOperation == kOperatedByComputer) {
        obj.m_bAirborne = 1;
      } else if (!obj.m_bRiding) {
        if (cHero* hero = FirstPlayer()) hero->m_bJumpReady = 1;
        obj.m_bAirborne = 1;
      }
    }
    return 0;
  }
  if (kind == kBlockSolid) {
    if (DestroyedOnContact(obj)) return kDestroyedByBlock;
    if (RisesThrough(obj)) return 0;
    // The edge probe reads few points; a player gets the finer landing probe, so the block whose
    // action and item apply is the one nearest the middle of the feet.
    if (obj.m_nOperation == kOperatedByPlayer) obj.m_pStandCell = &StageObjects().m_BlockMap.Cell(FindLandingCell(obj));
    obj.m_pLandCell = obj.m_pStandCell;
    obj.Land();
    return 0;
  }
  // From here the kind is neither pass nor solid. The landing cell is stored first, so it is known
  // even when the object is destroyed.
  obj.m_pLandCell = obj.m_pStandCell;
  if (obj.m_nOperation != kOperatedByComputer) return kDestroyedByBlock;
  if (DestroyedOnContact(obj)) return kDestroyedByBlock;
  if (RisesThrough(obj)) return 0;
  obj.Land();
  return 0;
}

// Does not look at the vertical speed: any block found at the top edge bumps the head, also while
// falling.
int ProbeUp(cChara& obj) {
  if (obj.PassesBlocks()) return 0;
  const int y = static_cast<int>(obj.m_dY);
  const int kind =
      KindOf(ProbeCells(obj, static_cast<int>(obj.m_dX), y, static_cast<int>(obj.m_dRight), y), obj.m_nFaction);
  if (kind == kBlockPass) return 0;
  if (kind == kBlockDeadly && obj.m_nOperation != kOperatedByComputer) return kDestroyedByBlock;
  if (DestroyedOnContact(obj)) return kDestroyedByBlock;
  obj.HeadBump();
  return 0;
}

int CollideY(cChara& obj) {
  // Cleared first, so that no cell from an earlier step remains when the upward probe destroys the
  // object or the object passes through blocks.
  obj.m_pStandCell = nullptr;
  const bool downFirst = (obj.m_bFlying && obj.m_cBlockMode == kBlockModeStop) || obj.m_dVY > 0;
  if (downFirst)
    return ProbeDown(obj) == kDestroyedByBlock || ProbeUp(obj) == kDestroyedByBlock ? kDestroyedByBlock : 0;
  return ProbeUp(obj) == kDestroyedByBlock || ProbeDown(obj) == kDestroyedByBlock ? kDestroyedByBlock : 0;
}

// Probes down and then up whatever the speed. Unlike ProbeDown it neither counts air steps nor
// clears the standing cell when there is no ground.
int CollideYBoth(cChara& obj) {
  if (obj.PassesBlocks()) return 0;
  const int y = static_cast<int>(obj.m_dBottom);
  const cProbed probed = ProbeCells(obj, static_cast<int>(obj.m_dX), y, static_cast<int>(obj.m_dRight), y);
  const int cell = probed.cell;
  const int kind = KindOf(probed, obj.m_nFaction);
  auto standOn = [&] {
    const int index = obj.m_nOperation == kOperatedByPlayer ? FindLandingCell(obj) : cell;
    obj.m_pStandCell = obj.m_pLandCell = &StageObjects().m_BlockMap.Cell(index);
  };
  if (kind == kBlockSolid) {
    if (DestroyedOnContact(obj)) return kDestroyedByBlock;
    if (RisesThrough(obj)) return 0;
    standOn();
    obj.Land();
  } else if (kind == kBlockDeadly) {
    standOn();
    if (obj.m_nOperation != kOperatedByComputer) return kDestroyedByBlock;
    if (DestroyedOnContact(obj)) return kDestroyedByBlock;
    if (RisesThrough(obj)) return 0;
    obj.Land();
  }
  return ProbeUp(obj);
}

// The results are dropped, so destruction is not reported here; the contact flags remain and can
// be read by Squeezed.
void CollideBothSides(cChara& obj) {
  CollideXBoth(obj);
  CollideYBoth(obj);
}

// Squeezed means contact on two opposite sides, left and right or up and down; two adjacent sides
// are just a corner.
int Squeezed(const cChara& c) {
  return (c.LRUD[kContactLeft] && c.LRUD[kContactRight]) || (c.LRUD[kContactUp] && c.LRUD[kContactDown]);
}

void cChara::Land() {
  m_dVY = 0;
  m_dPushY = 0;
  LRUD[kContactDown] = 1;
  m_nAirSteps = 0;
  m_bAirborne = 0;
  m_bJumpStarted = 0;
  m_bJumpActive = 0;
  m_bImpacted = 0;
  if (m_nOperation == kOperatedByComputer) m_bJumpCut = 0;
  // The bottom edge ends on the last pixel row above the block.
  m_dY -= (static_cast<int>(m_dBottom) & 31) + 1;
  ClampY();
  g_pStagePlay->FireCharaTrigger(*this, kTriggerHitBlock);
  g_pStagePlay->FireCharaTrigger(*this, kTriggerBlockVertical);
  g_pStagePlay->FireCharaTrigger(*this, kTriggerBlockBelow);
}

void cChara::HeadBump() {
  // Marks the jump as started and cut short even if the object was not jumping, so no further rise
  // is left to it; Land clears the jump flags again.
  m_bJumpActive = m_bJumpStarted = 1;
  LRUD[kContactUp] = 1;
  m_bJumpCut = 1;
  m_dVY = 0;
  m_dPushY = 0;
  // The top edge moves to the first pixel row below the block.
  m_dY += 32 - (static_cast<int>(m_dY) & 31);
  ClampY();
  g_pStagePlay->FireCharaTrigger(*this, kTriggerHitBlock);
  g_pStagePlay->FireCharaTrigger(*this, kTriggerBlockVertical);
  g_pStagePlay->FireCharaTrigger(*this, kTriggerBlockAbove);
}

int HoldHeroInScreenX(cHero& hero) {
  const cScrollAxis& axis = AxisX();
  // The screen edges hold a hero only while the stage scrolls by itself or the hero flies;
  // otherwise nothing is changed.
  if (!axis.m_bAutoScroll && !hero.m_bFlying) return 0;
  // The screen rectangle must be renewed first, since the collision passes may have moved the
  // hero.
  hero.UpdateScreenRect();
  if (hero.m_rcScreen[0] + hero.m_nGfxOffsetX < 0) {
    hero.LRUD[kContactLeft] = 1;
    hero.m_dX = axis.m_dPos;
    hero.ClampX();
  } else if (hero.m_rcScreen[2] - hero.m_nGfxOffsetX + 1 >= kViewWidth) {
    hero.LRUD[kContactRight] = 1;
    // With the view at 1000, 640 wide, and a hit width of 32, the hero is put at 1607. The contact
    // flag set above lets a block on the other side count as a squeeze.
    hero.m_dX = axis.m_dPos + kViewWidth - hero.m_nHitWidth - 1;
    hero.ClampX();
  }
  return 0;
}

int HoldHeroInScreenY(cHero& hero) {
  const cScrollAxis& axis = AxisY();
  if (!axis.m_bAutoScroll && !hero.m_bFlying) return 0;
  hero.UpdateScreenRect();
  if (hero.m_rcScreen[1] + hero.m_nGfxOffsetY < 0) {
    hero.LRUD[kContactUp] = 1;
    hero.m_dY = axis.m_dPos;
    hero.ClampY();
  } else if (hero.m_rcScreen[3] - hero.m_nGfxOffsetY + 1 >= kViewHeight) {
    hero.LRUD[kContactDown] = 1;
    hero.m_dY = axis.m_dPos + kViewHeight - hero.m_nHitHeight - 1;
    hero.ClampY();
    // Pushed out of the bottom of the screen: a walking hero is crushed.
    if (!hero.m_bFlying) return kDestroyedByBlock;
  }
  return 0;
}

int ApplyBlockAction(cHero& hero) {
  if (hero.m_bFlying) return 0;
  // No new action is read while the timer of an earlier one runs, so a speed or drift action
  // finishes before the next begins.
  if (hero.m_pStandCell && hero.m_nActionTimer == 0 && hero.m_pStandCell->GetHitKind(hero.m_nFaction) != kBlockPass) {
    const cEdBlock& block = hero.m_pStandCell->Block();
    const int X = block.m_nActionParam;
    const int n = SubSteps();
    switch (block.m_cAction) {
      case kBlockActionJump:
        PlaySystemSound(10);
        hero.m_dVY = hero.TakeOffVelocity(X * 16.0);
        hero.m_bJumpStarted = hero.m_bJumpActive = 1;
        hero.m_bJumpReady = 0;
        hero.m_nJumpSteps = StepsToApex(hero.m_dVY);
        break;
      case kBlockActionNoJump:
        hero.m_bNoJump = 1;
        break;
      case kBlockActionSpeed:
        hero.m_nActionKind = kBlockActionSpeed;
        // The parameter is a percentage: 150 multiplies the horizontal speed by 1.5 on each call
        // while the timer runs.
        hero.m_dActionValue = X * 0.01;
        hero.m_nActionTimer = n;
        break;
      case kBlockActionLeft:
      case kBlockActionRight:
        hero.m_nActionKind = block.m_cAction;
        // Tenths of a pixel shared over the sub-steps: a parameter of 20 with 2 sub-steps moves
        // the speed by 1.0 per call.
        hero.m_dActionValue = X * 0.1 / SubStepsD();
        hero.m_nActionTimer = n;
        break;
      default:
        break;
    }
    // Only standing on a block with another action lifts the ban, so it lasts while the hero is in
    // the air.
    if (block.m_cAction != kBlockActionNoJump) hero.m_bNoJump = 0;
  }
  if (hero.m_nActionTimer != 0) {
    switch (hero.m_nActionKind) {
      case kBlockActionSpeed:
        hero.m_dVX *= hero.m_dActionValue;
        break;
      case kBlockActionLeft:
        hero.m_dVX -= hero.m_dActionValue;
        // A push against the drift is cancelled, while one in the same direction is kept.
        if (hero.m_dPushX > 0) hero.m_dPushX = 0;
        break;
      case kBlockActionRight:
        hero.m_dVX += hero.m_dActionValue;
        if (hero.m_dPushX < 0) hero.m_dPushX = 0;
        break;
      default:
        break;
    }
    if (--hero.m_nActionTimer <= 0) {
      hero.m_nActionTimer = 0;
      // Positive speed is downward, so this presses a hero that is not rising towards the ground,
      // and a positive speed makes CollideY probe down first.
      if (hero.m_dVY >= 0) hero.m_dVY += 1.0;
    }
  }
  return 0;
}

int AcquireBlockItem(cHero& hero) {
  if (hero.m_bFlying) return 0;
  bool acquired = false;
  if (hero.m_pStandCell && hero.m_nItemCooldown == 0 && hero.m_pStandCell->GetHitKind(hero.m_nFaction) != kBlockPass) {
    const cEdBlock& block = hero.m_pStandCell->Block();
    if (block.m_cItemSource != 0) {
      if (cEdItem::GetPaletteItem(static_cast<uint8_t>(block.m_cItemSource), block.m_sItemIndex)) {
        const int result = g_pStagePlay->TakePaletteItem(block.m_cItemSource, block.m_sItemIndex, hero);
        // A result other than 0 goes straight to the caller, before the cooldown is set.
        if (result != 0) return result;
        acquired = true;
      }
      // Starts even when the palette has no such item. With 2 sub-steps it is 120, and the
      // countdown below already takes one off in this same call.
      hero.m_nItemCooldown = 60 * SubSteps();
    }
  }
  if (hero.m_nItemCooldown != 0) {
    if (hero.m_bAirborne) {
      hero.m_nItemCooldown = 0;
    } else {
      if (--hero.m_nItemCooldown < 0) hero.m_nItemCooldown = 0;
      // Stepping onto another block makes its item available at once.
      if (hero.m_pStandCell && hero.m_pLandCell != hero.m_pPrevLandCell && !acquired) {
        hero.m_nItemCooldown = 0;
        if (hero.m_dVY >= 0) hero.m_dVY += 1.0;
      }
    }
  }
  return 0;
}

// Reads only the four corner cells from the object's stored cell coordinates, so those must be up
// to date.
int TouchesBlockCorner(cStageObject& obj) {
  const cProbeMap m = ProbeMap();
  const int cells[4] = {obj.m_nCellLeft + (obj.m_nCellTop << m.shift), obj.m_nCellLeft + (obj.m_nCellBottom << m.shift),
                        obj.m_nCellRight + (obj.m_nCellTop << m.shift),
                        obj.m_nCellRight + (obj.m_nCellBottom << m.shift)};
  for (int index : cells)
    if (m.map.Cell(index).GetHitKind(obj.m_nFaction) != kBlockPass) return 1;
  return 0;
}

namespace {

// `other` is a block character that has appeared and is not dead, not `obj` itself, and its hit
// box overlaps obj's (touching edges overlap).
bool BlockCharaOverlaps(const cChara* other, const cStageObject& obj) {
  if (!other || !other->m_Record.m_cBlock || other->m_bDead || !other->m_bAppeared) return false;
  // Compared by serial, since `other` may be the object itself reached through another list.
  if (other->m_nSerial == obj.m_nSerial) return false;
  return other->m_dX <= obj.m_dRight && other->m_dRight >= obj.m_dX && other->m_dY <= obj.m_dBottom &&
         other->m_dBottom >= obj.m_dY;
}

}  // namespace

int IsPlacementBlocked(cStageObject& obj) {
  if (obj.PassesBlocks()) return 0;
  const int corner = CornerCell(obj.m_nCellLeft, obj.m_nCellTop, obj.m_nCellRight, obj.m_nCellBottom, obj.m_nFaction);
  // One cell answers for all four corners, which relies on kBlockPass ranking below the other
  // kinds.
  if (KindAt(corner, obj.m_nFaction) != kBlockPass) return 1;
  if (!g_pStagePlay) return 0;
  // The block characters by the stage's index of them, which looks only near the box: a summon's
  // placement is tested without a walk of every character. The index takes the character whose
  // flows run again only after its step, so that one is asked where it stands now; a hero whose
  // record says block is in no index.
  cStageObjects& objects = StageObjects();
  for (const cNpcChara* other : objects.BlockCharasTouching(cHitRect{obj.m_dX, obj.m_dY, obj.m_dRight, obj.m_dBottom}))
    if (BlockCharaOverlaps(other, obj)) return 1;
  // May be null when no character is being stepped; BlockCharaOverlaps then answers false.
  if (BlockCharaOverlaps(g_pStagePlay->m_pCurChara, obj)) return 1;
  for (const cHero& hero : objects.m_Heroes)
    if (BlockCharaOverlaps(&hero, obj)) return 1;
  return 0;
}
