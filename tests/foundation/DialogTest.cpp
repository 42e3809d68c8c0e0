// The dialog base without a window: notification mapping and the control list.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "foundation/MainWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/Dialog.h"
#include "foundation/ReportLog.h"

namespace {

using test::RecordingControl;
using Calls = std::vector<std::string>;

TEST(DialogNotifications, MappingByControlTypeAndCode) {
  struct Case {
    int type;
    int code;
    const char* call;  // null: nothing is called
  } cases[] = {
      {kCtrlValueEdit, EN_UPDATE, "change"},    {kCtrlValueEdit, EN_KILLFOCUS, "killfocus"},
      {kCtrlValueEdit, EN_CHANGE, nullptr},     {kCtrlTextEdit, EN_UPDATE, "change"},
      {kCtrlTextEdit, EN_KILLFOCUS, "killfocus"}, {kCtrlTextEdit, EN_SETFOCUS, nullptr},
      {kCtrlTextEdit, EN_MAXTEXT, nullptr},     {kCtrlComboBox, CBN_SELCHANGE, "change"},
      {kCtrlComboBox, CBN_KILLFOCUS, nullptr},  {kCtrlComboBox, CBN_EDITUPDATE, nullptr},
      {kCtrlComboBox, CBN_DROPDOWN, nullptr},   {kCtrlListBox, LBN_SELCHANGE, "change"},
      {kCtrlListBox, LBN_KILLFOCUS, "killfocus"}, {kCtrlListBox, LBN_DBLCLK, nullptr},
      {kCtrlListBox, LBN_SETFOCUS, nullptr},    {kCtrlStatic, STN_CLICKED, nullptr},
      {kCtrlButton, BN_CLICKED, nullptr},       {kCtrlCheckBox, BN_CLICKED, nullptr},
      {kCtrlPicture, EN_UPDATE, nullptr},       {kCtrlSpin, 1, nullptr},
      {kCtrlTrackbar, 1, nullptr},              {kCtrlScrollBar, EN_KILLFOCUS, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code);
    cDialog dialog;
    RecordingControl control(c.type, 40);
    RecordingControl other(c.type, 41);
    // Added ahead of the addressed control and of the same type, so a search that ignored the id
    // would stop here and show up in its log.
    dialog.AddCtrl(&other);
    dialog.AddCtrl(&control);
    // The low word carries the control id and the high word the notification code, as in a real
    // WM_COMMAND.
    dialog.OnCommand(MAKEWPARAM(40, c.code), 0);
    Calls expected;
    if (c.call) expected.push_back(c.call);
    // Every command ends with the list boxes' redrawing switched off.
    if (c.type == kCtrlListBox) expected.push_back("redrawoff");
    EXPECT_EQ(expected, control.calls);
    EXPECT_EQ(c.type == kCtrlListBox ? Calls{"redrawoff"} : Calls{}, other.calls) << "another id";
  }
}

// Id 7 is shared by three controls. Code 1 is both LBN_SELCHANGE and CBN_SELCHANGE, so the combo
// box would also answer if the search went on past the list box. The list box with id 9 still gets
// its redraw call.
TEST(DialogNotifications, SearchSkipsControlsWithoutACallAndStopsAtTheFirstCall) {
  cDialog dialog;
  RecordingControl edit(kCtrlTextEdit, 7);   // code 1 means nothing to an edit
  RecordingControl first(kCtrlListBox, 7);
  RecordingControl second(kCtrlComboBox, 7);
  RecordingControl elsewhere(kCtrlListBox, 9);
  for (RecordingControl* c : {&edit, &first, &second, &elsewhere}) dialog.AddCtrl(c);
  dialog.OnCommand(MAKEWPARAM(7, 1), 0);
  EXPECT_EQ(Calls{}, edit.calls);
  EXPECT_EQ((Calls{"change", "redrawoff"}), first.calls);
  EXPECT_EQ(Calls{}, second.calls) << "the search stopped at the list box";
  EXPECT_EQ(Calls{"redrawoff"}, elsewhere.calls);
}

// A control whose change ends the dialog: the control list empties under the dialog's walk.
class EndingControl : public RecordingControl {
 public:
  EndingControl(cDialog& dialog, int id) : RecordingControl(kCtrlComboBox, id), m_Dialog(dialog) {}
  void OnChange() override {
    // Recorded before End, which empties the control list while OnCommand is still running.
    RecordingControl::OnChange();
    m_Dialog.End(5);
  }

 private:
  cDialog& m_Dialog;
};

TEST(DialogNotifications, AHandlerThatEndsTheDialogEndsTheWalk) {
  cDialog dialog;
  EndingControl ending(dialog, 3);
  RecordingControl list(kCtrlListBox, 4);
  dialog.AddCtrl(&ending);
  // A list box placed after the ending control: without End it would receive "redrawoff", so its
  // empty log shows that the final pass found nothing left to visit.
  dialog.AddCtrl(&list);
  dialog.OnCommand(MAKEWPARAM(3, CBN_SELCHANGE), 0);
  EXPECT_EQ(Calls{"change"}, ending.calls);
  EXPECT_EQ(Calls{}, list.calls) << "no longer listed";
  EXPECT_EQ(0, dialog.CtrlCount());
  EXPECT_EQ(5, dialog.m_nResult);
}

TEST(DialogControls, ListWalksAndCheckedAccess) {
  test::TempDir dir;
  InitReportLog(dir.File("report.txt").c_str());
  test::MainWindowStandIn mainWindow;
  g_hMainWnd = mainWindow.Handle();

  cDialog dialog;
  RecordingControl edit(kCtrlTextEdit, 1), list(kCtrlListBox, 2), combo(kCtrlComboBox, 3);
  for (RecordingControl* c : {&edit, &list, &combo}) dialog.AddCtrl(c);
  dialog.DataToCtrls();
  dialog.CtrlsToData();
  dialog.RedrawList();
  EXPECT_EQ((Calls{"datatoctrl", "ctrltodata"}), edit.calls);
  EXPECT_EQ((Calls{"datatoctrl", "ctrltodata", "redraw"}), list.calls) << "only list boxes redraw";
  EXPECT_EQ((Calls{"datatoctrl", "ctrltodata"}), combo.calls);

  // Indexes start at 0, so 1 is the second control added. A valid index causes no close request.
  EXPECT_EQ(&list, dialog.CtrlAt(1));
  EXPECT_EQ(0, mainWindow.TakeCloseRequests());
  // With three controls, 3 is the first index past the end. The call still returns a control, but
  // also writes a report line and asks the main window to close once.
  EXPECT_EQ(&edit, dialog.CtrlAt(3)) << "outside the list: the first control";
  EXPECT_EQ(1, mainWindow.TakeCloseRequests());
  const std::vector<std::string> report = test::ReadLines(dir.File("report.txt"));
  ASSERT_FALSE(report.empty());
  EXPECT_NE(std::string::npos, report.back().find("err V[3] ( 3 , 8 )")) << report.back();

  // Ending a dialog without a window only stores the result and empties the list.
  dialog.End(9);
  EXPECT_EQ(9, dialog.m_nResult);
  EXPECT_EQ(0, dialog.CtrlCount());
  g_hMainWnd = nullptr;
}

}  // namespace
