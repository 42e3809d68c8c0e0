// The message command dialog through the command panel: its new values and the parallel flag
// from the pause, the erase box, the text's line rules under real keystrokes, and the renames of
// the variable look-ups.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CommandDialogFixture.h"
#include "TestSupport.h"
#include "editor/behaviour/MessageDialog.h"
#include "editor/framework/RecordFiles.h"
#include "foundation/DialogSeam.h"
#include "editor/model/VarNames.h"
#include "model/CommandVocabulary.h"
#include "model/Stage.h"
#include "resources/CommandDialogIds.h"
#include "resources/StatusMessageIds.h"

namespace cmdtest {
namespace {

// The controls the erase box disables.
const std::vector<int> kShownIds = {IDC_MSG_TEXT,     IDC_MSG_SHOW_VARS, IDC_MSG_AUTO_REFRESH, IDC_MSG_REFRESH,
                                    IDC_MSG_WINDOW,   IDC_MSG_POSITION,  IDC_MSG_X,            IDC_MSG_Y,
                                    IDC_MSG_OFFSET_X, IDC_MSG_OFFSET_Y,  IDC_MSG_KEEP_INSIDE,  IDC_MSG_FOLLOW,
                                    IDC_MSG_DURATION, IDC_MSG_TIME,      IDC_MSG_PAUSE};

std::vector<int> EnabledOf(const std::vector<int>& ids) {
  std::vector<int> enabled;
  for (int id : ids)
    if (Enabled(id)) enabled.push_back(id);
  return enabled;
}

TEST_F(CommandDialogs, MessageNewValuesAndThePauseFlag) {
  cEdCommand message;
  std::vector<int> missing, enabled;
  EXPECT_EQ(1, RunNew(message, kMoveMessage, [&]() {
              missing = MissingIds();
              enabled = EnabledOf(kShownIds);
              SaveShot(Dlg(), "message.bmp");
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ((std::vector<int>{IDC_MSG_TEXT, IDC_MSG_SHOW_VARS, IDC_MSG_WINDOW, IDC_MSG_POSITION, IDC_MSG_OFFSET_X,
                              IDC_MSG_OFFSET_Y, IDC_MSG_KEEP_INSIDE, IDC_MSG_DURATION}),
            enabled);
  EXPECT_EQ(0, message.m_sTime);
  EXPECT_EQ(0, message.m_cParallel) << "the advance key pauses";
  EXPECT_EQ("", message.m_strText);
  EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, 0, 1, 0, 30, 1, 0, 0, 0, 0, 0, 1, 0, 1}), message.m_vnParam);

  // Until the stage's end: no pause, so parallel; positions 7 and 8 open the coordinates; the
  // refresh interval needs both variable boxes.
  bool untilEnd = false, coords = false, refresh = false;
  EXPECT_EQ(1, Run(message, 0, [&]() {
              Select(IDC_MSG_DURATION, 1);
              untilEnd = !Checked(IDC_MSG_PAUSE) && !Enabled(IDC_MSG_PAUSE) && Enabled(IDC_MSG_FOLLOW) &&
                         !Enabled(IDC_MSG_TIME);
              Select(IDC_MSG_POSITION, 8);
              coords = Enabled(IDC_MSG_X) && Enabled(IDC_MSG_Y);
              SetCheck(IDC_MSG_SHOW_VARS, 1);
              SetCheck(IDC_MSG_AUTO_REFRESH, 1);
              refresh = Enabled(IDC_MSG_REFRESH);
              Click(IDC_CMD_OK);
            }));
  EXPECT_TRUE(untilEnd);
  EXPECT_TRUE(coords);
  EXPECT_TRUE(refresh);
  EXPECT_EQ(1, message.m_cParallel);
  EXPECT_EQ(0, message.m_vnParam[8]);
  EXPECT_EQ(1, message.m_vnParam[6]);

  // Timed: the pause box is the user's.
  EXPECT_EQ(1, Run(message, 0, [&]() {
              Select(IDC_MSG_DURATION, 2);
              SetCheck(IDC_MSG_PAUSE, 1);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(0, message.m_cParallel);
  EXPECT_EQ(1, message.m_vnParam[8]);
}

TEST_F(CommandDialogs, MessageEraseLeavesTheIdAndTheLookups) {
  cEdCommand message;
  std::vector<int> shown, others;
  bool id = true;
  EXPECT_EQ(0, RunNew(message, kMoveMessage, [&]() {
              SetCheck(IDC_MSG_ERASE, 1);
              shown = EnabledOf(kShownIds);
              id = Enabled(IDC_MSG_ID);
              SetCheck(IDC_MSG_USE_ID, 1);
              others = EnabledOf({IDC_MSG_ERASE, IDC_MSG_USE_ID, IDC_MSG_ID, IDC_MSG_COMMON, IDC_MSG_COMMON_RENAME,
                                  IDC_MSG_STAGE, IDC_MSG_STAGE_RENAME});
              Click(IDC_CMD_CANCEL);
            }));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(id) << "the ID only with its box";
  EXPECT_EQ(7u, others.size());
}

TEST_F(CommandDialogs, MessageTextBreaksThe40thCharacterAndRefusesThe30thLine) {
  cEdCommand message;
  std::string wrapped, full, late;
  const std::string line38 = std::string(37, 'a') + "\x82\xa0";  // 38 characters, one double-byte
  std::string lines29;
  for (int i = 0; i < 29; ++i) lines29 += (i ? "\r\n" : "") + std::string(3, 'x');
  EXPECT_EQ(1, RunNew(message, kMoveMessage, [&]() {
              const HWND edit = Item(IDC_MSG_TEXT);
              SetForegroundWindow(Dlg());
              SetFocus(edit);
              // Texts given as the program gives them, so that the edit knows them as its last state.
              cEditStrCtrl& text = static_cast<cCmdMessageDialog*>(g_pCommandDialog)->m_Text.m_Ctrl;
              text.SetText(line38.c_str());
              SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-2), -1);
              SendMessageA(edit, EM_SETSEL, 100, 100);
              test::PressKey('B');
              test::PressKey('C');
              test::PumpDialogUntil(Dlg(), [&] { return Text(edit).find('c') != std::string::npos; }, 3000);
              wrapped = Text(edit);
              text.SetText(lines29.c_str());
              SendMessageA(edit, EM_SETSEL, 1000, 1000);
              test::PressKey(VK_RETURN);
              test::PressKey('D');
              test::PumpDialogUntil(Dlg(), [&] { return Text(edit).find('d') != std::string::npos; }, 3000);
              full = Text(edit);
              test::PumpDialogUntil(Dlg(), nullptr, 300);
              late = Text(edit);
              Click(IDC_CMD_OK);
            }));
  EXPECT_EQ(line38 + "b\r\nc", wrapped);
  // The refused break leaves the text (the caret where the edit last knew it); "d" still goes in.
  std::string withoutD = full;
  const size_t d = withoutD.find('d');
  if (d != std::string::npos) withoutD.erase(d, 1);
  EXPECT_EQ(lines29, withoutD) << "no 30th line";
  EXPECT_EQ(full, late);
  EXPECT_EQ(full, message.m_strText);
}

// With the variable display on, OK refuses a tag the game would read from outside its table (the
// stage has S0-S254) with a box naming the tag; the dialog stays open and the command as it was.
// Tags the game leaves as written pass.
TEST_F(CommandDialogs, MessageTagsOutsideTheirTablesAreRefused) {
  const std::string range = " の番号が範囲外です！(#C1～#C255、#S1～#S254)";
  const struct {
    const char* text;
    int variables;
    std::string box;  // empty: accepted
  } rows[] = {
      {"残り #S254. 所持 #C255_3z.", 1, ""},
      {"#C1. と #S255. と #S256.", 1, "変数の表示 \"#S255.\"" + range},
      {"#s255_2", 1, "変数の表示 \"#s255_2\"" + range},
      {"#SC255.", 1, ""},   // C wins: common variable 255
      {"#S256.", 1, ""},    // past 255: shown as written
      {"#S0.", 1, ""},      // 0: shown as written
      {"#S255.", 0, ""},    // no variable display: plain text
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    cScopedBoxAnswerer boxes;
    cEdCommand message = Existing(kMoveMessage);
    message.m_strText = "前";
    bool stayed = false;
    const int result = Run(message, 0, [&]() {
      static_cast<cCmdMessageDialog*>(g_pCommandDialog)->m_Text.m_Ctrl.SetText(row.text);
      SetCheck(IDC_MSG_SHOW_VARS, row.variables);
      Click(IDC_CMD_OK);
      if (row.box.empty()) return;
      stayed = g_pCommandDialog->CtrlCount() > 0;
      Click(IDC_CMD_CANCEL);
    });
    if (row.box.empty()) {
      EXPECT_EQ(1, result);
      EXPECT_EQ(0, boxes.Count());
      EXPECT_EQ(row.text, message.m_strText);
    } else {
      EXPECT_EQ(0, result);
      EXPECT_TRUE(stayed);
      ASSERT_EQ(1, boxes.Count());
      EXPECT_EQ(row.box, boxes.LastText());
      EXPECT_EQ("前", message.m_strText);
    }
  }
}

TEST_F(CommandDialogs, MessageRenamesSaveCommonNamesAtOnce) {
  test::TempDir dir(true);
  CreateDirectoryA("data", nullptr);
  g_VarNames.assign(10, cEdVarName());
  for (int i = 1; i < 10; ++i) g_VarNames[static_cast<size_t>(i)].m_strName = "コモン" + std::to_string(i);
  g_Stage.m_vVarName.assign(5, cEdVarName());
  cEdCommand message;
  std::string common, stage;
  bool saved = false;
  EXPECT_EQ(0, RunNew(message, kMoveMessage, [&]() {
              Select(IDC_MSG_COMMON, 2);
              AnswerNameBox("所持金", [&]() {
                common = Text(Item(IDC_MSG_COMMON));
                std::vector<cEdVarName> names;
                saved = LoadListFile(names, kVarNamesFile) && names.size() == 10 && names[3].m_strName == "所持金";
                Select(IDC_MSG_STAGE, 0);
                AnswerNameBox("扉", [&]() {
                  stage = Text(Item(IDC_MSG_STAGE));
                  Click(IDC_CMD_CANCEL);
                });
                PostMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_MSG_STAGE_RENAME, BN_CLICKED), 0);
              });
              PostMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(IDC_MSG_COMMON_RENAME, BN_CLICKED), 0);
            }));
  EXPECT_EQ("003 所持金", common);
  EXPECT_TRUE(saved);
  EXPECT_EQ("001 扉", stage);
  std::vector<cEdVarName> names;
  ASSERT_TRUE(LoadListFile(names, kVarNamesFile));
  EXPECT_EQ("所持金", names[3].m_strName) << "kept after Cancel";
  EXPECT_EQ("扉", g_Stage.m_vVarName[1].m_strName);
  g_VarNames.clear();
  g_Stage.m_vVarName.clear();
}

}  // namespace
}  // namespace cmdtest
