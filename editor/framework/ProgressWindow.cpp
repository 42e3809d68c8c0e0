/*
 * Shows a message window while long work blocks the thread, with one global pointer holding the
 * live window. ShowProgress replaces what stands there, creates the window modeless and paints it
 * before returning; CloseProgress deletes it, and the destructor ends the window.
 */
#include "editor/framework/ProgressWindow.h"

#include "editor/framework/SafeDelete.h"
#include "foundation/MessageBoxes.h"
#include "resources/SharedDialogIds.h"

cProgressWindow* g_pProgressWindow = nullptr;

cProgressWindow::cProgressWindow(cWindow* parent, cModelessManager* manager, const char* message,
                                 const char* caption, const cPlacement& placement)
    : m_strMessage(message ? message : ""), m_strCaption(caption ? caption : "") {
  cInstanceProc<cProgressWindow>::Bind(this);
  Init(IDD_PROGRESS, parent, 0, manager);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  placement.ApplyTo(*this);
}

cProgressWindow::~cProgressWindow() {
  // Ended before Unbind, so the instance binding still stands while the window closes.
  End(0);
  cInstanceProc<cProgressWindow>::Unbind(this);
}

void cProgressWindow::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  SetWindowTextA(m_hWnd, m_strCaption.c_str());
  SetDlgItemTextA(m_hWnd, IDC_PROGRESS_TEXT, m_strMessage.c_str());
  m_bInitialised = 1;
}

LRESULT cProgressWindow::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  return message == WM_INITDIALOG ? TRUE : result;
}

void ShowProgress(cWindow* parent, cModelessManager* manager, const char* message, const char* caption,
                  const cWindow* anchor, int centre, int waitCursor) {
  // The old window goes first: its end enables the other windows before the new one disables them.
  SafeDelete(&g_pProgressWindow);
  g_pProgressWindow =
      new (std::nothrow) cProgressWindow(parent, manager, message, caption, cPlacement::OnWindow(anchor, centre));
  // The nothrow new gives null on failure, so the pointer is tested before use.
  if (!g_pProgressWindow) {
    OutOfMemoryClose();
    return;
  }
  if (waitCursor == 1) SetCursor(LoadCursor(nullptr, IDC_WAIT));
  g_pProgressWindow->CreateModeless(kModalDisableOthers, 1);
  const HWND shown = g_pProgressWindow->m_hWnd;
  // Without a window the object stays in g_pProgressWindow until CloseProgress or the next
  // ShowProgress deletes it.
  if (!shown) return;
  SetDlgItemTextA(shown, IDC_PROGRESS_TEXT, g_pProgressWindow->m_strMessage.c_str());
  // The work that follows keeps the thread busy: the message is painted now.
  UpdateWindow(shown);
}

void CloseProgress() {
  SafeDelete(&g_pProgressWindow);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}
