/*
 * Edits stage-level commands: flow operations, stage clear, game wait, warp and target choice.
 * Each constructor first sets a new command's defaults and then binds the controls to the
 * command's parameters, or for the warp to its movement detail. The UpdateEnables methods grey out
 * the fields that the current choices do not use. Check boxes that stand for integer parameters
 * run on char fields of the dialog, which OnCommand copies back after a successful OK.
 */
#include "editor/behaviour/StageCommandDialogs.h"

#include "model/Command.h"
#include "model/CommandVocabulary.h"
#include "model/Flow.h"
#include "model/Move.h"
#include "resources/CommandDialogIds.h"
#include "resources/StageCommandIds.h"

namespace {
constexpr int kFlowOpById = 2;     // "IDで指定"
constexpr int kStageByNumber = 1;  // "番号で指定"
constexpr int kWarpToTarget = 2;   // "目標座標で指定"
constexpr int kTargetNearest = 2;  // "最も近いキャラ"
constexpr int kTargetById = 3;     // "キャラ(キャラIDで指定)"
// The check boxes of the target dialog and their parameters.
constexpr struct {
  // The param number indexes both the command's m_vnParam and the dialog's m_acFlags, so it must
  // stay below the 10 elements of m_acFlags.
  int id;
  int param;
} kTargetChecks[] = {{IDC_TG_ALL_FACTIONS, 2},       {IDC_TG_NOT_SELF, 4},  {IDC_TG_NOT_INVINCIBLE_HIT, 5},
                     {IDC_TG_NOT_INVINCIBLE_PASS, 6}, {IDC_TG_NOT_BLOCK, 7}, {IDC_TG_BY_ID, 8}};
}  // namespace

cCmdFlowOpDialog::cCmdFlowOpDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                   cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  std::vector<int32_t>& param = command.m_vnParam;
  SetNewInstantCommand();
  BindCombo(IDC_FO_OPERATION, &param[0], g_FlowOpLabels);
  BindCombo(IDC_FO_TARGET, &param[1], g_FlowOpTargetLabels);
  BindCombo(IDC_FO_ID, &param[2], g_FlowIdLabels);
}

void cCmdFlowOpDialog::UpdateEnables() { EnableId(IDC_FO_ID, ComboValue(IDC_FO_TARGET) == kFlowOpById); }

cCmdStageClearDialog::cCmdStageClearDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                           cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  std::vector<int32_t>& param = command.m_vnParam;
  if (SetNewTiming(0, 0)) param[1] = 1;
  BindCombo(IDC_SC_TRANSITION, &param[0], g_StageClearLabels);
  BindEdit(IDC_SC_STAGE_NO, &param[1], 1, 99, IDC_SC_STAGE_NO_SPIN);
  // Comparing with zero rather than narrowing keeps every non-zero parameter as a checked box: 256
  // cast to a char would become 0, but here it gives 1.
  m_cWarp = param[2] ? 1 : 0;
  BindCheck(IDC_SC_WARP, &m_cWarp);
  BindEdit(IDC_SC_WARP_X, &param[3], 0, 999, IDC_SC_WARP_X_SPIN);
  BindEdit(IDC_SC_WARP_Y, &param[4], 0, 999, IDC_SC_WARP_Y_SPIN);
}

void cCmdStageClearDialog::UpdateEnables() {
  EnableId(IDC_SC_STAGE_NO, ComboValue(IDC_SC_TRANSITION) == kStageByNumber);
  const int warp = IsChecked(IDC_SC_WARP);
  EnableId(IDC_SC_WARP_X, warp);
  EnableId(IDC_SC_WARP_Y, warp);
}

// The base class handles the click first, and m_nResult is 1 only if it accepted the OK. On any
// other outcome parameter 2 keeps its old value.
void cCmdStageClearDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cCommandDialog::OnCommand(wParam, lParam);
  if (LOWORD(wParam) == IDC_CMD_OK && HIWORD(wParam) == BN_CLICKED && m_nResult == 1)
    Command().m_vnParam[2] = m_cWarp;
}

cCmdGameWaitDialog::cCmdGameWaitDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                       cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  std::vector<int32_t>& param = command.m_vnParam;
  if (SetNewTiming(0, 0)) param[0] = 20;
  BindEdit(IDC_GW_TIME, &param[0], 0, 999, IDC_GW_TIME_SPIN);
}

cCmdWarpDialog::cCmdWarpDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                               cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  if (SetNewInstantCommand()) {
    // Only a new command gets distance 2 and mirror X off; an existing one keeps its stored
    // values.
    CreateMove(command.m_pMove);
    command.m_pMove->m_sDistance = 2;
    command.m_pMove->m_bMirrorX = 0;
  }
  // An existing command may have no movement detail yet. It gets one here, because the reference
  // below and all the bindings need an object to point at.
  if (!command.m_pMove) CreateMove(command.m_pMove);
  cEdMove& move = *command.m_pMove;
  BindCombo(IDC_WP_SETUP, &move.m_cSetupType, g_WarpSetupLabels);
  BindCombo(IDC_WP_DIRECTION, &move.m_cDirection, g_DirectionLabels);
  BindEdit(IDC_WP_DISTANCE, &move.m_sDistance, 0, 64, IDC_WP_DISTANCE_SPIN);
  BindEdit(IDC_WP_DISTANCE_CLONE, &move.m_sDistanceClone, -40, 40, IDC_WP_DISTANCE_CLONE_SPIN);
  BindCombo(IDC_WP_TARGET_TYPE, &move.m_cTargetType, g_WarpTargetLabels);
  BindEdit(IDC_WP_TARGET_X, &move.m_sTargetX, -640, 640, IDC_WP_TARGET_X_SPIN);
  BindEdit(IDC_WP_TARGET_X_DOT, &move.m_sTargetXDot, -640, 640, IDC_WP_TARGET_X_DOT_SPIN);
  BindCheck(IDC_WP_MIRROR_X, &move.m_bMirrorX);
  BindEdit(IDC_WP_TARGET_Y, &move.m_sTargetY, -640, 640, IDC_WP_TARGET_Y_SPIN);
  BindEdit(IDC_WP_TARGET_Y_DOT, &move.m_sTargetYDot, -640, 640, IDC_WP_TARGET_Y_DOT_SPIN);
  BindCheck(IDC_WP_MIRROR_Y, &move.m_bMirrorY);
}

void cCmdWarpDialog::UpdateEnables() {
  const int setup = ComboValue(IDC_WP_SETUP);
  // With no valid setup chosen, the controls keep their present state.
  if (setup < 0 || setup > kWarpToTarget) return;
  const int byTarget = setup == kWarpToTarget;
  for (int id : {IDC_WP_DIRECTION, IDC_WP_DISTANCE, IDC_WP_DISTANCE_CLONE}) EnableId(id, !byTarget);
  for (int id : {IDC_WP_TARGET_X, IDC_WP_TARGET_X_DOT, IDC_WP_TARGET_Y, IDC_WP_TARGET_Y_DOT, IDC_WP_TARGET_TYPE})
    EnableId(id, byTarget);
  // Mirroring applies only to setup 2 with target type 0. With setup 2 and target type 1, both
  // mirror boxes are disabled and cleared; with setup 0 or 1 they are disabled but keep their
  // check marks, so switching back loses nothing.
  const int relative = byTarget && ComboValue(IDC_WP_TARGET_TYPE) == 0;
  for (int id : {IDC_WP_MIRROR_X, IDC_WP_MIRROR_Y}) {
    EnableId(id, relative);
    // Absolute and screen coordinates are never mirrored.
    if (byTarget && !relative) SetChecked(id, 0);
  }
}

cCmdTargetDialog::cCmdTargetDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                   cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  std::vector<int32_t>& param = command.m_vnParam;
  if (SetNewInstantCommand()) {
    // These defaults must be set before the loop below, which copies the parameters into the flags
    // that the check boxes show.
    param[4] = 1;
    param[6] = 1;
  }
  BindCombo(IDC_TG_KIND, &param[0], g_TargetKindLabels);
  BindCombo(IDC_TG_RANGE, &param[3], g_TargetRangeLabels);
  BindEdit(IDC_TG_FACTION, &param[1], 0, 7, IDC_TG_FACTION_SPIN);
  BindEdit(IDC_TG_ID, &param[9], 0, 99, IDC_TG_ID_SPIN);
  // The parameters are 32-bit integers while the boxes work on char fields, so each is reduced to
  // 0 or 1 in m_acFlags at the same index.
  for (const auto& check : kTargetChecks) {
    m_acFlags[check.param] = param[static_cast<size_t>(check.param)] ? 1 : 0;
    BindCheck(check.id, &m_acFlags[check.param]);
  }
}

void cCmdTargetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cCommandDialog::OnCommand(wParam, lParam);
  // The flags go back only after the base class has accepted the OK; a cancel or a refused OK
  // leaves the parameters untouched.
  if (LOWORD(wParam) != IDC_CMD_OK || HIWORD(wParam) != BN_CLICKED || m_nResult != 1) return;
  for (const auto& check : kTargetChecks) Command().m_vnParam[static_cast<size_t>(check.param)] = m_acFlags[check.param];
}

void cCmdTargetDialog::UpdateEnables() {
  const int kind = ComboValue(IDC_TG_KIND);
  if (kind < 0 || kind > kTargetById) return;
  // Only the nearest-character and by-ID kinds use the filters. The range is narrower still and
  // belongs to the nearest kind alone.
  const int searching = kind == kTargetNearest || kind == kTargetById;
  EnableId(IDC_TG_RANGE, kind == kTargetNearest);
  for (const auto& check : kTargetChecks) EnableId(check.id, searching);
  // The faction number has no use while all factions are included, just as the ID below matters
  // only while its box is checked. Both also need a searching kind, so a box left checked under
  // another kind enables nothing.
  EnableId(IDC_TG_FACTION, searching && !IsChecked(IDC_TG_ALL_FACTIONS));
  EnableId(IDC_TG_ID, searching && IsChecked(IDC_TG_BY_ID));
}
