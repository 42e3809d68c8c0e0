/*
 * Draws a character's icon, 32 pixels wide or 16 when mini, by cutting a cell out of the sheet its
 * graphic source selects. The graphic number picks the place on the sheet or the sheet itself, the
 * shift picks the frame, and for some sources the facing picks between two sheets. A sheet that is
 * not loaded or a cell reaching outside it draws nothing.
 */
#include "editor/pages/CharaIcon.h"

#include "editor/app/EditorBitmaps.h"
#include "editor/model/Chara.h"
#include "editor/model/Database.h"
#include "editor/model/GraphicSource.h"

namespace {

constexpr int kCell = 32;
constexpr int kRowsPerColumn = 15;

bool IsLoaded(const cDibBitmap* bitmap) { return bitmap && bitmap->m_hDC; }

// Copies a source cell of `size` pixels into the icon (scaled when it is not the icon's size).
void PutCell(cDibBitmap& target, int x, int y, int iconSize, const cDibBitmap* source, int sx, int sy, int size) {
  if (!IsLoaded(source) || sx < 0 || sy < 0 || sx + size > source->m_nWidth || sy + size > source->m_nHeight) return;
  if (size == iconSize)
    target.Blt(x, y, size, size, source, sx, sy, 0);
  else
    target.StretchBlt(x, y, iconSize, iconSize, source, sx, sy, size, size, 0);
}

}  // namespace

void DrawCharaIcon(cDibBitmap& target, int x, int y, const cEdChara& chara, int mini) {
  const int number = chara.m_sGraphic;
  if (number <= 0) return;
  const int frame = chara.m_sGraphicShift < 0 ? 0 : chara.m_sGraphicShift;
  const int icon = mini ? kCell / 2 : kCell;
  // Fifteen graphics to a column: number 37 is column 2, row 7.
  const int column = number / kRowsPerColumn;
  const int row = number % kRowsPerColumn;
  switch (chara.m_cGraphicSource) {
    case kGraphicBlock:
      PutCell(target, x, y, icon, &g_EditorBitmaps.m_Bitmap[kBmpBlock], column * kCell, row * kCell, kCell);
      break;
    case kGraphicChara: {
      if (column >= 8) return;
      // Two sheets per column, the right-facing one first: column 2 facing left is kBmpChara + 5.
      const int sheet = kBmpChara + 2 * column + (chara.m_cFaceRight ? 0 : 1);
      PutCell(target, x, y, icon, &g_EditorBitmaps.m_Bitmap[sheet], frame * kCell, row * kCell, kCell);
      break;
    }
    case kGraphicItem:
      // An item has two frames side by side, so its columns are 64 pixels apart and the shift
      // counts modulo 2.
      PutCell(target, x, y, icon, &g_EditorBitmaps.m_Bitmap[kBmpItem], column * 2 * kCell + (frame % 2) * kCell,
              row * kCell, kCell);
      break;
    case kGraphicShot: {
      // Shots are 16-pixel cells, four columns of thirty: picker column c holds rows 15(c % 2)..
      const int i = column / 2, j = (column % 2) * kRowsPerColumn + row;
      // The shot takes half the icon, centred: 16 pixels at offset 8, or 8 at offset 4 when mini.
      // Number 20 is column 1, row 5, so i is 0, j is 20 and its cell starts at y 320.
      const int half = icon / 2, offset = (icon - half) / 2;
      const cDibBitmap* shots = &g_EditorBitmaps.m_Bitmap[chara.m_cFaceRight ? kBmpShotMirror : kBmpShot];
      const int sx = i * kCell + (frame % 2) * (kCell / 2), sy = j * (kCell / 2);
      if (!IsLoaded(shots) || sx + kCell / 2 > shots->m_nWidth || sy + kCell / 2 > shots->m_nHeight) return;
      if (mini)
        target.StretchBlt(x + offset, y + offset, half, half, shots, sx, sy, kCell / 2, kCell / 2, 0);
      else
        target.Blt(x + offset, y + offset, kCell / 2, kCell / 2, shots, sx, sy, 0);
      break;
    }
    case kGraphicCharaExc: {
      const size_t index = static_cast<size_t>(2 * number + (chara.m_cFaceRight ? 0 : 1));
      if (index >= g_EditorBitmaps.m_CharaExc.size() || static_cast<size_t>(number) >= g_Database.m_vCharaExcBmp.size())
        return;
      const cEdCharaExcBmp& entry = g_Database.m_vCharaExcBmp[static_cast<size_t>(number)];
      // A giant entry has cells of m_nGiantSize times 32 pixels, which PutCell scales to the icon.
      const int size = entry.m_bGiant ? kCell * entry.m_nGiantSize : kCell;
      PutCell(target, x, y, icon, g_EditorBitmaps.m_CharaExc[index].get(), frame * size, 0, size);
      break;
    }
    default:
      break;
  }
}
