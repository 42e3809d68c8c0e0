// The window base: layout and frame sizes, placement, the message mapping, message names.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "foundation/ReportLog.h"
#include "foundation/Window.h"

namespace {

using test::TestTopWindow;

const DWORD kGameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Window rectangle around a w x h client area placed at the origin. The frame reaches out to the
// left and above, so left and top come out negative: their negation is the frame size, and right -
// left is the full window width.
RECT Adjusted(int w, int h, DWORD style, BOOL menu) {
  RECT r = {0, 0, w, h};
  AdjustWindowRectEx(&r, style, menu, 0);
  return r;
}

TEST(WindowLayout, GameMainWindowGetsA640x480ClientArea) {
  TestTopWindow window;
  window.SetLayout(640, 480, 100, 100, 640, 480, kGameStyle, 0, 0, kNoStatusBar, 0, 0);
  RECT expected = Adjusted(640, 480, kGameStyle, FALSE);
  EXPECT_EQ(expected.right - expected.left, window.m_nWindowWidth);
  EXPECT_EQ(expected.bottom - expected.top, window.m_nWindowHeight);
  EXPECT_EQ(-expected.top, window.m_nFrameTop) << "caption and dialog frame";
  EXPECT_EQ(-expected.left, window.m_nFrameLeft);
  EXPECT_EQ(0, window.m_nDrawX);
  EXPECT_EQ(0, window.m_nDrawY);
  EXPECT_EQ(640, window.m_nDrawWidth);
  EXPECT_EQ(480, window.m_nDrawHeight);

  // The limits given to SetLayout are client sizes, while Windows asks for track sizes of the
  // whole window. The frame on both sides is therefore added: 100 plus left and right frame for
  // the least width, 480 plus top and bottom frame for the greatest height.
  MINMAXINFO info = {};
  window.GetMinMaxInfo(&info);
  EXPECT_EQ(100 + window.m_nFrameLeft + window.m_nFrameRight, info.ptMinTrackSize.x);
  EXPECT_EQ(480 + window.m_nFrameTop + window.m_nFrameBottom, info.ptMaxTrackSize.y);

  window.CenterOnDesktop();
  ASSERT_TRUE(window.Create());
  RECT client = {};
  ::GetClientRect(window.m_hWnd, &client);
  EXPECT_EQ(640, client.right);
  EXPECT_EQ(480, client.bottom);
  RECT desktop = {};
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ((desktop.right - window.m_nWindowWidth) / 2, window.m_nX) << "centred on the desktop";
  EXPECT_EQ(1, window.m_nCreateCalls) << "OnCreate runs on WM_CREATE";
}

TEST(WindowLayout, DialogWithBothScrollBarsToolbarAndStatusBar) {
  // Scroll bar sizes depend on the user's system settings, so the expected sizes are built from
  // the live metrics and not from fixed numbers.
  const int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
  struct Case {
    int statusKind;
    int drawHeightLoss;  // beyond the toolbar row and the horizontal bar
  } cases[] = {{kNoStatusBar, 0}, {kStatusBarInArea, 20}, {kStatusBarInLimits, 0}};
  // The window is never created here: SetLayout works out all these sizes without a window handle.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statusKind);
    cWindow window;
    window.SetLayout(300, 200, 50, 40, 800, 600, style, 1, 1, c.statusKind, 7, kScrollHorizontal | kScrollVertical);
    const int status = c.statusKind ? 20 : 0;
    EXPECT_EQ(300 + vbar, window.ClientWidth());
    // The client area stacks the toolbar row (28), the 200 drawing rows, the horizontal scroll bar
    // and, for either status kind, 20 more for the status bar. The track limits grow by the same
    // amounts.
    EXPECT_EQ(200 + hbar + status + 28, window.ClientHeight());
    EXPECT_EQ(50 + vbar, window.m_MinTrack.cx);
    EXPECT_EQ(40 + hbar + status + 28, window.m_MinTrack.cy);
    EXPECT_EQ(600 + hbar + status + 28, window.m_MaxTrack.cy);
    EXPECT_EQ(0, window.m_nDrawX);
    EXPECT_EQ(28, window.m_nDrawY) << "below the toolbar row";
    EXPECT_EQ(300, window.m_nDrawWidth);
    // Worked through: no status bar gives 200 + 0 - 0 = 200, kStatusBarInArea gives 200 + 20 - 20
    // = 200, and kStatusBarInLimits gives 200 + 20 - 0 = 220, where the drawing height takes in
    // the status bar's rows.
    EXPECT_EQ(200 + status - c.drawHeightLoss, window.m_nDrawHeight);
    RECT expected = Adjusted(window.ClientWidth(), window.ClientHeight(), style, TRUE);
    EXPECT_EQ(expected.right - expected.left, window.m_nWindowWidth);
    EXPECT_EQ(expected.bottom - expected.top, window.m_nWindowHeight);
  }
}

TEST(WindowLayout, StyleChangesAndClientResizeFollowTheWindow) {
  TestTopWindow window;
  window.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  ASSERT_TRUE(window.Create());
  window.SetClientSize(320, 240);
  RECT client = {};
  ::GetClientRect(window.m_hWnd, &client);
  EXPECT_EQ(320, client.right);
  EXPECT_EQ(240, client.bottom);
  // Remembered so that removing the sizing border can be shown to bring back exactly the earlier
  // frame, with the frame sizes recomputed on each style change.
  const int before = window.m_nFrameLeft;
  window.AddStyle(WS_THICKFRAME);
  EXPECT_NE(0u, window.m_dwStyle & WS_THICKFRAME);
  EXPECT_EQ(GetSystemMetrics(SM_CXSIZEFRAME), window.m_nFrameLeft);
  window.RemoveStyle(WS_THICKFRAME);
  EXPECT_EQ(before, window.m_nFrameLeft);
}

TEST(WindowPlacement, InitialPositionIsKeptInsideTheWorkArea) {
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  TestTopWindow window;
  window.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  // Set before Create, which makes the window at this position.
  window.m_nX = 33;
  window.m_nY = 44;
  ASSERT_TRUE(window.Create());

  window.PlaceWindow();
  int x = 0, y = 0;
  window.GetWindowPos(&x, &y);
  EXPECT_EQ(33, x) << "no owner, no initial position: left where it was made";
  EXPECT_EQ(44, y);

  // Only 10 pixels would remain inside on the right, so x has to move back by nearly the whole
  // window width, while y starts above the screen.
  window.m_nInitX = work.right - 10;
  window.m_nInitY = -5;
  window.PlaceWindow();
  window.GetWindowPos(&x, &y);
  EXPECT_EQ(work.right - window.m_nWindowWidth, x) << "right edge ends at the work area's edge";
  EXPECT_EQ(0, y) << "a negative position becomes 0";
  EXPECT_EQ(x, window.m_nInitX) << "the corrected position is remembered";
  EXPECT_EQ(0, window.m_nInitY);

  // An x that fits stays at 10. A y on the bottom edge moves up by the full window height, so each
  // axis is corrected on its own.
  window.m_nInitX = 10;
  window.m_nInitY = work.bottom;
  window.PlaceWindow();
  window.GetWindowPos(&x, &y);
  EXPECT_EQ(10, x);
  EXPECT_EQ(work.bottom - window.m_nWindowHeight, y);
}

// Each axis is handled separately: 1100 + 400 = 1500 passes 1280, so x becomes 1280 - 400 = 880,
// and 900 + 300 = 1200 passes 994, so y becomes 694. For the oversized window 1280 - 1400 is
// negative, and the area's top-left corner wins over its right edge.
TEST(WindowPlacement, FitIntoAreaMovesOnlyWhatReachesBeyondIt) {
  const RECT work = {0, 0, 1280, 994};
  struct Case {
    int x, y, width, height, fitX, fitY;
  } cases[] = {
      {100, 100, 400, 300, 100, 100},    // inside: unchanged
      {1100, 50, 400, 300, 880, 50},     // beyond the right edge
      {50, 900, 400, 300, 50, 694},      // beyond the bottom
      {-30, -10, 400, 300, 0, 0},        // beyond the top-left
      {500, 500, 1400, 1100, 0, 0},      // larger than the area: its corner at the area's
  };
  for (const Case& c : cases) {
    const POINT p = FitIntoArea(work, c.x, c.y, c.width, c.height);
    EXPECT_EQ(c.fitX, p.x) << c.x << "," << c.y;
    EXPECT_EQ(c.fitY, p.y) << c.x << "," << c.y;
  }
}

TEST(WindowPlacement, CentredOverTheOwnerWindow) {
  TestTopWindow owner;
  owner.SetLayout(400, 300, 10, 10, 1000, 1000, WS_POPUP, 0, 0, kNoStatusBar, 0, 0);
  owner.m_nX = 100;
  owner.m_nY = 80;
  ASSERT_TRUE(owner.Create());
  // A second window class is needed because each one reaches its object through a single static
  // pointer: another TestTopWindow would take over the owner's messages.
  test::SecondTopWindow dialog;
  dialog.SetLayout(100, 50, 10, 10, 1000, 1000, WS_POPUP, 0, 0, kNoStatusBar, 0, 0);
  ASSERT_TRUE(dialog.Create());
  dialog.m_hPlaceOwnerWnd = owner.m_hWnd;
  dialog.m_bPlaceCentre = 1;
  dialog.PlaceWindow();
  int x = 0, y = 0;
  dialog.GetWindowPos(&x, &y);
  // A bare WS_POPUP has no frame, so window and client sizes agree. The owner's centre is at 300,
  // 230, and taking off half of 100 x 50 puts the dialog at 250, 205.
  EXPECT_EQ(100 + 200 - 50, x);
  EXPECT_EQ(80 + 150 - 25, y);
  dialog.m_bPlaceCentre = 0;
  dialog.PlaceWindow();
  dialog.GetWindowPos(&x, &y);
  EXPECT_EQ(100, x) << "without centring: the owner's corner";
}

TEST(WindowMessages, CommandsDoNotReenterAndHandlesFollowTheWindow) {
  TestTopWindow window;
  window.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP, 0, 0, kNoStatusBar, 0, 0);
  ASSERT_TRUE(window.Create());
  HWND h = window.m_hWnd;
  // OnCommand now sends another WM_COMMAND to the same window. SendMessageA on the window's own
  // thread calls the procedure directly, so it arrives while the first is still running. Without
  // the guard each command would send the next one without end.
  window.m_bSendCommandFromCommand = true;
  SendMessageA(h, WM_COMMAND, 5, 0);
  EXPECT_EQ(1, window.m_nCommandCalls) << "the nested command was not handled";
  // The field starts at -1, so 0 shows that the nested send did happen and returned.
  EXPECT_EQ(0, window.m_nNestedResult);
  EXPECT_EQ(0, window.m_bCommandGuard) << "the guard falls after the command";
  SendMessageA(h, WM_COMMAND, 6, 0);
  EXPECT_EQ(2, window.m_nCommandCalls);

  SetWindowPos(h, nullptr, 70, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(70, window.m_nX) << "WM_MOVE updates the position";
  EXPECT_EQ(90, window.m_nY);

  // Clearing the handle also keeps the fixture's destructor from destroying the window a second
  // time.
  DestroyWindow(h);
  EXPECT_EQ(nullptr, window.m_hWnd) << "forgotten on WM_DESTROY";
}

TEST(WindowMessages, TraceLinesGoToTheErrorCheckLog) {
  test::TempDir dir;
  std::string ec = dir.File("EC.txt");
  InitErrorLog(1, ec.c_str());
  TestTopWindow window;
  window.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP, 0, 0, kNoStatusBar, 0, 0);
  window.m_strTraceName = "Main";
  // Switched on before Create, because WM_CREATE is sent while the window is still being made and
  // the last check looks for its line.
  window.m_bTrace = 1;
  ASSERT_TRUE(window.Create());
  window.m_bTrace = 0;
  // Sent with the trace off, so it must leave no line in the log.
  SendMessageA(window.m_hWnd, WM_GETTEXT, 0, 0);
  window.m_bTrace = 1;
  // WM_USER + 1 is 1025 and has no name, so its number is printed. 0x00020003 is 2 x 65536 + 3 =
  // 131075, shown with its high word and low word as (2,3); 0x00040005 likewise gives 262149(4,5).
  SendMessageA(window.m_hWnd, WM_USER + 1, 0x00020003, 0x00040005);
  // The trace stops at once, since the check below expects that message on the log's last line.
  window.m_bTrace = 0;
  InitErrorLog(0, "");
  std::vector<std::string> lines = test::ReadLines(ec);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("Main | msg:1025 | wp:131075(2,3) | lp:262149(4,5)", lines.back());
  for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find("WM_GETTEXT |"));
  bool sawCreate = false;
  for (const std::string& line : lines) sawCreate |= line.find("msg:WM_CREATE |") != std::string::npos;
  EXPECT_TRUE(sawCreate);
}

// Some numbers carry two Windows names: 0x0100 is also WM_KEYDOWN and 0x0200 also WM_MOUSEMOVE,
// and the range name is the one returned. A number without a name comes back as decimal text, so
// 0xC123 gives "49443".
TEST(WindowMessages, MessageNamesAndTheDecimalFallback) {
  struct Case {
    UINT message;
    const char* name;
  } cases[] = {{0x0000, "WM_NULL"},     {0x0001, "WM_CREATE"},      {0x0100, "WM_KEYFIRST"},
               {0x0101, "WM_KEYUP"},    {0x0111, "WM_COMMAND"},     {0x0200, "WM_MOUSEFIRST"},
               {0x0201, "WM_LBUTTONDOWN"}, {0x0400, "WM_USER"},     {0x8000, "WM_APP"},
               {0x0401, "1025"},        {0x7FFF, "32767"},          {0xC123, "49443"}};
  for (const Case& c : cases) EXPECT_STREQ(c.name, GetMessageName(c.message)) << c.message;
}

TEST(WindowDib, ReleaseDeletesBothContextsAndTheMask) {
  cDibHolder dib;
  HDC screen = GetDC(nullptr);
  dib.hDC = CreateCompatibleDC(screen);
  dib.hBitmap = CreateCompatibleBitmap(screen, 8, 8);
  dib.hOldObject = SelectObject(dib.hDC, dib.hBitmap);
  dib.hMask = CreateBitmap(8, 8, 1, 1, nullptr);
  // Leaves the mask selected into hDC, the harder case for the release: GDI objects should not be
  // deleted while a context still holds them.
  SelectObject(dib.hDC, dib.hMask);
  dib.hDC2 = CreateCompatibleDC(screen);
  dib.hExtraObject = CreateSolidBrush(RGB(1, 2, 3));
  ReleaseDC(nullptr, screen);
  // ReleaseAll clears the member, so the handle is copied first. GetObjectType returns 0 for a
  // handle that no longer names an object.
  HBITMAP mask = dib.hMask;
  dib.ReleaseAll();
  EXPECT_EQ(nullptr, dib.hDC);
  EXPECT_EQ(nullptr, dib.hDC2);
  EXPECT_EQ(nullptr, dib.hMask);
  EXPECT_EQ(nullptr, dib.hExtraObject);
  EXPECT_EQ(0, GetObjectType(mask)) << "the mask is deleted";
  dib.ReleaseAll();  // nothing left: no effect
}

}  // namespace
