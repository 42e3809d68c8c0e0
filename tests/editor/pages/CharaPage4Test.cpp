// The character behaviour page on the fixture stage: the flow list and the current flow's
// controls and lists, the trigger rules, the item dialogs of the three lists (buttons and
// Ctrl+I), the clipboards, the inheritance box, and the page run as the dialog "フローデータ".
#include <gtest/gtest.h>

#include <windows.h>
#include <prsht.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../behaviour/ModalScript.h"
#include "DialogLayout.h"
#include "RecordWindowFixture.h"
#include "SheetTestInput.h"
#include "editor/behaviour/CommandRules.h"
#include "editor/pages/CharaPage4.h"
#include "editor/pages/FlowLines.h"
#include "editor/stage/StageDocument.h"
#include "foundation/DialogSeam.h"
#include "model/Stage.h"
#include "resources/CommandDialogIds.h"

namespace pagestest {
namespace {

using behaviour_test::ModalScript;
using behaviour_test::PostClick;

// The inheritance test walks these ids twice: with the box 1024 off they must all be enabled, with
// it on all disabled. The box itself and the trigger note 1417 are left out, since neither follows
// that rule.
const WORD kFlowCtrls[] = {1066, 1067, 1082, 1468, 1089, 1097, 1096, 1416, 1083, 1084, 1085, 1086,
                           1087, 1088, 1091, 1092, 1093, 1094, 1081, 1433, 1068, 1070, 1069, 1095};

// Gives the flow as many wait commands as asked for and leaves every other field at its default,
// so a test sets only what it is about. The trigger is narrowed to a char, as the record stores
// it.
cEdFlow MakeFlow(const char* memo, int trigger, int commands) {
  cEdFlow flow;
  flow.m_strName = memo;
  flow.m_cTrigger = static_cast<char>(trigger);
  for (int i = 0; i < commands; ++i) {
    cEdCommand command;
    command.m_cKind = kMoveWait;
    flow.m_vCommand.push_back(command);
  }
  return flow;
}

class CharaPage4Test : public RecordWindowTest {
 protected:
  // Goes through the global window pointer, so it may be used only while the character window is
  // open. After OK or Cancel the tests look at the stage's records instead.
  static cCharaPage4& Page4() { return *g_StageDocument.m_pCharaDataWindow->m_lpPage4; }
  void OpenPage4(int entry) {
    OpenChara(kDataStagePalette, entry);
    ShowCharaPage(3);
  }
  std::string Row(int listId, int row) const {
    const HWND list = GetDlgItem(Page(), listId);
    char text[256] = "";
    // LB_GETTEXT is not told how large the buffer is, so the length is asked first. A row of 255
    // characters or more comes back as an empty string instead of overrunning the 256 bytes.
    if (SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0) < 255)
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
  }
  int Rows(int listId) const { return static_cast<int>(SendMessageA(GetDlgItem(Page(), listId), LB_GETCOUNT, 0, 0)); }
  // The row selected alone, as a click selects it.
  void SelectRow(int listId, int row) {
    test::ClickListRow(Page(), listId, row);
    Pump(10);
  }
  // A command of a list's accelerator or popup menu, given while the list has the focus.
  void ListCommand(int listId, WORD command) {
    SetFocus(GetDlgItem(Page(), listId));
    // The message has a zero high word, as a menu command has, and no control handle. Nothing in
    // it names the list, which is why the focus is set first.
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    Pump(10);
  }
};

TEST_F(CharaPage4Test, AnotherFlowShowsItsValuesAndListsAndCommandCountsFollowAtOnce) {
  cEdChara& chara = g_Stage.m_vPaletteChara[2];
  chara.m_vFlow = {MakeFlow("first", kTriggerAlways, 2), MakeFlow("second", kTriggerDeath, 0)};
  // The two flows differ in every value checked below, so a control still showing the first flow
  // after the change of row cannot pass by chance.
  chara.m_vFlow[0].m_vCond.resize(1);
  chara.m_vFlow[0].m_cGroup = 2;
  cEdFlow& second = chara.m_vFlow[1];
  second.m_cId = 2;
  second.m_cLeniency = 7;
  second.m_bHoldRepeat = 1;
  cEdKeyCond key;
  // Every key starts as not tested and only Z is set to pressed, so the row 1094 names Z alone.
  // The endless flag gives its "1～∞".
  key.m_vbKeys.assign(kKeyCount, kKeyNotTested);
  key.m_vbKeys[kKeyZ] = kKeyPressed;
  key.m_bEndless = 1;
  second.m_vKeyCond.push_back(key);
  OpenPage4(2);
  // A row is the flow's number, its command count and two marks: here the flow with a condition
  // shows "b" and the one with a key condition shows "B".
  EXPECT_EQ("1 ×2 b -", Row(1082, 0));
  EXPECT_EQ("2 ×0 - B", Row(1082, 1));
  EXPECT_EQ("first", Text(1468));
  EXPECT_EQ(2, Rows(1086));  // one condition and the new-entry row
  EXPECT_TRUE(Enabled(1097));

  SelectRow(1082, 1);
  EXPECT_EQ("second", Text(1468));
  EXPECT_EQ(kTriggerDeath, ComboPos(1089));
  EXPECT_EQ(2, ComboPos(1096));
  EXPECT_EQ(7, Number(1081));
  EXPECT_TRUE(Checked(1433));
  EXPECT_EQ(FlowTriggerNote(kTriggerDeath), Text(1417));
  // The second flow's trigger is not kTriggerAlways, so the group box is disabled and stands at 0.
  EXPECT_FALSE(Enabled(1097));
  EXPECT_EQ(0, ComboPos(1097));
  EXPECT_EQ(1, Rows(1086));
  EXPECT_EQ("1～∞ ： Z ", Row(1094, 0));
  // The flow has no commands, so the one row is the new-entry row.
  EXPECT_EQ(1, Rows(1095));

  // A command inserted through the panel (the wait's dialog confirmed) counts at once.
  SelectRow(1082, 0);
  SelectRow(1095, 0);
  ModalScript script;
  // The panel shows its buttons for a command without a kind; a command with one goes straight
  // to its kind's dialog.
  const auto dialogShown = [] {
    return g_pCommandDialog && g_pCommandDialog->m_hWnd && IsWindowVisible(g_pCommandDialog->m_hWnd);
  };
  // Two steps cover both ways the insertion can go. If the panel shows its buttons, the first step
  // picks a kind and the second confirms the dialog that follows. If the dialog comes at once, the
  // first step confirms it and the second has only to see the panel gone.
  script
      .When([=] { return dialogShown() || (g_pCommandPanel && g_pCommandPanel->m_hWnd &&
                                            IsWindowVisible(g_pCommandPanel->m_hWnd)); },
            [=] {
              if (dialogShown())
                PostClick(g_pCommandDialog->m_hWnd, IDC_CMD_OK);
              else
                PostClick(g_pCommandPanel->m_hWnd, CommandButtonId(1));
            })
      .When([=] { return dialogShown() || !g_pCommandPanel; },
            [=] {
              if (dialogShown()) PostClick(g_pCommandDialog->m_hWnd, IDC_CMD_OK);
            });
  Click(1068);
  Pump([&] { return script.Finished(); });
  EXPECT_FALSE(script.Stalled());
  EXPECT_EQ("1 ×3 b -", Row(1082, 0));

  // Editing the memo stores the flow; deleting down to one flow, then the last is refused.
  Type(1468, "renamed");
  // Two flows are there: deleting the second leaves one, and the same button on that last one must
  // leave the count at 1.
  SelectRow(1082, 1);
  Click(1067);
  EXPECT_EQ(1u, Page4().m_Lists.m_vWorkFlow.size());
  SelectRow(1082, 0);
  Click(1067);
  EXPECT_EQ(1u, Page4().m_Lists.m_vWorkFlow.size());
  Press(PSBTN_OK);
  ASSERT_EQ(1u, chara.m_vFlow.size());
  EXPECT_EQ("renamed", chara.m_vFlow[0].m_strName);
  // The two commands of MakeFlow and the inserted one, now in the stage's record: until OK the
  // edits were checked in the page's work list.
  EXPECT_EQ(3u, chara.m_vFlow[0].m_vCommand.size());
}

TEST_F(CharaPage4Test, TriggerShowsItsNoteAndOnlyAlwaysKeepsAGroup) {
  cEdChara& chara = g_Stage.m_vPaletteChara[3];
  chara.m_vFlow = {MakeFlow("one", kTriggerAlways, 0)};
  OpenPage4(3);
  // A group other than 0 is chosen first, so that the 0 expected under the other triggers is a
  // real change.
  SelectCombo(1097, 4);
  EXPECT_EQ(" ", Text(1417));
  struct Case {
    int trigger;
    bool group;
  };
  // Always comes last on purpose: the group box has to become enabled again after three triggers
  // that disabled it.
  for (const Case& c : {Case{kTriggerBeforeStage, false}, Case{kTriggerDamaged, false}, Case{kTriggerDeath, false},
                        Case{kTriggerAlways, true}}) {
    SelectCombo(1089, c.trigger);
    EXPECT_EQ(FlowTriggerNote(c.trigger), Text(1417)) << c.trigger;
    EXPECT_EQ(c.group, Enabled(1097)) << c.trigger;
    if (!c.group) {
      EXPECT_EQ(0, ComboPos(1097)) << c.trigger;
    }
  }
  // What the page shows is stored: the group went with the other trigger.
  SelectCombo(1089, kTriggerDeath);
  Press(PSBTN_OK);
  EXPECT_EQ(kTriggerDeath, chara.m_vFlow[0].m_cTrigger);
  EXPECT_EQ(0, chara.m_vFlow[0].m_cGroup);
}

TEST_F(CharaPage4Test, InsertCommandOfEachSubListOpensItsDialogAndCancelTakesTheRowBack) {
  cEdChara& chara = g_Stage.m_vPaletteChara[2];
  chara.m_vFlow = {MakeFlow("keys", kTriggerAlways, 1)};
  OpenPage4(2);
  struct Case {
    int list;
    WORD accel;
    std::function<bool()> live;
  };
  // Each row pairs a list and its insert command with the test that tells that its dialog is up.
  // The commands have no dialog class to ask for here, so the panel's window is looked at.
  const Case cases[] = {
      {1086, kCondInsertAccel, [] { return ModalScript::Live<cCondKindDialog>() != nullptr; }},
      {1094, kKeyCondInsertAccel, [] { return ModalScript::Live<cKeyCondDialog>() != nullptr; }},
      {1095, kCommandInsertAccel, [] { return g_pCommandPanel && g_pCommandPanel->m_hWnd && IsWindowVisible(g_pCommandPanel->m_hWnd); }},
  };
  for (const Case& c : cases) {
    const int before = Rows(c.list);
    // Stays -1 if the script's step never runs, which then fails the comparison with before + 1.
    int during = -1;
    ModalScript script;
    script.When(c.live, [&] {
      during = Rows(c.list);
      HWND dialog = GetForegroundWindow();
      // The panel, where there is one, is closed by its own handle; for the other two lists the
      // foreground window is taken as the dialog.
      if (g_pCommandPanel && g_pCommandPanel->m_hWnd) dialog = g_pCommandPanel->m_hWnd;
      PostMessageA(dialog, WM_CLOSE, 0, 0);
    });
    SelectRow(c.list, 0);
    // Ctrl+I of the list's table, as the list gives it to the page.
    ListCommand(c.list, c.accel);
    EXPECT_TRUE(Pump([&] { return script.Finished(); }, 5000)) << c.list;
    Pump(50);
    // The new row is in the list while the dialog is open and goes when it is closed. For the
    // commands, one command and the new-entry row make 2 rows, then 3, then 2 again.
    EXPECT_EQ(before + 1, during) << c.list;
    EXPECT_EQ(before, Rows(c.list)) << c.list;
  }
  EXPECT_EQ(1u, Page4().m_Lists.m_vWorkFlow[0].m_vCommand.size());
  Press(PSBTN_CANCEL);
}

TEST_F(CharaPage4Test, PastedFlowsLoseMissingPaletteRefsAndFlowConditionsStayOutOfAppearances) {
  // A flow copied on a stage with more characters: its summon names entry 40.
  cEdFlow copied = MakeFlow("copied", kTriggerAlways, 0);
  cEdCommand summon;
  summon.m_cKind = kMoveSummonChara;
  summon.m_pShot = std::make_shared<cEdShot>();
  summon.m_pShot->m_cSummonPalette = 1;
  summon.m_pShot->m_sSummonIndex = 40;
  copied.m_vCommand.push_back(summon);
  // The clipboard is filled directly, which stands for a copy made on another stage without having
  // to load one.
  g_StageDocument.m_vFlowClipboard = {copied};
  g_StageDocument.m_vCondClipboard.clear();
  cEdChara& chara = g_Stage.m_vPaletteChara[2];
  chara.m_vFlow = {MakeFlow("own", kTriggerAlways, 0)};
  chara.m_vFlow[0].m_vCond.resize(1);
  OpenPage4(2);
  ListCommand(1082, kFlowPasteMenu);
  ASSERT_EQ(2u, Page4().m_Lists.m_vWorkFlow.size());
  // The paste goes in before the selected row 0, so "own" with its condition moves to row 1, the
  // row selected below.
  EXPECT_EQ("copied", Page4().m_Lists.m_vWorkFlow[0].m_strName);
  // The reference to entry 40 has no target on this stage and comes back as 1.
  EXPECT_EQ(1, Page4().m_Lists.m_vWorkFlow[0].m_vCommand[0].m_pShot->m_sSummonIndex);
  // A condition copied in the flow goes to the flows' clipboard only.
  SelectRow(1082, 1);
  SelectRow(1086, 0);
  ListCommand(1086, 40104);
  // Cancel drops the pasted flow, but the clipboards belong to the stage document and outlive the
  // window.
  Press(PSBTN_CANCEL);
  EXPECT_EQ(1u, g_StageDocument.m_vFlowCondClipboard.size());
  EXPECT_TRUE(g_StageDocument.m_vCondClipboard.empty());

  cEdChara& other = g_Stage.m_vPaletteChara[3];
  other.m_vCond.clear();
  other.m_vFlow = {MakeFlow("other", kTriggerAlways, 0)};
  OpenChara(kDataStagePalette, 3);
  // At this point only the flows' clipboard holds a condition. A paste into list 1044 must
  // therefore bring nothing, while the one into 1086 after it adds the condition to the flow.
  ListCommand(1044, kFlowPasteMenu);
  ShowCharaPage(3);
  ListCommand(1086, 40105);
  Press(PSBTN_OK);
  EXPECT_TRUE(other.m_vCond.empty());
  EXPECT_EQ(1u, other.m_vFlow[0].m_vCond.size());
}

TEST_F(CharaPage4Test, InheritingTheFlowsDisablesEveryFlowControlAndShowsTheParents) {
  g_Stage.m_vPaletteChara[1].m_vFlow = {MakeFlow("parent", kTriggerAlways, 1), MakeFlow("parent 2", 3, 0)};
  // Placed characters are found by one number, made of 6 and of 3 shifted left by the stage's
  // m_nShift.
  cEdChara& chara = *g_Stage.m_vChara.Find(6 + (3 << g_Stage.m_nShift));
  chara.m_cInheritSource = kPaletteStage;
  chara.m_sInheritIndex = 1;
  // No group inherits at the start, so the flow controls are enabled first and the change comes
  // from the box alone.
  chara.m_bbInherit.assign(kCharaInheritGroups, 0);
  chara.m_vFlow = {MakeFlow("own", kTriggerAlways, 0)};
  OpenChara(kDataPlaced);
  ShowCharaPage(3);
  EXPECT_TRUE(Enabled(1024));
  for (WORD id : kFlowCtrls) EXPECT_TRUE(Enabled(id)) << id;
  cScopedBoxAnswerer yes(IDYES);  // the own flow goes
  SetCheck(1024, true);
  EXPECT_EQ(1, yes.Count());
  for (WORD id : kFlowCtrls) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ("parent", Text(1468));
  EXPECT_EQ("1 ×1 - -", Row(1082, 0));
  EXPECT_EQ(2u, Page4().m_Lists.m_vWorkFlow.size());
  Press(PSBTN_OK);
  // Looked up again after OK, so the check does not depend on the earlier reference still naming
  // the stored character.
  const cEdChara& placed = *g_Stage.m_vChara.Find(6 + (3 << g_Stage.m_nShift));
  EXPECT_EQ("parent", placed.m_vFlow[0].m_strName);
}

TEST_F(CharaPage4Test, DialogUseEditsACommandsFlowsAndOnlyOkWritesThem) {
  std::vector<cEdFlow> flows;  // empty: the dialog gives it one flow
  struct Run {
    int operation;
    int ok;
  };
  // The cancelled run goes first: it must leave the one flow added to the empty vector without a
  // name. The second run then starts from that flow and its OK stores "changed".
  for (const Run& run : {Run{1, 0}, Run{0, 1}}) {
    std::string title;
    // The starting values of hidden, okShown and layout fail the checks below, so a script that
    // never reached the dialog cannot pass.
    bool idEnabled = true, hidden = false, okShown = false;
    std::vector<std::string> layout = {"not shown"};
    ModalScript script;
    script.When([] { return g_FlowSettings.lpPage && g_FlowSettings.lpPage->m_hWnd &&
                            IsWindowVisible(g_FlowSettings.lpPage->m_hWnd); },
                [&] {
                  const HWND dialog = g_FlowSettings.lpPage->m_hWnd;
                  char text[64] = "";
                  GetWindowTextA(dialog, text, sizeof text);
                  title = text;
                  idEnabled = IsWindowEnabled(GetDlgItem(dialog, 1096)) != FALSE;
                  hidden = true;
                  // One visible control of the five turns the result false for good. A control
                  // missing from the dialog counts as hidden too, since IsWindowVisible gives
                  // FALSE for a null window.
                  for (int id : {1023, 1021, 1022, 1060, 1024})
                    hidden = hidden && !IsWindowVisible(GetDlgItem(dialog, id));
                  okShown = IsWindowVisible(GetDlgItem(dialog, 1000)) && IsWindowVisible(GetDlgItem(dialog, 1001));
                  layout = test::LayoutProblems(dialog);
                  SetWindowTextA(GetDlgItem(dialog, 1468), "changed");
                  // The change notice is sent by hand, so the page takes the text whether or not
                  // the edit reports a text set from code.
                  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1468, EN_CHANGE),
                               reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1468)));
                  behaviour_test::SaveShot(dialog, "flow_data_dialog");
                  // Posted, not sent: the step returns first, and the dialog then ends from its
                  // own loop.
                  PostClick(dialog, run.ok ? 1000 : 1001);
                });
    const int result = RunFlowDataDialog(&m_Opener, &m_Manager, &flows, run.operation, 2);
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(run.ok, result);
    EXPECT_EQ("フローデータ", title);
    EXPECT_EQ(run.operation != 1, idEnabled);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(okShown);
    EXPECT_EQ(std::vector<std::string>{}, layout);
    ASSERT_EQ(1u, flows.size());
    EXPECT_EQ(run.ok ? "changed" : "", flows[0].m_strName);
    // The dialog's global settings must not keep pointing at the caller's vector once the call is
    // over.
    EXPECT_EQ(nullptr, g_FlowSettings.lpFlows);
  }
}

}  // namespace
}  // namespace pagestest
