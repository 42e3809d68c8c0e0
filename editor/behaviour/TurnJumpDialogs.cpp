/*
 * Binds the turn and jump settings to the command's generic parameters, after filling in defaults
 * when the command is new. The turn dialog has no enabling rules of its own, while the jump dialog
 * opens some of its edits only for one jump type.
 */
#include "editor/behaviour/TurnJumpDialogs.h"

#include "model/Command.h"
#include "model/Move.h"
#include "resources/CommandDialogIds.h"

cCmdTurnDialog::cCmdTurnDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                               cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  // Written before the way combo is bound, so a new command opens with value 5 chosen.
  if (IsNewCommand()) {
    command.m_sTime = 1;
    command.m_vnParam[0] = 5;
  }
  BindParallel();
  BindTime();
  BindCombo(IDC_TURN_WAY, &command.m_vnParam[0], g_FacingLabels);
  BindAnime();
  BindSound();
}

cCmdJumpDialog::cCmdJumpDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                               cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  std::vector<int32_t>& param = command.m_vnParam;
  // The defaults apply only when SetNewTiming reports a new command; param[0], the jump type, is
  // not set here.
  if (SetNewTiming(1, 1)) {
    param[1] = 100;
    param[2] = 7;
    param[3] = 0;
    param[4] = 4;
  }
  BindCombo(IDC_JUMP_TYPE, &param[0], g_JumpTypeLabels);
  BindEdit(IDC_JUMP_HIGH_SPEED, &param[1], 0, 200, IDC_JUMP_HIGH_SPEED_SPIN);
  BindEdit(IDC_JUMP_HIGH_HEIGHT, &param[2], 1, 20, IDC_JUMP_HIGH_HEIGHT_SPIN);
  BindEdit(IDC_JUMP_LOW_SPEED, &param[3], 0, 200, IDC_JUMP_LOW_SPEED_SPIN);
  BindEdit(IDC_JUMP_LOW_HEIGHT, &param[4], 1, 20, IDC_JUMP_LOW_HEIGHT_SPIN);
  BindAnime();
  BindSound();
  BindCheck(IDC_JUMP_SOUND_ON_SCREEN, &command.m_bSoundOnScreenOnly);
}

void cCmdJumpDialog::UpdateEnables() {
  const int type = ComboValue(IDC_JUMP_TYPE);
  if (type != 0 && type != 1 && type != 2) return;
  // Only type 2 uses the speed thresholds and the low height. The high height is not switched, so
  // for types 0 and 1 it remains the one jump setting that can be edited.
  const int on = type == 2 ? 1 : 0;
  EnableId(IDC_JUMP_HIGH_SPEED, on);
  EnableId(IDC_JUMP_LOW_SPEED, on);
  EnableId(IDC_JUMP_LOW_HEIGHT, on);
}
