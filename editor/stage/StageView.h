// The picture of the open stage as the stage editor's view shows it, drawn into a bitmap without
// a window: the three layers of the visible cells, the cell grid, the screen-centre and
// scroll-limit guides, the pen cursor and the line and rectangle previews. The records are drawn
// by the shared record drawers (editor/framework/RecordIcons.h).
#pragma once

#include <windows.h>

#include "editor/framework/RecordIcons.h"
#include "editor/framework/UserFeedback.h"

class cDibBitmap;

// Colours of the view.
constexpr COLORREF kViewBackground = RGB(0, 0, 0);
constexpr COLORREF kViewGrid = RGB(255, 255, 255);
constexpr COLORREF kCentreGuide = RGB(255, 64, 32);
constexpr COLORREF kScrollLimitGuide = RGB(32, 255, 64);
constexpr COLORREF kPenCursor = RGB(255, 0, 128);
constexpr COLORREF kAreaFrame = RGB(128, 0, 255);

// What the view shows besides the stage and the document.
struct cStageViewState {
  int scrollX = 0;  // cells
  int scrollY = 0;
  int width = 640;  // pixels
  int height = 480;
  int cursorX = 0;  // the cell under the cursor
  int cursorY = 0;
  int leftDown = 0;   // the left button is held
  int shiftHeld = 0;  // previews show all three layers' patterns
};

// Steps 1 to 7 of the view's paint: the stage (g_Stage) as the document (g_StageDocument) and
// the view state ask; black with nothing else while no stage is open.
void DrawStageView(cDibBitmap& bitmap, const cStageViewState& view);

// The straight-line pen's walk from the start cell towards the end cell: fn(x, y, i) for each
// of at most 200 cells, i counting from 0; the end cell is the last.
template <class Fn>
void WalkLine(int startX, int startY, int endX, int endY, Fn fn) {
  double x = startX + 0.5, y = startY + 0.5;
  bool last = false;
  for (int i = 0; i < 200; ++i) {
    fn(static_cast<int>(x), static_cast<int>(y), i);
    if (last) break;
    last = StepLineTo(&x, &y, endX, endY, 1.0);
  }
}
