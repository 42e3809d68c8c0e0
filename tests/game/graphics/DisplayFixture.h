// A 640 x 480 game window with a fresh report log, for the tests that open the display.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/MainWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"
#include "foundation/WindowTestSupport.h"
#include "game/graphics/Display.h"
#include "game/graphics/DisplayReport.h"

namespace test {

// Gives a test its own window, folder and report file, and resets the process-wide display
// settings afterwards. SetUp opens no display: the test calls one of the two Open methods, which
// differ only in the first argument to DDInit, and has to check the result itself.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitErrorLog(0, "");
    m_Report = m_Dir.File("Report_Game.txt");
    // A failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_EQ(1, InitReportLog(m_Report.c_str()));
    m_Window.SetLayout(640, 480, 100, 100, 640, 480, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                       0);
    ASSERT_TRUE(m_Window.Create("display"));
    g_hMainWnd = m_Window.m_hWnd;
  }
  void TearDown() override {
    // Members are destroyed after TearDown, so the display is released while its window and folder
    // still exist.
    DDReleaseAll();
    DDSimulateDeviceLoss(0);
    SetDDIVersionOverride(-1);
    InitErrorLog(0, "");
    g_hMainWnd = nullptr;
  }

  bool OpenDirect3D(int bpp = 32) {
    return DDInit(1, m_Window.m_hWnd, 640, 480, bpp, 0, 1, 1, 60, 0, m_Surfaces, m_Definitions, m_nCount);
  }
  bool OpenDirectDraw(int bpp = 32) {
    return DDInit(0, m_Window.m_hWnd, 640, 480, bpp, 0, 1, 1, 60, 0, m_Surfaces, m_Definitions, m_nCount);
  }
  // Switches the error-check log on into the test folder.
  std::string EnableErrorLog() {
    std::string path = m_Dir.File("EC_Game.txt");
    InitErrorLog(1, path.c_str());
    return path;
  }
  std::vector<std::string> ReportLines() const { return ReadLines(m_Report); }
  // Matches whole lines only, and reads the file again on each call.
  bool ReportHas(const std::string& line) const {
    for (const std::string& l : ReportLines())
      if (l == line) return true;
    return false;
  }

  TempDir m_Dir;
  std::string m_Report;
  TestTopWindow m_Window;
  DDSURFACEDATA* m_Surfaces = nullptr;
  DDSURFACEDEF* m_Definitions = nullptr;
  int m_nCount = 0;
};

}  // namespace test
