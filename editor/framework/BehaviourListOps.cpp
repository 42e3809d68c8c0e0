/*
 * Configures the lists for flows, conditions, key conditions and commands, and checks what is
 * pasted into them. The description functions fix the id, limits and row text, and the command
 * functions attach accelerators and menus. After a paste, CheckPasted runs ValidatePaletteRefs on
 * the new elements and refreshes the rows; its callers then check the enclosing or current flow.
 */
#include "editor/framework/BehaviourListOps.h"

#include "foundation/Text.h"

namespace {

// The label of a flow's group or ID byte; a byte outside the labels shows "?".
const char* FlowLabel(const char* const* labels, char value) {
  // Values 0 to 26 are valid, so a label array needs 27 entries. A negative byte or 27 and above
  // gives "?" instead of reading outside the array.
  constexpr int kLetters = 26;
  return value >= 0 && value <= kLetters ? labels[static_cast<int>(value)] : "?";
}

// No bound vector, no current record, not numbered, from 0 elements.
template <class T>
cListDesc<T> CurrentFlowListDesc(int id, std::vector<T>* work, ItemTextFunc<T> text, int maxCount) {
  return InitListDesc<T>(id, nullptr, work, nullptr, 1, text, 0, 0, maxCount, 0, 1, 0);
}

}  // namespace

void FlowRowText(std::string& text, int, cEdFlow* flow) {
  FormatString(text, "×%d %s %s", static_cast<int>(flow->m_vCommand.size()),
               FlowLabel(g_FlowGroupLabels, flow->m_cGroup), FlowLabel(g_FlowIdLabels, flow->m_cId));
}

cListDesc<cEdFlow> FlowListDesc(std::vector<cEdFlow>* bound, std::vector<cEdFlow>* work, cEdFlow* current) {
  // Unlike the other lists here, this one is numbered, has a current record and holds at least 1
  // element, which fits GiveDefaultFlow.
  return InitListDesc<cEdFlow>(kFlowListId, bound, work, current, 1, FlowRowText, 1, 1, kMaxFlows, 0, 1, 0);
}

cListDesc<cEdCond> CondListDesc(std::vector<cEdCond>* conds, ItemTextFunc<cEdCond> text) {
  return CurrentFlowListDesc(kCondListId, conds, text, kMaxConds);
}

cListDesc<cEdKeyCond> KeyCondListDesc(std::vector<cEdKeyCond>* keyConds, ItemTextFunc<cEdKeyCond> text) {
  return CurrentFlowListDesc(kKeyCondListId, keyConds, text, kMaxKeyConds);
}

cListDesc<cEdCommand> CommandListDesc(std::vector<cEdCommand>* commands, ItemTextFunc<cEdCommand> text) {
  return CurrentFlowListDesc(kCommandListId, commands, text, kMaxCommands);
}

void SetFlowListCommands(cFlowList& list) {
  list.SetAccelMenu(kListAccelType1, kListMenuType1, kListInsertDelete, 1);
}

namespace {

// A list that inserts through its page: cut, copy, paste and delete in its table and its menu.
struct cPageInsertIds {
  int table;
  uint16_t cut, copy, paste, del;
  int menu;
  uint16_t menuCut, menuCopy, menuPaste, menuDel;
};

void SetPageInsertCommands(cListCtrlBase& list, const cPageInsertIds& ids) {
  // The three zeros fill the places between paste and delete, for which these lists have no
  // command.
  list.SetAccelCustom(ids.table, ids.cut, ids.copy, ids.paste, 0, 0, 0, ids.del);
  list.SetPopupMenuCustom(ids.menu, ids.menuCut, ids.menuCopy, ids.menuPaste, 0, 0, 0, ids.menuDel);
}

}  // namespace

void SetCondListCommands(cCondList& list) {
  SetPageInsertCommands(list, {110, 40019, 40012, 40017, 40035, 116, 40103, 40104, 40105, 40107});
}

void SetKeyCondListCommands(cKeyCondList& list) {
  SetPageInsertCommands(list, {109, 40029, 40022, 40027, 40037, 117, 40108, 40109, 40110, 40112});
}

void SetCommandListCommands(cCommandList& list) {
  SetPageInsertCommands(list, {112, 40098, 40091, 40096, 40102, 177, 40115, 40116, 40117, 40120});
}

namespace {
const cPageInsertIds kRecordListIds = {kListAccelType1, 40009, 40001, 40007, 40032,
                                       kListMenuType1,  40038, 40039, 40040, 40043};
}  // namespace

void SetEffectCommandListCommands(cCommandList& list) { SetPageInsertCommands(list, kRecordListIds); }

void SetAppearanceCondListCommands(cCondList& list) { SetPageInsertCommands(list, kRecordListIds); }

void GiveDefaultFlow(std::vector<cEdFlow>& flows) {
  // Adds a flow only to an empty vector; existing flows are left untouched.
  if (flows.empty()) flows.emplace_back();
}

namespace {

// The elements a paste has just put in before the current row: as many as the clipboard holds.
template <class T>
void CheckPasted(cListCtrl<T>& list, const cPaletteSizes& palettes) {
  // Pasted elements go in before the current row, so the first of them is at the current index.
  // With index 2 and three clipboard elements, 2, 3 and 4 are checked. The ElementCount test stops
  // the loop earlier if the list ends first, as it would after index 3 in a list of four.
  const int first = list.GetDataIndex();
  if (first == -1 || !list.m_lpWork) return;
  const int count = static_cast<int>(list.m_vClipboard.size());
  for (int i = first; i < first + count && i < list.ElementCount(); ++i)
    CheckedAt(*list.m_lpWork, i).ValidatePaletteRefs(palettes);
  // The rows show what the check left.
  list.FillList();
  list.Redraw();
}

}  // namespace

void CheckPastedFlow(cFlowList& flows, const cPaletteSizes& palettes) {
  // Without a current row nothing is checked, not even the current flow below.
  if (flows.GetDataIndex() == -1) return;
  CheckPasted(flows, palettes);
  // The current record is given to the list separately from the work vector, so the loop over that
  // vector does not cover it.
  if (flows.m_lpCurrent) flows.m_lpCurrent->ValidatePaletteRefs(palettes);
}

void CheckPastedCommand(cCommandList& commands, cEdFlow* owner, const cPaletteSizes& palettes) {
  if (commands.GetDataIndex() == -1) return;
  CheckPasted(commands, palettes);
  // The owning flow is checked as a whole as well; it may be null, and then only the pasted
  // commands are checked.
  if (owner) owner->ValidatePaletteRefs(palettes);
}
