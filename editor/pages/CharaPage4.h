// The character behaviour page (dialog 201, tab "4"): a character's flows with the current
// flow's controls and its condition, key-condition and command lists.
//
// The same page runs as the modal dialog "フローデータ" on the flows a flow-change command of an
// item carries (RunFlowDataDialog): OK writes the page's flows back into that list.
#pragma once

#include <string>
#include <vector>

#include "editor/behaviour/CommandPanel.h"
#include "editor/behaviour/CommandText.h"
#include "editor/behaviour/CondKindDialog.h"
#include "editor/behaviour/KeyCondDialog.h"
#include "editor/framework/BehaviourLists.h"
#include "editor/pages/CharaPages.h"

// The command panel as the command list's item dialog: the list's block becomes the panel's
// edit context.
class cCommandListPanel : public cCommandPanel {
 public:
  cCommandListPanel(WORD templateId, cWindow* owner, ItemDialogParam<cEdCommand>* param, cModelessManager* manager,
                    cControl* placeOn, int centre)
      : cCommandPanel(templateId, owner, CommandEditContext{param->lpElement, param->bNewElement}, manager, placeOn,
                      centre) {}
};

using cFlowPageLists = cBehaviourLists<cCondKindDialog, cKeyCondDialog, cCommandListPanel>;

class cCharaPage4 : public cCharaPageBase<cCharaPage4> {
 public:
  // `dialogUse`: the page edits the flows g_FlowSettings names, as a modal dialog; otherwise
  // the character the document names, as the fourth page of the character window.
  cCharaPage4(WORD templateId, cWindow* parent, cModelessManager* manager, int dialogUse = 0);
  ~cCharaPage4() override;

  // A character (its flow list given one default flow when empty) into the working copy; none:
  // the flows of g_FlowSettings. Every descriptor follows; an initialised page attaches again.
  void SetChara(const cEdChara* record);

  void DescribeCtrls();
  void AttachPageCtrls();
  void ReattachPageCtrls();
  void DrawPreviews();
  void AfterNavigate();
  // Flows, conditions, key conditions, commands: the lists a right click asks.
  std::vector<cListCtrlBase*> PageLists() { return m_Lists.Lists(); }

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  // Trigger combo 1089: the note under it and the group rule.
  void OnTrigger();
  // The current flow reloaded from the flow list's selected row, every other control with it.
  void ShowCurrentFlow();
  // The current flow written back into the flow list ("×%d" of its row follows).
  void StoreCurrentFlow() { m_Lists.m_cgFlowList.m_Ctrl.StoreCurrent(); }

  // The command list's rows: the line of the command's kind from the renderer table of the page
  // in use (the character window's page 4, else the page open as the flow dialog).
  static void FormatCommandLine(std::string& text, int index, cEdCommand* command);

  bool IsDialogUse() const { return m_bDialogUse != 0; }
  cCommandList& CommandList() { return m_Lists.m_cgCommandList.m_Ctrl; }
  cCondList& CondList() { return m_Lists.m_cgCondList.m_Ctrl; }

  cFlowPageLists m_Lists;
  cCtrlGroup<cComboCtrl<char>> m_Id;
  cCtrlGroup<cEditStrCtrl> m_Memo;
  cCtrlGroup<cCheckCtrl<uint8_t>> m_TestPlay;
  cCtrlGroup<cComboCtrl<char>> m_Trigger;
  cCtrlGroup<cComboCtrl<char>> m_Group;
  cCtrlGroup<cComboCtrl<char>> m_Judge;
  cCtrlGroup<cCheckCtrl<uint8_t>> m_OnceTrue;
  cCtrlGroup<cEditValCtrl<char>> m_Ease;
  cCtrlGroup<cCheckCtrl<uint8_t>> m_HoldRepeat;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;
  cCtrlGroup<cPictureCtrl> m_Preview;
  const CommandLineRenderer* m_lpRenderers = MoveCommandRenderers;
  int m_bDialogUse = 0;

 private:
  cCharaPage4* m_lpOuterInstance = nullptr;  // the page the dialog use stands in for meanwhile
  bool IsFlowCtrl(WORD id) const;
};

// The flows of a flow-change command edited in the dialog "フローデータ" over `parent`:
// `flows` (given one default flow when empty) is copied into the page; OK writes the page's flows
// back and returns 1; Cancel and the close box leave `flows` unchanged and return 0.
// `operation` is the flow operation (1 "変更" disables the ID combo), `flowId` the caller's ID.
int RunFlowDataDialog(cWindow* parent, cModelessManager* manager, std::vector<cEdFlow>* flows, int operation,
                      int flowId);
