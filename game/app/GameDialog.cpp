/*
 * Lets the base window procedure see every message first, then reduces the outcome to 1 or 0 for
 * the dialog procedure.
 */
#include "game/app/GameDialog.h"

cGameDialog::cGameDialog(WORD templateId, cWindow* parent, cModelessManager* manager) {
  Init(templateId, parent, 1, manager);
}

LRESULT cGameDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs before the switch, so the base class also sees WM_DESTROY and WM_CLOSE, though its result
  // is dropped for both.
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      return 1;
    case WM_CLOSE:
      End(0);
      return 1;
    default:
      return result ? 1 : 0;
  }
}
