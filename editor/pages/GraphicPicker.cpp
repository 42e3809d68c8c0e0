/*
 * Runs a modal dialog that turns a click on a picture sheet into a cell number. RunGraphicPicker
 * leaves the sheet and result pointer in file-level variables, the constructor copies them, and
 * PickerProc forwards messages to the live picker through g_pGraphicPicker. OnMessage updates the
 * recorded cursor, redraws the canvas and then ends the dialog on a click or a close.
 */
#include "editor/pages/GraphicPicker.h"

#include <new>

#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/SafeDelete.h"
#include "foundation/MessageBoxes.h"
#include "resources/RecordPageIds.h"

cGraphicPicker* g_pGraphicPicker = nullptr;

namespace {
// Handed to the constructor: the sheet and the caller's result (one picker at a time).
int s_nPickSheet = 0;
int16_t* s_lpPickResult = nullptr;

// Returning FALSE tells Windows the message was not processed, which covers messages arriving
// while no picker object exists.
INT_PTR CALLBACK PickerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pGraphicPicker) return FALSE;
  return g_pGraphicPicker->OnMessage(hWnd, message, wParam, lParam);
}
}  // namespace

// Point (40, 70) lies in column 1, row 2, so its cell is 1 * 15 + 2 = 17; the last cell of the
// canvas is 7 * 15 + 14 = 119.
int PickerCellAt(int x, int y) { return (x / kPickerCell) * kPickerRows + y / kPickerCell; }

cGraphicPicker::cGraphicPicker(WORD templateId, cWindow* parent, cModelessManager* manager, const cControl* anchor)
    : cDialog(templateId, parent, 0, manager, anchor, 1), m_nSheet(s_nPickSheet), m_lpResult(s_lpPickResult) {
  g_pGraphicPicker = this;
  m_lpStaticProc = reinterpret_cast<WNDPROC>(&PickerProc);
}

cGraphicPicker::~cGraphicPicker() {
  if (g_pGraphicPicker == this) g_pGraphicPicker = nullptr;
}

void cGraphicPicker::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  // The client area takes the sheet's size; the window is placed on its button again.
  RECT frame = {0, 0, kPickerWidth, kPickerHeight};
  // Converts the wanted client size to an outer size for the dialog's actual styles, so the
  // borders and caption do not cut into the sheet.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)));
  SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceWindow();
  m_Canvas.Attach(this, InitPictureDesc(IDC_GP_CANVAS, kPickerWidth, kPickerHeight));
  // The canvas goes to the client origin because PickerCellAt is fed client coordinates; any
  // offset here would shift the picked cell.
  if (m_Canvas.m_hWnd)
    SetWindowPos(m_Canvas.m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_Canvas.UpdateRect();
  DataToCtrls();
  m_bInitialised = 1;
}

LRESULT cGraphicPicker::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The position comes from the system cursor, not from lParam, so any message can refresh it.
  // Outside the client area the last inside position stays, and so does the framed cell.
  if (m_hWnd) {
    POINT cursor;
    RECT client;
    if (GetCursorPos(&cursor) && ScreenToClient(m_hWnd, &cursor) && ::GetClientRect(m_hWnd, &client) &&
        PtInRect(&client, cursor))
      m_Cursor = cursor;
  }
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  DrawCanvas();
  // The close box and Escape pick nothing.
  if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
    End(0);
    return TRUE;
  }
  if (message == WM_LBUTTONDOWN) {
    if (m_lpResult) *m_lpResult = static_cast<int16_t>(PickerCellAt(m_Cursor.x, m_Cursor.y));
    End(1);
    return TRUE;
  }
  if (message == WM_INITDIALOG) return TRUE;
  return result;
}

void cGraphicPicker::DrawCanvas() {
  if (!m_bInitialised || !m_Canvas.m_hWindowDC || !m_Canvas.m_Bitmap.m_hDC) return;
  cDibBitmap& canvas = m_Canvas.m_Bitmap;
  canvas.Clear(RGB(0, 0, 0));
  if (m_nSheet >= 0 && m_nSheet < kPickerSheets) {
    const cDibBitmap& sheet = g_EditorBitmaps.m_Bitmap[kBmpPickerBlocks + m_nSheet];
    if (sheet.m_hDC) canvas.Blt(0, 0, sheet.m_nWidth, sheet.m_nHeight, &sheet, 0, 0, 0);
  }
  // Cell 17 goes back to column 1, row 2, which puts the frame at (32, 64).
  m_nCell = PickerCellAt(m_Cursor.x, m_Cursor.y);
  const int x = (m_nCell / kPickerRows) * kPickerCell, y = (m_nCell % kPickerRows) * kPickerCell;
  canvas.SetPen(PS_SOLID, 2, RGB(255, 255, 255));
  canvas.FrameRect(x, y, kPickerCell, kPickerCell);
  m_Canvas.Present();
}

int RunGraphicPicker(int16_t* result, int sheet, cWindow* parent, const cControl* anchor) {
  // Both must be set before the picker is built, since its constructor reads them.
  s_lpPickResult = result;
  s_nPickSheet = sheet;
  cGraphicPicker* picker = new (std::nothrow) cGraphicPicker(IDD_GRAPHIC_PICKER, parent, nullptr, anchor);
  if (!picker) {
    OutOfMemoryClose();
    return 0;
  }
  const int code = picker->DoModal(0);
  SafeDelete(&picker);
  return code;
}

int PickGraphic(int16_t* result, int graphicKind, cWindow* parent, const cControl* anchor) {
  // The marks sheet has the same number, 4, as the dedicated bitmap kind, so without this check
  // that kind would open the marks.
  if (graphicKind < kPickBlocks || graphicKind > kPickShots) return 0;
  return RunGraphicPicker(result, graphicKind, parent, anchor);
}
