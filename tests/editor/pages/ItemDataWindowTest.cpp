// The item data window on a fixture stage: the two pages' working copies, what OK stores from
// either page, page 2's enabling, the effect-command list with its limits and pastes, the flow
// command panel and the flow-operation dialog.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>

#include "../behaviour/ModalScript.h"
#include "RecordWindowFixture.h"
#include "SheetTestInput.h"
#include "editor/behaviour/CommandDialog.h"
#include "editor/pages/CharaPage4.h"
#include "editor/pages/DataWindows.h"
#include "editor/pages/FlowCommandPanel.h"
#include "editor/pages/FlowOperationDialog.h"
#include "editor/pages/ItemDataWindow.h"
#include "editor/stage/StageDocument.h"
#include "foundation/DialogSeam.h"
#include "model/Command.h"
#include "model/CommandVocabulary.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "resources/CommandDialogIds.h"
#include "resources/ItemWindowIds.h"
#include "resources/RecordPageIds.h"

namespace pagestest {
namespace {

using behaviour_test::Choose;
using behaviour_test::ModalScript;
using behaviour_test::PostClick;

class ItemDataWindowTest : public RecordWindowTest {
 protected:
  static cItemDataWindow& Window() { return *g_StageDocument.m_pItemDataWindow; }
  void ShowPage(int index) {
    SendMessageA(Sheet(), PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    Pump(50);
  }
  static std::vector<cEdCommand>& Commands() { return Window().m_lpPage2->m_Work.m_vCommand; }
  void Command(int id, int code = 1) {
    // The list's keys and menu commands act while the list has the focus.
    SetForegroundWindow(Sheet());
    SetFocus(GetDlgItem(Page(), IDC_IP_COMMANDS));
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, code), 0);
    Pump(20);
  }
  // The panel's window while it is shown; the innermost command dialog's while it runs.
  static HWND Panel() {
    cFlowCommandPanel* panel = g_pFlowCommandPanel;
    return panel && panel->m_hWnd && panel->m_bInitialised && IsWindowVisible(panel->m_hWnd) ? panel->m_hWnd : nullptr;
  }
  static HWND CommandDialog(WORD templateId) {
    cCommandDialog* dialog = g_pCommandDialog;
    return dialog && dialog->m_hWnd && dialog->m_bInitialised && dialog->m_wTemplateId == templateId ? dialog->m_hWnd
                                                                                                      : nullptr;
  }
  static cEdCommand GetItemCommand(int palette, int index) {
    cEdCommand command;
    command.m_cTable = kTableFlow;
    command.m_cKind = kFlowCmdGetItem;
    command.m_vnParam = {palette, index};
    return command;
  }
};

TEST_F(ItemDataWindowTest, PagesPassTheirCopiesAndOkOnPageTwoStoresBoth) {
  cScopedBoxAnswerer boxes;
  g_Stage.m_vPaletteItem[1].m_cInheritSource = kPaletteNone;
  OpenItem(kDataStagePalette, 1);
  char title[64] = "";
  GetWindowTextA(Sheet(), title, sizeof title);
  EXPECT_STREQ("アイテムデータ", title);
  EXPECT_FALSE(Visible(IDC_IP_UNUSED_INHERIT));
  EXPECT_EQ("si1", Text(IDC_IP_NAME));
  Type(IDC_IP_NAME, "renamed");
  Type(IDC_BP_GRAPHIC, "7");
  ShowPage(1);
  // Every bound control has its window in the templates (a missing one would show a box).
  EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
  for (int id : {1002, 1044, 1041, 1042, 1043, 1255, 1051, 1040, 1045, 1048, 1049, 1254, 1036, 1037, 1446, 1038, 1039,
                 1256, 1257, 1258, 1260, 11040, 1047, 1445, 1060, 1070, 1006, 1021, 1022, 1023, 1268, 1269, 1024, 1025,
                 1026, 1027, 1028, 1029, 1030, 1031})
    EXPECT_NE(nullptr, GetDlgItem(Window().m_lpPage1->m_hWnd, id)) << id;
  for (int id : {1266, 1265, 1177, 1131, 1095, 1068, 1070, 1069, 1060, 1006, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028})
    EXPECT_NE(nullptr, GetDlgItem(Window().m_lpPage2->m_hWnd, id)) << id;
  // Page 2's copy (and so its preview) holds page 1's graphic.
  EXPECT_EQ(7, Window().m_lpPage2->m_Work.m_sGraphic);
  // An item that inherits nothing: the five boxes are disabled.
  for (int id = 1024; id <= 1028; ++id) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Visible(IDC_RP_NEXT));
  EXPECT_EQ(10, static_cast<int>(SendMessageA(GetDlgItem(Page(), IDC_IP_GIANT), CB_GETCOUNT, 0, 0)));
  SelectCombo(IDC_IP_GIANT, 9);  // "×100"
  SelectCombo(IDC_IP_ACQUIRE, 2);
  ShowPage(0);
  EXPECT_EQ("renamed", Text(IDC_IP_NAME));
  EXPECT_EQ("7", Text(IDC_BP_GRAPHIC));
  ShowPage(1);
  Press(PSBTN_OK);
  ASSERT_FALSE(IsOpen());
  const cEdItem& stored = g_Stage.m_vPaletteItem[1];
  EXPECT_EQ("renamed", stored.m_strName);
  EXPECT_EQ(7, stored.m_sGraphic);
  EXPECT_EQ(10, stored.m_cGiant);
  EXPECT_EQ(kAcquireNever, stored.m_cAcquire);

  // "しない" is stored as 1; the default item has no arrows on either page.
  OpenItem(kDataDefault);
  ShowPage(1);
  EXPECT_FALSE(Visible(IDC_RP_NEXT));
  SelectCombo(IDC_IP_GIANT, 0);
  Press(PSBTN_OK);
  EXPECT_EQ(1, g_PrjOption.m_DefItem.m_cGiant);
}

// "←" and "→" clicked with the mouse on either page step through the stage palette's items 1
// and 2: the page shows the entry reached, so does the other page, and OK stores what was edited
// on the entry left behind.
TEST_F(ItemDataWindowTest, RealClicksOnTheArrowsOfEitherPageStepThroughThePalette) {
  const struct {
    int page;
    int id;                // a field of the page: the name edit or the giant state combo
    const char* edited;    // what the test makes of entry 1's field
    const char* entryTwo;  // what entry 2's field shows
    int otherId;           // a field of the other page
    const char* otherTwo;  // what it shows for entry 2
    const char* storedName;
    int storedGiant;  // entry 1 as OK stores it
  } cases[] = {
      {0, IDC_IP_NAME, "edited", "si2", IDC_IP_GIANT, "4", "edited", 1},
      {1, IDC_IP_GIANT, "9", "4", IDC_IP_NAME, "si2", "si1", 10},
  };
  auto field = [this](int id) { return id == IDC_IP_GIANT ? std::to_string(ComboPos(id)) : Text(id); };
  auto clickArrow = [this](int id, const char* reached) {
    SetForegroundWindow(Sheet());
    Pump(50);
    test::LeftClick(test::CentreOf(GetDlgItem(Page(), id)));
    return Pump([this, reached] { return Text(IDC_RP_ENTRY_NO) == reached; }, 2000);
  };
  g_Stage.m_vPaletteItem[2].m_cGiant = 5;  // "×25"
  const std::vector<cEdItem> palette = g_Stage.m_vPaletteItem;
  for (const auto& row : cases) {
    g_Stage.m_vPaletteItem = palette;
    OpenItem(kDataStagePalette, 1);
    ShowPage(row.page);
    EXPECT_TRUE(Enabled(IDC_RP_PREV)) << row.page;
    EXPECT_TRUE(Enabled(IDC_RP_NEXT)) << row.page;
    if (row.id == IDC_IP_GIANT)
      SelectCombo(row.id, std::stoi(row.edited));
    else
      Type(row.id, row.edited);
    EXPECT_TRUE(clickArrow(IDC_RP_NEXT, "No.2")) << row.page << ": " << Text(IDC_RP_ENTRY_NO);
    EXPECT_EQ(row.entryTwo, field(row.id)) << row.page;
    ShowPage(1 - row.page);
    EXPECT_EQ("No.2", Text(IDC_RP_ENTRY_NO)) << row.page;
    EXPECT_EQ(row.otherTwo, field(row.otherId)) << row.page;
    ShowPage(row.page);
    EXPECT_TRUE(clickArrow(IDC_RP_PREV, "No.1")) << row.page << ": " << Text(IDC_RP_ENTRY_NO);
    EXPECT_EQ(row.edited, field(row.id)) << row.page;
    Press(PSBTN_OK);
    ASSERT_FALSE(IsOpen());
    const cEdItem& stored = g_Stage.m_vPaletteItem[1];
    EXPECT_EQ(row.storedName, stored.m_strName) << row.page;
    EXPECT_EQ(row.storedGiant, stored.m_cGiant) << row.page;
    EXPECT_EQ(5, g_Stage.m_vPaletteItem[2].m_cGiant) << row.page;
  }
}

TEST_F(ItemDataWindowTest, SourceNoneClearsAllThirteenFlagsAndPageTwoFollowsTheSource) {
  cEdItem& entry = g_Stage.m_vPaletteItem[2];
  entry.m_cInheritSource = kPaletteCommon;
  entry.m_sInheritIndex = 1;
  entry.m_bbInherit.assign(kItemInheritGroups, 0);
  entry.m_bbInherit[kItemInheritSound] = 1;
  entry.m_bbInherit[kItemInheritName] = 1;
  OpenItem(kDataStagePalette, 2);
  ShowPage(1);
  EXPECT_TRUE(Enabled(1027));
  EXPECT_TRUE(Checked(1027));
  EXPECT_FALSE(Enabled(IDC_IP_SOUND));
  ShowPage(0);
  SelectCombo(IDC_RP_SOURCE, 0);
  ShowPage(1);
  EXPECT_FALSE(Checked(1027));
  EXPECT_FALSE(Enabled(1027));
  EXPECT_TRUE(Enabled(IDC_IP_SOUND));
  Press(PSBTN_OK);
  for (uint8_t flag : g_Stage.m_vPaletteItem[2].m_bbInherit) EXPECT_EQ(0, flag);
}

TEST_F(ItemDataWindowTest, CommandListLimitsPastesAndThePanel) {
  OpenItem(kDataStagePalette, 1);
  ShowPage(1);
  // A pasted command naming a stage palette item past the end is reset to entry 1.
  cCommandList& list = Window().m_lpPage2->m_Effects.m_cgCommandList.m_Ctrl;
  list.m_vClipboard = {GetItemCommand(1, 50)};
  test::ClickListRow(Page(), IDC_IP_COMMANDS, 0);
  Command(40007);
  ASSERT_EQ(1u, Commands().size());
  EXPECT_EQ(1, Commands()[0].m_vnParam[1]);
  // The row shows the command as the check left it, not as it was copied.
  std::string row(256, '\0');
  SendDlgItemMessageA(Page(), IDC_IP_COMMANDS, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&row[0]));
  row.resize(row.find('\0'));
  std::string pasted, copied;
  cItemPage2::FormatCommandLine(pasted, 0, &Commands()[0]);
  cEdCommand asCopied = GetItemCommand(1, 50);
  cItemPage2::FormatCommandLine(copied, 0, &asCopied);
  ASSERT_NE(pasted, copied);
  ASSERT_GE(row.size(), pasted.size());
  EXPECT_EQ(pasted, row.substr(row.size() - pasted.size())) << row;

  // An existing "アイテムの取得" opens dialog 268 at once; its Cancel ends the panel with 0.
  bool panelSeen = false;
  ModalScript edit;
  edit.When([&] { panelSeen |= Panel() != nullptr; return CommandDialog(IDD_CMD_GET_ITEM) != nullptr; },
            [&] { PostClick(CommandDialog(IDD_CMD_GET_ITEM), IDC_CMD_CANCEL); });
  test::ClickListRow(Page(), IDC_IP_COMMANDS, 0);
  Command(IDC_IP_COMMAND_EDIT, BN_CLICKED);
  EXPECT_TRUE(edit.Finished());
  EXPECT_FALSE(panelSeen);
  ASSERT_EQ(1u, Commands().size());

  // A new command: 21 buttons; "背景の変更" makes it flow kind 18 before dialog 240 runs; the
  // dialog's Cancel takes the new command back.
  int buttons = -1;
  int kindInDialog = -1;
  ModalScript insert;
  insert
      .When([] { return Panel() != nullptr; },
            [&] {
              buttons = 0;
              for (int id = IDC_PANEL_FIRST; id <= IDC_PANEL_LAST; ++id)
                if (HWND button = GetDlgItem(Panel(), id); button && IsWindowVisible(button)) ++buttons;
              behaviour_test::SaveShot(Panel(), "flow_command_panel");
              PostClick(Panel(), IDC_PANEL_FIRST + kFlowCmdBackground - 1);
            })
      .When([] { return CommandDialog(IDD_CMD_BACK) != nullptr; },
            [&] {
              kindInDialog = g_pCommandDialog->Command().m_cKind;
              PostClick(CommandDialog(IDD_CMD_BACK), IDC_CMD_CANCEL);
            });
  test::ClickListRow(Page(), IDC_IP_COMMANDS, 1);
  Command(IDC_IP_COMMAND_INSERT, BN_CLICKED);
  EXPECT_TRUE(insert.Finished());
  EXPECT_EQ(21, buttons);
  EXPECT_EQ(kFlowCmdBackground, kindInDialog);
  EXPECT_EQ(1u, Commands().size());

  // At 999 commands insert and paste only beep: no panel opens.
  Commands().resize(999, GetItemCommand(0, 1));
  list.FillList();
  test::ClickListRow(Page(), IDC_IP_COMMANDS, 0);
  Command(IDC_IP_COMMAND_INSERT, BN_CLICKED);
  Command(40007);
  EXPECT_EQ(999u, Commands().size());
  EXPECT_EQ(nullptr, g_pFlowCommandPanel);
  behaviour_test::SaveShot(Page(), "item_page2");
  ShowPage(0);
  behaviour_test::SaveShot(Page(), "item_page1");
}

TEST_F(ItemDataWindowTest, FlowOperationDialogEnablingAndFlowSettings) {
  OpenItem(kDataStagePalette, 1);
  ShowPage(1);
  std::string title;
  bool idOnAdd = true, settingsOnDelete = true, idOnChange = false;
  size_t flowsAfterSettings = 0;
  bool contextCleared = false, settingsDisabledMeanwhile = false;
  std::string pageTitle;
  ModalScript script;
  script.When([] { return Panel() != nullptr; }, [] { PostClick(Panel(), IDC_PANEL_FIRST); })
      .When([] { return CommandDialog(IDD_FLOW_OPERATION) != nullptr; },
            [&] {
              HWND dialog = CommandDialog(IDD_FLOW_OPERATION);
              char text[64] = "";
              GetWindowTextA(dialog, text, sizeof text);
              title = text;
              idOnAdd = behaviour_test::Enabled(dialog, IDC_FLOW_DELETE_ID);
              Choose(dialog, IDC_FLOW_OPERATION, 2);
              settingsOnDelete = behaviour_test::Enabled(dialog, IDC_FLOW_SETTINGS);
              Choose(dialog, IDC_FLOW_OPERATION, 1);
              idOnChange = behaviour_test::Enabled(dialog, IDC_FLOW_DELETE_ID);
              Choose(dialog, IDC_FLOW_DELETE_ID, 3);
              behaviour_test::SaveShot(dialog, "flow_operation");
              PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FLOW_SETTINGS, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_FLOW_SETTINGS)));
            })
      // "フローの設定" runs the behaviour page as the dialog "フローデータ" over the disabled
      // dialog; its Cancel leaves the command's flows as they were (one default flow).
      .When([] { return g_FlowSettings.lpPage && g_FlowSettings.lpPage->m_hWnd && IsWindowVisible(g_FlowSettings.lpPage->m_hWnd); },
            [&] {
              HWND page = g_FlowSettings.lpPage->m_hWnd;
              char text[64] = "";
              GetWindowTextA(page, text, sizeof text);
              pageTitle = text;
              settingsDisabledMeanwhile = !IsWindowEnabled(CommandDialog(IDD_FLOW_OPERATION));
              PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            })
      .When([] { return g_FlowSettings.lpFlows == nullptr && IsWindowEnabled(CommandDialog(IDD_FLOW_OPERATION)); },
            [&] {
              HWND dialog = CommandDialog(IDD_FLOW_OPERATION);
              flowsAfterSettings = g_pCommandDialog->Command().m_vFlow.size();
              contextCleared = true;
              PostClick(dialog, IDC_CMD_OK);
            });
  test::ClickListRow(Page(), IDC_IP_COMMANDS, 0);
  Command(IDC_IP_COMMAND_INSERT, BN_CLICKED);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ("フローの変更", title);
  EXPECT_FALSE(idOnAdd);
  EXPECT_FALSE(settingsOnDelete);
  EXPECT_TRUE(idOnChange);
  EXPECT_EQ(1u, flowsAfterSettings);
  EXPECT_TRUE(contextCleared);
  EXPECT_EQ("フローデータ", pageTitle);
  EXPECT_TRUE(settingsDisabledMeanwhile);
  ASSERT_EQ(1u, Commands().size());
  const cEdCommand& command = Commands()[0];
  EXPECT_EQ(kTableFlow, command.m_cTable);
  EXPECT_EQ(kFlowCmdChangeFlow, command.m_cKind);
  EXPECT_EQ(1, command.m_vnParam[0]);
  EXPECT_EQ(3, command.m_vnParam[1]);
  EXPECT_EQ(1u, command.m_vFlow.size());
}

TEST_F(ItemDataWindowTest, RunFlowCommandDialogWithoutAnItemWindowKeepsNothing) {
  cEdCommand command;
  ItemDialogParam<cEdCommand> param;
  param.lpElement = &command;
  param.bNewElement = 1;
  cFlowCommandPanel panel(IDD_FLOW_COMMAND_PANEL, &m_Opener, &param, &m_Manager, nullptr, 0);
  EXPECT_EQ(0, RunFlowCommandDialog(panel, IDD_CMD_GET_ITEM));
}

}  // namespace
}  // namespace pagestest
