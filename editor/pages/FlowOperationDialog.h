// The flow-change command's dialog (template 217, titled "フローの変更"): the operation
// ("追加", "変更", "削除"), the flow ID it acts on ("全て削除", A … Z) and "フローの設定", which
// opens the character behaviour page as a dialog on the command's own flows.
#pragma once

#include "editor/behaviour/CommandDialog.h"

class cFlowOperationDialog : public cCommandDialog {
 public:
  cFlowOperationDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                       cControl* anchor, int place);

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // "追加" needs no ID; "削除" takes no flows.
  void UpdateEnables() override;
  void OnOwnCommand(WORD id, int code) override;

  // "フローの設定": the behaviour page on the command's flows, with this dialog disabled.
  void EditSubFlows();
};

