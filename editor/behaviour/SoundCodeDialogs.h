// The sound, music and code command dialogs: the sound plays its choice through the editor's
// sound preview, the music through the music manager (stopped when the dialog ends), and the
// code is checked by the expression checker before OK keeps it.
#pragma once

#include <string>
#include <vector>

#include "editor/behaviour/CommandDialog.h"
#include "foundation/EditStrCtrl.h"

class cCmdSoundDialog : public cCommandDialog {
 public:
  cCmdSoundDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                  cControl* anchor, int place);
  void OnOwnCommand(WORD id, int code) override;
  std::vector<std::string> m_vSoundLabels;
};

class cCmdBgmDialog : public cCommandDialog {
 public:
  cCmdBgmDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                cControl* anchor, int place);
  void OnOwnCommand(WORD id, int code) override;
  // OK, Cancel and the close box stop all music.
  void OnClosing(int result) override;
  std::vector<std::string> m_vBgmLabels;
};

// The longest start of `text` within `maxBytes` bytes that ends on a whole Shift-JIS character.
std::string CutToWholeChars(const std::string& text, size_t maxBytes);

class cCmdCodeDialog : public cCommandDialog {
 public:
  static constexpr int kCodeBytes = 100;

  cCmdCodeDialog(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                 cControl* anchor, int place);
  void AttachOwnCtrls() override;
  void OnOwnCommand(WORD id, int code) override;
  // The checker's verdict on the shown code (context 0); the code goes into the command only when
  // it passes.
  int CheckOk() override;

  std::string m_strCode;  // what the edit shows: the command's code, whole characters within 100 bytes
  cCtrlGroup<cEditStrCtrl> m_Code;
};
