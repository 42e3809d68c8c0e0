/*
 * Drains the thread's message queue, then tests the condition and deadline, sleeping briefly
 * between rounds.
 */
#include "ManagedLoop.h"

#include <windows.h>

#include "foundation/ModelessManager.h"

namespace pagestest {

bool PumpManaged(cModelessManager& manager, const std::function<bool()>& done, int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (manager.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done && done()) return true;
    // The signed difference keeps the deadline right when the tick count wraps past zero.
    if (static_cast<int>(GetTickCount() - end) >= 0) return done ? done() : true;
    Sleep(5);
  }
}

}  // namespace pagestest
