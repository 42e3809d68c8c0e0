// Property sheets from real page templates: creation without a help button, the current page,
// closing by the sheet's buttons through the message filter, deletion, keyboard navigation and
// page accelerators.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PropertySheetTestIds.h"
#include "SheetTestInput.h"
#include "TestSupport.h"
#include "editor/framework/PropertySheet.h"
#include "foundation/DialogSeam.h"
#include "foundation/WindowTestSupport.h"

namespace {

// A page as the editor's pages are made: one live instance per class, reached by the class's
// static procedure; it counts its paints and commands.
template <int N>
class TestPage : public cDialog {
 public:
  TestPage(WORD templateId, cModelessManager* manager) {
    s_lpInstance = this;
    m_lpStaticProc = &TestPage::StaticProc;
    Init(templateId, nullptr, 0, manager);
    SetLayout(0, 0, 0, 0, 4096, 4096, WS_CHILD, 0, 0, kNoStatusBar, 0, 0);
  }
  ~TestPage() override {
    if (s_lpInstance == this) s_lpInstance = nullptr;
  }
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnInitDialog(wParam, lParam);
    ++inits;
    m_bInitialised = 1;
  }
  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnCommand(wParam, lParam);
    commands.push_back(LOWORD(wParam));
    // A changed field makes the sheet's Apply button usable, as the editor's pages do.
    if (HIWORD(wParam) == EN_CHANGE && m_hOwnerSheet)
      SendMessageA(m_hOwnerSheet, PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
  }
  void OnPaint() override { ++paints; }
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = WndProc(hWnd, message, wParam, lParam);
    return message == WM_INITDIALOG ? TRUE : result;
  }
  bool SawCommand(WORD id) const {
    for (WORD c : commands)
      if (c == id) return true;
    return false;
  }

  int inits = 0;
  int paints = 0;
  std::vector<WORD> commands;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return FALSE;
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  static inline TestPage* s_lpInstance = nullptr;
};

class TestSheet : public cPropertySheet {
 public:
  TestSheet(cWindow* parent, cModelessManager* manager, bool withPages = true)
      : cPropertySheet(1, parent, manager), first(IDD_SHEET_PAGE1, manager), second(IDD_SHEET_PAGE2, manager) {
    if (withPages) m_Pages = {&first, &second};
  }
  ~TestSheet() override { ++s_nDeleted; }

  TestPage<1> first;
  TestPage<2> second;
  static inline int s_nDeleted = 0;
};

// The dialog-item id of a sheet's Apply button.
constexpr int kApplyButton = 0x3021;

HWND CurrentPageWindow(HWND sheet) {
  return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
    parent.MoveTo(20, 20);
    ASSERT_TRUE(parent.Create("owner"));
    TestSheet::s_nDeleted = 0;
  }
  void TearDown() override { SafeDeleteSheet(); }
  void SafeDeleteSheet() {
    TestSheet* held = slot;
    slot = nullptr;
    delete held;
  }
  // A sheet in the slot, open, its caption set as derived sheets do.
  void Open() {
    slot = new TestSheet(&parent, &manager);
    slot->SetOwnerSlot(&slot);
    ASSERT_EQ(1, slot->Create());
    ASSERT_NE(nullptr, slot->m_hWnd);
    SetWindowTextA(slot->m_hWnd, "sheet");
  }

  cModelessManager manager;
  test::TopWindowOf<31> parent;
  TestSheet* slot = nullptr;
};

TEST_F(PropertySheetTest, OpensAsAModelessSheetOfPagesWithoutHelpButton) {
  Open();
  const HWND sheet = slot->m_hWnd;
  EXPECT_EQ(0, GetWindowLongPtrA(sheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) << "no help button in the caption";
  EXPECT_EQ(0, GetWindowLongPtrA(sheet, GWL_STYLE) & DS_CONTEXTHELP);
  EXPECT_EQ(1u, manager.m_SheetList.size());
  EXPECT_EQ(2u, slot->m_PageHandles.size());
  EXPECT_EQ(0, slot->GetCurPage());
  for (cDialog* page : slot->m_Pages) {
    EXPECT_EQ(1, page->m_bModeless);
    EXPECT_EQ(kWindowKindPage, page->m_nWindowKind);
    EXPECT_EQ(sheet, page->m_hOwnerSheet);
    EXPECT_EQ(&parent, page->m_lpParentClass);
  }
  EXPECT_EQ(1, slot->first.inits);
  EXPECT_EQ(CurrentPageWindow(sheet), slot->first.m_hWnd);

  slot->SetCurPage(1);
  EXPECT_EQ(1, slot->GetCurPage());
  EXPECT_EQ(1, slot->second.inits);
  EXPECT_EQ(CurrentPageWindow(sheet), slot->second.m_hWnd);

  // The idle procedure paints the selected page only.
  const int firstPaints = slot->first.paints, secondPaints = slot->second.paints;
  slot->RedrawCurPage();
  EXPECT_EQ(firstPaints, slot->first.paints);
  EXPECT_EQ(secondPaints + 1, slot->second.paints);

  // Showing the registry's windows again leaves the page behind hidden.
  manager.ShowAll(0);
  EXPECT_FALSE(IsWindowVisible(slot->second.m_hWnd));
  manager.ShowAll(1);
  EXPECT_TRUE(IsWindowVisible(slot->second.m_hWnd));
  EXPECT_FALSE(IsWindowVisible(slot->first.m_hWnd));

  slot->Destroy();
  EXPECT_FALSE(IsWindow(sheet));
  EXPECT_EQ(nullptr, slot->m_hWnd);
  EXPECT_EQ(-1, slot->GetCurPage());
  slot->RedrawCurPage();  // nothing to paint
}

TEST_F(PropertySheetTest, ASheetOfAnOwnerNearTheScreensCornerOpensInsideTheWorkArea) {
  RECT work = {};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  parent.MoveTo(work.right - 60, work.bottom - 40);
  Open();
  RECT r = {};
  ASSERT_TRUE(GetWindowRect(slot->m_hWnd, &r));
  EXPECT_GE(r.left, work.left);
  EXPECT_GE(r.top, work.top);
  EXPECT_LE(r.right, work.right);
  EXPECT_LE(r.bottom, work.bottom);
}

TEST_F(PropertySheetTest, ClosingButtonsDestroyTheSheetOnTheNextMessageThroughTheSlot) {
  for (int button : {PSBTN_OK, PSBTN_CANCEL}) {
    SCOPED_TRACE(button);
    TestSheet::s_nDeleted = 0;
    cScopedBoxAnswerer boxes;
    Open();
    const HWND sheet = slot->m_hWnd;
    SendMessageA(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
    PostMessageA(parent.m_hWnd, WM_NULL, 0, 0);
    EXPECT_TRUE(test::PumpManaged(manager, [&] { return slot == nullptr; }));
    EXPECT_EQ(1, TestSheet::s_nDeleted);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_TRUE(manager.m_SheetList.empty());
    EXPECT_TRUE(manager.m_DialogList.empty()) << "the deleted pages left the registry";
    EXPECT_EQ(0, boxes.Count());
  }
}

// OK and Cancel clicked for real: the sheet goes while the click's release is handled, with
// its slot emptied, and does not wait for a message after it (none may come until the mouse
// moves).
TEST_F(PropertySheetTest, AClickOnOkOrCancelDestroysTheSheetAtOnce) {
  for (int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    TestSheet::s_nDeleted = 0;
    cScopedBoxAnswerer boxes;
    Open();
    const HWND sheet = slot->m_hWnd;
    SetForegroundWindow(sheet);
    ASSERT_TRUE(test::PumpManaged(manager, [&] { return GetActiveWindow() == sheet; }, 1000));
    const HWND buttonWindow = GetDlgItem(sheet, button);
    ASSERT_NE(nullptr, buttonWindow);
    const POINT centre = test::CentreOf(buttonWindow);
    SetCursorPos(centre.x, centre.y);
    test::PumpManaged(manager, nullptr, 100);
    test::LeftClick(centre);
    // The editor's loop, up to the release of the button.
    bool goneWithIt = false;
    const bool released = test::PumpManagedUntil(
        manager,
        [&](const MSG& msg) {
          goneWithIt = slot == nullptr;
          return msg.message == WM_LBUTTONUP;
        },
        3000);
    ASSERT_TRUE(released);
    EXPECT_TRUE(goneWithIt);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(1, TestSheet::s_nDeleted);
    EXPECT_TRUE(manager.m_SheetList.empty());
    EXPECT_EQ(0, boxes.Count());
    SafeDeleteSheet();
  }
}

TEST_F(PropertySheetTest, DeletionReportsASheetMissingFromTheManager) {
  Open();
  const HWND sheet = slot->m_hWnd;
  manager.RemoveSheet(slot);
  cScopedBoxAnswerer boxes;
  SafeDeleteSheet();
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ("ウインドウの破棄に失敗！", boxes.LastText());
  EXPECT_EQ(1, TestSheet::s_nDeleted) << "deleted all the same";
  EXPECT_FALSE(IsWindow(sheet)) << "an open sheet takes its window along";

  // Listed: deleted quietly.
  Open();
  cScopedBoxAnswerer quiet;
  SafeDeleteSheet();
  EXPECT_EQ(0, quiet.Count());
  EXPECT_TRUE(manager.m_SheetList.empty());
}

TEST_F(PropertySheetTest, ASheetThatCannotBeCreatedAsksItsParentToClose) {
  cScopedBoxAnswerer boxes;
  slot = new TestSheet(&parent, &manager, false);
  slot->SetOwnerSlot(&slot);
  EXPECT_EQ(0, slot->Create());
  EXPECT_EQ(nullptr, slot->m_hWnd);
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ("ウインドウの生成に失敗！", boxes.LastText());
  test::PumpManaged(manager, [&] { return parent.m_nCloseRequests > 0; }, 1000);
  EXPECT_EQ(1, parent.m_nCloseRequests);
  SafeDeleteSheet();
  EXPECT_EQ(1, boxes.Count()) << "the failed sheet was listed: its deletion is quiet";
}

// The sheet's creation callback on both template forms: only the help bits go.
TEST(PropSheetCallback, RemovesTheHelpBitsOfEitherTemplateForm) {
  struct Case {
    const char* name;
    bool extended;
  };
  for (const Case& c : {Case{"plain", false}, Case{"extended", true}}) {
    SCOPED_TRACE(c.name);
    unsigned char bytes[32] = {};
    const DWORD style = WS_POPUP | WS_CAPTION | DS_CONTEXTHELP | DS_MODALFRAME;
    const DWORD exStyle = WS_EX_CONTEXTHELP | WS_EX_DLGMODALFRAME;
    const size_t styleAt = c.extended ? 12 : 0, exStyleAt = c.extended ? 8 : 4;
    if (c.extended) {
      const WORD head[2] = {1, 0xFFFF};
      std::memcpy(bytes, head, sizeof head);
    }
    std::memcpy(bytes + styleAt, &style, sizeof style);
    std::memcpy(bytes + exStyleAt, &exStyle, sizeof exStyle);
    EXPECT_EQ(0, PropSheetCallback(nullptr, PSCB_INITIALIZED, reinterpret_cast<LPARAM>(bytes)));
    DWORD read = 0;
    std::memcpy(&read, bytes + exStyleAt, sizeof read);
    EXPECT_EQ(exStyle, read) << "other messages leave the template alone";

    EXPECT_EQ(0, PropSheetCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(bytes)));
    std::memcpy(&read, bytes + exStyleAt, sizeof read);
    EXPECT_EQ(static_cast<DWORD>(WS_EX_DLGMODALFRAME), read);
    std::memcpy(&read, bytes + styleAt, sizeof read);
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_MODALFRAME), read);
    if (c.extended) {
      WORD head[2];
      std::memcpy(head, bytes, sizeof head);
      EXPECT_EQ(1, head[0]);
      EXPECT_EQ(0xFFFF, head[1]);
    }
  }
}

TEST_F(PropertySheetTest, TheFilterNavigatesTheCurrentPageAndTranslatesItsAccelerators) {
  Open();
  const HWND sheet = slot->m_hWnd;
  TestPage<1>& first = slot->first;
  manager.AddDialog(&first);  // listed at its initialisation already: listed once
  EXPECT_EQ(1, first.AddAccelerator(first.m_hWnd, IDA_SHEET_PAGE));
  ASSERT_NE(nullptr, first.m_vAccelerators[0].hAccel);

  SetForegroundWindow(sheet);
  SetActiveWindow(sheet);
  test::PumpManaged(manager, [&] { return GetActiveWindow() == sheet; }, 1000);
  ASSERT_EQ(sheet, GetActiveWindow());

  // Tab: from the first edit of the page to the second.
  const HWND firstEdit = GetDlgItem(first.m_hWnd, IDC_SP_FIRST), secondEdit = GetDlgItem(first.m_hWnd, IDC_SP_SECOND);
  SetFocus(firstEdit);
  ASSERT_EQ(firstEdit, GetFocus());
  MSG tab = test::KeyDownMessage(firstEdit, VK_TAB);
  EXPECT_EQ(1, manager.PreTranslateMessage(&tab));
  EXPECT_EQ(secondEdit, GetFocus());

  // The page's accelerator while it is the current page.
  MSG f5 = test::KeyDownMessage(secondEdit, VK_F5);
  EXPECT_EQ(1, manager.PreTranslateMessage(&f5));
  EXPECT_TRUE(first.SawCommand(IDM_SHEET_F5));

  // Another page current: the first page's table rests.
  first.commands.clear();
  slot->SetCurPage(1);
  ASSERT_EQ(CurrentPageWindow(sheet), slot->second.m_hWnd);
  const HWND otherEdit = GetDlgItem(slot->second.m_hWnd, IDC_SP_OTHER);
  SetFocus(otherEdit);
  MSG f5Again = test::KeyDownMessage(otherEdit, VK_F5);
  manager.PreTranslateMessage(&f5Again);
  EXPECT_FALSE(first.SawCommand(IDM_SHEET_F5));

  // Back on the first page it works again.
  slot->SetCurPage(0);
  SetFocus(firstEdit);
  MSG f5Back = test::KeyDownMessage(firstEdit, VK_F5);
  EXPECT_EQ(1, manager.PreTranslateMessage(&f5Back));
  EXPECT_TRUE(first.SawCommand(IDM_SHEET_F5));
  for (const cAcceleratorEntry& entry : first.m_vAccelerators) DestroyAcceleratorTable(entry.hAccel);
  first.m_vAccelerators.clear();
}

// Ctrl+Tab typed for real in a page's field moves on to the next page and Ctrl+Shift+Tab back,
// round the ends, as do Ctrl+Page Down and Ctrl+Page Up; Tab alone still moves between the fields
// of the page.
TEST_F(PropertySheetTest, CtrlTabTypedInAPageMovesBetweenThePages) {
  Open();
  const HWND sheet = slot->m_hWnd, first = slot->first.m_hWnd;
  SetForegroundWindow(sheet);
  ASSERT_TRUE(test::PumpManaged(manager, [&] { return GetActiveWindow() == sheet; }, 1000));
  const HWND firstEdit = GetDlgItem(first, IDC_SP_FIRST);
  SetFocus(firstEdit);
  ASSERT_EQ(firstEdit, GetFocus());
  test::PressKey(VK_TAB);
  EXPECT_TRUE(test::PumpManaged(manager, [&] { return GetFocus() == GetDlgItem(first, IDC_SP_SECOND); }));
  EXPECT_EQ(first, CurrentPageWindow(sheet));

  struct Step {
    const char* name;
    WORD key;
    bool shift;
    int page;
  };
  const Step steps[] = {{"Ctrl+Tab", VK_TAB, false, 1},
                        {"Ctrl+Tab past the last page", VK_TAB, false, 0},
                        {"Ctrl+Shift+Tab before the first page", VK_TAB, true, 1},
                        {"Ctrl+Shift+Tab", VK_TAB, true, 0},
                        {"Ctrl+Page Down", VK_NEXT, false, 1},
                        {"Ctrl+Page Up", VK_PRIOR, false, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    test::SendKey(VK_CONTROL, false);
    if (step.shift) test::SendKey(VK_SHIFT, false);
    test::PressKey(step.key);
    if (step.shift) test::SendKey(VK_SHIFT, true);
    test::SendKey(VK_CONTROL, true);
    EXPECT_TRUE(test::PumpManaged(manager, [&] { return slot->GetCurPage() == step.page; })) << slot->GetCurPage();
    test::PumpManaged(manager, nullptr, 100);
    EXPECT_EQ(step.page, slot->GetCurPage()) << "one page a press";
    EXPECT_EQ(step.page ? slot->second.m_hWnd : first, CurrentPageWindow(sheet));
  }
}

// A character typed for real into a page's field arrives as typed: the half-width ｱ (U+FF71) is
// the code page's byte 0xB1 in the field, not another character read from its message; the
// full-width テ and 漢, which the field's window is sent as two WM_CHAR, are their two bytes.
TEST_F(PropertySheetTest, ACharacterTypedInAPageReachesTheFieldAsTyped) {
  Open();
  const HWND sheet = slot->m_hWnd, edit = GetDlgItem(slot->first.m_hWnd, IDC_SP_FIRST);
  SetForegroundWindow(sheet);
  ASSERT_TRUE(test::PumpManaged(manager, [&] { return GetActiveWindow() == sheet; }, 1000));
  SetFocus(edit);
  ASSERT_EQ(edit, GetFocus());
  const struct {
    wchar_t typed;
    const char* field;
  } cases[] = {{L'\xFF71', "\xB1"}, {L'\x30C6', "\x83\x65"}, {L'\x6F22', "\x8A\xBF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.typed));
    SetWindowTextA(edit, "");
    test::TypeCharacter(c.typed);
    EXPECT_TRUE(test::PumpManaged(manager, [&] { return GetWindowTextLengthA(edit) > 0; }));
    test::PumpManaged(manager, nullptr, 100);
    char text[16] = "";
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_EQ(c.field, std::string(text));
  }
}

// Applied with its button, by Alt+A or a click, the sheet greys the button out and the field the
// user typed in has the focus again, so the sheet's keys work at once: Tab moves to the next
// field, Ctrl+Page Down to the next page, Esc closes the sheet.
TEST_F(PropertySheetTest, AfterApplyTheFieldHasTheFocusAgainAndTheKeysWork) {
  const struct {
    const char* name;
    bool click;
  } cases[] = {{"Alt+A", false}, {"a click on the button", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    const HWND sheet = slot->m_hWnd, first = slot->first.m_hWnd;
    const HWND firstEdit = GetDlgItem(first, IDC_SP_FIRST), apply = GetDlgItem(sheet, kApplyButton);
    ASSERT_NE(nullptr, apply);
    SetForegroundWindow(sheet);
    ASSERT_TRUE(test::PumpManaged(manager, [&] { return GetActiveWindow() == sheet; }, 1000));
    SetFocus(firstEdit);
    test::PressKey('X');
    ASSERT_TRUE(test::PumpManaged(manager, [&] { return IsWindowEnabled(apply) != 0; }));
    if (c.click) {
      test::LeftClick(test::CentreOf(apply));
    } else {
      test::SendKey(VK_MENU, false);
      test::PressKey('A');
      test::SendKey(VK_MENU, true);
    }
    ASSERT_TRUE(test::PumpManaged(manager, [&] { return !IsWindowEnabled(apply); }));
    test::PumpManaged(manager, nullptr, 100);
    EXPECT_EQ(firstEdit, GetFocus());
    test::PressKey(VK_TAB);
    EXPECT_TRUE(test::PumpManaged(manager, [&] { return GetFocus() == GetDlgItem(first, IDC_SP_SECOND); }));
    test::SendKey(VK_CONTROL, false);
    test::PressKey(VK_NEXT);
    test::SendKey(VK_CONTROL, true);
    EXPECT_TRUE(test::PumpManaged(manager, [&] { return slot->GetCurPage() == 1; }));
    test::PressKey(VK_ESCAPE);
    EXPECT_TRUE(test::PumpManaged(manager, [&] { return slot == nullptr; }));
    SafeDeleteSheet();
  }
}

}  // namespace
