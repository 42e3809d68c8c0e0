// The block data window on a fixture stage, opened through the real opener in each mode: what
// Apply stores by mode, navigation, Cancel, the inheritance boxes, the page's enabling rules,
// the condition list's clipboard and the graphic picker.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "../behaviour/ModalScript.h"
#include "RecordWindowFixture.h"
#include "editor/behaviour/CondKindDialog.h"
#include "editor/behaviour/StatusCondDialog.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/GraphicPicker.h"
#include "editor/stage/StageDocument.h"
#include "foundation/DialogSeam.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "resources/CondDialogIds.h"

namespace pagestest {
namespace {

using behaviour_test::ModalScript;
using behaviour_test::PostClick;

// Adds just a shortcut to the stage's placed blocks. Opening the window, typing, clicking and
// pressing the sheet's buttons come from the base fixture, so a test reads as user steps followed
// by checks of the global records.
class BlockDataWindowTest : public RecordWindowTest {
 protected:
  // Find's result is dereferenced without a check, so a test may name only a cell that holds a
  // block. Tests call it again after OK and do not hold on to a reference taken before the window
  // opened, except where they are only preparing the block.
  static cEdBlock& PlacedAt(int x, int y) { return *g_Stage.m_vBlock.Find(x + (y << g_Stage.m_nShift)); }
};

// The block list's key: the column sits in the low m_nShift bits and the row above them. With a
// shift of 8, cell (2, 3) would be 2 + 3 * 256 = 770. x has to stay below 1 << m_nShift or it runs
// into the row.
int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }

// A placed block is a single record, so the entry arrows and the entry number are hidden. OK has
// to write the block, mark the stage modified and leave one undo step that carries the old block.
TEST_F(BlockDataWindowTest, PlacedBlockPushesABlockUndoStepAndIsStored) {
  OpenBlock(kDataPlaced);
  EXPECT_FALSE(Visible(IDC_RP_PREV));
  EXPECT_FALSE(Visible(IDC_RP_NEXT));
  EXPECT_FALSE(Visible(IDC_RP_ENTRY_NO));
  EXPECT_EQ(3, static_cast<int>(SendMessageA(GetDlgItem(Page(), IDC_RP_SOURCE), CB_GETCOUNT, 0, 0)));
  Type(IDC_BP_NAME, "edited");
  Press(PSBTN_OK);
  ASSERT_FALSE(IsOpen());
  EXPECT_EQ("edited", PlacedAt(2, 3).m_strName);
  EXPECT_EQ(1, g_StageDocument.m_bStageModified);
  // An ASSERT, because the lines below index the first undo step and would read past the end if
  // none had been pushed.
  ASSERT_EQ(1, g_StageDocument.m_nUndoCount);
  EXPECT_EQ(kLayerBlocks, g_StageDocument.m_vUndoFlags[0]);
  // The snapshot holds the block as it was.
  const cEdBlock* before = g_StageDocument.m_vUndoBlock[0].Find(Cell(2, 3));
  // Find gives a pointer, which is null when the snapshot has no block at that cell; the name can
  // be read only after this check.
  ASSERT_NE(nullptr, before);
  EXPECT_EQ("placed", before->m_strName);
}

TEST_F(BlockDataWindowTest, StagePaletteStoresEveryEntryEditedAndRefreshesPlacedBlocks) {
  // The child is placed on the stage and never opened in the window. It takes just the graphic
  // group from stage entry 2, so any change to its graphic must come from the refresh that follows
  // storing that entry.
  cEdBlock child = NamedBlock("child", 1);
  child.m_cInheritSource = kPaletteStage;
  child.m_sInheritIndex = 2;
  child.m_bbInherit.assign(kBlockInheritGroups, 0);
  child.m_bbInherit[kBlockInheritGraphic] = 1;
  g_Stage.m_vBlock.Place(Cell(4, 3)) = child;

  // The palette index and the number on the page are the same: index 2 is shown as "No.2", with no
  // shift by one.
  OpenBlock(kDataStagePalette, 2);
  EXPECT_TRUE(Visible(IDC_RP_NEXT));
  EXPECT_EQ("No.2", Text(IDC_RP_ENTRY_NO));
  EXPECT_EQ("s2", Text(IDC_BP_NAME));
  // Entry 2 is edited and then left by the arrow, so its value has to survive in the window's own
  // copy while entry 3 is edited as well.
  Type(IDC_BP_GRAPHIC, "50");
  Click(IDC_RP_NEXT);
  EXPECT_EQ("No.3", Text(IDC_RP_ENTRY_NO));
  EXPECT_EQ("s3", Text(IDC_BP_NAME));
  Type(IDC_BP_NAME, "third");
  // Nothing is stored before Apply.
  EXPECT_EQ(12, g_Stage.m_vPaletteBlock[2].m_sGraphic);
  Press(PSBTN_OK);
  ASSERT_FALSE(IsOpen());
  // One OK stores both visited entries: entry 2 goes from 12 to 50 and entry 3 gets its new name,
  // though only entry 3 was on the page when OK was pressed.
  EXPECT_EQ(50, g_Stage.m_vPaletteBlock[2].m_sGraphic);
  EXPECT_EQ("third", g_Stage.m_vPaletteBlock[3].m_strName);
  // The placed child follows its parent to 50 through its inherited graphic group.
  EXPECT_EQ(50, PlacedAt(4, 3).m_sGraphic);
  EXPECT_EQ(1, g_StageDocument.m_bStageModified);
  // The document's selection follows the arrows: the window opened on 2 and closed on 3.
  EXPECT_EQ(3, g_StageDocument.m_nSelectEntry);
}

TEST_F(BlockDataWindowTest, CommonPaletteRefreshesInheritingStageEntriesAndSetsItsFlag) {
  // Stage entry 1 takes its graphic from common entry 1. This sets up inheritance from one palette
  // to the other, where the test above covers palette to placed block.
  cEdBlock& entry = g_Stage.m_vPaletteBlock[1];
  entry.m_cInheritSource = kPaletteCommon;
  entry.m_sInheritIndex = 1;
  entry.m_bbInherit.assign(kBlockInheritGroups, 0);
  entry.m_bbInherit[kBlockInheritGraphic] = 1;

  OpenBlock(kDataCommonPalette, 1);
  // A common entry has no parent to choose: both boxes are disabled and the source list holds one
  // row, against three for a placed block.
  EXPECT_FALSE(Enabled(IDC_RP_SOURCE));
  EXPECT_FALSE(Enabled(IDC_RP_PARENT));
  EXPECT_EQ(1, static_cast<int>(SendMessageA(GetDlgItem(Page(), IDC_RP_SOURCE), CB_GETCOUNT, 0, 0)));
  // Modes 2 and 3 acquire items from the common palette only.
  EXPECT_EQ(2, static_cast<int>(SendMessageA(GetDlgItem(Page(), IDC_BP_ITEM_SOURCE), CB_GETCOUNT, 0, 0)));
  Type(IDC_BP_GRAPHIC, "77");
  Press(PSBTN_OK);
  // 77 is typed for the common entry alone. The stage entry shows the same number because storing
  // the common palette passes the inherited graphic on.
  EXPECT_EQ(77, g_CommonPalette.m_vBlock[1].m_sGraphic);
  EXPECT_EQ(77, g_Stage.m_vPaletteBlock[1].m_sGraphic);
  EXPECT_EQ(1, g_StageDocument.m_bCommonPaletteModified);
}

TEST_F(BlockDataWindowTest, CancelAfterNavigatingLeavesEveryListAndRemembersTheTab) {
  // Whole copies taken before the window opens. They are compared by value at the end, so a change
  // to any compared field of any entry shows up, not just one to the names typed here.
  const std::vector<cEdBlock> stage = g_Stage.m_vPaletteBlock;
  const std::vector<cEdBlock> common = g_CommonPalette.m_vBlock;
  // A value other than the tab the window ends on. The later check for 0 then proves that closing
  // wrote the tab, even through Cancel; starting from 0 would prove nothing.
  g_EditConfig.m_nBlockPage = 3;
  OpenBlock(kDataStagePalette, 1);
  Type(IDC_BP_NAME, "x1");
  Click(IDC_RP_NEXT);
  Type(IDC_BP_NAME, "x2");
  Click(IDC_RP_PREV);
  // The unsaved name comes back on return to entry 1, so the arrows keep edits within the window
  // although nothing has reached the stage.
  EXPECT_EQ("x1", Text(IDC_BP_NAME));
  Click(IDC_RP_PREV);
  // Prev from entry 1 goes round to entry 4 and passes over entry 0.
  EXPECT_EQ("No.4", Text(IDC_RP_ENTRY_NO));
  Press(PSBTN_CANCEL);
  ASSERT_FALSE(IsOpen());
  EXPECT_EQ(stage, g_Stage.m_vPaletteBlock);
  EXPECT_EQ(common, g_CommonPalette.m_vBlock);
  EXPECT_EQ(0, g_StageDocument.m_bStageModified);
  EXPECT_EQ(0, g_EditConfig.m_nBlockPage);
  // The opener's windows are enabled again.
  EXPECT_TRUE(IsWindowEnabled(m_Opener.m_hWnd));
}

TEST_F(BlockDataWindowTest, ArrowsStayOnEntryOneOfTwoAndAreDisabledForEntryZeroAlone) {
  // Two entries are indices 0 and 1. As the arrows leave out 0, entry 1 is the only stop and both
  // directions come back to it.
  g_Stage.m_vPaletteBlock.resize(2);
  OpenBlock(kDataStagePalette, 1);
  Click(IDC_RP_NEXT);
  EXPECT_EQ("No.1", Text(IDC_RP_ENTRY_NO));
  Click(IDC_RP_PREV);
  EXPECT_EQ("No.1", Text(IDC_RP_ENTRY_NO));
  Press(PSBTN_CANCEL);

  // Only index 0 is left, so there is nowhere to go. The click is tried in spite of the disabled
  // arrow, and must neither move to another entry nor close the window.
  g_Stage.m_vPaletteBlock.resize(1);
  OpenBlock(kDataStagePalette, 0);
  EXPECT_FALSE(Enabled(IDC_RP_PREV));
  EXPECT_FALSE(Enabled(IDC_RP_NEXT));
  Click(IDC_RP_NEXT);
  EXPECT_EQ("No.0", Text(IDC_RP_ENTRY_NO));
  EXPECT_TRUE(IsOpen());
}

TEST_F(BlockDataWindowTest, InheritanceBoxesFollowTheSourceAndShowTheParent) {
  // A coloured block sheet: every cell its own colour.
  cDibBitmap& sheet = g_EditorBitmaps.m_Bitmap[kBmpBlock];
  // 256 by 480 pixels in 32-pixel cells gives 8 columns of 15 rows, which is the 120 cells the
  // loop paints.
  ASSERT_TRUE(sheet.Create(256, 480, 32, 0));
  for (int n = 0; n < 120; ++n) {
    // The components stay within a byte over the whole loop: the last cell, 119, is RGB(238, 12,
    // 40). Red rises by 2 per cell, so a preview's colour tells which cell was drawn.
    HBRUSH brush = CreateSolidBrush(RGB(n * 2, 250 - n * 2, 40));
    // Cells are numbered down the columns: n / 15 is the column and n % 15 the row. Cell 13 is
    // column 0, row 13, so its top is 416 and its bottom 448.
    RECT cell = {n / 15 * 32, n % 15 * 32, n / 15 * 32 + 32, n % 15 * 32 + 32};
    FillRect(sheet.m_hDC, &cell, brush);
    DeleteObject(brush);
  }
  cEdBlock& placed = PlacedAt(2, 3);
  placed.m_cInheritSource = kPaletteStage;
  placed.m_sInheritIndex = 1;
  placed.m_bbInherit.assign(kBlockInheritGroups, 0);
  // The box ids are 1024 plus the group number. The name group is on when the window opens, so box
  // 1024 must be checked and the name box closed to typing.
  placed.m_bbInherit[kBlockInheritName] = 1;
  OpenBlock(kDataPlaced);
  EXPECT_TRUE(Checked(1024));
  EXPECT_FALSE(Enabled(IDC_BP_NAME));

  // Without a source no group can be inherited: the boxes are cleared and disabled, and the fields
  // they governed open up again.
  SelectCombo(IDC_RP_SOURCE, kPaletteNone);
  EXPECT_FALSE(Enabled(IDC_RP_PARENT));
  for (int g = 0; g < kBlockInheritGroups; ++g) {
    EXPECT_FALSE(Checked(1024 + g)) << g;
    EXPECT_FALSE(Enabled(1024 + g)) << g;
  }
  // Fields from different groups, to show that the release is not limited to the name group that
  // was inherited before.
  for (int id : {IDC_BP_NAME, IDC_RP_COND_LIST, IDC_BP_GRAPHIC_SOURCE, IDC_BP_GRAPHIC, IDC_BP_FRONT, IDC_BP_TRANSPARENT,
                 IDC_BP_MARK_DISPLAY, IDC_BP_TYPE, IDC_BP_FACTION, IDC_BP_ACTION, IDC_BP_ITEM_SOURCE, IDC_BP_SUMMON_LOCK})
    EXPECT_TRUE(Enabled(id)) << id;

  SelectCombo(IDC_RP_SOURCE, kPaletteStage);
  EXPECT_TRUE(Enabled(IDC_RP_PARENT));
  EXPECT_TRUE(Enabled(1026));
  // The parent list starts at entry 1, so row 2 is entry 3. Choosing a parent changes nothing by
  // itself while the graphic group's box is off: the block's own 5 stays.
  SelectCombo(IDC_RP_PARENT, 2);  // entry 3, graphic 13
  EXPECT_EQ(5, Number(IDC_BP_GRAPHIC));
  // Checking the box copies the parent's graphic into the page at once and locks both the number
  // and its source.
  SetCheck(1026, true);
  EXPECT_EQ(13, Number(IDC_BP_GRAPHIC));
  EXPECT_FALSE(Enabled(IDC_BP_GRAPHIC));
  EXPECT_FALSE(Enabled(IDC_BP_GRAPHIC_SOURCE));
  // Cell 13 was painted RGB(13 * 2, 250 - 13 * 2, 40), which is RGB(26, 224, 40). Both previews
  // have to show it, so the mark preview draws the block's graphic too.
  EXPECT_EQ(RGB(26, 224, 40), PreviewColour(IDC_RP_PREVIEW));
  EXPECT_EQ(RGB(26, 224, 40), PreviewColour(IDC_BP_MARK_PREVIEW));
  // Unchecking unlocks the fields but does not bring back the 5. The parent's 13 stays as the
  // block's own value, and that is what OK stores.
  SetCheck(1026, false);
  EXPECT_TRUE(Enabled(IDC_BP_GRAPHIC));
  EXPECT_EQ(13, Number(IDC_BP_GRAPHIC));
  Press(PSBTN_OK);
  EXPECT_EQ(13, PlacedAt(2, 3).m_sGraphic);
  // The stored parent is the entry number 3, not the list row 2.
  EXPECT_EQ(3, PlacedAt(2, 3).m_sInheritIndex);
  // The sheet belongs to the global bitmaps, so the painted one is released here rather than left
  // for the next test.
  sheet.Release();
}

TEST_F(BlockDataWindowTest, ActionsMarksGraphicSourcesAndFaction) {
  PlacedAt(2, 3).m_cAction = kBlockActionJump;
  PlacedAt(2, 3).m_nActionParam = 12;
  // Five bitmaps have the indices 0 to 4, which sets the upper limit for the graphic number under
  // source 4 further down.
  g_Database.m_vCharaExcBmp.resize(5);
  OpenBlock(kDataPlaced);
  // Loading keeps the stored X.
  EXPECT_EQ(12, Number(IDC_BP_ACTION_PARAM));
  EXPECT_TRUE(Enabled(IDC_BP_ACTION_PARAM));
  // A change of action by the user replaces X with the preset of the new action: 200 for speed, 30
  // for left. Opening the window must not do this, which is why the stored 12 is checked first.
  SelectCombo(IDC_BP_ACTION, kBlockActionSpeed);
  EXPECT_EQ(200, Number(IDC_BP_ACTION_PARAM));
  SelectCombo(IDC_BP_ACTION, kBlockActionLeft);
  EXPECT_EQ(30, Number(IDC_BP_ACTION_PARAM));
  Type(IDC_BP_ACTION_PARAM, "150");
  // Neither of these two actions uses X, so its box closes.
  SelectCombo(IDC_BP_ACTION, kBlockActionNoJump);
  EXPECT_FALSE(Enabled(IDC_BP_ACTION_PARAM));
  SelectCombo(IDC_BP_ACTION, kBlockActionNone);
  EXPECT_FALSE(Enabled(IDC_BP_ACTION_PARAM));
  // The action is chosen before 150 is typed, because choosing an action may overwrite X with a
  // preset, as it did for left.
  SelectCombo(IDC_BP_ACTION, kBlockActionRight);
  Type(IDC_BP_ACTION_PARAM, "150");
  // A box click runs the state handlers again: no change of the user's, X stays.
  SetCheck(1027, false);
  EXPECT_EQ(150, Number(IDC_BP_ACTION_PARAM));

  // The mark's number and its picker button depend on the display choice: closed when hidden, open
  // when shown in the editor only.
  SelectCombo(IDC_BP_MARK_DISPLAY, kMarkHidden);
  EXPECT_FALSE(Enabled(IDC_BP_MARK));
  EXPECT_FALSE(Enabled(IDC_BP_MARK_PICK));
  SelectCombo(IDC_BP_MARK_DISPLAY, kMarkEditorOnly);
  EXPECT_TRUE(Enabled(IDC_BP_MARK));
  EXPECT_TRUE(Enabled(IDC_BP_MARK_PICK));

  // Source 4 takes its pictures from the dedicated bitmaps. It uses a frame number, and its picker
  // button is closed because PickGraphic opens nothing for such a source.
  SelectCombo(IDC_BP_GRAPHIC_SOURCE, 4);
  EXPECT_TRUE(Enabled(IDC_BP_FRAME));
  EXPECT_FALSE(Enabled(IDC_BP_GRAPHIC_PICK));
  // 7 is beyond the five bitmaps and is pulled down to 4 at once.
  Type(IDC_BP_GRAPHIC, "7");
  EXPECT_EQ(4, Number(IDC_BP_GRAPHIC));
  // The frame's limit depends on the source: 300 becomes 239 here, and the switch to source 1
  // below brings that down to 39 with nothing typed.
  Type(IDC_BP_FRAME, "300");
  EXPECT_EQ(239, Number(IDC_BP_FRAME));
  SelectCombo(IDC_BP_GRAPHIC_SOURCE, 1);
  EXPECT_TRUE(Enabled(IDC_BP_GRAPHIC_PICK));
  EXPECT_EQ(39, Number(IDC_BP_FRAME));
  SelectCombo(IDC_BP_GRAPHIC_SOURCE, 0);
  EXPECT_FALSE(Enabled(IDC_BP_FRAME));

  // The faction list begins with a row for none. Row 0 is stored as -1, so the stored value is the
  // row minus one.
  SelectCombo(IDC_BP_FACTION, 0);
  EXPECT_EQ(0, ComboPos(IDC_BP_ITEM_SOURCE));
  EXPECT_FALSE(Enabled(IDC_BP_ITEM));
  SelectCombo(IDC_BP_ITEM_SOURCE, kPaletteStage);
  EXPECT_TRUE(Enabled(IDC_BP_ITEM));
  ASSERT_EQ(2, static_cast<int>(SendMessageA(GetDlgItem(Page(), IDC_BP_ITEM), CB_GETCOUNT, 0, 0)));
  // Item rows start at entry 1, like the parent rows, so row 1 is stored as index 2.
  SelectCombo(IDC_BP_ITEM, 1);
  Press(PSBTN_OK);
  const cEdBlock& stored = PlacedAt(2, 3);
  EXPECT_EQ(-1, stored.m_cExemptFaction);
  EXPECT_EQ(kBlockActionRight, stored.m_cAction);
  EXPECT_EQ(150, stored.m_nActionParam);
  EXPECT_EQ(kPaletteStage, stored.m_cItemSource);
  EXPECT_EQ(2, stored.m_sItemIndex);
  EXPECT_EQ(0, stored.m_cGraphicSource);
  EXPECT_EQ(-1, g_PrjOption.m_DefBlock.m_cExemptFaction);
}

TEST_F(BlockDataWindowTest, DistanceConditionsAreRefusedAndConditionsPassBetweenWindows) {
  cEdCond distance;
  distance.m_cKind = kCondDistance;
  cEdCond status;
  status.m_cKind = kCondStatus;
  // One allowed and one refused condition together, to show what a paste does with a mixed
  // clipboard.
  g_StageDocument.m_vCondClipboard = {status, distance};
  OpenBlock(kDataPlaced);
  {
    // Answers the message box that the paste raises. It has to exist before the command is sent,
    // because SendMessage does not return until the box is closed.
    cScopedBoxAnswerer boxes;
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(40040, 0), 0);
    Pump(10);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ("「距離条件」の貼り付けはできません！", boxes.LastText());
  }
  // The list keeps one closing row after its conditions, so a count of 1 means it holds none. The
  // status condition was dropped along with the distance condition: a paste is all or nothing.
  EXPECT_EQ(1, static_cast<int>(SendMessageA(GetDlgItem(Page(), IDC_RP_COND_LIST), LB_GETCOUNT, 0, 0)));
  Press(PSBTN_OK);
  EXPECT_TRUE(PlacedAt(2, 3).m_vCond.empty());

  // A condition copied in one window pastes in the next one.
  g_Stage.m_vPaletteBlock[2].m_vCond = {status};
  OpenBlock(kDataStagePalette, 2);
  HWND list = GetDlgItem(Page(), IDC_RP_COND_LIST);
  // LB_SETSEL does not notify the parent window, so the LBN_SELCHANGE that a user's click would
  // cause is sent by hand on the next line.
  SendMessageA(list, LB_SETSEL, TRUE, 0);
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(IDC_RP_COND_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  // The list's commands run while it has the focus.
  SetForegroundWindow(Sheet());
  SetFocus(list);
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(40039, 0), 0);
  // Cancel throws away the window's edits but not the copied condition, which lives in the
  // document. That is how it reaches the next window.
  Press(PSBTN_CANCEL);
  // The copy replaced the two conditions put there at the start and did not add to them.
  ASSERT_EQ(1u, g_StageDocument.m_vCondClipboard.size());
  OpenBlock(kDataPlaced);
  SetForegroundWindow(Sheet());
  SetFocus(GetDlgItem(Page(), IDC_RP_COND_LIST));
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(40040, 0), 0);
  Pump(10);
  Press(PSBTN_OK);
  ASSERT_EQ(1u, PlacedAt(2, 3).m_vCond.size());
  EXPECT_EQ(kCondStatus, PlacedAt(2, 3).m_vCond[0].m_cKind);
}

TEST_F(BlockDataWindowTest, InsertRunsTheChooserKeepsAConfirmedConditionAndDeleteRemovesIt) {
  OpenBlock(kDataPlaced);
  HWND list = GetDlgItem(Page(), IDC_RP_COND_LIST);
  // Counts the closing row as well: one condition gives 2 and an empty list gives 1.
  const auto rows = [list] { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); };
  EXPECT_TRUE(InsertStatusCondition());
  ASSERT_EQ(2, rows());
  char line[256] = "";
  SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_NE("", std::string(line)) << "the condition's line";
  // Cancelling the chooser takes the inserted condition back.
  {
    // The chooser runs its own loop inside the click below, so the step that closes it has to be
    // registered first. Without it the click would not come back.
    ModalScript script;
    script.When([] { return ModalScript::Live<cCondKindDialog>() != nullptr; },
                [] { PostMessageA(ModalScript::Live<cCondKindDialog>(), WM_CLOSE, 0, 0); });
    Click(IDC_RP_COND_INSERT);
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(2, rows());
  // Index -1 clears the selection of the whole list. Delete works on selected rows, so whatever
  // the insertions left selected must not be deleted together with row 0.
  SendMessageA(list, LB_SETSEL, FALSE, -1);
  SendMessageA(list, LB_SETSEL, TRUE, 0);
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(IDC_RP_COND_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  Click(IDC_RP_COND_DELETE);
  EXPECT_EQ(1, rows());
}

TEST_F(BlockDataWindowTest, CtrlIOpensTheChooserOnANewConditionAndCtrlVRefusesADistanceCondition) {
  cEdCond distance;
  distance.m_cKind = kCondDistance;
  g_StageDocument.m_vCondClipboard = {distance};
  OpenBlock(kDataPlaced);
  HWND list = GetDlgItem(Page(), IDC_RP_COND_LIST);
  // Real key strokes go to the window with the focus in the foreground, unlike messages sent to a
  // given handle. The pause lets the activation settle before the first key.
  SetForegroundWindow(Sheet());
  SetFocus(list);
  Pump(50);
  const auto rows = [list] { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); };
  // Ctrl+I inserts a condition and opens the chooser on it; closing the chooser takes it back.
  int seenRows = 0;
  {
    ModalScript script;
    script.When([] { return ModalScript::Live<cCondKindDialog>() != nullptr; }, [&] {
      seenRows = rows();
      PostMessageA(ModalScript::Live<cCondKindDialog>(), WM_CLOSE, 0, 0);
    });
    // False presses the key and true lets it go, so Ctrl is held down around the letter.
    test::SendKey(VK_CONTROL, false);
    test::PressKey('I');
    test::SendKey(VK_CONTROL, true);
    // Key strokes arrive through the input queue after the sending calls have returned. The test
    // therefore pumps messages until the chooser has been handled, for up to three seconds.
    EXPECT_TRUE(Pump([&] { return script.Finished(); }, 3000)) << "Ctrl+I opens the chooser";
  }
  // 2 is the new condition plus the closing row: the condition is in the list before the chooser
  // asks for its kind, and is removed again on cancel.
  EXPECT_EQ(2, seenRows);
  Pump(20);
  EXPECT_EQ(1, rows());
  {
    cScopedBoxAnswerer boxes;
    // The chooser took the focus while it was open, so it is put back on the list for Ctrl+V.
    SetFocus(list);
    test::SendKey(VK_CONTROL, false);
    test::PressKey('V');
    test::SendKey(VK_CONTROL, true);
    Pump([&] { return boxes.Count() > 0; }, 2000);
    EXPECT_EQ(1, boxes.Count());
  }
  EXPECT_EQ(1, rows());
}

TEST_F(BlockDataWindowTest, TemplateHoldsEveryBoundIdAndTheDefaultRecordIsStored) {
  // Covers the opening too. A message box raised then is answered and not left waiting, and its
  // text is printed by the check below.
  cScopedBoxAnswerer boxes;
  OpenBlock(kDataDefault);
  EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
  // Plain numbers rather than the named constants, so the list does not shift along with a changed
  // constant.
  for (int id : {1002, 1044, 1041, 1042, 1043, 1255, 1051, 1254, 1036, 1037, 1446, 1038, 1039, 1181, 1258, 1260, 11040,
                 1047, 1445, 1259, 1262, 1263, 1130, 1087, 1270, 12640, 1182, 1060, 1070, 1006, 1021, 1022, 1023, 1268,
                 1269})
    EXPECT_NE(nullptr, GetDlgItem(Page(), id)) << id;
  for (int g = 0; g < kBlockInheritGroups; ++g) EXPECT_NE(nullptr, GetDlgItem(Page(), 1024 + g)) << g;
  EXPECT_FALSE(Visible(IDC_RP_NEXT));
  EXPECT_FALSE(Enabled(IDC_RP_SOURCE));
  char title[64] = "";
  GetWindowTextA(Sheet(), title, sizeof title);
  EXPECT_STREQ("ブロックデータ", title);
  Type(IDC_BP_NAME, "default");
  Press(PSBTN_OK);
  // The default block has no cell and no palette index; OK writes it straight into the project
  // options.
  EXPECT_EQ("default", g_PrjOption.m_DefBlock.m_strName);
}

// The picker runs modally: the test acts from a timer inside its loop.
std::function<void()> s_PickerStep;
// Timer ticks are ignored until the picker's window exists. The timer is then stopped before the
// step runs, so the step happens once. A timer set without a window gets an id from the system,
// which is why the id passed in is used to stop it.
void CALLBACK PickerTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (!g_pGraphicPicker || !g_pGraphicPicker->m_hWnd || !s_PickerStep) return;
  KillTimer(nullptr, id);
  s_PickerStep();
}

TEST_F(BlockDataWindowTest, PickerWritesTheClickedCellAndTheCloseBoxLeavesTheValue) {
  int16_t value = 77;
  s_PickerStep = [] { PostMessageA(g_pGraphicPicker->m_hWnd, WM_CLOSE, 0, 0); };
  // Started before the picker is run, since that call returns only when the picker closes. The
  // picker's own message loop delivers the ticks.
  SetTimer(nullptr, 0, 20, &PickerTimer);
  EXPECT_EQ(0, RunGraphicPicker(&value, kPickBlocks, &m_Opener, nullptr));
  EXPECT_EQ(77, value);

  RECT client = {};
  s_PickerStep = [&client] {
    HWND picker = g_pGraphicPicker->m_hWnd;
    GetClientRect(picker, &client);
    // Point (40, 5) is in column 40 / 32 = 1 and row 5 / 32 = 0. With 15 cells to a column that is
    // 1 * 15 + 0 = 15, the value expected below.
    POINT at = {40, 5};
    ClientToScreen(picker, &at);
    // The cursor is moved to the point named in the message, so the position is the same whether
    // the message or the cursor is read.
    SetCursorPos(at.x, at.y);
    PostMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 5));
  };
  SetTimer(nullptr, 0, 20, &PickerTimer);
  EXPECT_EQ(1, RunGraphicPicker(&value, kPickMarks, &m_Opener, nullptr));
  EXPECT_EQ(15, value);
  // The client area alone, without the frame, is exactly the sheet's 8 columns and 15 rows of 32
  // pixels.
  EXPECT_EQ(256, client.right);
  EXPECT_EQ(480, client.bottom);

  // A dedicated bitmap opens nothing.
  s_PickerStep = nullptr;
  EXPECT_EQ(0, PickGraphic(&value, 4, &m_Opener, nullptr));
  EXPECT_EQ(0, PickGraphic(&value, 9, &m_Opener, nullptr));
  EXPECT_EQ(nullptr, g_pGraphicPicker);
  EXPECT_EQ(15, value);
}

// A condition's line wider than its list scrolls sideways: a real click on the horizontal bar's
// right arrow brings more of it into view. A list whose lines fit shows no such bar.
TEST_F(BlockDataWindowTest, AConditionLineWiderThanTheListScrollsSideways) {
  cEdCond narrow;
  narrow.m_cKind = kCondCommonVar;
  narrow.m_sNumber = 1;
  // "ステータス条件 ： 主人公 の 「1 キャラ変数-1」 が -2000000000～-2000000000 である"
  cEdCond wide;
  wide.m_cKind = kCondStatus;
  wide.m_sNumber = 1;
  wide.m_cSource = 1;
  // Both bounds get eleven characters, close to the longest a 32-bit number can have, which makes
  // the line wider than the list.
  wide.m_nRandMin = wide.m_nRandMax = -2000000000;
  const struct {
    const char* line;
    cEdCond cond;
    bool scrolls;
  } cases[] = {{"narrow", narrow, false}, {"wide", wide, true}};
  for (const auto& row : cases) {
    g_Stage.m_vPaletteBlock[1].m_vCond.assign(1, row.cond);
    OpenBlock(kDataStagePalette, 1);
    HWND list = GetDlgItem(Page(), IDC_RP_COND_LIST);
    SCROLLBARINFO bar = {};
    // GetScrollBarInfo fails unless the structure's size is filled in beforehand.
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_HSCROLL, &bar)) << row.line;
    // The call succeeds for a hidden bar as well, so visibility has to be read from the state;
    // element 0 describes the bar as a whole.
    const bool shown = !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    EXPECT_EQ(row.scrolls, shown) << row.line;
    if (shown) {
      SetForegroundWindow(Sheet());
      Pump(50);
      const std::vector<uint32_t> before = test::ScreenPixels(list);
      // The rectangle is in screen coordinates and dxyLineButton is the arrow's width, so half of
      // it in from the right edge is the arrow's middle. With a right edge of 300 and a width of
      // 16 the click lands at 292.
      const POINT arrow = {bar.rcScrollBar.right - bar.dxyLineButton / 2,
                           (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2};
      test::LeftClick(arrow);
      Pump([&] { return GetScrollPos(list, SB_HORZ) > 0; }, 2000);
      EXPECT_GT(GetScrollPos(list, SB_HORZ), 0) << row.line;
      Pump(50);
      // The scroll position could change without a repaint, so the pixels are compared too.
      EXPECT_FALSE(before == test::ScreenPixels(list)) << row.line << ": the line moved on the screen";
    }
    Press(PSBTN_CANCEL);
    ASSERT_FALSE(IsOpen());
  }
}

// A condition's line names its subject as the open window has it: the hero from a block, the
// character itself from a character.
TEST_F(BlockDataWindowTest, ConditionLinesNameTheSubjectOfTheOpenWindow) {
  cEdCond situation;
  situation.m_cKind = kCondSituation;
  g_Stage.m_vPaletteBlock[1].m_vCond.assign(1, situation);
  g_Stage.m_vPaletteChara[1].m_vCond.assign(1, situation);
  // Before the picture the character window shows another page and page 1 again: under Xvfb a
  // page's first showing leaves some of its lower controls unpainted on the screen.
  const struct {
    const char* shot;
    std::function<void()> open;
    const char* line;
    std::function<void()> beforeShot;
  } cases[] = {
      {"block_window", [this] { OpenBlock(kDataStagePalette, 1); }, "ステータス条件3 ： 主人公 が ", [] {}},
      {"chara_window", [this] { OpenChara(kDataStagePalette, 1); }, "ステータス条件3 ： 自分 が ",
       [this] {
         ShowCharaPage(1);
         ShowCharaPage(0);
       }},
  };
  for (const auto& row : cases) {
    row.open();
    char text[256] = "";
    SendDlgItemMessageA(Page(), IDC_RP_COND_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // Only the start of the line is compared, as the rest depends on the condition's other fields.
    // The text is added to the message because a failure would otherwise show just a position.
    EXPECT_NE(std::string::npos, std::string(text).find(row.line)) << row.shot << ": " << text;
    row.beforeShot();
    test::SaveWindowShot(Sheet(), row.shot);
    Press(PSBTN_CANCEL);
    ASSERT_FALSE(IsOpen());
  }
}

}  // namespace
}  // namespace pagestest
