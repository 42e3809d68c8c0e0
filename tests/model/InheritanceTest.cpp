// Palette inheritance: each group copies exactly its fields, the parent link's edge cases, the
// inheritance-source setters and the project options' defaults.
#include <gtest/gtest.h>

#include <set>

#include "PlaceablesFixture.h"
#include "model/GraphicSource.h"
#include "model/InheritSource.h"
#include "model/PrjOption.h"

namespace placeables_test {
namespace {

// The fields of one group: registered field numbers, and which of the record's non-scalar
// members it copies.
enum Lists { kName = 1, kConds = 2, kOwnList = 4 };  // kOwnList: flows or effect commands
struct Group {
  // Numbers count from 1, so field n is read with index n - 1. Fields 1 and 2, the link's source
  // and index, belong to no group.
  std::vector<int> fields;
  int lists = 0;
};

// A group's position is its index in m_bbInherit, so the order matters: flag 1 of a block copies
// fields 3 and 4 together with the conditions.
const std::vector<Group> kBlockGroups = {
    {{}, kName}, {{3, 4}, kConds}, {{5, 6, 7}}, {{8}}, {{9}}, {{10, 11}}, {{12}}, {{13}}, {{14, 15}}, {{16, 17}}, {{18}}};

// Positions do not follow the field numbers here: flag 1 copies fields 26 and 27, and field 41
// belongs to flag 31, after field 47.
const std::vector<Group> kCharaGroups = {
    {{}, kName},  {{26, 27}},     {{28}},     {{29}},     {{3, 4}, kConds}, {{5}},      {{6}},  {{7, 8, 11}},
    {{9, 10, 12}}, {{13, 14, 15}}, {{16}},     {{17}},     {{18}},           {{19, 20, 21}}, {{22, 23}}, {{24, 25}},
    {{31}},       {{30}},         {{32, 33}}, {{34}},     {{35}},           {{36}},     {{37, 38}}, {{39}},
    {{40}},       {{42}},         {{43}},     {{44}},     {{45}},           {{46}},     {{47}}, {{41}},
    {{52, 53}},   {{50, 51}},     {{48}},     {{49}},     {{}, kOwnList}};

const std::vector<Group> kItemGroups = {{{}, kName}, {{3, 4}, kConds}, {{5}},  {{6}},  {{7, 8, 9}}, {{10}}, {{11}},
                                        {{12, 13}},  {{16}},           {{15}}, {{14}}, {{17}},      {{}, kOwnList}};

// Non-scalar members: a parent's and a child's differ in every list.
void FillLists(cEdBlock& r, bool parent) {
  // Parent and child differ in the length of a list as well as in its first element, so a copy
  // that is missing, partial or appended shows up in the comparison.
  r.m_strName = parent ? "parent" : "child";
  r.m_vCond.assign(parent ? 2 : 1, cEdCond());
  r.m_vCond[0].m_cKind = parent ? kCondCommonVar : kCondDistance;
}
void FillLists(cEdChara& r, bool parent) {
  r.m_strName = parent ? "parent" : "child";
  r.m_vCond.assign(parent ? 2 : 1, cEdCond());
  r.m_vCond[0].m_cKind = parent ? kCondCommonVar : kCondDistance;
  r.m_vFlow.assign(parent ? 2 : 1, cEdFlow());
  r.m_vFlow[0].m_strName = parent ? "parent flow" : "child flow";
}
void FillLists(cEdItem& r, bool parent) {
  r.m_strName = parent ? "parent" : "child";
  r.m_vCond.assign(parent ? 2 : 1, cEdCond());
  r.m_vCond[0].m_cKind = parent ? kCondCommonVar : kCondDistance;
  r.m_vCommand.assign(parent ? 2 : 1, cEdCommand());
  r.m_vCommand[0].m_sTime = parent ? 5 : 7;
}
// A block has no list beyond its conditions; this overload lets the shared template call
// SameOwnList for all three record types.
bool SameOwnList(const cEdBlock&, const cEdBlock&) { return true; }
bool SameOwnList(const cEdChara& a, const cEdChara& b) { return a.m_vFlow == b.m_vFlow; }
bool SameOwnList(const cEdItem& a, const cEdItem& b) { return a.m_vCommand == b.m_vCommand; }

// A record whose every field holds its number plus `base` (source and index aside).
template <class T>
T Distinctive(int base, bool parent) {
  T r;
  r.RegisterFields(kRecordVersion);
  // Starts at 2 to leave source and index alone. With base 0 field 3 holds 3, with base 60 it
  // holds 63.
  for (int i = 2; i < r.FieldCount(); ++i) SetFieldValue(r, i, base + i + 1);
  FillLists(r, parent);
  return r;
}

// Sets one inheritance flag at a time and compares the whole record afterwards: what the group
// lists must equal the parent, and everything else must equal the child as it was before. A field
// copied by the wrong flag therefore fails just like one that is not copied.
template <class T>
void CheckGroupsCopyTheirFieldsOnly(std::vector<T>& list, int source, const std::vector<Group>& groups) {
  // The table covers every field but source and index exactly once.
  T shape;
  shape.RegisterFields(kRecordVersion);
  const int fields = shape.FieldCount();
  // A multiset keeps duplicates, so a field listed in two groups counts 2 and fails; a plain set
  // would hide it.
  std::multiset<int> covered;
  for (const auto& g : groups) covered.insert(g.fields.begin(), g.fields.end());
  for (int f = 3; f <= fields; ++f) EXPECT_EQ(1u, covered.count(f)) << "field " << f << " in the group table";

  // The bases 0 and 60 keep the two records apart: the highest field number in the tables is 53,
  // so a parent's values end at 53 and a child's start at 63. A larger table needs a larger
  // distance.
  const T parent = Distinctive<T>(0, true);
  list[3] = parent;
  for (size_t g = 0; g < groups.size(); ++g) {
    T child = Distinctive<T>(60, false);
    child.m_cInheritSource = static_cast<char>(source);
    child.m_sInheritIndex = 3;
    // Writes into the flag vector as the constructor sized it, so a new record must already have a
    // flag for each group in the table.
    child.m_bbInherit[g] = 1;
    // Taken after the link and the flag are set, so that the flags can be compared too: applying
    // must not clear them.
    const T before = child;
    child.ApplyInheritance();

    const Group& group = groups[g];
    std::string context = "source " + std::to_string(source) + ", group " + std::to_string(g);
    EXPECT_EQ(source, child.m_cInheritSource) << context;
    EXPECT_EQ(3, child.m_sInheritIndex) << context;
    for (int i = 2; i < fields; ++i) {
      // The table's numbers start at 1 and the loop's index at 0, hence i + 1.
      const bool inherited = std::count(group.fields.begin(), group.fields.end(), i + 1) != 0;
      EXPECT_EQ(FieldValue(inherited ? parent : before, i), FieldValue(child, i)) << context << ", field " << i + 1;
    }
    EXPECT_EQ((group.lists & kName ? parent : before).m_strName, child.m_strName) << context;
    EXPECT_TRUE((group.lists & kConds ? parent : before).m_vCond == child.m_vCond) << context;
    EXPECT_TRUE(SameOwnList(group.lists & kOwnList ? parent : before, child)) << context;
    EXPECT_EQ(before.m_bbInherit, child.m_bbInherit) << context;
  }
}

using InheritanceTest = PlaceablesTest;

TEST_F(InheritanceTest, EachGroupCopiesExactlyItsFields) {
  for (int source : {kPaletteCommon, kPaletteStage}) {
    CheckGroupsCopyTheirFieldsOnly(Blocks(source), source, kBlockGroups);
    CheckGroupsCopyTheirFieldsOnly(Charas(source), source, kCharaGroups);
    CheckGroupsCopyTheirFieldsOnly(Items(source), source, kItemGroups);
  }
  // The loops above run only as far as the tables go, so the number of groups is pinned
  // separately.
  EXPECT_EQ(11u, kBlockGroups.size());
  EXPECT_EQ(37u, kCharaGroups.size());
  EXPECT_EQ(13u, kItemGroups.size());
}

TEST_F(InheritanceTest, NoParentNoCopy) {
  // Entry 3 is a real parent with other values, so a link wrongly followed to it would change the
  // block.
  Blocks(kPaletteStage)[3] = Distinctive<cEdBlock>(0, true);
  const cEdBlock own = Distinctive<cEdBlock>(60, false);
  struct {
    int source, index;
    int sourceAfter;
  } cases[] = {
      {kPaletteCommon, 0, 1},  // index 0: no parent
      {kPaletteNone, 3, 0},
      {3, 3, 3},               // no such palette: left as it is
      {kPaletteStage, 10, 0},  // past the list: the source goes, the index stays
      {kPaletteStage, -1, 0},
  };
  for (const auto& c : cases) {
    cEdBlock block = own;
    block.m_cInheritSource = static_cast<char>(c.source);
    block.m_sInheritIndex = static_cast<int16_t>(c.index);
    // With all eleven flags set, a copy of any group would show in the comparison below.
    block.m_bbInherit.assign(11, 1);
    block.ApplyInheritance();
    EXPECT_EQ(c.sourceAfter, block.m_cInheritSource) << c.source << "/" << c.index;
    EXPECT_EQ(c.index, block.m_sInheritIndex) << c.source << "/" << c.index;
    // The link and its flags are put back first, so that the comparison is left with the fields
    // and lists that must not have changed.
    block.m_cInheritSource = own.m_cInheritSource;
    block.m_sInheritIndex = own.m_sInheritIndex;
    block.m_bbInherit = own.m_bbInherit;
    EXPECT_TRUE(block == own) << c.source << "/" << c.index;
  }
  // Validation alone drops the whole link.
  cEdBlock block;
  block.m_cInheritSource = kPaletteCommon;
  block.m_sInheritIndex = 10;
  block.Validate();
  EXPECT_EQ(0, block.m_cInheritSource);
  // Applying the same kind of link above kept the index 10; Validate resets it to 0 as well.
  EXPECT_EQ(0, block.m_sInheritIndex);
}

TEST_F(InheritanceTest, PlacedBlockTakesTheGraphicOfItsStageEntry) {
  // A reference into the palette, so the later change to the entry is what the next
  // ApplyInheritance would see.
  cEdBlock& entry = Blocks(kPaletteStage)[3];
  entry.m_cGraphicSource = kGraphicChara;
  entry.m_sGraphic = 40;
  entry.m_sFrame = 2;
  entry.m_strName = "entry";
  cEdBlock placed = Distinctive<cEdBlock>(60, false);
  const cEdBlock own = placed;
  placed.m_cInheritSource = kPaletteStage;
  placed.m_sInheritIndex = 3;
  // This one flag stands for three fields that are copied together: graphic source, graphic and
  // frame.
  placed.m_bbInherit[kBlockInheritGraphic] = 1;
  placed.ApplyInheritance();
  EXPECT_EQ(kGraphicChara, placed.m_cGraphicSource);
  EXPECT_EQ(40, placed.m_sGraphic);
  EXPECT_EQ(2, placed.m_sFrame);
  EXPECT_EQ("child", placed.m_strName);
  EXPECT_EQ(own.m_vCond.size(), placed.m_vCond.size());

  // Clearing the flag keeps the inherited values.
  placed.m_bbInherit[kBlockInheritGraphic] = 0;
  // The entry moves on to 41, so the 40 expected below shows that nothing was copied again and
  // nothing was restored to the block's own value.
  entry.m_sGraphic = 41;
  placed.ApplyInheritance();
  EXPECT_EQ(40, placed.m_sGraphic);
}

TEST_F(InheritanceTest, FlowGroupOfAParentWithoutFlowsLeavesOneFlow) {
  cEdChara child = Distinctive<cEdChara>(60, false);
  // Three flows at the start show that the list is replaced: the result is one default flow,
  // neither the child's old ones nor an empty list.
  child.m_vFlow.resize(3);
  child.m_cInheritSource = kPaletteCommon;
  child.m_sInheritIndex = 1;
  child.m_bbInherit[kCharaInheritFlow] = 1;
  child.ApplyInheritance();
  ASSERT_EQ(1u, child.m_vFlow.size());
  EXPECT_TRUE(child.m_vFlow[0] == cEdFlow());
}

TEST_F(InheritanceTest, FlagsPastTheTableAreIgnored) {
  Items(kPaletteCommon)[2] = Distinctive<cEdItem>(0, true);
  cEdItem item = Distinctive<cEdItem>(60, false);
  item.m_cInheritSource = kPaletteCommon;
  item.m_sInheritIndex = 2;
  // An item has 13 groups, so flags 13 to 39 have no table entry; applying must stop at the
  // table's end and still handle the sound flag inside it.
  item.m_bbInherit.assign(40, 0);
  item.m_bbInherit[kItemInheritSound] = 1;
  for (size_t i = 13; i < 40; ++i) item.m_bbInherit[i] = 1;
  item.ApplyInheritance();
  EXPECT_EQ(Items(kPaletteCommon)[2].m_sSound, item.m_sSound);
  EXPECT_EQ("child", item.m_strName);

  // A short flag vector inherits only the groups it has.
  cEdChara chara = Distinctive<cEdChara>(60, false);
  chara.m_cInheritSource = kPaletteCommon;
  chara.m_sInheritIndex = 2;
  // The single flag is group 0, the name. The parent's entry 2 was never filled, so its empty name
  // is copied, while the graphic, whose flag is absent, stays the child's.
  chara.m_bbInherit.assign(1, 1);
  chara.ApplyInheritance();
  EXPECT_EQ("", chara.m_strName);
  EXPECT_EQ(60 + kCGraphic, chara.m_sGraphic);
}

TEST_F(InheritanceTest, ReadingAppliesInheritanceAndDropsBrokenLinks) {
  cEdBlock& parent = Blocks(kPaletteCommon)[4];
  parent.m_strName = "石";
  std::vector<uint8_t> nameOnly = Flags(11);
  nameOnly[kBlockInheritName] = 1;
  // Builds the value source for a record body: the link fields name the common palette and the
  // given index, and the other fields get their usual distinct values.
  auto linkTo = [](int index) {
    return [index](int f, int) { return f == kBSource ? 1 : f == kBIndex ? index : Distinct(f, 0); };
  };
  cEdBlock read = ReadBody<cEdBlock>(kRecordVersion, ScalarBody(kBlockLayout, kRecordVersion, linkTo(4), OneString("own"))
                                                          .Append(Tail(nameOnly, 1)));
  // The file holds "own" as the name; the parent's name is here without any call to
  // ApplyInheritance, because reading applies the link itself.
  EXPECT_EQ("石", read.m_strName);
  EXPECT_EQ(1, read.m_cInheritSource);

  // An entry naming common entry 5 of 5 loses its source; the index stays.
  Blocks(kPaletteCommon).resize(5);
  read = ReadBody<cEdBlock>(kRecordVersion, ScalarBody(kBlockLayout, kRecordVersion, linkTo(5), OneString("own"))
                                                .Append(Tail(nameOnly, 1)));
  EXPECT_EQ("own", read.m_strName);
  EXPECT_EQ(0, read.m_cInheritSource);
  EXPECT_EQ(5, read.m_sInheritIndex);
}

TEST_F(InheritanceTest, AnUnregisteredPaletteIsEmpty) {
  // Replaces the stage palette with one that has no lists, so that even the small index 1 finds no
  // entry.
  cScopedPaletteLists none(kPaletteStage, cPaletteLists{});
  cEdItem item;
  item.m_cInheritSource = kPaletteStage;
  item.m_sInheritIndex = 1;
  item.m_bbInherit.assign(13, 1);
  item.ApplyInheritance();
  EXPECT_EQ(0, item.m_cInheritSource);
  EXPECT_EQ(0, CurrentPaletteSizes().stage[cPaletteSizes::kItems]);
  // The common palette keeps its ten items: the two are looked up independently.
  EXPECT_EQ(10, CurrentPaletteSizes().common[cPaletteSizes::kItems]);
}

TEST_F(InheritanceTest, GetPaletteItem) {
  // Compares addresses: the caller gets the palette's own entry and not a copy, so the pointer is
  // only good while that list is not resized.
  EXPECT_EQ(&Items(kPaletteCommon)[9], cEdItem::GetPaletteItem(1, 9));
  EXPECT_EQ(&Items(kPaletteStage)[0], cEdItem::GetPaletteItem(2, 0));
  // The failing pairs are no palette, an unknown palette, the first index after ten entries, and a
  // negative index.
  for (auto c : {std::make_pair(0, 1), std::make_pair(3, 1), std::make_pair(1, 10), std::make_pair(2, -1)})
    EXPECT_EQ(nullptr, cEdItem::GetPaletteItem(static_cast<uint8_t>(c.first), static_cast<int16_t>(c.second)))
        << c.first << "/" << c.second;
}

// ---------------------------------------------------------------------------------------------
// Setters

TEST_F(InheritanceTest, SettersStoreTheLinkOrClearIt) {
  Charas(kPaletteCommon)[4] = Distinctive<cEdChara>(0, true);
  // An index out of range clears the whole link: source and index become 0 and the flags 37 zeros.
  // Source 0 skips that clearing, so its index 7 and its flags are kept as given.
  struct Case {
    int kind, source, index;
    std::vector<uint8_t> flags;
    int sourceAfter, indexAfter;
    std::vector<uint8_t> flagsAfter;
  } cases[] = {
      {1, 0, 7, Flags(37, 1), 0, 7, Flags(37, 1)},       // no palette: stored, nothing inherited
      {1, 1, 10, Flags(37, 1), 0, 0, Flags(37)},         // entry 10 of 10
      {1, 2, -1, Flags(37, 1), 0, 0, Flags(37)},
      {1, 1, 4, Flags(5, 1), 1, 4, Flags(5, 1)},         // another length replaces the flags
      {3, 1, 40, Flags(37), 0, 40, Flags(37)},           // an unknown kind passes; applying drops the source
      {0, 0x101, 2, Flags(37), 1, 2, Flags(37)},         // the source's low byte
  };
  for (const auto& c : cases) {
    cEdChara chara = Distinctive<cEdChara>(60, false);
    // All flags start set, so a row that expects zeros fails if the setter leaves the old flags in
    // place.
    chara.m_bbInherit.assign(37, 1);
    SetCharaInheritSource(chara, c.kind, c.source, static_cast<int16_t>(c.index), c.flags);
    std::string context = std::to_string(c.source) + "/" + std::to_string(c.index);
    EXPECT_EQ(c.sourceAfter, chara.m_cInheritSource) << context;
    EXPECT_EQ(c.indexAfter, chara.m_sInheritIndex) << context;
    EXPECT_EQ(c.flagsAfter, chara.m_bbInherit) << context;
    // Applied at once: only the in-range link with flags copies (here the first five groups).
    EXPECT_EQ(c.sourceAfter == 1 && c.index == 4 ? "parent" : "child", chara.m_strName) << context;
  }

  // The range test uses the kind's list, not the record's own.
  Items(kPaletteStage).resize(3);
  cEdBlock block;
  SetBlockInheritSource(block, cPaletteSizes::kItems, kPaletteStage, 5, Flags(11, 1));
  EXPECT_EQ(0, block.m_cInheritSource);
  cEdItem item;
  SetItemInheritSource(item, cPaletteSizes::kItems, kPaletteStage, 2, Flags(13));
  EXPECT_EQ(2, item.m_cInheritSource);
  EXPECT_EQ(2, item.m_sInheritIndex);
}

// ---------------------------------------------------------------------------------------------
// Project options

TEST_F(InheritanceTest, ProjectOptionDefaults) {
  cEdPrjOption options;
  cEdBlock block;
  cEdChara chara;
  cEdItem item;
  // The default records differ from newly constructed ones in a single value, the graphic 1;
  // setting it here lets the whole records be compared.
  block.m_sGraphic = chara.m_sGraphic = item.m_sGraphic = 1;
  EXPECT_TRUE(options.m_DefBlock == block);
  EXPECT_TRUE(options.m_DefChara == chara);
  EXPECT_TRUE(options.m_DefItem == item);
  EXPECT_EQ(kBlockSolid, options.m_DefBlock.m_cType);

  // Indexed by kind: block, character, item. These are the group counts of the tables at the top.
  const int counts[3] = {11, 37, 13};
  // Groups that stay off by default even with a palette. Group 1 of blocks and items and group 4
  // of characters hold the conditions, so a placed record keeps its own.
  const std::set<int> notPlaced[3] = {{1}, {4, 5, 33, 35}, {1}};
  for (int situation = 0; situation < 3; ++situation) {
    for (int kind = 0; kind < 3; ++kind) {
      // The situation's number is also its default palette: 0 for none, 1 for common, 2 for stage.
      // In situation 0 all flags are off.
      EXPECT_EQ(situation, options.DefInheritPalette(situation, kind));
      const std::vector<uint8_t>& flags = options.DefInheritCheck(situation, kind);
      ASSERT_EQ(static_cast<size_t>(counts[kind]), flags.size());
      for (int g = 0; g < counts[kind]; ++g)
        EXPECT_EQ(situation != 0 && !notPlaced[kind].count(g), flags[static_cast<size_t>(g)] != 0)
            << situation << "/" << kind << "/" << g;
    }
  }
  // Numbers out of range are answered and not indexed: an unknown situation gives palette 0, an
  // unknown kind an empty flag list.
  EXPECT_EQ(0, options.DefInheritPalette(3, 0));
  EXPECT_TRUE(options.DefInheritCheck(0, 3).empty());

  // The default palettes are registered per version: none before 51, no placed-from-common
  // situation before 70 (after the dropped number of files before 130).
  for (auto c : {std::make_pair(677, 11), std::make_pair(70, 11), std::make_pair(69, 8), std::make_pair(50, 2)}) {
    // Called repeatedly on one object, so each call must rebuild the field list and not append to
    // it. Versions 70, 69 and 50 give 11, 8 and 2: one situation is three palettes, one for each
    // kind, and the other two make six.
    options.RegisterFields(c.first);
    EXPECT_EQ(c.second, options.FieldCount()) << c.first;
  }
  options.RegisterFields(69);
  EXPECT_EQ(&options.m_nDefInheritPalette[6], options.FieldAt(4).member);

  // A placed copy of a common entry gets the project's defaults in one step.
  Blocks(kPaletteCommon)[2] = Distinctive<cEdBlock>(0, true);
  // A copy, so linking it leaves the palette entry itself unchanged.
  cEdBlock pen = Blocks(kPaletteCommon)[2];
  SetBlockInheritSource(pen, cPaletteSizes::kBlocks, options.DefInheritPalette(InheritCommonPlaced, 0), 2,
                        options.DefInheritCheck(InheritCommonPlaced, 0));
  EXPECT_EQ(1, pen.m_cInheritSource);
  // Matches the table of defaults above: the condition group stays off while the name group is on.
  EXPECT_EQ(0, pen.m_bbInherit[kBlockInheritCondition]);
  EXPECT_EQ(1, pen.m_bbInherit[kBlockInheritName]);
}

}  // namespace
}  // namespace placeables_test
