/*
 * Lets the user edit one value in a small dialog placed by a cPlacement. The constructor sets up
 * the window, OnInitDialog prepares the input, and OnCommand ends the dialog with 1 after a
 * successful store or 0 on cancel; OnMessage supplies the return values for opening and closing.
 */
#include "editor/framework/InputBox.h"

#include "foundation/Control.h"
#include "resources/SharedDialogIds.h"

cPlacement cPlacement::AtPoint(int x, int y) {
  cPlacement placement;
  placement.x = x;
  placement.y = y;
  return placement;
}

// A null control leaves a null handle rather than failing; the same holds for a null window in
// OnWindow.
cPlacement cPlacement::OnControl(const cControl* control, int centre) {
  cPlacement placement;
  placement.hOwnerCtrl = control ? control->m_hWnd : nullptr;
  placement.bCentre = centre;
  return placement;
}

cPlacement cPlacement::OnWindow(const cWindow* window, int centre) {
  cPlacement placement;
  placement.hOwnerWnd = window ? window->m_hWnd : nullptr;
  placement.bCentre = centre;
  return placement;
}

void cPlacement::ApplyTo(cWindow& window) const {
  window.m_nInitX = x;
  window.m_nInitY = y;
  window.m_hPlaceOwnerCtrl = hOwnerCtrl;
  window.m_hPlaceOwnerWnd = hOwnerWnd;
  window.m_bPlaceCentre = bCentre;
}

cInputBox::cInputBox(WORD templateId, cWindow* parent, cModelessManager* manager, const char* title,
                     const cPlacement& placement)
    : m_strTitle(title ? title : "") {
  Init(templateId, parent, 0, manager);
  // The template gives the size; the limits only keep the system from shrinking it.
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kNoStatusBar, 0, 0);
  placement.ApplyTo(*this);
}

void cInputBox::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  SetWindowTextA(m_hWnd, m_strTitle.c_str());
  AttachInput();
  DataToCtrls();
  // Selects up to the first 99 characters, so typing replaces the shown text; it follows
  // DataToCtrls so that there is text to select.
  SendDlgItemMessageA(m_hWnd, IDC_INPUT_EDIT, EM_SETSEL, 0, 99);
  m_bInitialised = 1;
}

void cInputBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  if (HIWORD(wParam) != BN_CLICKED) return;
  switch (LOWORD(wParam)) {
    case IDC_INPUT_OK:
      // When StoreInput returns 0 the dialog stays open for another try.
      if (StoreInput()) End(1);
      break;
    case IDC_INPUT_CANCEL:
    case IDCANCEL:  // Escape
      End(0);
      break;
    default:
      break;
  }
}

LRESULT cInputBox::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The base procedure sees each message first; the switch then only replaces its result or ends
  // the dialog.
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;  // the system gives the edit the focus
    case WM_CLOSE:
      End(0);
      return TRUE;
    default:
      return result;
  }
}
