/*
 * Implements the item record: its defaults, its file form, its repair and its inheritance from a
 * palette item. Reading runs in a fixed order: stored data, conversion of older graphics,
 * inheritance, then validation. Validation looks at the palette lists and the sound database, so
 * both should be filled before items are read or written.
 */
#include "model/Item.h"

#include "model/Block.h"
#include "model/Database.h"
#include "model/FieldRange.h"
#include "model/GraphicSource.h"

const char* const g_AcquireTypeLabels[] = {"1回だけ取れる", "何回でも取れる", "取れない", ""};

// Indexed by ItemInheritGroup, so the order must follow that enum: flag 4 runs the fifth copier,
// the graphic. A group added to the enum without a copier would leave a null pointer here for
// ApplyInheritanceWith to call.
const cItemCopier ItemInheritCopiers[kItemInheritGroups] = {
    [](cEdItem& c, const cEdItem& p) { c.m_strName = p.m_strName; },
    [](cEdItem& c, const cEdItem& p) {
      AssignVector(c.m_vCond, p.m_vCond);
      c.m_cJudge = p.m_cJudge;
      c.m_bOnceTrue = p.m_bOnceTrue;
    },
    [](cEdItem& c, const cEdItem& p) { c.m_sOffsetX = p.m_sOffsetX; },
    [](cEdItem& c, const cEdItem& p) { c.m_sOffsetY = p.m_sOffsetY; },
    [](cEdItem& c, const cEdItem& p) {
      // Number and frame mean something only together with their source, so the three travel as
      // one group.
      c.m_cGraphicSource = p.m_cGraphicSource;
      c.m_sGraphic = p.m_sGraphic;
      c.m_sFrame = p.m_sFrame;
    },
    [](cEdItem& c, const cEdItem& p) { c.m_cZ = p.m_cZ; },
    [](cEdItem& c, const cEdItem& p) { c.m_bTransparent = p.m_bTransparent; },
    [](cEdItem& c, const cEdItem& p) {
      c.m_cMarkDisplay = p.m_cMarkDisplay;
      c.m_sMark = p.m_sMark;
    },
    [](cEdItem& c, const cEdItem& p) { c.m_cGiant = p.m_cGiant; },
    [](cEdItem& c, const cEdItem& p) { c.m_cAcquire = p.m_cAcquire; },
    [](cEdItem& c, const cEdItem& p) { c.m_bShowAbove = p.m_bShowAbove; },
    [](cEdItem& c, const cEdItem& p) { c.m_sSound = p.m_sSound; },
    [](cEdItem& c, const cEdItem& p) { AssignVector(c.m_vCommand, p.m_vCommand); },
};

cEdItem::cEdItem() {
  // SetDefault registers the fields it clears.
  SetDefault();
}

cEdItem::cEdItem(const cEdItem& other) : cEdItem() { *this = other; }

void cEdItem::SetDefault() {
  Clear();
  m_bbInherit.assign(kItemInheritGroups, 0);
  m_cGraphicSource = kGraphicItem;
  m_sGraphic = 0;
  m_bShowAbove = 1;
  m_cGiant = 1;
  m_cZ = 6;
}

// The order is the stored order and differs from the declarations: m_bShowAbove comes before
// m_cAcquire. Position, flags, conditions and commands are absent because Read and Write handle
// them separately.
void cEdItem::RegisterFields(int) {
  ClearFieldList();
  RegChar(&m_cInheritSource);
  RegShort(&m_sInheritIndex);
  RegChar(&m_cJudge);
  RegByte(&m_bOnceTrue);
  RegShort(&m_sOffsetX);
  RegShort(&m_sOffsetY);
  RegShort(&m_sGraphic);
  RegChar(&m_cGraphicSource);
  RegShort(&m_sFrame);
  RegChar(&m_cZ);
  RegByte(&m_bTransparent);
  RegChar(&m_cMarkDisplay);
  RegShort(&m_sMark);
  RegByte(&m_bShowAbove);
  RegChar(&m_cAcquire);
  RegChar(&m_cGiant);
  RegShort(&m_sSound);
  RegString(&m_strName);
}

void cEdItem::Read(FILE* f) {
  ReadPlacedHead(f, *this);
  ReadRecords(f, m_vCommand);
  // Converted before inheritance, so that a graphic copied from the parent is not put through the
  // conversion as well.
  if (g_nFileVersion < kShotGraphicShiftVersion) UpgradeShotGraphic(m_cGraphicSource, m_sGraphic);
  ApplyInheritance();
  // Comes last so that values copied from the parent are range-checked too.
  Validate();
}

void cEdItem::Write(FILE* f) {
  // Repairs the record in memory as well, so what is written and what is held agree.
  Validate();
  WritePlacedHead(f, *this);
  WriteRecords(f, m_vCommand);
}

void cEdItem::Validate() {
  CheckParentLink(*this, cPaletteSizes::kItems);
  KeepInRange(m_cJudge, kJudgeAll, kJudgeAny, "item judge type");
  KeepGraphicInRange(m_cGraphicSource, m_sGraphic, &m_sFrame);
  KeepInRange(m_cZ, 0, kMaxZ, "item Z");
  KeepInRange(m_cMarkDisplay, kMarkHidden, kMarkEditorOnly, "item mark display");
  KeepInRange(m_sMark, 0, kMaxMarkNumber, "item mark number");
  KeepInRange(m_cAcquire, kAcquireOnce, kAcquireNever, "item acquisition type");
  // A giant scale of 0 or less is the normal size; one past the largest the largest.
  KeepInRange(m_cGiant, 1, kMaxGiant, "item giant scale");
  // With an empty sound list every index becomes 0.
  if (!IsListIndex(g_Database.m_vSound, m_sSound)) m_sSound = 0;
  for (auto& cond : m_vCond) cond.Validate();
  for (auto& command : m_vCommand) command.Validate();
}

void cEdItem::ValidatePaletteRefs(const cPaletteSizes& palettes) {
  for (auto& command : m_vCommand) command.ValidatePaletteRefs(palettes);
}

void cEdItem::ApplyInheritance() { ApplyInheritanceWith(*this, ItemInheritCopiers); }

cEdItem* cEdItem::GetPaletteItem(uint8_t source, int16_t index) {
  std::vector<cEdItem>* list = PaletteList<cEdItem>(source);
  if (!list || !IsListIndex(*list, index)) return nullptr;
  // Points into the palette's own vector: changes reach the palette, and growing the list can
  // invalidate the pointer.
  return &CheckedAt(*list, index);
}

bool cEdItem::operator==(const cEdItem& other) const {
  // Names, flags or commands left over in two empty items make no difference; if just one has
  // graphic 0, the full comparison decides.
  if (m_sGraphic == 0 && other.m_sGraphic == 0) return true;
  return IsEqualRecord(*this, other) != 0 && m_bbInherit == other.m_bbInherit && m_vCond == other.m_vCond &&
         m_vCommand == other.m_vCommand;
}
