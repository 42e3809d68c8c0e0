/*
 * Lets the user pick a sound, pick and try out a piece of music, or edit a code text for one
 * behaviour command. The sound and music dialogs give a new command its starting values and then
 * bind their controls straight to the command's parameters. The code dialog instead edits its own
 * copy of the text and writes it back in CheckOk, once the expression check has passed. Previews
 * run only after the dialog has finished initialising.
 */
#include "editor/behaviour/SoundCodeDialogs.h"

#include "editor/behaviour/ExpressionChecker.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/SelectionLabels.h"
#include "editor/framework/VarRename.h"
#include "foundation/BgmManager.h"
#include "foundation/MessageBoxes.h"
#include "model/Command.h"
#include "model/Database.h"
#include "resources/CommandDialogIds.h"

cCmdSoundDialog::cCmdSoundDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                 cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  SetNewInstantCommand();
  if (IsNewCommand()) Command().m_vnParam[0] = 1;
  MakeDbLabels(m_vSoundLabels, g_Database, DbLabels::kSound);
  BindCombo(IDC_SOUND_SOUND, &Command().m_vnParam[0], &m_vSoundLabels, 1);
  BindCheck(IDC_SOUND_ON_SCREEN, &Command().m_bSoundOnScreenOnly);
}

void cCmdSoundDialog::OnOwnCommand(WORD id, int code) {
  // Without the initialised test, a selection change raised while the controls are being filled
  // would already play a sound.
  if (m_bInitialised && id == IDC_SOUND_SOUND && code == CBN_SELCHANGE)
    PlayComboSound(m_hWnd, m_vCombo32, IDC_SOUND_SOUND);
}

// ---------------------------------------------------------------------------------------------

cCmdBgmDialog::cCmdBgmDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                             cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  SetNewInstantCommand();
  if (IsNewCommand()) Command().m_vnParam[0] = 1;
  MakeDbLabels(m_vBgmLabels, g_Database, DbLabels::kBgmOrStop);
  BindCombo(IDC_BGM_BGM, &Command().m_vnParam[0], &m_vBgmLabels, 0);
  BindButton(IDC_BGM_PLAY);
  BindCheck(IDC_BGM_LOOP, &Command().m_vnParam[1]);
}

void cCmdBgmDialog::OnOwnCommand(WORD id, int code) {
  if (!m_bInitialised || id != IDC_BGM_PLAY || code != BN_CLICKED) return;
  const int entry = ComboValue(IDC_BGM_BGM);
  // Entry 0 is the stop choice and has no file to play. With 5 entries in m_vBgm, only 1 to 4 get
  // past this test, so the index below stays in range.
  if (entry <= 0 || entry >= static_cast<int>(g_Database.m_vBgm.size())) return;
  g_BgmManager.SetFile(0, g_Database.m_vBgm[static_cast<size_t>(entry)].m_strFile.c_str());
  if (!g_BgmManager.Play(0, 0, 1, 0, 1)) ErrorBoxF("読み込み失敗！");
}

void cCmdBgmDialog::OnClosing(int) { g_BgmManager.StopAll(); }

// ---------------------------------------------------------------------------------------------

std::string CutToWholeChars(const std::string& text, size_t maxBytes) {
  // Walks character by character, because a cut at a fixed byte could split a two-byte character.
  // With maxBytes 100 and 99 single-byte characters before a two-byte one, end stops at 99, since
  // 99 + 2 exceeds 100. A lead byte that is the last byte of the text counts as width 1, so end
  // never passes the text's size.
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return text.substr(0, end);
}

cCmdCodeDialog::cCmdCodeDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                               cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place),
      m_strCode(CutToWholeChars(Command().m_strText, kCodeBytes)) {
  MakeLive(this);
  BindVarLookups(IDC_CODE_COMMON, IDC_CODE_COMMON_RENAME, IDC_CODE_STAGE, IDC_CODE_STAGE_RENAME);
  m_Code.m_Desc.id = IDC_CODE_TEXT;
  // The edit works on the member copy, not on the command's text, so a failed check or a cancel
  // leaves the command as it was.
  m_Code.m_Desc.lpStr = &m_strCode;
  m_Code.m_Desc.nMaxLength = kCodeBytes;
}

// The text edit itself stops typing and cuts pastes at its length, on a whole character.
void cCmdCodeDialog::AttachOwnCtrls() { AttachListCtrl(this, m_Code); }

int cCmdCodeDialog::CheckOk() {
  std::string text;
  m_Code.m_Ctrl.ReadText(text);
  // Cut again before the check, so that the text checked is exactly the text stored.
  text = CutToWholeChars(text, kCodeBytes);
  if (!CheckExpression(text.c_str(), 0)) return 0;
  Command().m_strText = text;
  return 1;
}

void cCmdCodeDialog::OnOwnCommand(WORD id, int code) {
  if (m_bInitialised && code == BN_CLICKED) RenameLookupVariable(id);
}
