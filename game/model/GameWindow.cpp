#include "game/model/GameWindow.h"

#include "foundation/MainWindow.h"

namespace {
cGameWindow::MessageProc s_MessageProc = nullptr;
}

LRESULT cGameWindow::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The thread that makes the main window carries out the fatal closes found on other threads.
  if (message == WM_CREATE) InstallMainWindowClose();
  if (s_MessageProc) return s_MessageProc(hWnd, message, wParam, lParam);
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

void cGameWindow::SetMessageProc(MessageProc proc) { s_MessageProc = proc; }
