// Real mouse input for the tests of the editing views (stage editor, world map editor).
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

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

inline void SendMouse(POINT at, DWORD flags) {
  SetCursorPos(at.x, at.y);
  if (!flags) return;
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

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

}  // namespace test
