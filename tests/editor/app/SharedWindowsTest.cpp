// The shared boxes from the editor's templates: the value box and the text box run modally while
// a script types into them and presses their buttons; the progress window disables the
// registered windows while it stands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/framework/ProgressWindow.h"
#include "editor/framework/StringInputDialog.h"
#include "editor/framework/ValueInputDialog.h"
#include "foundation/ModelessManager.h"
#include "SheetTestInput.h"
#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/WindowTestSupport.h"
#include "resources/SharedDialogIds.h"

namespace {

// Runs `script` once from a thread timer, that is inside the modal loop of the box that the
// call under test opens.
std::function<void()> s_Script;
// Timer messages would keep coming every 30 ms, so the timer is killed before anything else. The
// script is moved out and cleared before it runs, so a script that pumps messages can't be entered
// a second time, and it may set a new one with WhileOpen.
void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto script = std::move(s_Script);
  s_Script = nullptr;
  if (script) script();
}
// Call this before the call that opens the box: the timer message is dispatched only when that
// call's modal loop pumps messages. The scripts use the box's global pointer without a check, so
// the box must stand by then. There is one slot, and a second call before the timer fires replaces
// the waiting script.
void WhileOpen(std::function<void()> script) {
  s_Script = std::move(script);
  SetTimer(nullptr, 0, 30, &RunScript);
}

// The characters go straight to the edit control, so the box needs neither the focus nor the
// foreground. The cast through unsigned char keeps a byte above 0x7F from being sign-extended into
// a wrong character code.
void Type(HWND box, const std::string& text) {
  const HWND edit = GetDlgItem(box, IDC_INPUT_EDIT);
  for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
}
std::string EditText(HWND box) {
  char buffer[256] = "";
  GetDlgItemTextA(box, IDC_INPUT_EDIT, buffer, sizeof buffer);
  return buffer;
}
std::string Title(HWND window) {
  char buffer[256] = "";
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}
// Sends the box the message a button would send its parent, without pressing it, so the focus
// stays where it is. For an id that has no control the window handle in lParam is null.
void Click(HWND box, int id) {
  SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

// The ways a box is left without storing: its Cancel button, Escape, the close box.
struct Dismissal {
  const char* name;
  std::function<void(HWND)> act;
};
const std::vector<Dismissal>& Dismissals() {
  // Escape is given as the IDCANCEL command because the dialog keyboard handling turns the key
  // into that command. The same list serves the value box and the text box, as both use the same
  // control ids.
  static const std::vector<Dismissal> ways = {
      {"Cancel", [](HWND box) { Click(box, IDC_INPUT_CANCEL); }},
      {"Escape", [](HWND box) { Click(box, IDCANCEL); }},
      {"close box", [](HWND box) { SendMessageA(box, WM_CLOSE, 0, 0); }},
  };
  return ways;
}

RECT WorkArea() {
  // The whole primary screen stands in if the system doesn't report its work area.
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

TEST(ValueInputDialog, ATypedNumberIsHeldToTheRangeAndStoredOnOk) {
  cModelessManager manager;
  int value = 5;
  std::string seen, title, afterTyping;
  WhileOpen([&] {
    const HWND box = g_pValueInputDialog->m_hWnd;
    title = Title(box);
    seen = EditText(box);
    Type(box, "1000");  // replaces the selected text
    // Read before OK is pressed, so it shows that the number is cut to 999 during typing and not
    // only when it is stored.
    afterTyping = EditText(box);
    Click(box, IDC_INPUT_OK);
  });
  EXPECT_EQ(1, InputValueAt(nullptr, &manager, &value, 1, 999, "データ数", 100, 100));
  EXPECT_EQ("データ数", title);
  EXPECT_EQ("5", seen);
  EXPECT_EQ("999", afterTyping);
  EXPECT_EQ(999, value);
  EXPECT_EQ(nullptr, g_pValueInputDialog) << "the box is gone with its run";
}

// Real keys into the box (its text selected at the start): printable characters typed, "\b" the
// Backspace key.
void TypeForReal(const std::string& keys) {
  // The keys go to the window that has the focus, so the edit must be ready first. With the old
  // text selected, a single Backspace empties the box and the first character replaces everything.
  for (char c : keys) {
    if (c == '\b')
      test::PressKey(VK_BACK);
    else
      test::TypeCharacter(static_cast<wchar_t>(c));
  }
}

// OK takes only a number within the range, typed with real keys and confirmed with Enter or a
// real click on OK (the edit loses the focus to the button first): an empty box, "0" or a lone
// "-" is refused with a box naming the range, the box stays open with the caller's value untouched
// and Escape then leaves it; a number within the range is stored.
TEST(ValueInputDialog, OkTakesOnlyANumberTypedWithinTheRange) {
  // The caller's value starts at 42 in every row, so 42 afterwards means nothing was stored. The
  // range is 1 to 999: "0" lies just below it, while "1000" is not refused because the edit
  // already shows 999 when Enter comes.
  const struct {
    const char* name;
    const char* keys;
    const char* shown;  // the box's text when the keys are typed
    bool clickOk;
    bool refused;
    int value;  // the caller's value afterwards
  } cases[] = {
      {"an empty box and Enter", "\b", "", false, true, 42},
      {"0 and Enter", "0", "0", false, true, 42},
      {"a lone minus and Enter", "-", "-", false, true, 42},
      {"0 and a click on OK", "0", "0", true, true, 42},
      {"3 and Enter", "3", "3", false, false, 3},
      {"12 and a click on OK", "12", "12", true, false, 12},
      {"1000 shows 999 and Enter takes it", "1000", "999", false, false, 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers the refusal's message box with OK and records its text, so the run isn't held up
    // waiting for a user. A new one for each case starts the count at zero.
    cScopedBoxAnswerer boxes(IDOK);
    int value = 42;
    std::string shown, afterRefusal;
    bool stayed = false;
    // Neither result the call is expected to give, so a call that never finished can't look like a
    // refusal (0) or a success (1).
    int result = -1;
    // The first function tells when the edit can take keys, the second acts on the open box, and
    // the third opens it and returns only when the box has closed.
    const bool ran = test::ModalStep::Run(
        [] {
          return test::ReadyForKeys(g_pValueInputDialog ? g_pValueInputDialog->m_hWnd : nullptr, IDC_INPUT_EDIT);
        },
        [&] {
          const HWND box = g_pValueInputDialog ? g_pValueInputDialog->m_hWnd : nullptr;
          if (!box) return;
          TypeForReal(c.keys);
          // Real keys arrive through the message queue, so the text changes only while messages
          // are pumped. If it never matches, the wait ends and the comparison after the run
          // reports the text found.
          test::PumpDialogUntil(box, [&] { return EditText(box) == c.shown; }, 2000);
          shown = EditText(box);
          if (c.clickOk)
            test::LeftClick(test::CentreOf(GetDlgItem(box, IDC_INPUT_OK)));
          else
            test::PressKey(VK_RETURN);
          // Waits for either outcome, a refusal or a closed box, so a wrong one shows up in the
          // checks below.
          test::PumpDialogUntil(box, [&] { return boxes.Count() > 0 || !IsWindowVisible(box); });
          if (boxes.Count() > 0) {
            // State and text are taken before Escape, because the box can't be asked once it has
            // closed.
            stayed = IsWindowVisible(box) != 0;
            afterRefusal = EditText(box);
            test::PressKey(VK_ESCAPE);
            test::PumpDialogUntil(box, [&] { return !IsWindowVisible(box); });
          }
          if (IsWindowVisible(box)) SendMessageA(box, WM_CLOSE, 0, 0);  // never left open by a failure
        },
        [&] { result = InputValueAt(nullptr, nullptr, &value, 1, 999, "データ数", 100, 100); }, 10000);
    EXPECT_TRUE(ran);
    EXPECT_EQ(c.shown, shown);
    EXPECT_EQ(c.value, value);
    if (c.refused) {
      EXPECT_EQ(0, result) << "Escape left the box";
      EXPECT_EQ(1, boxes.Count());
      EXPECT_EQ("1～999 の数を入力してください。", boxes.LastText());
      EXPECT_EQ("データ数", boxes.LastCaption());
      EXPECT_TRUE(stayed) << "the box stays open after the word";
      EXPECT_EQ(c.shown, afterRefusal) << "with the text as typed";
    } else {
      EXPECT_EQ(1, result);
      EXPECT_EQ(0, boxes.Count());
    }
    EXPECT_EQ(nullptr, g_pValueInputDialog);
  }
}

TEST(ValueInputDialog, LeavingWithoutOkKeepsTheValue) {
  for (const Dismissal& way : Dismissals()) {
    SCOPED_TRACE(way.name);
    int value = 42;
    WhileOpen([&] {
      const HWND box = g_pValueInputDialog->m_hWnd;
      // 7 lies within the range, so OK would have stored it: only the way of leaving keeps the 42.
      Type(box, "7");
      way.act(box);
    });
    EXPECT_EQ(0, InputValueAt(nullptr, nullptr, &value, 1, 999, "データ数", 100, 100));
    EXPECT_EQ(42, value);
    EXPECT_EQ(nullptr, g_pValueInputDialog);
  }
}

TEST(ValueInputDialog, OpensAtThePointInsideTheWorkArea) {
  const RECT work = WorkArea();
  struct Case {
    const char* name;
    int x, y;
    bool exact;
  };
  // The second point is 5 pixels from the corner, so a box placed there would reach past the work
  // area. The third has negative coordinates. Both must be moved inside, and only the first point
  // has to be met exactly.
  const Case cases[] = {
      {"at the point", work.left + 60, work.top + 70, true},
      {"past the bottom right corner", work.right - 5, work.bottom - 5, false},
      {"left of and above the desktop", -300, -200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT placed = {};
    WhileOpen([&] {
      // Measured inside the script, since the window no longer exists when the call returns.
      GetWindowRect(g_pValueInputDialog->m_hWnd, &placed);
      Click(g_pValueInputDialog->m_hWnd, IDC_INPUT_CANCEL);
    });
    int value = 1;
    InputValueAt(nullptr, nullptr, &value, 1, 999, "データ数", c.x, c.y);
    if (c.exact) {
      EXPECT_EQ(c.x, placed.left);
      EXPECT_EQ(c.y, placed.top);
    }
    EXPECT_GE(placed.left, work.left);
    EXPECT_GE(placed.top, work.top);
    EXPECT_LE(placed.right, work.right);
    EXPECT_LE(placed.bottom, work.bottom);
  }
}

TEST(ValueInputDialog, OpensOnTheAnchorControlOrCentredOnIt) {
  test::TopWindowOf<1> owner;
  owner.SetLayout(400, 300, 10, 10, 1000, 1000, WS_POPUP, 0, 0, kNoStatusBar, 0, 0);
  owner.MoveTo(200, 150);
  ASSERT_TRUE(owner.Create("owner"));
  cControl anchor;
  anchor.m_hWnd = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 360, 260, owner.m_hWnd, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
  RECT anchorRect;
  GetWindowRect(anchor.m_hWnd, &anchorRect);
  for (int centre : {0, 1}) {
    SCOPED_TRACE(centre);
    RECT placed = {}, client = {};
    WhileOpen([&] {
      GetWindowRect(g_pValueInputDialog->m_hWnd, &placed);
      GetClientRect(g_pValueInputDialog->m_hWnd, &client);
      Click(g_pValueInputDialog->m_hWnd, IDC_INPUT_CANCEL);
    });
    int value = 3;
    InputValue(&owner, nullptr, &value, 1, 999, "データ数", &anchor, centre);
    if (centre) {
      // 180 and 130 are half of the anchor's 360 by 260. Half the box's client size is taken off
      // to get its window corner: a client 200 wide would put the left edge 180 - 100 = 80 pixels
      // right of the anchor's.
      EXPECT_EQ(anchorRect.left + 180 - client.right / 2, placed.left);
      EXPECT_EQ(anchorRect.top + 130 - client.bottom / 2, placed.top);
    } else {
      EXPECT_EQ(anchorRect.left, placed.left);
      EXPECT_EQ(anchorRect.top, placed.top);
    }
  }
}

TEST(StringInputDialog, TheLimitRefusesTheThirteenthCharacterAndOkStores) {
  std::string name = "old";
  std::string seen, afterTyping;
  WhileOpen([&] {
    const HWND box = g_pStringInputDialog->m_hWnd;
    seen = EditText(box);
    // Thirteen letters against a limit of 12: the first replaces the selected "old" and the "m" is
    // dropped while typing, before OK is pressed.
    Type(box, "abcdefghijklm");
    afterTyping = EditText(box);
    Click(box, IDC_INPUT_OK);
  });
  EXPECT_EQ(1, InputString(nullptr, nullptr, &name, 12, 1, "変数名の入力", nullptr, 0));
  EXPECT_EQ("old", seen);
  EXPECT_EQ("abcdefghijkl", afterTyping);
  EXPECT_EQ("abcdefghijkl", name);
  EXPECT_EQ(nullptr, g_pStringInputDialog);
}

TEST(StringInputDialog, LeavingWithoutOkKeepsTheString) {
  for (const Dismissal& way : Dismissals()) {
    SCOPED_TRACE(way.name);
    std::string name = "keep";
    std::string title;
    WhileOpen([&] {
      const HWND box = g_pStringInputDialog->m_hWnd;
      // The title can be read only while the box is open, so the script keeps it for the check
      // after the call.
      title = Title(box);
      Type(box, "other");
      way.act(box);
    });
    EXPECT_EQ(0, InputString(nullptr, nullptr, &name, 12, 1, "変数名の入力", nullptr, 0));
    EXPECT_EQ("変数名の入力", title);
    EXPECT_EQ("keep", name);
  }
}

// The progress windows of the thread that show a caption.
int CountWindowsTitled(const std::string& caption) {
  struct Search {
    std::string caption;
    int count;
  } search{caption, 0};
  // The callback must be a plain function, so it can't capture anything, and the caption and count
  // reach it through the LPARAM. Returning TRUE keeps the enumeration going, so duplicates are
  // counted too. Hidden windows are left out.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) && Title(window) == s->caption) ++s->count;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.count;
}

TEST(ProgressWindow, StandsAloneAndDisablesTheRegisteredWindowsMeanwhile) {
  cModelessManager manager;
  test::TopWindowOf<2> editorWindow;
  test::TopWindowOf<3> palette;
  editorWindow.SetLayout(500, 400, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  editorWindow.MoveTo(100, 100);
  palette.SetLayout(100, 100, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  palette.MoveTo(700, 100);
  ASSERT_TRUE(editorWindow.Create("editor"));
  ASSERT_TRUE(palette.Create("palette"));
  manager.AddWindow(&editorWindow);
  manager.AddWindow(&palette);
  // System cursors are shared, so loading one again gives the same handle and it can be compared
  // with GetCursor.
  const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT), arrow = LoadCursor(nullptr, IDC_ARROW);

  ShowProgress(&editorWindow, &manager, "ステージを読み込んでいます...", "ステージの読み込み", &editorWindow, 1, 1);
  ASSERT_NE(nullptr, g_pProgressWindow);
  const HWND first = g_pProgressWindow->m_hWnd;
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("ステージの読み込み", Title(first));
  char text[256] = "";
  GetDlgItemTextA(first, IDC_PROGRESS_TEXT, text, sizeof text);
  EXPECT_EQ(std::string("ステージを読み込んでいます..."), text);
  EXPECT_NE(0, GetWindowLongPtrA(GetDlgItem(first, IDC_PROGRESS_TEXT), GWL_STYLE) & SS_CENTER);
  EXPECT_EQ(wait, GetCursor());
  EXPECT_FALSE(IsWindowEnabled(editorWindow.m_hWnd));
  EXPECT_FALSE(IsWindowEnabled(palette.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(first));
  // Centred on the anchor window.
  RECT placed, anchor;
  GetWindowRect(first, &placed);
  GetWindowRect(editorWindow.m_hWnd, &anchor);
  RECT anchorClient, progressClient;
  GetClientRect(editorWindow.m_hWnd, &anchorClient);
  GetClientRect(first, &progressClient);
  // Both halves come from client widths, while the left edges are those of the windows. With the
  // anchor at 100, a client 500 wide and a progress client 300 wide, the left edge is 100 + 250 -
  // 150 = 200.
  EXPECT_EQ(anchor.left + anchorClient.right / 2 - progressClient.right / 2, placed.left);

  // A second one replaces the first; the windows stay disabled.
  ShowProgress(&editorWindow, &manager, "ステージを保存しています...", "ステージの保存", &editorWindow, 1, 0);
  ASSERT_NE(nullptr, g_pProgressWindow);
  // The count below sees only visible windows, so this check on the old handle is what proves the
  // first window destroyed and not merely hidden.
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(0, CountWindowsTitled("ステージの読み込み"));
  EXPECT_EQ(1, CountWindowsTitled("ステージの保存"));
  EXPECT_FALSE(IsWindowEnabled(editorWindow.m_hWnd));
  EXPECT_FALSE(IsWindowEnabled(palette.m_hWnd));

  // The handle is kept because the global pointer is null after closing.
  const HWND second = g_pProgressWindow->m_hWnd;
  CloseProgress();
  EXPECT_EQ(nullptr, g_pProgressWindow);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_TRUE(IsWindowEnabled(editorWindow.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(palette.m_hWnd));
  EXPECT_EQ(arrow, GetCursor());
  // The two windows added with AddWindow are still registered, yet this list is expected empty:
  // they aren't kept in it, so an entry left here would point to the deleted progress window.
  EXPECT_TRUE(manager.m_DialogList.empty()) << "the deleted window left the registry";

  // Without a window only the cursor changes.
  SetCursor(wait);
  // The wait cursor is set again first; otherwise the arrow left by the earlier close would
  // satisfy the check even if this call did nothing.
  CloseProgress();
  EXPECT_EQ(nullptr, g_pProgressWindow);
  EXPECT_EQ(arrow, GetCursor());
  EXPECT_TRUE(IsWindowEnabled(editorWindow.m_hWnd));
}

}  // namespace
