// The record list in a real dialog: row texts, selection, the edit operations with their limits,
// the item dialog, binding, attaching and the list box's subclassing.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ListDialog.h"
#include "ListTestSupport.h"
#include "editor/framework/ListCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/DialogSeam.h"
#include "foundation/MainWindow.h"
#include "foundation/ModelessManager.h"
#include "foundation/Text.h"
#include "foundation/WindowFixture.h"
#include "model/AnimeRecords.h"
#include "model/Condition.h"

namespace {

using test::FrameList;
using test::Frames;
using test::ItemDialog;
using test::ListDialog;
using test::Strings;
using namespace test::list;

// The text a list box shows for its new-entry row. The tests expect it as the last string after
// the rows of the elements.
const std::string kDashes(64, '-');

// With row offset 1, row r shows element r + 1: four bound elements give rows for elements 1 to 3
// and then the dashes, and element 0 has no row.
TEST(ListCtrl, RowsAreNumberedAfterTheRowOffsetAndEndWithTheNewEntryRow) {
  std::vector<cEdAnime> bound(4), work;
  for (int i = 0; i < 4; ++i) bound[static_cast<size_t>(i)].m_strName = "anime" + std::to_string(i);
  cEdAnime current;
  cCtrlGroup<cListCtrl<cEdAnime>> holder;
  cListCtrl<cEdAnime>& list = holder.m_Ctrl;
  // The database settings: numbered, 1..999, row offset 1, multi-selection, new-entry row.
  holder.m_Desc = InitListDesc<cEdAnime>(IDC_LT_MULTI, &bound, &work, &current, 1,
                                         [](std::string& text, int, cEdAnime* anime) { text = anime->m_strName; },
                                         1, 1, 999, 1, 1, 0);
  ListDialog dialog;
  dialog.attach = [&](ListDialog& d) { AttachListCtrl(&d, holder); };
  // The script runs while the modal dialog exists, so the captured locals are still alive: DoModal
  // returns only once the dialog has ended.
  dialog.script = [&](ListDialog& d) {
    HWND h = list.m_hWnd;
    EXPECT_EQ((Strings{"1 anime1", "2 anime2", "3 anime3", kDashes}), Rows(h));
    EXPECT_EQ(0, list.m_nCurSel);
    EXPECT_EQ("anime1", current.m_strName) << "row 0 shows element 1";
    EXPECT_EQ(1, list.GetDataIndex());

    // Eleven elements less the offset leave ten numbered rows and the dashes, eleven rows in all.
    // The highest number, 10, has two digits, so the first row is padded to "01"; a hundred rows
    // below need "001".
    bound.resize(11);
    for (int i = 4; i < 11; ++i) bound[static_cast<size_t>(i)].m_strName = "x";
    list.DataToCtrl();
    const Strings rows = Rows(h);
    ASSERT_EQ(11u, rows.size());
    EXPECT_EQ("01 anime1", rows[0]);
    EXPECT_EQ("10 x", rows[9]);

    bound.resize(101);
    list.DataToCtrl();
    EXPECT_EQ("001 anime1", Rows(h)[0]);
    // The top row is moved in the list box itself. Reading the selection, refilling and redrawing
    // must then leave row 20 at the top.
    SendMessageA(h, LB_SETTOPINDEX, 20, 0);
    list.ReadSelection();
    list.DataToCtrl();
    list.Redraw();
    EXPECT_EQ(20, SendMessageA(h, LB_GETTOPINDEX, 0, 0)) << "the refill keeps the top row";
  };
  dialog.DoModal(0);
}

// One case of the edit operations, run on a fresh list of frames 1..count (row offset 0,
// new-entry row, a current-record buffer).
struct EditCase {
  // Shown in the failure trace with "(multi)" or "(single)" after it, so the two variants of a
  // case can share one text.
  const char* what;
  // Chooses both the list box control and the multi-selection setting of the description; the two
  // have to agree.
  int multi;
  // The number of elements at the start and the limits the list gets. Row `count` is the new-entry
  // row, so a caret of 3 with three elements stands on it.
  int count, minCount, maxCount;
  std::vector<int> selected;  // rows the user selected (multi); the single list takes the caret
  int caret;
  const char* clipboard;  // its patterns before the operation
  int (*op)(FrameList&);
  // What the operation returns: 0 when it was refused, 1 when it was carried out.
  int result;
  const char* after;         // patterns after the operation
  int curSel;                // m_nCurSel after the owner's Redraw
  const char* flags;         // multi: flags after the Redraw; null: not checked
  const char* clipboardAfter;
  int buffer;                // pattern in the buffer; -1: not checked
};

// These wrappers give the list's methods one signature, so that the table can hold them as plain
// function pointers.
int Append(FrameList& l) { return l.AppendNew(); }
int Insert(FrameList& l) { return l.InsertNew(); }
// Deletes the selected rows of a multi-selection list or the current row of a single-selection
// one: rows 1 and 3 of "1 2 3 4 5" leave "1 3 5".
int Remove(FrameList& l) { return l.Delete(-1, 0); }
// The chain stops at the first step that returns 0, so a result of 1 means that the copy and both
// pastes succeeded.
int CopyPasteTwice(FrameList& l) { return l.Copy() && l.Paste() && l.Paste(); }
// A multi-selection copy of the new-entry row alone still returns 1 and empties the clipboard; the
// paste after it also returns 1 and inserts nothing.
int CopyThenPaste(FrameList& l) { return l.Copy() && l.Paste(); }
int PasteOnce(FrameList& l) { return l.Paste(); }
int CopyOnly(FrameList& l) { return l.Copy(); }
int CutRows(FrameList& l) { return l.Cut(); }
int CountTwo(FrameList& l) { return l.SetCount(2); }
int CountSeven(FrameList& l) { return l.SetCount(7); }
// Every case has a minimum count of 1, so a count of 0 is refused and the elements stay as they
// are.
int CountZero(FrameList& l) { return l.SetCount(0); }
int Clear(FrameList& l) { return l.ClearSelected(); }

// Rows count from 0 and patterns from 1, so row 1 starts with pattern 2; pattern 0 marks a new or
// cleared element. Example: deleting rows 1 and 3 of five removes patterns 2 and 4. The caret, on
// row 3, moves up by the one deleted row above it to row 2, whose pattern 5 is loaded into the
// buffer. The flags "0 0 1 0" cover the three elements left and the new-entry row.
const EditCase kEditCases[] = {
    {"append at the maximum", 1, 5, 1, 5, {1}, 1, "", Append, 0, "1 2 3 4 5", 1, "0 1 0 0 0 0", "", 2},
    {"append at the maximum", 0, 5, 1, 5, {}, 1, "", Append, 0, "1 2 3 4 5", 1, nullptr, "", 2},
    {"append below the maximum", 1, 3, 1, 99, {1}, 1, "", Append, 1, "1 2 3 0", 3, "0 1 0 0", "", 0},
    {"append below the maximum", 0, 3, 1, 99, {}, 1, "", Append, 1, "1 2 3 0", 3, nullptr, "", 0},
    {"insert on the new-entry row", 1, 3, 1, 99, {3}, 3, "", Insert, 1, "1 2 3 0", 3, "0 0 0 1 0", "", 0},
    {"insert on the new-entry row", 0, 3, 1, 99, {}, 3, "", Insert, 1, "1 2 3 0", 3, nullptr, "", 0},
    {"insert on row 1", 1, 3, 1, 99, {1}, 1, "", Insert, 1, "1 0 2 3", 1, "0 1 0 0 0", "", 0},
    {"insert on row 1", 0, 3, 1, 99, {}, 1, "", Insert, 1, "1 0 2 3", 1, nullptr, "", 0},
    {"insert at the maximum", 1, 5, 1, 5, {1}, 1, "", Insert, 0, "1 2 3 4 5", 1, nullptr, "", 2},
    {"delete rows 1 and 3 with the caret on 3", 1, 5, 1, 99, {1, 3}, 3, "", Remove, 1, "1 3 5", 2, "0 0 1 0", "", 5},
    {"delete row 3", 0, 5, 1, 99, {}, 3, "", Remove, 1, "1 2 3 5", 3, nullptr, "", 5},
    {"delete the last element", 0, 5, 1, 99, {}, 4, "", Remove, 1, "1 2 3 4", 3, nullptr, "", 4},
    {"delete the last element", 1, 5, 1, 99, {4}, 4, "", Remove, 1, "1 2 3 4", 3, "0 0 0 1 0", "", 4},
    {"delete at the minimum", 1, 1, 1, 99, {0}, 0, "", Remove, 0, "1", 0, "1 0", "", 1},
    {"delete at the minimum", 0, 1, 1, 99, {}, 0, "", Remove, 0, "1", 0, nullptr, "", 1},
    {"delete only the new-entry row", 1, 3, 1, 99, {3}, 3, "", Remove, 0, "1 2 3", 3, nullptr, "", -1},
    {"copy over the new-entry row, paste twice", 1, 5, 1, 99, {1, 2, 5}, 2, "", CopyPasteTwice, 1,
     "1 2 2 3 2 3 3 4 5", 2, "0 1 1 0 0 1", "2 3", 2},
    {"copy row 1, paste twice", 0, 5, 1, 99, {}, 1, "", CopyPasteTwice, 1, "1 2 2 2 3 4 5", 1, nullptr, "2", 2},
    {"copy on the new-entry row", 0, 3, 1, 99, {}, 3, "91", CopyOnly, 0, "1 2 3", 3, nullptr, "91", -1},
    {"copy of the new-entry row alone, then paste", 1, 3, 1, 99, {3}, 3, "91", CopyThenPaste, 1, "1 2 3", 3,
     "0 0 0 1", "", -1},
    {"three pasted at the maximum - 1", 1, 4, 1, 5, {1}, 1, "91 92 93", PasteOnce, 1, "1 91 92 93 2 3 4", 1,
     nullptr, "91 92 93", 91},
    {"three pasted at the maximum - 1", 0, 4, 1, 5, {}, 1, "91 92 93", PasteOnce, 1, "1 91 92 93 2 3 4", 1,
     nullptr, "91 92 93", 91},
    {"paste at the maximum", 0, 5, 1, 5, {}, 1, "91", PasteOnce, 0, "1 2 3 4 5", 1, nullptr, "91", 2},
    {"cut on the new-entry row", 0, 3, 1, 99, {}, 3, "91", CutRows, 0, "1 2 3", 3, nullptr, "91", -1},
    {"cut on the new-entry row", 1, 3, 1, 99, {3}, 3, "91", CutRows, 0, "1 2 3", 3, nullptr, "", -1},
    {"cut rows 0 and 2", 1, 5, 1, 99, {0, 2}, 0, "", CutRows, 1, "2 4 5", 0, "1 0 0 0", "1 3", 2},
    {"set count 2 with row 4 current", 1, 5, 1, 99, {4}, 4, "", CountTwo, 1, "1 2", 0, "1 0 0", "", 1},
    {"set count 2 with row 4 current", 0, 5, 1, 99, {}, 4, "", CountTwo, 1, "1 2", 0, nullptr, "", 1},
    {"set count 7 with row 1 current", 1, 5, 1, 99, {1}, 1, "", CountSeven, 1, "1 2 3 4 5 0 0", 1, nullptr, "", 2},
    {"set count 7 with row 1 current", 0, 5, 1, 99, {}, 1, "", CountSeven, 1, "1 2 3 4 5 0 0", 1, nullptr, "", 2},
    {"set count below the minimum", 0, 5, 1, 99, {}, 1, "", CountZero, 0, "1 2 3 4 5", 1, nullptr, "", 2},
    {"clear rows 1 and 3", 1, 5, 1, 99, {1, 3}, 1, "", Clear, 1, "1 0 3 0 5", 1, "0 1 0 1 0 0", "", 0},
    {"clear row 1 and the new-entry row", 1, 5, 1, 99, {1, 5}, 1, "", Clear, 1, "1 0 3 4 5", 1, "0 1 0 0 0 1", "",
     0},
    {"clear row 2", 0, 5, 1, 99, {}, 2, "", Clear, 1, "1 2 0 4 5", 2, nullptr, "", 0},
};

// The paste limit is tested once, before anything goes in: with four elements and a maximum of 5,
// all three clipboard elements enter and the list holds seven. With five elements already there,
// even one is refused.
TEST(ListCtrl, EditOperationsKeepTheirLimitsAndSelection) {
  ListDialog dialog;
  dialog.script = [&](ListDialog& d) {
    for (const EditCase& c : kEditCases) {
      SCOPED_TRACE(std::string(c.what) + (c.multi ? " (multi)" : " (single)"));
      Frames work = MakeFrames(c.count);
      cEdAnimeFrame buffer;
      // A new list object for each case, attached to one of the dialog's two list boxes, so no
      // current row, flags or remembered selection carry over. It is declared after the elements
      // and the buffer it points to and is therefore destroyed before them.
      auto list = std::make_unique<FrameList>();
      list->Attach(&d, InitListDesc<cEdAnimeFrame>(c.multi ? IDC_LT_MULTI : IDC_LT_SINGLE, nullptr, &work, &buffer,
                                                   c.multi, FrameText, 0, c.minCount, c.maxCount, 0, 1, 0));
      // Selects as a user would, which needs the filled list box and so comes after Attach.
      UserSelect(*list, c.selected, c.caret);
      list->m_vClipboard = FromPatterns(c.clipboard);
      // The dialog base freezes the lists at every command; the owner redraws them at its end.
      SendMessageA(list->m_hWnd, WM_SETREDRAW, FALSE, 0);
      EXPECT_EQ(c.result, c.op(*list));
      // The current row and the flags are compared only after this call, because Redraw also
      // settles the selection the operation left behind.
      list->Redraw();
      EXPECT_EQ(c.after, Patterns(work));
      // The current row can differ from the selected one: appending to three elements with row 1
      // selected makes row 3 current, while the flags still mark row 1.
      EXPECT_EQ(c.curSel, list->m_nCurSel);
      // The null test has to come first, since a null pointer cannot be compared with a string.
      if (c.flags) {
        EXPECT_EQ(c.flags, Flags(list->m_vSelFlags));
        // The loop runs over the flags, not the rows, because appending and pasting leave fewer
        // flags than rows: two pastes of two elements into five make ten rows, yet six flags
        // remain. LB_GETSEL answers LB_ERR, a negative value, for a row that does not exist; that
        // counts as not selected, so a flag set for such a row fails.
        for (size_t j = 0; j < list->m_vSelFlags.size(); ++j)
          EXPECT_EQ(list->m_vSelFlags[j] ? 1 : 0, SendMessageA(list->m_hWnd, LB_GETSEL, j, 0) > 0 ? 1 : 0)
              << "row " << j << " as the list box shows it";
      }
      // On the new-entry row alone, copy and cut leave the clipboard of a single-selection list as
      // it was, but empty that of a multi-selection list.
      EXPECT_EQ(c.clipboardAfter, Patterns(list->m_vClipboard));
      if (c.buffer >= 0) {
        EXPECT_EQ(c.buffer, buffer.m_nPattern);
      }
      EXPECT_EQ(static_cast<int>(work.size()) + 1, SendMessageA(list->m_hWnd, LB_GETCOUNT, 0, 0))
          << "every element row and the new-entry row";
      // The refill keeps the rows that did not change: the list box shows the elements all the same.
      Strings shown;
      // The expected texts come from the same FrameText the list uses, so this checks which
      // element each row shows and whether it is up to date, not the format. With row offset 0 the
      // element index is also the row.
      for (size_t i = 0; i < work.size(); ++i) {
        std::string text;
        FrameText(text, static_cast<int>(i), &work[i]);
        shown.push_back(text);
      }
      shown.push_back(kDashes);
      EXPECT_EQ(shown, Rows(list->m_hWnd));
    }
  };
  dialog.DoModal(0);
}

TEST(ListCtrl, SelectionClampsFallsBackAndLoadsTheBuffer) {
  ListDialog dialog;
  dialog.script = [&](ListDialog& d) {
    Frames work = MakeFrames(3);
    cEdAnimeFrame buffer;
    FrameList single, multi;
    single.Attach(&d, InitListDesc<cEdAnimeFrame>(IDC_LT_SINGLE, nullptr, &work, &buffer, 0, FrameText, 0, 1, 99, 0,
                                                  1, 0));
    HWND h = single.m_hWnd;
    // Out of range: no row, the list box shows none; -1 with a selection required: row 0.
    single.SetCurSel(5, 1);
    EXPECT_EQ(-1, single.m_nCurSel);
    EXPECT_EQ(LB_ERR, SendMessageA(h, LB_GETCURSEL, 0, 0));
    single.SetCurSel(-1, 1);
    EXPECT_EQ(0, single.m_nCurSel);
    EXPECT_EQ(0, SendMessageA(h, LB_GETCURSEL, 0, 0));

    // Redraw falls back to the row of the previous Redraw, else to row 0.
    single.SetCurSel(2, 1);
    single.Redraw();
    // Stands for an operation that left no current row. The Redraw just before has remembered row
    // 2.
    single.m_nCurSel = -1;
    single.Redraw();
    EXPECT_EQ(2, single.m_nCurSel);
    EXPECT_EQ(2, SendMessageA(h, LB_GETCURSEL, 0, 0));
    single.m_nCurSel = -1;
    // With the remembered row gone as well, only the fallback to row 0 is left.
    single.m_nPrevCurSel = -1;
    single.Redraw();
    EXPECT_EQ(0, single.m_nCurSel);

    // The new-entry row loads the default element; storing it unchanged writes nothing, storing
    // it changed makes it the last element, current where the new-entry row was.
    buffer.m_nPattern = 77;
    // No element has pattern 77, so any other value afterwards proves that the buffer was loaded.
    single.SetCurSel(3, 1);
    EXPECT_EQ(0, buffer.m_nPattern) << "made current with load";
    buffer.m_nPattern = 77;
    // LB_SETCURSEL sends the owner no selection notification, so the list learns of the new row
    // only through ReadSelection. That returns 0 on the new-entry row and 1 on a row with an
    // element.
    SendMessageA(h, LB_SETCURSEL, 3, 0);
    EXPECT_EQ(0, single.ReadSelection());
    EXPECT_EQ(0, buffer.m_nPattern);
    EXPECT_EQ(-1, single.GetDataIndex());
    EXPECT_EQ(0, single.StoreCurrent());
    EXPECT_EQ("1 2 3", Patterns(work));
    buffer.m_nPattern = 55;
    // The changed buffer becomes element 3, in the row where the new-entry row was. The row stays
    // current but now has a data index, and the dashes move down to row 4.
    EXPECT_EQ(1, single.StoreCurrent());
    EXPECT_EQ("1 2 3 55", Patterns(work));
    EXPECT_EQ(3, single.GetDataIndex());
    EXPECT_EQ((Strings{"1-1", "2-1", "3-1", "55-1", kDashes}), Rows(h));
    SendMessageA(h, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(1, single.ReadSelection());
    EXPECT_EQ(2, buffer.m_nPattern);
    buffer.m_nPattern = 55;
    // On a row that has an element, storing overwrites it in place: the count stays at four and
    // only row 1 gets a new text.
    EXPECT_EQ(1, single.StoreCurrent());
    EXPECT_EQ("1 55 3 55", Patterns(work));
    EXPECT_EQ("55-1", Rows(h)[1]);

    // A multi-selection list ends an out-of-range row on its last row.
    Frames other = MakeFrames(3);
    multi.Attach(&d, InitListDesc<cEdAnimeFrame>(IDC_LT_MULTI, nullptr, &other, nullptr, 1, FrameText, 0, 1, 99, 0, 1,
                                                 0));
    multi.SetCurSel(5, 1);
    EXPECT_EQ(3, multi.m_nCurSel);
    EXPECT_EQ(3, multi.GetCaretIndex());
    EXPECT_EQ(3, multi.m_nAnchor);
    // A Redraw after an operation that left no row selected puts back the previous selection.
    UserSelect(multi, {0, 2}, 2);
    multi.Redraw();
    // With all flags cleared and no current row, Redraw can take rows 0 and 2 only from what the
    // previous Redraw remembered.
    FillFlags(multi.m_vSelFlags, 0);
    multi.m_nCurSel = -1;
    multi.Redraw();
    EXPECT_EQ("1 0 1 0", Flags(multi.m_vSelFlags));
    EXPECT_EQ(2, multi.m_nCurSel);
    EXPECT_EQ(2, multi.GetCurSel());
    multi.SelectOnly(1, 0);
    EXPECT_EQ("0 1 0 0", Flags(multi.m_vSelFlags));
    multi.SelectNext(0);
    EXPECT_EQ("0 0 1 0", Flags(multi.m_vSelFlags));
    EXPECT_EQ(2, multi.GetCurSel());
  };
  dialog.DoModal(0);
}

// The list edits the working vector and leaves the bound one alone: DataToCtrl takes the bound
// elements in, CtrlToData writes them back. Until then both can differ, as after the clear below.
TEST(ListCtrl, BoundVectorsCopyInAndOut) {
  std::vector<cEdCond> bound(2), work;
  bound[0].m_nValue = 10;
  bound[1].m_nValue = 20;
  cEdCond current;
  cListCtrl<cEdCond> list;
  const auto text = [](std::string& t, int, cEdCond* c) { FormatAppend(t, "%d", c->m_nValue); };
  ListDialog dialog;
  dialog.attach = [&](ListDialog& d) {
    list.Attach(&d, InitListDesc<cEdCond>(IDC_LT_MULTI, &bound, &work, &current, 1, text, 0, 0, 99, 0, 1, 0));
  };
  dialog.script = [&](ListDialog& d) {
    EXPECT_EQ(2u, work.size());
    EXPECT_EQ(10, current.m_nValue);
    // Nothing has been selected by hand yet: the clear acts on row 0, which became current when
    // the list was attached.
    EXPECT_EQ(1, list.ClearSelected()) << "a condition resets to its cleared record";
    EXPECT_EQ(0, work[0].m_nValue);
    EXPECT_EQ(10, bound[0].m_nValue) << "the bound vector follows only on CtrlToData";
    list.CtrlToData();
    EXPECT_EQ(0, bound[0].m_nValue);

    // The bound vector shrank under a current row past its end: the last row is taken.
    UserSelect(list, {1}, 1);
    // One element leaves rows 0 and 1, so the current row 1 still exists, but as the new-entry
    // row. The list moves to the last element, row 0, instead of staying there.
    bound.resize(1);
    list.DataToCtrl();
    list.Redraw();
    EXPECT_EQ(0, list.m_nCurSel) << "count - 1 as a row";
    EXPECT_EQ("1 0", Flags(list.m_vSelFlags));
    EXPECT_EQ((Strings{"0", kDashes}), Rows(list.m_hWnd));
  };
  dialog.DoModal(0);
}

TEST(ListCtrl, ItemDialogRunsOnTheCurrentElement) {
  test::MainWindowStandIn mainWindow;
  g_hMainWnd = mainWindow.Handle();
  ListDialog dialog;
  cModelessManager manager;
  dialog.script = [&](ListDialog& d) {
    Frames work = MakeFrames(3);
    cEdAnimeFrame buffer;
    FrameList list;
    list.Attach(&d, InitListDesc<cEdAnimeFrame>(IDC_LT_MULTI, nullptr, &work, &buffer, 1, FrameText, 0, 1, 5, 0, 1,
                                                0));
    // The list gets this pointer by reference and uses it for the running dialog. It must be null
    // again once the dialog has ended.
    ItemDialog* slot = nullptr;
    RECT listRect;
    GetWindowRect(list.m_hWnd, &listRect);

    // Confirmed: the dialog opened centred on the list; the row after the new element is current.
    UserSelect(list, {1}, 1);
    ItemDialog::s_nAnswer = IDOK;
    ItemDialog::s_nMade = 0;
    // The new element goes in at row 1 and pushes pattern 2 down to row 2. That row becomes
    // current, which is why the buffer holds 2 and not the new element's 0.
    EXPECT_EQ(1, list.InsertItemDialog(slot, IDD_LIST_ITEM, &manager, kItemDialogKeep, 1));
    EXPECT_EQ(nullptr, slot);
    EXPECT_EQ(1, ItemDialog::s_nMade);
    EXPECT_EQ("1 0 2 3", Patterns(work));
    EXPECT_EQ(2, list.m_nCurSel);
    EXPECT_EQ("0 0 1 0 0", Flags(list.m_vSelFlags));
    EXPECT_EQ(2, buffer.m_nPattern);
    EXPECT_EQ(kListInsert, list.m_ListOp);
    const RECT& r = ItemDialog::s_Placed;
    EXPECT_NEAR((listRect.left + listRect.right) / 2, (r.left + r.right) / 2, 16);
    EXPECT_NEAR((listRect.top + listRect.bottom) / 2, (r.top + r.bottom) / 2, 16);

    // Cancelled: the container is as before, the other selected rows untouched.
    UserSelect(list, {1, 2}, 1);
    ItemDialog::s_nAnswer = 0;
    EXPECT_EQ(0, list.InsertItemDialog(slot, IDD_LIST_ITEM, &manager, kItemDialogKeep, 1));
    EXPECT_EQ("1 0 2 3", Patterns(work));
    EXPECT_EQ(kListInsert, list.m_ListOp);

    // At the maximum nothing is inserted and no dialog opens.
    EXPECT_EQ(1, list.AppendNew());
    ItemDialog::s_nMade = 0;
    EXPECT_EQ(0, list.InsertItemDialog(slot, IDD_LIST_ITEM, &manager, kItemDialogKeep, 1));
    EXPECT_EQ(0, ItemDialog::s_nMade);
    EXPECT_EQ("1 0 2 3 0", Patterns(work));

    // Editing hides the manager's windows while it runs; the new-entry row opens nothing.
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    // The manager keeps windows through cWindow objects, so the plain window is wrapped to take
    // part in the hiding.
    cWindow otherWindow;
    otherWindow.m_hWnd = other;
    manager.AddWindow(&otherWindow);
    ItemDialog::s_hWatched = other;
    ItemDialog::s_nAnswer = IDOK;
    UserSelect(list, {0}, 0);
    EXPECT_EQ(IDOK, list.EditItem(slot, IDD_LIST_ITEM, &manager, kItemDialogHide, 0));
    EXPECT_EQ(kListEdit, list.m_ListOp);
    EXPECT_FALSE(ItemDialog::s_bOthersVisible);
    EXPECT_TRUE(IsWindowVisible(other));
    // The list holds five elements by now, so row 5 is the new-entry row.
    UserSelect(list, {5}, 5);
    ItemDialog::s_nMade = 0;
    EXPECT_EQ(0, list.EditItem(slot, IDD_LIST_ITEM, &manager, kItemDialogHide, 0));
    EXPECT_EQ(0, ItemDialog::s_nMade);

    // The form with a value and a control to place on.
    UserSelect(list, {0}, 0);
    EXPECT_EQ(IDOK, list.EditItem(slot, IDD_LIST_ITEM, 42, &manager, kItemDialogKeep, 0,
                                  static_cast<cControl*>(&list)));
    EXPECT_EQ(42, ItemDialog::s_nValue);
    EXPECT_EQ(listRect.left, ItemDialog::s_Placed.left) << "flag 0: its corner on the control's corner";

    // A dialog that cannot be made: the memory box, a close request, the windows shown again.
    test::UnmadeDialog* unmade = nullptr;
    // Has to exist before the call: it answers the message box, which would otherwise wait for a
    // user.
    cScopedBoxAnswerer boxes(IDOK);
    EXPECT_EQ(0, list.RunItemDialog(unmade, IDD_LIST_ITEM, &manager, kItemDialogHide, 1));
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(1, mainWindow.TakeCloseRequests());
    EXPECT_TRUE(IsWindowVisible(other));
    // The manager outlives this script, so the local window object is taken out of it first. Its
    // handle is cleared before the window is destroyed, so the object does not keep a dead handle.
    manager.RemoveWindow(&otherWindow);
    otherWindow.m_hWnd = nullptr;
    DestroyWindow(other);
    ItemDialog::s_hWatched = nullptr;
  };
  dialog.DoModal(0);
  g_hMainWnd = nullptr;
}

// Reads the procedure of this one window, not that of its window class, so a subclassing shows up
// here.
WNDPROC ClassProc(HWND list) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(list, GWLP_WNDPROC)); }

// What the list box looked like right after its WM_DESTROY.
HWND s_hDestroyed = nullptr;
// A hook procedure gets no pointer of the caller's, so the test and the hook share these static
// values.
WNDPROC s_Original = nullptr;
// This flag and the property flag below start with the values that fail the test, so a hook that
// never sees the message cannot pass it.
bool s_bDestroySeen = false;
WNDPROC s_ProcAfterDestroy = nullptr;
bool s_bPropertyAfterDestroy = true;

// A WH_CALLWNDPROCRET hook runs after the window procedure has handled the message. During
// WM_DESTROY the window still exists, so its procedure and property can be read here, though no
// longer once the dialog is gone. The null test keeps messages from matching before the script has
// named the window.
LRESULT CALLBACK AfterDestroy(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && message->hwnd == s_hDestroyed && s_hDestroyed && message->message == WM_DESTROY) {
    s_bDestroySeen = true;
    s_ProcAfterDestroy = ClassProc(message->hwnd);
    s_bPropertyAfterDestroy = GetPropA(message->hwnd, kListCtrlProperty) != nullptr;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The elements run from pattern 79 down to 40. A sorting list box would put "40-1" first, so
// "79-1" in row 0 shows that the order of the elements is kept.
TEST(ListCtrl, AttachingSubclassesOnceAndScrollingKeepsTheTopRow) {
  const Frames work = MakeFrames(40, 40);
  Frames reversed(work.rbegin(), work.rend());
  FrameList list;  // outlives the dialog's window
  ListDialog dialog;
  dialog.script = [&](ListDialog& d) {
    HWND h = GetDlgItem(d.m_hWnd, IDC_LT_SINGLE);
    const WNDPROC original = ClassProc(h);
    s_Original = original;
    const auto desc = InitListDesc<cEdAnimeFrame>(IDC_LT_SINGLE, nullptr, &reversed, nullptr, 0, FrameText, 0, 1, 99,
                                                  0, 1, 0);
    list.Attach(&d, desc);
    EXPECT_EQ(0, GetWindowLongA(h, GWL_STYLE) & LBS_SORT);
    EXPECT_EQ(&ListCtrlProc, ClassProc(h));
    EXPECT_EQ(&list, GetPropA(h, kListCtrlProperty));
    EXPECT_EQ(original, list.m_lpPrevProc);
    // A second subclassing would store ListCtrlProc as its own previous procedure, and a message
    // passed on would then come back to it without end.
    list.Attach(&d, desc);
    EXPECT_EQ(original, list.m_lpPrevProc) << "attached again: subclassed once";
    EXPECT_EQ("79-1", Rows(h)[0]) << "rows in element order";

    // Scrolling with the bar, then editing: the refill keeps the scrolled position.
    for (int i = 0; i < 6; ++i) SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    const int top = static_cast<int>(SendMessageA(h, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(6, top);
    EXPECT_EQ(6, list.m_nTopIndex);
    // Freezes the list box as the dialog base does at a command, so the refill in ClearSelected
    // runs under the same conditions.
    SendMessageA(h, WM_SETREDRAW, FALSE, 0);
    list.ClearSelected();
    EXPECT_EQ(top, SendMessageA(h, LB_GETTOPINDEX, 0, 0));

    // Set as the script's last step, so the hook picks out this list box when the dialog closes.
    s_hDestroyed = h;
  };
  // The subclassing ends with the list box: seen once its WM_DESTROY was handled.
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &AfterDestroy, nullptr, GetCurrentThreadId());
  dialog.DoModal(0);
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(s_bDestroySeen);
  EXPECT_EQ(s_Original, s_ProcAfterDestroy);
  EXPECT_FALSE(s_bPropertyAfterDestroy);
}

}  // namespace
