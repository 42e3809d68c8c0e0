// The record list's commands: its accelerator tables and popup menus, the command ids of the
// list types, real keys in modeless and modal owners, right clicks and the popup menu.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ListDialog.h"
#include "SheetTestInput.h"
#include "ListTestSupport.h"
#include "editor/framework/ListCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Text.h"
#include "model/AnimeRecords.h"

namespace {

using test::ListDialog;

using test::FrameList;
using test::Frames;
using namespace test::list;

// An accelerator entry: key ("C", "Delete", "F5", "Space"), with Ctrl or not, command id.
struct AccelEntry {
  std::string key;
  bool ctrl;
  WORD id;
  bool operator==(const AccelEntry& o) const { return key == o.key && ctrl == o.ctrl && id == o.id; }
};

std::ostream& operator<<(std::ostream& out, const AccelEntry& e) {
  return out << (e.ctrl ? "Ctrl+" : "") << e.key << " " << e.id;
}

std::string KeyName(WORD key) {
  switch (key) {
    case VK_DELETE: return "Delete";
    case VK_F5: return "F5";
    case VK_SPACE: return "Space";
    default: return std::string(1, static_cast<char>(key));
  }
}

std::vector<AccelEntry> LoadTable(int id) {
  std::vector<AccelEntry> entries;
  HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
  if (!table) return entries;
  ACCEL accel[32];
  const int count = CopyAcceleratorTableA(table, accel, 32);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(FVIRTKEY | (accel[i].fVirt & FCONTROL) | FNOINVERT, accel[i].fVirt) << "table " << id << " entry " << i;
    entries.push_back({KeyName(accel[i].key), (accel[i].fVirt & FCONTROL) != 0, accel[i].cmd});
  }
  DestroyAcceleratorTable(table);
  return entries;
}

// The five list keys of a table, then its further Ctrl entries (letter and id) and plain keys.
std::vector<AccelEntry> Table(WORD c, WORD i, WORD v, WORD del, WORD x, std::vector<AccelEntry> further) {
  std::vector<AccelEntry> entries = {{"C", true, c}, {"I", true, i}, {"V", true, v}, {"Delete", false, del},
                                     {"X", true, x}};
  entries.insert(entries.end(), further.begin(), further.end());
  return entries;
}

TEST(ListResources, AcceleratorTablesGiveTheListTypesTheirIds) {
  const std::map<int, std::vector<AccelEntry>> expected = {
      {105, Table(40001, 40002, 40007, 40008, 40009,
                  {{"D", true, 40162}, {"G", true, 40133}, {"N", true, 40003}, {"O", true, 40004}, {"S", true, 40005},
                   {"T", true, 40006}, {"F5", false, 40165}, {"Space", false, 40163}, {"Y", true, 40010},
                   {"Z", true, 40011}})},
      {106, Table(40012, 40013, 40017, 40018, 40019,
                  {{"G", true, 40153}, {"N", true, 40014}, {"O", true, 40015}, {"S", true, 40016}, {"T", true, 40154},
                   {"Y", true, 40020}, {"Z", true, 40021}})},
      {107, Table(40022, 40023, 40027, 40028, 40029,
                  {{"G", true, 40155}, {"N", true, 40024}, {"O", true, 40025}, {"S", true, 40026}, {"T", true, 40156},
                   {"Y", true, 40030}, {"Z", true, 40031}})},
      {111, Table(40091, 40092, 40096, 40097, 40098,
                  {{"G", true, 40158}, {"N", true, 40093}, {"O", true, 40094}, {"S", true, 40095}, {"T", true, 40157},
                   {"Y", true, 40099}, {"Z", true, 40100}})},
      {108, Table(40001, 40033, 40007, 40032, 40009,
                  {{"G", true, 40133}, {"N", true, 40003}, {"O", true, 40004}, {"S", true, 40005}, {"T", true, 40006},
                   {"Y", true, 40010}, {"Z", true, 40011}})},
      {110, Table(40012, 40034, 40017, 40035, 40019,
                  {{"N", true, 40014}, {"O", true, 40015}, {"S", true, 40016}, {"Y", true, 40020}, {"Z", true, 40021}})},
      {109, Table(40022, 40036, 40027, 40037, 40029,
                  {{"N", true, 40024}, {"O", true, 40025}, {"S", true, 40026}, {"Y", true, 40030}, {"Z", true, 40031}})},
      {112, Table(40091, 40101, 40096, 40102, 40098,
                  {{"N", true, 40093}, {"O", true, 40094}, {"S", true, 40095}, {"Y", true, 40099}, {"Z", true, 40100}})},
  };
  for (const auto& [id, entries] : expected) EXPECT_EQ(entries, LoadTable(id)) << "table " << id;
}

// A menu item as "id text", or "-" for a separator.
std::vector<std::string> PopupItems(int id, std::string& caption) {
  std::vector<std::string> items;
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
  if (!menu) return items;
  char text[64] = "";
  GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
  caption = text;
  HMENU popup = GetSubMenu(menu, 0);
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    text[0] = 0;
    GetMenuItemInfoA(popup, static_cast<UINT>(i), TRUE, &info);
    items.push_back(info.fType & MFT_SEPARATOR ? "-" : std::to_string(info.wID) + " " + text);
  }
  DestroyMenu(menu);
  return items;
}

TEST(ListResources, PopupMenusOfferTheListTypesCommands) {
  const std::string cut = std::string("切り取り"), copy = std::string("コピー"), paste = std::string("貼り付け"),
                    clear = std::string("データのクリア"), insert = std::string("新規挿入"),
                    del = std::string("削除");
  const auto fixed = [&](int a, int b, int c, int d) {
    return std::vector<std::string>{std::to_string(a) + " " + cut, std::to_string(b) + " " + copy,
                                    std::to_string(c) + " " + paste, "-", std::to_string(d) + " " + clear};
  };
  const auto variable = [&](int a, int b, int c, int d, int e) {
    return std::vector<std::string>{std::to_string(a) + " " + cut,    std::to_string(b) + " " + copy,
                                    std::to_string(c) + " " + paste,  "-",
                                    std::to_string(d) + " " + insert, "-",
                                    std::to_string(e) + " " + del};
  };
  const std::map<int, std::vector<std::string>> expected = {
      {112, fixed(40038, 40039, 40040, 40041)},          {113, fixed(40103, 40104, 40105, 40113)},
      {114, fixed(40108, 40109, 40110, 40114)},          {176, fixed(40115, 40116, 40117, 40118)},
      {115, variable(40038, 40039, 40040, 40042, 40043)}, {116, variable(40103, 40104, 40105, 40106, 40107)},
      {117, variable(40108, 40109, 40110, 40111, 40112)}, {177, variable(40115, 40116, 40117, 40119, 40120)},
  };
  for (const auto& [id, items] : expected) {
    std::string caption;
    EXPECT_EQ(items, PopupItems(id, caption)) << "menu " << id;
    EXPECT_EQ(std::string("メニュー"), caption) << "menu " << id;
  }
}

// Each table's ids are the ids the list type and variant store (the table a page passes and the
// ids it sets agree).
TEST(ListResources, EachTableProducesTheIdsOfItsListType) {
  const struct {
    int table, menu, variant, type;
  } sets[] = {{105, 112, kListFixed, 1}, {106, 113, kListFixed, 2}, {107, 114, kListFixed, 3},
              {111, 176, kListFixed, 4}, {108, 115, kListInsertDelete, 1}, {110, 116, kListInsertDelete, 2},
              {109, 117, kListInsertDelete, 3}, {112, 177, kListInsertDelete, 4}};
  for (const auto& set : sets) {
    const uint16_t* accel = ListAccelIds(set.variant, set.type);
    const uint16_t* menu = ListMenuIds(set.variant, set.type);
    ASSERT_NE(nullptr, accel);
    ASSERT_NE(nullptr, menu);
    const std::vector<AccelEntry> table = LoadTable(set.table);
    ASSERT_GE(table.size(), 5u);
    // Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+I and Delete lead to cut, copy, paste, append or insert, and
    // clear or delete.
    EXPECT_EQ(table[4].id, accel[kCmdCut]) << set.table;
    EXPECT_EQ(table[0].id, accel[kCmdCopy]) << set.table;
    EXPECT_EQ(table[2].id, accel[kCmdPaste]) << set.table;
    EXPECT_EQ(table[1].id, accel[set.variant == kListFixed ? kCmdAppend : kCmdInsert]) << set.table;
    EXPECT_EQ(table[3].id, accel[set.variant == kListFixed ? kCmdClear : kCmdDelete]) << set.table;
    std::string caption;
    std::vector<std::string> items = PopupItems(set.menu, caption);
    std::vector<std::string> ids;
    for (int i = 0; i < kListCmdCount; ++i)
      if (menu[i]) ids.push_back(std::to_string(menu[i]));
    std::vector<std::string> shown;
    for (const std::string& item : items)
      if (item != "-") shown.push_back(item.substr(0, item.find(' ')));
    EXPECT_EQ(ids, shown) << "menu " << set.menu;
  }
  EXPECT_EQ(nullptr, ListAccelIds(kListFixed, 5));
  EXPECT_EQ(nullptr, ListMenuIds(2, 1));
}

// The two lists as the pages set them up: the multi-selection list keeps its elements' positions
// (table 105, menu 112), the single-selection one inserts and deletes (table 108, menu 115);
// both are of list type 1.
class TwoLists {
 public:
  TwoLists() {
    fixed.m_Desc = InitListDesc<cEdAnimeFrame>(IDC_LT_MULTI, nullptr, &fixedWork, &fixedBuffer, 1, FrameText, 0, 1,
                                               99, 0, 1, 0);
    variable.m_Desc = InitListDesc<cEdAnimeFrame>(IDC_LT_SINGLE, nullptr, &variableWork, &variableBuffer, 0,
                                                  FrameText, 0, 1, 99, 0, 1, 0);
  }
  void Attach(ListDialog& d) {
    AttachListCtrl(&d, fixed);
    AttachListCtrl(&d, variable);
    EXPECT_EQ(1, fixed.m_Ctrl.SetAccelMenu(105, 112, kListFixed, 1));
    EXPECT_EQ(1, variable.m_Ctrl.SetAccelMenu(108, 115, kListInsertDelete, 1));
    d.lists = {&fixed.m_Ctrl, &variable.m_Ctrl};
  }
  // Frames 1..3 in both lists, row 1 selected in each.
  void Reset() {
    fixedWork = MakeFrames(3);
    variableWork = MakeFrames(3);
    Select(fixed.m_Ctrl, {1}, 1);
    Select(variable.m_Ctrl, {}, 1);
    fixed.m_Ctrl.m_vClipboard.clear();
    variable.m_Ctrl.m_vClipboard.clear();
  }
  static void Select(FrameList& list, const std::vector<int>& rows, int caret) {
    list.FillList();
    UserSelect(list, rows, caret);
    list.Redraw();
  }

  Frames fixedWork = MakeFrames(3), variableWork = MakeFrames(3);
  cEdAnimeFrame fixedBuffer, variableBuffer;
  cCtrlGroup<FrameList> fixed, variable;
};

// A key stroke as the user types it, Ctrl held or not.
void Stroke(WORD key, bool ctrl) {
  if (ctrl) test::SendKey(VK_CONTROL, false);
  test::PressKey(key);
  if (ctrl) test::SendKey(VK_CONTROL, true);
}

enum class Focus { Fixed, Variable, Button };

struct KeyCase {
  const char* what;
  Focus focus;
  WORD key;
  bool ctrl;
  WORD command;  // 0: none reaches the owner
  const char* fixedAfter;
  const char* variableAfter;
};

const KeyCase kKeyCases[] = {
    {"Ctrl+I appends to the fixed list", Focus::Fixed, 'I', true, 40002, "1 2 3 0", "1 2 3"},
    {"Ctrl+I inserts into the other", Focus::Variable, 'I', true, 40033, "1 2 3", "1 0 2 3"},
    {"Delete clears in the fixed list", Focus::Fixed, VK_DELETE, false, 40008, "1 0 3", "1 2 3"},
    {"Delete deletes in the other", Focus::Variable, VK_DELETE, false, 40032, "1 2 3", "1 3"},
    {"Ctrl+X cuts", Focus::Variable, 'X', true, 40009, "1 2 3", "1 3"},
    {"Ctrl+C with the button focused", Focus::Button, 'C', true, 0, "1 2 3", "1 2 3"},
};

HWND FocusOf(ListDialog& d, TwoLists& lists, Focus focus) {
  switch (focus) {
    case Focus::Fixed: return lists.fixed.m_Ctrl.m_hWnd;
    case Focus::Variable: return lists.variable.m_Ctrl.m_hWnd;
    default: return GetDlgItem(d.m_hWnd, IDC_LT_BUTTON);
  }
}

void Activate(HWND window) {
  SetForegroundWindow(window);
  SetActiveWindow(window);
}

// Runs the key cases; `pump` dispatches messages as the owner's loop does until `done` holds.
void RunKeyCases(ListDialog& d, TwoLists& lists, const std::function<bool(const std::function<bool()>&, int)>& pump) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    lists.Reset();
    d.commands.clear();
    SetFocus(FocusOf(d, lists, c.focus));
    pump(nullptr, 50);
    Stroke(c.key, c.ctrl);
    pump([&] { return !d.commands.empty(); }, c.command ? 3000 : 400);
    pump(nullptr, 50);
    // Only the focused list's command reaches the owner (both lists know Ctrl+X as 40009), once.
    std::vector<WORD> handled, heard;
    for (const ListDialog::Command& command : d.commands) {
      heard.push_back(command.id);
      if (command.handled) handled.push_back(command.id);
    }
    EXPECT_EQ(c.command ? std::vector<WORD>{c.command} : std::vector<WORD>{}, handled);
    EXPECT_EQ(handled, heard);
    EXPECT_EQ(c.fixedAfter, Patterns(lists.fixedWork));
    EXPECT_EQ(c.variableAfter, Patterns(lists.variableWork));
  }
  // A command of a list's ids while another control has the focus is not the list's.
  lists.Reset();
  SetFocus(GetDlgItem(d.m_hWnd, IDC_LT_BUTTON));
  EXPECT_EQ(0, lists.fixed.m_Ctrl.OnAccelCommand(40001));
  EXPECT_TRUE(lists.fixed.m_Ctrl.m_vClipboard.empty());
}

TEST(ListInput, KeysOfAModelessOwnerGoThroughTheMessageLoopFilter) {
  cModelessManager manager;
  TwoLists lists;
  ListDialog dialog;
  dialog.attach = [&](ListDialog& d) { lists.Attach(d); };
  ASSERT_NE(nullptr, dialog.CreateModelessWindow(&manager));
  EXPECT_EQ(1u, manager.m_DialogList.size());
  EXPECT_EQ(2u, dialog.m_vAccelerators.size()) << "one table for each list, with the list box as its target";
  Activate(dialog.m_hWnd);
  const auto pump = [&](const std::function<bool()>& done, int ms) { return test::PumpManaged(manager, done, ms); };
  pump(nullptr, 100);
  ASSERT_EQ(dialog.m_hWnd, GetActiveWindow());
  RunKeyCases(dialog, lists, pump);
  manager.RemoveDialog(&dialog);
}

TEST(ListInput, KeysOfAModalOwnerReachTheListsThroughOnKeyDown) {
  TwoLists lists;
  ListDialog dialog;
  dialog.attach = [&](ListDialog& d) { lists.Attach(d); };
  dialog.script = [&](ListDialog& d) {
    Activate(d.m_hWnd);
    RunKeyCases(d, lists, [&](const std::function<bool()>& done, int ms) { return d.PumpUntil(done, ms); });
  };
  dialog.DoModal(0);
}

struct ClickCase {
  const char* what;
  std::vector<int> selected;  // rows of the fixed list selected before, with the caret on the last
  int row;                    // row clicked; -1: one pixel below the list's top edge; -2: below the last row
  std::vector<WORD> menuKeys; // what the user does in the popup
  WORD command;               // the popup's command that reaches the owner; 0: none
  bool popup;
  const char* flagsAfter;
  const char* clipboardAfter;
  const char* fixedAfter;
};

const ClickCase kClickCases[] = {
    {"on an unselected row: the only selected one", {1, 2}, 0, {VK_ESCAPE}, 0, true, "1 0 0 0", "", "1 2 3"},
    {"on a selected row: the selection stays, the popup's cut takes it", {1, 2}, 2, {VK_HOME, VK_RETURN}, 40038,
     true, "1 0", "2 3", "1"},
    {"one pixel below the top edge: the top row", {2}, -1, {VK_ESCAPE}, 0, true, "1 0 0 0", "", "1 2 3"},
    {"below the last row: no popup", {2}, -2, {}, 0, false, "0 0 1 0", "", "1 2 3"},
};

// Right-clicks once in a fresh page, as the case says, and checks what follows.
void RunClickCase(const ClickCase& c) {
  SCOPED_TRACE(c.what);
  TwoLists lists;
  ListDialog dialog;
  int popups = 0;
  bool inPopup = false;
  HWND focusAtPopup = nullptr;
  dialog.attach = [&](ListDialog& d) { lists.Attach(d); };
  // The owner's right-click handling, after its other handling of every message.
  dialog.afterMessage = [&](ListDialog& d, UINT message) {
    if (inPopup || !d.m_bInitialised || !d.IsRightClick()) return;
    const POINT at = {d.m_nCursorScreenX, d.m_nCursorScreenY};
    for (cListCtrlBase* list : d.lists) {
      if (!list->SelectAtPoint(at)) continue;
      ++popups;
      focusAtPopup = GetFocus();
      // The user's keys while the menu is open.
      std::thread user([keys = c.menuKeys] {
        for (WORD key : keys) {
          Sleep(150);
          test::PressKey(key);
        }
      });
      inPopup = true;
      d.PopupMenu(list->m_PopupMenu.m_hMenu);
      inPopup = false;
      user.join();
      break;
    }
  };
  dialog.script = [&](ListDialog& d) {
    Activate(d.m_hWnd);
    d.PumpUntil(nullptr, 50);
    FrameList& list = lists.fixed.m_Ctrl;
    HWND h = list.m_hWnd;
    const int rowHeight = static_cast<int>(SendMessageA(h, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_GT(rowHeight, 0);
    lists.Reset();
    TwoLists::Select(list, c.selected, c.selected.back());
    RECT r;
    GetWindowRect(h, &r);
    POINT origin = {0, 0};
    ClientToScreen(h, &origin);
    POINT at = {origin.x + 20, origin.y + c.row * rowHeight + rowHeight / 2};
    if (c.row == -1) at.y = r.top + 1;
    if (c.row == -2) at.y = origin.y + 4 * rowHeight + rowHeight / 2;
    test::RightClickAt(at, d);
    d.PumpUntil([&] { return popups > 0 && !inPopup && (!c.command || !d.commands.empty()); }, c.popup ? 3000 : 400);
    if (c.command) {
      ASSERT_EQ(1u, d.commands.size());
      EXPECT_EQ(c.command, d.commands[0].id);
      if (!d.commands[0].handled) {
        // Under Wine on a bare X display the closing menu's window takes the keyboard focus for a
        // moment, so the owner may see the command while no window of it has the focus: the
        // command is given again with the list focused, as it arrives on Windows.
        SetFocus(h);
        EXPECT_EQ(1, list.OnMenuCommand(MAKEWPARAM(c.command, 0)));
        list.Redraw();
      }
    }
    EXPECT_EQ(c.popup ? 1 : 0, popups);
    EXPECT_EQ(c.flagsAfter, Flags(list.m_vSelFlags));
    EXPECT_EQ(c.clipboardAfter, Patterns(list.m_vClipboard));
    EXPECT_EQ(c.fixedAfter, Patterns(lists.fixedWork));
    if (c.popup) {
      EXPECT_EQ(h, focusAtPopup) << "the hit list has the focus";
    }
  };
  dialog.DoModal(0);
}

TEST(ListInput, RightClicksSelectTheRowUnderTheMouseAndOpenThePopupMenu) {
  for (const ClickCase& c : kClickCases) RunClickCase(c);
}

TEST(ListInput, UnknownListTypesKeepTheConstructorsIds) {
  TwoLists lists;
  ListDialog dialog;
  dialog.attach = [&](ListDialog& d) {
    AttachListCtrl(&d, lists.fixed);
    AttachListCtrl(&d, lists.variable);
  };
  dialog.script = [&](ListDialog& d) {
    FrameList& list = lists.fixed.m_Ctrl;
    const std::vector<uint16_t> accel(list.m_AccelCmd, list.m_AccelCmd + kListCmdCount);
    const std::vector<uint16_t> menu(list.m_MenuCmd, list.m_MenuCmd + kListCmdCount);
    EXPECT_EQ((std::vector<uint16_t>{40009, 40001, 40007, 40002, 40033, 40008, 40032}), accel);
    EXPECT_EQ((std::vector<uint16_t>{40038, 40039, 40040, 0, 40042, 40041, 40043}), menu);
    EXPECT_EQ(0, list.SetAccelMenu(105, 112, kListFixed, 5));
    EXPECT_EQ(accel, std::vector<uint16_t>(list.m_AccelCmd, list.m_AccelCmd + kListCmdCount));
    EXPECT_EQ(menu, std::vector<uint16_t>(list.m_MenuCmd, list.m_MenuCmd + kListCmdCount));
    EXPECT_EQ(1u, d.m_vAccelerators.size()) << "the table is registered all the same";
    EXPECT_NE(nullptr, list.m_PopupMenu.m_hMenu);

    // Custom ids: only the four offered commands answer.
    lists.variable.m_Ctrl.SetAccelCustom(108, 40009, 40001, 40007, 0, 0, 0, 40032);
    lists.variable.m_Ctrl.SetPopupMenuCustom(115, 40038, 40039, 40040, 0, 0, 0, 40043);
    EXPECT_EQ(2u, d.m_vAccelerators.size());
    SetFocus(lists.variable.m_Ctrl.m_hWnd);
    TwoLists::Select(lists.variable.m_Ctrl, {}, 0);
    EXPECT_EQ(0, lists.variable.m_Ctrl.OnAccelCommand(40033)) << "insert is not offered";
    EXPECT_EQ(0, lists.variable.m_Ctrl.OnMenuCommand(MAKEWPARAM(40042, 0)));
    EXPECT_EQ(1, lists.variable.m_Ctrl.OnMenuCommand(MAKEWPARAM(40043, 0)));
    EXPECT_EQ("2 3", Patterns(lists.variableWork));
    EXPECT_EQ(0, lists.variable.m_Ctrl.OnMenuCommand(0));
  };
  dialog.DoModal(0);
}

// The wheel turned over a long list scrolls it; the owner's next command redraws every list (the
// redraw puts the list's own top row back into the list box) and the list stays where the wheel
// left it.
TEST(ListInput, TheWheelsScrollStaysThroughTheOwnersRedraw) {
  TwoLists lists;
  lists.fixedWork = MakeFrames(60);
  ListDialog dialog;
  dialog.attach = [&](ListDialog& d) { lists.Attach(d); };
  dialog.script = [&](ListDialog& d) {
    Activate(d.m_hWnd);
    d.PumpUntil(nullptr, 50);
    HWND box = lists.fixed.m_Ctrl.m_hWnd;
    ASSERT_EQ(0, SendMessageA(box, LB_GETTOPINDEX, 0, 0));
    test::SendMouse(test::CentreOf(box), 0);
    d.PumpUntil(nullptr, 50);
    INPUT wheel = {};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-2 * WHEEL_DELTA);
    SendInput(1, &wheel, sizeof wheel);
    d.PumpUntil([&] { return SendMessageA(box, LB_GETTOPINDEX, 0, 0) > 0; }, 3000);
    d.PumpUntil(nullptr, 50);
    const LRESULT top = SendMessageA(box, LB_GETTOPINDEX, 0, 0);
    ASSERT_GT(top, 0) << "the wheel scrolled the list";
    const HWND button = GetDlgItem(d.m_hWnd, IDC_LT_BUTTON);
    SendMessageA(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LT_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    d.PumpUntil(nullptr, 50);
    EXPECT_EQ(top, SendMessageA(box, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(top, lists.fixed.m_Ctrl.m_nTopIndex);
  };
  dialog.DoModal(0);
}

}  // namespace
