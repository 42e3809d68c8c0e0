// The system data file: default layout, upgrades of older files, validation of the menu music
// and the refusal of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "DatabaseFixture.h"
#include "model/SystemData.h"

namespace {

using SystemDataTest = dbtest::DatabaseTest;

// Checks the system data record against a file image that DefaultFile writes out value by value,
// so a change in layout fails even when saving and loading agree with each other. The upgrade
// tests go the other way: WriteOld saves a record in the layout of an older version, ReadOld loads
// it, and the fields are compared with what that version's upgrade gives. The record version is
// global state that WriteOld changes and must put back. The music test likewise restores the
// global database it resizes.
const char* const kTerms[kTermCount] = {
    "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間", "クリア時間", "残りHP", "残りSP",
    "ステージに挑む", "やっぱりやめる", "セーブする", "やっぱりやめる", "オートセーブＯＮ", "オートセーブＯＦＦ",
    "保存先が不明です！一度は「セーブ」して下さい！", "タイトルへ戻る", "やっぱりやめる", "しゅうりょう", "つづける",
    "リトライ", "リトライ", "マップへ戻る", "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る",
    "スペースキーで終了", "F3キーでランキングへ登録"};

// A list is a count followed by its records. Each record here has one integer, the show flag, and
// one text, both preceded by their own counts.
void Menu(test::Bytes& b, std::initializer_list<const char*> texts) {
  b.U32(static_cast<uint32_t>(texts.size()));
  for (const char* text : texts) b.U32(1).I32(1).U32(1).Str(text);
}

// data\System.dat of a record that was never loaded, built from the layout.
test::Bytes DefaultFile() {
  // Written with literal counts and values, not taken from the record class, so that it stays an
  // independent statement of the layout.
  test::Bytes b;
  // Version, then the number of scalars: 25 integers, 3 bytes and 13 integers make 41, which take
  // 100 + 3 + 52 = 155 bytes.
  b.U32(677).U32(41);
  for (int32_t v : {0, 100, 1, 0, 60, 0, 0, 1, 1, 1, 1, 1, 40, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}) b.I32(v);
  // The three colour bytes are not padded, so the integers after them are unaligned in the file.
  b.U8(0).U8(0).U8(0);
  for (int32_t v : {0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 2}) b.I32(v);
  b.U32(1).Str("");
  b.U32(25);
  // One byte per stock flag; entries 0, 1, 13, 14, 16, 17 and 19 to 21 are on.
  for (int i = 0; i < 25; ++i) b.U8(i == 0 || i == 1 || i == 13 || i == 14 || i == 16 || i == 17 || (i >= 19 && i <= 21));
  b.U32(25);
  for (int i = 0; i < 25; ++i) b.U8(i == 11 || i == 12);
  b.U32(5);
  const struct {
    const char* label;
    int32_t digits;
  } status[] = {{"スコア", 4}, {"スコア", 3}, {"HP", 0}, {"SP", 0}, {"人", 2}};
  // Six integers and one text per status item; the digits and the label are all that differ
  // between the five.
  for (const auto& s : status) b.U32(6).I32(1).I32(1).I32(s.digits).I32(0).I32(0).I32(0).U32(1).Str(s.label);
  b.U32(4).I32(5).I32(5).I32(5).I32(99);
  b.U32(4).I32(1).I32(1).I32(1).I32(1);
  b.U32(4);
  for (int kind = 0; kind < 4; ++kind) {
    // The first three kinds are enabled with all five genres on, the fourth is off altogether. The
    // zero between the switch and the genres is the count of texts, of which this record has none.
    uint8_t on = kind < 3;
    b.U32(1).I32(on).U32(0).U32(5).U8(on).U8(on).U8(on).U8(on).U8(on);
  }
  b.U32(28);
  for (const char* term : kTerms) b.Str(term);
  b.U32(17);
  for (int i = 0; i < 17; ++i) b.Str("");
  b.U32(4).I32(0).I32(0).I32(0).I32(0);
  b.U32(4).U8(1).U8(1).U8(1).U8(1);
  Menu(b, {"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"});
  Menu(b, {"セーブ", "オートセーブ", "もどる", "タイトルへ"});
  Menu(b, {"カラー", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる"});
  b.U32(4).Str("手動登録（登録名入力）").Str("手動登録（登録名固定）").Str("自動登録（登録名入力）").Str("自動登録（登録名固定）");
  b.U32(10);
  const struct {
    const char* key;
    int32_t kind, value;
  } keys[] = {{"Direct3D", 0, 2},     {"WindowMode", 0, 0},      {"Bpp", 0, 0},     {"VSync", 0, 2},     {"D3D_FontCache", 0, 0},
              {"DD_FontCache", 0, 1}, {"DD_VideoStretch", 0, 0}, {"ShowFps", 0, 1}, {"FreeStage", 1, 0}, {"English", 0, 0}};
  // Each key has two integers, kind and default number, and two texts, the key and its default
  // text. The text is empty for all ten.
  for (const auto& k : keys) b.U32(2).I32(k.kind).I32(k.value).U32(2).Str(k.key).Str("");
  return b;
}

TEST_F(SystemDataTest, DefaultFileHasTheLayoutAndReadsBackUnchanged) {
  cEdSystemData data;
  ASSERT_EQ(1, data.Save("System.dat"));
  std::vector<uint8_t> written = test::ReadFileBytes("System.dat");
  EXPECT_EQ(DefaultFile().Data(), written);

  cEdSystemData back;
  // Changed before the load so that a list or title the load passes over would show up in the
  // second save.
  back.m_vTerms.clear();
  back.m_strGameTitle = "前の内容";
  ASSERT_EQ(1, back.Load("System.dat"));
  // Saving again and comparing files covers every stored value, without naming the fields one by
  // one.
  ASSERT_EQ(1, back.Save("again.dat"));
  EXPECT_EQ(written, test::ReadFileBytes("again.dat"));
}

TEST_F(SystemDataTest, ScalarBlockIs155BytesWithTheColourUnalignedAndTheTitleAfterIt) {
  for (const std::string title : {"", "abc"}) {
    SCOPED_TRACE(title);
    cEdSystemData data;
    data.m_strGameTitle = title;
    // Three different bytes, so that a swapped colour order is seen.
    data.m_byTransparentRGB[0] = 0x11;
    data.m_byTransparentRGB[1] = 0x22;
    data.m_byTransparentRGB[2] = 0x33;
    // Four different bytes, which appear in the file in little-endian order as 04 03 02 01.
    data.m_bCompatAutoScroll = 0x01020304;
    ASSERT_EQ(1, data.Save("System.dat"));
    std::vector<uint8_t> b = test::ReadFileBytes("System.dat");
    // Keeps the slices below inside the file; with the title "abc" they end at 167 + 4 + 3 + 1 =
    // 175.
    ASSERT_GT(b.size(), 180u);
    EXPECT_EQ(41, b[4]);
    // Offset 108 is 8 bytes of version and count plus 25 integers of 4. The switch starts right
    // after the colour, at 111.
    EXPECT_EQ((std::vector<uint8_t>{0x11, 0x22, 0x33, 0x04, 0x03, 0x02, 0x01}),
              std::vector<uint8_t>(b.begin() + 108, b.begin() + 115));
    // Offset 163 is 8 + 155, where the scalars end. The count of texts stands here, and the title
    // follows at 167.
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}), std::vector<uint8_t>(b.begin() + 163, b.begin() + 167));
    test::Bytes expected;
    expected.Str(title);
    EXPECT_EQ(expected.Data(), std::vector<uint8_t>(b.begin() + 167, b.begin() + 167 + expected.Size()));

    cEdSystemData back;
    ASSERT_EQ(1, back.Load("System.dat"));
    EXPECT_EQ(title, back.m_strGameTitle);
    EXPECT_EQ(0x22, back.m_byTransparentRGB[1]);
    EXPECT_EQ(0x01020304, back.m_bCompatAutoScroll);
  }
}

// Writes the record as a file of an older version holds it: the fields and lists that version
// stores, in the same order.
class SystemDataUpgradeTest : public SystemDataTest {
 protected:
  // The version checks must match the ones Load makes: a list written one version too early or too
  // late would shift everything after it. The record is written as it stands, so a caller has to
  // shorten the lists itself where an older version had fewer entries.
  std::string WriteOld(int version, cEdSystemData& s) {
    std::string path = dir.File("old.dat");
    // Set before the file is opened, so that the version and the scalars written belong to the old
    // layout.
    SetRecordVersion(version, 0);
    FILE* f = OpenDataFileWrite(path.c_str());
    EXPECT_NE(nullptr, f);
    // The qualified call writes just the base part, scalars and title. The record's own Write
    // would add the lists in its own way.
    s.cRecord::Write(f);
    WriteVector(f, s.m_bbStock);
    if (version >= 501) WriteVector(f, s.m_bbStockReset);
    WriteRecords(f, s.m_vStatusItems);
    WriteVector(f, s.m_nnLives);
    if (version >= 191) WriteVector(f, s.m_nnUnlimitedLives);
    if (version >= 186) WriteRecords(f, s.m_vRanking);
    WriteStringVector(f, s.m_vTerms);
    WriteStringVector(f, s.m_vSoundFiles);
    WriteVector(f, s.m_nnBgm);
    if (version >= 202) WriteVector(f, s.m_bbBgmLoop);
    WriteRecords(f, s.m_vTitleMenu);
    WriteRecords(f, s.m_vWorldMapMenu);
    WriteRecords(f, s.m_vOptionMenu);
    if (version >= 674) WriteStringVector(f, s.m_vRankingKinds);
    WriteRecords(f, s.m_vIniKeys);
    EXPECT_EQ(1, CloseDataFile(f));
    // Back to the current version after the file is closed; otherwise saves made later in a test
    // would still go out in the old form.
    SetRecordVersion(kRecordVersion, 0);
    return path;
  }

  // Reads the file into `read`, which holds what it held before for the parts the file lacks.
  cEdSystemData ReadOld(int version, cEdSystemData stored, cEdSystemData read = cEdSystemData()) {
    // Both records are taken by value, so the caller's are unchanged, and `read` is returned with
    // the loaded values in it.
    std::string path = WriteOld(version, stored);
    EXPECT_EQ(1, read.Load(path.c_str())) << "version " << version;
    return read;
  }

  // Every scalar field 7, so that a stored value tells itself apart from an upgraded one.
  static cEdSystemData Sevens() {
    cEdSystemData s;
    // The field table has to be filled before FieldCount and FieldAt can be used; its entries
    // point at the members of this record.
    s.RegisterFields(kRecordVersion);
    for (int i = 0; i < s.FieldCount(); ++i) {
      RECFIELD& field = s.FieldAt(i);
      // The size decides the type: four bytes are an integer, one byte a colour part. The title
      // and the lists keep their defaults.
      if (field.size == 4) *static_cast<int32_t*>(field.member) = 7;
      if (field.size == 1) *static_cast<uint8_t*>(field.member) = 7;
    }
    return s;
  }
};

TEST_F(SystemDataUpgradeTest, EachScalarStepAppliesBelowItsVersionOnly) {
  using S = cEdSystemData;
  // `version` is the first one whose stored value is kept. For m_nFont, a file of version 204
  // gives 60 and one of 205 gives the stored 7.
  const struct {
    int version;
    int32_t S::*field;
    int32_t upgraded;
  } steps[] = {
      {113, &S::m_bTestFlowsAlways, 0},     {157, &S::m_bTitlePicture, 0},       {167, &S::m_bStoryHighScore, 1},
      {167, &S::m_bStoryTotalScore, 1},     {167, &S::m_bChallengeHighScore, 1}, {167, &S::m_bChallengeTotalScore, 1},
      {170, &S::m_bEvenSpacing, 0},         {184, &S::m_bReplaySaveKeys, 1},     {185, &S::m_bClear1Up, 1},
      {187, &S::m_nBitmapFormat, 0},        {188, &S::m_bStoryResetVars, 1},     {188, &S::m_bChallengeResetVars, 1},
      {188, &S::m_bFreeResetVars, 1},       {191, &S::m_bStoryMapOnDeath, 0},    {191, &S::m_bStoryLivesOnMap, 0},
      {192, &S::m_bTestResetVars, 1},       {205, &S::m_nFont, 60},              {214, &S::m_bCompatAutoScroll, 1},
      {224, &S::m_bStoryRetry, 0},          {224, &S::m_bChallengeRetry, 0},     {261, &S::m_bCompatGiantFly, 1},
      {272, &S::m_bStatusDeathEffect, 0},   {287, &S::m_bInvincibleEffect, 0},   {289, &S::m_bColorAnimation, 0},
      {515, &S::m_nInvincibleEffectSpeed, 16}, {525, &S::m_bCompatFlowCheck, 1}, {555, &S::m_bCompatThunder, 1},
      {637, &S::m_bCompatBlockSummon, 0},   {669, &S::m_bCompatKeyCond, 1},      {670, &S::m_nD3DDepthForBpp0, 0},
      {670, &S::m_nDDDepthForBpp0, 2},      {677, &S::m_bCompatBlockRide, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.version);
    // Both the file and the record read into hold 7, so any other value must come from the
    // upgrade, whether or not the old file stores the field.
    EXPECT_EQ(step.upgraded, ReadOld(step.version - 1, Sevens(), Sevens()).*step.field);
    // Here the record starts from defaults and 7 is in the file alone, which proves that this
    // version stores the field and leaves it as it is.
    EXPECT_EQ(7, ReadOld(step.version, Sevens(), cEdSystemData()).*step.field);
  }
}

TEST_F(SystemDataUpgradeTest, StepsThatDependOnOtherValues) {
  // Below 187 the bitmap format becomes 0 and the transparent colour 0, 177, 0. The colour
  // animation then turns on because of that format; with format 7 kept, version 288 gives 0 in the
  // table above. The format must therefore be upgraded before the animation.
  cEdSystemData v186 = ReadOld(186, Sevens());
  EXPECT_EQ(0, v186.m_nBitmapFormat);
  EXPECT_EQ((std::vector<int>{0, 177, 0}),
            (std::vector<int>{v186.m_byTransparentRGB[0], v186.m_byTransparentRGB[1], v186.m_byTransparentRGB[2]}));
  EXPECT_EQ(1, v186.m_bColorAnimation) << "256-colour bitmaps animate their colours";
  EXPECT_EQ(7, ReadOld(187, Sevens()).m_byTransparentRGB[1]);

  // This switch has two thresholds. Below 637 it is 0, but for old enough files it is 1; the
  // change lies after 616 and not later than 620.
  EXPECT_EQ(0, ReadOld(620, Sevens()).m_bCompatBlockSummon);
  EXPECT_EQ(1, ReadOld(616, Sevens()).m_bCompatBlockSummon);

  cEdSystemData v676 = ReadOld(676, Sevens());
  cEdSystemData expected = Sevens();
  expected.m_bCompatBlockRide = 1;
  // Comparing saved files checks all fields at once, so an upgrade that touched anything more than
  // the block-ride switch would fail.
  ASSERT_EQ(1, v676.Save("a.dat"));
  ASSERT_EQ(1, expected.Save("b.dat"));
  EXPECT_EQ(test::ReadFileBytes("b.dat"), test::ReadFileBytes("a.dat")) << "676 only gains the block-ride switch";
}

TEST_F(SystemDataUpgradeTest, InsertionsIntoTheListsOfOldFiles) {
  // Version 167 holds 21 terms, three world-map menu entries and 22 stock flags.
  cEdSystemData old;
  old.m_vTerms.clear();
  // Leaves out entries 8, 9, 14 to 16, 22 and 23, seven of 28, which gives the 21 terms of that
  // version.
  for (int i = 0; i < kTermCount; ++i)
    if (i != 8 && i != 9 && (i < 14 || i > 16) && i != 22 && i != 23) old.m_vTerms.push_back(kTerms[i]);
  ASSERT_EQ(21u, old.m_vTerms.size());
  // Without entry 1 the last entry moves to index 2, where it is switched off. After the upgrade
  // that 0 must be found at index 3, so the entry has moved along with its flag.
  old.m_vWorldMapMenu.erase(old.m_vWorldMapMenu.begin() + 1);
  old.m_vWorldMapMenu[2].m_bShow = 0;
  old.m_bbStock.clear();
  // Values from 10 to 31 are neither 0 nor 1, so inserted flags stand out from stored ones.
  for (int i = 0; i < 22; ++i) old.m_bbStock.push_back(static_cast<uint8_t>(10 + i));

  cEdSystemData read = ReadOld(167, old);
  EXPECT_EQ(std::vector<std::string>(kTerms, kTerms + kTermCount), read.m_vTerms);
  ASSERT_EQ(4u, read.m_vWorldMapMenu.size());
  EXPECT_EQ("オートセーブ", read.m_vWorldMapMenu[1].m_strText);
  EXPECT_EQ(1, read.m_vWorldMapMenu[1].m_bShow);
  EXPECT_EQ("タイトルへ", read.m_vWorldMapMenu[3].m_strText);
  EXPECT_EQ(0, read.m_vWorldMapMenu[3].m_bShow);
  // The insertions run in version order and each index refers to the list as it is by then. The 1
  // goes in at 16 and is pushed to 17 and then 18 by the two later ones; the 0 put in at 14 ends
  // at 15.
  EXPECT_EQ((std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 19, 20, 21, 22, 23,
                                  0, 24, 25, 1, 26, 27, 28, 29, 30, 31}),
            read.m_bbStock)
      << "1 at 16 (168), 0 at 14 (201), 0 at 9 (210)";

  // Version 209 holds 24 stock flags: one flag is inserted at 9.
  cEdSystemData v209;
  v209.m_bbStock.clear();
  for (int i = 0; i < 24; ++i) v209.m_bbStock.push_back(static_cast<uint8_t>(10 + i));
  std::vector<uint8_t> expected(v209.m_bbStock);
  expected.insert(expected.begin() + 9, 0);
  EXPECT_EQ(expected, ReadOld(209, v209).m_bbStock);
  v209.m_bbStock = expected;
  // From 210 on the file already has all 25 flags, and a further insertion would spoil them.
  EXPECT_EQ(expected, ReadOld(210, v209).m_bbStock);

  // Version 192 holds 26 terms: two are inserted at 22 and 23.
  cEdSystemData v192;
  v192.m_vTerms.resize(26);
  // Numbered texts show where each stored term ends up: t22 moves to 24 and t25 to 27.
  for (int i = 0; i < 26; ++i) v192.m_vTerms[i] = "t" + std::to_string(i);
  read = ReadOld(192, v192);
  ASSERT_EQ(28u, read.m_vTerms.size());
  EXPECT_EQ("t21", read.m_vTerms[21]);
  EXPECT_EQ("リトライ", read.m_vTerms[22]);
  EXPECT_EQ("マップへ戻る", read.m_vTerms[23]);
  EXPECT_EQ("t22", read.m_vTerms[24]);
  EXPECT_EQ("t25", read.m_vTerms[27]);
}

TEST_F(SystemDataUpgradeTest, IniKeysOfVersion285BecomeTheTenKeys) {
  cEdSystemData old;
  // Five keys with values away from the defaults where it matters: ShowFps 0 against a default of
  // 1 proves that stored values are carried over by key.
  old.m_vIniKeys.resize(5);
  old.m_vIniKeys[0].SetNumber("WindowMode", 1);
  old.m_vIniKeys[1].SetNumber("Bpp", 16);
  // 3 is not kept: the upgraded VSync is expected at 2.
  old.m_vIniKeys[2].SetNumber("VSync", 3);
  old.m_vIniKeys[3].SetNumber("ShowFps", 0);
  old.m_vIniKeys[4].SetText("FreeStage", "stage.stgq");
  cEdSystemData read = ReadOld(285, old);
  // Direct3D is a new key and gets 1 here, not the 2 of a new record. The other missing keys get
  // the same values as in DefaultFile.
  const struct {
    const char* key;
    int32_t kind, value;
  } expected[] = {{"Direct3D", 0, 1},     {"WindowMode", 0, 1},      {"Bpp", 0, 16},    {"VSync", 0, 2},
                  {"D3D_FontCache", 0, 0}, {"DD_FontCache", 0, 1}, {"DD_VideoStretch", 0, 0}, {"ShowFps", 0, 0},
                  {"FreeStage", 1, 0},     {"English", 0, 0}};
  ASSERT_EQ(10u, read.m_vIniKeys.size());
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].key, read.m_vIniKeys[i].m_strKey);
    EXPECT_EQ(expected[i].kind, read.m_vIniKeys[i].m_nKind);
    EXPECT_EQ(expected[i].value, read.m_vIniKeys[i].m_nDefault);
  }
  // For the text key the value sits in the default text, while its default number stays 0.
  EXPECT_EQ("stage.stgq", read.m_vIniKeys[8].m_strDefault);
}

TEST_F(SystemDataUpgradeTest, ListsThatOldFilesDoNotHold) {
  cEdSystemData old;
  // These stored values differ from the ones old files are given, so a list read where it should
  // be made up would be seen.
  old.m_vRanking[0].m_bbGenres.assign(5, 1);
  old.m_bbBgmLoop = {0, 1, 0, 1};
  old.m_vStatusItems[2].m_nBarThreshold = 5;

  cEdSystemData v180 = ReadOld(180, old);
  for (int kind = 0; kind < 4; ++kind) {
    uint8_t on = kind < 3;
    // The first three genres are on for the first three kinds, although the record passed in had
    // all five on for kind 0.
    EXPECT_EQ((std::vector<uint8_t>{on, on, on, 0, 0}), v180.m_vRanking[kind].m_bbGenres) << kind;
  }
  // Below 191 the file has no such list, and the fourth mode alone gets unlimited lives.
  EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 1}), ReadOld(190, old).m_nnUnlimitedLives);
  EXPECT_EQ((std::vector<uint8_t>{1, 1, 1, 1}), ReadOld(201, old).m_bbBgmLoop);
  EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 1}), ReadOld(202, old).m_bbBgmLoop);

  cEdSystemData v500 = ReadOld(500, old);
  // All 25 flags are 0, unlike a new record, where entries 11 and 12 are on.
  EXPECT_EQ(std::vector<uint8_t>(25, 0), v500.m_bbStockReset);
  EXPECT_EQ(0, v500.m_nD3DDepthForBpp0);
  EXPECT_EQ(2, v500.m_nDDDepthForBpp0);

  cEdSystemData v203 = ReadOld(203, old);
  // Version 203 turns the value on for all status items, whereas 586 below leaves the first item's
  // 0 as stored.
  for (const cEdStatusItem& item : v203.m_vStatusItems) EXPECT_EQ(1, item.m_bShowValue);
  cEdSystemData v586 = ReadOld(586, old);
  EXPECT_EQ(0, v586.m_vStatusItems[0].m_bShowValue);
  for (int i = 0; i < 5; ++i) {
    // Items 2 and 3 are HP and SP. At 586 they get a threshold of 33 percent, which replaces the
    // stored 5; from 587 the stored 5 stays.
    bool bar = i == 2 || i == 3;
    EXPECT_EQ(bar ? 33 : 0, v586.m_vStatusItems[i].m_nBarThreshold) << i;
    EXPECT_EQ(bar ? 1 : 0, v586.m_vStatusItems[i].m_bBarPercent) << i;
  }
  EXPECT_EQ(5, ReadOld(587, old).m_vStatusItems[2].m_nBarThreshold);

  cEdSystemData renamed;
  renamed.m_vRankingKinds[0] = "x";
  // Version 673 does not hold these texts, so "x" is lost and the default of the record read into
  // remains.
  EXPECT_EQ("手動登録（登録名入力）", ReadOld(673, renamed).m_vRankingKinds[0]);
  EXPECT_EQ("x", ReadOld(674, renamed).m_vRankingKinds[0]);
}

TEST_F(SystemDataUpgradeTest, Versions221To259HoldOneDiscardedInteger) {
  cEdSystemData stored = Sevens();
  std::vector<uint8_t> v230 = test::ReadFileBytes(WriteOld(230, stored));
  std::vector<uint8_t> v260 = test::ReadFileBytes(WriteOld(260, stored));
  // The same record in both versions differs by one four-byte integer, and the count at byte 4 is
  // one higher.
  ASSERT_EQ(v260.size() + 4, v230.size());
  EXPECT_EQ(v260[4] + 1, v230[4]);
  // After 25 integers, the three colour bytes and the auto-scroll switch.
  const size_t at = 8 + 25 * 4 + 3 + 4;
  // With the integer at offset 115 cut out, and the version and the count taken from the other
  // file, the two images must be equal. Two version bytes are copied because 260 needs a second
  // one.
  std::vector<uint8_t> without(v230);
  without.erase(without.begin() + at, without.begin() + at + 4);
  without[0] = v260[0];
  without[1] = v260[1];
  without[4] = v260[4];
  EXPECT_EQ(v260, without);

  v230[at] = 0x39;  // the discarded value goes nowhere
  ASSERT_TRUE(test::WriteFileBytes("v230.dat", v230));
  cEdSystemData read;
  ASSERT_EQ(1, read.Load("v230.dat"));
  // The switch just before the discarded integer keeps 7 and the stock flags after the scalars are
  // intact, so reading stays in step on both sides of it.
  EXPECT_EQ(7, read.m_bCompatAutoScroll);
  EXPECT_EQ(1, read.m_bCompatGiantFly);
  EXPECT_EQ(stored.m_bbStock, read.m_bbStock);
}

TEST_F(SystemDataTest, MenuMusicOutsideTheBgmDatabaseBecomesZero) {
  // Indices 0 to 4 are valid now, so 5 is the first one past the end and 4 the last good one.
  g_Database.m_vBgm.resize(5);
  cEdSystemData data;
  data.m_nnBgm = {5, 4, -1, 0};
  ASSERT_EQ(1, data.Save("System.dat"));
  // The record itself is changed by the save, not just the file.
  EXPECT_EQ((std::vector<int32_t>{0, 4, 0, 0}), data.m_nnBgm) << "validated before writing";

  // One entry fewer makes the saved 4 invalid, so this time it is the load that has to reset it.
  g_Database.m_vBgm.resize(4);
  cEdSystemData read;
  ASSERT_EQ(1, read.Load("System.dat"));
  EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0}), read.m_nnBgm) << "validated after reading";
  // The database is global; without this the shortened list would stay for whatever uses it next.
  g_Database.SetDefault();
}

// Damaged files: the load fails and the record keeps what it held.
TEST_F(SystemDataTest, DamagedFilesAreRefusedWhole) {
  const std::vector<uint8_t> good = DefaultFile().Data();
  // The last 4 is the length of the empty title, which has no bytes after it. The sum is 171.
  const size_t stockCount = 4 + 4 + 155 + 4 + 4;  // offset of the stock list's count
  const size_t genresCount = [&] {
    // The first flag set's genre count: after the status items, lives and unlimited lives.
    size_t at = stockCount + 4 + 25 + 4 + 25 + 4;
    // Per label: field count, six integers, text count, text length, the bytes and a terminating
    // zero. strlen counts bytes, as the file does, not characters.
    for (const char* label : {"スコア", "スコア", "HP", "SP", "人"}) at += 4 + 24 + 4 + 4 + strlen(label) + 1;
    // Passes both life lists of 4 + 16 bytes, the count of flag sets, and the first set's field
    // count, switch and text count.
    return at + 4 + 16 + 4 + 16 + 4 + 4 + 4 + 4;
  }();
  // Proves the computed offset before it is used; a wrong one would damage some other byte and the
  // case would test something else.
  ASSERT_EQ(5, good[genresCount]);
  // Setting the top byte of a count to 0x40 makes it more than a thousand million. The title's
  // third length byte 0x10 means 0x100000 = 1048576 characters, again far past the end.
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"26 stock flags", [&](std::vector<uint8_t>& b) { b[stockCount] = 26; }},
      {"a stock count past the end", [&](std::vector<uint8_t>& b) { b[stockCount + 3] = 0x40; }},
      {"six ranking genres", [&](std::vector<uint8_t>& b) { b[genresCount] = 6; }},
      {"a cut file", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
      {"a title past the end", [](std::vector<uint8_t>& b) { b[167 + 2] = 0x10; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad(good);
    c.damage(bad);
    ASSERT_TRUE(test::WriteFileBytes("System.dat", bad));
    cEdSystemData data;
    data.m_strGameTitle = "元のタイトル";
    data.m_bbStock.assign(25, 9);
    EXPECT_EQ(0, data.Load("System.dat"));
    // The title comes before the stock flags in the file, so a load that stored values as it read
    // them would already have replaced it when the bad count turned up.
    EXPECT_EQ("元のタイトル", data.m_strGameTitle);
    EXPECT_EQ(std::vector<uint8_t>(25, 9), data.m_bbStock);
  }
}

TEST_F(SystemDataTest, ShortListsOfAFileAreCompletedToTheirCounts) {
  cEdSystemData data;
  // Each list is shorter than it should be: 3 of 17 sound files, 2 of 6 option entries and 2 of 5
  // genres.
  data.m_vSoundFiles.resize(3);
  data.m_vSoundFiles[2] = "wave\\a.wav";
  data.m_vOptionMenu.resize(2);
  data.m_vRanking[1].m_bbGenres.resize(2);
  ASSERT_EQ(1, data.Save("System.dat"));
  cEdSystemData read;
  ASSERT_EQ(1, read.Load("System.dat"));
  ASSERT_EQ(17u, read.m_vSoundFiles.size());
  EXPECT_EQ("wave\\a.wav", read.m_vSoundFiles[2]);
  EXPECT_EQ(6u, read.m_vOptionMenu.size());
  // The two stored genres stay 1 and the added ones are off, so completing a list turns on nothing
  // new.
  EXPECT_EQ((std::vector<uint8_t>{1, 1, 0, 0, 0}), read.m_vRanking[1].m_bbGenres);
}

TEST_F(SystemDataTest, RankingGenresAndStatusThresholds) {
  cEdSystemData data;
  EXPECT_EQ(5, data.CountModeFlags(kGameStory));
  EXPECT_EQ(0, data.CountModeFlags(kGameReplay));
  // Two of the five genres are on, so the count is 2. Once the mode is disabled below, the count
  // is 0 whatever its genres say.
  data.m_vRanking[1].m_bbGenres = {0, 1, 0, 1, 0};
  EXPECT_EQ(2, data.CountModeFlags(kGameChallenge));
  data.m_vRanking[1].m_bEnabled = 0;
  EXPECT_EQ(0, data.CountModeFlags(kGameChallenge));

  // The default threshold is 0 and not a percentage, so just 0 HP is low.
  EXPECT_TRUE(data.IsStatusLow(kStatusHp, 0, 100));
  EXPECT_FALSE(data.IsStatusLow(kStatusHp, 1, 100));
  data.m_vStatusItems[kStatusSp].m_nBarThreshold = 25;
  data.m_vStatusItems[kStatusSp].m_bBarPercent = 1;
  // 25 percent of 200 is 50, and the threshold itself still counts as low while 51 does not.
  EXPECT_TRUE(data.IsStatusLow(kStatusSp, 50, 200));
  EXPECT_FALSE(data.IsStatusLow(kStatusSp, 51, 200));
  // With a maximum of 0 there is nothing to take a percentage of, and the status is not low
  // although 0 <= 0.
  EXPECT_FALSE(data.IsStatusLow(kStatusSp, 0, 0));
}

TEST_F(SystemDataTest, LabelTables) {
  // The table ends with an empty name, which stops the loop; without it the loop would run past
  // the end.
  int fonts = 0;
  while (*FontNameTable[fonts]) ++fonts;
  EXPECT_EQ(122, fonts);
  EXPECT_STREQ("ＭＳ Ｐゴシック", FontNameTable[kDefaultFont]);
  EXPECT_STREQ("Sydnie", FontNameTable[121]);
  // An empty label ends these tables too, so its index is the number of choices: three here, two
  // in each of the others.
  EXPECT_STREQ("", DirectDrawDepthLabels[3]);
  EXPECT_STREQ("", Direct3DDepthLabels[2]);
  EXPECT_STREQ("", BitmapFormatLabels[2]);
}

}  // namespace
