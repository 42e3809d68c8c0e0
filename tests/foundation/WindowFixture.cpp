/*
 * Keeps a real window on the calling thread, its class registered on the first construction, so
 * that posted close requests stay in that thread's queue until they are counted and taken out.
 */
#include "WindowFixture.h"

namespace test {

MainWindowStandIn::MainWindowStandIn() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TestMainWindow";
    RegisterClassA(&wc);
    registered = true;
  }
  m_hWnd = CreateWindowA("TestMainWindow", "test", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

MainWindowStandIn::~MainWindowStandIn() {
  // A test may already have destroyed the window.
  if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

int MainWindowStandIn::TakeCloseRequests() {
  int count = 0;
  MSG msg;
  while (PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) ++count;
  return count;
}

}  // namespace test
