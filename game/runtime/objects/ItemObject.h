// The run-time item: an item record placed on a stage cell at set-up, carried and dropped by a
// character, or summoned by a command. It animates in place and is taken when the hero touches
// it (its commands then run through the item command table, ItemCommands.h).
#pragma once

#include <cstdint>
#include <list>

#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/objects/StageObject.h"
#include "game/runtime/world/BlockMap.h"
#include "model/Item.h"

struct DDSURFACEDATA;

class cItemObject : public cStageObject {
 public:
  cItemObject();
  cItemObject(const cItemObject& other);
  cItemObject& operator=(const cItemObject& other);
  ~cItemObject() override = default;

  void CopyFrom(const cStageObject& other) override;
  // Items keep their hit box only; a larger item stays on the ground it was placed on.
  void ReanchorOnScale(int newScale, int oldScale) override;

  // A copy of `record`, the item animation, a 32 x 32 graphic and the stage's item hit size
  // centred in the cell. A summoned (or carried) item is present at once at scale 1; a placed
  // one waits for its appearance conditions and takes the record's size.
  void Init(const cEdItem& record, int serial, int summoned);
  // The hit box Init gives every item before its scale: the stage's item hit size in the cell.
  static cHitBoxShape BaseHitBox();
  // The hit box on stage cell (col, row) of the stage proper.
  void PlaceAtCell(int col, int row);
  // Draws the item on `target` at its screen rectangle as the frame shows it: its animation one
  // tick on unless `hold`. Changes nothing; Advance then takes the tick.
  void Draw(DDSURFACEDATA* target, int hold) const;
  void Advance(int hold);
  // Whether its appearance gate asks its conditions: a placed item's (GateAsks, BlockMap.h); a
  // summoned or dropped one is there from the start.
  bool AsksToAppear() const { return !m_bSummoned && GateAsks(m_Item.m_vCond, m_Item.m_bOnceTrue, m_bAppearLatched); }
  // The item carries something (a carried item of a character without one has graphic 0).
  bool HasItem() const { return m_Item.m_sGraphic != 0; }

  void Visit(cPlayStateVisitor& visitor) const;

  // The item's own fields (PlayFields.h): its record, which it owns, and whether it was summoned
  // are play state; its registration with the stage's owner is bookkeeping.
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_Item", &cItemObject::m_Item);
    f(kPlay, "m_bSummoned", &cItemObject::m_bSummoned);
    f(kNotPlay, "m_Self", &cItemObject::m_Self);
  }

  cEdItem m_Item;
  int32_t m_bSummoned = 0;
  cItemHandle m_Self;  // the item's own registration (none off the stage)
};

// The record of palette `source` (1 common, 2 stage) at `index`; null for another source or an
// index outside the list.
const cEdItem* GetPaletteItem(int source, int index);

class cStageObjects;

// The new item `made` holds: when its hit box lies inside the world it is confined to it and
// goes to the stage's items with the next serial of `idCounter`; 0 when it lies outside (it
// stays in `made`, dropped with it).
int AppendInsideWorld(cStageObjects& objects, std::list<cItemObject>& made, int32_t& idCounter);
