// The turn and jump command dialogs: both keep their settings in the command's generic
// parameters and play the sound chosen in their sound combo.
#pragma once

#include "editor/behaviour/CommandDialog.h"

class cCmdTurnDialog : public cCommandDialog {
 public:
  cCmdTurnDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                 cControl* anchor, int place);
};

class cCmdJumpDialog : public cCommandDialog {
 public:
  cCmdJumpDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                 cControl* anchor, int place);
  // The speed thresholds and the low jump's height only for the speed-dependent jump.
  void UpdateEnables() override;
};
