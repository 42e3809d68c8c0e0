// The numeric edit under real keystrokes (SendInput), with its spin button and the clipboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsDialog.h"
#include "editor/framework/EditValCtrl.h"

namespace {

using test::ControlsDialog;

using test::PressKey;
using test::SendKey;

// Types the text: digits, letters, "-", "." and "\b" (backspace).
void Type(const char* text) {
  // Virtual key codes of digits and letters equal their ASCII digits and capitals, hence the shift
  // to upper case. A character outside the listed ones is skipped without an error.
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9')
      PressKey(static_cast<WORD>(c));
    else if (c >= 'a' && c <= 'z')
      PressKey(static_cast<WORD>(c - 'a' + 'A'));
    else if (c == '-')
      PressKey(VK_OEM_MINUS);
    else if (c == '.')
      PressKey(VK_OEM_PERIOD);
    else if (c == '\b')
      PressKey(VK_BACK);
  }
}

// A failed assertion leaves just this function; the caller then fails too when the expected text
// does not show up.
void Paste(const char* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // SetClipboardData needs movable memory, and CF_TEXT ends at a NUL, so the terminator is copied
  // as well. A block the clipboard accepts belongs to the system and must not be freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  memcpy(GlobalLock(memory), text, strlen(text) + 1);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
  // Control stays down while V is pressed and is released afterwards, or later keystrokes would
  // arrive as shortcuts.
  SendKey(VK_CONTROL, false);
  PressKey('V');
  SendKey(VK_CONTROL, true);
}

enum class Kind { Int, Char, Short, Double };

// One action and the text the edit must show after it, before the next action starts.
struct Step {
  bool selectAll;
  const char* typed;   // keys, or the clipboard text for a paste
  bool paste;
  const char* shown;
};

// One row of the table. RunCase goes through it in a fixed order: caret, steps, caret check, read,
// leave, spin. The numbers are doubles so that one table serves every Kind, and RunCase casts them
// to the value type.
struct Case {
  const char* what;
  Kind kind;
  double minimum, maximum, step, initial;
  int caret;  // -1: where the steps put it
  std::vector<Step> steps;
  double read;             // ReadValue after the steps
  const char* afterLeave;  // the text once the focus left; null: not left
  int spinClicks;          // clicks on the spin's upper half
  // Null means the text is not checked after the clicks.
  const char* afterSpin;
  int caretAfter;  // -1: not checked
};

// Clicks the upper half of the up-down control.
void ClickSpinUp(HWND spin) {
  // A quarter of the height lies inside the upper half whatever the size of the control.
  RECT r;
  GetClientRect(spin, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 4);
  SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(spin, WM_LBUTTONUP, 0, at);
}

template <class T>
void RunCase(ControlsDialog& d, const Case& c, std::vector<std::unique_ptr<cControl>>& keep) {
  // Static because the control keeps this address and lives on in keep after RunCase returns.
  // Cases of one type share the variable, so it is set afresh for each.
  static T field;
  field = static_cast<T>(c.initial);
  auto control = std::make_unique<cEditValCtrl<T>>();
  cEditValCtrl<T>& edit = *control;
  // The dialog is given a plain pointer to the control, so something must own it beyond this call.
  // Moving the unique_ptr does not move the object, and the reference edit stays valid.
  keep.push_back(std::move(control));
  // Unregisters the previous case's control before a new one is attached to the same two window
  // ids.
  d.ClearCtrls();
  edit.Attach(&d, InitEditValDesc<T>(IDC_CT_VALUE, &field, static_cast<T>(c.minimum), static_cast<T>(c.maximum),
                                     IDC_CT_SPIN, static_cast<T>(c.step)));
  d.AddCtrl(&edit);
  HWND h = edit.m_hWnd;
  // Keys from SendInput go to the window with the focus, so it must be set and the messages pumped
  // before typing.
  SetFocus(h);
  d.Pump();
  // With the caret at 1 in "15", a refused point changes nothing and a typed 0 makes 105, which
  // the 0..100 case shows as 100.
  if (c.caret >= 0) SendMessageA(h, EM_SETSEL, c.caret, c.caret);
  for (const Step& step : c.steps) {
    // Selecting the whole text makes the next key or paste replace it.
    if (step.selectAll) SendMessageA(h, EM_SETSEL, 0, -1);
    if (step.paste)
      Paste(step.typed);
    else
      Type(step.typed);
    // Injected keys arrive through the message queue, so the text is polled until it matches. A
    // number above the maximum is cut at once: 1, 5, 0 in 0..100 goes from "15" to "100". One
    // below the minimum stays as typed.
    EXPECT_TRUE(d.PumpUntil([&] { return d.ItemText(IDC_CT_VALUE) == step.shown; }))
        << c.what << ": after " << step.typed << " shows " << d.ItemText(IDC_CT_VALUE) << ", not " << step.shown;
  }
  // Equal start and end mean a bare caret with no selection; after "100" replaces the text it
  // stands at 3.
  if (c.caretAfter >= 0) {
    DWORD start = 0, end = 0;
    SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(static_cast<DWORD>(c.caretAfter), start) << c.what;
    EXPECT_EQ(static_cast<DWORD>(c.caretAfter), end) << c.what;
  }
  // Read while the edit still has the focus, so the value can differ from the text: "5" in 10..100
  // reads as 10, and "1.26" with step 0.1 reads as 1.3.
  EXPECT_DOUBLE_EQ(c.read, static_cast<double>(edit.ReadValue())) << c.what;
  // Leaving rewrites the text from the value, so "5" becomes "10". A lone minus stays when 0 is in
  // the range, but in 1..999 it turns into "1".
  if (c.afterLeave) {
    SetFocus(GetDlgItem(d.m_hWnd, IDC_CT_BUTTON));
    d.Pump();
    EXPECT_EQ(c.afterLeave, d.ItemText(IDC_CT_VALUE)) << c.what << ": after leaving";
  }
  // The click starts from the value as read: "4" in 30..120 counts as 30 and gives 31. The sum is
  // formed in the value type before the range is applied: 120 + 10 as a char is -126, and 127 + 1
  // becomes -128, which 0..127 raises to 0.
  for (int i = 0; i < c.spinClicks; ++i) ClickSpinUp(GetDlgItem(d.m_hWnd, IDC_CT_SPIN));
  d.Pump();
  if (c.afterSpin) {
    EXPECT_EQ(c.afterSpin, d.ItemText(IDC_CT_VALUE)) << c.what << ": after the spin";
  }
}

TEST(EditValInput, TypedKeysTable) {
  const Case cases[] = {
      {"1, 5, 0 in 0..100", Kind::Int, 0, 100, 1, 0, -1,
       {{true, "1", false, "1"}, {false, "5", false, "15"}, {false, "0", false, "100"}}, 100, nullptr, 0, nullptr, 3},
      {"letters never appear; empty shows nothing until left", Kind::Int, 0, 100, 1, 0, -1,
       {{true, "7", false, "7"}, {false, "ab", false, "7"}, {true, "\b", false, ""}}, 0, "0", 0, nullptr, -1},
      {"5 over a selection in 10..100 waits for the leave", Kind::Int, 10, 100, 1, 50, -1, {{true, "5", false, "5"}},
       10, "10", 0, nullptr, -1},
      {"3, then 5 in 20..200", Kind::Int, 20, 200, 1, 20, -1, {{true, "3", false, "3"}, {false, "5", false, "35"}},
       35, "35", 0, nullptr, 2},
      {"a lone minus in 1..999 is the minimum when left", Kind::Int, 1, 999, 1, 5, -1, {{true, "-", false, "-"}}, 1,
       "1", 0, nullptr, -1},
      {"0.5 in 0.1..1.0, digit by digit", Kind::Double, 0.1, 1.0, 0.1, 0.4, -1,
       {{true, "0", false, "0"}, {false, ".", false, "0."}, {false, "5", false, "0.5"}}, 0.5, "0.5", 0, nullptr, -1},
      {"a spin from a number below the range starts at the minimum", Kind::Int, 30, 120, 1, 60, -1,
       {{true, "4", false, "4"}}, 30, nullptr, 1, "31", -1},
      {"minus and minus zero", Kind::Int, 0, 100, 1, 0, -1, {{true, "-", false, "-"}, {false, "0", false, "-0"}}, 0,
       "-0", 0, nullptr, -1},
      {"a lone minus stays when left", Kind::Int, 0, 100, 1, 0, -1, {{true, "-", false, "-"}}, 0, "-", 0, nullptr, -1},
      {"minus 7 from 0", Kind::Int, 0, 100, 1, 0, -1, {{true, "-", false, "-"}, {false, "7", false, "-7"}}, 0, "0",
       0, nullptr, -1},
      {"a point refused in 15", Kind::Int, 0, 100, 1, 15, 1, {{false, ".", false, "15"}, {false, "0", false, "100"}},
       100, nullptr, 0, nullptr, -1},
      {"200 in a char", Kind::Char, -128, 127, 1, 0, -1,
       {{true, "2", false, "2"}, {false, "0", false, "20"}, {false, "0", false, "127"}}, 127, nullptr, 0, nullptr, -1},
      {"40000 in a short", Kind::Short, 0, 32767, 1, 0, -1, {{true, "4000", false, "4000"}, {false, "0", false, "32767"}},
       32767, nullptr, 0, nullptr, -1},
      {"1.26 with step 0.1", Kind::Double, 0, 100, 0.1, 0, -1, {{true, "1.26", false, "1.26"}}, 1.3, "1.3", 1, "1.4",
       -1},
      {"a spin of 5 from 98", Kind::Int, 0, 100, 5, 98, -1, {}, 98, nullptr, 1, "100", -1},
      {"a spin past the char limit wraps in the type", Kind::Char, -128, 127, 10, 120, -1, {}, 120, nullptr, 1, "-126",
       -1},
      {"99 in a 0..15 byte", Kind::Char, 0, 15, 1, 0, -1, {{true, "9", false, "9"}, {false, "9", false, "15"}}, 15,
       "15", 0, nullptr, -1},
      {"a lone minus in a 0..15 byte stays when left", Kind::Char, 0, 15, 1, 4, -1, {{true, "-", false, "-"}}, 0, "-",
       0, nullptr, -1},
      {"one click up at 127 in 0..127", Kind::Char, 0, 127, 1, 127, -1, {}, 127, nullptr, 1, "0", -1},
      {"a point refused in a byte", Kind::Char, 0, 127, 1, 15, 1, {{false, ".", false, "15"}, {false, "0", false, "105"}},
       105, nullptr, 0, nullptr, -1},
      {"1.234 with step 0.01", Kind::Double, 0, 100, 0.01, 0, -1, {{true, "1.234", false, "1.234"}}, 1.23, "1.23", 0,
       nullptr, -1},
      {"step 1.0 shows no decimals", Kind::Double, 0, 100, 1.0, 3, -1, {}, 3, "3", 1, "4", -1},
      {"a real number past the int limit", Kind::Double, 0, 1e12, 1, 0, -1, {{true, "5000000000", false, "5000000000"}},
       5e9, "5000000000", 0, nullptr, -1},
      {"pasted double-byte text", Kind::Int, 0, 1000, 1, 0, -1, {{true, "あ12い", true, "12"}}, 12, nullptr, 0,
       nullptr, -1},
  };
  // Declared before the dialog and so destroyed after it; the controls outlive the window they are
  // attached to.
  std::vector<std::unique_ptr<cControl>> keep;
  ControlsDialog dialog;
  dialog.script = [&](ControlsDialog& d) {
    SetForegroundWindow(d.m_hWnd);
    // SendInput types into the foreground window, whichever it is, so without this check the keys
    // could land in another program.
    ASSERT_TRUE(d.PumpUntil([&] { return GetForegroundWindow() == d.m_hWnd; })) << "the dialog must own the keyboard";
    for (const Case& c : cases) {
      // Turns the run-time Kind into the template argument; a new Kind needs a line here and a
      // RunCase type.
      switch (c.kind) {
        case Kind::Int: RunCase<int>(d, c, keep); break;
        case Kind::Char: RunCase<char>(d, c, keep); break;
        case Kind::Short: RunCase<short>(d, c, keep); break;
        case Kind::Double: RunCase<double>(d, c, keep); break;
      }
    }
    // Leaves no registered pointers in the dialog when it closes.
    d.ClearCtrls();
  };
  dialog.DoModal(0);
}

}  // namespace
