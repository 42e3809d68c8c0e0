// The mouse state of a window's drawing area, driven by the real cursor and buttons.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "foundation/ButtonLog.h"
#include "foundation/Window.h"

namespace {

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Moves the cursor and waits until the system reports it there.
void MoveCursor(int x, int y) {
  SetCursorPos(x, y);
  for (int i = 0; i < 100; ++i) {
    POINT p;
    GetCursorPos(&p);
    if (p.x == x && p.y == y) break;
    Sleep(10);
  }
  PumpMessages();
}

void SendLeftButton(bool down) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof input);
  Sleep(50);
  PumpMessages();
}

TEST(WindowMouse, StateFollowsTheCursorOnlyOverTheDrawingArea) {
  cButtonLog log;
  test::TestTopWindow window;
  // One toolbar row above a 200 x 100 drawing area.
  window.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP, 0, 1, kNoStatusBar, 0, 0);
  // Away from the windows other tests open, and above them.
  const int left = 1000, top = 800;
  window.m_nX = left;
  window.m_nY = top;
  ASSERT_TRUE(window.Create("mouse", WS_EX_TOPMOST));
  SetForegroundWindow(window.m_hWnd);
  PumpMessages();

  MoveCursor(left + 30, top + 28 + 40);
  ASSERT_EQ(1, window.UpdateMouse(0, kMouseAll));
  EXPECT_EQ(30, window.m_Mouse.x);
  EXPECT_EQ(40, window.m_Mouse.y);
  EXPECT_EQ(left + 30, window.m_nCursorScreenX);
  EXPECT_EQ(top + 68, window.m_nCursorScreenY);

  MoveCursor(left + 50, top + 10);  // over the toolbar row
  PumpMessages();
  EXPECT_EQ(0, window.UpdateMouse(0, kMouseAll));
  EXPECT_EQ(30, window.m_Mouse.x) << "unchanged outside the drawing area";
  EXPECT_EQ(40, window.m_Mouse.y);
  MoveCursor(left + 250, top + 60);  // right of the window
  EXPECT_EQ(0, window.UpdateMouse(0, kMouseAll));
  EXPECT_EQ(1, window.UpdateMouse(1, kMouseAll)) << "anywhere";
  EXPECT_EQ(250, window.m_Mouse.x);

  MoveCursor(left + 20, top + 28 + 20);
  window.UpdateMouse(0, kMouseAll);
  // The button messages reach the window, whose message mapping updates the state: exactly
  // one update sees the press and one the release.
  window.m_nPressedSeen = window.m_nReleasedSeen = 0;
  SendLeftButton(true);
  EXPECT_EQ(1, window.m_Mouse.bLeftDown);
  EXPECT_EQ(1, window.m_nPressedSeen);
  EXPECT_EQ(0, window.m_nReleasedSeen);
  window.UpdateMouse(0, kMouseAll);
  EXPECT_EQ(0, window.m_Mouse.bLeftPressed);
  SendLeftButton(false);
  EXPECT_EQ(0, window.m_Mouse.bLeftDown);
  EXPECT_EQ(1, window.m_nPressedSeen);
  EXPECT_EQ(1, window.m_nReleasedSeen);
  window.UpdateMouse(0, kMouseAll);
  EXPECT_EQ(0, window.m_Mouse.bLeftReleased);
}

}  // namespace
