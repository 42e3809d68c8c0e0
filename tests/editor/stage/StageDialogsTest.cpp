// New stages and the stage options in a copy of the sample project, with boxes and file dialogs
// answered in-process: the creation's questions, templates, palette choices and failures without
// a window, then both dialogs from the editor's own templates.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "../app/SampleProjectCopy.h"
#include "TestSupport.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/NewStage.h"
#include "editor/stage/NewStageDialog.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageOptionsDialog.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "resources/StageDialogIds.h"

namespace {

// Each test works with relative paths inside its own temporary folder. The options and the common
// palette are globals that the tests change, so they are copied in SetUp and put back in TearDown.
// The free memory reported is fixed at 64 GiB, so the checks on the undo history do not depend on
// the machine.
class StageDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
    CreateDirectoryA("e_data", nullptr);
    CreateDirectoryA("data\\stgq", nullptr);
    CreateDirectoryA("data\\pltq", nullptr);
    g_EditConfig.SetDefault();
    m_Option = g_PrjOption;
    m_Common = g_CommonPalette;
    g_StageDocument.ClearUndo();
    g_StageDocument.Reset();
    // With no stage open, creating one asks no question, so tests that want the question call
    // OpenStage first.
    g_StageDocument.m_bStageOpen = 0;
    g_StageDocument.m_strStagePath.clear();
    g_Stage.SetDefault();
  }
  void TearDown() override {
    g_PrjOption = m_Option;
    g_CommonPalette = m_Common;
    g_StageDocument.ClearUndo();
    g_StageDocument.m_bStageOpen = 0;
    // The wheel direction outlives the creation of a new stage, as the last test shows, so it
    // would carry over into the next test if it were not reset here.
    g_Stage.m_nWheelDirection = 0;
  }
  // An open 20 x 15 stage with a three-step history.
  static void OpenStage() {
    g_Stage.SetDefault();
    g_Stage.SetSize(20, 15, 0, 0);
    g_Stage.m_nUndoCount = 3;
    g_StageDocument.m_bStageOpen = 1;
    g_StageDocument.m_strStagePath = "data\\stgq\\open.stgq_677";
    // The history is sized from the stage's pitch and height, so this has to follow SetSize. Its
    // step count must agree with m_nUndoCount above.
    g_StageDocument.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
  }
  static int Create() { return CreateNewStage(nullptr, &g_ModelessManager, nullptr); }
  // The block history holds one element for each undo step, so its size stands for the number of
  // steps really allocated.
  static int UndoEntries() { return static_cast<int>(g_StageDocument.m_vUndoBlock.size()); }

  test::TempDir m_Dir{true};
  cScopedFreeMemory m_Memory{64ull << 30};
  cEdPrjOption m_Option;
  cEdCommonPalette m_Common;
};

TEST_F(StageDialogsTest, ANewStageComesFromTheNewestTemplateOrTheDefaultWithThePaletteChosen) {
  // No stage open: no question; the default stage with an empty palette made valid.
  g_EditConfig.m_strNewStageTemplate.clear();
  g_EditConfig.m_nNewStagePalette = NewStageEmptyPalette;
  {
    // The answer is No, but no box may appear at all: the count of 0 is what shows that the
    // question was skipped.
    cScopedBoxAnswerer boxes(IDNO);
    ASSERT_EQ(1, Create());
    EXPECT_EQ(0, boxes.Count());
  }
  EXPECT_EQ(2u, g_Stage.m_vPaletteBlock.size());
  EXPECT_EQ(2u, g_Stage.m_vPaletteChara.size());
  EXPECT_EQ(2u, g_Stage.m_vPaletteItem.size());
  EXPECT_EQ(1, g_StageDocument.m_bStageOpen);
  EXPECT_EQ("", g_StageDocument.m_strStagePath);
  // The choices are written with the configuration.
  cEditConfig written;
  // The file is loaded into a separate object, since g_EditConfig would hold the choice even if
  // nothing had been written.
  ASSERT_TRUE(written.Load(kEditConfigFile));
  EXPECT_EQ(NewStageEmptyPalette, written.m_nNewStagePalette);

  // A template named for version 500 loads its 677 file; the open stage is given up on Yes only.
  cEdStage templ;
  templ.SetDefault();
  // The width of 33 differs from the open stage's 20, so the width alone tells which of the two is
  // loaded.
  templ.SetSize(33, 17, 0, 0);
  ASSERT_TRUE(templ.Save("data\\stgq\\t.stgq_677"));
  OpenStage();
  // Only the file ending in 677 was saved, so the creation can succeed only if the name is
  // converted before loading.
  g_EditConfig.m_strNewStageTemplate = "data\\stgq\\t.stgq_500";
  g_EditConfig.m_nNewStagePalette = NewStageKeepPalette;
  {
    cScopedBoxAnswerer boxes(IDNO);
    EXPECT_EQ(0, Create());
    EXPECT_EQ("現在のステージは破棄されます。\n新規作成しますか？\n", boxes.LastText());
    EXPECT_EQ(20, g_Stage.m_nWidth);
  }
  {
    cScopedBoxAnswerer boxes(IDYES);
    ASSERT_EQ(1, Create());
    EXPECT_EQ(1, boxes.Count());
  }
  EXPECT_EQ(33, g_Stage.m_nWidth);

  // Choice 2: a copy of the common palette inheriting from its twins as the options say.
  g_CommonPalette.SetDefault();
  g_CommonPalette.m_vBlock.resize(5, g_CommonPalette.m_vBlock[0]);
  // The common entries get graphics 10 to 14, so that each copied entry can be traced back to its
  // twin.
  for (int i = 0; i < 5; ++i) g_CommonPalette.m_vBlock[static_cast<size_t>(i)].m_sGraphic = static_cast<int16_t>(10 + i);
  const int slot = cEdPrjOption::DefInheritSlot(InheritNewStageEntry, 0);
  // The option slot for new stage entries decides the source the copies get. It is pointed at the
  // common palette with all its check flags on.
  g_PrjOption.m_nDefInheritPalette[slot] = kPaletteCommon;
  g_PrjOption.m_bbDefInheritCheck[slot].assign(g_PrjOption.m_bbDefInheritCheck[slot].size(), 1);
  g_StageDocument.m_bStageOpen = 0;
  g_EditConfig.m_strNewStageTemplate.clear();
  g_EditConfig.m_nNewStagePalette = NewStageCommonPalette;
  ASSERT_EQ(1, Create());
  ASSERT_EQ(5u, g_Stage.m_vPaletteBlock.size());
  // Entry 0 is not copied: it keeps the default graphic instead of 10 and has no source. The
  // others inherit from the same index, so entry 3 points at common entry 3 and carries graphic
  // 13.
  EXPECT_EQ(kPaletteNone, g_Stage.m_vPaletteBlock[0].m_cInheritSource);
  EXPECT_EQ(cEdBlock().m_sGraphic, g_Stage.m_vPaletteBlock[0].m_sGraphic);
  for (int i = 1; i < 5; ++i) {
    const cEdBlock& entry = g_Stage.m_vPaletteBlock[static_cast<size_t>(i)];
    EXPECT_EQ(kPaletteCommon, entry.m_cInheritSource) << i;
    EXPECT_EQ(i, entry.m_sInheritIndex) << i;
    EXPECT_EQ(10 + i, entry.m_sGraphic) << i;
  }
}

TEST_F(StageDialogsTest, AMissingTemplateOrABadPaletteFileLeavesTheStageAndAWorkingHistory) {
  struct Case {
    const char* templ;
    int choice;
    const char* paletteFile;
    std::string message;
  } cases[] = {
      {"data\\stgq\\none.stgq_677", NewStageKeepPalette, "", "ステージファイル data\\stgq\\none.stgq_677 が見つかりません！"},
      {"", NewStagePaletteFile, "data\\pltq\\missing.pltq",
       "ステージパレットファイル data\\pltq\\missing.pltq が見つかりません！"},
      {"", NewStagePaletteFile, "data\\pltq\\bad.pltq", "ステージパレットファイル data\\pltq\\bad.pltq が見つかりません！"},
  };
  // This file exists but cannot be loaded as a palette. It must lead to the same message as a
  // missing one, so the user sees no difference between the two.
  ASSERT_TRUE(test::WriteFileBytes("data\\pltq\\bad.pltq", {0xA5, 0x02, 0, 0, 7}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    OpenStage();
    const size_t palette = g_Stage.m_vPaletteBlock.size();
    g_EditConfig.m_strNewStageTemplate = c.templ;
    g_EditConfig.m_nNewStagePalette = c.choice;
    g_EditConfig.m_strNewStagePaletteFile = c.paletteFile;
    // Yes is given to the question about discarding the open stage, so the creation gets as far as
    // the file. The last text is then the message of the failure.
    cScopedBoxAnswerer boxes(IDYES);
    EXPECT_EQ(0, Create());
    EXPECT_EQ(c.message, boxes.LastText());
    // Although the user agreed to give up the stage, a failure must leave its size, palette and
    // path as they were, and a history that still has its three steps.
    EXPECT_EQ(20, g_Stage.m_nWidth);
    EXPECT_EQ(palette, g_Stage.m_vPaletteBlock.size());
    EXPECT_EQ("data\\stgq\\open.stgq_677", g_StageDocument.m_strStagePath);
    EXPECT_EQ(3, UndoEntries());
  }
}

// Runs a modal dialog whose script runs from a timer once its window exists.
std::function<void()> s_Script;
// The timer is killed before the script runs, because a script that lets messages be handled could
// otherwise be started a second time.
void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (s_Script) s_Script();
}
void StartScript(std::function<void()> script) {
  s_Script = std::move(script);
  // A timer without a window is served by whichever message loop the thread is running, so it
  // fires inside the modal loop of the dialog opened right after this call. The scripts capture
  // locals by reference and therefore have to run before those locals go out of scope.
  SetTimer(nullptr, 0, 50, &RunScript);
}

HWND LiveDialog(const char* caption) {
  // #32770 is the system's window class for dialogs. The caption must match in full, and null is
  // returned when no such dialog is up.
  return FindWindowA("#32770", caption);
}

void Choose(HWND dialog, int combo, int position) {
  HWND box = GetDlgItem(dialog, combo);
  SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  // The dialog is told by hand because CB_SETCURSEL sends no notification; without this the
  // controls that depend on the choice would not be updated.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

std::string Text(HWND dialog, int id) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

TEST_F(StageDialogsTest, TheNewStageDialogEnablesThePaletteFileOnlyForItsChoiceAndKeepsItsValues) {
  g_EditConfig.m_strNewStageTemplate = "data\\stgq\\kept.stgq_677";
  g_EditConfig.m_nNewStagePalette = NewStageEmptyPalette;
  // enabledFor3, disabledAtStart and choice start with values that fail the checks, so a script
  // that never found its dialog is noticed.
  struct Seen {
    bool enabledFor3 = false, disabledFor2 = true, disabledAtStart = false;
    std::string templ, paletteFile;
    int choice = -1;
  } seen;
  std::string stagePath = m_Dir.File("data\\stgq\\picked.stgq_677");
  // The answerer hands this path to the file dialog. The file itself is not there yet; it is saved
  // further down, before the dialog is confirmed with OK.
  cScopedFileDialogAnswerer dialogs(stagePath);
  StartScript([&] {
    HWND d = LiveDialog("ステージの新規作成");
    if (!d) return;
    seen.templ = Text(d, IDC_NEW_STAGE_TEMPLATE);
    seen.disabledAtStart = !IsWindowEnabled(GetDlgItem(d, IDC_NEW_STAGE_PALETTE_FILE)) &&
                           !IsWindowEnabled(GetDlgItem(d, IDC_NEW_STAGE_PALETTE_BROWSE));
    Choose(d, IDC_NEW_STAGE_PALETTE, 3);
    seen.enabledFor3 = IsWindowEnabled(GetDlgItem(d, IDC_NEW_STAGE_PALETTE_FILE)) &&
                       IsWindowEnabled(GetDlgItem(d, IDC_NEW_STAGE_PALETTE_BROWSE));
    Choose(d, IDC_NEW_STAGE_PALETTE, 2);
    seen.disabledFor2 = !IsWindowEnabled(GetDlgItem(d, IDC_NEW_STAGE_PALETTE_FILE));
    // The browse button stores the chosen file relative to the current folder.
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_NEW_STAGE_TEMPLATE_BROWSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_NEW_STAGE_TEMPLATE_BROWSE)));
    // After the browse this member holds the template's text, not a palette file, and it is
    // compared with the relative path below.
    seen.paletteFile = Text(d, IDC_NEW_STAGE_TEMPLATE);
    // Posted and not sent, so that the script is finished before the dialog starts to close. In
    // both dialogs tested here, command 1001 ends with a result of 0 and 1000 with 1.
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
  });
  EXPECT_EQ(0, RunNewStageDialog(nullptr, &g_ModelessManager));
  EXPECT_EQ("data\\stgq\\kept.stgq_677", seen.templ);
  EXPECT_TRUE(seen.disabledAtStart);
  EXPECT_TRUE(seen.enabledFor3);
  EXPECT_TRUE(seen.disabledFor2);
  EXPECT_EQ(".\\data\\stgq\\picked.stgq_677", seen.paletteFile);
  EXPECT_EQ("ステージの選択", dialogs.LastTitle());

  // The values come back at the next opening; OK makes the stage and writes them for the next run.
  cEdStage picked;
  picked.SetDefault();
  // A third distinct width, 41, shows that the stage made by OK comes from the browsed template.
  picked.SetSize(41, 16, 0, 0);
  ASSERT_TRUE(picked.Save("data\\stgq\\picked.stgq_677"));
  StartScript([&] {
    HWND d = LiveDialog("ステージの新規作成");
    if (!d) return;
    seen.templ = Text(d, IDC_NEW_STAGE_TEMPLATE);
    // The choice is read before it is changed, so it shows what the dialog started with: the value
    // from before the cancelled run, and neither the 3 nor the 2 chosen in it.
    seen.choice = static_cast<int>(SendDlgItemMessageA(d, IDC_NEW_STAGE_PALETTE, CB_GETCURSEL, 0, 0));
    Choose(d, IDC_NEW_STAGE_PALETTE, NewStageCommonPalette);
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
  });
  cScopedBoxAnswerer boxes(IDYES);
  EXPECT_EQ(1, RunNewStageDialog(nullptr, &g_ModelessManager));
  // The browsed template was kept; the choice changed before Cancel was not.
  EXPECT_EQ(".\\data\\stgq\\picked.stgq_677", seen.templ);
  EXPECT_EQ(NewStageEmptyPalette, seen.choice);
  EXPECT_EQ(41, g_Stage.m_nWidth);
  cEditConfig restarted;
  // A fresh object loaded from the file stands for the next run of the editor, and shows that OK
  // wrote both values.
  ASSERT_TRUE(restarted.Load(kEditConfigFile));
  EXPECT_EQ(".\\data\\stgq\\picked.stgq_677", restarted.m_strNewStageTemplate);
  EXPECT_EQ(NewStageCommonPalette, restarted.m_nNewStagePalette);
}

TEST_F(StageDialogsTest, TheUndoCountGrowsOnlyWithinFreeMemoryAndTheOptionsMarkTheStageChanged) {
  OpenStage();
  g_Stage.m_nUndoCount = 0;
  g_StageDocument.ResizeUndoHistory(0, g_Stage.m_nPitch, g_Stage.m_nHeight);
  g_StageDocument.m_bStageModified = 0;
  {
    // 0 -> 9 with too little memory: 0 stays, the user is told.
    cScopedFreeMemory little(1000);
    cScopedBoxAnswerer boxes(IDOK);
    // The new count goes into the stage first and the old one is passed to ApplyStageUndoCount,
    // which can then put it back when it refuses. Here 9 is refused and 0 returns, yet the stage
    // is still marked as changed.
    g_Stage.m_nUndoCount = 9;
    ApplyStageUndoCount(0);
    EXPECT_EQ(0, g_Stage.m_nUndoCount);
    EXPECT_EQ("メモリ不足により、「元に戻せる回数」が変更できませんでした！", boxes.LastText());
    EXPECT_EQ(1, g_StageDocument.m_bStageModified);
  }
  {
    cScopedBoxAnswerer boxes(IDOK);
    g_Stage.m_nUndoCount = 5;
    ApplyStageUndoCount(0);
    EXPECT_EQ(5, UndoEntries());
    // Room for a history of two steps (2 x 2 + 1 snapshots) but not for three added steps twice
    // over: lowering is never checked, growing back is refused.
    const uint64_t snapshot = cStageDocument::GetSnapshotSize(g_Stage.m_nPitch, g_Stage.m_nHeight);
    // Five and a half snapshots are reported as free. Going from 2 to 5 steps adds three, and at
    // two snapshots each that asks for six, which is more than there is.
    cScopedFreeMemory tight(snapshot * 5 + snapshot / 2);
    g_Stage.m_nUndoCount = 2;
    ApplyStageUndoCount(5);
    EXPECT_EQ(2, UndoEntries());
    // Neither the growth to 5 nor the drop to 2 may show a box, so the single box counted below
    // belongs to the refused growth.
    EXPECT_EQ(0, boxes.Count());
    g_Stage.m_nUndoCount = 5;
    ApplyStageUndoCount(2);
    EXPECT_EQ(2, g_Stage.m_nUndoCount);
    EXPECT_EQ(1, boxes.Count());
    // No change still marks the stage changed.
    g_StageDocument.m_bStageModified = 0;
    // The old and the new count are both 2. The flag was cleared just before, so the 1 can only
    // come from this call.
    ApplyStageUndoCount(2);
    EXPECT_EQ(1, g_StageDocument.m_bStageModified);
  }

  // From the template: the spin's range is 0 … 9; OK stores, Cancel does not.
  int lower = -1, upper = -1;
  StartScript([&] {
    HWND d = LiveDialog("ステージオプション");
    if (!d) return;
    // The message takes pointers to the two limits and is sent, not posted, so both are filled in
    // when the call returns.
    SendDlgItemMessageA(d, IDC_STAGE_UNDO_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                        reinterpret_cast<LPARAM>(&upper));
    SetDlgItemTextA(d, IDC_STAGE_UNDO_COUNT, "7");
    Choose(d, IDC_STAGE_WHEEL, 1);
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
  });
  EXPECT_EQ(0, RunStageOptionsDialog(nullptr, &g_ModelessManager));
  EXPECT_EQ(0, lower);
  EXPECT_EQ(9, upper);
  // The script entered 7 and another wheel direction before cancelling, so the old values here
  // show that the stage is written on OK only.
  EXPECT_EQ(2, g_Stage.m_nUndoCount);
  EXPECT_EQ(0, g_Stage.m_nWheelDirection);
  StartScript([&] {
    HWND d = LiveDialog("ステージオプション");
    if (!d) return;
    SetDlgItemTextA(d, IDC_STAGE_UNDO_COUNT, "7");
    Choose(d, IDC_STAGE_WHEEL, 1);
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
  });
  EXPECT_EQ(1, RunStageOptionsDialog(nullptr, &g_ModelessManager));
  EXPECT_EQ(7, g_Stage.m_nUndoCount);
  EXPECT_EQ(1, g_Stage.m_nWheelDirection);
  // The history grows from 2 to 7 steps. The tight limit ended with its block, so the fixture's
  // memory applies again and the growth is accepted.
  EXPECT_EQ(7, UndoEntries());

  // The count goes with the stage file; the wheel direction stays with the editor.
  ASSERT_TRUE(g_Stage.Save("data\\stgq\\opts.stgq_677"));
  g_EditConfig.m_strNewStageTemplate = "data\\stgq\\opts.stgq_677";
  g_EditConfig.m_nNewStagePalette = NewStageKeepPalette;
  g_StageDocument.m_bStageOpen = 0;
  // The defaults wipe the count in memory, so the 7 found after the creation must have been read
  // from the file. The wheel direction is set again afterwards, because it is expected to come
  // through the creation unchanged.
  g_Stage.SetDefault();
  g_Stage.m_nWheelDirection = 1;
  ASSERT_EQ(1, Create());
  EXPECT_EQ(7, g_Stage.m_nUndoCount);
  EXPECT_EQ(1, g_Stage.m_nWheelDirection);
}

}  // namespace
