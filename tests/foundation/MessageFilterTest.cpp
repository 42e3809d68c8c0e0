// The message loop's filter: accelerators of the window in use and of focused targets, closed
// sheets; and the completed right click of a window.
#include <gtest/gtest.h>

#include "MessageFilterTestIds.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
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

TEST(MessageFilter, RightClickIsArmedFirstAndCountsOnlyInTheActiveWindow) {
  test::TestTopWindow window;
  window.SetLayout(120, 80, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  window.MoveTo(60, 300);
  EXPECT_EQ(0, window.IsRightClick()) << "no window yet";
  ASSERT_TRUE(window.Create("click"));
  Activate(window.m_hWnd);
  ASSERT_EQ(window.m_hWnd, GetActiveWindow());

  struct Step {
    const char* name;
    int rightDown, rightReleased, leftDown;
    int expected;
  };
  const Step steps[] = {
      {"a press made before the window showed does not arm", 1, 0, 0, 0},
      {"its release arms without counting", 0, 1, 0, 0},
      {"a completed click", 0, 1, 0, 1},
      {"no release at the last update", 0, 0, 0, 0},
      {"the left button held", 0, 1, 1, 0},
      {"the right button still down", 1, 0, 0, 0},
  };
  for (const Step& step : steps) {
    window.m_Mouse.bRightDown = step.rightDown;
    window.m_Mouse.bRightReleased = step.rightReleased;
    window.m_Mouse.bLeftDown = step.leftDown;
    EXPECT_EQ(step.expected, window.IsRightClick()) << step.name;
  }

  test::SecondTopWindow other;
  other.SetLayout(100, 50, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  other.MoveTo(400, 300);
  ASSERT_TRUE(other.Create("other"));
  Activate(other.m_hWnd);
  window.m_Mouse = cMouseState();
  window.m_Mouse.bRightReleased = 1;
  EXPECT_EQ(0, window.IsRightClick()) << "another window is active";
}

}  // namespace
