/*
 * Edits a command's operation and flow ID through two combos bound directly to its parameter
 * vector, and its nested flows through a second dialog. The operation shown decides which of the
 * other two controls can be used. The settings button passes the second dialog a pointer to the
 * command's own flows along with the values the combos show.
 */
#include "editor/pages/FlowOperationDialog.h"

#include "editor/framework/BehaviourListOps.h"
#include "editor/pages/CharaPage4.h"
#include "model/Command.h"
#include "model/CommandVocabulary.h"
#include "model/Flow.h"
#include "resources/ItemWindowIds.h"

namespace {
enum FlowOperation { kFlowAdd = 0, kFlowChange = 1, kFlowDelete = 2 };
}

cFlowOperationDialog::cFlowOperationDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                           cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  std::vector<int32_t>& params = Command().m_vnParam;
  // The combos below keep addresses of elements, so the vector must reach its length first;
  // growing it after binding could move the elements and leave both pointers dangling.
  if (params.size() < 2) params.resize(2, 0);
  BindCombo(IDC_FLOW_OPERATION, &params[0], g_FlowChangeLabels);
  BindCombo(IDC_FLOW_DELETE_ID, &params[1], g_FlowDeleteLabels);
  BindButton(IDC_FLOW_SETTINGS);
}

void cFlowOperationDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCommandDialog::OnInitDialog(wParam, lParam);
  SetWindowTextA(m_hWnd, FlowCommandTable[kFlowCmdChangeFlow].name);
}

void cFlowOperationDialog::UpdateEnables() {
  const int operation = ComboValue(IDC_FLOW_OPERATION);
  EnableId(IDC_FLOW_DELETE_ID, operation != kFlowAdd);
  EnableId(IDC_FLOW_SETTINGS, operation != kFlowDelete);
}

void cFlowOperationDialog::OnOwnCommand(WORD id, int code) {
  if (id == IDC_FLOW_SETTINGS && code == BN_CLICKED) EditSubFlows();
}

void cFlowOperationDialog::EditSubFlows() {
  // The page reads what the controls show, not what is stored yet.
  EnableWindow(m_hWnd, FALSE);
  RunFlowDataDialog(this, m_lpManager, &Command().m_vFlow, ComboValue(IDC_FLOW_OPERATION),
                    ComboValue(IDC_FLOW_DELETE_ID));
  EnableWindow(m_hWnd, TRUE);
}
