// The character data window on the fixture stage: four pages kept in step, the 37 inheritance
// groups over the pages, the operation rules, the page-2 graphic ranges and page-3 action
// condition, the default flow, every bound id in the templates, and pages whose texts fit.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <vector>

#include "DialogLayout.h"
#include "RecordWindowFixture.h"
#include "editor/pages/CharaPage4.h"
#include "editor/stage/StageDocument.h"
#include "foundation/DialogSeam.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"

namespace pagestest {
namespace {

// Gives access to the fixture's placed character and to the open window's object, next to the base
// fixture's ways of driving the pages.
class CharaDataWindowTest : public RecordWindowTest {
 protected:
  // The character stands at column 6, row 3. The result of Find is not checked, so the fixture has
  // to have placed it.
  static cEdChara& PlacedChara() { return *g_Stage.m_vChara.Find(6 + (3 << g_Stage.m_nShift)); }
  // Valid only between OpenChara and the closing of the window, as the document's pointer is
  // followed unchecked.
  static cCharaDataWindow& Window() { return *g_StageDocument.m_pCharaDataWindow; }
};

// Listed one by one because the ids are not consecutive: after 1035 comes 11036, since 1036 is
// already the graphic number on the same page, and then 1041. Counting up from 1024 would hit the
// wrong controls.
const int kPage2Boxes[] = {1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 11036, 1041};

TEST_F(CharaDataWindowTest, NoInheritanceOnPageOneClearsTheFlagsOfEveryPage) {
  cEdChara& placed = PlacedChara();
  placed.m_cInheritSource = kPaletteStage;
  placed.m_sInheritIndex = 2;
  // Starts with all groups inherited, so a flag that a page fails to clear is still 1 at the end.
  placed.m_bbInherit.assign(kCharaInheritGroups, 1);
  OpenChara(kDataPlaced);
  EXPECT_TRUE(Checked(1024));
  SelectCombo(IDC_RP_SOURCE, kPaletteNone);
  // Page 2 is first looked at after the source was changed on page 1, so its boxes must follow a
  // choice made elsewhere.
  ShowCharaPage(1);
  for (int id : kPage2Boxes) {
    EXPECT_FALSE(Checked(id)) << id;
    EXPECT_FALSE(Enabled(id)) << id;
  }
  Press(PSBTN_OK);
  ASSERT_FALSE(IsOpen());
  // The list keeps its full length with zeros in it; it is not emptied.
  EXPECT_EQ(std::vector<uint8_t>(kCharaInheritGroups, 0), PlacedChara().m_bbInherit);
  EXPECT_EQ(kPaletteNone, PlacedChara().m_cInheritSource);
}

TEST_F(CharaDataWindowTest, EditsOfEveryPageAreStoredFromTheShownPageAndNavigationFollows) {
  OpenChara(kDataStagePalette, 2);
  Type(1002, "renamed");
  // ShowCharaPage counts from 0, so this is page 3. The name typed on page 1 has to reach the
  // record although OK is pressed from here.
  ShowCharaPage(2);
  Type(1061, "250");
  Press(PSBTN_OK);
  ASSERT_FALSE(IsOpen());
  EXPECT_EQ("renamed", g_Stage.m_vPaletteChara[2].m_strName);
  EXPECT_EQ(250, g_Stage.m_vPaletteChara[2].m_nHP);

  // Navigating on page 2 and showing page 1 shows the new entry with its own enabling.
  OpenChara(kDataStagePalette, 2);
  ShowCharaPage(1);
  // The entry changes while page 1 is out of sight. When shown again it must have the new name,
  // number and enabling, not those of entry 2.
  Click(IDC_RP_PREV);
  EXPECT_EQ("No.1", Text(IDC_RP_ENTRY_NO));
  ShowCharaPage(0);
  EXPECT_EQ("sc1", Text(1002));
  EXPECT_EQ("No.1", Text(IDC_RP_ENTRY_NO));
  EXPECT_EQ(kOperatedByPlayer, ComboPos(1256));
  EXPECT_FALSE(Enabled(IDC_RP_COND_LIST)) << "entry 1 is the player's";
  EXPECT_FALSE(Enabled(1259));
  Press(PSBTN_CANCEL);
}

TEST_F(CharaDataWindowTest, OperationDecidesWhichControlsAreOpen) {
  OpenChara(kDataStagePalette, 1);  // a player character
  EXPECT_TRUE(Enabled(1256));
  for (int id : {IDC_RP_COND_LIST, IDC_RP_COND_INSERT, IDC_RP_COND_EDIT, IDC_RP_COND_DELETE, IDC_RP_COND_JUDGE,
                 IDC_RP_COND_ONCE, 1259})
    EXPECT_FALSE(Enabled(id)) << id;
  ShowCharaPage(1);
  EXPECT_FALSE(Enabled(1262)) << "block";
  // The sight box works the other way round from the others: open for a player's character and
  // closed for the computer's.
  EXPECT_TRUE(Enabled(1267)) << "sight";
  ShowCharaPage(2);
  for (int id : {1257, 1078, 1180, 1079, 1071, 1077}) EXPECT_FALSE(Enabled(id)) << id;
  ShowCharaPage(0);
  // The operation is changed on page 1 only. The checks on pages 2 and 3 below show that they take
  // it up when shown.
  SelectCombo(1256, kOperatedByComputer);
  EXPECT_TRUE(Enabled(IDC_RP_COND_LIST));
  EXPECT_TRUE(Enabled(1259));
  ShowCharaPage(1);
  EXPECT_TRUE(Enabled(1262));
  EXPECT_FALSE(Enabled(1267));
  EXPECT_FALSE(Enabled(1268));
  ShowCharaPage(2);
  // 1079 is left out here although it was in the list above. It also depends on box 1180, so the
  // operation alone does not open it.
  for (int id : {1257, 1078, 1180, 1071, 1077}) EXPECT_TRUE(Enabled(id)) << id;
  Press(PSBTN_CANCEL);

  // An inherited group keeps its controls disabled either way.
  cEdChara& entry = g_Stage.m_vPaletteChara[3];
  entry.m_cInheritSource = kPaletteCommon;
  entry.m_sInheritIndex = 1;
  entry.m_bbInherit.assign(kCharaInheritGroups, 0);
  entry.m_bbInherit[kCharaInheritCloneCount] = 1;
  OpenChara(kDataStagePalette, 3);
  EXPECT_FALSE(Enabled(1259));
  EXPECT_TRUE(Enabled(IDC_RP_COND_LIST));
  Press(PSBTN_CANCEL);

  // A placed character and the default character: the operation is not edited here.
  for (int mode : {kDataPlaced, kDataDefault}) {
    OpenChara(mode);
    EXPECT_FALSE(Enabled(1256)) << mode;
    EXPECT_FALSE(Enabled(1025)) << mode;
    Press(PSBTN_CANCEL);
  }
}

TEST_F(CharaDataWindowTest, GraphicKindsLimitTheNumberAndGiantScalesStoreFromOne) {
  // Indices 0 to 4, so the 7 typed for kind 4 becomes 4.
  g_Database.m_vCharaExcBmp.resize(5);
  OpenChara(kDataPlaced);
  ShowCharaPage(1);
  SelectCombo(1254, 4);
  Type(1036, "7");
  EXPECT_EQ(4, Number(1036));
  EXPECT_FALSE(Enabled(1446));
  Type(1038, "-300");
  EXPECT_EQ("-300", Text(1038)) << "below the range: as typed until the box is left";
  // Choosing a kind applies its range to what was typed: -300 is raised to -19, the lowest offset
  // kind 1 takes.
  SelectCombo(1254, 1);
  EXPECT_EQ("-19", Text(1038));
  SelectCombo(1254, 0);
  EXPECT_FALSE(Enabled(1038));
  EXPECT_EQ("-19", Text(1038)) << "the offset keeps its value";
  // The row is stored plus one: row 2, nine times the area, becomes 3, the factor along one side.
  SelectCombo(1266, 2);  // "×9"
  Press(PSBTN_OK);
  EXPECT_EQ(3, PlacedChara().m_cGiant);
  EXPECT_EQ(-19, PlacedChara().m_sGraphicShift);
}

TEST_F(CharaDataWindowTest, ActionConditionRangeGroupFlagAndHitPoints) {
  cEdChara& placed = PlacedChara();
  // The group flag is on from the start, so that clearing it by the full range is a visible
  // change.
  placed.m_bGroup = 1;
  OpenChara(kDataPlaced);
  ShowCharaPage(2);
  EXPECT_TRUE(Enabled(1079));
  SelectCombo(1257, 3);  // "全範囲"
  EXPECT_FALSE(Checked(1180));
  EXPECT_FALSE(Enabled(1180));
  EXPECT_FALSE(Enabled(1079));
  // Leaving the full range opens the box again but does not restore its check, so the number stays
  // closed until the box is set.
  SelectCombo(1257, 0);
  EXPECT_TRUE(Enabled(1180));
  EXPECT_FALSE(Enabled(1079)) << "the number follows its box";
  SetCheck(1180, true);
  EXPECT_TRUE(Enabled(1079));
  Type(1061, "0");
  EXPECT_EQ("0", Text(1061)) << "below the range: as typed until the box is left";
  Type(1065, "-999999");
  // OK is pressed with the 0 still in its box, so the minimum has to be applied while storing. The
  // negative value in 1065 is within its range and passes unchanged.
  Press(PSBTN_OK);
  EXPECT_EQ(1, PlacedChara().m_nHP) << "OK stores the minimum";
  EXPECT_EQ(-999999, PlacedChara().m_nBodyPower);
  EXPECT_EQ(1, PlacedChara().m_bGroup);
}

TEST_F(CharaDataWindowTest, InheritingTheGroupShowsTheParentsValuesDisabled) {
  cEdChara& parent = g_Stage.m_vPaletteChara[2];
  parent.m_bGroup = 1;
  parent.m_sGroup = 42;
  cEdChara& placed = PlacedChara();
  placed.m_cInheritSource = kPaletteStage;
  placed.m_sInheritIndex = 2;
  // No group is inherited when the window opens, so what appears after the check below comes from
  // the box and not from loading.
  placed.m_bbInherit.assign(kCharaInheritGroups, 0);
  OpenChara(kDataPlaced);
  ShowCharaPage(2);
  EXPECT_TRUE(Enabled(1034));
  SetCheck(1034, true);
  EXPECT_FALSE(Enabled(1180));
  EXPECT_FALSE(Enabled(1079));
  EXPECT_TRUE(Checked(1180));
  EXPECT_EQ(42, Number(1079));
  Press(PSBTN_OK);
  EXPECT_EQ(1, PlacedChara().m_bbInherit[kCharaInheritGroup]);
  // The number is stored along with the flag, so the character carries the parent's 42 itself.
  EXPECT_EQ(42, PlacedChara().m_sGroup);
}

TEST_F(CharaDataWindowTest, ARecordWithoutFlowsHasOneAsSoonAsTheWindowOpens) {
  g_Stage.m_vPaletteChara[4].m_vFlow.clear();
  OpenChara(kDataStagePalette, 4);
  // The flow is added to the palette entry itself, not to the window's copy, so it is there before
  // OK and Cancel does not take it away.
  EXPECT_EQ(1u, g_Stage.m_vPaletteChara[4].m_vFlow.size());
  Press(PSBTN_CANCEL);
  EXPECT_EQ(1u, g_Stage.m_vPaletteChara[4].m_vFlow.size());
}

TEST_F(CharaDataWindowTest, TemplatesHoldEveryBoundId) {
  cScopedBoxAnswerer boxes;
  OpenChara(kDataStagePalette, 2);
  char title[64] = "";
  GetWindowTextA(Sheet(), title, sizeof title);
  EXPECT_STREQ("キャラデータ", title);
  // The page pointers come from the open window and are used only until Cancel below.
  const cDialog* pages[] = {Window().m_lpPage1, Window().m_lpPage2, Window().m_lpPage3, Window().m_lpPage4};
  for (int i = 0; i < 4; ++i) {
    ShowCharaPage(i);
    ASSERT_NE(nullptr, Page()) << i;
    EXPECT_TRUE(Visible(IDC_RP_NEXT)) << i;
    // Goes through the controls the page object has bound, not a list of ids, so a control added
    // later is covered too. A bound control without a window has no counterpart in the template.
    // The casts are there because both functions are not const.
    for (int c = 0; c < const_cast<cDialog*>(pages[i])->CtrlCount(); ++c)
      EXPECT_NE(nullptr, const_cast<cDialog*>(pages[i])->CtrlAt(c)->m_hWnd) << "page " << i;
  }
  for (int id : kPage2Boxes) {
    ShowCharaPage(1);
    EXPECT_NE(nullptr, GetDlgItem(Page(), id)) << id;
  }
  EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
  Press(PSBTN_CANCEL);
}

TEST_F(CharaDataWindowTest, EveryTextOfTheFourPagesFitsAndNothingLiesOnAFrame) {
  OpenChara(kDataStagePalette, 2);
  for (int i = 0; i < 4; ++i) {
    ShowCharaPage(i);
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // problems found. The page is shown first because Page() gives the one on display.
    EXPECT_EQ(std::vector<std::string>{}, test::LayoutProblems(Page())) << "page " << i + 1;
  }
  Press(PSBTN_CANCEL);
}

}  // namespace
}  // namespace pagestest
