// The command dialogs that change what a character has or how it looks: item acquisition,
// graphic change, basic animation set change and animation run. They act at once: no time, no
// parallel box.
#pragma once

#include <string>
#include <vector>

#include "editor/behaviour/CommandDialog.h"
#include "editor/framework/PictureCtrl.h"

class cCmdGetItemDialog : public cCommandDialog {
 public:
  cCmdGetItemDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                    cControl* anchor, int place);
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // 1409 refilled from the palette chosen in 1408, keeping its value.
  void UpdateEnables() override;

  std::vector<std::string> m_vItemLabels;
};

// True when the command under edit belongs to a character's flow: a character data window is
// open, or flow settings are open under an item data window.
bool IsCharacterFlowCommand();

class cCmdGraphicDialog : public cCommandDialog {
 public:
  cCmdGraphicDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                    cControl* anchor, int place);
  void AttachOwnCtrls() override;
  void OnOwnCommand(WORD id, int code) override;
  // Ranges of the number and the frame offset by the graphic kind, the picker button.
  void UpdateEnables() override;
  void OnPaint() override { DrawPreview(); }
  // The 32 x 32 character icon of the shown kind, number and offset.
  void DrawPreview();

  cCtrlGroup<cPictureCtrl> m_Preview;
};

// The highest graphic number of a dedicated character bitmap: the entries past entry 0, at least
// 1 (a list without them keeps the range 1..1).
int HighestCharaExcNumber();

class cCmdAnimeSetDialog : public cCommandDialog {
 public:
  cCmdAnimeSetDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                     cControl* anchor, int place);
  std::vector<std::string> m_vSetLabels;
};

class cCmdAnimeDialog : public cCommandDialog {
 public:
  cCmdAnimeDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                  cControl* anchor, int place);
  std::vector<std::string> m_vRunLabels;
};
