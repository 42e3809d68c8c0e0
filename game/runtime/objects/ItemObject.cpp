/*
 * Carries a stage item from set-up to screen. Init copies the record and gives it the shared
 * two-pattern animation and a hit box; PlaceAtCell then sets its position, reading the size from
 * that copied record. In each frame Draw only peeks at the animation and Advance moves it, so both
 * need the same hold value.
 */
#include "game/runtime/objects/ItemObject.h"

#include <cstdint>

#include "game/graphics/Blit.h"
#include "game/graphics/Surface.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/objects/GraphicLookup.h"
#include "game/runtime/play/ObjectNumbers.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Inheritance.h"
#include "model/Stage.h"

namespace {

// Every item: pattern 0 and pattern 1 for 15 frames each, then again.
const std::vector<AnimeStepList>& ItemAnimeTables() {
  // Static because Init passes on the table's address, so the table must outlive each item.
  static const std::vector<AnimeStepList> tables = {{{0, 15, 1}, {1, 15, 1}, {kAnimeLoop, 0, 1}}};
  return tables;
}

}  // namespace

cItemObject::cItemObject() = default;

cItemObject::cItemObject(const cItemObject& other) : cStageObject(other) { CopyFields(*this, other); }

cItemObject& cItemObject::operator=(const cItemObject& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// A source that is not an item changes only the base part; the record and summoned flag stay as
// they were.
void cItemObject::CopyFrom(const cStageObject& other) {
  cStageObject::CopyFrom(other);
  if (const auto* item = dynamic_cast<const cItemObject*>(&other)) CopyFields(*this, *item);
}

// Going from scale 1 to 2 lifts m_dY by one base hit height plus the base offset; shrinking lowers
// it by the same amount.
void cItemObject::ReanchorOnScale(int newScale, int oldScale) {
  m_dY -= (newScale - oldScale) * (m_nBaseHitHeight + m_nBaseGfxOffsetY);
  ConfineY(2);
}

// A width of 20 gives offset 6 and a width of 48 gives -8, so the box stays centred on the
// 32-pixel cell. Zero or negative sizes count as 32.
cHitBoxShape cItemObject::BaseHitBox() {
  const int w = g_Stage.m_nItemCharaW > 0 ? g_Stage.m_nItemCharaW : 32;
  const int h = g_Stage.m_nItemCharaH > 0 ? g_Stage.m_nItemCharaH : 32;
  return {16 - w / 2, 16 - h / 2, w, h};
}

void cItemObject::Init(const cEdItem& record, int serial, int summoned) {
  m_Item = record;
  const cHitBoxShape box = BaseHitBox();
  cStageObject::Init(serial, 0, 0, 0, m_Item.m_sGraphic, &ItemAnimeTables(), 0, box.offsetX, box.offsetY, box.width,
                     box.height, 32, 32, 0, 0, 0);
  m_bScrollSync = 0;
  m_bSummoned = summoned;
  if (summoned)
    m_bAppeared = 1;
  else
    SetScale(m_Item.m_cGiant > 0 ? m_Item.m_cGiant : 1, 1);
}

// The margin cells are added because stage cell (0, 0) lies that far inside the world.
void cItemObject::PlaceAtCell(int col, int row) {
  m_dX = (col + AxisX().m_nMarginCells) * kCellPixels + m_nGfxOffsetX + 0.5;
  m_dY = (row + AxisY().m_nMarginCells) * kCellPixels + m_nGfxOffsetY;
  Reanchor(m_Item.m_cGiant > 0 ? m_Item.m_cGiant : 1, 1);
  ConfineX(2);
  ConfineY(2);
}

void cItemObject::Advance(int hold) {
  if (!m_Item.m_bTransparent && !hold) m_Anime.Step();
}

void cItemObject::Draw(DDSURFACEDATA* target, int hold) const {
  if (m_Item.m_bTransparent) return;
  const int pattern = hold ? m_Anime.GetPattern() : m_Anime.PeekStep();
  cGraphicSource src;
  LookupGraphicSource(src, 2, m_Item.m_cGraphicSource, m_nGraphic, pattern, nullptr, m_Item.m_sFrame);
  const int giant = m_Item.m_cGiant > 0 ? m_Item.m_cGiant : 1;
  const int prescale = src.m_nCellScale > 0 ? src.m_nCellScale : 1;
  const bool prescaled = src.m_bLargeCells != 0;
  // Large-cell graphics already come enlarged: at prescale 2 a giant 2 item is copied as it is,
  // while giant 3 is stretched from the doubled source. Other graphics stretch whenever giant
  // exceeds 1.
  const bool stretch = prescaled ? giant != prescale : giant > 1;
  if (stretch)
    DDBltStretch(target, m_rcScreen[0], m_rcScreen[1], m_nGfxWidth, m_nGfxHeight, src.m_pThisFacing, src.m_nSrcX,
                 src.m_nSrcY, m_nBaseGfxWidth * prescale, m_nBaseGfxHeight * prescale, 1);
  else
    DDBlt(target, m_rcScreen[0], m_rcScreen[1], m_nGfxWidth, m_nGfxHeight, src.m_pThisFacing, src.m_nSrcX,
          src.m_nSrcY, 1);
  if (m_Item.m_cMarkDisplay != 1) return;
  const int m = m_Item.m_sMark;
  // Marks run down columns of 15: mark 17 is column 1, row 2, so its source is (32, 64).
  const int mx = (m / 15) * 32, my = (m % 15) * 32;
  if (giant > 1) {
    DDSURFACEDATA* mark = g_pStagePlay && g_pStagePlay->m_Overlay.m_pMark ? g_pStagePlay->m_Overlay.m_pMark
                                                                            : &g_SysSurfaces[kSysMark];
    DDBltStretch(target, m_rcScreen[0], m_rcScreen[1], m_nGfxWidth, m_nGfxHeight, mark, mx, my, m_nBaseGfxWidth,
                 m_nBaseGfxHeight, 1);
  } else {
    DDBlt(target, m_rcScreen[0], m_rcScreen[1], 32, 32, &g_SysSurfaces[kSysMark], mx, my, 1);
  }
}

void cItemObject::Visit(cPlayStateVisitor& v) const {
  cStageObject::Visit(v);
  VisitFields(v, *this);
}

// `made` must not be empty. The bounds test precedes confining, which could otherwise pull an
// outside item in, and a rejected item uses up no serial.
int AppendInsideWorld(cStageObjects& objects, std::list<cItemObject>& made, int32_t& idCounter) {
  cItemObject& item = made.front();
  if (!item.IsInsideBounds(1)) return 0;
  item.ConfineX(2);
  item.ConfineY(2);
  objects.AdoptItem(made).UpdateScreenRect();
  AdvanceObjectNumber(idCounter);
  return 1;
}

const cEdItem* GetPaletteItem(int source, int index) {
  if (source != kPaletteCommon && source != kPaletteStage) return nullptr;
  // Checked before the cast: 65537 would otherwise narrow to 1 and name another item.
  if (index < 0 || index > INT16_MAX) return nullptr;
  return cEdItem::GetPaletteItem(static_cast<uint8_t>(source), static_cast<int16_t>(index));
}
