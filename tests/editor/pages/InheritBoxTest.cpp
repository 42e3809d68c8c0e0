// The "継承" boxes of the block, character and item data windows as the user drives them: a box
// unticked stays unticked through every refresh of the page (a flow inserted or deleted, a list
// built), OK stores the record's own lists and the window opened again shows them; ticking the
// box again asks before the parent's lists take the place of what the user built.
#include <gtest/gtest.h>

#include <windows.h>
#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordWindowFixture.h"
#include "RecordBytes.h"
#include "SheetTestInput.h"
#include "editor/pages/CharaPage4.h"
#include "editor/pages/ItemDataWindow.h"
#include "editor/stage/StageDocument.h"
#include "foundation/DialogSeam.h"
#include "model/Command.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "resources/RecordPageIds.h"

namespace pagestest {
namespace {

constexpr WORD kFlowBox = 1024;
constexpr WORD kFlowMemo = 1468;
constexpr WORD kFlowTrigger = 1089;
constexpr int kPlacedX = 6, kPlacedY = 3, kPlacedBlockX = 2, kPlacedBlockY = 3;

int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }

cEdFlow NamedFlow(const char* memo) {
  cEdFlow flow;
  flow.m_strName = memo;
  return flow;
}

// One kind of window on one record: where the record and its parent are, how its window opens
// on the page of the box, which box holds the built lists and how they are read.
struct InheritCase {
  const char* name;
  std::function<void()> open;
  WORD box;
  int flag;  // the group's flag in the record
  std::function<std::vector<uint8_t>*()> flags;  // the stored record's flags
  std::function<size_t()> ownCount;              // the stored record's built list
  std::function<void()> giveParentList;          // the parent's list, copied into the record
};

class InheritBoxTest : public RecordWindowTest {
 protected:
  static cEdChara& PlacedChara() { return *g_Stage.m_vChara.Find(Cell(kPlacedX, kPlacedY)); }
  static cEdBlock& PlacedBlock() { return *g_Stage.m_vBlock.Find(Cell(kPlacedBlockX, kPlacedBlockY)); }

  // The record inheriting the group from `parent` of `source`, its list as the parent's.
  template <class T>
  static void Inherit(T& record, int source, int parent, int groups, int flag) {
    record.m_cInheritSource = static_cast<char>(source);
    record.m_sInheritIndex = static_cast<int16_t>(parent);
    record.m_bbInherit.assign(static_cast<size_t>(groups), 0);
    record.m_bbInherit[static_cast<size_t>(flag)] = 1;
    record.ApplyInheritance();
  }

  std::vector<InheritCase> Cases() {
    const auto openChara = [this](int mode, int entry) {
      return [this, mode, entry] {
        OpenChara(mode, entry);
        ShowCharaPage(3);
      };
    };
    cEdChara& stageParent = g_Stage.m_vPaletteChara[3];
    stageParent.m_vFlow = {NamedFlow("parent")};
    cEdChara& commonParent = g_CommonPalette.m_vChara[2];
    commonParent.m_vFlow = {NamedFlow("parent")};
    cEdCond cond;
    g_Stage.m_vPaletteBlock[2].m_vCond = {cond};
    g_CommonPalette.m_vItem[1].m_vCond = {cond};
    return {
        {"a placed character's flows", openChara(kDataPlaced, 1), kFlowBox, kCharaInheritFlow,
         [] { return &PlacedChara().m_bbInherit; }, [] { return PlacedChara().m_vFlow.size(); },
         [] { Inherit(PlacedChara(), kPaletteStage, 3, kCharaInheritGroups, kCharaInheritFlow); }},
        {"a stage palette character's flows", openChara(kDataStagePalette, 2), kFlowBox, kCharaInheritFlow,
         [] { return &g_Stage.m_vPaletteChara[2].m_bbInherit; }, [] { return g_Stage.m_vPaletteChara[2].m_vFlow.size(); },
         [] { Inherit(g_Stage.m_vPaletteChara[2], kPaletteCommon, 2, kCharaInheritGroups, kCharaInheritFlow); }},
        {"a placed block's conditions", [this] { OpenBlock(kDataPlaced); },
         static_cast<WORD>(IDC_RP_INHERIT_FIRST + kBlockInheritCondition), kBlockInheritCondition,
         [] { return &PlacedBlock().m_bbInherit; }, [] { return PlacedBlock().m_vCond.size(); },
         [] { Inherit(PlacedBlock(), kPaletteStage, 2, kBlockInheritGroups, kBlockInheritCondition); }},
        {"a stage palette item's conditions", [this] { OpenItem(kDataStagePalette, 2); },
         static_cast<WORD>(IDC_RP_INHERIT_FIRST + kItemInheritCondition), kItemInheritCondition,
         [] { return &g_Stage.m_vPaletteItem[2].m_bbInherit; }, [] { return g_Stage.m_vPaletteItem[2].m_vCond.size(); },
         [] { Inherit(g_Stage.m_vPaletteItem[2], kPaletteCommon, 1, kItemInheritGroups, kItemInheritCondition); }},
    };
  }

  bool IsFlowCase(const InheritCase& c) const { return c.box == kFlowBox && c.flag == kCharaInheritFlow; }

  // A flow row selected alone, as a click selects it.
  void SelectFlow(int row) {
    test::ClickListRow(Page(), kFlowListId, row);
    Pump(10);
  }
  std::string FlowRowMemo(int row) {
    const auto& flows = g_StageDocument.m_pCharaDataWindow->m_lpPage4->m_Lists.m_vWorkFlow;
    return row < static_cast<int>(flows.size()) ? flows[static_cast<size_t>(row)].m_strName : "";
  }

  // What the user builds on the page, the box checked after every step: a flow inserted, named
  // and given a trigger, the parent's flow deleted; or a condition inserted through the chooser.
  void Build(const InheritCase& c) {
    if (IsFlowCase(c)) {
      Click(kFlowInsertButton);
      EXPECT_FALSE(Checked(c.box)) << "after the insert";
      Type(kFlowMemo, "own");
      SelectCombo(kFlowTrigger, 1);
      EXPECT_FALSE(Checked(c.box)) << "after the flow's values";
      SelectFlow(1);
      Click(kFlowDeleteButton);
      EXPECT_FALSE(Checked(c.box)) << "after the delete";
      SelectFlow(0);
      EXPECT_EQ("own", FlowRowMemo(0));
      return;
    }
    EXPECT_TRUE(InsertStatusCondition());
    EXPECT_FALSE(Checked(c.box)) << "after the insert";
  }
  // The record's own list as the page shows it: flows "own", or the parent's condition and the
  // one inserted.
  void ExpectOwnList(const InheritCase& c) {
    if (IsFlowCase(c)) {
      EXPECT_EQ("own", FlowRowMemo(0));
    } else {
      EXPECT_EQ(3, SendDlgItemMessageA(Page(), IDC_RP_COND_LIST, LB_GETCOUNT, 0, 0)) << "two conditions";
    }
  }
  size_t OwnCount(const InheritCase& c) const { return IsFlowCase(c) ? 1u : 2u; }
};

TEST_F(InheritBoxTest, AnUntickedBoxHoldsThroughEveryRefreshAndOkKeepsWhatWasBuilt) {
  for (const InheritCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.giveParentList();
    c.open();
    ASSERT_TRUE(Checked(c.box));
    cScopedBoxAnswerer boxes(IDNO);
    SetCheck(c.box, false);
    Build(c);
    Press(PSBTN_OK);
    ASSERT_FALSE(IsOpen());
    EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
    EXPECT_EQ(0, c.flags()->at(static_cast<size_t>(c.flag))) << "stored as the record's own";
    EXPECT_EQ(OwnCount(c), c.ownCount());

    c.open();
    EXPECT_FALSE(Checked(c.box)) << "opened again";
    ExpectOwnList(c);
    Press(PSBTN_CANCEL);
  }
}

TEST_F(InheritBoxTest, TickingTheBoxAgainAsksBeforeTheParentsListsReplaceTheOwn) {
  for (const InheritCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.giveParentList();
    c.open();
    SetCheck(c.box, false);
    {
      // The own lists are still the parent's: ticking takes nothing away and asks nothing.
      cScopedBoxAnswerer boxes(IDNO);
      SetCheck(c.box, true);
      EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
      EXPECT_TRUE(Checked(c.box));
      SetCheck(c.box, false);
    }
    Build(c);
    {
      cScopedBoxAnswerer boxes(IDNO);
      SetCheck(c.box, true);
      EXPECT_EQ(1, boxes.Count()) << "asked before the own lists go";
      EXPECT_FALSE(Checked(c.box)) << "No keeps the box unticked";
      ExpectOwnList(c);
    }
    {
      cScopedBoxAnswerer boxes(IDYES);
      SetCheck(c.box, true);
      EXPECT_EQ(1, boxes.Count());
      EXPECT_TRUE(Checked(c.box)) << "Yes inherits";
    }
    Press(PSBTN_OK);
    EXPECT_EQ(1, c.flags()->at(static_cast<size_t>(c.flag)));
    EXPECT_EQ(1u, c.ownCount()) << "the parent's list";
  }
}

// A record whose built group is its own (box unticked) while its parent has a list of the
// group: the record's own list is what the user built, or only what the editor made.
struct OwnListCase {
  const char* name;
  std::function<void()> open;  // on the page of the box
  WORD box;
  int flag;
  std::function<std::vector<uint8_t>*()> flags;
  std::function<void(bool built)> give;
};

class OwnListTest : public InheritBoxTest {
 protected:
  template <class T, class L>
  static void OwnList(T& record, int source, int parent, L own) {
    record.m_cInheritSource = static_cast<char>(source);
    record.m_sInheritIndex = static_cast<int16_t>(parent);
    record.m_bbInherit.assign(record.m_bbInherit.size(), 0);
    own(record);
  }
  bool ApplyEnabled() const {
    HWND apply = GetDlgItem(Sheet(), 0x3021);
    return apply && IsWindowEnabled(apply);
  }

  std::vector<OwnListCase> Cases() {
    const cEdCond cond;
    cEdCommand effect;
    effect.m_sTime = 3;
    g_Stage.m_vPaletteChara[3].m_vFlow = {NamedFlow("parent")};
    g_CommonPalette.m_vChara[2].m_vFlow = {NamedFlow("parent")};
    g_Stage.m_vPaletteBlock[2].m_vCond = {cond};
    g_CommonPalette.m_vItem[1].m_vCond = {cond};
    g_CommonPalette.m_vItem[1].m_vCommand = {effect};
    const auto flows = [](bool built) {
      return built ? std::vector<cEdFlow>{NamedFlow("own")} : std::vector<cEdFlow>{};
    };
    const auto conds = [cond](bool built) { return built ? std::vector<cEdCond>{cond, cond} : std::vector<cEdCond>{}; };
    return {
        {"a placed character's flows",
         [this] {
           OpenChara(kDataPlaced, 1);
           ShowCharaPage(3);
         },
         kFlowBox, kCharaInheritFlow, [] { return &PlacedChara().m_bbInherit; },
         [flows](bool built) {
           OwnList(PlacedChara(), kPaletteStage, 3, [&](cEdChara& r) { r.m_vFlow = flows(built); });
         }},
        {"a stage palette character's flows",
         [this] {
           OpenChara(kDataStagePalette, 2);
           ShowCharaPage(3);
         },
         kFlowBox, kCharaInheritFlow, [] { return &g_Stage.m_vPaletteChara[2].m_bbInherit; },
         [flows](bool built) {
           OwnList(g_Stage.m_vPaletteChara[2], kPaletteCommon, 2,
                   [&](cEdChara& r) { r.m_vFlow = flows(built); });
         }},
        {"a placed block's conditions", [this] { OpenBlock(kDataPlaced); },
         static_cast<WORD>(IDC_RP_INHERIT_FIRST + kBlockInheritCondition), kBlockInheritCondition,
         [] { return &PlacedBlock().m_bbInherit; },
         [conds](bool built) {
           OwnList(PlacedBlock(), kPaletteStage, 2, [&](cEdBlock& r) { r.m_vCond = conds(built); });
         }},
        {"a stage palette item's conditions", [this] { OpenItem(kDataStagePalette, 2); },
         static_cast<WORD>(IDC_RP_INHERIT_FIRST + kItemInheritCondition), kItemInheritCondition,
         [] { return &g_Stage.m_vPaletteItem[2].m_bbInherit; },
         [conds](bool built) {
           OwnList(g_Stage.m_vPaletteItem[2], kPaletteCommon, 1,
                   [&](cEdItem& r) { r.m_vCond = conds(built); });
         }},
        {"a stage palette item's effects",
         [this] {
           OpenItem(kDataStagePalette, 2);
           SendMessageA(Sheet(), PSM_SETCURSEL, 1, 0);
           Pump(50);
         },
         static_cast<WORD>(IDC_RP_INHERIT_FIRST + kItemInheritEffect - kItemInheritGiant), kItemInheritEffect,
         [] { return &g_Stage.m_vPaletteItem[2].m_bbInherit; },
         [effect](bool built) {
           OwnList(g_Stage.m_vPaletteItem[2], kPaletteCommon, 1, [&](cEdItem& r) {
             r.m_vCommand = built ? std::vector<cEdCommand>{effect, effect} : std::vector<cEdCommand>{};
           });
         }},
    };
  }
};

// Over a list the editor made by itself (no conditions, no effects, the one empty flow a
// character's window gives it) the box is ticked without a question: nothing built goes.
TEST_F(OwnListTest, TickingOverWhatTheEditorMadeAsksNothing) {
  for (const OwnListCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.give(false);
    c.open();
    ASSERT_FALSE(Checked(c.box));
    cScopedBoxAnswerer boxes(IDNO);
    SetCheck(c.box, true);
    EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
    EXPECT_TRUE(Checked(c.box));
    Press(PSBTN_OK);
    EXPECT_EQ(1, c.flags()->at(static_cast<size_t>(c.flag))) << "stored as inherited";
  }
}

// No to the question over a built list leaves the page as it was: the box unticked, and after
// 適用 nothing to apply.
TEST_F(OwnListTest, NoToTheQuestionLeavesThePageUnchanged) {
  for (const OwnListCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.give(true);
    c.open();
    ASSERT_FALSE(Checked(c.box));
    // 適用 first: what the window shows is stored, nothing is left to apply.
    Press(PSBTN_APPLYNOW);
    ASSERT_FALSE(ApplyEnabled()) << "applied";
    cScopedBoxAnswerer boxes(IDNO);
    SetCheck(c.box, true);
    EXPECT_EQ(1, boxes.Count()) << "asked";
    EXPECT_FALSE(Checked(c.box));
    EXPECT_FALSE(ApplyEnabled()) << "No changed nothing";
    Press(PSBTN_CANCEL);
  }
}

// OK on a stage palette entry nobody touched stores the bytes it read: an entry that inherits
// from no palette keeps the parent index its file holds (the parent box shows none while the
// source is "継承しない"), an entry that inherits keeps its parent and its flags.
TEST_F(InheritBoxTest, OkOnAnUntouchedPaletteEntryStoresTheBytesItRead) {
  const auto asRead = [](auto& record, int source, int parent, int flag) {
    record.m_cInheritSource = static_cast<char>(source);
    record.m_sInheritIndex = static_cast<int16_t>(parent);
    if (flag >= 0) record.m_bbInherit[static_cast<size_t>(flag)] = 1;
    record.ApplyInheritance();
  };
  const struct {
    const char* name;
    std::function<void()> open;
    std::function<void(int source, int parent)> give;
    std::function<std::vector<uint8_t>()> bytes;
  } kinds[] = {
      {"a block", [this] { OpenBlock(kDataStagePalette, 1); },
       [&](int source, int parent) {
         asRead(g_Stage.m_vPaletteBlock[1], source, parent, source ? kBlockInheritCondition : -1);
       },
       [] { return test::RecordBytes(g_Stage.m_vPaletteBlock[1]); }},
      {"a character", [this] { OpenChara(kDataStagePalette, 2); },
       [&](int source, int parent) {
         g_Stage.m_vPaletteChara[2].m_vFlow = {NamedFlow("own")};
         asRead(g_Stage.m_vPaletteChara[2], source, parent, source ? kCharaInheritGroup : -1);
       },
       [] { return test::RecordBytes(g_Stage.m_vPaletteChara[2]); }},
      {"an item", [this] { OpenItem(kDataStagePalette, 1); },
       [&](int source, int parent) {
         g_Stage.m_vPaletteItem[1].m_sGraphic = 3;  // an item the palette shows (graphic 0 is none)
         asRead(g_Stage.m_vPaletteItem[1], source, parent, source ? kItemInheritCondition : -1);
       },
       [] { return test::RecordBytes(g_Stage.m_vPaletteItem[1]); }},
  };
  const struct {
    const char* name;
    int source, parent;
  } links[] = {{"継承しない, parent 1 in the file", kPaletteNone, 1}, {"the common palette's entry 2", kPaletteCommon, 2}};
  for (const auto& kind : kinds) {
    for (const auto& link : links) {
      SCOPED_TRACE(std::string(kind.name) + ", " + link.name);
      kind.give(link.source, link.parent);
      const std::vector<uint8_t> read = kind.bytes();
      ASSERT_FALSE(read.empty());
      kind.open();
      ASSERT_TRUE(IsOpen());
      cScopedBoxAnswerer boxes;
      Press(PSBTN_OK);
      ASSERT_FALSE(IsOpen());
      EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
      EXPECT_TRUE(read == kind.bytes()) << "OK stored what nobody changed";
    }
  }
}

}  // namespace
}  // namespace pagestest
