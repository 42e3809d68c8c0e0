// The editor's message loop for the tests of its sheets and windows.
#pragma once

#include <windows.h>

#include <functional>

#include "SheetTestInput.h"
#include "editor/framework/EditorState.h"
#include "foundation/ModelessManager.h"

namespace test {

// The editor's loop: every message passes the manager's filter before it is dispatched; until
// `done` holds or `ms` have passed (without a condition: the whole time). Whether it held.
inline bool Pump(const std::function<bool()>& done, int ms = 3000) {
  return PumpManaged(g_ModelessManager, done, ms);
}

}  // namespace test
