// The record lists of the behaviour pages: a character's flows with the condition, key-condition
// and command lists of the flow selected among them, and an item's effect commands.
//
// The lists are the record-list template for their element types; what is theirs is gathered
// here: their descriptors and row texts, their accelerator tables and popup menus, and the
// operations their pages run with their own item dialogs. An item dialog class D is made as
//   D(template id, owner page, ItemDialogParam<T>* block, manager, control to place on, centring)
// edits the element the block points to in place and returns non-zero for OK; the list copies
// nothing back.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/framework/ListCtrl.h"
#include "foundation/CheckedAt.h"
#include "model/Command.h"
#include "model/Condition.h"
#include "model/Flow.h"

// Dialog items of the character behaviour page; the item page's effect commands take the
// command list's id.
enum BehaviourListId : WORD {
  kFlowListId = 1082,
  kCondListId = 1086,
  kKeyCondListId = 1094,
  kCommandListId = 1095,
};

// Templates of the item dialogs: the condition chooser, the key-condition dialog, the command
// panel of a character's flows and the flow-command panel of an item's effect.
enum BehaviourDialogId : WORD {
  kCondKindDialogId = 170,
  kKeyCondDialogId = 204,
  kCommandPanelId = 205,
  kFlowCommandPanelId = 216,
};

// The element counts the lists keep to.
constexpr int kMaxFlows = 999;
constexpr int kMaxConds = 99;
constexpr int kMaxKeyConds = 99;
constexpr int kMaxCommands = 999;

using cFlowList = cListCtrl<cEdFlow>;
using cCondList = cListCtrl<cEdCond>;
using cKeyCondList = cListCtrl<cEdKeyCond>;
using cCommandList = cListCtrl<cEdCommand>;

// What an item dialog is handed, copied whole by its constructor: the element to edit (inside
// the list's working vector), 1 when it was inserted just before the dialog opens, and whether
// the condition chooser offers its distance conditions (read by no other dialog).
template <class T>
struct ItemDialogParam {
  T* lpElement = nullptr;
  int bNewElement = 0;
  int bAllowDistance = 0;
};

// Where an item dialog opens: at the position it remembers, centred on the list, or with its
// top-left corner on the list's.
enum ItemDialogPlace { kPlaceRemembered = 0, kPlaceCentredOnList, kPlaceAtListCorner };

// One item-dialog call of a page.
struct cItemDialogCall {
  WORD templateId;
  ItemDialogPlace place;
  cModelessManager* manager;
  int bAllowDistance;
};

// The text of a flow's row after its number: "×%d %s %s" with the command count, the group
// label ("-", "a" … "z") and the ID label ("-", "A" … "Z").
void FlowRowText(std::string& text, int index, cEdFlow* flow);

// The descriptors: flows bound to a flow vector through the page's working vector and current
// flow, numbered, 1 … 999; the three lists of the current flow edit its vectors in place, 0 …
// 99, 0 … 99 and 0 … 999 (an item's effect commands likewise). All multi-selection with the
// new-entry row.
cListDesc<cEdFlow> FlowListDesc(std::vector<cEdFlow>* bound, std::vector<cEdFlow>* work, cEdFlow* current);
cListDesc<cEdCond> CondListDesc(std::vector<cEdCond>* conds, ItemTextFunc<cEdCond> text);
cListDesc<cEdKeyCond> KeyCondListDesc(std::vector<cEdKeyCond>* keyConds, ItemTextFunc<cEdKeyCond> text);
cListDesc<cEdCommand> CommandListDesc(std::vector<cEdCommand>* commands, ItemTextFunc<cEdCommand> text);

// Accelerator tables and popup menus. The flow list inserts by itself (table 108, menu 115);
// the lists of the current flow leave insertion to their page (tables 110, 109, 112 with menus
// 116, 117, 177); an item's effect commands use table 108 and menu 115 without insertion.
void SetFlowListCommands(cFlowList& list);
void SetCondListCommands(cCondList& list);
void SetKeyCondListCommands(cKeyCondList& list);
void SetCommandListCommands(cCommandList& list);
void SetEffectCommandListCommands(cCommandList& list);
// The appearance conditions of the record pages: table 108 and menu 115 as an item's effect
// commands, insertion left to the page.
void SetAppearanceCondListCommands(cCondList& list);

// A flow list is never empty: an empty one is given one default flow.
void GiveDefaultFlow(std::vector<cEdFlow>& flows);

// After a paste: the palette references past the palettes are reset in every pasted flow (from
// the selected row on, as many as the clipboard holds) and in the current flow; for a command
// list, in every pasted command, then in the flow the commands belong to (when given). Nothing
// for no data row.
void CheckPastedFlow(cFlowList& flows, const cPaletteSizes& palettes);
void CheckPastedCommand(cCommandList& commands, cEdFlow* owner, const cPaletteSizes& palettes);

namespace behaviour_detail {
// Runs the item dialog D on element `index` of the list's working vector, recorded as an edit.
template <class D, class T>
int RunOnElement(cListCtrl<T>& list, D*& slot, const cItemDialogCall& call, int index, int isNew) {
  ItemDialogParam<T> param;
  param.lpElement = &CheckedAt(*list.m_lpWork, index);
  param.bNewElement = isNew;
  param.bAllowDistance = call.bAllowDistance;
  const int centre = call.place == kPlaceCentredOnList ? 1 : 0;
  cControl* placeOn = call.place == kPlaceAtListCorner ? &list : nullptr;
  return list.EditItem(slot, call.templateId, &param, call.manager, kItemDialogKeep, centre, placeOn);
}
}  // namespace behaviour_detail

// Edits the element of the current row with the item dialog D (new-element flag 0); on OK the
// flow list (when given) stores the current flow. 0 without a dialog when no element row is
// current; else the dialog's result.
template <class D, class T>
int EditWithItemDialog(cListCtrl<T>& list, D*& slot, const cItemDialogCall& call, cFlowList* flows) {
  const int index = list.GetDataIndex();
  if (index == -1) return 0;
  const int result = behaviour_detail::RunOnElement(list, slot, call, index, 0);
  if (result && flows) flows->StoreCurrent();
  return result;
}

// Inserts a default element before the current row (appended on the new-entry row, at the top
// when no row is current) and runs the item dialog D on it with the new-element flag. OK: the
// row after it, which holds what stood at the insertion row, becomes the only selected row.
// Cancel: the inserted element alone is removed again. Either way the flow list (when given)
// then stores the current flow. With `needsRow` nothing happens while no row is selected; at
// the maximum count the list beeps and no dialog opens. 1 when an element was kept.
template <class D, class T>
int InsertWithItemDialog(cListCtrl<T>& list, D*& slot, const cItemDialogCall& call, int needsRow,
                         cFlowList* flows) {
  const int current = list.GetCurSel();
  if (needsRow && current == -1) return 0;
  // The row the element goes in at, as the insertion takes it (the redraw after the insertion
  // may move the current row when none was selected).
  const int row = current == -1 ? 0 : current;
  if (!list.InsertNew()) return 0;
  // Inserted at the top for want of a current row: that row becomes the one the dialog edits.
  if (list.GetDataIndex() != list.m_nRowOffset + row) {
    if (list.m_bMultiSel && list.m_vSelFlags.size() < static_cast<size_t>(list.RowCount()))
      list.m_vSelFlags.resize(static_cast<size_t>(list.RowCount()), 0);
    list.SetCurSel(row, 0);
  }
  const int result = behaviour_detail::RunOnElement(list, slot, call, list.m_nRowOffset + row, 1);
  if (result) {
    list.SelectNext(1);
  } else {
    // Taken back as a delete of that one row: whatever rows are selected besides, every element
    // that stood there before stays.
    list.m_nCurSel = row;
    if (list.m_bMultiSel && list.m_vSelFlags.size() <= static_cast<size_t>(row))
      list.m_vSelFlags.resize(static_cast<size_t>(row) + 1, 0);
    list.Delete(row, 1);
  }
  if (flows) flows->StoreCurrent();
  return result ? 1 : 0;
}

// Deletes the selected elements; with `needsDataRow` only while an element row is current.
// After a delete the flow list (when given) stores the current flow. The delete's result.
template <class T>
int DeleteSelectedRows(cListCtrl<T>& list, int needsDataRow, cFlowList* flows) {
  if (needsDataRow && list.GetDataIndex() == -1) return 0;
  const int result = list.Delete(-1, 0);
  if (result && flows) flows->StoreCurrent();
  return result;
}
