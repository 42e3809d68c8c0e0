// The editor's message loop for the tests of its sheets and windows.
#pragma once

#include <windows.h>

#include <functional>

#include "editor/app/EditorState.h"
#include "foundation/ModelessManager.h"

namespace test {

// The editor's loop: every message passes the manager's filter before it is dispatched; until
// `done` holds or `ms` have passed (without a condition: the whole time). Whether it held.
inline bool Pump(const std::function<bool()>& done, int ms = 3000) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (g_ModelessManager.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done && done()) return true;
    if (static_cast<int>(GetTickCount() - end) >= 0) return done ? done() : true;
    Sleep(5);
  }
}

}  // namespace test
