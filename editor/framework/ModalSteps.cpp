/*
 * Gives small modal dialogs a shared ending for OK, Cancel and closing.
 */
#include "editor/framework/ModalSteps.h"

#include "foundation/Dialog.h"

namespace {
constexpr WORD kOkId = 1000;
constexpr WORD kCancelId = 1001;
}  // namespace

int EndOnOkCancel(cDialog& dialog, WPARAM wParam) {
  const WORD id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return 0;
  if (id == kOkId) {
    // Stored before End, so the data is already complete when the dialog ends with 1.
    dialog.CtrlsToData();
    dialog.End(1);
    return 1;
  }
  if (id == kCancelId || id == IDCANCEL) {
    dialog.End(0);
    return 1;
  }
  return 0;
}

LRESULT ModalDialogMessage(cDialog& dialog, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = dialog.WndProc(hWnd, message, wParam, lParam);
  // TRUE lets Windows set the default focus, whatever the procedure returned.
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE) {
    dialog.End(0);
    return TRUE;
  }
  return result;
}
