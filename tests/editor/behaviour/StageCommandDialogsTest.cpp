// The flow-operation, stage-clear, game-wait, warp and target command dialogs through the command
// panel: their new values, what they open with enabled, and their enabling rules.
#include <gtest/gtest.h>

#include "CommandDialogFixture.h"
#include "editor/behaviour/StageCommandDialogs.h"
#include "model/CommandVocabulary.h"
#include "model/Move.h"
#include "resources/CommandDialogIds.h"
#include "resources/StageCommandIds.h"

namespace cmdtest {
namespace {

// Each dialog is opened on a new command and closed with OK alone, so what is stored afterwards is
// exactly what the dialog starts with.
TEST_F(CommandDialogs, StageCommandDialogsStoreTheirNewValues) {
  const struct {
    int kind;
    const char* shot;
    std::vector<int> disabled;  // controls the dialog opens with disabled
    int parallel;
    std::vector<int32_t> params;
  } rows[] = {
      {kMoveFlowOp, "flow_op.bmp", {IDC_FO_ID}, 1, {0, 0, 0}},
      {kMoveStageClear, "stage_clear.bmp", {IDC_SC_STAGE_NO, IDC_SC_WARP_X, IDC_SC_WARP_Y}, 0, {0, 1, 0, 0, 0}},
      {kMoveGameWait, "game_wait.bmp", {}, 0, {20}},
      {kMoveWarp, "warp.bmp", {IDC_WP_TARGET_TYPE, IDC_WP_TARGET_X, IDC_WP_TARGET_X_DOT, IDC_WP_TARGET_Y,
                               IDC_WP_TARGET_Y_DOT, IDC_WP_MIRROR_X, IDC_WP_MIRROR_Y}, 1, {}},
      {kMoveSetTarget, "target.bmp", {IDC_TG_RANGE, IDC_TG_FACTION, IDC_TG_ALL_FACTIONS, IDC_TG_BY_ID, IDC_TG_ID,
                                      IDC_TG_NOT_SELF, IDC_TG_NOT_INVINCIBLE_HIT, IDC_TG_NOT_INVINCIBLE_PASS,
                                      IDC_TG_NOT_BLOCK}, 1, {0, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shot);
    cEdCommand command;
    std::vector<int> missing;
    std::vector<int> disabled;
    EXPECT_EQ(1, RunNew(command, row.kind, [&]() {
                missing = MissingIds();
                // Collects the listed controls that really are disabled, in the listed order, so
                // the later comparison fails if one of them is enabled. A disabled control that is
                // not in the list goes unnoticed.
                for (int id : row.disabled)
                  if (!Enabled(id)) disabled.push_back(id);
                SaveShot(Dlg(), row.shot);
                Click(IDC_CMD_OK);
              }));
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(row.disabled, disabled);
    EXPECT_EQ(row.kind, command.m_cKind);
    EXPECT_EQ(0, command.m_sTime);
    EXPECT_EQ(row.parallel, command.m_cParallel);
    // A warp keeps its values in m_pMove, so its params row is left empty and not compared. The
    // block after the loop checks the move instead.
    if (row.kind != kMoveWarp) {
      EXPECT_EQ(row.params, command.m_vnParam);
    }
  }
  cEdCommand warp;
  EXPECT_EQ(1, RunNew(warp, kMoveWarp, [] { Click(IDC_CMD_OK); }));
  // Stops the test here if OK created no move, as the next lines read through the pointer.
  ASSERT_TRUE(warp.m_pMove);
  EXPECT_EQ(2, warp.m_pMove->m_sDistance);
  EXPECT_EQ(0, warp.m_pMove->m_bMirrorX);
  EXPECT_EQ(0, warp.m_pMove->m_cSetupType);
}

TEST_F(CommandDialogs, FlowStageEnablingRules) {
  cEdCommand flow = Existing(kMoveFlowOp);
  // The middle value is the target choice: 2 opens with the ID enabled, and choosing 0 disables
  // it. The result {1, 0, 5} shows that a disabled ID field still stores its 5.
  flow.m_vnParam = {1, 2, 5};
  bool byId = false, thisFlow = true;
  EXPECT_EQ(1, Run(flow, 0, [&]() {
              byId = Enabled(IDC_FO_ID);
              Select(IDC_FO_TARGET, 0);
              thisFlow = Enabled(IDC_FO_ID);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(byId);
  EXPECT_FALSE(thisFlow);
  EXPECT_EQ((std::vector<int32_t>{1, 0, 5}), flow.m_vnParam) << "the ID stays";

  cEdCommand clear = Existing(kMoveStageClear);
  // Opens with transition 2, stage number 7, no warp and coordinates 3 and 4. Checking the warp
  // and choosing transition 1 changes only the first and third values, giving {1, 7, 1, 3, 4}.
  clear.m_vnParam = {2, 7, 0, 3, 4};
  bool number = true, coords = false;
  EXPECT_EQ(1, Run(clear, 0, [&]() {
              number = Enabled(IDC_SC_STAGE_NO);
              SetCheck(IDC_SC_WARP, 1);
              coords = Enabled(IDC_SC_WARP_X) && Enabled(IDC_SC_WARP_Y);
              Select(IDC_SC_TRANSITION, 1);
              // Gathers two checks in one flag: it ends false only if the stage number was
              // disabled under transition 2 and is enabled under transition 1. It starts true, so
              // a callback that never ran also fails the test.
              number = number || !Enabled(IDC_SC_STAGE_NO);
              Click(IDC_CMD_OK);
            }));
  EXPECT_FALSE(number);
  EXPECT_TRUE(coords) << "the warp goes with every transition, world clear included";
  EXPECT_EQ((std::vector<int32_t>{1, 7, 1, 3, 4}), clear.m_vnParam);

  cEdCommand wait = Existing(kMoveGameWait);
  // The command's time and the typed wait differ, 9 against 35, so a value stored in the wrong
  // field would show.
  wait.m_sTime = 9;
  EXPECT_EQ(1, Run(wait, 0, [&]() {
              Type(IDC_GW_TIME, "35");
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(35, wait.m_vnParam[0]);
  EXPECT_EQ(9, wait.m_sTime) << "the command's own time is not the wait";
}

TEST_F(CommandDialogs, WarpMirrorsAndTargetFactions) {
  cEdCommand warp;
  bool cleared = false, again = false;
  EXPECT_EQ(1, RunNew(warp, kMoveWarp, [&]() {
              // Both mirrors are checked first so that there is something to clear. After setup 2
              // and target type 1 they must be unchecked; going back to type 0 enables them again
              // but does not bring the checks back.
              SetCheck(IDC_WP_MIRROR_X, 1);
              SetCheck(IDC_WP_MIRROR_Y, 1);
              Select(IDC_WP_SETUP, 2);
              Select(IDC_WP_TARGET_TYPE, 1);
              cleared = !Checked(IDC_WP_MIRROR_X) && !Checked(IDC_WP_MIRROR_Y) && !Enabled(IDC_WP_MIRROR_X);
              Select(IDC_WP_TARGET_TYPE, 0);
              again = Enabled(IDC_WP_MIRROR_X) && Enabled(IDC_WP_MIRROR_Y) && !Checked(IDC_WP_MIRROR_X);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(again);
  // Mirror Y is only tested for being enabled after the return to type 0, so the stored move shows
  // that its check stayed off too.
  EXPECT_EQ(0, warp.m_pMove->m_bMirrorY);

  cEdCommand target = Existing(kMoveSetTarget);
  // The first value, 2, opens the dialog with range and faction enabled, unlike a new command,
  // where both are disabled. Checking all factions disables the faction control and stores 1 in
  // the third value, while faction 5 stays in the second.
  target.m_vnParam = {2, 5, 0, 0, 0, 0, 0, 0, 0, 0};
  bool faction = false, kept = true;
  EXPECT_EQ(1, Run(target, 0, [&]() {
              faction = Enabled(IDC_TG_FACTION) && Enabled(IDC_TG_RANGE);
              SetCheck(IDC_TG_ALL_FACTIONS, 1);
              kept = !Enabled(IDC_TG_FACTION);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(faction);
  EXPECT_TRUE(kept);
  EXPECT_EQ(5, target.m_vnParam[1]) << "the faction is kept";
  EXPECT_EQ(1, target.m_vnParam[2]);
}

}  // namespace
}  // namespace cmdtest
