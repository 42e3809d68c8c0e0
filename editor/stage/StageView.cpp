/*
 * Paints the stage editor's view from back to front: black, the three record layers, the grid, the
 * guides, and last the tool's cursor or drag preview. DrawStageView reads g_Stage and
 * g_StageDocument without writing to them; scroll, mouse and key state come in through
 * cStageViewState. DrawLayer walks the visible cells and hands stored records to an icon drawer,
 * while DrawCursor picks a frame or preview by tool mode. The cursor code works in stage cells and
 * subtracts the scroll only when it turns them into pixels.
 */
#include "editor/stage/StageView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/framework/DibBitmap.h"
#include "editor/framework/RecordIcons.h"
#include "editor/stage/StageDocument.h"
#include "model/Stage.h"

namespace {

constexpr int kCell = kViewCellPixels;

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
  // Without Shift only the edit layer's pattern shows. The three patterns share the index k, and
  // each is checked against its own size because it may be empty or shorter than the others.
  if ((view.shiftHeld || layer == 0) && k < doc.m_vBlockPattern.size())
    DrawBlockIcon(&bitmap, px, py, &doc.m_vBlockPattern[k], 0);
  if ((view.shiftHeld || layer == 1) && k < doc.m_vCharaPattern.size())
    DrawCharaIcon(&bitmap, px, py, &doc.m_vCharaPattern[k], 0);
  if ((view.shiftHeld || layer == 2) && k < doc.m_vItemPattern.size())
    DrawItemIcon(&bitmap, px, py, &doc.m_vItemPattern[k], 1);
}

void DrawLinePreview(cDibBitmap& bitmap, const cStageViewState& view) {
  const cStageDocument& doc = g_StageDocument;
  const int w = std::max(1, doc.m_nPatternWidth);
  WalkLine(doc.m_nLineStartX, doc.m_nLineStartY, view.cursorX, view.cursorY, [&](int x, int y, int i) {
    if (!InsideStage(x, y)) return;
    // A line repeats only the first row of the pattern: at width 3, cells 0 to 4 take elements 0,
    // 1, 2, 0, 1.
    DrawPatternCell(bitmap, view, x, y, static_cast<size_t>(i % w));
    CursorPen(bitmap);
    FrameCells(bitmap, view, x, y, 1, 1);
  });
}

void DrawRectPreview(cDibBitmap& bitmap, const cStageViewState& view) {
  const cStageDocument& doc = g_StageDocument;
  // At least 1, since both are divisors below and an empty pattern would otherwise divide by zero.
  const int w = std::max(1, doc.m_nPatternWidth), h = std::max(1, doc.m_nPatternHeight);
  const int left = std::min(doc.m_nRectX, view.cursorX), top = std::min(doc.m_nRectY, view.cursorY);
  const int width = doc.m_nRectWidth, height = doc.m_nRectHeight;
  int py = 0;
  // Tiles the pattern from the top-left corner, whichever way the drag went. With a 2 by 2
  // pattern, the cell at r = 3, c = 1 has py = 1 and px = 1, so k = 3.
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
        // Both end cells belong to the area, hence the + 1: a start at 5 and a cursor at 3 give
        // left 3 and width 3.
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
    // GDI may still hold batched drawing for this bitmap; it has to finish before the memory is
    // written directly.
    GdiFlush();
    // Zero bytes match kViewBackground only because that colour is black; another background would
    // need a different fill here.
    std::memset(bitmap.m_lpBits, 0, bitmap.Stride() * static_cast<size_t>(bitmap.m_nHeight));
  } else {
    bitmap.Clear(kViewBackground);
  }
}

template <class T, class Draw>
void DrawLayer(cDibBitmap& bitmap, const cStageViewState& view, const cStageLayer<T>& layer, Draw draw) {
  const int rows = view.height / kCell, columns = view.width / kCell;
  // The <= takes one more row and column than fit whole, so that a view whose size is no multiple
  // of kCell is covered to its edge.
  for (int i = 0; i <= rows; ++i) {
    const int y = view.scrollY + i;
    if (y < 0 || y >= g_Stage.m_nHeight) continue;
    for (int j = 0; j <= columns; ++j) {
      const int x = view.scrollX + j;
      // Needed before the index is built: a row takes 1 << m_nShift slots, so a column outside the
      // stage could land on another row's slot. At shift 8, x = 3 and y = 2 give 515.
      if (x < 0 || x >= g_Stage.m_nWidth) continue;
      const T* record = layer.Find(x + (y << g_Stage.m_nShift));
      if (record && record->m_sGraphic != 0) draw(j * kCell, i * kCell, *record);
    }
  }
}

}  // namespace

void DrawStageView(cDibBitmap& bitmap, const cStageViewState& view) {
  ClearBlack(bitmap);
  if (!g_StageDocument.m_bStageOpen) return;
  DrawLayer(bitmap, view, g_Stage.m_vBlock,
            [&](int x, int y, const cEdBlock& block) { DrawBlockIcon(&bitmap, x, y, &block, 0); });
  DrawLayer(bitmap, view, g_Stage.m_vChara,
            [&](int x, int y, const cEdChara& chara) { DrawCharaIcon(&bitmap, x, y, &chara, 0); });
  // Items as mini icons in the cell's top-right quarter: what they lie on stays visible.
  DrawLayer(bitmap, view, g_Stage.m_vItem,
            [&](int x, int y, const cEdItem& item) { DrawItemIcon(&bitmap, x, y, &item, 1); });

  bitmap.DrawGrid(0, 0, view.width, view.height, kCell, kCell, kViewGrid);

  // The centre of the game's 640 x 480 screen, fixed in the view.
  bitmap.SetPen(PS_SOLID, 1, kCentreGuide);
  // The lines bound a 32-pixel square about (320, 240): 320 - 16 and 320 + 16 across, 240 - 16 and
  // 240 + 16 down.
  bitmap.Line(304, 0, 304, 480);
  bitmap.Line(336, 0, 336, 480);
  bitmap.Line(0, 224, 640, 224);
  bitmap.Line(0, 256, 640, 256);

  const cEdStage& stage = g_Stage;
  bitmap.SetPen(PS_SOLID, 1, kScrollLimitGuide);
  if (stage.m_bLimitLeft) {
    // One pixel before the first cell inside the limit. With 32-pixel cells, a limit of 5 and a
    // scroll of 3 give 2 * 32 - 1 = 63.
    const int x = (stage.m_nScrollMinX - view.scrollX) * kCell - 1;
    bitmap.Line(x, 0, x, 480);
  }
  if (stage.m_bLimitRight) {
    // The + 1 goes to the far edge of the last cell inside the limit, and for an even kCell the |
    // 1 moves one pixel further. With 32-pixel cells, a limit of 10 and a scroll of 3 give 256 | 1
    // = 257.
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
