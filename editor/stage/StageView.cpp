#include "editor/stage/StageView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "model/Database.h"
#include "model/GraphicSource.h"
#include "model/Stage.h"

namespace {

constexpr int kCell = kViewCellPixels;

const cDibBitmap* Sheet(int row) { return &g_EditorBitmaps.m_Bitmap[row]; }

// The frames a character's state switches add (its animation set's offsets).
int CharaFrameOffset(const cEdChara& chara) {
  const int set = chara.m_sAnimeSet;
  if (set < 0 || static_cast<size_t>(set) >= g_Database.m_vAnimeSet.size()) return 0;
  const cEdAnimeSet& anime = g_Database.m_vAnimeSet[static_cast<size_t>(set)];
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
    mirrored = true;
    sx -= 20 * kCell;
  }
  const int pair = n / 15;
  if (pair < 0 || pair >= 8) return;
  DrawCell(bitmap, x, y, Sheet(kBmpChara + 2 * pair + (mirrored ? 1 : 0)), sx, n % 15 * kCell, kCell, mini);
}

void DrawCharaExc(cDibBitmap* bitmap, int x, int y, int recordKind, int n, int frame, const cEdChara* chara,
                  int mini) {
  if (n < 0 || static_cast<size_t>(n) >= g_Database.m_vCharaExcBmp.size()) return;
  const cEdCharaExcBmp& entry = g_Database.m_vCharaExcBmp[static_cast<size_t>(n)];
  bool mirrored = false;
  if (recordKind == 1 && chara) {
    frame += CharaFrameOffset(*chara);
    mirrored = chara->m_cFaceRight != 0;
  }
  const size_t index = static_cast<size_t>(n) * 2 + (mirrored ? 1 : 0);
  if (index >= g_EditorBitmaps.m_CharaExc.size() || !g_EditorBitmaps.m_CharaExc[index]) return;
  const int r = entry.CellScale();
  const int perRow = std::max(1, 16 / r);
  if (frame < 0) frame = 0;
  const int size = r * kCell;
  DrawCell(bitmap, x, y, g_EditorBitmaps.m_CharaExc[index].get(), frame % perRow * size, frame / perRow * size, size,
           mini);
}

// The view's pen colour and width for the cursor frames and previews.
void CursorPen(cDibBitmap& bitmap) {
  bitmap.SetPen(PS_SOLID, 2, g_StageDocument.m_nToolMode == 5 ? kAreaFrame : kPenCursor);
}

void FrameCells(cDibBitmap& bitmap, const cStageViewState& view, int cellX, int cellY, int w, int h) {
  bitmap.FrameRect((cellX - view.scrollX) * kCell, (cellY - view.scrollY) * kCell, w * kCell, h * kCell);
}

bool InsideStage(int x, int y) { return x >= 0 && y >= 0 && x < g_Stage.m_nWidth && y < g_Stage.m_nHeight; }

// Element k of the pattern of the edit layer (or, with Shift, of every layer that has one)
// drawn at a cell of the view: blocks and characters full, items mini.
void DrawPatternCell(cDibBitmap& bitmap, const cStageViewState& view, int cellX, int cellY, size_t k) {
  const int px = (cellX - view.scrollX) * kCell, py = (cellY - view.scrollY) * kCell;
  const cStageDocument& doc = g_StageDocument;
  const int layer = doc.m_nEditLayer;
  if ((view.shiftHeld || layer == 0) && k < doc.m_vBlockPattern.size())
    cStageEditorWindow::DrawBlockIcon(&bitmap, px, py, &doc.m_vBlockPattern[k], 0);
  if ((view.shiftHeld || layer == 1) && k < doc.m_vCharaPattern.size())
    cStageEditorWindow::DrawCharaIcon(&bitmap, px, py, &doc.m_vCharaPattern[k], 0);
  if ((view.shiftHeld || layer == 2) && k < doc.m_vItemPattern.size())
    cStageEditorWindow::DrawItemIcon(&bitmap, px, py, &doc.m_vItemPattern[k], 1);
}

void DrawLinePreview(cDibBitmap& bitmap, const cStageViewState& view) {
  const cStageDocument& doc = g_StageDocument;
  const int w = std::max(1, doc.m_nPatternWidth);
  WalkLine(doc.m_nLineStartX, doc.m_nLineStartY, view.cursorX, view.cursorY, [&](int x, int y, int i) {
    if (!InsideStage(x, y)) return;
    DrawPatternCell(bitmap, view, x, y, static_cast<size_t>(i % w));
    CursorPen(bitmap);
    FrameCells(bitmap, view, x, y, 1, 1);
  });
}

void DrawRectPreview(cDibBitmap& bitmap, const cStageViewState& view) {
  const cStageDocument& doc = g_StageDocument;
  const int w = std::max(1, doc.m_nPatternWidth), h = std::max(1, doc.m_nPatternHeight);
  const int left = std::min(doc.m_nRectX, view.cursorX), top = std::min(doc.m_nRectY, view.cursorY);
  const int width = doc.m_nRectWidth, height = doc.m_nRectHeight;
  int py = 0;
  for (int r = 0; r < height; ++r) {
    int px = 0;
    for (int c = 0; c < width; ++c) {
      if (InsideStage(left + c, top + r)) DrawPatternCell(bitmap, view, left + c, top + r, py * w + px);
      px = (px + 1) % w;
    }
    py = (py + 1) % h;
  }
  CursorPen(bitmap);
  FrameCells(bitmap, view, left, top, width, height);
}

void DrawCursor(cDibBitmap& bitmap, const cStageViewState& view) {
  const cStageDocument& doc = g_StageDocument;
  switch (doc.m_nToolMode) {
    case 0:
      CursorPen(bitmap);
      FrameCells(bitmap, view, view.cursorX, view.cursorY, doc.m_nPatternWidth, doc.m_nPatternHeight);
      break;
    case 1:
    case 2:
    case 3:
      // A line or rectangle drag shows what the release will write; else a one-cell frame.
      if (doc.m_nToolMode != 3 && view.leftDown && doc.m_bDragging) {
        (doc.m_nToolMode == 1 ? DrawLinePreview : DrawRectPreview)(bitmap, view);
        break;
      }
      CursorPen(bitmap);
      FrameCells(bitmap, view, view.cursorX, view.cursorY, 1, 1);
      break;
    case 5:
      if (doc.m_bDragging) {
        CursorPen(bitmap);
        FrameCells(bitmap, view, std::min(doc.m_nAreaStartX, view.cursorX), std::min(doc.m_nAreaStartY, view.cursorY),
                   std::abs(view.cursorX - doc.m_nAreaStartX) + 1, std::abs(view.cursorY - doc.m_nAreaStartY) + 1);
      }
      break;
    default:
      break;
  }
}

// The whole bitmap black: a 32-bit picture is cleared in memory, others line by line.
void ClearBlack(cDibBitmap& bitmap) {
  if (bitmap.m_lpBits && bitmap.BitsPerPixel() == 32) {
    GdiFlush();
    std::memset(bitmap.m_lpBits, 0, bitmap.Stride() * static_cast<size_t>(bitmap.m_nHeight));
  } else {
    bitmap.Clear(kViewBackground);
  }
}

template <class T, class Draw>
void DrawLayer(cDibBitmap& bitmap, const cStageViewState& view, const cStageLayer<T>& layer, Draw draw) {
  const int rows = view.height / kCell, columns = view.width / kCell;
  for (int i = 0; i <= rows; ++i) {
    const int y = view.scrollY + i;
    if (y < 0 || y >= g_Stage.m_nHeight) continue;
    for (int j = 0; j <= columns; ++j) {
      const int x = view.scrollX + j;
      if (x < 0 || x >= g_Stage.m_nWidth) continue;
      const T* record = layer.Find(x + (y << g_Stage.m_nShift));
      if (record && record->m_sGraphic != 0) draw(j * kCell, i * kCell, *record);
    }
  }
}

}  // namespace

void cStageEditorWindow::DrawGraphic(cDibBitmap* bitmap, int x, int y, int recordKind, int graphicKind, int n,
                                     int frame, const cEdChara* chara, int overlay, int chip, int mini) {
  if (!bitmap || n == 0) return;
  switch (graphicKind) {
    case kGraphicBlock:
      DrawCell(bitmap, x, y, Sheet(kBmpBlock), n / 15 * kCell, n % 15 * kCell, kCell, mini);
      break;
    case kGraphicChara:
      DrawCharaSheet(bitmap, x, y, recordKind, n, frame, chara, mini);
      break;
    case kGraphicItem:
      if (mini)
        bitmap->Blt(x + 16, y, 16, 16, Sheet(kBmpItemMini), n / 15 * 32, n % 15 * 16, 0);
      else
        bitmap->Blt(x, y, kCell, kCell, Sheet(kBmpItem), n / 15 * 64, n % 15 * kCell, 0);
      break;
    case kGraphicShot: {
      const bool mirrored = recordKind == 1 && chara && chara->m_cFaceRight;
      const cDibBitmap* sheet = Sheet(mirrored ? kBmpShotMirror : kBmpShot);
      const int sx = n / 30 * 32, sy = n % 30 * 16;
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
  if (overlay) DrawOverlay(bitmap, x, y, chip, mini);
}

void cStageEditorWindow::DrawOverlay(cDibBitmap* bitmap, int x, int y, int chip, int mini) {
  if (!bitmap) return;
  DrawCell(bitmap, x, y, Sheet(kBmpMark), chip / 15 * kCell, chip % 15 * kCell, kCell, mini);
}

void cStageEditorWindow::DrawBlockIcon(cDibBitmap* bitmap, int x, int y, const cEdBlock* block, int mini) {
  if (!block) return;
  DrawGraphic(bitmap, x, y, 0, block->m_cGraphicSource, block->m_sGraphic, block->m_sFrame, nullptr,
              block->m_cMarkDisplay != kMarkHidden, block->m_sMark, mini);
}

void cStageEditorWindow::DrawCharaIcon(cDibBitmap* bitmap, int x, int y, const cEdChara* chara, int mini) {
  if (!chara) return;
  DrawGraphic(bitmap, x, y, 1, chara->m_cGraphicSource, chara->m_sGraphic, chara->m_sGraphicShift, chara,
              chara->m_cMarkDisplay != kMarkHidden, chara->m_sMark, mini);
}

void cStageEditorWindow::DrawItemIcon(cDibBitmap* bitmap, int x, int y, const cEdItem* item, int mini) {
  if (!item) return;
  DrawGraphic(bitmap, x, y, 2, item->m_cGraphicSource, item->m_sGraphic, item->m_sFrame, nullptr,
              item->m_cMarkDisplay != kMarkHidden, item->m_sMark, mini);
}

void DrawStageView(cDibBitmap& bitmap, const cStageViewState& view) {
  ClearBlack(bitmap);
  if (!g_StageDocument.m_bStageOpen) return;
  DrawLayer(bitmap, view, g_Stage.m_vBlock,
            [&](int x, int y, const cEdBlock& block) { cStageEditorWindow::DrawBlockIcon(&bitmap, x, y, &block, 0); });
  DrawLayer(bitmap, view, g_Stage.m_vChara,
            [&](int x, int y, const cEdChara& chara) { cStageEditorWindow::DrawCharaIcon(&bitmap, x, y, &chara, 0); });
  // Items as mini icons in the cell's top-right quarter: what they lie on stays visible.
  DrawLayer(bitmap, view, g_Stage.m_vItem,
            [&](int x, int y, const cEdItem& item) { cStageEditorWindow::DrawItemIcon(&bitmap, x, y, &item, 1); });

  bitmap.DrawGrid(0, 0, view.width, view.height, kCell, kCell, kViewGrid);

  // The centre of the game's 640 x 480 screen, fixed in the view.
  bitmap.SetPen(PS_SOLID, 1, kCentreGuide);
  bitmap.Line(304, 0, 304, 480);
  bitmap.Line(336, 0, 336, 480);
  bitmap.Line(0, 224, 640, 224);
  bitmap.Line(0, 256, 640, 256);

  const cEdStage& stage = g_Stage;
  bitmap.SetPen(PS_SOLID, 1, kScrollLimitGuide);
  if (stage.m_bLimitLeft) {
    const int x = (stage.m_nScrollMinX - view.scrollX) * kCell - 1;
    bitmap.Line(x, 0, x, 480);
  }
  if (stage.m_bLimitRight) {
    const int x = ((stage.m_nScrollMaxX - view.scrollX + 1) * kCell) | 1;
    bitmap.Line(x, 0, x, 480);
  }
  if (stage.m_bLimitTop) {
    const int y = (stage.m_nScrollMinY - view.scrollY) * kCell - 1;
    bitmap.Line(0, y, 640, y);
  }
  if (stage.m_bLimitBottom) {
    const int y = ((stage.m_nScrollMaxY - view.scrollY + 1) * kCell) | 1;
    bitmap.Line(0, y, 640, y);
  }

  DrawCursor(bitmap, view);
}
