// Concrete top-level windows for tests, made the way the programs make theirs: one live
// instance per class, reached by the class's static window procedure.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/Window.h"

namespace test {

template <int N>
class TopWindowOf : public cTopWindow {
 public:
  TopWindowOf() {
    s_lpInstance = this;
    Init(0, nullptr, nullptr);
    m_lpStaticProc = &TopWindowOf::StaticProc;
  }
  ~TopWindowOf() override {
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    if (s_lpInstance == this) s_lpInstance = nullptr;
  }

  // Registers the class once and creates the window with the layout (shown, not activated).
  bool Create(const char* title = "test", DWORD exStyle = 0) {
    static const std::string className = "TarvixTestTopWindow" + std::to_string(N);
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = m_lpStaticProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      wc.lpszClassName = className.c_str();
      registered = RegisterClassA(&wc) != 0;
    }
    if (!CreateTopWindow(className.c_str(), title, exStyle)) return false;
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    UpdateWindow(m_hWnd);
    return true;
  }

  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    WndProc(hWnd, message, wParam, lParam);
    CountButtons();
    if (message == WM_CLOSE) {
      ++m_nCloseRequests;
      return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
  }
  LRESULT OnCreate(WPARAM, LPARAM) override {
    ++m_nCreateCalls;
    return 0;
  }
  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    ++m_nCommandCalls;
    if (m_bSendCommandFromCommand)
      m_nNestedResult = static_cast<int>(SendMessageA(m_hWnd, WM_COMMAND, wParam + 100, lParam));
  }
  void OnMouseMove(WPARAM, LPARAM) override { ++m_nMouseMoves; }
  // Adds what the last update of the mouse state reported to the counts below.
  void CountButtons() {
    m_nPressedSeen += m_Mouse.bLeftPressed;
    m_nReleasedSeen += m_Mouse.bLeftReleased;
    m_nRightPressedSeen += m_Mouse.bRightPressed;
    m_nRightReleasedSeen += m_Mouse.bRightReleased;
  }

  int m_nCreateCalls = 0;
  int m_nCommandCalls = 0;
  int m_nNestedResult = -1;
  int m_nMouseMoves = 0;
  int m_nCloseRequests = 0;
  int m_nPressedSeen = 0;   // messages after which the left button counted as pressed
  int m_nReleasedSeen = 0;  // ... as released
  int m_nRightPressedSeen = 0;  // the same for the right button (the message mapping's updates and
  int m_nRightReleasedSeen = 0; // the ones counted with CountButtons)
  bool m_bSendCommandFromCommand = false;

 private:
  static LRESULT CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return DefWindowProcA(hWnd, message, wParam, lParam);
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  static inline TopWindowOf* s_lpInstance = nullptr;
};

using TestTopWindow = TopWindowOf<0>;
using SecondTopWindow = TopWindowOf<1>;

}  // namespace test
