/*
 * Maps flow command kinds to dialog templates and runs the chosen dialog for the panel's command.
 * The constructor takes over the command, registers the panel in g_pFlowCommandPanel and fills the
 * button slots; a button then leads through RunKindDialog to RunFlowCommandDialog. The window
 * procedure is static and finds its panel through that global, so one panel at a time receives
 * messages.
 */
#include "editor/pages/FlowCommandPanel.h"

#include "editor/behaviour/CommandPanel.h"
#include "editor/framework/EditingContext.h"
#include "editor/pages/FlowOperationDialog.h"
#include "editor/pages/ItemDataWindow.h"
#include "model/Command.h"
#include "model/CommandVocabulary.h"
#include "resources/CommandDialogIds.h"

cFlowCommandPanel* g_pFlowCommandPanel = nullptr;

// Kinds 2-21 open the dialogs of movement kinds 17-36.
uint16_t FlowCommandTemplate(int kind) {
  if (kind == kFlowCmdChangeFlow) return IDD_FLOW_OPERATION;
  return kind > kFlowCmdChangeFlow && kind < kFlowKindCount ? MoveCommandTemplate(kind + kFlowKindOffset) : 0;
}

void FillFlowCommandSlots(CommandButtonSlot (&slots)[kCommandSlotCount]) {
  for (int slot = 0; slot < kCommandSlotCount; ++slot) {
    slots[slot].wCtrlId = CommandButtonId(slot);
    // The slot number is the kind itself. Slot 0 and slots past the last kind get template 0 and
    // so stay unbound.
    slots[slot].wTemplateId = FlowCommandTemplate(slot);
    slots[slot].bBound = slots[slot].wTemplateId != 0;
  }
}

int RunFlowCommandDialog(cFlowCommandPanel& panel, WORD templateId) {
  if (!g_EditingContext.OpenDataWindow(kDataItem)) return 0;
  const cCommandDialogRun run{templateId, &panel, panel.m_Context, panel.m_lpManager, ItemEffectCommandList(),
                              &panel.m_pDialog};
  // Changing the flow has a dialog class of its own; the other kinds have their class chosen from
  // the template.
  if (templateId == IDD_FLOW_OPERATION) return RunCommandDialogOf<cFlowOperationDialog>(run);
  return RunCommandDialogClass(run);
}

cFlowCommandPanel::cFlowCommandPanel(WORD templateId, cWindow* owner, ItemDialogParam<cEdCommand>* param,
                                     cModelessManager* manager, cControl* placeOn, int place)
    : cCommandButtonPanel(templateId, owner, manager, placeOn, place, kTableFlow, FlowCommandTable) {
  if (param) {
    m_Context.lpCommand = param->lpElement;
    m_Context.bNewCommand = param->bNewElement;
  }
  // Must be set before the window exists, because StaticProc drops messages while it is null.
  g_pFlowCommandPanel = this;
  m_lpStaticProc = &cFlowCommandPanel::StaticProc;
  FillFlowCommandSlots(m_Slots);
  // Comes after the slots are filled, since the buttons are described from them.
  DescribeButtons();
}

cFlowCommandPanel::~cFlowCommandPanel() {
  SafeDelete(&m_pDialog);
  // Clears the global only if it still names this panel, so a newer panel stays reachable.
  if (g_pFlowCommandPanel == this) g_pFlowCommandPanel = nullptr;
}

INT_PTR CALLBACK cFlowCommandPanel::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_pFlowCommandPanel ? g_pFlowCommandPanel->OnMessage(hWnd, message, wParam, lParam) : FALSE;
}

int cFlowCommandPanel::RunKindDialog(WORD templateId) { return RunFlowCommandDialog(*this, templateId); }
