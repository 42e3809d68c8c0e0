// A plain top-level window of the test thread that stands in for the main window.
#pragma once

#include <windows.h>

namespace test {

class MainWindowStandIn {
 public:
  MainWindowStandIn();
  ~MainWindowStandIn();
  HWND Handle() const { return m_hWnd; }
  // Removes the queued WM_CLOSE messages of the window and counts them.
  int TakeCloseRequests();

 private:
  HWND m_hWnd = nullptr;
};

}  // namespace test
