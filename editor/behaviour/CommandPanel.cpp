/*
 * Turns a dialog template into a modal run of the matching command dialog, and ties the command
 * panel to that lookup. RunKindDialog hands its template to RunCommandDialog, which bundles the
 * panel's context, manager and m_pDialog slot with the current anchor; RunCommandDialogClass then
 * finds the template in kRunners and calls that class's runner. Window messages take a separate
 * path, through StaticProc to whichever panel g_pCommandPanel holds.
 */
#include "editor/behaviour/CommandPanel.h"

#include <new>

#include "editor/behaviour/LookCommandDialogs.h"
#include "editor/behaviour/MessageDialog.h"
#include "editor/behaviour/MoveCommandDialogs.h"
#include "editor/behaviour/ScreenCommandDialogs.h"
#include "editor/behaviour/ShotCommandDialogs.h"
#include "editor/behaviour/SoundCodeDialogs.h"
#include "editor/behaviour/StageCommandDialogs.h"
#include "editor/behaviour/StatusOpDialogs.h"
#include "editor/behaviour/SummonCommandDialogs.h"
#include "editor/behaviour/TurnJumpDialogs.h"
#include "editor/framework/SafeDelete.h"
#include "foundation/MessageBoxes.h"
#include "model/Command.h"
#include "resources/CommandDialogIds.h"

cCommandPanel* g_pCommandPanel = nullptr;

namespace {

struct cDialogRunner {
  WORD templateId;
  int (*run)(const cCommandDialogRun& run);
};

// The avoid and disable templates share one class; the run passes the template id on, so the
// dialog is still built from the template asked for.
const cDialogRunner kRunners[] = {
    {IDD_CMD_WAIT, &RunCommandDialogOf<cCmdWaitDialog>},
    {IDD_CMD_LINE_MOVE, &RunCommandDialogOf<cCmdLineMoveDialog>},
    {IDD_CMD_GROUND_TURN_MOVE, &RunCommandDialogOf<cCmdGroundTurnMoveDialog>},
    {IDD_CMD_CIRCLE_MOVE, &RunCommandDialogOf<cCmdCircleMoveDialog>},
    {IDD_CMD_RUSH_MOVE, &RunCommandDialogOf<cCmdRushMoveDialog>},
    {IDD_CMD_HOMING_MOVE, &RunCommandDialogOf<cCmdHomingMoveDialog>},
    {IDD_CMD_AVOID_MOVE, &RunCommandDialogOf<cCmdAvoidMoveDialog>},
    {IDD_CMD_DISABLE_MOVE, &RunCommandDialogOf<cCmdAvoidMoveDialog>},
    {IDD_CMD_TURN, &RunCommandDialogOf<cCmdTurnDialog>},
    {IDD_CMD_JUMP, &RunCommandDialogOf<cCmdJumpDialog>},
    {IDD_CMD_SHOT, &RunCommandDialogOf<cCmdShotDialog>},
    {IDD_CMD_SWORD, &RunCommandDialogOf<cCmdSwordDialog>},
    {IDD_CMD_BLOCK_SUMMON, &RunCommandDialogOf<cCmdBlockSummonDialog>},
    {IDD_CMD_CHARA_SUMMON, &RunCommandDialogOf<cCmdCharaSummonDialog>},
    {IDD_CMD_ITEM_SUMMON, &RunCommandDialogOf<cCmdItemSummonDialog>},
    {IDD_CMD_GET_ITEM, &RunCommandDialogOf<cCmdGetItemDialog>},
    {IDD_CMD_GRAPHIC, &RunCommandDialogOf<cCmdGraphicDialog>},
    {IDD_CMD_ANIME_SET, &RunCommandDialogOf<cCmdAnimeSetDialog>},
    {IDD_CMD_ANIME, &RunCommandDialogOf<cCmdAnimeDialog>},
    {IDD_CMD_EFFECT, &RunCommandDialogOf<cCmdEffectDialog>},
    {IDD_CMD_CHARA_EFFECT, &RunCommandDialogOf<cCmdCharaEffectDialog>},
    {IDD_CMD_SCR_EFFECT, &RunCommandDialogOf<cCmdScrEffectDialog>},
    {IDD_CMD_PICTURE, &RunCommandDialogOf<cCmdPictureDialog>},
    {IDD_CMD_SCREEN_COLOR, &RunCommandDialogOf<cCmdScreenColorDialog>},
    {IDD_CMD_BACK, &RunCommandDialogOf<cCmdBackDialog>},
    {IDD_CMD_SOUND, &RunCommandDialogOf<cCmdSoundDialog>},
    {IDD_CMD_BGM, &RunCommandDialogOf<cCmdBgmDialog>},
    {IDD_CMD_CODE, &RunCommandDialogOf<cCmdCodeDialog>},
    {IDD_CMD_FLOW_OP, &RunCommandDialogOf<cCmdFlowOpDialog>},
    {IDD_CMD_STAGE_CLEAR, &RunCommandDialogOf<cCmdStageClearDialog>},
    {IDD_CMD_GAME_WAIT, &RunCommandDialogOf<cCmdGameWaitDialog>},
    {IDD_CMD_WARP, &RunCommandDialogOf<cCmdWarpDialog>},
    {IDD_CMD_TARGET, &RunCommandDialogOf<cCmdTargetDialog>},
    {IDD_CMD_STATUS_OP, &RunCommandDialogOf<cCmdStatusOpDialog>},
    {IDD_CMD_STATUS_OP2, &RunCommandDialogOf<cCmdStatusOp2Dialog>},
    {IDD_CMD_MESSAGE, &RunCommandDialogOf<cCmdMessageDialog>},
};

}  // namespace

// Linear search that stops at the first match. An unknown template gives 0, the same value as a
// cancelled dialog, so a caller cannot tell the two apart.
int RunCommandDialogClass(const cCommandDialogRun& run) {
  for (const cDialogRunner& runner : kRunners)
    if (runner.templateId == run.templateId) return runner.run(run);
  return 0;
}

// The braces fill cCommandDialogRun in member order, so reordering that struct changes what is
// passed here. The context is copied, but its lpCommand still points at the list's own command.
int RunCommandDialog(cCommandPanel& panel, WORD templateId) {
  return RunCommandDialogClass(
      {templateId, &panel, panel.m_Context, panel.m_lpManager, ChooseCommandAnchor(), &panel.m_pDialog});
}

cCommandPanel::cCommandPanel(WORD templateId, cWindow* owner, const CommandEditContext& context,
                             cModelessManager* manager, cControl* anchor, int place)
    : cCommandButtonPanel(templateId, owner, manager, anchor, place, kTableMove, MoveCommandTable) {
  m_Context = context;
  // Has to be set before the window exists: StaticProc leaves messages unhandled while it is null.
  g_pCommandPanel = this;
  m_lpStaticProc = &cCommandPanel::StaticProc;
  FillMoveCommandSlots(m_Slots);
  DescribeButtons();
}

cCommandPanel::~cCommandPanel() {
  // RunCommandDialogOf normally deletes the dialog itself; this covers a panel destroyed while the
  // slot still holds one.
  SafeDelete(&m_pDialog);
  // Cleared only if it still names this panel, so a panel created later keeps its messages.
  if (g_pCommandPanel == this) g_pCommandPanel = nullptr;
}

// A dialog procedure is a plain callback without an object, so the global supplies it. FALSE
// leaves the message to the dialog manager's default handling.
INT_PTR CALLBACK cCommandPanel::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pCommandPanel) return FALSE;
  return g_pCommandPanel->OnMessage(hWnd, message, wParam, lParam);
}

int cCommandPanel::RunKindDialog(WORD templateId) { return RunCommandDialog(*this, templateId); }

void cCommandPanel::OnPaint() {
  if (m_lpParentClass) m_lpParentClass->RedrawList();
}
