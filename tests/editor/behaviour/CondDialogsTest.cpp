// The condition chooser, the condition dialogs and the key-condition dialog from the editor's
// templates, run modally while a script works their controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModalScript.h"
#include "TestSupport.h"
#include "editor/behaviour/CondHost.h"
#include "editor/behaviour/CondKindDialog.h"
#include "editor/behaviour/KeyCondDialog.h"
#include "editor/behaviour/StatusCondDialog.h"
#include "editor/framework/RecordFiles.h"
#include "editor/framework/StringInputDialog.h"
#include "editor/framework/VarRename.h"
#include "editor/model/VarNames.h"
#include "editor/stage/StageDocument.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "foundation/WindowTestSupport.h"
#include "model/Stage.h"
#include "resources/CondDialogIds.h"
#include "resources/SharedDialogIds.h"

namespace behaviour_test {
namespace {

// The host that TestHost hands out by value whenever the dialogs ask for it. A test changes nKind
// here before calling Run to pose as a different kind of data window.
cCondHost s_Host;
cCondHost TestHost() { return s_Host; }

// The page that owns a condition list: counts the redraws the chooser asks for.
class ListPage : public test::TopWindowOf<31> {
 public:
  // Only the count matters: a test can tell that the chooser asked for a redraw without the page
  // having a real list.
  void RedrawList() override { ++m_nRedraws; }
  int m_nRedraws = 0;
};

// Slot 0 keeps an empty name because variable numbers start at 1. Names("コモン", 10) gives ten
// entries, with コモン1 to コモン9 in slots 1 to 9, so 10 is the first number past the end.
std::vector<cEdVarName> Names(const char* stem, int count) {
  std::vector<cEdVarName> names(static_cast<size_t>(count));
  for (int i = 1; i < count; ++i) names[static_cast<size_t>(i)].m_strName = stem + std::to_string(i);
  return names;
}

// Gives each test a real parent window, ten-slot name lists and a character data window as host.
// The dialogs read these through globals, so SetUp resets them before every test and nothing
// carries over from the one before.
class CondDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCondHostQuery(&TestHost);
    s_Host = cCondHost();
    s_Host.nKind = kCondHostChara;
    ASSERT_TRUE(m_Page.Create("page"));
    g_VarNames = Names("コモン", 10);
    g_Stage.m_vVarName = Names("ステージ", 10);
    // Layer 0 does not allow distance conditions by itself, so in these tests only the flag passed
    // to Run, or a layer set later, can enable them.
    g_StageDocument.m_nEditLayer = 0;
    // This static outlives the dialog and is written when a status condition is confirmed. Without
    // the reset, the first selection would depend on which test ran earlier.
    cStatusCondDialog::s_nLastLeftStatus = -1;
  }
  // Takes the host query away again and empties both name lists, so code outside this fixture does
  // not see test names.
  void TearDown() override {
    SetCondHostQuery(nullptr);
    g_VarNames.clear();
    g_Stage.m_vVarName.clear();
  }

  // Runs the chooser on `cond`, which is edited in place through lpElement. DoModal blocks until
  // the chooser ends, so the caller must set up its ModalScript first. The result is 1 when the
  // kind's dialog is confirmed, and 0 when it is cancelled, the chooser is closed or no dialog can
  // open.
  int Run(cEdCond& cond, int isNew, int allowDistance = 1) {
    cCondParams params;
    params.lpElement = &cond;
    params.bNewElement = isNew;
    params.bAllowDistance = allowDistance;
    cCondKindDialog chooser(IDD_COND_KIND, &m_Page, &params, &m_Manager, nullptr, 0);
    return chooser.DoModal(0);
  }
  // Key conditions have no kinds, so their dialog is run directly, without the chooser. As in Run,
  // `key` is edited in place and the script must exist beforehand.
  int RunKey(cEdKeyCond& key) {
    ItemDialogParam<cEdKeyCond> params;
    params.lpElement = &key;
    cKeyCondDialog dialog(IDD_KEY_COND, &m_Page, &params, &m_Manager, nullptr, 0);
    return dialog.DoModal(0);
  }

  ListPage m_Page;
  cModelessManager m_Manager;
};

template <class D>
std::function<bool()> IsLive() {
  // The lookup happens each time the script evaluates the condition, not when the step is
  // registered, at which point the dialog does not exist yet.
  return [] { return ModalScript::Live<D>() != nullptr; };
}
template <class D>
HWND Dlg() {
  // Null while no D is open. Steps registered with IsLive<D> can use the result directly; other
  // conditions have to test it first, as RenameThrough does.
  return ModalScript::Live<D>();
}

// ---------------------------------------------------------------------------------------------
// The chooser

TEST_F(CondDialogsTest, AnExistingConditionOpensItsKindsDialogAtOnce) {
  cEdCond cond;
  cond.m_cKind = kCondStatus;
  // Starts as true so that the final check fails if the step never ran.
  bool chooserShown = true;
  ModalScript script;
  script.When(IsLive<cStatusCondDialog>(), [&] {
    // The chooser's instance still exists while the status dialog is open, because its DoModal has
    // not returned; it just must not be visible.
    chooserShown = IsWindowVisible(cInstanceProc<cCondKindDialog>::s_lpInstance->m_hWnd) != FALSE;
    PostClick(Dlg<cStatusCondDialog>(), IDC_COND_CANCEL);
  });
  EXPECT_EQ(0, Run(cond, 0));
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(script.Stalled());
  EXPECT_FALSE(chooserShown);
  EXPECT_EQ(kCondStatus, cond.m_cKind);
  // The dialog was cancelled, yet the page is still asked to redraw.
  EXPECT_GT(m_Page.m_nRedraws, 0);
}

// A condition of no kind, and one whose kind lies past the table (a damaged file), get the
// buttons, captioned with the kind names.
TEST_F(CondDialogsTest, AConditionWithoutAKnownKindShowsTheButtons) {
  // The known kinds run from 1 to 7. 0 means none, 9 lies above the table and -2 below it, so both
  // ends of the range check are covered.
  for (int kind : {0, 9, -2}) {
    cEdCond cond;
    cond.m_cKind = static_cast<char>(kind);
    std::vector<std::string> captions;
    ModalScript script;
    script.When(IsLive<cCondKindDialog>(), [&] {
      const HWND chooser = Dlg<cCondKindDialog>();
      // Relies on the seven button ids being consecutive and in the order of the kinds.
      for (int id = IDC_CK_COMVAR; id <= IDC_CK_DISTANCE; ++id) captions.push_back(Text(chooser, id));
      SaveShot(chooser, "170");
      // Posted rather than sent, so the step returns before the chooser handles the close.
      PostMessageA(chooser, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(0, Run(cond, 0)) << kind;
    EXPECT_FALSE(script.Stalled()) << kind;
    EXPECT_EQ((std::vector<std::string>{"コモン変数条件", "ステージ変数条件", "キャラ変数条件", "ステータス条件",
                                        "ステータス条件2", "ステータス条件3", "距離条件"}),
              captions)
        << kind;
    // Closing the chooser must leave even an unknown kind as it was, so merely looking at a
    // damaged entry does not alter it.
    EXPECT_EQ(kind, cond.m_cKind);
  }
}

TEST_F(CondDialogsTest, DistanceConditionsNeedTheFlagOrTheCharacterLayer) {
  struct Case {
    int allow;
    int layer;
    bool enabled;
  };
  // Either the flag or layer 1 is enough. The row with layer 2 shows that the test is for that one
  // layer and not for any nonzero value.
  for (const Case& row : {Case{0, 0, false}, Case{0, 2, false}, Case{0, 1, true}, Case{1, 0, true}}) {
    g_StageDocument.m_nEditLayer = row.layer;
    cEdCond cond;
    // Starts as the opposite of the expected value, so a step that never ran cannot pass.
    bool enabled = !row.enabled;
    ModalScript script;
    script.When(IsLive<cCondKindDialog>(), [&] {
      enabled = Enabled(Dlg<cCondKindDialog>(), IDC_CK_DISTANCE);
      PostMessageA(Dlg<cCondKindDialog>(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(0, Run(cond, 1, row.allow));
    EXPECT_EQ(row.enabled, enabled) << row.allow << "/" << row.layer;
  }
}

// The kind is written before its dialog runs; the chooser ends with the dialog's result.
TEST_F(CondDialogsTest, ANewConditionTakesTheKindAndEndsWithItsDialog) {
  cEdCond cancelled;
  ModalScript first;
  first.When(IsLive<cCondKindDialog>(), [] { PostClick(Dlg<cCondKindDialog>(), IDC_CK_COMVAR); })
      .When(IsLive<cComVarCondDialog>(), [] { PostClick(Dlg<cComVarCondDialog>(), IDC_COND_CANCEL); });
  EXPECT_EQ(0, Run(cancelled, 1));
  EXPECT_TRUE(first.Finished());
  // The kind stays written although the dialog was cancelled. Only the result 0 tells the caller
  // that the new entry is not wanted.
  EXPECT_EQ(kCondCommonVar, cancelled.m_cKind);

  cEdCond distance;
  std::string shown;
  // -1 matches neither expected limit, so a step that did not read them is noticed.
  int low = -1, high = -1;
  ModalScript second;
  second.When(IsLive<cCondKindDialog>(), [] { PostClick(Dlg<cCondKindDialog>(), IDC_CK_DISTANCE); })
      .When(IsLive<cDistCondDialog>(), [&] {
        const HWND d = Dlg<cDistCondDialog>();
        shown = Text(d, IDC_DC_DISTANCE);
        // Reads the limits from the live edit control, since the range is not visible in the
        // window's text.
        cEditValCtrl<int32_t>* edit = FindCtrl(cInstanceProc<cDistCondDialog>::s_lpInstance->m_Values, IDC_DC_DISTANCE);
        low = edit->m_Min;
        high = edit->m_Max;
        Choose(d, IDC_DC_DIRECTION, 6);
        // 55 is above the maximum of 40, so the condition ends up with 40 and not with what was
        // typed.
        SetText(d, IDC_DC_DISTANCE, "55");
        PostClick(d, IDC_COND_OK);
      });
  EXPECT_EQ(1, Run(distance, 1));
  EXPECT_EQ("10", shown);
  EXPECT_EQ(0, low);
  EXPECT_EQ(40, high);
  EXPECT_EQ(kCondDistance, distance.m_cKind);
  EXPECT_EQ(40, distance.m_nValue);
  EXPECT_EQ(6, distance.m_cDistShape);
}

// No data window: nothing opens and the chooser ends with 0, so the list drops the new entry.
TEST_F(CondDialogsTest, WithoutADataWindowNoDialogOpens) {
  s_Host.nKind = kCondHostNone;
  cEdCond cond;
  ModalScript script;
  // There is no step for a status dialog, so if one opened nothing here would answer it. The
  // chooser has to end by itself after the click.
  script.When(IsLive<cCondKindDialog>(), [] { PostClick(Dlg<cCondKindDialog>(), IDC_CK_STATUS); });
  EXPECT_EQ(0, Run(cond, 1));
  EXPECT_TRUE(script.Finished());
  // The kind is written before the host is looked at, so it is set even though no dialog followed.
  EXPECT_EQ(kCondStatus, cond.m_cKind);
  EXPECT_EQ(nullptr, cInstanceProc<cStatusCondDialog>::s_lpInstance);
}

// ---------------------------------------------------------------------------------------------
// Status conditions

TEST_F(CondDialogsTest, StatusConditionEnablesBySourceAndStatus) {
  cEdCond cond;
  cond.m_cKind = kCondStatus;
  cond.m_sNumber = 1;
  ModalScript script;
  script.When(IsLive<cStatusCondDialog>(), [&] {
    const HWND d = Dlg<cStatusCondDialog>();
    // Refers to the live dialog and is valid only inside this step, while the dialog is open.
    cStatusCondDialog& dialog = *cInstanceProc<cStatusCondDialog>::s_lpInstance;
    SaveShot(d, "269");
    // The character-variable status: its index lists the character variables, no rename.
    EXPECT_TRUE(Enabled(d, IDC_SC_INDEX));
    EXPECT_FALSE(Enabled(d, IDC_SC_RENAME));
    EXPECT_EQ(8, ComboCount(d, IDC_SC_INDEX));
    // List positions start at 0 and variable numbers at 1, so position 0 shows number 1. Character
    // variables are listed without padding, while common and stage variables get three digits, as
    // in "001".
    EXPECT_EQ("1 キャラ変数-1", ComboLabel(d, IDC_SC_INDEX, 0));
    EXPECT_EQ("8 キャラ変数-8", ComboLabel(d, IDC_SC_INDEX, 7));
    // A variable on the left.
    Choose(d, IDC_SC_LEFT_SOURCE, 1);
    EXPECT_FALSE(Enabled(d, IDC_SC_SUBJECT));
    EXPECT_FALSE(Enabled(d, IDC_SC_ITEM));
    EXPECT_TRUE(Enabled(d, IDC_SC_LEFT_TABLE));
    EXPECT_TRUE(Enabled(d, IDC_SC_INDEX));
    EXPECT_TRUE(Enabled(d, IDC_SC_RENAME));
    EXPECT_EQ("001 コモン1", ComboLabel(d, IDC_SC_INDEX, 0));
    Choose(d, IDC_SC_LEFT_TABLE, 1);
    EXPECT_EQ("002 ステージ2", ComboLabel(d, IDC_SC_INDEX, 1));
    Choose(d, IDC_SC_LEFT_SOURCE, 0);
    EXPECT_TRUE(Enabled(d, IDC_SC_SUBJECT));
    // HP offers the percentage; キャラID limits the constant and takes the percentage away.
    Choose(d, IDC_SC_ITEM, 1);
    EXPECT_FALSE(Enabled(d, IDC_SC_INDEX));
    EXPECT_TRUE(Enabled(d, IDC_SC_PERCENT));
    // BM_SETCHECK only changes the box and sends no click notification. The box found unchecked
    // further down was therefore cleared by the change of item.
    SendDlgItemMessageA(d, IDC_SC_PERCENT, BM_SETCHECK, BST_CHECKED, 0);
    SetText(d, IDC_SC_VALUE, "500");
    Choose(d, IDC_SC_ITEM, 5);
    // Item 5 narrows the range to -99..99, and the 500 typed under item 1 is cut to 99 at once.
    // The text must follow the new limits, not just the limits themselves.
    cEditValCtrl<int32_t>* value = FindCtrl(dialog.m_Values, IDC_SC_VALUE);
    EXPECT_EQ(-99, value->m_Min);
    EXPECT_EQ(99, value->m_Max);
    EXPECT_EQ("99", Text(d, IDC_SC_VALUE));
    EXPECT_FALSE(Enabled(d, IDC_SC_PERCENT));
    EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageA(d, IDC_SC_PERCENT, BM_GETCHECK, 0, 0));
    Choose(d, IDC_SC_ITEM, 1);
    // The percentage can be chosen again, but the earlier check mark does not come back: the
    // condition is stored with m_bPercent 0.
    EXPECT_TRUE(Enabled(d, IDC_SC_PERCENT));
    // The system's statuses.
    Choose(d, IDC_SC_SUBJECT, 2);
    EXPECT_EQ(5, ComboCount(d, IDC_SC_ITEM));
    EXPECT_EQ("時間", ComboLabel(d, IDC_SC_ITEM, 0));
    Choose(d, IDC_SC_SUBJECT, 0);
    // The right side by its source.
    struct Right {
      int source;
      // The operands this source leaves enabled. Each of the others in `operands` must be
      // disabled, so a control left on from the previous source is caught too.
      std::vector<int> enabled;
    };
    const std::vector<int> operands = {IDC_SC_VALUE,      IDC_SC_RAND_LOW,   IDC_SC_RAND_HIGH,
                                       IDC_SC_RIGHT_SUBJECT, IDC_SC_RIGHT_ITEM, IDC_SC_RIGHT_TABLE};
    // Source 0 comes last on purpose: OK is pressed after the loop, and the checks on `cond`
    // expect a constant on the right.
    for (const Right& right : {Right{1, {IDC_SC_RAND_LOW, IDC_SC_RAND_HIGH}},
                               Right{2, {IDC_SC_RIGHT_SUBJECT, IDC_SC_RIGHT_ITEM}}, Right{3, {IDC_SC_RIGHT_TABLE}},
                               Right{0, {IDC_SC_VALUE}}}) {
      Choose(d, IDC_SC_RIGHT_SOURCE, right.source);
      for (int id : operands) {
        const bool expected = std::find(right.enabled.begin(), right.enabled.end(), id) != right.enabled.end();
        EXPECT_EQ(expected, Enabled(d, id)) << "source " << right.source << " control " << id;
      }
      // The index and rename controls are checked apart from `operands`. A status on the right
      // offers an index without a rename, just as on the left, while a variable offers both.
      if (right.source == 2) {
        EXPECT_TRUE(Enabled(d, IDC_SC_RIGHT_INDEX));
        EXPECT_FALSE(Enabled(d, IDC_SC_RIGHT_RENAME));
      }
      if (right.source == 3) {
        EXPECT_TRUE(Enabled(d, IDC_SC_RIGHT_INDEX));
        EXPECT_TRUE(Enabled(d, IDC_SC_RIGHT_RENAME));
      }
    }
    PostClick(d, IDC_COND_OK);
  });
  EXPECT_EQ(1, Run(cond, 0));
  EXPECT_FALSE(script.Stalled());
  // Traces the steps above: right source 0, left item 1, and the 500 that was cut to 99 and stayed
  // 99 after item 1 was chosen again. The detour through subject 2 did not change the stored item.
  EXPECT_EQ(0, cond.m_cOperandType);
  EXPECT_EQ(1, cond.m_cIndex);
  EXPECT_EQ(99, cond.m_nValue);
  EXPECT_EQ(0, cond.m_bPercent);
  // The last left status is remembered for the next opening.
  EXPECT_EQ(1, cStatusCondDialog::s_nLastLeftStatus);
}

TEST_F(CondDialogsTest, StateConditionListsTheStatesOfTheSubject) {
  cEdCond cond;
  cond.m_cKind = kCondState;
  cond.m_cIndex = 1;
  ModalScript script;
  script.When(IsLive<cStatusCond2Dialog>(), [&] {
    const HWND d = Dlg<cStatusCond2Dialog>();
    SaveShot(d, "274");
    EXPECT_EQ(6, ComboCount(d, IDC_S2_ITEM));
    EXPECT_EQ("透明", ComboLabel(d, IDC_S2_ITEM, 0));
    // Subject 2 has its own two states, and the value list changes with them. Going back to
    // subject 0 must rebuild the six states rather than keep the short list.
    Choose(d, IDC_S2_SUBJECT, 2);
    EXPECT_EQ(2, ComboCount(d, IDC_S2_ITEM));
    EXPECT_EQ("横スクロール", ComboLabel(d, IDC_S2_ITEM, 0));
    EXPECT_EQ("縦スクロール", ComboLabel(d, IDC_S2_ITEM, 1));
    EXPECT_EQ("オートスクロール", ComboLabel(d, IDC_S2_VALUE, 1));
    Choose(d, IDC_S2_SUBJECT, 0);
    EXPECT_EQ(6, ComboCount(d, IDC_S2_ITEM));
    // 巨大化 starts at 1 ("しない"): the shown value is raised to it.
    Choose(d, IDC_S2_ITEM, 4);
    EXPECT_EQ(10, ComboCount(d, IDC_S2_VALUE));
    EXPECT_EQ("しない", ComboLabel(d, IDC_S2_VALUE, 0));
    EXPECT_EQ(0, ComboSel(d, IDC_S2_VALUE));
    PostClick(d, IDC_COND_OK);
  });
  EXPECT_EQ(1, Run(cond, 0));
  EXPECT_FALSE(script.Stalled());
  EXPECT_EQ(0, cond.m_cSubject);
  // States are stored counting from 1, so list position 4 becomes 5.
  EXPECT_EQ(5, cond.m_cIndex);
  // For this state the value list itself starts at 1, so the selected position 0 is stored as 1.
  // Storing the bare position would give a value the list does not offer.
  EXPECT_EQ(1, cond.m_sNumber);
}

// ---------------------------------------------------------------------------------------------
// Renames

// The "_" button of dialog D renames the variable selected in `combo` to `name`; once the combo
// shows `label` at `position`, `then` runs and the dialog's `finish` button is pressed.
template <class D>
void RenameThrough(ModalScript& script, int combo, const char* name, int position, std::string label, int finish,
                   std::function<void()> then) {
  // Three steps in sequence: press the rename button, answer the name prompt, then wait for the
  // combo. The last step waits for the new label because D stays open behind the prompt, so D
  // being live would not show that the rename is done.
  script.When(IsLive<D>(), [] { PostClick(Dlg<D>(), IDC_VC_RENAME); })
      .When(IsLive<cStringInputDialog>(),
            [name] {
              // `name` is captured as a bare pointer and must outlive the modal run; the callers
              // pass literals. `label`, by contrast, is copied.
              SetText(Dlg<cStringInputDialog>(), IDC_INPUT_EDIT, name);
              PostClick(Dlg<cStringInputDialog>(), IDC_INPUT_OK);
            })
      .When([=] { return Dlg<D>() && ComboLabel(Dlg<D>(), combo, position) == label; },
            [=] {
              // Runs before the finish button is pressed, so `then` sees what the rename alone has
              // done, without the effect of OK or Cancel.
              then();
              PostClick(Dlg<D>(), finish);
            });
}

TEST_F(CondDialogsTest, RenamingACommonVariableSavesTheNamesAtOnce) {
  test::TempDir dir(true);
  // The save needs this folder; AFailedImmediateSaveNamesTheFile shows what happens without it.
  CreateDirectoryA("data", nullptr);
  cEdCond cond;
  cond.m_cKind = kCondCommonVar;
  cond.m_sNumber = 3;
  bool savedWhileOpen = false;
  ModalScript script;
  // Variable 3 sits at list position 2. The dialog is finished with Cancel, so the saved file and
  // the kept name can only come from the rename itself and not from confirming the condition.
  RenameThrough<cComVarCondDialog>(script, IDC_VC_COMMON_INDEX, "所持金", 2, "003 所持金", IDC_COND_CANCEL, [&] {
    std::vector<cEdVarName> saved;
    // Read back while the condition dialog is still open. The file holds all ten slots, including
    // the empty slot 0, so the index into it equals the variable number.
    savedWhileOpen = LoadListFile(saved, kVarNamesFile) && saved.size() == 10 && saved[3].m_strName == "所持金";
  });
  EXPECT_EQ(0, Run(cond, 0));
  EXPECT_FALSE(script.Stalled());
  EXPECT_TRUE(savedWhileOpen);
  EXPECT_EQ("所持金", g_VarNames[3].m_strName);
}

TEST_F(CondDialogsTest, RenamingAStageVariableStaysInMemory) {
  test::TempDir dir(true);
  // The folder is created here as well, so that a missing names file means nothing was saved
  // rather than that a save failed.
  CreateDirectoryA("data", nullptr);
  cEdCond cond;
  cond.m_cKind = kCondStageVar;
  cond.m_sNumber = 2;
  ModalScript script;
  RenameThrough<cStgVarCondDialog>(script, IDC_VC_STAGE_INDEX, "扉", 1, "002 扉", IDC_COND_OK, [] {});
  EXPECT_EQ(1, Run(cond, 0));
  EXPECT_FALSE(script.Stalled());
  EXPECT_EQ("扉", g_Stage.m_vVarName[2].m_strName);
  // Stage variable names belong to the stage, so even confirming with OK must not write the common
  // names file.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(kVarNamesFile));
}

TEST_F(CondDialogsTest, RenamingWithoutAVariableOnlyBeeps) {
  // A copy to compare against, since AskVariableName works on g_VarNames itself.
  const std::vector<cEdVarName> before = g_VarNames;
  // 0 is the unnamed slot, -1 lies below the list, 10 equals its size and is the first number past
  // the end, and 300 is far beyond it. 0 has to be refused separately, because it is a valid
  // vector index.
  for (int number : {0, -1, 10, 300}) {
    // No ModalScript is set up: the call must return without opening the name prompt, which
    // nothing here would answer.
    EXPECT_EQ(kRenameBeeped, AskVariableName(&m_Page, g_VarNames, number, nullptr)) << number;
    EXPECT_EQ(nullptr, cInstanceProc<cStringInputDialog>::s_lpInstance);
  }
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].m_strName, g_VarNames[i].m_strName);
}

TEST_F(CondDialogsTest, AFailedImmediateSaveNamesTheFile) {
  test::TempDir dir(true);  // no data folder: the file cannot be written
  // Must exist before the save, because it answers the error box that would otherwise wait for a
  // user.
  cScopedBoxAnswerer boxes(IDOK);
  g_VarNames[4].m_strName = "残す";
  EXPECT_EQ(0, SaveCommonVarNames());
  EXPECT_EQ(1, boxes.Count());
  EXPECT_NE(std::string::npos, boxes.LastText().find("data\\GValInfo.dat"));
  // A failed save does not roll back the name in memory, so the edit is not lost.
  EXPECT_EQ("残す", g_VarNames[4].m_strName);
}

// ---------------------------------------------------------------------------------------------
// Key conditions

TEST_F(CondDialogsTest, KeyConditionTimesAndRows) {
  cEdKeyCond fresh;
  std::vector<std::string> rows;
  std::string from, to;
  ModalScript first;
  first.When(IsLive<cKeyCondDialog>(), [&] {
    const HWND d = Dlg<cKeyCondDialog>();
    SaveShot(d, "204");
    // Reads the label selected in each key's row. A fresh condition must show "--" in all of them.
    for (WORD id : g_awKeyRowIds) rows.push_back(ComboLabel(d, id, ComboSel(d, id)));
    from = Text(d, IDC_KC_PRESS_FROM);
    to = Text(d, IDC_KC_PRESS_TO);
    PostClick(d, IDC_COND_OK);
  });
  EXPECT_EQ(1, RunKey(fresh));
  EXPECT_EQ(std::vector<std::string>(kKeyCount, "--"), rows);
  EXPECT_EQ("1", from);
  EXPECT_EQ("1", to);
  EXPECT_EQ(1, fresh.m_sPressMin);
  EXPECT_EQ(1, fresh.m_sPressMax);

  cEdKeyCond key;
  // The dialog has to bring the vector up to kKeyCount entries, otherwise storing the later rows
  // would write past its end.
  key.m_vbKeys.resize(3);  // a short vector from a damaged file
  bool raised = false, disabled = false;
  ModalScript second;
  second.When(IsLive<cKeyCondDialog>(), [&] {
    const HWND d = Dlg<cKeyCondDialog>();
    // The order matters: with the upper time at 10, entering 50 as the lower one must push the
    // upper one up to 50, so that the range never runs backwards.
    SetText(d, IDC_KC_PRESS_TO, "10");
    SetText(d, IDC_KC_PRESS_FROM, "50");
    raised = Text(d, IDC_KC_PRESS_TO) == "50";
    SendDlgItemMessageA(d, IDC_KC_ENDLESS, BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETCHECK sends no notification, so the click message is sent by hand to run the dialog's
    // handler. It is sent and not posted because the next line already checks the effect.
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_KC_ENDLESS, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_KC_ENDLESS)));
    disabled = !Enabled(d, IDC_KC_PRESS_FROM) && !Enabled(d, IDC_KC_PRESS_TO);
    // Row choice 1 is stored as kKeyPressed and choice 2 as kKeyReleased; choice 0 is the "--" of
    // an unused key.
    Choose(d, IDC_KC_RIGHT, 1);
    Choose(d, IDC_KC_F, 2);
    Choose(d, IDC_KC_JUDGE, 2);
    PostClick(d, IDC_COND_OK);
  });
  EXPECT_EQ(1, RunKey(key));
  EXPECT_TRUE(raised);
  EXPECT_TRUE(disabled);
  // The times are kept although the endless box disabled their fields, so unticking it later
  // brings back the same range.
  EXPECT_EQ(50, key.m_sPressMin);
  EXPECT_EQ(50, key.m_sPressMax);
  EXPECT_EQ(1, key.m_bEndless);
  EXPECT_EQ(2, key.m_cJudge);
  // An assertion rather than an expectation, because the lines below index the vector by key.
  ASSERT_EQ(static_cast<size_t>(kKeyCount), key.m_vbKeys.size());
  EXPECT_EQ(kKeyPressed, key.m_vbKeys[kKeyRight]);
  EXPECT_EQ(kKeyReleased, key.m_vbKeys[kKeyF]);
}

// ---------------------------------------------------------------------------------------------
// Templates

template <class D>
void ExpectBound(const char* name, bool& checked) {
  // Called from a step that waits for D to be live, so the instance is set. A control without a
  // window handle means that the dialog binds an id its template does not hold.
  D* dialog = cInstanceProc<D>::s_lpInstance;
  for (int i = 0; i < dialog->CtrlCount(); ++i)
    EXPECT_NE(nullptr, dialog->CtrlAt(i)->m_hWnd) << name << " control " << dialog->CtrlAt(i)->m_wId;
  // The buttons are kept in a list of their own, apart from the controls that CtrlCount covers.
  for (auto& button : dialog->m_Buttons) EXPECT_NE(nullptr, button.m_Ctrl.m_hWnd) << name << " button";
  // Guards against an empty control list, with which the loop above would pass without checking
  // anything.
  EXPECT_GT(dialog->CtrlCount(), 2) << name;
  SaveShot(dialog->m_hWnd, name);
  checked = true;
  PostClick(dialog->m_hWnd, IDC_COND_CANCEL);
}

TEST_F(CondDialogsTest, EveryTemplateHoldsTheControlsItsDialogBinds) {
  struct Case {
    int kind;
    // Registers the step for one dialog type. The type is a template argument, so each row brings
    // its own lambda; these capture nothing, as a plain function pointer requires, and get the
    // script and the flag as parameters.
    void (*step)(ModalScript&, bool&);
  };
  const Case cases[] = {
      {1, [](ModalScript& s, bool& c) { s.When(IsLive<cComVarCondDialog>(), [&c] { ExpectBound<cComVarCondDialog>("196", c); }); }},
      {2, [](ModalScript& s, bool& c) { s.When(IsLive<cStgVarCondDialog>(), [&c] { ExpectBound<cStgVarCondDialog>("197", c); }); }},
      {3, [](ModalScript& s, bool& c) { s.When(IsLive<cCharaVarCondDialog>(), [&c] { ExpectBound<cCharaVarCondDialog>("218", c); }); }},
      {4, [](ModalScript& s, bool& c) { s.When(IsLive<cStatusCondDialog>(), [&c] { ExpectBound<cStatusCondDialog>("269", c); }); }},
      {5, [](ModalScript& s, bool& c) { s.When(IsLive<cStatusCond2Dialog>(), [&c] { ExpectBound<cStatusCond2Dialog>("274", c); }); }},
      {6, [](ModalScript& s, bool& c) { s.When(IsLive<cStatusCond3Dialog>(), [&c] { ExpectBound<cStatusCond3Dialog>("275", c); }); }},
      {7, [](ModalScript& s, bool& c) { s.When(IsLive<cDistCondDialog>(), [&c] { ExpectBound<cDistCondDialog>("219", c); }); }},
  };
  for (const Case& row : cases) {
    cEdCond cond;
    cond.m_cKind = static_cast<char>(row.kind);
    // Declared before the script because the step keeps a reference to it and sets it during Run.
    // It proves that the row's own dialog opened, which the result 0 alone would not.
    bool checked = false;
    ModalScript script;
    row.step(script, checked);
    EXPECT_EQ(0, Run(cond, 0)) << row.kind;
    EXPECT_TRUE(checked) << row.kind;
  }
  cEdKeyCond key;
  int bound = 0;
  ModalScript script;
  script.When(IsLive<cKeyCondDialog>(), [&] {
    cKeyCondDialog* dialog = cInstanceProc<cKeyCondDialog>::s_lpInstance;
    // Counts the bound controls instead of checking them one by one.
    for (int i = 0; i < dialog->CtrlCount(); ++i) bound += dialog->CtrlAt(i)->m_hWnd != nullptr;
    PostClick(dialog->m_hWnd, IDC_COND_CANCEL);
  });
  EXPECT_EQ(0, RunKey(key));
  // One combo for each key plus five other controls. The exact sum fails both when a control has
  // no window and when the dialog's control list gains or loses an entry.
  EXPECT_EQ(kKeyCount + 5, bound);
}

}  // namespace
}  // namespace behaviour_test
