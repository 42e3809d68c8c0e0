#include "editor/pages/FlowCommandPanel.h"

#include "editor/behaviour/CommandPanel.h"
#include "editor/model/Command.h"
#include "editor/model/CommandVocabulary.h"
#include "editor/pages/FlowOperationDialog.h"
#include "editor/pages/ItemDataWindow.h"
#include "editor/stage/StageDocument.h"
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
    slots[slot].wTemplateId = FlowCommandTemplate(slot);
    slots[slot].bBound = slots[slot].wTemplateId != 0;
  }
}

int RunFlowCommandDialog(cFlowCommandPanel& panel, WORD templateId) {
  if (!g_StageDocument.m_pItemDataWindow) return 0;
  const cCommandDialogRun run{templateId, &panel, panel.m_Context, panel.m_lpManager, ItemEffectCommandList(),
                              &panel.m_pDialog};
  if (templateId == IDD_FLOW_OPERATION) return RunCommandDialogOf<cFlowOperationDialog>(run);
  return RunCommandDialogClass(run);
}

cFlowCommandPanel::cFlowCommandPanel(WORD templateId, cWindow* owner, ItemDialogParam<cEdCommand>* param,
                                     cModelessManager* manager, cControl* placeOn, int place)
    : cDialog(templateId, owner, 0, manager, placeOn, place) {
  if (param) {
    m_Context.lpCommand = param->lpElement;
    m_Context.bNewCommand = param->bNewElement;
  }
  g_pFlowCommandPanel = this;
  m_lpStaticProc = &cFlowCommandPanel::StaticProc;
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  FillFlowCommandSlots(m_Slots);
  m_vButtons.resize(kCommandSlotCount - 1);
  for (int slot = 1; slot < kCommandSlotCount; ++slot)
    m_vButtons[static_cast<size_t>(slot - 1)].m_Desc = InitButtonDesc(m_Slots[slot].wCtrlId);
}

cFlowCommandPanel::~cFlowCommandPanel() {
  SafeDelete(&m_pDialog);
  if (g_pFlowCommandPanel == this) g_pFlowCommandPanel = nullptr;
}

INT_PTR CALLBACK cFlowCommandPanel::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_pFlowCommandPanel ? g_pFlowCommandPanel->OnMessage(hWnd, message, wParam, lParam) : FALSE;
}

void cFlowCommandPanel::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachCtrls(this, m_vButtons);
  for (int slot = 1; slot < kCommandSlotCount; ++slot) {
    cButtonCtrl& button = m_vButtons[static_cast<size_t>(slot - 1)].m_Ctrl;
    if (m_Slots[slot].bBound)
      button.SetText(FlowCommandTable[slot].name);
    else
      button.Show(0);
  }
  DataToCtrls();
  if (!m_Context.bNewCommand && m_Context.lpCommand) {
    const int kind = static_cast<unsigned char>(m_Context.lpCommand->m_cKind);
    const WORD id = kind < kCommandSlotCount ? m_Slots[kind].wCtrlId : 0;
    SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  m_bInitialised = 1;
}

void cFlowCommandPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  const WORD id = LOWORD(wParam);
  if (!id || HIWORD(wParam) != BN_CLICKED || !m_Context.lpCommand) return;
  for (int slot = 1; slot < kCommandSlotCount; ++slot) {
    const CommandButtonSlot& entry = m_Slots[slot];
    if (!entry.wCtrlId || !entry.wTemplateId || entry.wCtrlId != id) continue;
    // Kept whatever the kind's dialog ends with.
    m_Context.lpCommand->m_cTable = kTableFlow;
    m_Context.lpCommand->m_cKind = static_cast<char>(slot);
    End(RunFlowCommandDialog(*this, entry.wTemplateId));
    return;
  }
}

LRESULT cFlowCommandPanel::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_CLOSE) End(0);
  if (message == WM_INITDIALOG) return TRUE;
  return message == WM_CLOSE ? TRUE : result;
}
