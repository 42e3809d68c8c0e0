// The record pages' rules without a window: wrapping navigation, the source labels by mode, the
// graphic-source ranges, the block actions, the picker's cells and the name labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/FlowCommandPanel.h"
#include "editor/pages/GraphicPicker.h"
#include "editor/pages/RecordPage.h"
#include "model/Block.h"
#include "model/Inheritance.h"

namespace {

// Entry 0 stays outside the cycle because the bounds passed to AddWrap are 1 and count - 1. With
// five entries, 4 forward gives 1 and 1 back gives 4. A start at 0 lies below the range and enters
// it at the near end going forward (1) and at the far end going back (4).
TEST(RecordPageLogic, NavigationWrapsThroughEntriesOneToLast) {
  struct Case {
    int count, from, delta, to;
  };
  // The rows with two entries have a single place to stand on, so a step from 1 in either
  // direction comes back to 1.
  const Case cases[] = {
      {5, 4, 1, 1}, {5, 1, -1, 4}, {5, 0, 1, 1}, {5, 0, -1, 4}, {5, 2, 1, 3},
      {2, 1, 1, 1}, {2, 1, -1, 1}, {2, 0, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.to, AddWrap(c.from, c.delta, 1, c.count - 1)) << c.count << " " << c.from << " " << c.delta;
  // A list of entry 0 alone has nowhere to go: the arrows are disabled.
  EXPECT_FALSE(CanNavigate(1));
  EXPECT_FALSE(CanNavigate(0));
  EXPECT_TRUE(CanNavigate(2));
  EXPECT_FALSE(IsNavigationShown(kDataPlaced));
  EXPECT_TRUE(IsNavigationShown(kDataStagePalette));
  EXPECT_TRUE(IsNavigationShown(kDataCommonPalette));
  EXPECT_FALSE(IsNavigationShown(kDataDefault));
}

TEST(RecordPageLogic, SourceLabelsOfferOnlyListsAbove) {
  // The label count shrinks by mode from three to one. The last label left is the one for no
  // inheritance, at position 0, so a position means the same source in each list that has it.
  EXPECT_EQ(3, CountLabels(InheritSourceLabelsForMode(kDataPlaced)));
  EXPECT_EQ(2, CountLabels(InheritSourceLabelsForMode(kDataStagePalette)));
  EXPECT_EQ(1, CountLabels(InheritSourceLabelsForMode(kDataCommonPalette)));
  EXPECT_EQ(1, CountLabels(InheritSourceLabelsForMode(kDataDefault)));
  EXPECT_STREQ("継承しない", InheritSourceLabelsForMode(kDataDefault)[0]);
  EXPECT_STREQ("ステージパレット", InheritSourceLabelsForMode(kDataPlaced)[2]);
}

TEST(RecordPageLogic, GraphicSourceRanges) {
  struct Case {
    int source, dedicated;
    cGraphicSourceRange range;
  };
  // For source 4 the highest number is the count of dedicated bitmaps less one, because entry 0 is
  // not offered: 5 gives 4 and 4 gives 3. Counts of 1 and 0 would give 0 and -1, and are held at
  // 1. The other sources keep 119 whatever the count.
  const Case cases[] = {
      {0, 5, {0, 0, 119, 1}},  {1, 5, {1, 39, 119, 1}}, {2, 5, {0, 0, 119, 1}}, {3, 5, {0, 0, 119, 1}},
      {4, 4, {1, 239, 3, 0}},  {4, 5, {1, 239, 4, 0}},
      // No dedicated bitmap past entry 0: the number stays at 1 … 1.
      {4, 1, {1, 239, 1, 0}},  {4, 0, {1, 239, 1, 0}},
  };
  for (const Case& c : cases) {
    const cGraphicSourceRange r = GraphicSourceRange(c.source, c.dedicated);
    EXPECT_EQ(c.range.bFrameEnabled, r.bFrameEnabled) << c.source << "/" << c.dedicated;
    EXPECT_EQ(c.range.nFrameMax, r.nFrameMax) << c.source << "/" << c.dedicated;
    EXPECT_EQ(c.range.nNumberMax, r.nNumberMax) << c.source << "/" << c.dedicated;
    EXPECT_EQ(c.range.bPickEnabled, r.bPickEnabled) << c.source << "/" << c.dedicated;
  }
  // A dedicated bitmap that does not exist is never drawn.
  EXPECT_FALSE(GraphicExists(4, 1, 1));
  // For source 4 the number must be below the dedicated count: with four bitmaps, 3 exists and 4
  // does not. Source 0 does not look at that count, so 119 exists with a count of 0, while its
  // number 0 is no graphic even with a count of 5.
  EXPECT_TRUE(GraphicExists(4, 3, 4));
  EXPECT_FALSE(GraphicExists(4, 4, 4));
  EXPECT_TRUE(GraphicExists(0, 119, 0));
  EXPECT_FALSE(GraphicExists(0, 0, 5));
}

TEST(RecordPageLogic, BlockActionParameters) {
  struct Case {
    int action, min, max, def;
  };
  // Actions outside 1 to 5 are covered at both ends: 6 and -1 must give a range of zeros instead
  // of reading beyond the known actions.
  const Case cases[] = {{0, 0, 0, 0}, {1, 1, 20, 7}, {2, 0, 0, 0}, {3, 0, 500, 200}, {4, 1, 200, 30}, {5, 1, 200, 30},
                        {6, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const Case& c : cases) {
    const cBlockActionRange& r = BlockActionRange(c.action);
    EXPECT_EQ(c.min, r.nMin) << c.action;
    EXPECT_EQ(c.max, r.nMax) << c.action;
    EXPECT_EQ(c.def, r.nDefault) << c.action;
  }
  // Six labels match the actions 0 to 5 above, so a new action needs both a label and a range.
  EXPECT_EQ(6, CountLabels(g_BlockActionLabels));
}

// The arguments are x and y in pixels, and the results fit cells of 32 pixels with 15 to a column.
// The point (255, 479) is column 7, row 14, so 7 * 15 + 14 = 119; (96, 96) is column 3, row 3,
// which gives 48.
TEST(RecordPageLogic, PickerCellsRunDownEachColumn) {
  EXPECT_EQ(0, PickerCellAt(0, 0));
  EXPECT_EQ(15, PickerCellAt(33, 0));
  EXPECT_EQ(119, PickerCellAt(255, 479));
  EXPECT_EQ(14, PickerCellAt(31, 479));
  EXPECT_EQ(48, PickerCellAt(96, 96));
}

// Label i belongs to entry i + 1, so a position in the label list must be raised by one to index
// the records. An entry without a name still gets its number and the space after it, which keeps
// later labels in step.
TEST(RecordPageLogic, NameLabelsSkipEntryZeroAndConditionsAreChecked) {
  std::vector<cEdBlock> list(4);
  list[1].m_strName = "one";
  list[3].m_strName = "three";
  std::vector<std::string> labels;
  MakeNameLabels(labels, list);
  ASSERT_EQ(3u, labels.size());
  EXPECT_EQ("001 one", labels[0]);
  EXPECT_EQ("002 ", labels[1]);
  EXPECT_EQ("003 three", labels[2]);

  std::vector<cEdCond> conds(3);
  conds[0].m_cKind = kCondCommonVar;
  conds[1].m_cKind = kCondStatus;
  EXPECT_FALSE(HasDistanceCond(conds));
  // The distance condition sits last, behind two of other kinds, so the search has to go through
  // the whole list.
  conds[2].m_cKind = kCondDistance;
  EXPECT_TRUE(HasDistanceCond(conds));
}

// The flow panel's slots: kinds 1-21 bound, kind 1 to the flow-operation dialog, kinds 2-21 to
// the dialogs of movement kinds 17-36; slot 0 and 22-45 unbound.
TEST(FlowCommandSlots, BindKindsOneToTwentyOneToTheirDialogs) {
  // The control ids are not one unbroken run: slots 1 to 32 have 1266 + slot, so 32 gives 1298,
  // and from slot 33 on it is 1267 + slot, so 33 gives 1300 and 45 gives 1312. The cases at 32 and
  // 33 stand on both sides of that step.
  CommandButtonSlot slots[kCommandSlotCount];
  FillFlowCommandSlots(slots);
  const struct {
    int slot;
    int id;
    int templateId;
  } cases[] = {{0, 0, 0},       {1, 1267, 217},  {2, 1268, 245},  {9, 1275, 268},  {18, 1284, 240},
               {21, 1287, 252}, {22, 1288, 0},   {32, 1298, 0},   {33, 1300, 0},   {45, 1312, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.id, slots[c.slot].wCtrlId) << c.slot;
    EXPECT_EQ(c.templateId, slots[c.slot].wTemplateId) << c.slot;
    EXPECT_EQ(c.templateId != 0, slots[c.slot].bBound != 0) << c.slot;
  }
  // Kinds just past the bound ones and below zero have to yield 0, the value that also marks a
  // slot as unbound.
  EXPECT_EQ(0, FlowCommandTemplate(22));
  EXPECT_EQ(0, FlowCommandTemplate(-1));
}

}  // namespace
