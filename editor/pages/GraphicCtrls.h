// The graphic and mark controls the block page and the item's first page share: the graphic
// source with its number, frame and picker button; the mark display with its number and picker.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/PlainCtrls.h"

class cWindow;

// The range of the graphic controls for a graphic source of a block (or an item).
struct cGraphicSourceRange {
  int bFrameEnabled;
  int nFrameMax;
  int nNumberMax;  // the graphic number runs 1 … this
  int bPickEnabled;
};
// Characters: frames 0 … 39; dedicated bitmaps: frames 0 … 239 and numbers up to the last
// dedicated bitmap (at least 1), no picker; any other source: no frame, numbers up to 119.
cGraphicSourceRange GraphicSourceRange(int source, int dedicatedCount);
// Whether the graphic can be drawn: a dedicated bitmap must exist.
bool GraphicExists(int source, int number, int dedicatedCount);
// The number of dedicated character bitmaps in the database.
int DedicatedBitmapCount();

// The graphic source combo's labels ("ブロック" … "専用bmp").
extern const char* const g_GraphicSourceLabels[];

// A page's graphic and mark controls by role, for the handlers both pages run the same way.
// The page repaints its previews after each.
struct cGraphicCtrls {
  cComboCtrl<char>& source;
  cEditValCtrl<int16_t>& graphic;
  cEditValCtrl<int16_t>& frame;
  cComboCtrl<char>& markDisplay;
  cEditValCtrl<int16_t>& mark;
  std::vector<cCtrlGroup<cButtonCtrl>>& buttons;  // holds the two picker buttons
  cWindow* page;

  // A new graphic source: the frame's and the number's ranges and the graphic picker button
  // (nothing while the combo is disabled).
  void OnGraphicSource();
  // The graphic picker over the source's sheet; the picked number into the edit.
  void OnGraphicPick();
  // The mark's number and picker only while the mark is shown (nothing while disabled).
  void OnMarkDisplay();
  // The picker over the marks; the picked mark into the edit.
  void OnMarkPick();
};

// The graphic controls of a page that names them kGraphicSource, kGraphic, kFrame, kMarkDisplay
// and kMark and holds the picker buttons in m_Buttons.
template <class Page>
cGraphicCtrls GraphicCtrlsOf(Page& page) {
  return {page.ComboAt(Page::kGraphicSource), page.EditAt(Page::kGraphic), page.EditAt(Page::kFrame),
          page.ComboAt(Page::kMarkDisplay), page.EditAt(Page::kMark), page.m_Buttons, &page};
}

// One of the shared handlers on the page's controls, then the page's previews again.
template <class Page>
void RunGraphicHandler(Page& page, void (cGraphicCtrls::*handler)()) {
  (GraphicCtrlsOf(page).*handler)();
  page.OnPaint();
}
