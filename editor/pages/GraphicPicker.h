// The graphic picker ("グラフィック", dialog 276): one picker sheet of 8 x 15 cells of 32 x 32
// pixels; the cell under the mouse is framed in white, a click returns its number. The record
// pages, the animation pages and the command dialogs open it from their "一覧" buttons.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editor/framework/PictureCtrl.h"
#include "foundation/Dialog.h"

class cControl;

// Picker sheets: blocks, characters, items, shots, marks.
enum PickerSheet { kPickBlocks = 0, kPickCharas, kPickItems, kPickShots, kPickMarks, kPickerSheets };
constexpr int kPickerCell = 32;
constexpr int kPickerRows = 15;
constexpr int kPickerWidth = 256;
constexpr int kPickerHeight = 480;

// The cell under a point of the canvas: columns of fifteen cells, numbered down each column.
int PickerCellAt(int x, int y);

class cGraphicPicker : public cDialog {
 public:
  cGraphicPicker(WORD templateId, cWindow* parent, cModelessManager* manager, const cControl* anchor);
  ~cGraphicPicker() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The sheet, the frame round the cell under the recorded cursor, copied to the canvas.
  void DrawCanvas();

  int m_nSheet;
  int16_t* m_lpResult;
  int m_nCell = 0;
  POINT m_Cursor = {0, 0};  // client coordinates, recorded only while inside the client area
  cPictureCtrl m_Canvas;
};

// The live picker (null when none).
extern cGraphicPicker* g_pGraphicPicker;

// Runs the picker on `sheet` centred on the anchor control (the caller's button), modally,
// leaving the other windows as they are. 1 when a cell was clicked (its number written to
// *result), 0 when it was closed (*result untouched).
int RunGraphicPicker(int16_t* result, int sheet, cWindow* parent, const cControl* anchor);
// The picker of a graphic kind as the record pages' graphic-kind combos list them: blocks,
// characters, items and shots open their sheets; a dedicated bitmap (4) or any other kind opens
// nothing and returns 0.
int PickGraphic(int16_t* result, int graphicKind, cWindow* parent, const cControl* anchor);
