// The lists of the two behaviour pages, ready for their pages to construct, attach and call.
//
// cBehaviourLists is the character behaviour page's set: the flow list over a flow vector (a
// character's, or the flows a flow-change command carries) with the page's working vector and
// current flow, and the condition, key-condition and command lists of the current flow. The page
// derives from it (or holds it) with its condition chooser, key-condition dialog and command
// panel as the dialog classes, hands it every command and asks for a right click over its lists
// (Lists) with its own.
//
// cEffectCommandList is the item page's effect-command list with the flow-command panel.
//
// A command handled here tells the page what it has to do besides: after a change of the flow
// list (another current flow) the page's other controls have already been refreshed, and the
// page runs what depends on the flow's values (its state handlers).
#pragma once

#include <windows.h>

#include <vector>

#include "editor/framework/BehaviourListOps.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "model/Inheritance.h"

// The outcome of a command for the page.
enum BehaviourCommand {
  kBehaviourNotMine = 0,     // not a command of the lists
  kBehaviourHandled = 1,     // handled; a sub-list change is stored in the flow list already
  kBehaviourFlowChanged = 2, // the flow list changed: the other controls show the current flow
};

// Buttons of the behaviour page: insert, edit and delete of each list.
enum BehaviourButtonId : WORD {
  kFlowInsertButton = 1066,
  kFlowDeleteButton = 1067,
  kCondInsertButton = 1083,
  kCondEditButton = 1084,
  kCondDeleteButton = 1085,
  kKeyCondInsertButton = 1091,
  kKeyCondEditButton = 1092,
  kKeyCondDeleteButton = 1093,
  kCommandInsertButton = 1068,
  kCommandEditButton = 1070,
  kCommandDeleteButton = 1069,
};

// The insert commands of the lists that leave insertion to their page: Ctrl+I of their tables
// and "新規挿入" of their menus.
enum BehaviourInsertCmd : WORD {
  kCondInsertAccel = 40034,
  kCondInsertMenu = 40106,
  kKeyCondInsertAccel = 40036,
  kKeyCondInsertMenu = 40111,
  kCommandInsertAccel = 40101,
  kCommandInsertMenu = 40119,
  kEffectInsertAccel = 40033,
  kEffectInsertMenu = 40042,
};

// The paste commands after which palette references are checked.
enum BehaviourPasteCmd : WORD {
  kFlowPasteAccel = 40007,  // also the item page's effect commands
  kFlowPasteMenu = 40040,
  kCommandPasteAccel = 40096,
  kCommandPasteMenu = 40117,
};

template <class CondDialog, class KeyCondDialog, class CommandDialog>
class cBehaviourLists {
 public:
  // Describes the four lists: the flow list bound to `flows` (given one default flow first when
  // empty) through the working vector and the current flow, the others over the current flow's
  // vectors with the page's row texts. A page whose window exists attaches them again.
  void DescribeLists(std::vector<cEdFlow>* flows, ItemTextFunc<cEdCond> condText,
                     ItemTextFunc<cEdKeyCond> keyCondText, ItemTextFunc<cEdCommand> commandText) {
    if (flows) GiveDefaultFlow(*flows);
    m_cgFlowList.m_Desc = FlowListDesc(flows, &m_vWorkFlow, &m_CurFlow);
    m_cgCondList.m_Desc = CondListDesc(&m_CurFlow.m_vCond, condText);
    m_cgKeyCondList.m_Desc = KeyCondListDesc(&m_CurFlow.m_vKeyCond, keyCondText);
    m_cgCommandList.m_Desc = CommandListDesc(&m_CurFlow.m_vCommand, commandText);
  }

  // The page's initialisation: the lists attached and registered (flows first, so the sub-lists
  // see the first flow), their accelerators and menus set. Item dialogs run with `manager`.
  void AttachLists(cDialog* page, cModelessManager* manager) {
    m_lpPage = page;
    m_lpManager = manager;
    AttachListCtrl(page, m_cgFlowList);
    AttachListCtrl(page, m_cgCondList);
    AttachListCtrl(page, m_cgKeyCondList);
    AttachListCtrl(page, m_cgCommandList);
    SetFlowListCommands(m_cgFlowList.m_Ctrl);
    SetCondListCommands(m_cgCondList.m_Ctrl);
    SetKeyCondListCommands(m_cgKeyCondList.m_Ctrl);
    SetCommandListCommands(m_cgCommandList.m_Ctrl);
  }

  // Attached again after DescribeLists while the page's window exists (another record).
  void ReattachLists() {
    if (!m_lpPage) return;
    ReattachListCtrl(m_lpPage, m_cgFlowList);
    ReattachListCtrl(m_lpPage, m_cgCondList);
    ReattachListCtrl(m_lpPage, m_cgKeyCondList);
    ReattachListCtrl(m_lpPage, m_cgCommandList);
  }

  // Row 0 of every list current, loading the first flow: SetCurSel after the initialisation,
  // SelectOnly (every other row deselected) after a navigation.
  void SelectFirstRows() {
    for (cListCtrlBase* list : Lists()) list->SetCurSel(0, 1);
  }
  void SelectOnlyFirstRows() {
    for (cListCtrlBase* list : Lists()) list->SelectOnly(0, 1);
  }

  // A WM_COMMAND of the page (after the dialog base's handling): selection changes, double
  // clicks, the buttons, the insert commands of the sub-lists and every list's accelerator and
  // menu commands.
  int OnListCommand(WPARAM wParam) {
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    cFlowList& flows = m_cgFlowList.m_Ctrl;
    if (code == LBN_SELCHANGE) {
      if (id == kFlowListId) {
        flows.ReadSelection();
        return FlowsChanged();
      }
      for (cListCtrlBase* list : SubLists())
        if (list->m_wId == id) return Done(list->ReadSelection());
    }
    if (code == LBN_DBLCLK) {
      if (id == kCondListId) return Done(EditCond());
      if (id == kKeyCondListId) return Done(EditKeyCond());
      if (id == kCommandListId) return Done(EditCommand());
    }
    if (code == BN_CLICKED) {
      switch (id) {
        case kFlowInsertButton: flows.InsertNew(); return FlowsChanged();
        case kFlowDeleteButton: flows.Delete(-1, 0); return FlowsChanged();
        case kCondInsertButton: return Done(InsertCond());
        case kCondEditButton: return Done(EditCond());
        case kCondDeleteButton: return Done(DeleteConds());
        case kKeyCondInsertButton: return Done(InsertKeyCond());
        case kKeyCondEditButton: return Done(EditKeyCond());
        case kKeyCondDeleteButton: return Done(DeleteKeyConds());
        case kCommandInsertButton: return Done(InsertCommand());
        case kCommandEditButton: return Done(EditCommand());
        case kCommandDeleteButton: return Done(DeleteCommands());
        default: break;
      }
    }
    switch (id) {
      case kCondInsertAccel:
      case kCondInsertMenu: return Done(InsertCond());
      case kKeyCondInsertAccel:
      case kKeyCondInsertMenu: return Done(InsertKeyCond());
      case kCommandInsertAccel:
      case kCommandInsertMenu: return Done(InsertCommand());
      default: break;
    }
    if (RunListCmd(flows, wParam)) {
      if (id == kFlowPasteAccel || id == kFlowPasteMenu) CheckPastedFlow(flows, CurrentPaletteSizes());
      return FlowsChanged();
    }
    cCommandList& commands = m_cgCommandList.m_Ctrl;
    if (RunListCmd(m_cgCondList.m_Ctrl, wParam) || RunListCmd(m_cgKeyCondList.m_Ctrl, wParam)) {
      flows.StoreCurrent();
      return kBehaviourHandled;
    }
    if (RunListCmd(commands, wParam)) {
      if (id == kCommandPasteAccel || id == kCommandPasteMenu)
        CheckPastedCommand(commands, &m_CurFlow, CurrentPaletteSizes());
      flows.StoreCurrent();
      return kBehaviourHandled;
    }
    return kBehaviourNotMine;
  }

  // The four lists in the order a right click asks them for the row under the mouse: flows,
  // conditions, key conditions, commands.
  std::vector<cListCtrlBase*> Lists() {
    return {&m_cgFlowList.m_Ctrl, &m_cgCondList.m_Ctrl, &m_cgKeyCondList.m_Ctrl, &m_cgCommandList.m_Ctrl};
  }

  // The item-dialog operations of the buttons, commands and double clicks. Conditions: the
  // chooser offers its distance conditions, centred on the list; key conditions: a new
  // one centred on the list, an existing one where the dialog was last; commands: the panel of a
  // new one at the list's corner, of an existing one centred on the list. The command list does
  // nothing while none of its rows is selected.
  int InsertCond() {
    return InsertWithItemDialog(m_cgCondList.m_Ctrl, m_lpCondDialog,
                                Call(kCondKindDialogId, kPlaceCentredOnList), 0, &m_cgFlowList.m_Ctrl);
  }
  int EditCond() {
    return EditWithItemDialog(m_cgCondList.m_Ctrl, m_lpCondDialog, Call(kCondKindDialogId, kPlaceCentredOnList),
                              &m_cgFlowList.m_Ctrl);
  }
  int DeleteConds() { return DeleteSelectedRows(m_cgCondList.m_Ctrl, 0, &m_cgFlowList.m_Ctrl); }
  int InsertKeyCond() {
    return InsertWithItemDialog(m_cgKeyCondList.m_Ctrl, m_lpKeyCondDialog,
                                Call(kKeyCondDialogId, kPlaceCentredOnList), 0, &m_cgFlowList.m_Ctrl);
  }
  int EditKeyCond() {
    return EditWithItemDialog(m_cgKeyCondList.m_Ctrl, m_lpKeyCondDialog, Call(kKeyCondDialogId, kPlaceRemembered),
                              &m_cgFlowList.m_Ctrl);
  }
  int DeleteKeyConds() { return DeleteSelectedRows(m_cgKeyCondList.m_Ctrl, 0, &m_cgFlowList.m_Ctrl); }
  int InsertCommand() {
    return InsertWithItemDialog(m_cgCommandList.m_Ctrl, m_lpCommandPanel,
                                Call(kCommandPanelId, kPlaceAtListCorner), 1, &m_cgFlowList.m_Ctrl);
  }
  int EditCommand() {
    return EditWithItemDialog(m_cgCommandList.m_Ctrl, m_lpCommandPanel, Call(kCommandPanelId, kPlaceCentredOnList),
                              &m_cgFlowList.m_Ctrl);
  }
  int DeleteCommands() { return DeleteSelectedRows(m_cgCommandList.m_Ctrl, 1, &m_cgFlowList.m_Ctrl); }

  cCtrlGroup<cFlowList> m_cgFlowList;
  cCtrlGroup<cCondList> m_cgCondList;
  cCtrlGroup<cKeyCondList> m_cgKeyCondList;
  cCtrlGroup<cCommandList> m_cgCommandList;
  std::vector<cEdFlow> m_vWorkFlow;  // the flow list's working vector
  cEdFlow m_CurFlow;                 // the flow of the current row, edited by the other lists
  CondDialog* m_lpCondDialog = nullptr;
  KeyCondDialog* m_lpKeyCondDialog = nullptr;
  CommandDialog* m_lpCommandPanel = nullptr;
  cDialog* m_lpPage = nullptr;
  cModelessManager* m_lpManager = nullptr;

 private:
  std::vector<cListCtrlBase*> SubLists() {
    return {&m_cgCondList.m_Ctrl, &m_cgKeyCondList.m_Ctrl, &m_cgCommandList.m_Ctrl};
  }
  // The page offers distance conditions in every call (only the condition chooser reads it).
  cItemDialogCall Call(WORD templateId, ItemDialogPlace place) const {
    return {templateId, place, m_lpManager, 1};
  }
  static int Done(int) { return kBehaviourHandled; }
  static int RunListCmd(cListCtrlBase& list, WPARAM wParam) {
    return list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam);
  }
  int FlowsChanged() {
    if (m_lpPage) m_lpPage->RefreshCtrlsExcept(0, &m_cgFlowList.m_Ctrl);
    return kBehaviourFlowChanged;
  }
};

// The item page's effect commands: the command list over the item's command vector, edited with
// the flow-command panel.
template <class PanelDialog>
class cEffectCommandList {
 public:
  void Describe(std::vector<cEdCommand>* commands, ItemTextFunc<cEdCommand> text) {
    m_cgCommandList.m_Desc = CommandListDesc(commands, text);
  }
  void Attach(cDialog* page, cModelessManager* manager) {
    m_lpPage = page;
    m_lpManager = manager;
    AttachListCtrl(page, m_cgCommandList);
    SetEffectCommandListCommands(m_cgCommandList.m_Ctrl);
  }
  void Reattach() {
    if (m_lpPage) ReattachListCtrl(m_lpPage, m_cgCommandList);
  }

  // Selection changes, double clicks, the buttons "挿入", "編集", "削除", Ctrl+I and "新規挿入",
  // and the list's accelerator and menu commands (a paste checks the pasted command's palette
  // references).
  int OnListCommand(WPARAM wParam) {
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    cCommandList& list = m_cgCommandList.m_Ctrl;
    if (id == kCommandListId) {
      if (code == LBN_SELCHANGE) return Done(list.ReadSelection());
      if (code == LBN_DBLCLK) return Done(Edit());
      return kBehaviourNotMine;
    }
    if (code == BN_CLICKED) {
      if (id == kCommandInsertButton) return Done(Insert());
      if (id == kCommandEditButton) return Done(Edit());
      if (id == kCommandDeleteButton) return Done(DeleteSelectedRows(list, 1, nullptr));
    }
    if (id == kEffectInsertMenu || id == kEffectInsertAccel) return Done(Insert());
    if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam)) {
      if (id == kFlowPasteAccel || id == kFlowPasteMenu) CheckPastedCommand(list, nullptr, CurrentPaletteSizes());
      return kBehaviourHandled;
    }
    return kBehaviourNotMine;
  }

  static int Done(int) { return kBehaviourHandled; }

  // The panel of a new command at the list's corner, of an existing one centred on the list.
  int Insert() {
    return InsertWithItemDialog(m_cgCommandList.m_Ctrl, m_lpPanel,
                                cItemDialogCall{kFlowCommandPanelId, kPlaceAtListCorner, m_lpManager, 0}, 1, nullptr);
  }
  int Edit() {
    return EditWithItemDialog(m_cgCommandList.m_Ctrl, m_lpPanel,
                              cItemDialogCall{kFlowCommandPanelId, kPlaceCentredOnList, m_lpManager, 0}, nullptr);
  }

  cCtrlGroup<cCommandList> m_cgCommandList;
  PanelDialog* m_lpPanel = nullptr;
  cDialog* m_lpPage = nullptr;
  cModelessManager* m_lpManager = nullptr;
};
