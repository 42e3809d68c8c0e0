// The characters of a stage that are not heroes: enemies, friends, block characters, summoned
// characters. Each adds to the character its carried item, the action range that decides in
// which frames it acts, its hit areas, its own moves and jump, and the blinking icon of the item
// it carries. The stage's owner of the objects keeps them (StageObjects.h).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/Collision.h"
#include "game/runtime/objects/ItemObject.h"

struct DDSURFACEDATA;

// The carried item's icon shows in these frames of each cycle.
constexpr int kItemBlinkShow = 64;
constexpr int kItemBlinkCycle = 96;

class cNpcChara : public cChara {
 public:
  cNpcChara() = default;
  cNpcChara(const cNpcChara& other);
  cNpcChara& operator=(const cNpcChara& other);
  ~cNpcChara() override = default;

  void ScaleHitAreas(int scale) override;
  void UpdateHitAreasX() override;
  void UpdateHitAreasY() override;
  void Assign(const cChara& other) override;
  cItemObject* GetDropItem() override { return m_DropItem.HasItem() ? &m_DropItem : nullptr; }
  int ClampX() override { return ConfineX(2); }
  int ClampY() override { return ConfineY(2); }
  // A contact code of the step; held at a stage edge is reported as 4.
  int MoveX() override;
  // A contact code of the step; 7 a walker fell out of the stage, 8 a flyer held at its top or
  // bottom.
  int MoveY() override;
  // The moves of its sub-step among the blocks (MoveX and CollideX, then MoveY and CollideY):
  // whether it leaves the stage (`remove`), is crushed or falls out of it (`crushed`), and what
  // the vertical probe gave (`collideY`).
  struct cBlockMoves {
    bool remove = false;
    bool crushed = false;
    int collideY = 0;
  };
  cBlockMoves MoveAmongBlocks();
  // Once a logic step for an acting character: 1 when its HP is gone.
  int UpdateFlows(int dying) override;
  void Jump(cRunningCommand* cmd) override;

  // Set-up from a placed or summoned record; `heldItem` (may be null) becomes its carried item.
  using cChara::Init;
  void Init(int serial, const cEdChara& record, const cItemObject* heldItem, double x, double y, int cloneIndex);
  // The hit box Init gives a character of `record`, before its giant scale (a block character
  // fills its cell, the others take the stage's enemy sizes), and at that scale.
  static cHitBoxShape BaseHitBox(const cEdChara& record);
  static cHitBoxShape HitBox(const cEdChara& record);

  // The range test of the frame; a character in range marks its group in `groups`. One known to
  // be on the screen (`onScreen`) is in range whichever axes the range leaves out, untested.
  int CheckActionRange(std::vector<uint8_t>& groups, bool onScreen = false);
  // After every character's range test: 1 when the character acts in this frame.
  int DecideActive(const std::vector<uint8_t>& groups);
  // The same without the screen rectangle that an acting character takes (UpdateScreenRect). A
  // character in its range, or in no group, needs no other character's range test for it.
  int DecideActivity(const std::vector<uint8_t>& groups);
  // One frame of the carried item's icon: 1 when it shows in this frame.
  int StepItemBlink();
  // The carried item's icon over the character when it shows in this frame (changes nothing);
  // then its frame.
  void DrawItemIcon(DDSURFACEDATA* target) const;
  void AdvanceItemIcon();
  bool ShowsItemIcon() const;
  // The hit box touches the box (edges inclusive).
  int OverlapsBox(double left, double top, double right, double bottom) const;

  void Visit(cPlayStateVisitor& visitor) const;

  // The character's own fields (PlayFields.h), play state but for m_nItemBlink, the carried
  // item icon's blink, which only the drawing reads (presentation: the paused drawing advances
  // it; a replay does not pause).
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_DropItem", &cNpcChara::m_DropItem);
    f(kNotPlay, "m_nItemBlink", &cNpcChara::m_nItemBlink);  // see above
    f(kPlay, "m_bSkipRangeX", &cNpcChara::m_bSkipRangeX);
    f(kPlay, "m_bSkipRangeY", &cNpcChara::m_bSkipRangeY);
    f(kPlay, "m_bInRange", &cNpcChara::m_bInRange);
    f(kPlay, "m_bHasActed", &cNpcChara::m_bHasActed);
    f(kPlay, "m_bActive", &cNpcChara::m_bActive);
    f(kPlay, "m_nReserved", &cNpcChara::m_nReserved);
  }

  // What every sub-step's walks read comes first, right after what the character inherits; the
  // carried item (a few hundred bytes no walk reads) last.
  int32_t m_bSkipRangeX = 0;
  int32_t m_bSkipRangeY = 0;
  int32_t m_bInRange = 0;
  int32_t m_bHasActed = 0;
  int32_t m_bActive = 0;  // acts in this frame
  int32_t m_nItemBlink = 0;
  int32_t m_nReserved = 0;
  cItemObject m_DropItem;
};

class cStageObjects;

// The new character `made` holds: when its hit box lies inside the world it is confined to it
// and goes to the end of the stage's characters (its screen rectangle refreshed); it, or null
// when it lies outside (it stays in `made`, dropped with it). With `unblocked` a character whose
// place is taken (IsPlacementBlocked) is dropped as well, before it comes on the stage.
cNpcChara* AppendInsideWorld(cStageObjects& objects, std::list<cNpcChara>& made, bool unblocked = false);

// Inlined into the pass of the acting characters, which every acting character takes each
// sub-step.
inline cNpcChara::cBlockMoves cNpcChara::MoveAmongBlocks() {
  cBlockMoves moves;
  moves.remove = MoveX() == 4;
  moves.crushed = CollideX(*this) == kDestroyedByBlock;
  const int my = MoveY();
  if (my == 7) moves.crushed = true;
  if (my == 8) moves.remove = true;
  moves.collideY = CollideY(*this);
  return moves;
}
