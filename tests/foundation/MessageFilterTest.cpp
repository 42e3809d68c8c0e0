// The message loop's filter: accelerators of the window in use and of focused targets, closed
// sheets; and the clicks each window reads from the thread's button history.
#include <gtest/gtest.h>

#include <functional>

#include "MessageFilterTestIds.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "foundation/ButtonLog.h"
#include "foundation/ModelessManager.h"
#include "foundation/Window.h"

namespace {

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void Activate(HWND window) {
  SetForegroundWindow(window);
  SetActiveWindow(window);
  PumpMessages();
}

TEST(MessageFilter, AcceleratorsGoToTheActiveWindowAndTargetsNeedTheFocus) {
  cModelessManager manager;
  test::TestTopWindow window;
  window.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  window.MoveTo(60, 60);
  ASSERT_TRUE(window.Create("filter"));
  manager.AddWindow(&window);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, window.m_hWnd, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(nullptr, edit);

  // F5 from the program's resources for the window itself; F6 only while the edit has the focus.
  EXPECT_EQ(1, window.AddAccelerator(window.m_hWnd, IDA_FILTER_TEST));
  ASSERT_NE(nullptr, window.m_vAccelerators[0].hAccel);
  ACCEL f6Key = {FVIRTKEY, VK_F6, 702};
  window.m_vAccelerators.push_back({CreateAcceleratorTableA(&f6Key, 1), edit});

  Activate(window.m_hWnd);
  ASSERT_EQ(window.m_hWnd, GetActiveWindow());
  SetFocus(window.m_hWnd);

  // The edit's focus notifications are commands too: count only what each call brings.
  auto commandsOf = [&](HWND target, WPARAM key) {
    MSG msg = test::KeyDownMessage(target, key);
    const int before = window.m_nCommandCalls;
    manager.PreTranslateMessage(&msg);
    return window.m_nCommandCalls - before;
  };
  MSG f5 = test::KeyDownMessage(window.m_hWnd, VK_F5);
  EXPECT_EQ(1, manager.PreTranslateMessage(&f5)) << "consumed";
  EXPECT_EQ(1, window.m_nCommandCalls) << "the table's command reached the window";
  EXPECT_EQ(0, commandsOf(window.m_hWnd, VK_F6)) << "the edit's table waits for the edit's focus";
  SetFocus(edit);
  PumpMessages();
  EXPECT_EQ(1, commandsOf(edit, VK_F6)) << "translated for the registered window";

  // Another window in use: the first one's tables rest.
  test::SecondTopWindow other;
  other.SetLayout(100, 50, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  other.MoveTo(400, 60);
  ASSERT_TRUE(other.Create("other"));
  Activate(other.m_hWnd);
  ASSERT_EQ(other.m_hWnd, GetActiveWindow());
  EXPECT_EQ(0, commandsOf(other.m_hWnd, VK_F5));
  EXPECT_EQ(0, other.m_nCommandCalls);
  DestroyAcceleratorTable(window.m_vAccelerators[1].hAccel);
}

// A sheet stand-in whose window is a plain one: it has no current page, as a sheet closed by OK.
class ClosedSheet : public cModelessSheet {
 public:
  explicit ClosedSheet(ClosedSheet** slot) : m_lpSlot(slot) {
    m_hWnd = CreateWindowExA(0, "STATIC", "sheet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  }
  ~ClosedSheet() override { ++s_nDeleted; }
  HWND SheetWindow() const override { return m_hWnd; }
  void DestroyClosed() override {
    DestroyWindow(m_hWnd);
    m_lpManager->RemoveSheet(this);
    *m_lpSlot = nullptr;
    delete this;
  }
  HWND m_hWnd = nullptr;
  ClosedSheet** m_lpSlot;
  cModelessManager* m_lpManager = nullptr;
  static inline int s_nDeleted = 0;
};

TEST(MessageFilter, ClosedSheetIsDestroyedThroughItsOwnersSlot) {
  cModelessManager manager;
  ClosedSheet* slot = new ClosedSheet(&slot);
  slot->m_lpManager = &manager;
  const HWND sheetWindow = slot->m_hWnd;
  manager.AddSheet(slot);
  manager.AddSheet(slot);
  EXPECT_EQ(1u, manager.m_SheetList.size()) << "listed once";

  MSG msg = {};
  msg.hwnd = sheetWindow;
  msg.message = WM_NULL;
  EXPECT_EQ(1, manager.PreTranslateMessage(&msg));
  EXPECT_EQ(nullptr, slot);
  EXPECT_EQ(1, ClosedSheet::s_nDeleted);
  EXPECT_FALSE(IsWindow(sheetWindow));
  EXPECT_TRUE(manager.m_SheetList.empty());
  EXPECT_EQ(0, manager.PreTranslateMessage(&msg)) << "nothing left to consume a stray message";

  // A closed sheet found by another window's message: the sheet goes, the message goes on.
  slot = new ClosedSheet(&slot);
  slot->m_lpManager = &manager;
  manager.AddSheet(slot);
  const HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
  MSG forOther = {};
  forOther.hwnd = other;
  forOther.message = WM_NULL;
  EXPECT_EQ(0, manager.PreTranslateMessage(&forOther)) << "left for the loop to dispatch";
  EXPECT_EQ(nullptr, slot);
  EXPECT_EQ(2, ClosedSheet::s_nDeleted);
  EXPECT_TRUE(IsWindow(other));
  DestroyWindow(other);
}

// A button event at a screen point (none: the cursor moves there), then the messages it brings
// handled.
void Mouse(POINT at, DWORD flags) {
  test::SendMouse(at, flags);
  for (int i = 0; i < 5; ++i) {
    Sleep(20);
    PumpMessages();
  }
}

// A right click at a screen point, then the messages it brings handled.
void RightClick(POINT at) {
  test::RightClick(at, 0, at);
  Mouse(at, 0);
}

// A window that asks at its ticks: the buttons read wherever the cursor is, then the click.
int TickRightClick(cWindow& window) {
  window.UpdateMouse(1, kMouseAll);
  return window.IsRightClick();
}

template <class Window>
void MakeWindow(Window& window, int x, int y) {
  window.SetLayout(120, 80, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  window.MoveTo(x, y);
  ASSERT_TRUE(window.Create("click"));
}

TEST(MessageFilter, RightClickIsArmedFirstAndCountsOnlyInTheActiveWindow) {
  cButtonLog log;
  test::TestTopWindow window;
  test::SecondTopWindow other;
  EXPECT_EQ(0, window.IsRightClick()) << "no window yet";
  // A press made where the window will be, before it shows.
  const POINT at = {120, 350};
  Mouse(at, MOUSEEVENTF_RIGHTDOWN);
  MakeWindow(window, 60, 300);
  MakeWindow(other, 400, 300);
  Activate(window.m_hWnd);
  ASSERT_EQ(window.m_hWnd, GetActiveWindow());
  ASSERT_EQ(window.m_hWnd, WindowFromPoint(at));

  struct Step {
    const char* name;
    std::function<void()> act;
    int expected;
  };
  const Step steps[] = {
      {"a press made before the window showed, still held: the check does not arm", [] {}, 0},
      {"its release, then a click: the first check with the button up only arms",
       [&] {
         Mouse(at, MOUSEEVENTF_RIGHTUP);
         RightClick(at);
       },
       0},
      {"a click", [&] { RightClick(at); }, 1},
      {"asked again: the click counted once", [] {}, 0},
      {"the right button held across a check", [&] { Mouse(at, MOUSEEVENTF_RIGHTDOWN); }, 0},
      {"its release", [&] { Mouse(at, MOUSEEVENTF_RIGHTUP); }, 1},
      {"a click while the left button is held",
       [&] {
         Mouse(at, MOUSEEVENTF_LEFTDOWN);
         RightClick(at);
       },
       0},
      {"the left button let go: that click is gone", [&] { Mouse(at, MOUSEEVENTF_LEFTUP); }, 0},
      {"a click, then another window is active",
       [&] {
         RightClick(at);
         Activate(other.m_hWnd);
       },
       0},
      {"this one active again: that click is gone", [&] { Activate(window.m_hWnd); }, 0},
      {"a click in the other window", [&] { RightClick(test::CentreOf(other.m_hWnd)); }, 0},
      {"a click once more", [&] {
         Activate(window.m_hWnd);
         RightClick(at);
       },
       1},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(step.expected, TickRightClick(window)) << step.name;
  }
}

// Windows read the buttons at different times: one on its own messages (the test window's
// message mapping), another wherever the cursor is after every event (as an idle tick does).
// Each gets the presses, releases and clicks made in it or in its children, once.
TEST(MessageFilter, EachWindowGetsTheClicksMadeInItWhateverReadingsCameBetween) {
  cButtonLog log;
  test::TestTopWindow window;
  test::SecondTopWindow ticking;
  MakeWindow(window, 60, 300);
  MakeWindow(ticking, 400, 300);
  // A child control that takes the clicks over the left half of the window.
  RECT client = {};
  ::GetClientRect(window.m_hWnd, &client);
  const HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 0, client.right / 2,
                                     client.bottom, window.m_hWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(nullptr, child);
  POINT onChild = {client.right / 4, client.bottom / 2};
  ClientToScreen(window.m_hWnd, &onChild);
  POINT onWindow = {client.right * 3 / 4, client.bottom / 2};
  ClientToScreen(window.m_hWnd, &onWindow);
  const POINT onTicking = test::CentreOf(ticking.m_hWnd);
  Activate(window.m_hWnd);
  TickRightClick(window);  // armed
  TickRightClick(ticking);

  // Both windows' updates counted: the message mapping's and these readings.
  auto read = [](auto& w) {
    w.UpdateMouse(1, kMouseAll);
    w.CountButtons();
    return w.IsRightClick();
  };
  struct Gesture {
    const char* what;
    POINT press, release;
    HWND active;
    int windowPresses, windowReleases, windowClicks;
    int tickingPresses, tickingReleases, tickingClicks;
  } gestures[] = {
      {"a click on the child", onChild, onChild, window.m_hWnd, 1, 1, 1, 0, 0, 0},
      {"pressed on the child, released on the window", onChild, onWindow, window.m_hWnd, 1, 1, 1, 0, 0, 0},
      {"pressed on the window, released on the other", onWindow, onTicking, window.m_hWnd, 1, 1, 0, 0, 1, 0},
      {"a click on the other", onTicking, onTicking, ticking.m_hWnd, 0, 0, 0, 1, 1, 1},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.what);
    Activate(g.active);
    window.m_nRightPressedSeen = window.m_nRightReleasedSeen = 0;
    ticking.m_nRightPressedSeen = ticking.m_nRightReleasedSeen = 0;
    int windowClicks = 0, tickingClicks = 0;
    Mouse(g.press, MOUSEEVENTF_RIGHTDOWN);
    tickingClicks += read(ticking);
    Mouse(g.release, 0);
    tickingClicks += read(ticking);
    Mouse(g.release, MOUSEEVENTF_RIGHTUP);
    tickingClicks += read(ticking);
    ASSERT_EQ(g.active, GetActiveWindow());
    // The window asks after the other's readings, twice.
    for (int i = 0; i < 2; ++i) {
      windowClicks += read(window);
      tickingClicks += read(ticking);
    }
    EXPECT_EQ(g.windowPresses, window.m_nRightPressedSeen);
    EXPECT_EQ(g.windowReleases, window.m_nRightReleasedSeen);
    EXPECT_EQ(g.windowClicks, windowClicks);
    EXPECT_EQ(g.tickingPresses, ticking.m_nRightPressedSeen);
    EXPECT_EQ(g.tickingReleases, ticking.m_nRightReleasedSeen);
    EXPECT_EQ(g.tickingClicks, tickingClicks);
  }

  // A left click: the message mapping's updates see the press once and the release once, however
  // many readings came between.
  window.m_nPressedSeen = window.m_nReleasedSeen = 0;
  Mouse(onWindow, MOUSEEVENTF_LEFTDOWN);
  for (int i = 0; i < 3; ++i) ticking.UpdateMouse(1, kMouseAll);
  Mouse(onWindow, MOUSEEVENTF_LEFTUP);
  for (int i = 0; i < 3; ++i) window.UpdateMouse(0, kMouseAll);
  Mouse(onWindow, 0);
  EXPECT_EQ(1, window.m_nPressedSeen);
  EXPECT_EQ(1, window.m_nReleasedSeen);
  DestroyWindow(child);
}

// A release made over another program never reaches this one: the press it ends is ended at the
// next reading that finds the button up and no release waiting in the queue.
TEST(MessageFilter, AReleaseOutsideTheProgramEndsThePressOfTheWindowItWasMadeIn) {
  cButtonLog log;
  test::TestTopWindow window;
  MakeWindow(window, 60, 300);
  Activate(window.m_hWnd);
  const POINT at = test::CentreOf(window.m_hWnd);
  const POINT outside = {700, 600};  // no window of the program there
  ASSERT_EQ(nullptr, [&] {
    const HWND there = WindowFromPoint(outside);
    DWORD process = 0;
    GetWindowThreadProcessId(there, &process);
    return process == GetCurrentProcessId() ? there : nullptr;
  }());
  TickRightClick(window);  // armed

  Mouse(at, MOUSEEVENTF_RIGHTDOWN);
  window.UpdateMouse(1, kMouseAll);
  EXPECT_EQ(1, window.m_Mouse.bRightDown);
  Mouse(outside, 0);
  Mouse(outside, MOUSEEVENTF_RIGHTUP);
  EXPECT_EQ(0, TickRightClick(window)) << "released outside";
  EXPECT_EQ(1, window.m_Mouse.bRightReleased) << "the press ended";
  // A press made outside and released in the window is no click of it.
  Mouse(outside, MOUSEEVENTF_RIGHTDOWN);
  Mouse(at, 0);
  Mouse(at, MOUSEEVENTF_RIGHTUP);
  EXPECT_EQ(0, TickRightClick(window)) << "pressed outside";

  // A release still waiting in the queue is not taken for one made outside.
  Mouse(at, MOUSEEVENTF_RIGHTDOWN);
  INPUT release = {};
  release.type = INPUT_MOUSE;
  release.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(1, &release, sizeof release);
  Sleep(50);
  EXPECT_EQ(0, TickRightClick(window)) << "before the release is taken";
  EXPECT_EQ(0, window.m_Mouse.bRightDown);
  EXPECT_EQ(0, window.m_Mouse.bRightReleased);
  Mouse(at, 0);
  EXPECT_EQ(1, TickRightClick(window)) << "once it is taken";
}

}  // namespace
