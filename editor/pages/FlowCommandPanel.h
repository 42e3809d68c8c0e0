// The flow command panel (dialog 216): the button panel of an item's effect commands, one button
// per flow command kind ("フローの変更" … "コードの実行"). A click makes the command under edit a
// flow command of that kind and runs the kind's dialog; the panel ends with the dialog's
// result. For an existing command the panel opens the dialog of the command's kind while it
// initialises, so it is never shown. It has no OK or Cancel; its close box ends it with 0.
#pragma once

#include <windows.h>

#include "editor/behaviour/CommandButtonPanel.h"
#include "editor/behaviour/CommandRules.h"
#include "editor/framework/BehaviourListOps.h"

// The dialog template of a flow command kind (1-21); 0 for no kind or a code outside the table.
uint16_t FlowCommandTemplate(int kind);
// The slots of the flow vocabulary's panel: kinds 1-21 bound to their dialogs, the rest unbound.
void FillFlowCommandSlots(CommandButtonSlot (&slots)[kCommandSlotCount]);

class cFlowCommandPanel : public cCommandButtonPanel {
 public:
  // Run by the effect-command list on the element it names; modal over the item page.
  cFlowCommandPanel(WORD templateId, cWindow* owner, ItemDialogParam<cEdCommand>* param, cModelessManager* manager,
                    cControl* placeOn, int place);
  ~cFlowCommandPanel() override;

  int RunKindDialog(WORD templateId) override;
  void OnPaint() override {}

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The live panel (null when none).
extern cFlowCommandPanel* g_pFlowCommandPanel;

// Runs the dialog of the template for the panel's command, placed over the item page's
// effect-command list, and deletes it: 1 OK, 0 otherwise. Without an item data window nothing
// opens and the result is 0, so a new command that was never edited is taken back.
int RunFlowCommandDialog(cFlowCommandPanel& panel, WORD templateId);
