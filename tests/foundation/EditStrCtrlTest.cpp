// The text control's limits, applied to a real edit control as the user changes its text.
#include <gtest/gtest.h>

#include <string>

#include "WindowTestSupport.h"
#include "foundation/EditStrCtrl.h"

namespace {

constexpr int kEditId = 300;

// A multi-line edit (or a one-line one, MakeEdit) inside a stand-in window (shown, never
// activated).
class EditFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    window.SetLayout(300, 200, 10, 10, 1000, 1000, WS_POPUP, 0, 0, kNoStatusBar, 0, 0);
    window.m_nX = 20;
    window.m_nY = 20;
    ASSERT_TRUE(window.Create("edit"));
    MakeEdit(true);
  }
  void MakeEdit(bool multiLine) {
    if (edit) DestroyWindow(edit);
    const DWORD style = multiLine ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
    edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200, window.m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, edit);
  }
  void TearDown() override { HoldBackspace(false); }

  void Attach(cEditStrCtrl& ctrl, std::string* bound, int charMode, int maxLineLength, int maxLines,
              int maxLength = 0) {
    cEditStrDesc desc;
    desc.id = kEditId;
    desc.lpStr = bound;
    desc.nMaxLength = maxLength;
    desc.nMaxLineLength = maxLineLength;
    desc.nMaxLines = maxLines;
    desc.bCharMode = charMode;
    ctrl.Attach(&window, desc);
  }
  std::string Text() const {
    char buffer[4096] = "";
    GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
  }
  // Selection in bytes of the shown text.
  void Select(int start, int end) {
    const std::string text = Text();
    SendMessageA(edit, EM_SETSEL, BytesToEditUnits(text, start), BytesToEditUnits(text, end));
  }
  std::pair<int, int> Selection() const {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::string text = Text();
    return {EditUnitsToBytes(text, static_cast<int>(start)), EditUnitsToBytes(text, static_cast<int>(end))};
  }
  // The thread's key state, as a change made with Backspace sees it.
  static void HoldBackspace(bool held) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_BACK] = held ? 0x80 : 0;
    SetKeyboardState(state);
  }

  test::TestTopWindow window;
  HWND edit = nullptr;
};

TEST_F(EditFixture, OnChangeTable) {
  struct Case {
    const char* name;
    int charMode, maxLineLength, maxLines;
    const char* before;  // the text before the user's change, and its caret
    int beforeCaret;
    const char* after;  // as the change left it, with its selection
    int afterStart, afterEnd;
    bool backspace;
    const char* shown;  // what the control shows afterwards, with its selection
    int shownStart, shownEnd;
  } cases[] = {
      {"typing past a full line breaks it at the limit", 0, 5, 4, "abcde", 5, "abcdef", 6, 6, false,
       "abcde\r\nf", 8, 8},
      {"the overflow joins the next line", 0, 5, 4, "abcde\r\nxy", 2, "abQcde\r\nxy", 3, 3, false,
       "abQcd\r\nexy", 3, 3},
      {"each following line is measured in turn", 0, 3, 4, "abc\r\ndef", 0, "Qabc\r\ndef", 1, 1, false,
       "Qab\r\ncde\r\nf", 1, 1},
      {"a paste past the maximum lines keeps the lines that fit, the caret after them", 0, 10, 3, "a\r\nb", 1,
       "aX\r\nY\r\nZ\r\nW\r\nb", 11, 11, false, "aX\r\nY\r\nb", 5, 5},
      {"Backspace does not join onto a full line", 0, 3, 4, "abc\r\nde", 5, "abcde", 3, 3, true, "abc\r\nde", 3,
       3},
      {"Backspace joins onto a line with room, then wraps", 0, 3, 4, "ab\r\nde", 4, "abde", 2, 2, true,
       "abd\r\ne", 2, 2},
      {"Backspace on a later line measures that line only", 0, 3, 4, "x\r\nab\r\nc", 7, "x\r\nabc", 5, 5, true,
       "x\r\nabc", 5, 5},
      {"character mode counts a double-byte character once", 1, 3, 4, "", 0, "あいう", 6, 6, false, "あいう",
       6, 6},
      {"character mode breaks after the third character", 1, 3, 4, "", 0, "あいうえ", 8, 8, false,
       "あいう\r\nえ", 10, 10},
      {"byte mode never splits a double-byte character", 0, 3, 4, "", 0, "あいう", 6, 6, false,
       "あ\r\nい\r\nう", 10, 10},
      {"a caret between CR and LF moves past the LF", 0, 5, 4, "ab\r\ncd", 0, "ab\r\nce", 3, 3, false,
       "ab\r\nce", 4, 4},
      {"no limits: nothing changes", 0, -1, -1, "", 0, "abcdefghijkl\r\n1\r\n2\r\n3", 5, 5, false,
       "abcdefghijkl\r\n1\r\n2\r\n3", 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bound = c.before;
    cEditStrCtrl ctrl;
    Attach(ctrl, &bound, c.charMode, c.maxLineLength, c.maxLines);
    ASSERT_EQ(c.before, Text());
    // The caret before the change, as the last change left it.
    Select(c.beforeCaret, c.beforeCaret);
    ctrl.OnChange();
    // The user's change.
    SetWindowTextA(edit, c.after);
    Select(c.afterStart, c.afterEnd);
    HoldBackspace(c.backspace);
    ctrl.OnChange();
    HoldBackspace(false);
    EXPECT_EQ(c.shown, Text());
    EXPECT_EQ(std::make_pair(c.shownStart, c.shownEnd), Selection());
    EXPECT_EQ(c.before, bound) << "the bound string changes only through CtrlToData";
  }
}

// What the user types or pastes into a field as the editor's name fields have it (one line, a
// length in bytes or characters): the part that fits the field stays, cut on a whole character;
// control characters never reach a one-line field.
TEST_F(EditFixture, TypedOrPastedTextKeepsWhatFitsTheField) {
  MakeEdit(false);
  struct Case {
    const char* name;
    int charMode, maxLength;  // the field's length as its descriptor gives it (characters or bytes)
    const char* before;
    int beforeCaret;
    const char* after;
    int afterCaret;
    const char* shown;
    int shownCaret;
  } cases[] = {
      {"a paste into an empty 12-character name is cut at the twelfth", 1, 12, "", 0,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ01", 64, "ABCDEFGHIJKL", 12},
      {"double-byte characters count once", 1, 12, "", 0, "あいうえおかきくけこさしすせそ", 30,
       "あいうえおかきくけこさし", 24},
      {"a paste between kept characters is cut where the field is full", 1, 5, "ab", 1, "aXYZWVb", 6, "aXYZb", 4},
      {"a key typed into a full field changes nothing", 1, 3, "abc", 3, "abcd", 4, "abc", 3},
      {"a 30-byte name cuts a paste on a whole character", 0, 30, "stage", 5,
       "stageあいうえおかきくけこさしすせそたち", 41, "stageあいうえおかきくけこさし", 29},
      {"a paste over a selection replaces it with what fits", 0, 6, "abcdef", 0, "XYZWVUTSRQ", 10, "XYZWVU", 6},
      {"control characters pasted are dropped", 0, 20, "", 0, "ab\x01\x07\x1b\x7f" "cd\tef", 11, "abcdef", 6},
      {"a control character typed is dropped, the caret stays", 1, 12, "ab", 1, "a\x7f" "b", 2, "ab", 1},
      {"control characters dropped first, then the length cut", 0, 4, "", 0, "\x01" "abcdef", 7, "abcd", 4},
      {"a double-byte character whose second byte looks like a symbol stays whole", 0, 20, "", 0, "ソ表", 4, "ソ表",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bound = c.before;
    cEditStrCtrl ctrl;
    const cEditStrDesc desc = InitEditStrDesc(kEditId, &bound, c.maxLength, c.charMode);
    ctrl.Attach(&window, desc);
    ASSERT_EQ(c.before, Text());
    Select(c.beforeCaret, c.beforeCaret);
    ctrl.OnChange();
    SetWindowTextA(edit, c.after);
    Select(c.afterCaret, c.afterCaret);
    ctrl.OnChange();
    EXPECT_EQ(c.shown, Text());
    EXPECT_EQ(std::make_pair(c.shownCaret, c.shownCaret), Selection());
    ctrl.CtrlToData();
    EXPECT_EQ(c.shown, bound) << "the read keeps all of it";
  }
}

// Whether a field is one line is the edit's own style, whatever lines its descriptor allows: a
// one-line edit drops the control characters pasted into it also where the descriptor leaves the
// line count at its default (the code command's field), and a multi-line edit keeps its tabs.
TEST_F(EditFixture, ControlCharactersAreDroppedByEveryOneLineEdit) {
  const struct {
    const char* name;
    bool multiLine;
    int maxLines;  // as the descriptor gives it (0: the default)
    const char* shown;
  } cases[] = {
      {"one-line edit, one line", false, 1, "abcdef"},
      {"one-line edit, lines left at the default", false, 0, "abcdef"},
      {"multi-line edit, lines left at the default", true, 0, "ab\x01\tcd\x1b\tef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeEdit(c.multiLine);
    std::string bound;
    cEditStrCtrl ctrl;
    Attach(ctrl, &bound, 0, 0, c.maxLines, 200);
    ctrl.OnChange();
    SetWindowTextA(edit, "ab\x01\tcd\x1b\tef");
    Select(10, 10);
    ctrl.OnChange();
    EXPECT_EQ(c.shown, Text());
  }
}

TEST_F(EditFixture, TextGivenByTheProgramIsCutNotUndone) {
  struct Case {
    const char* name;
    int charMode, maxLineLength, maxLines;
    const char* bound;
    const char* shown;
  } cases[] = {
      {"within the limits", 0, 4, 3, "ab\r\ncd", "ab\r\ncd"},
      {"a long line is wrapped", 0, 4, 3, "abcdef", "abcd\r\nef"},
      {"too many lines: cut to one line's length", 0, 4, 2, "ab\r\ncd\r\nef", "ab\r\n"},
      {"too many lines in character mode (a line feed counts no character)", 1, 3, 1, "あい\r\nう", "あい\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bound = c.bound;
    cEditStrCtrl ctrl;
    Attach(ctrl, &bound, c.charMode, c.maxLineLength, c.maxLines);
    EXPECT_EQ(c.shown, Text());
    // Showing the data again applies the same rules.
    SetWindowTextA(edit, "");
    ctrl.DataToCtrl();
    EXPECT_EQ(c.shown, Text());
  }
}

TEST_F(EditFixture, ReadLimitInBytesOrCharacters) {
  struct Case {
    int charMode;
    int maxLength;
    const char* text;
    const char* stored;
  } cases[] = {
      {0, 4, "abcdef", "abc"},        // the read keeps the maximum minus one byte
      {1, 3, "あいうえ", "あい"},     // twice the maximum minus one, minus one: four bytes
      {1, 3, "abcdef", "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string bound;
    cEditStrCtrl ctrl;
    Attach(ctrl, &bound, c.charMode, 100, 10, c.maxLength);
    SetWindowTextA(edit, c.text);
    ctrl.CtrlToData();
    EXPECT_EQ(c.stored, bound);
  }
  // The defaults of a descriptor without limits.
  std::string bound;
  cEditStrCtrl ctrl;
  Attach(ctrl, &bound, 0, 0, 0);
  EXPECT_EQ(4096, ctrl.m_nMaxLength);
  EXPECT_EQ(1024, ctrl.m_nMaxLineLength);
  EXPECT_EQ(32, ctrl.m_nMaxLines);
  EXPECT_EQ(kCtrlTextEdit, ctrl.m_nType);
}

}  // namespace
