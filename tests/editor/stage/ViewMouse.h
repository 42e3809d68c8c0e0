// Real mouse input for the tests of the editing views (stage editor, world map editor), and the
// editor's own message loop for the tests that run it while the hand clicks; the menus and
// tooltips the hand sees.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "editor/app/EditorStartup.h"
#include "editor/framework/EditorState.h"

namespace test {

inline void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// One step of a gesture: the cursor to a screen point, then a button event (0: only the move).
struct MouseStep {
  POINT at;
  DWORD flags;
};

// The steps sent by a worker thread, one every 150 ms, while this thread pumps the messages: a
// control that runs a loop of its own while its button is held (a scroll bar's thumb) gets the
// rest of the gesture too.
inline void RunGesture(const std::vector<MouseStep>& steps) {
  std::atomic<bool> done{false};
  std::thread sender([&] {
    for (const MouseStep& step : steps) {
      SendMouse(step.at, step.flags);
      Sleep(150);
    }
    done = true;
  });
  while (!done) {
    PumpMessages();
    Sleep(5);
  }
  sender.join();
  for (int i = 0; i < 20; ++i) {
    PumpMessages();
    Sleep(10);
  }
}

// A left press at a screen point of `window` whose move into the point is handled before the
// press while the button already reads as down (the order in which a press that comes with its
// move may arrive): the move is posted, which goes before the input in the queue.
inline void PressAfterItsMove(HWND window, POINT screen) {
  SendMouse(screen, MOUSEEVENTF_LEFTDOWN);
  POINT client = screen;
  ScreenToClient(window, &client);
  PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
  for (int i = 0; i < 30; ++i) {
    PumpMessages();
    Sleep(10);
  }
  SendMouse(screen, MOUSEEVENTF_LEFTUP);
  for (int i = 0; i < 30; ++i) {
    PumpMessages();
    Sleep(10);
  }
}

// The user's hand while the editor runs as it does for a user: its own message loop with the idle
// pass (the application active), the hand on a second thread sending real input and waiting for
// what it sees. The loop ends when the hand is done.
inline void RunEditorLoopWith(const std::function<void()>& hand) {
  const DWORD loop = GetCurrentThreadId();
  const int active = g_nApplicationActive;
  g_nApplicationActive = 1;
  std::thread user([&] {
    hand();
    PostThreadMessageA(loop, WM_QUIT, 0, 0);
  });
  RunMessageLoop();
  user.join();
  g_nApplicationActive = active;
}

// A tooltip window shown on the screen (of any window of the program), or null.
inline HWND ShownToolTip() {
  for (HWND tip = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); tip;
       tip = FindWindowExA(nullptr, tip, "tooltips_class32", nullptr))
    if (IsWindowVisible(tip)) return tip;
  return nullptr;
}

// The popup menu shown within `ms`, or null.
inline HWND WaitForMenu(int ms = 3000) {
  for (int waited = 0; waited < ms; waited += 10) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) return menu;
    Sleep(10);
  }
  return nullptr;
}

inline void WaitMenuGone() {
  for (int i = 0; i < 300; ++i) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    Sleep(10);
  }
}

// Clicks the item of the shown popup menu with the left button; Escape closes it without a
// command (id 0). Whether the item was found.
inline bool ChooseMenuItem(HMENU menu, UINT id) {
  bool found = false;
  if (id == 0) {
    PressKey(VK_ESCAPE);
    found = true;
  }
  for (int i = 0; !found && i < GetMenuItemCount(menu); ++i) {
    RECT item = {};
    if (GetMenuItemID(menu, i) != id || !GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item)) continue;
    const POINT centre = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    SendMouse(centre, 0);
    Sleep(100);
    SendMouse(centre, MOUSEEVENTF_LEFTDOWN);
    Sleep(50);
    SendMouse(centre, MOUSEEVENTF_LEFTUP);
    found = true;
  }
  WaitMenuGone();
  return found;
}

}  // namespace test
