// The editor's message loop for the window tests: every message through the modeless manager's
// filter (dialog navigation, accelerators, finished sheets), for `ms` milliseconds or until
// `done` holds; whether `done` held (true without a condition).
#pragma once

#include <functional>

class cModelessManager;

namespace pagestest {

bool PumpManaged(cModelessManager& manager, const std::function<bool()>& done, int ms);

}  // namespace pagestest
