// The record list's commands: its accelerator tables and popup menus, the command ids of the
// list types, real keys in modeless and modal owners, right clicks and the popup menu.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ListDialog.h"
#include "editor/framework/CtrlGroup.h"
#include "editor/framework/ListCtrl.h"
#include "editor/model/AnimeRecords.h"
#include "foundation/Text.h"

namespace {

using test::ListDialog;
using Frames = std::vector<cEdAnimeFrame>;
using FrameList = cListCtrl<cEdAnimeFrame>;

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

}  // namespace
