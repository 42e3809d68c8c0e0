// Blocks, characters and items: default bodies, upgrades of older files, validation, comparison
// and clone offsets.
#include <gtest/gtest.h>

#include <functional>

#include "PlaceablesFixture.h"
#include "model/Database.h"
#include "model/FieldRange.h"

namespace placeables_test {
namespace {

using RecordTest = PlaceablesTest;

TEST_F(RecordTest, DefaultBodiesFollowTheLayouts) {
  // An empty block is written as one that characters pass: block type 0.
  cEdBlock block;
  // In memory a new block is solid; only the written body shows type 0, because its graphic is 0.
  EXPECT_EQ(kBlockSolid, block.m_cType);
  test::Bytes blockBody = ScalarBody(kBlockLayout, kRecordVersion, [](int f, int) {
    return f == kBType ? 0 : kBlockLayout[static_cast<size_t>(f - 1)].def;
  }, OneString(""));
  EXPECT_EQ(blockBody.Append(Tail(Flags(11), 1)).Data(), BodyOf(block));

  cEdChara chara;
  EXPECT_EQ(DefaultRecordPart(kCharaLayout).Append(Tail(Flags(37), 2, true)).Data(), BodyOf(chara));
  cEdItem item;
  EXPECT_EQ(DefaultRecordPart(kItemLayout).Append(Tail(Flags(13), 2)).Data(), BodyOf(item));

  // Scalar parts: 18 entries of 26 bytes, 53 of 82, 17 of 24.
  EXPECT_EQ(4u + 26 + 8 + 4 + 4 + 11 + 4, BodyOf(block).size());
  // Four bytes of scalar count, 82 of scalars, 8 for the string count and the empty name's length,
  // 8 for x, y and the held item, 4 for the flag count, 37 flags and two empty list counts: 151
  // bytes.
  EXPECT_EQ(4u + 82 + 8 + 8 + 4 + 37 + 8, BodyOf(chara).size());
  EXPECT_EQ(4u + 24 + 8 + 4 + 4 + 13 + 8, BodyOf(item).size());
}

TEST_F(RecordTest, BodiesReadBackWhole) {
  const cScopedValuesAsRead asRead;  // distinct values, some outside their fields' ranges
  // No parent, so that the flags copy nothing.
  auto unlinked = [](int f, int e) { return f == 1 ? 0 : Distinct(f, e); };
  // Eleven flags, the full set of a block, with a pattern that shows any shift.
  std::vector<uint8_t> flags = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  test::Bytes blockBody = ScalarBody(kBlockLayout, kRecordVersion, unlinked, OneString("岩"));
  // Tail writes no list here, since the condition list follows by hand with a count of 1. The y of
  // -3 checks that the position keeps its sign.
  blockBody.Append(Tail(flags, 0, false, 7, -3)).U32(1).Append(DefaultBody(kCondLayout));
  cEdBlock block = ReadBody<cEdBlock>(kRecordVersion, blockBody);
  ExpectFields(block, kBlockLayout, unlinked, "block");
  EXPECT_EQ("岩", block.m_strName);
  EXPECT_EQ(7, block.m_sX);
  EXPECT_EQ(-3, block.m_sY);
  EXPECT_EQ(flags, block.m_bbInherit);
  EXPECT_EQ(1u, block.m_vCond.size());
  EXPECT_EQ(blockBody.Data(), BodyOf(block));

  // A flag vector of another length is kept as the file holds it.
  test::Bytes charaBody = ScalarBody(kCharaLayout, kRecordVersion, unlinked, OneString("敵"));
  // In order: x 1, y 2, held item -1, a count of three flags and the flags 1, 1, 0, no conditions,
  // then one flow.
  charaBody.U16(1).U16(2).I32(-1).U32(3).U8(1).U8(1).U8(0).U32(0).U32(1);
  // The flow's own three lists are empty; its name is what makes it worth keeping.
  charaBody.Append(ScalarBody(kFlowLayout, kRecordVersion, Distinct, OneString("歩く"))).Append(Zeros(3));
  cEdChara chara = ReadBody<cEdChara>(kRecordVersion, charaBody);
  ExpectFields(chara, kCharaLayout, unlinked, "character");
  EXPECT_EQ(-1, chara.m_nHeldItem);
  EXPECT_EQ(3u, chara.m_bbInherit.size());
  ASSERT_EQ(1u, chara.m_vFlow.size());
  EXPECT_EQ("歩く", chara.m_vFlow[0].m_strName);
  EXPECT_EQ(charaBody.Data(), BodyOf(chara));

  // The pick-up display flag (position 19) comes before the acquisition type (20).
  test::Bytes itemBody = ScalarBody(kItemLayout, kRecordVersion, Distinct, OneString("")).Append(Tail(Flags(13), 1));
  // One command after the empty condition list that Tail wrote. Its field 7 is 1 and its other
  // scalars are 0.
  itemBody.U32(1).Append(ScalarBody(kCommandLayout, kRecordVersion, [](int f, int) { return f == 7 ? 1 : 0; },
                                    OneString(""))).Append(Zeros(4));
  cEdItem item = ReadBody<cEdItem>(kRecordVersion, itemBody);
  // Distinct gives a single-element entry its own number, so these two fields must hold 14 and 15.
  // Swapped registrations would pass the size checks but fail here.
  EXPECT_EQ(kIShowAbove, item.m_bShowAbove);
  EXPECT_EQ(kIAcquire, item.m_cAcquire);
  ExpectFields(item, kItemLayout, Distinct, "item");
  EXPECT_EQ(1u, item.m_vCommand.size());
  EXPECT_EQ(itemBody.Data(), BodyOf(item));
}

TEST_F(RecordTest, ShotGraphicsMoveUpInOldFiles) {
  const cScopedValuesAsRead asRead;  // distinct values, some outside their fields' ranges
  // Each row gives a file version, the fields set apart from their distinct values, and the fields
  // expected to change on reading. Below version 219 a graphic of source 3 becomes min(graphic +
  // 1, 119): 7 gives 8, 119 stays, and 200 comes down to 119. Source 2 and version 219 leave it
  // alone.
  RunUpgradeTable<cEdBlock>(kBlockLayout, {
      {677, {}, {}},
      {218, {{kBGraphicSource, 3}, {kBGraphic, 7}}, {{kBGraphic, 8}}},
      {218, {{kBGraphicSource, 3}, {kBGraphic, 119}}, {}},
      {218, {{kBGraphicSource, 3}, {kBGraphic, 200}}, {{kBGraphic, 119}}},
      {218, {{kBGraphicSource, 2}, {kBGraphic, 7}}, {}},
      {219, {{kBGraphicSource, 3}, {kBGraphic, 7}}, {}},
  }, Tail({}, 1));
  // Items follow the same rule as blocks. Graphic 0 is moved too and becomes 1, so the upgrade has
  // no exception for it.
  RunUpgradeTable<cEdItem>(kItemLayout, {
      {677, {}, {}},
      {218, {{kIGraphicSource, 3}, {kIGraphic, 119}}, {}},
      {218, {{kIGraphicSource, 3}, {kIGraphic, 0}}, {{kIGraphic, 1}}},
      {219, {{kIGraphicSource, 3}, {kIGraphic, 0}}, {}},
  }, Tail({}, 2));
}

TEST_F(RecordTest, UpgradesOlderCharacters) {
  const cScopedValuesAsRead asRead;  // distinct values, some outside their fields' ranges
  // Every row below version 285 expects this value on top of its own changes, because those files
  // have no byte for the invincibility effect.
  const std::map<int, double> white = {{kCInvincibleEffect, 1}};
  auto with = [&](std::map<int, double> out) {
    // insert keeps keys that are already there, so a row could still state its own value for the
    // invincibility effect.
    out.insert(white.begin(), white.end());
    return out;
  };
  // Rows sit on both sides of a change: 284 and 285 for the invincibility effect, 218 and 219 for
  // the graphic, 205 and 206 for the hit range. The hit range shifts only from 2 upward as far as
  // the rows show: 2 becomes 3, while 1 and -1 stay. A new upgrade step needs such a pair, or an
  // off-by-one in its version test goes unseen.
  RunUpgradeTable<cEdChara>(kCharaLayout, {
      {677, {}, {}},
      {285, {}, {}},
      {284, {}, white},  // a new character has no invincibility effect; an old one shows white
      {218, {{kCGraphicSource, 3}, {kCGraphic, 7}}, with({{kCGraphic, 8}})},
      {218, {{kCGraphicSource, 3}, {kCGraphic, 119}}, white},
      {219, {{kCGraphicSource, 3}, {kCGraphic, 7}}, white},
      {209, {}, white},                                          // no auto-scroll byte: 0
      {205, {{kCHitRange, 2}}, with({{kCHitRange, 3}})},         // the hit-range table grew at 2
      {205, {{kCHitRange, 1}}, white},
      {205, {{kCHitRange, -1}}, white},
      {206, {{kCHitRange, 2}}, white},
      {203, {{kCHitRange, 2}}, with({{kCHitRange, 3}})},
      {200, {}, white},                                          // no hit-range byte: 0
      {195, {}, white},                                          // no run types: 0
      {167, {}, white},                                          // 47 entries, no defence: 0
  }, Tail({}, 2, true));

  // Reading into a record that held other values resets the fields the file lacks.
  cEdChara chara;
  // Values that differ from the expected ones, so that a field the read skips would keep them and
  // fail below.
  chara.m_nDefence = 99;
  chara.m_cStartEffectRun = chara.m_cDeathEffectRun = 2;
  chara.m_cBodyHitRange = 2;
  chara.m_bAutoScrollSync = 1;
  test::Bytes old = ScalarBody(kCharaLayout, 167, Distinct, OneString("")).Append(Tail({}, 2, true));
  // Version 167 lacks all six later entries. Five must come back as 0, while the invincibility
  // effect must become 1 through the upgrade and not stay at the 0 of a new character.
  ASSERT_EQ(1, ReadInto(chara, 167, old));
  EXPECT_EQ(0, chara.m_nDefence);
  EXPECT_EQ(0, chara.m_cStartEffectRun);
  EXPECT_EQ(0, chara.m_cDeathEffectRun);
  EXPECT_EQ(0, chara.m_cBodyHitRange);
  EXPECT_EQ(0, chara.m_bAutoScrollSync);
  EXPECT_EQ(1, chara.m_cInvincibleEffect);
}

// Files before 168, 201 and 210 each lack one more group flag, and the new flags are switched on
// in that order at 27, 24 and 21. Later insertions push the earlier ones along: the flag put in at
// 27 moves to 28 and then 29, the one at 24 moves to 25. So an all-zero set of version 167 ends
// with 21, 25 and 29 on, and one of version 209 with 21 alone.
TEST_F(RecordTest, OldCharactersInheritTheGroupsAddedSince) {
  // A full set of 37 flags with just the listed positions on.
  auto only = [](std::initializer_list<int> set) {
    std::vector<uint8_t> flags = Flags(37);
    for (int i : set) flags[static_cast<size_t>(i)] = 1;
    return flags;
  };
  // Marks one flag behind the first insertion point, so that its move by all three insertions can
  // be seen.
  std::vector<uint8_t> old27 = Flags(34);
  old27[27] = 1;
  struct Case {
    int version;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
  } cases[] = {
      {167, Flags(34, 1), Flags(37, 1)},
      {167, Flags(34), only({21, 25, 29})},
      {167, old27, only({21, 25, 29, 30})},  // the old group 27 moves along to 30
      {200, Flags(37), only({21, 25})},
      {209, Flags(37), only({21})},
      {210, Flags(37), Flags(37)},
      {167, {}, only({21, 25, 29})},
  };
  for (const auto& c : cases) {
    // The character has no parent, so the flags switched on have nothing to pull in, and only the
    // flag set itself is compared.
    test::Bytes body = ScalarBody(kCharaLayout, c.version, [](int f, int) { return f == kCSource ? 0 : Distinct(f, 0); },
                                  OneString(""));
    cEdChara chara = ReadBody<cEdChara>(c.version, body.Append(Tail(c.in, 2, true)));
    EXPECT_EQ(c.out, chara.m_bbInherit) << "version " << c.version << ", " << c.in.size() << " flags";
  }
}

// ---------------------------------------------------------------------------------------------
// Validation

template <class T>
struct Repair {
  // Names the row in the failure message.
  const char* what;
  std::function<void(T&)> set;
  // Returns one int, so rows that concern two members pack them into a single number.
  std::function<int(const T&)> get;
  int expected;
};

template <class T>
void RunRepairs(const std::vector<Repair<T>>& repairs) {
  for (const auto& r : repairs) {
    T record;
    // A graphic makes the record count as non-empty; without it a block's type and lock would be
    // cleared whatever the row sets. It comes before set, so a row can put the graphic back to 0.
    record.m_sGraphic = 1;
    r.set(record);
    record.Validate();
    EXPECT_EQ(r.expected, r.get(record)) << r.what;
  }
}

TEST_F(RecordTest, BlockValidationRepairs) {
  // Packs both members into one number: source 1 with index 9 is 1009, and 0 means that both were
  // cleared.
  auto source = [](const cEdBlock& b) { return b.m_cInheritSource * 1000 + b.m_sInheritIndex; };
  auto link = [](int s, int i) { return [s, i](cEdBlock& b) { b.m_cInheritSource = static_cast<char>(s); b.m_sInheritIndex = static_cast<int16_t>(i); }; };
  RunRepairs<cEdBlock>({
      {"common entry 9 of 10", link(1, 9), source, 1009},
      {"common entry 10 of 10", link(1, 10), source, 0},
      {"stage entry -1", link(2, -1), source, 0},
      {"stage entry 10", link(2, 10), source, 0},
      {"another source", link(3, 99), source, 0},  // names no palette: no parent
      {"empty block: passable", [](cEdBlock& b) { b.m_sGraphic = 0; b.m_cType = 2; }, [](const cEdBlock& b) { return b.m_cType; }, 0},
      {"empty block: unlocked", [](cEdBlock& b) { b.m_sGraphic = 0; b.m_bSummonLock = 1; }, [](const cEdBlock& b) { return b.m_bSummonLock; }, 0},
      {"a block keeps its type", [](cEdBlock& b) { b.m_cType = 2; }, [](const cEdBlock& b) { return b.m_cType; }, 2},
  });

  // The acquired item against a palette's item list.
  auto item = [](const cEdBlock& b) { return b.m_cItemSource * 1000 + b.m_sItemIndex; };
  // Only sources 1 and 2 are checked against a palette, whose lists hold 10 entries here. Sources
  // 0 and 3 keep index 50 as it is (50 and 3050), unlike a parent link, where source 3 is cleared.
  struct { int source, index, expected; } items[] = {{1, 9, 1009}, {1, 10, 0}, {2, 10, 0}, {2, -1, 0}, {2, 3, 2003}, {0, 50, 50}, {3, 50, 3050}};
  for (const auto& c : items) {
    cEdBlock block;
    block.m_cItemSource = static_cast<char>(c.source);
    block.m_sItemIndex = static_cast<int16_t>(c.index);
    block.ValidateItemRef();
    EXPECT_EQ(c.expected, item(block)) << c.source << "/" << c.index;
  }
  // Sizes passed in replace those of the registered lists. With 4 stage items index 3 is the last
  // good one, and index 4 is cleared although the registered stage list has 10.
  cPaletteSizes sizes;
  sizes.stage[cPaletteSizes::kItems] = 4;
  cEdBlock block;
  block.m_cItemSource = 2;
  block.m_sItemIndex = 3;
  block.ValidateItemRef(sizes);
  EXPECT_EQ(2003, item(block));
  block.m_sItemIndex = 4;
  block.ValidateItemRef(sizes);
  EXPECT_EQ(0, item(block));
}

TEST_F(RecordTest, CharacterAndItemValidationRepairs) {
  // Replaces the 200-entry lists of SetUp. With those, animation set 1 or effect 2 would be in
  // range and the rows below could not show a repair.
  g_Database.SetDefault();  // one animation set, two effects and character effects, two sounds
  // Taken after SetDefault, so that the rows for the last bitmap and the one past it follow the
  // real list size.
  const int bitmaps = static_cast<int>(g_Database.m_vCharaExcBmp.size());
  using C = cEdChara;
  auto graphic = [](const C& c) { return c.m_sGraphic; };
  // The bitmap limits apply to graphic source 4; with the default source, 500 stays. A bad bitmap
  // falls back to 1 and not 0, since graphic 0 would make the character empty. Byte 200 is -56
  // where char is signed, so as a giant scale it is below the minimum and becomes 1, while 10 is
  // kept.
  RunRepairs<C>({
      {"dedicated bitmap past the list", [&](C& c) { c.m_cGraphicSource = 4; c.m_sGraphic = static_cast<int16_t>(bitmaps); }, graphic, 1},
      {"dedicated bitmap -1", [](C& c) { c.m_cGraphicSource = 4; c.m_sGraphic = -1; }, graphic, 1},
      {"last dedicated bitmap", [&](C& c) { c.m_cGraphicSource = 4; c.m_sGraphic = static_cast<int16_t>(bitmaps - 1); }, graphic, bitmaps - 1},
      {"character sheet graphic", [](C& c) { c.m_sGraphic = 500; }, graphic, 500},
      {"giant 0", [](C& c) { c.m_cGiant = 0; }, [](const C& c) { return c.m_cGiant; }, 1},
      {"giant byte 200", [](C& c) { c.m_cGiant = static_cast<char>(200); }, [](const C& c) { return c.m_cGiant; }, 1},
      {"giant 10", [](C& c) { c.m_cGiant = 10; }, [](const C& c) { return c.m_cGiant; }, 10},
      {"animation set 1 of 1", [](C& c) { c.m_sAnimeSet = 1; }, [](const C& c) { return c.m_sAnimeSet; }, 0},
      {"animation set 0", [](C& c) { c.m_sAnimeSet = 0; }, [](const C& c) { return c.m_sAnimeSet; }, 0},
      {"start effect 2 of 2", [](C& c) { c.m_sStartEffect = 2; }, [](const C& c) { return c.m_sStartEffect; }, 0},
      {"start effect 1", [](C& c) { c.m_sStartEffect = 1; }, [](const C& c) { return c.m_sStartEffect; }, 1},
      {"death effect -5", [](C& c) { c.m_sDeathEffect = -5; }, [](const C& c) { return c.m_sDeathEffect; }, 0},
      {"body effect 2 of 2", [](C& c) { c.m_sBodyEffect = 2; }, [](const C& c) { return c.m_sBodyEffect; }, 0},
      {"body effect 1", [](C& c) { c.m_sBodyEffect = 1; }, [](const C& c) { return c.m_sBodyEffect; }, 1},
      {"stage entry 10", [](C& c) { c.m_cInheritSource = 2; c.m_sInheritIndex = 10; }, [](const C& c) { return c.m_cInheritSource + c.m_sInheritIndex; }, 0},
  });
  using I = cEdItem;
  // A sound out of range becomes 0, but a giant scale below 1 becomes 1, so the two repairs differ
  // in their fallback.
  RunRepairs<I>({
      {"sound 2 of 2", [](I& i) { i.m_sSound = 2; }, [](const I& i) { return i.m_sSound; }, 0},
      {"sound 1", [](I& i) { i.m_sSound = 1; }, [](const I& i) { return i.m_sSound; }, 1},
      {"giant 0", [](I& i) { i.m_cGiant = 0; }, [](const I& i) { return i.m_cGiant; }, 1},
      {"giant -3", [](I& i) { i.m_cGiant = -3; }, [](const I& i) { return i.m_cGiant; }, 1},
      {"common entry 10", [](I& i) { i.m_cInheritSource = 1; i.m_sInheritIndex = 10; }, [](const I& i) { return i.m_cInheritSource + i.m_sInheritIndex; }, 0},
  });

  // A file's giant scale of 0 reads as 1.
  test::Bytes body = ScalarBody(kItemLayout, kRecordVersion, [](int f, int) { return f == kIGiant ? 0 : Distinct(f, 0); },
                                OneString(""));
  // Calls no Validate of its own: the read alone has to bring the scale into range.
  EXPECT_EQ(1, ReadBody<cEdItem>(kRecordVersion, body.Append(Tail({}, 2))).m_cGiant);
}

TEST_F(RecordTest, EmptyFlowsDisappearNamedOnesStay) {
  cEdChara chara;
  // Flow 0 stays wholly empty and must go, as must flow 3. Flow 1 is kept for its name and flow 2
  // for its key condition, and the two keep their order.
  chara.m_vFlow.resize(4);
  chara.m_vFlow[1].m_strName = "メモだけ";
  chara.m_vFlow[2].m_vKeyCond.resize(1);
  // The length argument is needed: built from the plain literal, the string would end at the zero
  // and have size 0, and the case would be no different from flow 0.
  chara.m_vFlow[3].m_strName = std::string("\0x", 2);  // empty up to its first zero
  chara.Validate();
  ASSERT_EQ(2u, chara.m_vFlow.size());
  EXPECT_EQ("メモだけ", chara.m_vFlow[0].m_strName);
  EXPECT_EQ(1u, chara.m_vFlow[1].m_vKeyCond.size());
}

TEST_F(RecordTest, EqualityIgnoresPositionAndEmptyRecords) {
  // With graphic 0 on both sides, the different names do not count. Once both have graphic 3 they
  // do.
  cEdBlock a, b;
  a.m_strName = "a";
  b.m_strName = "b";
  EXPECT_TRUE(a == b);  // both empty
  a.m_sGraphic = b.m_sGraphic = 3;
  EXPECT_TRUE(a != b);
  // Names match again, so that the position is the one difference left.
  b.m_strName = "a";
  b.m_sX = 5;
  b.m_sY = 9;
  EXPECT_TRUE(a == b);
  // Position 10 is the last of a block's 11 flags, so the comparison has to run to the end of the
  // set.
  b.m_bbInherit[10] = 1;
  EXPECT_TRUE(a != b);
  // Takes back the flag change, which leaves the condition list as the only difference.
  b = a;
  b.m_vCond.resize(1);
  EXPECT_TRUE(a != b);

  cEdChara c, d;
  c.m_sGraphic = d.m_sGraphic = 1;
  // The held item is left out of the comparison along with the position.
  d.m_nHeldItem = 4;
  d.m_sX = 2;
  EXPECT_TRUE(c == d);
  d.m_vFlow.resize(1);
  EXPECT_TRUE(c != d);
  d = c;
  d.m_cActionJudge = 1;  // the last field
  EXPECT_TRUE(c != d);

  cEdItem e, f;
  e.m_sGraphic = f.m_sGraphic = 1;
  f.m_vCommand.resize(1);
  EXPECT_TRUE(e != f);
  // Both become empty again, and the extra command in f stops counting: emptiness is decided by
  // the graphic, not by the lists.
  f.m_sGraphic = e.m_sGraphic = 0;
  EXPECT_TRUE(e == f);
}

TEST_F(RecordTest, CloneOffsets) {
  cEdChara chara;
  chara.m_sOffsetX = 10;
  chara.m_sCloneOffsetX = -4;
  chara.m_sOffsetY = 3;
  chara.m_sCloneOffsetY = 20;
  chara.m_bMirrorY = 1;
  // The offset is base + clone * clone offset, negated when facing is 1 and the axis has its
  // mirror flag. Clone 2 gives x = 10 - 2 * 4 = 2 and y = 3 + 2 * 20 = 43, and facing 1 turns y
  // into -43 while x stays, as only the y mirror is set. Facing 2 mirrors nothing: clone 1 gives 6
  // and 23.
  struct { int clone, facing; double x, y; } cases[] = {
      {0, 0, 10, 3}, {2, 0, 2, 43}, {2, 1, 2, -43}, {3, 1, -2, -63}, {1, 2, 6, 23}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.x, chara.GetOffsetX(c.clone, c.facing)) << c.clone << "/" << c.facing;
    EXPECT_EQ(c.y, chara.GetOffsetY(c.clone, c.facing)) << c.clone << "/" << c.facing;
  }
  // With the x mirror on as well, the 2 of clone 2 becomes -2 at facing 1.
  chara.m_bMirrorX = 1;
  EXPECT_EQ(-2.0, chara.GetOffsetX(2, 1));
}

}  // namespace
}  // namespace placeables_test
