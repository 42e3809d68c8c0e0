// The summon command dialogs (blocks, characters, items): a palette entry summoned in a shot
// formation. The entry combo follows the chosen palette; each member adds its own controls.
#pragma once

#include "editor/behaviour/ShotCommandDialogs.h"

class cSummonCommandDialog : public cShotDetailDialog {
 public:
  // `entryKind`: 0 blocks, 1 characters, 2 items.
  cSummonCommandDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                       cControl* anchor, int place, int entryKind);
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnOwnCommand(WORD id, int code) override;
  // The entry combo refilled from the chosen palette, enabled or not.
  void UpdateEnables() override;

 protected:
  // A new command: a fresh detail, time, anime, sound and entry 1.
  void SetNewSummonDefaults();
  void BindSharedControls();
  // The existence time (the detail's range flag and field) of the character and item summons.
  void BindExistenceTime();
  // A new character or item summon: existence time on, 100, score 0.
  void SetNewExistenceTime();

  int m_nEntryKind;
  std::vector<std::string> m_vEntryLabels;
};

class cCmdBlockSummonDialog : public cSummonCommandDialog {
 public:
  cCmdBlockSummonDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                        cModelessManager* manager, cControl* anchor, int place);
  void UpdateEnables() override;
};

class cCmdCharaSummonDialog : public cSummonCommandDialog {
 public:
  cCmdCharaSummonDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                        cModelessManager* manager, cControl* anchor, int place);
  void UpdateEnables() override;
};

class cCmdItemSummonDialog : public cSummonCommandDialog {
 public:
  cCmdItemSummonDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                       cControl* anchor, int place);
  void UpdateEnables() override;
};
