// The lists of the event palette, the event dialog, the stage settings' basic page and the
// bitmap tool, set up as their owners set them up: limits, commands, row texts, item dialogs and
// the file list's additions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListDialog.h"
#include "ListTestSupport.h"
#include "OwnerListsTestIds.h"
#include "editor/framework/BackgroundList.h"
#include "editor/framework/FileList.h"
#include "editor/framework/WorldEventLists.h"
#include "foundation/CtrlGroup.h"
#include "foundation/MainWindow.h"
#include "foundation/ModelessManager.h"
#include "foundation/WindowFixture.h"

namespace {

using test::ItemDialog;
using test::ListDialog;
using test::Strings;
using test::list::Rows;
using test::list::UserSelect;

// Expected text of the row below the last element. Rows compares whole strings, so the count of 64
// dashes matters as much as the character.
const std::string kDashes(64, '-');

// Makes n templates named in order, so that Templates(3) gives ev1, ev2, ev3 and any insert,
// delete or move shows up in Names.
std::vector<cEdWorldEvent> Templates(int n) {
  std::vector<cEdWorldEvent> templates(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) templates[static_cast<size_t>(i)].m_strName = "ev" + std::to_string(i + 1);
  return templates;
}

// Joins the names with single spaces. The separator depends on the text so far being empty, so the
// first name gets none and an empty vector gives an empty string.
std::string Names(const std::vector<cEdWorldEvent>& events) {
  std::string out;
  for (const cEdWorldEvent& e : events) out += (out.empty() ? "" : " ") + e.m_strName;
  return out;
}

std::string Worlds(const std::vector<cEdWorldEventPage>& pages) {
  std::string out;
  for (const cEdWorldEventPage& p : pages) out += (out.empty() ? "" : " ") + std::to_string(p.m_nWorld);
  return out;
}

// A command as the owner receives it from an accelerator or the popup menu.
int Command(ListDialog& d, WORD id) {
  // Old records go first, so -1 means that the dialog noted no command at all, while 0 means that
  // it noted one which no list ran. ListDialog::OnCommand notes ids from 40000 up.
  d.commands.clear();
  // SendMessageA returns only after OnCommand has run, so the record can be read straight away.
  SendMessageA(d.m_hWnd, WM_COMMAND, id, 0);
  return d.commands.empty() ? -1 : d.commands.back().handled;
}

// The checks sit in the script, which the dialog runs from a message posted by OnInitDialog, after
// attach; the list has its window by then. A failed ASSERT leaves only the script, and the dialog
// still ends itself.
TEST(OwnerLists, EventTemplatesStayBetweenOneAndNinetyNineWithoutInsertAppendOrClearAndAreNumbered) {
  std::vector<cEdWorldEvent> templates = Templates(1);
  cCtrlGroup<cListCtrl<cEdWorldEvent>> holder;
  // The list is given a single vector, so its edits show in templates at once, with no CtrlToData
  // call.
  holder.m_Desc = InitEventTemplateListDesc(&templates);
  cListCtrl<cEdWorldEvent>& list = holder.m_Ctrl;
  ListDialog dialog(IDD_OWNER_LISTS_TEST);
  dialog.attach = [&](ListDialog& d) {
    AttachListCtrl(&d, holder);
    SetUpEventTemplateList(list, 0);
    // The dialog routes commands and selection changes only to the lists entered here; without
    // this line Command would report 0 for every id.
    d.lists.push_back(&list);
  };
  dialog.script = [&](ListDialog& d) {
    HWND h = list.m_hWnd;
    EXPECT_EQ((Strings{"1 ev1", kDashes}), Rows(h));
    EXPECT_EQ(1, list.m_bMultiSel);

    // The last template stays.
    UserSelect(list, {0}, 0);
    // With one template left, both ways of reaching zero are refused with 0, and the name check
    // below shows that the element itself survived.
    EXPECT_EQ(0, list.Delete(-1, 0));
    EXPECT_EQ(0, list.SetCount(0));
    SetFocus(h);
    EXPECT_EQ(0, Command(d, 40032)) << "Delete";
    EXPECT_EQ("ev1", Names(templates));

    // Insert, append and clear have no ids: the list ignores them.
    templates = Templates(3);
    // The vector was replaced behind the list's back, so the rows must be rebuilt before one is
    // selected. Its address is unchanged, so the list's pointer to it still holds.
    list.FillList();
    UserSelect(list, {1}, 1);
    SetFocus(h);
    for (WORD id : {WORD(40033), WORD(40002), WORD(40008), WORD(40042), WORD(40041)})
      EXPECT_EQ(0, Command(d, id)) << id;
    EXPECT_EQ("ev1 ev2 ev3", Names(templates));
    UserSelect(list, {1}, 1);
    SetFocus(h);
    EXPECT_EQ(1, Command(d, 40001)) << "Ctrl+C";
    EXPECT_EQ(1, Command(d, 40040)) << "the menu's paste";
    // Row 1 was copied and pasted while current, so ev2 appears twice and ev3 moves down to row 3.
    EXPECT_EQ("ev1 ev2 ev2 ev3", Names(templates));
    UserSelect(list, {0}, 0);
    SetFocus(h);
    EXPECT_EQ(1, Command(d, 40043)) << "the menu's delete";
    EXPECT_EQ("ev2 ev2 ev3", Names(templates));

    // At most 99: a count of 99 is taken, then inserting and pasting beep.
    EXPECT_EQ(1, list.SetCount(99));
    EXPECT_EQ(99u, templates.size());
    EXPECT_EQ(0, list.SetCount(100));
    UserSelect(list, {3}, 3);
    EXPECT_EQ(0, list.InsertNew());
    cEdWorldEvent other;
    other.m_strName = "pasted";
    list.SetClipboard(other);
    // Shows that there is something to paste, so the refusal below comes from the full list and
    // not from an empty clipboard.
    ASSERT_EQ(1u, list.m_vClipboard.size());
    EXPECT_EQ(0, list.Paste());
    EXPECT_EQ(99u, templates.size());
    // 99 templates and the row of dashes, which does not count towards the maximum.
    EXPECT_EQ(100, SendMessageA(h, LB_GETCOUNT, 0, 0));

    // The clipboard holds the one element given, whatever it held: a paste inserts it alone.
    list.m_vClipboard = Templates(2);
    list.SetClipboard(other);
    // Cuts the list back to its first two templates, ev2 and ev2, which also makes room for the
    // paste. The pasted element then lands before row 1, between them.
    EXPECT_EQ(1, list.SetCount(2));
    UserSelect(list, {1}, 1);
    EXPECT_EQ(1, list.Paste());
    EXPECT_EQ("ev2 pasted ev2", Names(templates));

    // Rows are numbered to the digits of the count: 01 to 12, then 1 to 9.
    templates = Templates(12);
    list.FillList();
    Strings rows = Rows(h);
    ASSERT_EQ(13u, rows.size());
    EXPECT_EQ("01 ev1", rows[0]);
    EXPECT_EQ("09 ev9", rows[8]);
    EXPECT_EQ("12 ev12", rows[11]);
    templates.resize(9);
    list.FillList();
    rows = Rows(h);
    // Ten rows with the dashes, yet the numbers are one digit wide: the width follows the nine
    // templates, not the rows.
    ASSERT_EQ(10u, rows.size());
    EXPECT_EQ("1 ev1", rows[0]);
    EXPECT_EQ("9 ev9", rows[8]);
  };
  // Blocks until the script has run and the dialog has ended, so the locals captured by reference
  // outlive their use.
  dialog.DoModal(0);
}

TEST(OwnerLists, TheEventDialogOpensOnATemplateWithTheOtherWindowsDisabled) {
  test::MainWindowStandIn mainWindow;
  // The global must be reset at the end of the test, because the window behind it goes away with
  // mainWindow.
  g_hMainWnd = mainWindow.Handle();
  std::vector<cEdWorldEvent> templates = Templates(3);
  cCtrlGroup<cListCtrl<cEdWorldEvent>> holder;
  holder.m_Desc = InitEventTemplateListDesc(&templates);
  cListCtrl<cEdWorldEvent>& list = holder.m_Ctrl;
  cModelessManager manager;
  ListDialog dialog(IDD_OWNER_LISTS_TEST);
  // The list is not entered in d.lists: this test sends no commands and calls EditEventTemplate
  // directly.
  dialog.attach = [&](ListDialog& d) {
    AttachListCtrl(&d, holder);
    SetUpEventTemplateList(list, 2);
  };
  dialog.script = [&](ListDialog&) {
    EXPECT_EQ(2, list.GetCurSel()) << "the template the palette remembered";
    // One flag per row, the row of dashes included: three templates give four flags, with index 2
    // set.
    EXPECT_EQ("0 0 1 0", test::list::Flags(list.m_vSelFlags));
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    cWindow otherWindow;
    otherWindow.m_hWnd = other;
    // A second visible window known to the manager, so that its enabled state can be checked once
    // the item dialog has closed.
    manager.AddWindow(&otherWindow);
    ItemDialog* slot = nullptr;
    // The answer and the counters are static and keep their values between dialogs and tests, so
    // each check sets the ones it relies on.
    ItemDialog::s_nAnswer = IDOK;
    ItemDialog::s_nMade = 0;
    EXPECT_EQ(IDOK, EditEventTemplate(list, slot, 7, &manager));
    EXPECT_EQ(1, ItemDialog::s_nMade);
    EXPECT_EQ(7, ItemDialog::s_nValue) << "the parameter block reaches the dialog";
    EXPECT_EQ(kListEdit, list.m_ListOp);
    EXPECT_EQ(nullptr, slot);
    EXPECT_TRUE(IsWindowEnabled(other)) << "enabled again afterwards";

    // Row 3 is the row of dashes and has no template behind it, so the edit returns 0 and no
    // dialog object is made.
    UserSelect(list, {3}, 3);
    ItemDialog::s_nMade = 0;
    EXPECT_EQ(0, EditEventTemplate(list, slot, 7, &manager)) << "the new-entry row";
    EXPECT_EQ(0, ItemDialog::s_nMade);
    // The manager is declared outside the script and outlives otherWindow, so the window is taken
    // out before it is destroyed.
    manager.RemoveWindow(&otherWindow);
    DestroyWindow(other);
  };
  dialog.DoModal(0);
  g_hMainWnd = nullptr;
}

// Three stages of data are involved: eventPages is the event's own vector, work is the copy that
// the list edits, and current holds the page being edited. StoreCurrent moves current into work,
// and CtrlToData moves work into eventPages.
TEST(OwnerLists, EventPagesInsertBeforeTheCurrentRowAndKeepTheLastPage) {
  std::vector<cEdWorldEventPage> eventPages(3), work;
  for (int i = 0; i < 3; ++i) eventPages[static_cast<size_t>(i)].m_nWorld = i + 1;
  cEdWorldEventPage current;
  cCtrlGroup<cListCtrl<cEdWorldEventPage>> holder;
  holder.m_Desc = InitEventPageListDesc(&eventPages, &work, &current);
  cListCtrl<cEdWorldEventPage>& list = holder.m_Ctrl;
  ListDialog dialog(IDD_OWNER_LISTS_TEST);
  dialog.attach = [&](ListDialog& d) {
    AttachListCtrl(&d, holder);
    SetUpEventPageList(list);
    d.lists.push_back(&list);
  };
  dialog.script = [&](ListDialog& d) {
    HWND h = list.m_hWnd;
    EXPECT_EQ((Strings{"1 ワールド番号 1", "2 ワールド番号 2", "3 ワールド番号 3", kDashes}), Rows(h));
    EXPECT_EQ(1, current.m_nWorld) << "the first page is current";

    // The world number of a new page is read from a default page, so the test does not depend on
    // its value.
    const int fresh = cEdWorldEventPage().m_nWorld;
    UserSelect(list, {1}, 1);
    SetFocus(h);
    EXPECT_EQ(1, Command(d, 40033)) << "Ctrl+I";
    EXPECT_EQ("1 " + std::to_string(fresh) + " 2 3", Worlds(work));
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ("1 2 3", Worlds(eventPages)) << "the event's pages change only with OK";

    // Every page selected: the delete keeps one.
    UserSelect(list, {0, 1, 2, 3}, 0);
    SetFocus(h);
    EXPECT_EQ(1, Command(d, 40032)) << "Delete";
    ASSERT_EQ(1u, work.size());
    UserSelect(list, {0}, 0);
    SetFocus(h);
    EXPECT_EQ(0, Command(d, 40043)) << "the menu's delete of the last page";
    EXPECT_EQ(1u, work.size());
    EXPECT_EQ(0, Command(d, 40008)) << "no clear";

    // A page control's change is written back; OK copies the pages into the event.
    current.m_nWorld = 42;
    EXPECT_EQ(1, list.StoreCurrent());
    // The event goes from three pages to the single one left in work, now with world number 42.
    list.CtrlToData();
    EXPECT_EQ("42", Worlds(eventPages));
  };
  dialog.DoModal(0);
}

// Fills both the colour number and the bitmap name whatever the kind, so that a row text shows
// which of the two the list chose.
cEdStageBack Back(int shown, int colour, int number, const char* bitmap) {
  cEdStageBack back;
  back.m_bShowAtStart = shown;
  back.m_bColourFill = colour;
  back.m_nColour = number;
  back.m_strBitmap = bitmap;
  return back;
}

TEST(OwnerLists, BackgroundsShowTheirKindAndTakeAtMostEight) {
  test::MainWindowStandIn mainWindow;
  g_hMainWnd = mainWindow.Handle();
  std::vector<cEdStageBack> stageBacks, work;
  cCtrlGroup<cListCtrl<cEdStageBack>> holder;
  holder.m_Desc = InitBackgroundListDesc(&stageBacks, &work);
  cListCtrl<cEdStageBack>& list = holder.m_Ctrl;
  cModelessManager manager;
  ListDialog dialog(IDD_OWNER_LISTS_TEST);
  dialog.attach = [&](ListDialog& d) {
    AttachListCtrl(&d, holder);
    SetUpBackgroundList(list);
    d.lists.push_back(&list);
  };
  dialog.script = [&](ListDialog&) {
    HWND h = list.m_hWnd;
    EXPECT_EQ((Strings{kDashes}), Rows(h)) << "no backgrounds: the new-entry row alone";

    stageBacks = {Back(1, 1, 16, "a.bmp"), Back(0, 0, 20, "back.bmp")};
    // stageBacks was filled after the list was attached, so it has to be loaded into the list
    // again. The first entry is a colour fill and shows 16 rather than a.bmp; the second shows its
    // bitmap rather than 20.
    list.DataToCtrl();
    list.Redraw();
    EXPECT_EQ((Strings{"1 ○ 色番号16", "2 ‐ back.bmp", kDashes}), Rows(h));

    // A cancelled insert takes its background out again; the dialog sits centred on the list.
    ItemDialog* slot = nullptr;
    RECT listRect;
    GetWindowRect(h, &listRect);
    UserSelect(list, {1}, 1);
    ItemDialog::s_nAnswer = 0;  // cancelled
    ItemDialog::s_nMade = 0;
    EXPECT_EQ(0, InsertBackground(list, slot, &manager));
    EXPECT_EQ(1, ItemDialog::s_nMade);
    // The count of dialogs shows that one did open, so two elements with back.bmp again at row 1
    // mean that the inserted one was removed.
    EXPECT_EQ(2u, work.size());
    EXPECT_EQ("back.bmp", work[1].m_strBitmap);
    // ItemDialog stores its rectangle while initialising, so it can still be read after the dialog
    // has closed. Midpoints are compared because the two windows need not be the same size.
    const RECT& r = ItemDialog::s_Placed;
    EXPECT_NEAR((listRect.left + listRect.right) / 2, (r.left + r.right) / 2, 16);
    EXPECT_NEAR((listRect.top + listRect.bottom) / 2, (r.top + r.bottom) / 2, 16);

    // Confirmed: a default background before the current row.
    UserSelect(list, {1}, 1);
    ItemDialog::s_nAnswer = IDOK;
    EXPECT_EQ(1, InsertBackground(list, slot, &manager));
    ASSERT_EQ(3u, work.size());
    const cEdStageBack fresh;
    EXPECT_EQ(fresh.m_nColour, work[1].m_nColour);
    EXPECT_EQ(IDOK, EditBackground(list, slot, &manager));

    // The ninth beeps and opens no dialog.
    EXPECT_EQ(1, list.SetCount(8));
    UserSelect(list, {0}, 0);
    ItemDialog::s_nMade = 0;
    EXPECT_EQ(0, InsertBackground(list, slot, &manager));
    EXPECT_EQ(0, ItemDialog::s_nMade);
    EXPECT_EQ(8u, work.size());

    // The stage's backgrounds change when the page applies.
    EXPECT_EQ(2u, stageBacks.size());
    list.CtrlToData();
    EXPECT_EQ(8u, stageBacks.size());
  };
  dialog.DoModal(0);
  g_hMainWnd = nullptr;
}

TEST(OwnerLists, TheFileListAddsEachPathOnceAndClearsAsAWhole) {
  std::vector<std::string> paths;
  cCtrlGroup<cFileListCtrl> holder;
  holder.m_Desc = InitFileListDesc(&paths);
  cFileListCtrl& list = holder.m_Ctrl;
  ListDialog dialog(IDD_OWNER_LISTS_TEST);
  dialog.attach = [&](ListDialog& d) { AttachListCtrl(&d, holder); };
  dialog.script = [&](ListDialog&) {
    HWND h = list.m_hWnd;
    EXPECT_EQ(0, list.m_bMultiSel);
    EXPECT_EQ((Strings{kDashes}), Rows(h));

    list.AddEntry("bmp\\a.bmp", 1);
    list.AddEntry("bmp\\a.bmp", 1);
    // Duplicates are checked against the list and within the call: b and c go in, a is already
    // there, and the second b is skipped.
    list.AddEntries({"bmp\\b.bmp", "bmp\\a.bmp", "bmp\\c.bmp", "bmp\\b.bmp"}, 1);
    list.AddEntry("BMP\\A.bmp", 1);
    EXPECT_EQ((Strings{"bmp\\a.bmp", "bmp\\b.bmp", "bmp\\c.bmp", "BMP\\A.bmp", kDashes}), Rows(h))
        << "not numbered; equal texts only, case counting";
    list.AddEntry("bmp\\a.bmp", 0);
    list.AddEntries({"bmp\\c.bmp", "bmp\\c.bmp"}, 0);
    // Four paths from before, one from AddEntry and two from AddEntries, although all three were
    // already listed.
    EXPECT_EQ(7u, paths.size()) << "without skipping every path goes in";

    list.ClearAll();
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ((Strings{kDashes}), Rows(h));

    std::vector<std::string> many;
    // The names all differ, so skipping duplicates drops none and the count tests the limit alone.
    for (int i = 0; i < 1001; ++i) many.push_back("f" + std::to_string(i) + ".bmp");
    list.AddEntries(many, 1);
    EXPECT_EQ(1001u, paths.size()) << "the maximum count limits no addition";
    EXPECT_EQ(1002, SendMessageA(h, LB_GETCOUNT, 0, 0));

    // Without a working vector nothing happens.
    cFileListCtrl unbound;
    unbound.AddEntry("x.bmp", 1);
    unbound.AddEntries({"y.bmp"}, 0);
    unbound.ClearAll();
    EXPECT_EQ(nullptr, unbound.m_lpWork);
  };
  dialog.DoModal(0);
}

}  // namespace
