// Holders and their binding: registration, re-attaching, lookups by the attached id and the
// command table of a page. A dialog without a window is enough here: its control list and the
// ids the controls take at attach time.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/framework/ListDesc.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/EditStrCtrl.h"
#include "foundation/MainWindow.h"
#include "foundation/PlainCtrls.h"
#include "foundation/ReportLog.h"
#include "foundation/WindowFixture.h"

namespace {

class WindowlessDialog : public cDialog {};

template <class C>
std::vector<cCtrlGroup<C>> Holders(size_t n) {
  cCtrlGroup<C> prototype;
  std::vector<cCtrlGroup<C>> holders;
  // Every element is a copy of the prototype, so the holder types must be copyable before they are
  // attached. With n = 0 the vector stays empty.
  holders.resize(n, prototype);
  return holders;
}

TEST(Binding, HoldersRegisterTheirControlsOnceAndReattachWithoutRegistering) {
  WindowlessDialog dialog;
  std::vector<int> fields(3, 0);
  auto checks = Holders<cCheckCtrl<int>>(3);
  for (int i = 0; i < 3; ++i) CheckedAt(checks, i).m_Desc = InitCheckDesc(300 + i, &fields[static_cast<size_t>(i)]);
  auto empty = Holders<cButtonCtrl>(0);

  EXPECT_EQ(0, AttachCtrls(&dialog, empty));
  EXPECT_EQ(0, dialog.CtrlCount());
  EXPECT_EQ(3, AttachCtrls(&dialog, checks));
  ASSERT_EQ(3, dialog.CtrlCount());
  for (int i = 0; i < 3; ++i) {
    // The list stores addresses of controls inside the vector's elements, so the vector must not
    // reallocate while the dialog uses its list.
    EXPECT_EQ(&checks[static_cast<size_t>(i)].m_Ctrl, dialog.CtrlAt(i)) << "in index order";
    EXPECT_EQ(300 + i, checks[static_cast<size_t>(i)].m_Ctrl.m_wId);
  }

  // Re-pointed at other fields: the controls follow, the list keeps its entries.
  std::vector<int> other(3, 0);
  // Only the descriptor changes here; the control's own m_lpData is checked after the reattach has
  // carried the new address over.
  for (int i = 0; i < 3; ++i) CheckedAt(checks, i).m_Desc.lpData = &other[static_cast<size_t>(i)];
  EXPECT_EQ(3, ReattachCtrls(&dialog, checks));
  EXPECT_EQ(3, dialog.CtrlCount());
  EXPECT_EQ(&other[2], checks[2].m_Ctrl.m_lpData);

  // The single-holder calls keep the same rule: attaching adds the fourth entry, at index 3, and
  // reattaching leaves the count at 4.
  cCtrlGroup<cEditValCtrl<int>> single;
  int value = 0;
  single.m_Desc = InitEditValDesc(400, &value, 0, 10, 0, 1);
  AttachListCtrl(&dialog, single);
  ReattachListCtrl(&dialog, single);
  EXPECT_EQ(4, dialog.CtrlCount());
  EXPECT_EQ(&single.m_Ctrl, dialog.CtrlAt(3));
}

TEST(Binding, DescriptorsKeepTheirParameterOrder) {
  short s = 0;
  const auto edit = InitEditValDesc(10, &s, -5, 50, 11, 2);
  // The arguments all have different values, so two swapped int parameters, which would still
  // compile, show up in the comparison.
  EXPECT_EQ((std::vector<int>{10, -5, 50, 11, 2}), (std::vector<int>{edit.id, edit.minimum, edit.maximum, edit.spinId, edit.step}));
  EXPECT_EQ(&s, edit.lpData);

  std::vector<std::string> labels = {"a"};
  // The type of the label argument picks the source and the other pointer stays null, so at most
  // one of the two is set.
  const auto byVector = InitComboDesc(12, &s, &labels, 1);
  EXPECT_EQ(&labels, byVector.lpLabelVector);
  EXPECT_EQ(nullptr, byVector.lpLabels);
  const char* const table[] = {"x", ""};
  const auto byTable = InitComboDesc(12, &s, table, 3);
  EXPECT_EQ(table, byTable.lpLabels);
  EXPECT_EQ(nullptr, byTable.lpLabelVector);
  EXPECT_EQ(3, byTable.nOffset);

  std::string text;
  const cEditStrDesc plain = InitEditStrDesc(13, &text, 20, 0);
  // A maximum of 20 characters is stored as 21, which leaves room for the terminator.
  EXPECT_EQ((std::vector<int>{13, 21, 0, 1, 0}),
            (std::vector<int>{plain.id, plain.nMaxLength, plain.nMaxLineLength, plain.nMaxLines, plain.bCharMode}));
  const cEditStrDesc counted = InitEditStrDesc(13, &text, 20, 1);
  EXPECT_EQ(20, counted.nMaxLineLength) << "characters per line: the maximum";

  std::vector<int> bound, work;
  int current = 0;
  const auto list = InitListDesc<int>(14, &bound, &work, &current, 1, nullptr, 1, 2, 99, 1, 1, 0);
  // Passing std::vector<int> pointers selects the vector binding, and both list pointers stay
  // null.
  EXPECT_EQ(kListBindVector, list.nBindKind);
  EXPECT_EQ(nullptr, list.lpBoundList);
  EXPECT_EQ(nullptr, list.lpWorkList);
  EXPECT_EQ((std::vector<int>{14, 1, 1, 2, 99, 1, 1, 0}),
            (std::vector<int>{list.id, list.bMultiSel, list.bNumbering, list.nMinCount, list.nMaxCount,
                              list.nRowOffset, list.bNewEntryRow, list.bAllowNoSel}));
}

class FindCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitReportLog(dir.File("report.txt").c_str());
    g_hMainWnd = window.Handle();
  }
  // These globals outlive the fixture. A Destroy setting left behind would make a later failed
  // lookup destroy its window instead of posting a request.
  void TearDown() override {
    g_hMainWnd = nullptr;
    g_BadIndexClose = BadIndexClose::Post;
  }
  // Both members exist before SetUp runs and outlive TearDown, so the log path and the window
  // handle are valid in both.
  test::TempDir dir;
  test::MainWindowStandIn window;
};

TEST_F(FindCtrlTest, BeforeAttachingNothingIsFoundAndTheProgramCloses) {
  auto buttons = Holders<cButtonCtrl>(2);
  CheckedAt(buttons, 0).m_Desc = InitButtonDesc(500);
  CheckedAt(buttons, 1).m_Desc = InitButtonDesc(501);

  // The game posts the close request.
  g_BadIndexClose = BadIndexClose::Post;
  EXPECT_EQ(nullptr, FindCtrl(buttons, 500)) << "every id is 0 before the dialog initialised";
  EXPECT_EQ(1, window.TakeCloseRequests());
  EnableCtrl(buttons, 501, 0);
  ShowCtrl(buttons, 501, 0);
  // Taking the requests also resets the count: the two calls give 2, not 3 with the earlier lookup
  // added.
  EXPECT_EQ(2, window.TakeCloseRequests()) << "both look the control up, then do nothing";

  // The editor destroys its application window at once.
  g_BadIndexClose = BadIndexClose::Destroy;
  EXPECT_EQ(nullptr, FindCtrl(buttons, 501));
  EXPECT_FALSE(IsWindow(window.Handle()));
}

TEST_F(FindCtrlTest, TwoHoldersWithOneIdFindTheFirst) {
  WindowlessDialog dialog;
  auto statics = Holders<cStaticCtrl>(3);
  CheckedAt(statics, 0).m_Desc = InitButtonDesc(600);
  CheckedAt(statics, 1).m_Desc = InitButtonDesc(601);
  CheckedAt(statics, 2).m_Desc = InitButtonDesc(601);
  AttachCtrls(&dialog, statics);
  EXPECT_EQ(&statics[1].m_Ctrl, FindCtrl(statics, 601));
  // 600 + 0x10000 is 66136; its low 16 bits are 600 again, so the first holder matches.
  EXPECT_EQ(&statics[0].m_Ctrl, FindCtrl(statics, 600 + 0x10000)) << "ids compare as 16 bits";
  // A lookup that succeeds, even with a duplicate id, neither asks the program to close nor writes
  // to the report.
  EXPECT_EQ(0, window.TakeCloseRequests());
  EXPECT_TRUE(test::ReadLines(dir.File("report.txt")).empty());
}

// Supplies the member function pointer that a table entry needs; the test only asks for matches
// and does not call Handle itself.
struct Page {
  void Handle() {}
};

// The codes overlap between kinds, so the kind has to decide. BN_CLICKED is 0, and CBN_SELCHANGE
// and LBN_SELCHANGE are both 1. Code 1 therefore matches a combo box but not a button, and code 0
// matches a button but not a static.
TEST(Binding, MatchCtrlEventTable) {
  const struct {
    int kind;
    WORD code;
    int match;
  } cases[] = {
      {kCtrlButton, BN_CLICKED, 1},        {kCtrlButton, 1, 0},
      {kCtrlValueEdit, EN_CHANGE, 1},      {kCtrlValueEdit, EN_UPDATE, 0},
      {kCtrlTextEdit, EN_CHANGE, 1},       {kCtrlTextEdit, EN_KILLFOCUS, 0},
      {kCtrlCheckBox, BN_CLICKED, 1},      {kCtrlCheckBox, 1, 0},
      {kCtrlComboBox, CBN_SELCHANGE, 1},   {kCtrlComboBox, 0, 0},
      {kCtrlListBox, LBN_SELCHANGE, 1},    {kCtrlListBox, LBN_DBLCLK, 0},
      {kCtrlStatic, 0, 0},                 {kCtrlPicture, 0, 0},
      {kCtrlSpin, 0, 0},                   {kCtrlTrackbar, 0, 0},
      {kCtrlScrollBar, 0, 0},              {kCtrlScrollBar, 1, 0},
  };
  for (const auto& c : cases) {
    const cCtrlEvent<Page> entry{c.kind, 1200, &Page::Handle};
    // The id goes in the low word and the notification code in the high word, as WM_COMMAND
    // delivers them.
    EXPECT_EQ(c.match, entry.MatchCtrlEvent(MAKEWPARAM(1200, c.code))) << c.kind << " " << c.code;
    EXPECT_EQ(0, entry.MatchCtrlEvent(MAKEWPARAM(1201, c.code))) << "another control";
  }
}

}  // namespace
