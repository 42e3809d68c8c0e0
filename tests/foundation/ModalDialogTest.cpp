// Real dialogs from the test template: a modal run with bound controls and its own scroll bars,
// a modeless dialog in the window registry, and the system's save dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DialogTestSupport.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "foundation/Dialog.h"
#include "foundation/FileDialogs.h"
#include "foundation/ModelessManager.h"

namespace {

using test::TestDialog;

std::string ItemText(HWND dialog, int id) {
  char buffer[256] = "";
  GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// A child's rectangle in its parent's client area, as left, top, right, bottom.
std::vector<LONG> ClientRectOf(HWND child, HWND parent) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// A shown top-level window listed in the registry, away from the dialogs.
void CreateRegistered(test::TestTopWindow& window, cModelessManager& manager, int x, int y) {
  window.SetLayout(100, 50, 10, 10, 1000, 1000, WS_POPUP, 0, 0, kNoStatusBar, 0, 0);
  window.m_nX = x;
  window.m_nY = y;
  ASSERT_TRUE(window.Create("registered"));
  manager.AddWindow(&window);
}

// Stands under the framework's subclass of the vertical bar and counts what is passed on.
WNDPROC s_BarProc = nullptr;
int s_nRightUpsPassedOn = 0;
int s_nRightDownsPassedOn = 0;
LRESULT CALLBACK CountingBarProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONUP) ++s_nRightUpsPassedOn;
  if (message == WM_RBUTTONDOWN) ++s_nRightDownsPassedOn;
  return CallWindowProcA(s_BarProc, hWnd, message, wParam, lParam);
}

// Stands under the first control and notes its focus moves, "set" and "kill".
WNDPROC s_FirstProc = nullptr;
std::vector<std::string> s_FocusMoves;
LRESULT CALLBACK FocusNotingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) s_FocusMoves.push_back("set");
  if (message == WM_KILLFOCUS) s_FocusMoves.push_back("kill");
  return CallWindowProcA(s_FirstProc, hWnd, message, wParam, lParam);
}

// A modal run of the test dialog with both of its own scroll bars: the script runs while the
// dialog is up, then the run ends with 7.
class ModalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScrollBarIds(IDC_TEST_HSCROLL, IDC_TEST_VSCROLL);
    dialog.m_lpManager = &manager;
    dialog.SetLayout(300, 200, 100, 100, 640, 480, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0,
                     kScrollHorizontal | kScrollVertical);
    dialog.m_nInitX = 40;
    dialog.m_nInitY = 50;
  }
  void TearDown() override { SetScrollBarIds(0, 0); }

  int Run(std::function<void(TestDialog&)> script, int flags = 0) {
    bool ran = false;
    dialog.script = [&](TestDialog& d) {
      ran = true;
      if (d.m_hWnd)
        script(d);
      else
        ADD_FAILURE() << "the script runs without a window";
      d.End(7);
    };
    const int result = dialog.DoModal(flags);
    EXPECT_TRUE(ran);
    return result;
  }

  cModelessManager manager;
  TestDialog dialog;
};

TEST_F(ModalDialogTest, ControlsAreAttachedByIdWithTheDialogsOwnBarsFirst) {
  EXPECT_EQ(7, Run([](TestDialog& d) {
    HWND h = d.m_hWnd;
    EXPECT_EQ(5, d.CtrlCount());
    EXPECT_EQ(&d.m_HScroll, d.CtrlAt(0));
    EXPECT_EQ(&d.m_VScroll, d.CtrlAt(1));
    EXPECT_EQ(GetDlgItem(h, IDC_TEST_TEXT), d.edit.m_hWnd);
    EXPECT_EQ(GetDlgItem(h, IDC_TEST_COMBO), d.combo.m_hWnd);
    EXPECT_EQ(GetDlgItem(h, IDC_TEST_LIST), d.list.m_hWnd);
    EXPECT_EQ(GetDlgItem(h, IDC_TEST_VSCROLL), d.m_VScroll.m_hWnd);
    EXPECT_EQ(h, d.edit.m_hDlg);
    EXPECT_EQ(kCtrlScrollBar, d.m_VScroll.m_nType);
    const std::vector<LONG> editRect = ClientRectOf(d.edit.m_hWnd, h);
    d.edit.UpdateRect();
    EXPECT_EQ(editRect[0], d.edit.m_nClientX) << "position in the client area";
    EXPECT_EQ(editRect[1], d.edit.m_nClientY);
  }));
}

TEST_F(ModalDialogTest, TheLayoutGivesClientSizePositionAndBarPlaces) {
  const int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
  Run([&](TestDialog& d) {
    HWND h = d.m_hWnd;
    // The layout's client size, the initial position, the bars at the drawing area's edges.
    RECT client;
    GetClientRect(h, &client);
    EXPECT_EQ(300 + vbar, client.right);
    EXPECT_EQ(200 + hbar, client.bottom);
    RECT window;
    GetWindowRect(h, &window);
    EXPECT_EQ(40, window.left);
    EXPECT_EQ(50, window.top);
    EXPECT_EQ((std::vector<LONG>{300, 0, 300 + vbar, 200}), ClientRectOf(d.m_VScroll.m_hWnd, h));
    EXPECT_EQ((std::vector<LONG>{0, 200, 300, 200 + hbar}), ClientRectOf(d.m_HScroll.m_hWnd, h));
  });
}

TEST_F(ModalDialogTest, DataGoesToTheControlsAndBack) {
  Run([](TestDialog& d) {
    HWND h = d.m_hWnd;
    EXPECT_EQ("hello", ItemText(h, IDC_TEST_TEXT));
    EXPECT_EQ(1, SendDlgItemMessageA(h, IDC_TEST_COMBO, CB_GETCURSEL, 0, 0));
    SetDlgItemTextA(h, IDC_TEST_TEXT, "changed");
    SendDlgItemMessageA(h, IDC_TEST_COMBO, CB_SETCURSEL, 2, 0);
    d.CtrlsToData();
    EXPECT_EQ("changed", d.text);
    EXPECT_EQ(2, d.choice);
    d.text = "again";
    d.choice = 0;
    d.DataToCtrls();
    EXPECT_EQ("again", ItemText(h, IDC_TEST_TEXT));
    EXPECT_EQ(0, SendDlgItemMessageA(h, IDC_TEST_COMBO, CB_GETCURSEL, 0, 0));
  });
}

TEST_F(ModalDialogTest, TheRegistrysWindowsAreHiddenAndDisabledWhileItRuns) {
  test::TestTopWindow other;
  CreateRegistered(other, manager, 900, 700);
  EXPECT_EQ(7, Run(
                   [&](TestDialog&) {
                     // The registry's windows while a dialog with flags 2 and 4 runs.
                     EXPECT_FALSE(IsWindowVisible(other.m_hWnd));
                     EXPECT_FALSE(IsWindowEnabled(other.m_hWnd));
                   },
                   kModalHideOthers | kModalDisableOthers));
  EXPECT_TRUE(IsWindowVisible(other.m_hWnd)) << "shown again";
  EXPECT_TRUE(IsWindowEnabled(other.m_hWnd)) << "enabled again";
}

TEST_F(ModalDialogTest, KeysScrollByPageAndLineAndEveryScrollIsOfferedToTheControls) {
  Run([](TestDialog& d) {
    HWND h = d.m_hWnd;
    // Page Down scrolls one page and repaints; at the end of the range it changes nothing.
    d.m_VScroll.SetRange(0, 100, 30);
    auto scrollBy = [&](UINT message, WPARAM key) {
      ValidateRect(h, nullptr);
      d.Pump();
      const int before = d.paints;
      SendMessageA(h, message, key, 0);
      d.Pump();
      return d.paints - before;
    };
    EXPECT_EQ(1, scrollBy(kHookKeyMessage, VK_NEXT));
    EXPECT_EQ(30, d.m_VScroll.GetPos());
    EXPECT_EQ(1, scrollBy(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(31, d.m_VScroll.GetPos());
    d.m_VScroll.SetPos(71);  // the last position of a 30-line page in 0..100
    EXPECT_EQ(0, scrollBy(WM_KEYDOWN, VK_NEXT)) << "no repaint without a change";
    EXPECT_EQ(71, d.m_VScroll.GetPos());
    EXPECT_EQ(1, scrollBy(WM_KEYDOWN, VK_PRIOR));
    EXPECT_EQ(41, d.m_VScroll.GetPos());
    d.m_HScroll.SetRange(0, 10, 4);
    EXPECT_EQ(1, scrollBy(WM_KEYDOWN, VK_END));
    EXPECT_EQ(4, d.m_HScroll.GetPos());
    EXPECT_EQ(1, scrollBy(WM_KEYDOWN, VK_LEFT));
    EXPECT_EQ(3, d.m_HScroll.GetPos());
    // Every scroll message is offered to the controls; keys reach every control of a modal dialog.
    EXPECT_EQ((std::vector<int>{SB_PAGEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_LINEUP}),
              d.list.scrollCodes);
    EXPECT_TRUE(d.list.SawKey(VK_NEXT));
    EXPECT_TRUE(d.list.SawKey(VK_LEFT));
  });
}

TEST_F(ModalDialogTest, ARightClickOnTheFrameworksBarIsSwallowed) {
  s_nRightUpsPassedOn = 0;
  s_nRightDownsPassedOn = 0;
  dialog.beforeInit = [](HWND h) {
    s_BarProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(GetDlgItem(h, IDC_TEST_VSCROLL), GWLP_WNDPROC,
                                                             reinterpret_cast<LONG_PTR>(&CountingBarProc)));
  };
  Run([](TestDialog& d) {
    // Other messages pass on.
    SendMessageA(d.m_VScroll.m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(0, SendMessageA(d.m_VScroll.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(2, 2)));
    EXPECT_EQ(0, s_nRightUpsPassedOn);
    EXPECT_EQ(1, s_nRightDownsPassedOn);
  });
}

// Once shown and active the dialog asks for the keys again: the focus leaves its first control
// and comes back to it, and the control's leave handler does not run for that move.
TEST_F(ModalDialogTest, OnceShownActiveTheFirstControlTakesTheFocusAgainWithoutItsLeaveHandler) {
  test::RecordingControl leave(kCtrlTextEdit, IDC_TEST_TEXT);
  EXPECT_EQ(7, Run([&leave](TestDialog& d) {
    // The script runs from a message posted before the dialog was shown: the request the
    // showing posts comes after it.
    const HWND first = d.edit.m_hWnd;
    ASSERT_EQ(first, GetFocus()) << "the dialog starts with the focus on its first control";
    d.WatchFirst(&leave);
    s_FocusMoves.clear();
    s_FirstProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FocusNotingProc)));
    d.PumpUntil([] { return s_FocusMoves.size() >= 2; }, 3000);
    d.Pump();
    SetWindowLongPtrA(first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_FirstProc));
    EXPECT_EQ(d.m_hWnd, GetActiveWindow());
    EXPECT_EQ((std::vector<std::string>{"kill", "set"}), s_FocusMoves);
    EXPECT_EQ(first, GetFocus());
    EXPECT_TRUE(std::find(leave.calls.begin(), leave.calls.end(), "killfocus") == leave.calls.end())
        << "the leave handler ran";
  }));
}

TEST_F(ModalDialogTest, ASecondRunIsRefusedWhileTheWindowExistsAndTheObjectRunsAgainAfter) {
  EXPECT_EQ(7, Run([](TestDialog& d) {
    HWND h = d.m_hWnd;
    // Refused, and changes nothing.
    EXPECT_EQ(0, d.DoModal(0));
    EXPECT_EQ(h, d.m_hWnd);
    EXPECT_EQ(5, d.CtrlCount());
    EXPECT_EQ(1, d.initCalls);
  }));
  EXPECT_EQ(nullptr, dialog.m_hWnd);
  EXPECT_EQ(0, dialog.CtrlCount());

  dialog.script = [](TestDialog& d) { d.End(3); };
  EXPECT_EQ(3, dialog.DoModal(0));
  EXPECT_EQ(2, dialog.initCalls);
}

TEST(ModelessDialog, RegistersItselfAndFollowsTheRegistrySwitches) {
  cModelessManager manager;
  test::TestTopWindow top;
  CreateRegistered(top, manager, 900, 600);
  cDialog withoutWindow;  // listed, never created: skipped by both switches
  manager.AddDialog(&withoutWindow);

  TestDialog dialog;
  dialog.m_lpManager = &manager;
  dialog.m_bModeless = 1;
  dialog.m_nInitX = 500;
  dialog.m_nInitY = 100;
  HWND h = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_TEST_DIALOG), nullptr,
                              reinterpret_cast<DLGPROC>(dialog.m_lpStaticProc), 0);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(h, dialog.m_hWnd);
  EXPECT_EQ(2u, manager.m_DialogList.size()) << "the modeless dialog registered itself";
  EXPECT_EQ(&dialog, manager.m_DialogList.back());
  dialog.OnInitDialog(0, 0);
  EXPECT_EQ(2u, manager.m_DialogList.size()) << "once";

  manager.ShowAll(0);
  EXPECT_FALSE(IsWindowVisible(top.m_hWnd));
  EXPECT_FALSE(IsWindowVisible(h));
  manager.ShowAll(1);
  EXPECT_TRUE(IsWindowVisible(top.m_hWnd));
  EXPECT_TRUE(IsWindowVisible(h));
  manager.EnableAll(0);
  EXPECT_FALSE(IsWindowEnabled(top.m_hWnd));
  EXPECT_NE(0u, top.m_dwStyle & WS_DISABLED);
  EXPECT_FALSE(IsWindowEnabled(h));
  manager.EnableAll(1);
  EXPECT_TRUE(IsWindowEnabled(top.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(h));

  // Ending a modeless dialog destroys its window.
  dialog.End(2);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(nullptr, dialog.m_hWnd);
  EXPECT_EQ(2, dialog.m_nResult);
}

// The system's save dialog with the flags of SaveFileDialog accepts the name of a file that does
// not exist yet. A second thread types the name and presses the save button.
TEST(SaveDialog, TheSystemDialogAcceptsANewFileName) {
  test::TempDir dir;
  const char* title = "TarvixSaveTest";
  std::atomic<bool> stop{false};
  std::thread typist([&] {
    HWND found = nullptr;
    for (int i = 0; i < 400 && !found && !stop; ++i) {
      Sleep(25);
      found = FindWindowA(nullptr, title);
    }
    if (!found) return;
    Sleep(300);
    HWND nameBox = GetDlgItem(found, 0x47C);  // the file name combo box of the explorer dialog
    if (!nameBox) nameBox = GetDlgItem(found, 0x480);
    SetWindowTextA(nameBox, "brand_new.pltq");
    PostMessageA(found, WM_COMMAND, IDOK, 0);
    // Anything left open (a refusal box) is dismissed so that the test ends.
    for (int i = 0; i < 80 && IsWindow(found); ++i) Sleep(25);
    if (IsWindow(found)) {
      HWND box = GetForegroundWindow();
      if (box && box != found) PostMessageA(box, WM_COMMAND, IDOK, 0);
      Sleep(200);
      PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
    }
  });
  char name[MAX_PATH] = "";
  const int chosen = SaveFileDialog(nullptr, name, dir.Path().c_str(), title, "Palette\0*.pltq\0\0", "pltq", 0);
  stop = true;
  typist.join();
  ASSERT_EQ(1, chosen);
  const std::string path = name;
  ASSERT_GE(path.size(), 14u);
  EXPECT_EQ("brand_new.pltq", path.substr(path.size() - 14));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(name)) << "the dialog does not create the file";
}

}  // namespace
