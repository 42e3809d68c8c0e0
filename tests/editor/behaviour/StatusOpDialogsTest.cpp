// The status-operation command dialogs through the command panel: new values and the opening
// enabling, the percent and bar boxes of HP and SP, the value range of the left status, the
// renames of the left variable, and the state value's minimum.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CommandDialogFixture.h"
#include "TestSupport.h"
#include "editor/behaviour/StatusOpDialogs.h"
#include "editor/framework/StringInputDialog.h"
#include "editor/model/VarNames.h"
#include "model/CommandVocabulary.h"
#include "resources/CommandDialogIds.h"
#include "resources/StatusMessageIds.h"

namespace cmdtest {
namespace {

std::string ComboText(int id) {
  char text[128] = "";
  GetWindowTextA(Item(id), text, sizeof text);
  return text;
}

TEST_F(CommandDialogs, StatusOperationsStoreTheirNewValues) {
  cEdCommand op;
  std::vector<int> missing;
  bool percent = false, mode = true, bar = true, barChecked = false, charaVar = false;
  EXPECT_EQ(1, RunNew(op, kMoveStatus, [&]() {
              missing = MissingIds();
              percent = Enabled(IDC_SO_PERCENT);
              mode = Enabled(IDC_SO_PERCENT_MODE);
              bar = Enabled(IDC_SO_BAR);
              barChecked = Checked(IDC_SO_BAR);
              charaVar = ComboText(IDC_SO_LEFT_STATUS) == "キャラ変数" && Enabled(IDC_SO_LEFT_INDEX) &&
                         !Enabled(IDC_SO_LEFT_RENAME) && Enabled(IDC_SO_VALUE) && !Enabled(IDC_SO_RAND_LOW);
              SaveShot(Dlg(), "status_op.bmp");
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(missing.empty());
  EXPECT_TRUE(percent);
  EXPECT_FALSE(mode);
  EXPECT_FALSE(bar);
  EXPECT_TRUE(barChecked);
  EXPECT_TRUE(charaVar);
  EXPECT_EQ(0, op.m_sTime);
  EXPECT_EQ(1, op.m_cParallel);
  EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}), op.m_vnParam);

  cEdCommand op2;
  EXPECT_EQ(1, RunNew(op2, kMoveStatus2, [&]() {
              missing = MissingIds();
              SaveShot(Dlg(), "status_op2.bmp");
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(0, op2.m_sTime);
  EXPECT_EQ(1, op2.m_cParallel);
  EXPECT_EQ((std::vector<int32_t>{0, 0, 0}), op2.m_vnParam);
}

TEST_F(CommandDialogs, StatusOperationRangesAndPercentBoxes) {
  // HP of 自分: the percent mode and the bar instead of "％で指定"; the system's second status
  // (chosen again after the owner) does not.
  cEdCommand hp;
  bool hpRule = false, systemRule = false;
  EXPECT_EQ(1, RunNew(hp, kMoveStatus, [&]() {
              Select(IDC_SO_LEFT_STATUS, 1);
              hpRule = !Enabled(IDC_SO_PERCENT) && Enabled(IDC_SO_PERCENT_MODE) && Enabled(IDC_SO_BAR) &&
                       !Enabled(IDC_SO_LEFT_INDEX);
              Select(IDC_SO_LEFT_OWNER, 2);
              Select(IDC_SO_LEFT_STATUS, 1);
              systemRule = Enabled(IDC_SO_PERCENT) && !Enabled(IDC_SO_PERCENT_MODE) && !Enabled(IDC_SO_BAR) &&
                           !Enabled(IDC_SO_NOT_INVINCIBLE);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(hpRule);
  EXPECT_TRUE(systemRule);
  EXPECT_EQ(1, cCmdStatusOpDialog::s_nLastLeftStatus) << "the last left status outlives the dialog";

  // "キャラID" with "定数": -99..99, a stored 500 shows and stores 99; -500 typed stays as typed
  // until the box is left (the range's minimum then), 120 shows 99 at once.
  cEdCommand id = Existing(kMoveStatus);
  id.m_vnParam.assign(18, 0);
  id.m_vnParam[4] = 5;
  id.m_vnParam[7] = 500;
  int shown = 0, typed = 0;
  EXPECT_EQ(1, Run(id, 0, [&]() {
              shown = ShownInt(IDC_SO_VALUE);
              Type(IDC_SO_VALUE, "-500");
              typed = ShownInt(IDC_SO_VALUE);
              Type(IDC_SO_VALUE, "120");
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(99, shown);
  EXPECT_EQ(-500, typed);
  EXPECT_EQ(99, id.m_vnParam[7]);

  // A system status keeps the whole range.
  cEdCommand system = Existing(kMoveStatus);
  system.m_vnParam.assign(18, 0);
  system.m_vnParam[3] = 2;
  system.m_vnParam[4] = 3;
  system.m_vnParam[7] = 500;
  EXPECT_EQ(1, Run(system, 0, [&]() {
              shown = ShownInt(IDC_SO_VALUE);
              Type(IDC_SO_VALUE, "-999999");
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(500, shown);
  EXPECT_EQ(-999999, system.m_vnParam[7]);
}

TEST_F(CommandDialogs, StatusOperationRenamesOnlyVariablesAndSavesNothing) {
  test::TempDir dir(true);
  CreateDirectoryA("data", nullptr);
  g_VarNames.assign(10, cEdVarName());
  for (int i = 1; i < 10; ++i) g_VarNames[static_cast<size_t>(i)].m_strName = "コモン" + std::to_string(i);
  cEdCommand op;
  bool noBox = false, beeped = false;
  std::string label;
  EXPECT_EQ(1, RunNew(op, kMoveStatus, [&]() {
              // A character variable has no name: nothing opens.
              SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_SO_LEFT_RENAME, BN_CLICKED), 0);
              noBox = cInstanceProc<cStringInputDialog>::s_lpInstance == nullptr;
              // A variable without a selection: a beep and nothing else.
              Select(IDC_SO_LEFT_KIND, 1);
              SendMessageA(Item(IDC_SO_LEFT_INDEX), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
              SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_SO_LEFT_RENAME, BN_CLICKED), 0);
              beeped = cInstanceProc<cStringInputDialog>::s_lpInstance == nullptr;
              // A common variable: renamed and relabelled, not saved.
              Select(IDC_SO_LEFT_INDEX, 3);
              AnswerNameBox("所持金", [&]() {
                label = ComboText(IDC_SO_LEFT_INDEX);
                Click(IDC_CMD_OK);
              });
              PostMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_SO_LEFT_RENAME, BN_CLICKED), 0);
            }));
  EXPECT_TRUE(noBox);
  EXPECT_TRUE(beeped);
  EXPECT_EQ("004 所持金", label);
  EXPECT_EQ("所持金", g_VarNames[4].m_strName);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(kVarNamesFile)) << "these buttons save nothing";
  EXPECT_EQ(1, op.m_vnParam[0]);
  EXPECT_EQ(4, op.m_vnParam[2]);
  g_VarNames.clear();
}

TEST_F(CommandDialogs, StatusOperation2RaisesTheValueToTheStatesMinimum) {
  cEdCommand op2 = Existing(kMoveStatus2);
  op2.m_vnParam = {0, 0, 0};
  int raised = -1, count = 0;
  std::string label, systemState;
  EXPECT_EQ(1, Run(op2, 0, [&]() {
              Select(IDC_SO2_STATE, 5);
              raised = op2.m_vnParam[2];
              label = ComboText(IDC_SO2_VALUE);
              count = ComboCount(IDC_SO2_VALUE);
              Select(IDC_SO2_OWNER, 2);
              systemState = ComboText(IDC_SO2_STATE);
              Select(IDC_SO2_OWNER, 0);
              Select(IDC_SO2_STATE, 5);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(1, raised) << "raised at once";
  EXPECT_EQ("しない", label);
  EXPECT_EQ(10, count);
  EXPECT_EQ("横スクロール", systemState);
  EXPECT_EQ((std::vector<int32_t>{0, 5, 1}), op2.m_vnParam);
}

}  // namespace
}  // namespace cmdtest
