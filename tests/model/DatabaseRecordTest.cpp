// The database record classes: field order per format version, upgrade steps, defaults and the
// effect kind tables.
#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "model/EffectKinds.h"
#include "model/GraphicSource.h"

namespace dbtest {
namespace {

using RecordTest = DatabaseTest;

// An animation body as a file of `version` holds it, with frames of patterns 0, 1, ...
test::Bytes OldAnime(int version, const std::string& name, int frames, int16_t sample = 0) {
  // The leading count says how many scalars follow. From version 55 on they are the sample number,
  // the kind and the start, written as 16, 8 and 16 bits; below 55 the count is 0 and the strings
  // follow at once.
  test::Bytes b;
  if (version >= 55)
    b.U32(3).U16(static_cast<uint16_t>(sample)).U8(2).U16(5);
  else
    b.U32(0);
  // One string (the name), then the frame count, which has to match the number of frame bodies
  // appended below.
  b.U32(1).Str(name).U32(static_cast<uint32_t>(frames));
  // Frame i gets pattern i, time 10 + i and a run flag that is set on odd frames, so frame 1 reads
  // back as 1, 11, 1.
  for (int i = 0; i < frames; ++i) b.Append(AnimeFrameBody(i, 10 + i, i & 1));
  return b;
}

TEST_F(RecordTest, AnimationReadsThePreviewSettingsFromVersion55) {
  cEdAnime a = ReadBody<cEdAnime>(54, OldAnime(54, "歩行", 2));
  EXPECT_EQ("歩行", a.m_strName);
  ASSERT_EQ(2u, a.m_vFrames.size());
  EXPECT_EQ(1, a.m_vFrames[1].m_nPattern);
  EXPECT_EQ(11, a.m_vFrames[1].m_nTime);
  EXPECT_EQ(1, a.m_vFrames[1].m_bRunCommand);
  EXPECT_EQ(0, a.m_sSampleNo);
  EXPECT_EQ(kGraphicChara, a.m_cSampleKind);
  EXPECT_EQ(0, a.m_sSampleStart);

  // The frame count here is 0, so reading has to replace the list rather than add to it: the
  // single frame a new record starts with must be gone afterwards.
  cEdAnime b = ReadBody<cEdAnime>(677, OldAnime(677, "x", 0, 119));
  EXPECT_EQ(119, b.m_sSampleNo);
  EXPECT_EQ(kGraphicItem, b.m_cSampleKind);
  EXPECT_EQ(5, b.m_sSampleStart);
  EXPECT_TRUE(b.m_vFrames.empty()) << "the one-frame default is only the constructor's";
}

// Below version 128 a set ends up with exactly four animations: the list is cut or padded, slots 0
// and 1 keep their stored names, and slots 2 and 3 take the two fixed flying names. From 128 on
// the stored list stands as it is, even with one entry.
TEST_F(RecordTest, AnimationSetsOfOldVersionsAreCompletedToFourAnimations) {
  struct Case {
    int version;
    std::vector<std::string> stored;
    std::vector<std::string> names;  // after reading
    // Expected after reading: the stored 7, or 0 where the version has no such field.
    int32_t flyShift;
  };
  // Versions 127 and 128 store the same six names on either side of the limit: 127 reads back
  // four, the last two renamed, while 128 keeps all six.
  const Case cases[] = {
      {118, {"a", "b"}, {"a", "b", "飛行", "飛行移動"}, 0},
      {120, {"w", "x", "y", "z"}, {"w", "x", "飛行", "飛行移動"}, 7},
      {127, {"1", "2", "3", "4", "5", "6"}, {"1", "2", "飛行", "飛行移動"}, 7},
      {128, {"1", "2", "3", "4", "5", "6"}, {"1", "2", "3", "4", "5", "6"}, 7},
      {677, {"1"}, {"1"}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    test::Bytes body;
    // The third shift is stored from version 119 on, so the scalar count goes from 2 to 3 there.
    if (c.version >= 119)
      body.U32(3).I32(1).I32(2).I32(7);
    else
      body.U32(2).I32(1).I32(2);
    body.U32(1).Str("セット").U32(static_cast<uint32_t>(c.stored.size()));
    for (const std::string& name : c.stored) body.Append(OldAnime(c.version, name, 2));
    cEdAnimeSet s = ReadBody<cEdAnimeSet>(c.version, body);
    EXPECT_EQ("セット", s.m_strName);
    EXPECT_EQ(1, s.m_nInvincibleShift);
    EXPECT_EQ(2, s.m_nBlockShift);
    EXPECT_EQ(c.flyShift, s.m_nFlyShift);
    std::vector<std::string> names;
    for (const cEdAnime& a : s.m_vAnimes) names.push_back(a.m_strName);
    EXPECT_EQ(c.names, names);
    // Renaming a slot does not touch its frames. Slots the file held keep their two stored frames,
    // and slots added by the upgrade have the one frame of a new animation: for version 118 the
    // counts are 2, 2, 1, 1.
    for (size_t i = 0; i < s.m_vAnimes.size(); ++i)
      EXPECT_EQ(i < c.stored.size() ? 2u : 1u, s.m_vAnimes[i].m_vFrames.size()) << "animation " << i;
  }
}

TEST_F(RecordTest, AnimationSetDefaultKeepsTheFramesOfItsAnimations) {
  // Fewer than, exactly and more than the four slots: with 2 held, slots 2 and 3 are added with
  // one frame each; with 6 held, the last two are dropped.
  for (size_t held : {2u, 4u, 6u}) {
    cEdAnimeSet s;
    s.m_vAnimes.resize(held);
    for (cEdAnime& a : s.m_vAnimes) {
      a.m_strName = "x";
      a.m_vFrames.resize(3);
    }
    s.m_strName = "名前";
    // 99 differs from all three defaults, so a shift that SetDefault left alone would show.
    s.m_nInvincibleShift = s.m_nBlockShift = s.m_nFlyShift = 99;
    s.SetDefault();
    EXPECT_EQ("", s.m_strName);
    EXPECT_EQ(4, s.m_nInvincibleShift);
    EXPECT_EQ(8, s.m_nBlockShift);
    EXPECT_EQ(0, s.m_nFlyShift);
    ASSERT_EQ(4u, s.m_vAnimes.size());
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(AnimeSetSlotNames[i], s.m_vAnimes[i].m_strName);
      EXPECT_EQ(i < held ? 3u : 1u, s.m_vAnimes[i].m_vFrames.size());
    }
  }
}

TEST_F(RecordTest, DedicatedBitmapUpgrades) {
  struct Case {
    int version;
    test::Bytes scalars;
    int32_t flag, giant, size;
  };
  // The rows for 152 and 171 store the same flag, 1, but it is cleared at 152 and kept at 171.
  // Where a version stores no giant size, the record keeps its default of 2.
  const Case cases[] = {
      {151, test::Bytes().U32(0), 0, 0, 2},
      {152, test::Bytes().U32(1).I32(1), 0, 0, 2},
      {171, test::Bytes().U32(1).I32(1), 1, 0, 2},
      {677, test::Bytes().U32(3).I32(1).I32(1).I32(7), 1, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    cEdCharaExcBmp b =
        ReadBody<cEdCharaExcBmp>(c.version, test::Bytes().Append(c.scalars).U32(2).Str("名").Str("bmp\\a.bmp"));
    EXPECT_EQ("名", b.m_strName);
    EXPECT_EQ("bmp\\a.bmp", b.m_strFile);
    EXPECT_EQ(c.flag, b.m_bNameIsFile);
    EXPECT_EQ(c.giant, b.m_bGiant);
    EXPECT_EQ(c.size, b.m_nGiantSize);
  }
  EXPECT_STREQ("×4", GiantSizeNames[0]);
  // The name table starts at kGiantSizeMin, so a size has to be reduced by that before it is used
  // as an index. One entry past the largest size is an empty name that ends the table.
  EXPECT_STREQ("×100", GiantSizeNames[kGiantSizeMax - kGiantSizeMin]);
  EXPECT_STREQ("", GiantSizeNames[kGiantSizeMax - kGiantSizeMin + 1]);
}

// The name-follows-file flag of a record stored from version 151 on, and its scalar table.
struct NameFlagCase {
  int version;
  test::Bytes scalars;
  int32_t flag;  // after reading
};
// The flag is stored from 151 on but believed only from 153 on: 151 and 152 both hold a 1 that
// must read back as 0. The sword type test runs through the same table.
const NameFlagCase kNameFlagCases[] = {
    {150, test::Bytes().U32(0), 0},
    {151, test::Bytes().U32(1).I32(1), 0},
    {152, test::Bytes().U32(1).I32(1), 0},
    {153, test::Bytes().U32(1).I32(1), 1},
};

TEST_F(RecordTest, FileEntriesClearTheNameFlagBelowVersion153) {
  // The argument serves only to give the record type; its value is not looked at. The three file
  // entry records share one layout, so one check covers reading and writing for each.
  auto check = [&](auto record) {
    using T = decltype(record);
    for (const NameFlagCase& c : kNameFlagCases) {
      SCOPED_TRACE(c.version);
      T r = ReadBody<T>(c.version, test::Bytes().Append(c.scalars).U32(2).Str("名前").Str("se\\a.wav"));
      EXPECT_EQ("名前", r.m_strName);
      EXPECT_EQ("se\\a.wav", r.m_strFile);
      EXPECT_EQ(c.flag, r.m_bNameIsFile);
    }
    // The writing half: the saved body always carries the flag as it is set, without the clearing
    // that old versions get on reading.
    T r;
    r.m_strName = "n";
    r.m_bNameIsFile = 1;
    r.m_strFile = "f";
    EXPECT_EQ(FileEntryBody("n", 1, "f").Data(), BodyOf(r));
  };
  check(cEdPicture());
  check(cEdSound());
  check(cEdBgm());
}

TEST_F(RecordTest, SwordTypeAndPositionUpgrades) {
  for (const NameFlagCase& c : kNameFlagCases) {
    SCOPED_TRACE(c.version);
    test::Bytes body;
    // Three strings here instead of two, and the closing 0 is the count of positions, which must
    // leave the list empty although a new sword type starts with one.
    body.Append(c.scalars).U32(3).Str("剣").Str("l.bmp").Str("r.bmp").U32(0);
    cEdSwordType t = ReadBody<cEdSwordType>(c.version, body);
    EXPECT_EQ(c.flag, t.m_bNameIsFile);
    EXPECT_EQ("l.bmp", t.m_strLeftBmp);
    EXPECT_EQ("r.bmp", t.m_strRightBmp);
    EXPECT_TRUE(t.m_vPositions.empty());
  }

  // Positions: before version 138 without the two mirror flags.
  cEdSwordPos old = ReadBody<cEdSwordPos>(
      137, test::Bytes().U32(8).I32(-1).I32(-2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(8).U32(0));
  // The two mirror flags sit between the offsets and the direction, so the scalar count is 10
  // instead of 8. They are stored as 0 and 1, the reverse of the defaults, to tell values read
  // from values left alone.
  cEdSwordPos now = ReadBody<cEdSwordPos>(
      677, test::Bytes().U32(10).I32(-1).I32(-2).I32(0).I32(1).I32(3).I32(4).I32(5).I32(6).I32(7).I32(8).U32(0));
  // Both layouts must give the same remaining fields. If the old one were read without skipping
  // the mirror flags, the 3 meant for the direction would land in m_bMirrorX and everything after
  // it would shift.
  for (const cEdSwordPos* p : {&old, &now}) {
    EXPECT_EQ(-1, p->m_nOffsetX);
    EXPECT_EQ(-2, p->m_nOffsetY);
    EXPECT_EQ(kSwordDown, p->m_nDirection);
    EXPECT_EQ(4, p->m_nSrcX);
    EXPECT_EQ(5, p->m_nSrcY);
    EXPECT_EQ(6, p->m_nWidth);
    EXPECT_EQ(7, p->m_nHeight);
    EXPECT_EQ(8, p->m_nTime);
  }
  // Version 137 stores no mirror flags, so the defaults stay: 1 for X and 0 for Y.
  EXPECT_EQ(1, old.m_bMirrorX);
  EXPECT_EQ(0, old.m_bMirrorY);
  EXPECT_EQ(0, now.m_bMirrorX);
  EXPECT_EQ(1, now.m_bMirrorY);
  EXPECT_STREQ("下", SwordDirectionNames[kSwordDown]);

  cEdSwordType fresh;
  ASSERT_EQ(1u, fresh.m_vPositions.size());
  EXPECT_EQ(SwordTypeBody().Data(), BodyOf(fresh)) << "one position: mirror X 1, display time 1";
}

TEST_F(RecordTest, EffectUpgradesAndFrames) {
  struct Case {
    int version;
    test::Bytes scalars;
    int32_t flag;
  };
  // Version 150 has no name flag and so one scalar less; 152 stores it as 1 but it is cleared; 677
  // keeps it.
  const Case cases[] = {
      {150, test::Bytes().U32(3).I32(16).I32(24).I32(1), 0},
      {152, test::Bytes().U32(4).I32(1).I32(16).I32(24).I32(1), 0},
      {677, test::Bytes().U32(4).I32(1).I32(16).I32(24).I32(1), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    test::Bytes body;
    body.Append(c.scalars).U32(2).Str("爆発").Str("bmp\\e.bmp").U32(2);
    // Each frame is a count of 2, the cell, the time and a closing 0.
    body.U32(2).I32(3).I32(4).U32(0).U32(2).I32(5).I32(6).U32(0);
    cEdEffect e = ReadBody<cEdEffect>(c.version, body);
    EXPECT_EQ(c.flag, e.m_bNameIsFile);
    EXPECT_EQ(16, e.m_nCellWidth);
    EXPECT_EQ(24, e.m_nCellHeight);
    EXPECT_EQ(1, e.m_bEnlarge);
    ASSERT_EQ(2u, e.m_vFrames.size());
    EXPECT_EQ(5, e.m_vFrames[1].m_nCell);
    EXPECT_EQ(6, e.m_vFrames[1].m_nTime);
  }
  cEdEffect e;
  e.m_vFrames.resize(2);
  e.m_nCellWidth = 1;
  e.SetDefault();
  EXPECT_EQ(2u, e.m_vFrames.size()) << "the frames stay";
  // SetDefault keeps the two frames, so they are removed by hand before the body is compared with
  // that of a new effect.
  e.m_vFrames.clear();
  EXPECT_EQ(EffectBody().Data(), BodyOf(e));
}

// Parameters of a kind effect stored before version 511: the roughness of the wave and circle
// kinds takes the kind's default; every other kind keeps what was stored.
TEST_F(RecordTest, OldEffectParametersAreConvertedPerKind) {
  struct Conversion {
    int kind;
    int index;
    // What the parameter at this index holds after the upgrade, whatever the file stored there.
    int32_t value;
  };
  const Conversion charaConversions[] = {{4, 4, 2}, {5, 4, 2}, {10, 3, 2}};
  const Conversion scrConversions[] = {{6, 4, 8}, {7, 4, 10}, {10, 3, 8}};
  // The values at indexes 3 and 4 differ from every replacement used above, so a conversion that
  // was missed or applied to the wrong kind cannot pass unnoticed.
  const int32_t stored[kEffectParams] = {7, 0, 50, 3, 4};

  auto check = [&](auto record, const EffectKindTable& kinds, const Conversion(&conversions)[3]) {
    using T = decltype(record);
    for (int version : {300, 510, 511, 677}) {
      // Runs from kind 0 to one past the last kind, so numbers outside the table are also checked
      // to come through unchanged.
      for (int kind = 0; kind <= kinds.Count() + 1; ++kind) {
        SCOPED_TRACE(::testing::Message() << "version " << version << ", kind " << kind);
        test::Bytes body;
        body.U32(2).I32(kind);
        for (int32_t p : stored) body.I32(p);
        body.U32(1).Str("e");
        T r = ReadBody<T>(version, body);
        std::vector<int32_t> expected(stored, stored + kEffectParams);
        // For example, screen kind 7 from version 510 turns {7, 0, 50, 3, 4} into {7, 0, 50, 3,
        // 10}, while version 511 keeps the 4.
        for (const Conversion& c : conversions)
          if (version < 511 && c.kind == kind) expected[c.index] = c.value;
        EXPECT_EQ(kind, r.m_nKind);
        EXPECT_EQ(expected, std::vector<int32_t>(r.m_naParam, r.m_naParam + kEffectParams));
      }
    }
  };
  check(cEdCharaEffect(), CharaEffectKind, charaConversions);
  check(cEdScrEffect(), ScrEffectKind, scrConversions);
}

TEST_F(RecordTest, EffectKindTables) {
  struct Case {
    const EffectKindTable* kinds;
    int count;
    int kind;
    const char* name;
    // Index of the parameter within the kind, below kEffectParams.
    int index;
    EffectParamDesc param;
  };
  const Case cases[] = {
      {&CharaEffectKind, 16, 1, "破裂", 0, {"実行時間(1/10s)", 1, 9999, 5}},
      {&CharaEffectKind, 16, 10, "円", 3, {"円の粗さ(dot)", 1, 4, 2}},
      {&CharaEffectKind, 16, 13, "色変化", 3, {"色", 16, 207, 16}},
      {&CharaEffectKind, 16, 16, "ぼかし", 2, {"終了強度", 1, 4, 4}},
      {&CharaEffectKind, 16, 6, "点滅", 2, {"", 0, 0, 0}},
      {&ScrEffectKind, 13, 1, "移動", 3, {"終了座標X(dot)", -640, 640, 640}},
      {&ScrEffectKind, 13, 7, "波（縦）", 4, {"波の粗さ(dot)", 1, 64, 10}},
      {&ScrEffectKind, 13, 12, "レンズ", 4, {"ズレY(dot)", -240, 240, 0}},
      {&ScrEffectKind, 13, 13, "モザイク", 2, {"終了強度", 1, 240, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.count, c.kinds->Count());
    EXPECT_STREQ(c.name, c.kinds->Name(c.kind));
    const EffectParamDesc& p = c.kinds->Param(c.kind, c.index);
    EXPECT_STREQ(c.param.label, p.label);
    EXPECT_EQ(c.param.min, p.min);
    EXPECT_EQ(c.param.max, p.max);
    EXPECT_EQ(c.param.def, p.def);
  }
  EXPECT_STREQ("Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視", CharaEffectKind.Note(7));
  EXPECT_STREQ("Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ", ScrEffectKind.Note(13));

  for (const EffectKindTable* kinds : {&CharaEffectKind, &ScrEffectKind}) {
    // Outside the table: kind 0 and beyond the last kind have no name, note or parameters.
    for (int kind : {-1, 0, kinds->Count() + 1}) {
      EXPECT_STREQ("", kinds->Name(kind));
      EXPECT_STREQ("", kinds->Note(kind));
      for (int i = 0; i < kEffectParams; ++i) EXPECT_STREQ("", kinds->Param(kind, i).label);
    }
    // An index one past the last parameter also gives an empty description, even for a valid kind.
    EXPECT_STREQ("", kinds->Param(1, kEffectParams).label);
    for (int kind = 1; kind <= kinds->Count(); ++kind) {
      EXPECT_STRNE("", kinds->Name(kind));
      EXPECT_EQ(0, strncmp(kinds->Note(kind), "Direct3D有効時：", strlen("Direct3D有効時："))) << kind;
      EXPECT_STREQ("実行時間(1/10s)", kinds->Param(kind, 0).label) << kind;
      for (int i = 0; i < kEffectParams; ++i) {
        const EffectParamDesc& p = kinds->Param(kind, i);
        // An empty label marks a parameter the kind does not use; its limits mean nothing and are
        // not checked.
        if (*p.label) {
          EXPECT_TRUE(p.min <= p.def && p.def <= p.max) << kind << "/" << i;
        }
      }
    }
    // Kinds count from 1 but the arrays from 0: Name(Count()) is the last real name, while
    // names[Count()] is already the end mark.
    EXPECT_STREQ("", kinds->names[kinds->Count()]) << "the name table ends with an empty name";
    EXPECT_STREQ("", kinds->notes[kinds->Count()]);
  }
}

TEST_F(RecordTest, CopiesCarryEveryMember) {
  cEdDatabase db;
  // The marks sit in the innermost lists, where a copy that stopped at the outer level would lose
  // them.
  db.m_vAnimeSet[0].m_vAnimes[1].m_vFrames.resize(3);
  db.m_vAnimeSet[0].m_vAnimes[1].m_vFrames[2].m_nPattern = 42;
  db.m_vSwordType[0].m_vPositions[0].m_nTime = 55;
  db.m_vScrEffect[1].m_naParam[4] = 9;
  cEdDatabase copy(db);
  cEdDatabase assigned;
  // The target starts with three sets, so assignment has to replace the list, not just overwrite
  // its first entry.
  assigned.m_vAnimeSet.resize(3);
  assigned = db;
  for (cEdDatabase* d : {&copy, &assigned}) {
    EXPECT_EQ(1u, d->m_vAnimeSet.size());
    EXPECT_EQ(42, d->m_vAnimeSet[0].m_vAnimes[1].m_vFrames[2].m_nPattern);
    EXPECT_EQ(55, d->m_vSwordType[0].m_vPositions[0].m_nTime);
    EXPECT_EQ(9, d->m_vScrEffect[1].m_naParam[4]);
    // Comparing the saved bodies also covers the members of the set that are not checked one by
    // one above.
    EXPECT_EQ(BodyOf(db.m_vAnimeSet[0]), BodyOf(d->m_vAnimeSet[0]));
  }
}

}  // namespace
}  // namespace dbtest
