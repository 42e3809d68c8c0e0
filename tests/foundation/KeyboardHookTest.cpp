// The keyboard hook: its rules for the keys of the active dialog, and real key input reaching a
// running modal dialog and its controls.
#include <gtest/gtest.h>

#include <vector>

#include "DialogTestSupport.h"
#include "foundation/Dialog.h"
#include "foundation/KeyboardHook.h"

namespace {

using test::TestDialog;

struct Posted {
  UINT message;
  WPARAM key;
  bool operator==(const Posted& o) const { return message == o.message && key == o.key; }
};
std::ostream& operator<<(std::ostream& os, const Posted& p) { return os << p.message << ":" << p.key; }

// Takes the key messages the hook posted to the dialog, before anything dispatches them.
std::vector<Posted> TakePosted(HWND dialog) {
  std::vector<Posted> posted;
  MSG msg;
  while (PeekMessageA(&msg, dialog, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) posted.push_back({msg.message, msg.wParam});
  while (PeekMessageA(&msg, dialog, kHookKeyMessage, kHookKeyMessage, PM_REMOVE))
    posted.push_back({msg.message, msg.wParam});
  return posted;
}

// Ends the dialog however the script leaves it, so that a failed check cannot hang the test.
struct EndAtExit {
  TestDialog& dialog;
  int result;
  ~EndAtExit() {
    if (dialog.m_hWnd) dialog.End(result);
  }
};

TEST(KeyboardHook, RulesForTheKeysOfTheActiveDialog) {
  constexpr LPARAM kDown = 0x00000001;
  constexpr LPARAM kUp = static_cast<LPARAM>(0xC0000001u);
  constexpr LPARAM kAltHeld = 0x20000000;  // the context bit: Alt is down
  struct Step {
    const char* name;
    int code;
    WPARAM key;
    LPARAM data;
    int modeless;
    std::vector<Posted> posted;
    int ctrlHeldAfter;
  };
  const std::vector<Step> steps = {
      {"a key press is posted", HC_ACTION, 'A', kDown, 0, {{WM_KEYDOWN, 'A'}}, 0},
      {"its release too", HC_ACTION, 'A', kUp, 0, {{WM_KEYUP, 'A'}}, 0},
      {"a look that leaves the key queued is ignored", HC_NOREMOVE, 'A', kDown, 0, {}, 0},
      {"negative codes are ignored", -1, 'A', kDown, 0, {}, 0},
      {"Tab stays with the focused control", HC_ACTION, VK_TAB, kDown, 0, {}, 0},
      {"Return without a composition is posted", HC_ACTION, VK_RETURN, kDown, 0, {{WM_KEYDOWN, VK_RETURN}}, 0},
      {"an arrow key goes through the navigation message", HC_ACTION, VK_DOWN, kDown, 0,
       {{kHookKeyMessage, VK_DOWN}}, 0},
      {"Space is a navigation key", HC_ACTION, VK_SPACE, kDown, 0, {{kHookKeyMessage, VK_SPACE}}, 0},
      {"Delete is a navigation key", HC_ACTION, VK_DELETE, kDown, 0, {{kHookKeyMessage, VK_DELETE}}, 0},
      {"F8 is a navigation key", HC_ACTION, VK_F8, kDown, 0, {{kHookKeyMessage, VK_F8}}, 0},
      {"F9 is not", HC_ACTION, VK_F9, kDown, 0, {{WM_KEYDOWN, VK_F9}}, 0},
      {"Page Down is an ordinary key to the hook", HC_ACTION, VK_NEXT, kDown, 0, {{WM_KEYDOWN, VK_NEXT}}, 0},
      {"Ctrl is posted and held", HC_ACTION, VK_CONTROL, kDown, 0, {{WM_KEYDOWN, VK_CONTROL}}, 1},
      {"a key with Ctrl held is posted", HC_ACTION, 'B', kDown, 0, {{WM_KEYDOWN, 'B'}}, 1},
      {"releasing Ctrl", HC_ACTION, VK_CONTROL, kUp, 0, {{WM_KEYUP, VK_CONTROL}}, 0},
      {"modeless: Ctrl is held but not posted", HC_ACTION, VK_CONTROL, kDown, 1, {}, 1},
      {"modeless: a Ctrl combination is left to the accelerators", HC_ACTION, 'S', kDown, 1, {}, 1},
      {"modeless: and its release", HC_ACTION, 'S', kUp, 1, {}, 1},
      {"modeless: releasing Ctrl is posted", HC_ACTION, VK_CONTROL, kUp, 1, {{WM_KEYUP, VK_CONTROL}}, 0},
      {"modeless: other keys are posted", HC_ACTION, 'S', kDown, 1, {{WM_KEYDOWN, 'S'}}, 0},
      {"Alt is left to the menus", HC_ACTION, VK_MENU, kDown | kAltHeld, 0, {}, 0},
      {"a menu's letter with Alt held too", HC_ACTION, 'E', kDown | kAltHeld, 0, {}, 0},
      {"and its release", HC_ACTION, 'E', kUp | kAltHeld, 0, {}, 0},
      {"an arrow key with Alt held", HC_ACTION, VK_DOWN, kDown | kAltHeld, 0, {}, 0},
      {"Ctrl with Alt held is held but not posted", HC_ACTION, VK_CONTROL, kDown | kAltHeld, 0, {}, 1},
      {"and released", HC_ACTION, VK_CONTROL, kUp | kAltHeld, 0, {}, 0},
      {"releasing Alt", HC_ACTION, VK_MENU, kUp, 0, {}, 0},
      {"F10 opens the menu bar", HC_ACTION, VK_F10, kDown, 0, {}, 0},
      {"keys without Alt are posted again", HC_ACTION, 'E', kDown, 0, {{WM_KEYDOWN, 'E'}}, 0},
  };
  TestDialog dialog;
  dialog.script = [&](TestDialog& d) {
    EndAtExit end{d, 1};
    HWND h = d.m_hWnd;
    ASSERT_EQ(h, GetActiveWindow());
    ASSERT_NE(nullptr, GetKeyboardHook());
    ASSERT_EQ(&d.m_Hook, GetPropA(h, kHookProperty));
    TakePosted(h);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      d.m_Hook.m_bModeless = step.modeless;
      KeyboardHookProc(step.code, step.key, step.data);
      EXPECT_EQ(step.posted, TakePosted(h));
      EXPECT_EQ(step.ctrlHeldAfter, cHook::IsCtrlHeld());
    }
    d.m_Hook.m_bModeless = 0;
    // A binding that belongs to another window: the key is not the dialog's.
    d.m_Hook.m_hDialog = GetDesktopWindow();
    KeyboardHookProc(HC_ACTION, 'A', kDown);
    EXPECT_EQ(std::vector<Posted>{}, TakePosted(h));
    d.m_Hook.m_hDialog = h;
  };
  EXPECT_EQ(1, dialog.DoModal(0));
}

using test::PressKey;
using test::SendKey;

TEST(KeyboardHook, RealKeysReachTheDialogAndItsControls) {
  SetScrollBarIds(IDC_TEST_HSCROLL, IDC_TEST_VSCROLL);
  TestDialog dialog;
  dialog.SetLayout(300, 200, 100, 100, 640, 480, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0,
                   kScrollHorizontal | kScrollVertical);
  dialog.m_nInitX = 60;
  dialog.m_nInitY = 60;
  dialog.script = [&](TestDialog& d) {
    EndAtExit end{d, 1};
    HWND h = d.m_hWnd;
    HWND text = GetDlgItem(h, IDC_TEST_TEXT);
    d.m_VScroll.SetRange(0, 100, 30);
    SetForegroundWindow(h);
    ASSERT_TRUE(d.PumpUntil([&] { return GetForegroundWindow() == h; })) << "the dialog must own the keyboard";
    SetFocus(text);
    SendMessageA(text, EM_SETSEL, 5, 5);

    // An ordinary key reaches the controls and is still typed into the focused edit.
    PressKey('X');
    EXPECT_TRUE(d.PumpUntil([&] { return d.list.SawKey('X', 0); }));
    EXPECT_TRUE(d.PumpUntil([&] {
      char buffer[64] = "";
      GetWindowTextA(text, buffer, sizeof buffer);
      return std::string(buffer) == "hellox";
    }));

    // A key with Ctrl held carries the flag; releasing Ctrl clears it.
    SendKey(VK_CONTROL, false);
    PressKey('B');
    SendKey(VK_CONTROL, true);
    EXPECT_TRUE(d.PumpUntil([&] { return d.list.SawKey('B', 1) && !cHook::IsCtrlHeld(); }));

    // Navigation keys scroll the dialog.
    PressKey(VK_NEXT);
    EXPECT_TRUE(d.PumpUntil([&] { return d.m_VScroll.GetPos() == 30; })) << d.m_VScroll.GetPos();
    PressKey(VK_DOWN);
    EXPECT_TRUE(d.PumpUntil([&] { return d.m_VScroll.GetPos() == 31; })) << d.m_VScroll.GetPos();
    EXPECT_TRUE(d.list.SawKey(VK_DOWN));

    // Tab moves the focus and is not the dialog's key.
    PressKey(VK_TAB);
    EXPECT_TRUE(d.PumpUntil([&] { return GetFocus() != text; }));
    d.Pump();
    EXPECT_FALSE(d.list.SawKey(VK_TAB));
  };
  EXPECT_EQ(1, dialog.DoModal(0));
  SetScrollBarIds(0, 0);
}

// Return and Escape in an open drop-down list close the list and leave the dialog open, as the
// system's own dialogs do; the next Return presses the default button.
TEST(KeyboardHook, ReturnOrEscapeInAnOpenDropDownListClosesTheListAndNotTheDialog) {
  constexpr int kStillOpen = 99;
  TestDialog dialog;
  dialog.m_nInitX = 60;
  dialog.m_nInitY = 60;
  dialog.script = [&](TestDialog& d) {
    // A failed check leaves the dialog open: it ends with a result of its own.
    struct EndUnlessEnded {
      TestDialog& dialog;
      ~EndUnlessEnded() {
        if (dialog.m_nResult == 0) dialog.End(kStillOpen);
      }
    } end{d};
    HWND h = d.m_hWnd;
    HWND combo = GetDlgItem(h, IDC_TEST_COMBO);
    SetForegroundWindow(h);
    ASSERT_TRUE(d.PumpUntil([&] { return GetForegroundWindow() == h; })) << "the dialog must own the keyboard";
    SetFocus(combo);
    const auto dropped = [&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    const auto selected = [&] { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); };
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
      SCOPED_TRACE(key == VK_RETURN ? "Return" : "Escape");
      SendMessageA(combo, CB_SETCURSEL, 0, 0);
      PressKey(VK_F4);
      ASSERT_TRUE(d.PumpUntil(dropped)) << "F4 opens the list";
      PressKey(VK_DOWN);
      PressKey(key);
      EXPECT_TRUE(d.PumpUntil([&] { return !dropped(); })) << "the key closes the list";
      d.PumpUntil(nullptr, 500);
      EXPECT_EQ(0, d.m_nResult) << "the dialog is still open";
      EXPECT_TRUE(IsWindowVisible(h));
      if (key == VK_RETURN) {
        EXPECT_EQ(1, selected()) << "the entry chosen is taken";
      }
    }
    PressKey(VK_RETURN);
    EXPECT_TRUE(d.PumpUntil([&] { return d.m_nResult == IDOK; })) << "the next Return presses OK";
  };
  EXPECT_EQ(IDOK, dialog.DoModal(0));
}

}  // namespace
