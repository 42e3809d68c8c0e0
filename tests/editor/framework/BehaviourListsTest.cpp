// The lists of the behaviour pages on a page with the behaviour page's list boxes and buttons:
// flow rows, settings and command ids, deletes down to the limits, insertion and editing with
// stand-in item dialogs, the flow row following every sub-list change, copy and paste across
// characters with the palette checks, navigation, and the maximum counts.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BehaviourTestIds.h"
#include "ListDialog.h"
#include "ListTestSupport.h"
#include "SheetTestInput.h"
#include "editor/framework/BehaviourLists.h"
#include "editor/framework/SelectionLabels.h"
#include "foundation/ModelessManager.h"
#include "foundation/Text.h"
#include "model/Chara.h"
#include "model/Inheritance.h"
#include "model/Item.h"

namespace {

using test::ItemDialog;
using test::ListDialog;
using test::Strings;
using namespace test::list;

// The text of the new-entry row that closes a list. Row comparisons therefore end with it, and a
// list without elements is expected to show this row alone.
const std::string kDashes(64, '-');

// What a stand-in item dialog was made with.
struct DialogCall {
  WORD templateId;
  int isNew;
  int allowDistance;
  // The window of the control the dialog is placed on, or null when the lists name no control.
  HWND placeOn;
  int centre;
  // Compares field by field, so a test can check a whole vector of calls in one EXPECT_EQ,
  // including their order.
  bool operator==(const DialogCall& o) const {
    return templateId == o.templateId && isNew == o.isNew && allowDistance == o.allowDistance &&
           placeOn == o.placeOn && centre == o.centre;
  }
};
// Found by gtest when a comparison fails, so the message shows the fields instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const DialogCall& c) {
  return out << "{" << c.templateId << " new " << c.isNew << " distance " << c.allowDistance << " on " << c.placeOn
             << " centre " << c.centre << "}";
}
std::vector<DialogCall> g_Calls;

// An item dialog of the pages as the lists make it: it notes its call and, answering OK, edits
// the element it was handed as the test says; then closes itself with ItemDialog's answer.
template <class T>
class StandIn : public ItemDialog {
 public:
  // The template id is only noted: the window itself is made from IDD_LIST_ITEM whichever dialog
  // the list asked for.
  StandIn(WORD templateId, cWindow* parent, ItemDialogParam<T>* param, cModelessManager* manager, cControl* placeOn,
          int centre)
      : ItemDialog(IDD_LIST_ITEM, parent, manager, placeOn, centre), m_Param(*param) {
    // Noted before the edit and whatever the answer is, so a cancelled dialog counts as a call
    // too.
    g_Calls.push_back({templateId, param->bNewElement, param->bAllowDistance, placeOn ? placeOn->m_hWnd : nullptr,
                       centre});
    // The element is edited here in the constructor, through the pointer the list handed over.
    // With an answer of 0 the edit is skipped, as a cancelled dialog must leave the element alone.
    if (s_nAnswer && s_Edit) s_Edit(*param->lpElement);
  }
  ItemDialogParam<T> m_Param;
  // One function per element type, because each instantiation of the template has its own static.
  // A test can give key conditions and commands different edits at the same time; RunPage clears
  // both after the page closes.
  static inline std::function<void(T&)> s_Edit;
};

// Elements told apart by one field each.
void CondText(std::string& text, int, cEdCond* cond) { FormatAppend(text, "n%d", cond->m_nValue); }
// The letter tells the lists apart in row texts: a key condition with tag 3 shows as "k3", a
// command with tag 3 as "c3".
void KeyText(std::string& text, int, cEdKeyCond* key) { FormatAppend(text, "k%d", key->m_sPressMin); }
void CommandText(std::string& text, int, cEdCommand* command) { FormatAppend(text, "c%d", command->m_sTime); }

// Makes one element per tag, in order, with the other fields at their defaults. The tags go into a
// 16-bit field, so they must fit int16_t.
std::vector<cEdKeyCond> KeyConds(std::initializer_list<int> tags) {
  std::vector<cEdKeyCond> keys;
  for (int tag : tags) {
    keys.emplace_back();
    keys.back().m_sPressMin = static_cast<int16_t>(tag);
  }
  return keys;
}
std::vector<cEdCommand> Commands(std::initializer_list<int> tags) {
  std::vector<cEdCommand> commands;
  for (int tag : tags) {
    commands.emplace_back();
    commands.back().m_sTime = static_cast<int16_t>(tag);
  }
  return commands;
}
// The command that takes item `index` of the common palette.
cEdCommand GetItemCommand(int index) {
  cEdCommand command;
  command.m_cTable = kTableMove;
  command.m_cKind = kMoveGetItem;
  // The second parameter is the item index that the check after a paste looks at. With the five
  // items of the paste test, 3 stays and 50 becomes 1.
  command.m_vnParam = {0, index};
  return command;
}
// The group and the id stay at their defaults, which the flow rows show as "-". A flow made with
// one command in a list of one gives the row "1 ×1 - -".
cEdFlow Flow(const char* name, std::vector<cEdKeyCond> keys = {}, std::vector<cEdCommand> commands = {}) {
  cEdFlow flow;
  flow.m_strName = name;
  flow.m_vKeyCond = std::move(keys);
  flow.m_vCommand = std::move(commands);
  return flow;
}
cEdChara Chara(std::vector<cEdFlow> flows) {
  cEdChara chara;
  chara.m_vFlow = std::move(flows);
  return chara;
}

// Joins the tags with single spaces, {1, 9, 2} giving "1 9 2" and an empty list giving "", so the
// order of a whole list can be compared as one string.
std::string KeyTags(const std::vector<cEdKeyCond>& keys) {
  std::ostringstream out;
  for (size_t i = 0; i < keys.size(); ++i) out << (i ? " " : "") << keys[i].m_sPressMin;
  return out.str();
}
std::string CommandTags(const std::vector<cEdCommand>& commands) {
  std::ostringstream out;
  for (size_t i = 0; i < commands.size(); ++i) out << (i ? " " : "") << commands[i].m_sTime;
  return out.str();
}
// A flow without a name adds an empty string, so a single unnamed flow gives "", the same as no
// flows. Tests that care about the difference check the size as well.
std::string FlowNames(const std::vector<cEdFlow>& flows) {
  std::ostringstream out;
  for (size_t i = 0; i < flows.size(); ++i) out << (i ? " " : "") << flows[i].m_strName;
  return out.str();
}

using Lists = cBehaviourLists<StandIn<cEdCond>, StandIn<cEdKeyCond>, StandIn<cEdCommand>>;
using EffectList = cEffectCommandList<StandIn<cEdCommand>>;

// The behaviour page as it uses the lists: the characters of a palette browsed from `m_nIndex`,
// the working copy, the four lists or the item page's command list, the number label and the
// navigation buttons.
class BehaviourPage : public ListDialog {
 public:
  // The page keeps pointers into the caller's vector, so the vector must outlive the page and must
  // not reallocate while it is open. The index must name an existing character.
  BehaviourPage(std::vector<cEdChara>& charas, int index) : ListDialog(IDD_BEHAVIOUR_TEST), m_lpRecords(&charas) {
    m_nIndex = index;
    m_lpCurrent = &charas[static_cast<size_t>(index)];
    SetRecord(*m_lpCurrent);
    // Stored now and run once the page has its window. It reads m_lpItem at that moment, which is
    // why RunPage can still set the item after construction.
    attach = [this](ListDialog&) {
      m_Label.Attach(this, IDC_BT_NUMBER);
      // The item page attaches its single command list and returns, so the four lists are
      // described by SetRecord but never attached to controls.
      if (m_lpItem) {
        m_Effect.Describe(&m_lpItem->m_vCommand, CommandText);
        m_Effect.Attach(this, &m_Manager);
        return;
      }
      m_Lists.AttachLists(this, &m_Manager);
      DataToCtrls();
      // Comes after the controls have their data, since a row can be selected only once it exists.
      m_Lists.SelectFirstRows();
    };
  }

  void SetRecord(cEdChara& record) {
    // Works on the record itself and must come before the copy: a character without flows then has
    // its default flow both in the caller's vector and in the working copy.
    GiveDefaultFlow(record.m_vFlow);
    m_Work = record;
    // The lists are pointed at the working copy, not at the record, so edits reach the caller's
    // vector only when the page stores them, as navigation does.
    m_Lists.DescribeLists(&m_Work.m_vFlow, CondText, KeyText, CommandText);
    // The constructor calls this before there is a window; the lists are then attached later by
    // the attach function. With a window open they have to be attached again to show the new
    // record.
    if (m_hWnd) m_Lists.ReattachLists();
  }

  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    if ((id == IDC_BT_PREVIOUS || id == IDC_BT_NEXT) && HIWORD(wParam) == BN_CLICKED) {
      // Passes +1 for the next button and -1 for the previous one. The navigation buttons do not
      // go to the lists and leave m_nLastResult as it was.
      NavigateRecord(&m_lpCurrent, &m_nIndex, id == IDC_BT_NEXT ? 1 : -1, *this, &m_Label);
      // Drops the selection left from the previous character, which may have covered many rows, so
      // that row 0 alone is selected.
      m_Lists.SelectOnlyFirstRows();
      DataToCtrls();
    } else {
      m_nLastResult = m_lpItem ? m_Effect.OnListCommand(wParam) : m_Lists.OnListCommand(wParam);
    }
    RedrawList();
  }

  // Popup menus shown by the page, and the page's right-click handling after every message.
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Windows sends this message just before a popup menu is shown. The handle is kept for the
    // page's own thread, while the counter lets another thread see that a menu is opening.
    if (message == WM_INITMENUPOPUP) {
      m_vPopups.push_back(reinterpret_cast<HMENU>(wParam));
      ++s_nPopups;
    }
    const LRESULT result = ListDialog::OnMessage(hWnd, message, wParam, lParam);
    // Off unless a test turns it on. The other two conditions keep out messages that arrive before
    // the page is set up or after its window is gone.
    if (m_bRightClicks && m_bInitialised && m_hWnd) PopupListMenuAtRightClick(*this, m_Lists.Lists());
    return result;
  }

  // A command as a button, a list box, an accelerator or a menu gives it.
  int Command(WORD id, WORD code = BN_CLICKED) {
    // Reset so that a result left from an earlier command cannot pass for this one's. SendMessageA
    // returns only after OnCommand has run, so the value can be read straight away; a navigation
    // button leaves it at -1.
    m_nLastResult = -1;
    SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), 0);
    return m_nLastResult;
  }
  // A command of a list's accelerator or menu, which the list runs only while it has the focus.
  int ListCommand(cListCtrlBase& list, WORD id) {
    SetFocus(list.m_hWnd);
    return Command(id, id < 40000 ? BN_CLICKED : 0);
  }
  std::string Label() {
    // Longer captions would be cut to 31 characters, which is ample for texts like "No.3".
    char text[32] = "";
    GetWindowTextA(m_Label.m_hWnd, text, sizeof text);
    return text;
  }

  cFlowList& Flows() { return m_Lists.m_cgFlowList.m_Ctrl; }
  cKeyCondList& Keys() { return m_Lists.m_cgKeyCondList.m_Ctrl; }
  cCommandList& CommandList() { return m_Lists.m_cgCommandList.m_Ctrl; }
  // The flow of row 0 of the working vector, as stored there.
  cEdFlow& StoredFlow(int row = 0) { return m_Lists.m_vWorkFlow[static_cast<size_t>(row)]; }

  std::vector<cEdChara>* m_lpRecords;
  cEdChara m_Work;
  // Points at the element of the caller's vector that the page currently shows; it moves together
  // with m_nIndex.
  cEdChara* m_lpCurrent = nullptr;
  int m_nIndex = 0;
  cControl m_Label;
  Lists m_Lists;
  EffectList m_Effect;
  cEdItem* m_lpItem = nullptr;  // the item page's effect commands instead of the four lists
  cModelessManager m_Manager;
  int m_nLastResult = -1;
  bool m_bRightClicks = false;
  std::vector<HMENU> m_vPopups;
  // Atomic because the right-click test polls it from a second thread while the page's thread
  // raises it.
  static inline std::atomic<int> s_nPopups{0};
};

// Runs the script in the page opened on character `index` of the characters; with an item, the
// page is the item page with that item's effect commands.
void RunPage(std::vector<cEdChara>& charas, int index, const std::function<void(BehaviourPage&)>& script,
             cEdItem* item = nullptr) {
  BehaviourPage page(charas, index);
  // Has to be set before DoModal, because the attach function chooses between the two kinds of
  // page by it.
  page.m_lpItem = item;
  // If the page failed to open, none of the script's expectations would run and the test would
  // pass without checking anything; this flag turns that into a failure.
  bool ran = false;
  page.script = [&](ListDialog&) {
    // The scripts depend on keyboard focus, and the right-click test on real input, so the page is
    // brought to the front first.
    SetForegroundWindow(page.m_hWnd);
    SetActiveWindow(page.m_hWnd);
    script(page);
    ran = true;
  };
  g_Calls.clear();
  // Every page starts with dialogs that confirm, whatever answer the previous test left in this
  // static.
  ItemDialog::s_nAnswer = IDOK;
  page.DoModal(0);
  EXPECT_TRUE(ran) << "the page ran its script";
  // The edit functions are statics and would otherwise carry over into the next test.
  StandIn<cEdKeyCond>::s_Edit = nullptr;
  StandIn<cEdCommand>::s_Edit = nullptr;
}

// Copies the command ids out of the raw array, which must hold kListCmdCount entries. Comparing
// the arrays directly would compare addresses instead of contents.
std::vector<uint16_t> Ids(const uint16_t* ids) { return std::vector<uint16_t>(ids, ids + kListCmdCount); }

TEST(BehaviourLists, FlowRowsSettingsAndCommandIds) {
  std::vector<cEdFlow> flows(12);
  flows[0] = Flow("first", KeyConds({1, 2}), Commands({7, 8, 9}));
  // Group 1 shows as "a" and id 2 as "B", which gives the "a B" at the end of the first row. Group
  // 26 is "z" below.
  flows[0].m_cGroup = 1;
  flows[0].m_cId = 2;
  flows[1] = Flow("second", {}, Commands({5}));
  flows[1].m_cGroup = 26;
  flows[2].m_cGroup = 40;  // outside the labels
  // Entry 0 is only a placeholder, as navigation covers entries 1 to the last. The pages in these
  // tests open on index 1 or higher for that reason.
  std::vector<cEdChara> charas = {cEdChara(), Chara(flows)};
  RunPage(charas, 1, [&](BehaviourPage& p) {
    const Strings rows = Rows(p.Flows().m_hWnd);
    ASSERT_EQ(13u, rows.size());
    // The number is padded to the width of the flow count: two digits for twelve flows, where one
    // flow gives "1" and 999 flows give "001". The figure after × counts the commands; the two key
    // conditions do not enter it.
    EXPECT_EQ("01 ×3 a B", rows[0]);
    EXPECT_EQ("02 ×1 z -", rows[1]);
    EXPECT_EQ("03 ×0 ? -", rows[2]);
    EXPECT_EQ(kDashes, rows[12]);
    EXPECT_EQ("first", p.m_Lists.m_CurFlow.m_strName);
    EXPECT_EQ((Strings{"k1", "k2", kDashes}), Rows(p.Keys().m_hWnd));
    EXPECT_EQ((Strings{"c7", "c8", "c9", kDashes}), Rows(p.CommandList().m_hWnd));
    EXPECT_EQ((Strings{kDashes}), Rows(p.m_Lists.m_cgCondList.m_Ctrl.m_hWnd));

    // The settings of each list; the sub-lists edit the current flow in place.
    struct Settings {
      cListCtrlBase* list;
      // The minimum of 1 applies to the flow list alone and is what keeps the last flow from being
      // deleted; the sub-lists may become empty.
      int numbering, minCount, maxCount;
      std::vector<uint16_t> accel, menu;
    };
    // In both id arrays the later tests use slot 0 to cut, slot 1 to copy, slot 2 to paste and
    // slot 6 to delete. For the flow list's accelerators these are 40009, 40001, 40007 and 40032.
    const Settings settings[] = {
        {&p.Flows(), 1, 1, 999, {40009, 40001, 40007, 0, 40033, 0, 40032}, {40038, 40039, 40040, 0, 40042, 0, 40043}},
        {&p.m_Lists.m_cgCondList.m_Ctrl, 0, 0, 99, {40019, 40012, 40017, 0, 0, 0, 40035},
         {40103, 40104, 40105, 0, 0, 0, 40107}},
        {&p.Keys(), 0, 0, 99, {40029, 40022, 40027, 0, 0, 0, 40037}, {40108, 40109, 40110, 0, 0, 0, 40112}},
        {&p.CommandList(), 0, 0, 999, {40098, 40091, 40096, 0, 0, 0, 40102}, {40115, 40116, 40117, 0, 0, 0, 40120}},
    };
    for (const Settings& s : settings) {
      SCOPED_TRACE(s.list->m_wId);
      EXPECT_EQ(s.numbering, s.list->m_bNumbering);
      EXPECT_EQ(s.minCount, s.list->m_nMinCount);
      EXPECT_EQ(s.maxCount, s.list->m_nMaxCount);
      EXPECT_EQ(1, s.list->m_bMultiSel);
      EXPECT_EQ(1, s.list->m_bNewEntryRow);
      EXPECT_EQ(0, s.list->m_nRowOffset);
      EXPECT_EQ(s.accel, Ids(s.list->m_AccelCmd));
      EXPECT_EQ(s.menu, Ids(s.list->m_MenuCmd));
      EXPECT_NE(nullptr, s.list->m_PopupMenu.m_hMenu);
    }
    EXPECT_EQ(4u, p.m_vAccelerators.size());
    // The flow list is bound to the page's working copy, whereas the key condition list works
    // directly on the vector inside m_CurFlow and has nothing bound. Its changes must therefore be
    // stored into the flow list separately.
    EXPECT_EQ(&p.m_Work.m_vFlow, p.Flows().m_lpBound);
    EXPECT_EQ(&p.m_Lists.m_CurFlow.m_vKeyCond, p.Keys().m_lpWork);
    EXPECT_EQ(nullptr, p.Keys().m_lpBound);
    EXPECT_EQ(nullptr, p.Keys().m_lpCurrent);

    // Another flow selected: the sub-lists show it; a combo's selection change is not theirs.
    UserSelect(p.Flows(), {1}, 1);
    EXPECT_EQ(kBehaviourFlowChanged, p.Command(kFlowListId, LBN_SELCHANGE));
    EXPECT_EQ("second", p.m_Lists.m_CurFlow.m_strName);
    EXPECT_EQ((Strings{"c5", kDashes}), Rows(p.CommandList().m_hWnd));
    EXPECT_EQ((Strings{kDashes}), Rows(p.Keys().m_hWnd));
    // LBN_SELCHANGE and CBN_SELCHANGE have the same value, so only the control id tells a combo
    // box's change from a list's.
    EXPECT_EQ(kBehaviourNotMine, p.Command(1089, CBN_SELCHANGE));
  });

  // The item page's effect commands: the command list's settings with the item page's ids.
  std::vector<cEdChara> one = {cEdChara(), Chara({Flow("x")})};
  // The page edits this item's vector directly, without a working copy, so the item must outlive
  // the page.
  cEdItem item;
  item.m_vCommand = Commands({3, 4});
  RunPage(
      one, 1,
      [&](BehaviourPage& p) {
        cCommandList& list = p.m_Effect.m_cgCommandList.m_Ctrl;
        EXPECT_EQ((Strings{"c3", "c4", kDashes}), Rows(list.m_hWnd));
        EXPECT_EQ(999, list.m_nMaxCount);
        EXPECT_EQ(0, list.m_nMinCount);
        // These are the flow list's ids, except that slot 4 is 0. The flow list is not attached on
        // the item page, so the two do not meet there.
        EXPECT_EQ((std::vector<uint16_t>{40009, 40001, 40007, 0, 0, 0, 40032}), Ids(list.m_AccelCmd));
        EXPECT_EQ((std::vector<uint16_t>{40038, 40039, 40040, 0, 0, 0, 40043}), Ids(list.m_MenuCmd));
      },
      &item);
}

TEST(BehaviourLists, DeletingKeepsTheLastFlowAndEmptiesTheSubLists) {
  std::vector<cEdChara> charas = {cEdChara(), Chara({Flow("only", KeyConds({1, 2}), Commands({3, 4}))})};
  RunPage(charas, 1, [&](BehaviourPage& p) {
    // The last flow stays (the list beeps).
    EXPECT_EQ(kBehaviourFlowChanged, p.Command(kFlowDeleteButton));
    EXPECT_EQ(0, p.Flows().Delete(-1, 0));
    EXPECT_EQ(1u, p.m_Lists.m_vWorkFlow.size());
    SetFocus(p.Flows().m_hWnd);
    EXPECT_EQ(kBehaviourNotMine, p.ListCommand(p.Flows(), 40032)) << "refused: not handled";
    EXPECT_EQ("only", p.StoredFlow().m_strName);

    // Key conditions and commands deleted to none: the new-entry row alone; the flow row follows.
    UserSelect(p.Keys(), {0, 1}, 1);
    EXPECT_EQ(kBehaviourHandled, p.Command(kKeyCondDeleteButton));
    EXPECT_EQ((Strings{kDashes}), Rows(p.Keys().m_hWnd));
    EXPECT_TRUE(p.StoredFlow().m_vKeyCond.empty());
    UserSelect(p.CommandList(), {0}, 0);
    p.Command(kCommandDeleteButton);
    // One of the two commands is gone, so the count falls from ×2 to ×1 without a separate refresh
    // of the flow list.
    EXPECT_EQ("1 ×1 - -", Rows(p.Flows().m_hWnd)[0]);
    UserSelect(p.CommandList(), {0}, 0);
    p.ListCommand(p.CommandList(), 40120);  // "削除" of the popup menu
    EXPECT_EQ((Strings{kDashes}), Rows(p.CommandList().m_hWnd));
    EXPECT_EQ("1 ×0 - -", Rows(p.Flows().m_hWnd)[0]);
    EXPECT_TRUE(p.StoredFlow().m_vCommand.empty());
    // Only the new-entry row selected: the command delete does nothing.
    UserSelect(p.CommandList(), {0}, 0);
    p.Command(kCommandDeleteButton);
    EXPECT_EQ((Strings{kDashes}), Rows(p.CommandList().m_hWnd));
  });
}

// One insertion of a key condition on a fresh list k1 k2 k3.
struct KeyInsertCase {
  const char* what;
  WORD command;
  std::vector<int> selected;
  // The row the caret is on, given apart from the selection so that a case can have a caret on a
  // row that is not selected.
  int caret;
  int answer;
  // The tags expected afterwards, both in the current flow and in the stored one.
  const char* after;
  const char* flagsAfter;  // null: not checked
};

// A confirmed element goes in before the selected row, and the selection ends on the row after it.
// From k1 k2 k3 with row 1 selected, 9 lands at row 1 and row 2 is selected, hence "0 0 1 0 0";
// the last flag belongs to the new-entry row. When the caret row is not selected, the element goes
// to the front.
const KeyInsertCase kKeyInsertCases[] = {
    {"cancelled with rows 1 and 2 selected", kKeyCondInsertButton, {1, 2}, 2, 0, "1 2 3", nullptr},
    {"cancelled on row 0", kKeyCondInsertAccel, {0}, 0, 0, "1 2 3", "1 0 0 0"},
    {"confirmed on row 1", kKeyCondInsertButton, {1}, 1, IDOK, "1 9 2 3", "0 0 1 0 0"},
    {"confirmed from the menu on the new-entry row", kKeyCondInsertMenu, {3}, 3, IDOK, "1 2 3 9", "0 0 0 0 1"},
    {"confirmed with no row current", kKeyCondInsertAccel, {0}, 2, IDOK, "9 1 2 3", "0 1 0 0 0"},
    {"confirmed with nothing selected", kKeyCondInsertButton, {}, 1, IDOK, "9 1 2 3", "0 1 0 0 0"},
};

TEST(BehaviourLists, InsertingAKeyConditionKeepsItOnlyWhenConfirmed) {
  std::vector<cEdChara> charas = {cEdChara(), Chara({Flow("f")})};
  RunPage(charas, 1, [&](BehaviourPage& p) {
    for (const KeyInsertCase& c : kKeyInsertCases) {
      SCOPED_TRACE(c.what);
      // Each case starts again from 1 2 3 on the same page. The keys are put into the current
      // flow, stored into the flow list and then shown; without these steps a case would begin
      // with the previous one's result.
      p.m_Lists.m_CurFlow.m_vKeyCond = KeyConds({1, 2, 3});
      p.Flows().StoreCurrent();
      p.Keys().FillList();
      g_Calls.clear();
      const Strings before = Rows(p.Keys().m_hWnd);
      UserSelect(p.Keys(), c.selected, c.caret);
      ItemDialog::s_nAnswer = c.answer;
      StandIn<cEdKeyCond>::s_Edit = [](cEdKeyCond& key) { key.m_sPressMin = 9; };
      // Ids from 40000 up are sent with 1 in the high word, as Windows does for accelerators;
      // smaller ones go out as button clicks.
      EXPECT_EQ(kBehaviourHandled, p.Command(c.command, c.command < 40000 ? BN_CLICKED : 1));
      ASSERT_EQ(1u, g_Calls.size());
      EXPECT_EQ((DialogCall{204, 1, 1, p.Keys().m_hWnd, 1}), g_Calls[0]) << "centred on the list";
      RECT list;
      GetWindowRect(p.Keys().m_hWnd, &list);
      // Compares the horizontal centres of the list and the dialog, with 16 pixels of tolerance.
      EXPECT_NEAR((list.left + list.right) / 2, (ItemDialog::s_Placed.left + ItemDialog::s_Placed.right) / 2, 16);
      EXPECT_EQ(c.after, KeyTags(p.m_Lists.m_CurFlow.m_vKeyCond));
      EXPECT_EQ(c.after, KeyTags(p.StoredFlow().m_vKeyCond)) << "stored into the flow list";
      if (!c.answer) {
        EXPECT_EQ(before, Rows(p.Keys().m_hWnd));
      }
      if (c.flagsAfter) {
        EXPECT_EQ(c.flagsAfter, Flags(p.Keys().m_vSelFlags));
      }
    }
  });
}

TEST(BehaviourLists, EditingAKeyConditionOrACommandOpensItsDialogOnIt) {
  std::vector<cEdChara> charas = {cEdChara(), Chara({Flow("f", KeyConds({1, 2}), Commands({5, 6}))})};
  RunPage(charas, 1, [&](BehaviourPage& p) {
    StandIn<cEdKeyCond>::s_Edit = [](cEdKeyCond& key) { key.m_sPressMin = 8; };
    StandIn<cEdCommand>::s_Edit = [](cEdCommand& command) { command.m_sTime = 4; };
    UserSelect(p.Keys(), {1}, 1);
    p.Command(kKeyCondEditButton);
    UserSelect(p.CommandList(), {0}, 0);
    p.Command(kCommandListId, LBN_DBLCLK);
    // Both calls carry 0 for a new element, as they edit existing ones. The key condition's
    // dialog, opened by the button, names no control, while the double-clicked command names its
    // list.
    const std::vector<DialogCall> calls = {{204, 0, 1, nullptr, 0}, {205, 0, 1, p.CommandList().m_hWnd, 1}};
    EXPECT_EQ(calls, g_Calls) << "the key condition where it was last, the command centred on the list";
    RECT list;
    GetWindowRect(p.CommandList().m_hWnd, &list);
    EXPECT_NEAR((list.top + list.bottom) / 2, (ItemDialog::s_Placed.top + ItemDialog::s_Placed.bottom) / 2, 16);
    EXPECT_EQ("1 8", KeyTags(p.StoredFlow().m_vKeyCond));
    EXPECT_EQ("4 6", CommandTags(p.StoredFlow().m_vCommand));
    EXPECT_EQ((Strings{"c4", "c6", kDashes}), Rows(p.CommandList().m_hWnd));

    // Cancelled: nothing changes; on the new-entry row no dialog opens.
    g_Calls.clear();
    ItemDialog::s_nAnswer = 0;
    // Row 0 of the command list is still selected, so a dialog does open here. The edit is skipped
    // because the answer is 0.
    p.Command(kCommandEditButton);
    EXPECT_EQ("4 6", CommandTags(p.StoredFlow().m_vCommand));
    UserSelect(p.Keys(), {2}, 2);
    p.Command(kKeyCondListId, LBN_DBLCLK);
    // The one call is the cancelled command edit above; the double click on the new-entry row
    // added none.
    EXPECT_EQ(1u, g_Calls.size());

    // The condition chooser, offering distance conditions, centred on its list.
    g_Calls.clear();
    ItemDialog::s_nAnswer = IDOK;
    cCondList& conds = p.m_Lists.m_cgCondList.m_Ctrl;
    p.ListCommand(conds, kCondInsertMenu);
    EXPECT_EQ(1u, p.StoredFlow().m_vCond.size());
    // The list was empty, so the inserted condition is row 0 and the new-entry row has moved to
    // row 1.
    EXPECT_EQ(1, conds.GetCurSel()) << "the new-entry row after the confirmed insertion";
    UserSelect(conds, {0}, 0);
    p.Command(kCondListId, LBN_DBLCLK);
    const std::vector<DialogCall> condCalls = {{170, 1, 1, conds.m_hWnd, 1}, {170, 0, 1, conds.m_hWnd, 1}};
    EXPECT_EQ(condCalls, g_Calls);
  });
}

TEST(BehaviourLists, InsertingACommandNeedsASelectedRowAndTheFlowRowFollows) {
  std::vector<cEdChara> charas = {cEdChara(), Chara({Flow("f", {}, Commands({1, 2}))})};
  RunPage(charas, 1, [&](BehaviourPage& p) {
    cCommandList& list = p.CommandList();
    StandIn<cEdCommand>::s_Edit = [](cEdCommand& command) { command.m_sTime = 7; };
    // Nothing selected: nothing happens.
    UserSelect(list, {}, 1);
    // Differs from the key condition list, which inserts at the front when nothing is selected;
    // here the caret on row 1 is not enough.
    p.Command(kCommandInsertButton);
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_EQ("1 2", CommandTags(p.m_Lists.m_CurFlow.m_vCommand));

    // The new-entry row selected: appended; the panel's corner on the list's.
    UserSelect(list, {2}, 2);
    p.Command(kCommandInsertAccel, 1);
    ASSERT_EQ(1u, g_Calls.size());
    // The last field is 0, so the dialog is not centred: its top left corner must match the list's
    // exactly, as checked below.
    EXPECT_EQ((DialogCall{205, 1, 1, list.m_hWnd, 0}), g_Calls[0]);
    RECT r;
    GetWindowRect(list.m_hWnd, &r);
    EXPECT_EQ(r.left, ItemDialog::s_Placed.left);
    EXPECT_EQ(r.top, ItemDialog::s_Placed.top);
    EXPECT_EQ("1 2 7", CommandTags(p.StoredFlow().m_vCommand));
    EXPECT_EQ("1 ×3 - -", Rows(p.Flows().m_hWnd)[0]) << "the count follows at once";
    EXPECT_EQ(3, list.GetCurSel()) << "the new-entry row again";

    // Cancelled on row 0: as before.
    ItemDialog::s_nAnswer = 0;
    UserSelect(list, {0}, 0);
    p.Command(kCommandInsertMenu, 0);
    // The dialog was opened, so the unchanged list comes from the cancelled answer and not from a
    // refused command.
    EXPECT_EQ(2u, g_Calls.size());
    EXPECT_EQ("1 2 7", CommandTags(p.StoredFlow().m_vCommand));
    EXPECT_EQ("1 ×3 - -", Rows(p.Flows().m_hWnd)[0]);
  });
}

TEST(BehaviourLists, PastedFlowsAndCommandsGetTheirPaletteReferencesChecked) {
  // Five common palette items: item 3 exists, item 50 does not.
  std::vector<cEdItem> items(5);
  cPaletteLists common;
  common.items = &items;
  // Makes the five items the common palette for the rest of the test. The items are declared
  // earlier and so outlive it.
  cScopedPaletteLists palette(kPaletteCommon, common);
  std::vector<cEdChara> charas = {
      cEdChara(),
      Chara({Flow("A", {}, {GetItemCommand(50), GetItemCommand(3)}), Flow("B", {}, {GetItemCommand(50)}),
             Flow("C")}),
      Chara({Flow("X", {}, Commands({1})), Flow("Y")}),
  };
  RunPage(charas, 1, [&](BehaviourPage& p) {
    // Flows A and B copied on one character, pasted before Y on the next.
    UserSelect(p.Flows(), {0, 1}, 1);
    EXPECT_EQ(kBehaviourFlowChanged, p.ListCommand(p.Flows(), 40001));
    ASSERT_EQ(2u, p.Flows().m_vClipboard.size());
    // The clipboard belongs to the list and not to the character, so the copied flows are still
    // there after moving on.
    p.Command(IDC_BT_NEXT);
    EXPECT_EQ(2, p.m_nIndex);
    EXPECT_EQ("X", p.m_Lists.m_CurFlow.m_strName);
    UserSelect(p.Flows(), {1}, 1);
    EXPECT_EQ(kBehaviourFlowChanged, p.ListCommand(p.Flows(), 40040));
    EXPECT_EQ("X A B Y", FlowNames(p.m_Lists.m_vWorkFlow));
    EXPECT_EQ("A", p.m_Lists.m_CurFlow.m_strName) << "the first pasted flow is current";
    EXPECT_EQ((std::vector<int32_t>{0, 1}), p.StoredFlow(1).m_vCommand[0].m_vnParam) << "item 50 reset";
    EXPECT_EQ((std::vector<int32_t>{0, 3}), p.StoredFlow(1).m_vCommand[1].m_vnParam) << "item 3 kept";
    EXPECT_EQ((std::vector<int32_t>{0, 1}), p.StoredFlow(2).m_vCommand[0].m_vnParam) << "the second pasted flow";
    // The current flow is a copy of its own, so it is checked as well: it must hold the corrected
    // index, not the 50 that was on the clipboard.
    EXPECT_EQ((std::vector<int32_t>{0, 1}), p.m_Lists.m_CurFlow.m_vCommand[0].m_vnParam);
    EXPECT_EQ((Strings{"c0", "c0", kDashes}), Rows(p.CommandList().m_hWnd)) << "the sub-lists show flow A";

    // A command cut and pasted in another flow: the flow rows' counts follow, the pasted command
    // is checked.
    UserSelect(p.CommandList(), {0}, 0);
    EXPECT_EQ(kBehaviourHandled, p.ListCommand(p.CommandList(), 40098));
    EXPECT_EQ("2 ×1 - -", Rows(p.Flows().m_hWnd)[1]);
    // Replaces what the cut left on the clipboard. That command's index had already been reset to
    // 1, so pasting it would not show whether the check runs.
    p.CommandList().m_vClipboard = {GetItemCommand(50)};
    UserSelect(p.Flows(), {0}, 0);
    p.Command(kFlowListId, LBN_SELCHANGE);
    UserSelect(p.CommandList(), {0}, 0);
    EXPECT_EQ(kBehaviourHandled, p.ListCommand(p.CommandList(), 40117));
    // Flow X had one command and now has two; the pasted one was placed before the selected row 0.
    EXPECT_EQ("1 ×2 - -", Rows(p.Flows().m_hWnd)[0]);
    EXPECT_EQ((std::vector<int32_t>{0, 1}), p.StoredFlow(0).m_vCommand[0].m_vnParam);

    // Back on the first character: the second was stored with its new flows.
    p.Command(IDC_BT_PREVIOUS);
    EXPECT_EQ("X A B Y", FlowNames(charas[2].m_vFlow));
    EXPECT_EQ("A B C", FlowNames(p.m_Lists.m_vWorkFlow));
    // Copying leaves the index alone and only the paste resets it, so the source flow still asks
    // for item 50.
    EXPECT_EQ((std::vector<int32_t>{0, 50}), p.StoredFlow(0).m_vCommand[0].m_vnParam)
        << "the copied flow itself unchanged";
  });

  // The item page's effect commands check the pasted command likewise.
  cEdItem item;
  item.m_vCommand = Commands({1});
  RunPage(
      charas, 1,
      [&](BehaviourPage& p) {
        cCommandList& list = p.m_Effect.m_cgCommandList.m_Ctrl;
        list.m_vClipboard = {GetItemCommand(50)};
        UserSelect(list, {0}, 0);
        EXPECT_EQ(kBehaviourHandled, p.ListCommand(list, 40007));
        EXPECT_EQ((std::vector<int32_t>{0, 1}), item.m_vCommand[0].m_vnParam);
        // Insertion and editing go through the flow-command panel.
        StandIn<cEdCommand>::s_Edit = [](cEdCommand& command) { command.m_sTime = 6; };
        // The paste put a command before the original one, so rows 0 and 1 are commands and row 2
        // is the new-entry row.
        UserSelect(list, {2}, 2);
        p.Command(kEffectInsertMenu, 0);
        UserSelect(list, {1}, 1);
        p.Command(kCommandListId, LBN_DBLCLK);
        // Both calls carry 0 for distance conditions, unlike the behaviour page's dialogs. The
        // insertion is placed at the list's corner and the edit is centred on it.
        const std::vector<DialogCall> calls = {{216, 1, 0, list.m_hWnd, 0}, {216, 0, 0, list.m_hWnd, 1}};
        EXPECT_EQ(calls, g_Calls);
        // The pasted command kept the default tag 0, the original was edited from 1 to 6 and the
        // appended one was given 6.
        EXPECT_EQ("0 6 6", CommandTags(item.m_vCommand));
      },
      &item);
}

TEST(BehaviourLists, NavigationWrapsOverEntriesOneToTheLast) {
  std::vector<cEdChara> charas = {Chara({Flow("zero")}), Chara({Flow("one1"), Flow("one2"), Flow("one3")}), cEdChara(),
                                  Chara({Flow("three")})};
  RunPage(charas, 3, [&](BehaviourPage& p) {
    struct Step {
      WORD button;
      int index;
      const char* flows;
    };
    // From index 3, next wraps to 1 and passes over entry 0, and previous goes from 1 back to 3.
    // The steps then visit 2, 1 and 2 again. Entry 2 expects "" because its one default flow has
    // no name.
    const Step steps[] = {{IDC_BT_NEXT, 1, "one1 one2 one3"}, {IDC_BT_PREVIOUS, 3, "three"},
                          {IDC_BT_PREVIOUS, 2, ""},           {IDC_BT_PREVIOUS, 1, "one1 one2 one3"},
                          {IDC_BT_NEXT, 2, ""}};
    for (const Step& s : steps) {
      SCOPED_TRACE(s.index);
      // Every row selected before: row 0 alone after.
      std::vector<int> all;
      for (int row = 0; row < p.Flows().RowCount(); ++row) all.push_back(row);
      UserSelect(p.Flows(), all, all.back());
      p.Command(s.button);
      EXPECT_EQ(s.index, p.m_nIndex);
      EXPECT_EQ(&charas[static_cast<size_t>(s.index)], p.m_lpCurrent);
      EXPECT_EQ("No." + std::to_string(s.index), p.Label());
      EXPECT_EQ(s.flows, FlowNames(p.m_Lists.m_vWorkFlow));
      EXPECT_EQ(0, p.Flows().GetCurSel());
      EXPECT_EQ(1, CountSelected(p.Flows().m_vSelFlags)) << "row 0 alone";
    }
    // Checked in the caller's vector rather than on the page, to show that the default flow was
    // added to the character itself.
    EXPECT_EQ(1u, charas[2].m_vFlow.size()) << "a character without flows got one default flow";
    EXPECT_EQ(3, static_cast<int>(charas[2].m_vFlow[0].m_cLeniency));
    EXPECT_EQ("zero", charas[0].m_vFlow[0].m_strName);
  });
}

// The maximum counts: a further insertion or paste beeps, changes nothing and opens no dialog.
TEST(BehaviourLists, FullListsRefuseInsertsAndPastes) {
  cEdFlow full = Flow("f");
  // The first flow is filled to both sub-list limits, so the three refusals can be tried without
  // changing the selected flow.
  full.m_vKeyCond.resize(99);
  full.m_vCommand.resize(999);
  std::vector<cEdFlow> flows(999);
  flows[0] = full;
  std::vector<cEdChara> charas = {cEdChara(), Chara(flows)};
  RunPage(charas, 1, [&](BehaviourPage& p) {
    struct Refusal {
      const char* what;
      cListCtrlBase* list;
      WORD insert;
      WORD paste;
      // A function rather than a number, because the size has to be read again after each attempt.
      std::function<size_t()> count;
      size_t full;
    };
    const Refusal refusals[] = {
        {"flows", &p.Flows(), kFlowInsertButton, 40007, [&] { return p.m_Lists.m_vWorkFlow.size(); }, 999},
        {"key conditions", &p.Keys(), kKeyCondInsertButton, 40027,
         [&] { return p.m_Lists.m_CurFlow.m_vKeyCond.size(); }, 99},
        {"commands", &p.CommandList(), kCommandInsertButton, 40096,
         [&] { return p.m_Lists.m_CurFlow.m_vCommand.size(); }, 999},
    };
    // Every list gets something to paste; with an empty clipboard an unchanged count would say
    // nothing about the limit.
    p.Flows().m_vClipboard = {cEdFlow()};
    p.Keys().m_vClipboard = {cEdKeyCond()};
    p.CommandList().m_vClipboard = {cEdCommand()};
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(r.what);
      // Selects a row first. The command list ignores an insertion without a selected row, which
      // would hide whether the maximum was respected.
      test::ClickListRow(p.m_hWnd, r.list->m_wId, 0);
      p.Command(r.insert);
      EXPECT_EQ(r.full, r.count());
      p.ListCommand(*r.list, r.paste);
      EXPECT_EQ(r.full, r.count());
    }
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_EQ(999u, p.StoredFlow().m_vCommand.size());
    EXPECT_EQ("001 ×999 - -", Rows(p.Flows().m_hWnd)[0]);
  });
}

TEST(BehaviourLists, ARightClickOpensThePopupMenuOfTheListUnderTheMouse) {
  std::vector<cEdChara> charas = {cEdChara(), Chara({Flow("f", KeyConds({1, 2}), Commands({3}))})};
  RunPage(charas, 1, [&](BehaviourPage& p) {
    p.m_bRightClicks = true;
    p.PumpUntil(nullptr, 50);
    struct Hit {
      cListCtrlBase* list;
      // For the flow list and the condition list this is the new-entry row, so the menu is tested
      // there as well as on elements.
      int row;
      UINT firstItem;  // the first command of the list's menu
    };
    const Hit hits[] = {{&p.Keys(), 1, 40108},
                        {&p.CommandList(), 0, 40115},
                        {&p.Flows(), 1, 40038},
                        {&p.m_Lists.m_cgCondList.m_Ctrl, 0, 40103}};
    for (const Hit& hit : hits) {
      SCOPED_TRACE(hit.firstItem);
      p.m_vPopups.clear();
      const int before = BehaviourPage::s_nPopups;
      // The user closes the menu once it is open.
      std::thread user([before] {
        for (int i = 0; i < 300 && BehaviourPage::s_nPopups == before; ++i) Sleep(10);
        // The counter rises just before the menu is shown, so the key press waits a little for the
        // menu to be there.
        Sleep(100);
        test::PressKey(VK_ESCAPE);
      });
      const int rowHeight = static_cast<int>(SendMessageA(hit.list->m_hWnd, LB_GETITEMHEIGHT, 0, 0));
      // Aims at the middle of the row: with a row height of 16, row 1 gives y = 24. The point is
      // then turned into screen coordinates for the mouse input.
      POINT at = {20, hit.row * rowHeight + rowHeight / 2};
      ClientToScreen(hit.list->m_hWnd, &at);
      test::RightClickAt(at, p);
      p.PumpUntil([&] { return !p.m_vPopups.empty(); }, 3000);
      // Joined before the first ASSERT: a failing one returns from the script, and destroying a
      // thread that is still joinable ends the program.
      user.join();
      p.PumpUntil(nullptr, 100);
      ASSERT_EQ(1u, p.m_vPopups.size());
      // GetMenuItemID returns -1 for an entry that opens a submenu, so a real command id shows
      // that the commands are at the top level.
      EXPECT_EQ(hit.firstItem, GetMenuItemID(p.m_vPopups[0], 0)) << "the commands themselves, not a cascade";
      EXPECT_EQ(hit.list->m_hWnd, GetFocus());
      EXPECT_EQ(hit.row, hit.list->m_nCurSel);
    }
  });
}

}  // namespace
