/*
 * Keeps the graphic and mark controls consistent with the selected graphic source and mark
 * display. GraphicSourceRange turns a source into limits, the combo handlers apply them, and the
 * pick handlers copy a chosen cell number into an edit.
 */
#include "editor/pages/GraphicCtrls.h"

#include "editor/pages/GraphicPicker.h"
#include "model/Block.h"
#include "model/Database.h"
#include "model/GraphicSource.h"
#include "resources/RecordPageIds.h"

namespace {

constexpr int kSheetCells = 119;

}  // namespace

const char* const g_GraphicSourceLabels[] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};

// The dedicated count includes entry 0, which cannot be chosen: a count of 5 gives numbers 1 to 4,
// while counts 0, 1 and 2 all give a maximum of 1.
cGraphicSourceRange GraphicSourceRange(int source, int dedicatedCount) {
  if (source == kGraphicChara) return {1, 39, kSheetCells, 1};
  // Without a dedicated bitmap past entry 0 the number stays at 1 (nothing is drawn for it).
  if (source == kGraphicCharaExc) return {1, 239, dedicatedCount - 1 > 1 ? dedicatedCount - 1 : 1, 0};
  return {0, 0, kSheetCells, 1};
}

bool GraphicExists(int source, int number, int dedicatedCount) {
  if (number <= 0) return false;
  return source != kGraphicCharaExc || number < dedicatedCount;
}

int DedicatedBitmapCount() { return static_cast<int>(g_Database.m_vCharaExcBmp.size()); }

void cGraphicCtrls::OnGraphicSource() {
  if (!source.IsEnabled()) return;
  const cGraphicSourceRange range = GraphicSourceRange(source.GetSelData(), DedicatedBitmapCount());
  frame.Enable(range.bFrameEnabled);
  if (range.bFrameEnabled) {
    // The range goes in before the value is read and written back, so the value passes through the
    // control again under the new limits.
    frame.SetRange(0, static_cast<int16_t>(range.nFrameMax));
    frame.SetValue(frame.ReadValue());
  }
  graphic.SetRange(1, static_cast<int16_t>(range.nNumberMax));
  graphic.SetValue(graphic.ReadValue());
  EnableCtrl(buttons, IDC_BP_GRAPHIC_PICK, range.bPickEnabled);
}

void cGraphicCtrls::OnGraphicPick() {
  // Reaches the edit only if a cell was clicked; a source without a sheet returns 0 and changes
  // nothing.
  int16_t picked = graphic.ReadValue();
  if (PickGraphic(&picked, source.GetSelData(), page, FindCtrl(buttons, IDC_BP_GRAPHIC_PICK)))
    graphic.SetValue(picked);
}

void cGraphicCtrls::OnMarkDisplay() {
  if (!markDisplay.IsEnabled()) return;
  const int shown = markDisplay.GetSelData() != kMarkHidden;
  mark.Enable(shown);
  EnableCtrl(buttons, IDC_BP_MARK_PICK, shown);
}

void cGraphicCtrls::OnMarkPick() {
  int16_t picked = mark.ReadValue();
  if (RunGraphicPicker(&picked, kPickMarks, page, FindCtrl(buttons, IDC_BP_MARK_PICK))) mark.SetValue(picked);
}
