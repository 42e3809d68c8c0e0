#include "game/model/GameWindow.h"

namespace {
cGameWindow::MessageProc s_MessageProc = nullptr;
}

LRESULT cGameWindow::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (s_MessageProc) return s_MessageProc(hWnd, message, wParam, lParam);
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

void cGameWindow::SetMessageProc(MessageProc proc) { s_MessageProc = proc; }
