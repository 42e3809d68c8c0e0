/*
 * Edits a message command: the constructor sets defaults and binds the text and parameters, and
 * UpdateEnables keeps the controls consistent with each other. The erase box overrides the other
 * display rules, while the message ID follows its own box in either case. On OK, CheckOk examines
 * the variable tags in the typed text, and OnClosing derives the command's parallel flag from the
 * pause parameter.
 */
#include "editor/behaviour/MessageDialog.h"

#include "foundation/MessageBoxes.h"
#include "model/Command.h"
#include "model/CommandVocabulary.h"
#include "model/ExprLanguage.h"
#include "model/MessageTags.h"
#include "resources/CommandDialogIds.h"
#include "resources/StatusMessageIds.h"

namespace {
// These must match the values that the position and duration combos yield, since UpdateEnables
// compares against them.
constexpr int kPosScreen = 7;  // "画面座標で指定"
constexpr int kPosStage = 8;   // "ステージ座標で指定"
constexpr int kUntilKey = 0;   // "進行キーが押されるまで表示"
constexpr int kUntilEnd = 1;   // "ステージ終了まで表示"

// What the erase box disables (and what is enabled again without it, by the other rules).
constexpr int kShownCtrls[] = {IDC_MSG_TEXT,     IDC_MSG_SHOW_VARS, IDC_MSG_AUTO_REFRESH, IDC_MSG_REFRESH,
                               IDC_MSG_WINDOW,   IDC_MSG_POSITION,  IDC_MSG_X,            IDC_MSG_Y,
                               IDC_MSG_OFFSET_X, IDC_MSG_OFFSET_Y,  IDC_MSG_KEEP_INSIDE,  IDC_MSG_FOLLOW,
                               IDC_MSG_DURATION, IDC_MSG_TIME,      IDC_MSG_PAUSE};
}  // namespace

cCmdMessageDialog::cCmdMessageDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                     cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  std::vector<int32_t>& param = command.m_vnParam;
  // Parameters 1 to 4 and 9 are not set here, so a new command keeps what it already holds in
  // them.
  if (SetNewTiming(0, 0)) {
    command.m_strText.clear();
    param[0] = 0;
    param[5] = 1;
    param[6] = 0;
    param[7] = 30;
    // Pause starts on to agree with duration 0 above, for which UpdateEnables forces it on.
    param[8] = 1;
    param[10] = 0;
    param[11] = 0;
    param[12] = 0;
    param[13] = 0;
    param[14] = 1;
    param[15] = 0;
    param[16] = 1;
  }
  m_Text.m_Desc.id = IDC_MSG_TEXT;
  // The control works on the command's own string through this pointer; the descriptor must be
  // complete before AttachOwnCtrls uses it.
  m_Text.m_Desc.lpStr = &command.m_strText;
  m_Text.m_Desc.nMaxLineLength = kLineChars;
  m_Text.m_Desc.nMaxLines = kLines;
  m_Text.m_Desc.bCharMode = 1;
  // The index ties each control to its place in the stored command. OnClosing reads the pause by
  // the same number, 8, so the two must change together.
  BindCheck(IDC_MSG_SHOW_VARS, &param[9]);
  BindCheck(IDC_MSG_AUTO_REFRESH, &param[11]);
  BindEdit(IDC_MSG_REFRESH, &param[16], 1, 9999, IDC_MSG_REFRESH_SPIN);
  BindVarLookups(IDC_MSG_COMMON, IDC_MSG_COMMON_RENAME, IDC_MSG_STAGE, IDC_MSG_STAGE_RENAME);
  BindCheck(IDC_MSG_WINDOW, &param[14]);
  BindCheck(IDC_MSG_ERASE, &param[15]);
  BindCheck(IDC_MSG_USE_ID, &param[12]);
  BindEdit(IDC_MSG_ID, &param[13], 0, 999, IDC_MSG_ID_SPIN);
  BindCombo(IDC_MSG_POSITION, &param[0], g_MessagePlaceLabels);
  BindEdit(IDC_MSG_X, &param[1], 0, 20, IDC_MSG_X_SPIN);
  BindEdit(IDC_MSG_Y, &param[2], 0, 15, IDC_MSG_Y_SPIN);
  BindEdit(IDC_MSG_OFFSET_X, &param[3], -999, 999, IDC_MSG_OFFSET_X_SPIN);
  BindEdit(IDC_MSG_OFFSET_Y, &param[4], -999, 999, IDC_MSG_OFFSET_Y_SPIN);
  BindCheck(IDC_MSG_KEEP_INSIDE, &param[5]);
  BindCheck(IDC_MSG_FOLLOW, &param[10]);
  BindCombo(IDC_MSG_DURATION, &param[6], g_DurationLabels);
  BindEdit(IDC_MSG_TIME, &param[7], 1, 9999, IDC_MSG_TIME_SPIN);
  BindCheck(IDC_MSG_PAUSE, &param[8]);
}

void cCmdMessageDialog::AttachOwnCtrls() { AttachListCtrl(this, m_Text); }

int cCmdMessageDialog::CheckOk() {
  // With variables not displayed, or with the text disabled by the erase box, tags have no effect
  // and the text passes unread.
  if (!IsChecked(IDC_MSG_SHOW_VARS) || IsChecked(IDC_MSG_ERASE)) return 1;
  std::string text;
  m_Text.m_Ctrl.ReadText(text);
  cMessageTag tag;
  // Each search resumes at the end of the tag just found. Tags that are no variable, or that lie
  // inside their table, are passed over; the first bad one ends the check.
  for (size_t at = 0; FindMessageTag(text, at, tag); at = tag.m_nEnd) {
    if (!tag.IsVariable() || tag.InTable()) continue;
    ErrorBoxF("変数の表示 \"%s\" の番号が範囲外です！(#C1～#C%d、#S1～#S%d)",
              text.substr(tag.m_nStart, tag.m_nEnd - tag.m_nStart).c_str(), kExprCommonVariables - 1,
              kExprStageVariables - 1);
    return 0;
  }
  return 1;
}

void cCmdMessageDialog::OnOwnCommand(WORD id, int code) {
  if (m_bInitialised && code == BN_CLICKED) RenameLookupVariable(id);
}

void cCmdMessageDialog::OnClosing(int result) {
  // Reads the stored parameter, not the check box, so the controls must have been copied to the
  // command before this runs.
  if (result == 1) Command().m_cParallel = Command().m_vnParam[8] ? 0 : 1;
}

void cCmdMessageDialog::UpdateEnables() {
  if (IsChecked(IDC_MSG_ERASE)) {
    for (int id : kShownCtrls) EnableId(id, 0);
  } else {
    for (int id : {IDC_MSG_TEXT, IDC_MSG_SHOW_VARS, IDC_MSG_WINDOW, IDC_MSG_POSITION, IDC_MSG_OFFSET_X,
                   IDC_MSG_OFFSET_Y, IDC_MSG_KEEP_INSIDE, IDC_MSG_DURATION})
      EnableId(id, 1);
    // Auto refresh needs the variable display, and the interval needs both, so clearing the first
    // box disables the whole chain.
    const int vars = IsChecked(IDC_MSG_SHOW_VARS);
    EnableId(IDC_MSG_AUTO_REFRESH, vars);
    EnableId(IDC_MSG_REFRESH, vars && IsChecked(IDC_MSG_AUTO_REFRESH));
    const int position = ComboValue(IDC_MSG_POSITION);
    const int placed = position == kPosScreen || position == kPosStage;
    EnableId(IDC_MSG_X, placed);
    EnableId(IDC_MSG_Y, placed);
    const int duration = ComboValue(IDC_MSG_DURATION);
    // The first two modes dictate the pause: on while waiting for the key, off until the stage
    // ends. Timed display leaves it to the user, starting from the last forced state, so a change
    // from stage end to timed shows it unchecked.
    if (duration == kUntilKey) {
      EnableId(IDC_MSG_FOLLOW, 0);
      EnableId(IDC_MSG_TIME, 0);
      EnableId(IDC_MSG_PAUSE, 0);
      SetChecked(IDC_MSG_PAUSE, 1);
    } else if (duration == kUntilEnd) {
      EnableId(IDC_MSG_FOLLOW, 1);
      EnableId(IDC_MSG_TIME, 0);
      EnableId(IDC_MSG_PAUSE, 0);
      SetChecked(IDC_MSG_PAUSE, 0);
    } else {
      EnableId(IDC_MSG_FOLLOW, 1);
      EnableId(IDC_MSG_TIME, 1);
      EnableId(IDC_MSG_PAUSE, 1);
    }
  }
  // Outside both branches because an erasing command can still carry an ID.
  EnableId(IDC_MSG_ID, IsChecked(IDC_MSG_USE_ID));
}
