/*
 * Turns a record's graphic number, frame and state into a source cell of an editor bitmap and
 * draws it as an icon. The three record drawers pass their fields to DrawGraphic, which picks the
 * bitmap by graphic kind; the two character kinds go on to helpers that add the animation set's
 * shifts and choose the mirrored art. DrawCell does the full or mini placing for blocks,
 * characters and marks, while items and shots are placed on their own. The bitmaps and animation
 * sets come from g_EditorBitmaps and g_Database.
 */
#include "editor/framework/RecordIcons.h"

#include <algorithm>

#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorBitmaps.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/GraphicSource.h"
#include "model/Item.h"

namespace {

constexpr int kCell = kViewCellPixels;

const cDibBitmap* Sheet(int row) { return &g_EditorBitmaps.m_Bitmap[row]; }

// The frames a character's state switches add (its animation set's offsets).
int CharaFrameOffset(const cEdChara& chara) {
  const int set = chara.m_sAnimeSet;
  if (set < 0 || static_cast<size_t>(set) >= g_Database.m_vAnimeSet.size()) return 0;
  const cEdAnimeSet& anime = g_Database.m_vAnimeSet[static_cast<size_t>(set)];
  // The shifts add up: a character that is both invincible and flying moves by the sum of the two.
  int offset = 0;
  if (chara.m_cInvincible) offset += anime.m_nInvincibleShift;
  if (chara.m_cBlock) offset += anime.m_nBlockShift;
  if (chara.m_cFlying) offset += anime.m_nFlyShift;
  return offset;
}

// A 32 x 32 source cell drawn whole, or scaled into the top-right quarter.
void DrawCell(cDibBitmap* bitmap, int x, int y, const cDibBitmap* sheet, int sx, int sy, int size, int mini) {
  if (mini)
    bitmap->StretchBlt(x + 16, y, 16, 16, sheet, sx, sy, size, size, 0);
  else if (size == kCell)
    bitmap->Blt(x, y, kCell, kCell, sheet, sx, sy, 0);
  else
    bitmap->StretchBlt(x, y, kCell, kCell, sheet, sx, sy, size, size, 0);
}

void DrawCharaSheet(cDibBitmap* bitmap, int x, int y, int recordKind, int n, int frame, const cEdChara* chara,
                    int mini) {
  int sx = frame * kCell;
  bool mirrored = false;
  if (recordKind == 1) {
    if (!chara) return;
    sx += CharaFrameOffset(*chara) * kCell;
    // The sheets' art faces left: a character facing right comes from the mirrored copy.
    mirrored = chara->m_cFaceRight != 0;
  } else if (frame >= 20) {
    // A block or item has no facing, so its frame number carries it: frame 23 is column 3 of the
    // mirrored sheet.
    mirrored = true;
    sx -= 20 * kCell;
  }
  // Each sheet holds 15 characters, one per row, and is followed by its mirrored copy. Number 47
  // gives pair 3 and row 2, so sheet kBmpChara + 6, or + 7 when mirrored; numbers from 120 up draw
  // nothing.
  const int pair = n / 15;
  if (pair < 0 || pair >= 8) return;
  DrawCell(bitmap, x, y, Sheet(kBmpChara + 2 * pair + (mirrored ? 1 : 0)), sx, n % 15 * kCell, kCell, mini);
}

void DrawCharaExc(cDibBitmap* bitmap, int x, int y, int recordKind, int n, int frame, const cEdChara* chara,
                  int mini) {
  if (n < 0 || static_cast<size_t>(n) >= g_Database.m_vCharaExcBmp.size()) return;
  const cEdCharaExcBmp& entry = g_Database.m_vCharaExcBmp[static_cast<size_t>(n)];
  bool mirrored = false;
  // Here a block's or item's frame is not split at 20 as on the character sheets: it runs on
  // through the rows, always from the plain bitmap.
  if (recordKind == 1 && chara) {
    frame += CharaFrameOffset(*chara);
    mirrored = chara->m_cFaceRight != 0;
  }
  // Plain and mirrored bitmaps alternate, so entry 3 has slots 6 and 7. An empty slot draws
  // nothing.
  const size_t index = static_cast<size_t>(n) * 2 + (mirrored ? 1 : 0);
  if (index >= g_EditorBitmaps.m_CharaExc.size() || !g_EditorBitmaps.m_CharaExc[index]) return;
  const int r = entry.CellScale();
  // Frames are r cells wide and high and wrap after 16 cells. With r = 2 a row holds 8 frames of
  // 64 pixels, so frame 10 is read at (128, 64). The lower limit of 1 keeps the divisions below
  // valid when r exceeds 16.
  const int perRow = std::max(1, 16 / r);
  if (frame < 0) frame = 0;
  const int size = r * kCell;
  DrawCell(bitmap, x, y, g_EditorBitmaps.m_CharaExc[index].get(), frame % perRow * size, frame / perRow * size, size,
           mini);
}

}  // namespace

void DrawGraphic(cDibBitmap* bitmap, int x, int y, int recordKind, int graphicKind, int n, int frame,
                 const cEdChara* chara, int overlay, int chip, int mini) {
  // This return also skips the overlay, so a record with graphic 0 shows no mark.
  if (!bitmap || n == 0) return;
  switch (graphicKind) {
    case kGraphicBlock:
      // Blocks are numbered down the columns, 15 to a column, and the frame is not used: 33 is
      // column 2, row 3, read at (64, 96).
      DrawCell(bitmap, x, y, Sheet(kBmpBlock), n / 15 * kCell, n % 15 * kCell, kCell, mini);
      break;
    case kGraphicChara:
      DrawCharaSheet(bitmap, x, y, recordKind, n, frame, chara, mini);
      break;
    case kGraphicItem:
      // Items have a bitmap of their own for the small size, so nothing is scaled. Its columns are
      // 32 pixels apart, those of the full-size one 64.
      if (mini)
        bitmap->Blt(x + 16, y, 16, 16, Sheet(kBmpItemMini), n / 15 * 32, n % 15 * 16, 0);
      else
        bitmap->Blt(x, y, kCell, kCell, Sheet(kBmpItem), n / 15 * 64, n % 15 * kCell, 0);
      break;
    case kGraphicShot: {
      const bool mirrored = recordKind == 1 && chara && chara->m_cFaceRight;
      const cDibBitmap* sheet = Sheet(mirrored ? kBmpShotMirror : kBmpShot);
      const int sx = n / 30 * 32, sy = n % 30 * 16;
      // A shot is smaller than its cell and is centred: 16 x 16 in the full cell, 8 x 8 in the
      // top-right quarter.
      if (mini)
        bitmap->StretchBlt(x + 20, y + 4, 8, 8, sheet, sx, sy, 16, 16, 0);
      else
        bitmap->Blt(x + 8, y + 8, 16, 16, sheet, sx, sy, 0);
      break;
    }
    case kGraphicCharaExc:
      DrawCharaExc(bitmap, x, y, recordKind, n, frame, chara, mini);
      break;
    default:
      break;
  }
  // Drawn last to lie on top. The helpers above return only to here, so the mark appears even when
  // a character number has no sheet.
  if (overlay) DrawOverlay(bitmap, x, y, chip, mini);
}

void DrawOverlay(cDibBitmap* bitmap, int x, int y, int chip, int mini) {
  if (!bitmap) return;
  DrawCell(bitmap, x, y, Sheet(kBmpMark), chip / 15 * kCell, chip % 15 * kCell, kCell, mini);
}

void DrawBlockIcon(cDibBitmap* bitmap, int x, int y, const cEdBlock* block, int mini) {
  if (!block) return;
  DrawGraphic(bitmap, x, y, 0, block->m_cGraphicSource, block->m_sGraphic, block->m_sFrame, nullptr,
              block->m_cMarkDisplay != kMarkHidden, block->m_sMark, mini);
}

void DrawCharaIcon(cDibBitmap* bitmap, int x, int y, const cEdChara* chara, int mini) {
  if (!chara) return;
  DrawGraphic(bitmap, x, y, 1, chara->m_cGraphicSource, chara->m_sGraphic, chara->m_sGraphicShift, chara,
              chara->m_cMarkDisplay != kMarkHidden, chara->m_sMark, mini);
}

void DrawItemIcon(cDibBitmap* bitmap, int x, int y, const cEdItem* item, int mini) {
  if (!item) return;
  DrawGraphic(bitmap, x, y, 2, item->m_cGraphicSource, item->m_sGraphic, item->m_sFrame, nullptr,
              item->m_cMarkDisplay != kMarkHidden, item->m_sMark, mini);
}
