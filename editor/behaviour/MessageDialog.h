// The message command dialog (239 "メッセージ"): the text shown in the game in its window, its
// position and display time, the display of variables, the message ID, and the pause; the text is
// the command's text, the rest its parameters. The look-ups of the common and stage variables
// help while writing "#C" and "#S" references and rename them.
#pragma once

#include <string>

#include "editor/behaviour/CommandDialog.h"
#include "foundation/EditStrCtrl.h"

class cCmdMessageDialog : public cCommandDialog {
 public:
  static constexpr int kLineChars = 39;  // a double-byte character counts once
  static constexpr int kLines = 29;

  cCmdMessageDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                    cControl* anchor, int place);
  void AttachOwnCtrls() override;
  // With the variable display on, a text whose tag names no variable of its table ("#S255.": the
  // stage has S0-S254) is refused with a box naming the tag.
  int CheckOk() override;
  // The look-ups' rename buttons.
  void OnOwnCommand(WORD id, int code) override;
  // After OK: the command runs in parallel exactly when it does not pause the play.
  void OnClosing(int result) override;
  // The erase box leaves only the ID, the look-ups and itself; otherwise the variable display,
  // the coordinates (positions 7 and 8) and the display time mode rule their controls.
  void UpdateEnables() override;

  cCtrlGroup<cEditStrCtrl> m_Text;
};
