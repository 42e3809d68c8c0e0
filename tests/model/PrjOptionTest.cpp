// The project options file: layout, the fields and flag sets of older files with their upgrades,
// default records that never inherit, and the refusal of damaged files.
#include <gtest/gtest.h>

#include <initializer_list>

#include "DatabaseFixture.h"
#include "model/PrjOption.h"

namespace {

// Old files are built here byte by byte, not with Save, so the upgrade tests do not depend on the
// code they check except for the default records, which BodyAt has the records write themselves.
class PrjOptionTest : public dbtest::DatabaseTest {
 protected:
  // The body of a record as a file of `version` holds it.
  template <class T>
  std::vector<uint8_t> BodyAt(int version, T record) {
    // The record version is shared state that decides which fields Write puts out. It has to go
    // back to kRecordVersion below, or later writes in the same test would use the old layout.
    SetRecordVersion(version, 0);
    FILE* f = OpenDataFileWrite("body.dat");
    record.Write(f);
    EXPECT_EQ(1, CloseDataFile(f));
    SetRecordVersion(kRecordVersion, 0);
    std::vector<uint8_t> bytes = test::ReadFileBytes("body.dat");
    // Drops the four bytes ahead of the record; WriteOld puts the version once at the head of the
    // whole file.
    return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
  }

  // data\PrjOption.dat as a file of `version` holds the options: its scalars and strings, its
  // default records, the placements it dropped, its palettes and flag sets.
  void WriteOld(int version, cEdPrjOption& o) {
    // Files before 50 hold no situations, those from 50 to 69 hold 0 and 2, and later ones hold
    // all three. This list drives both the palette numbers and the flag sets, so the two agree
    // from version 51 on.
    const std::vector<int> situations = version < 50 ? std::vector<int>{} : version < 70 ? std::vector<int>{0, 2}
                                                                                         : std::vector<int>{0, 1, 2};
    test::Bytes b;
    b.U32(static_cast<uint32_t>(version));
    std::vector<int32_t> numbers;
    // A number that the reader has to skip. Version 60 thus has 1 + 6 + 1 = 8 numbers, version 140
    // has 9 + 1 = 10, and version 677 has 9 + 1 + 1 = 11.
    if (version < 130) numbers.push_back(123);
    if (version >= 51)
      for (int s : situations)
        for (int k = 0; k < 3; ++k) numbers.push_back(o.m_nDefInheritPalette[s * 3 + k]);
    numbers.push_back(o.m_bAutoGameProgram);
    if (version >= 142) numbers.push_back(o.m_nOldStageFile);
    b.U32(static_cast<uint32_t>(numbers.size()));
    for (int32_t n : numbers) b.I32(n);
    // Before 130 the path is the last of four strings, and the three ahead of it must be dropped.
    // Later files hold the path alone.
    if (version < 130)
      b.U32(4).Str("捨てる").Str("").Str("x");
    else
      b.U32(1);
    b.Str(o.m_strGameProgramPath);
    if (version >= 120) {
      for (const std::vector<uint8_t>& body : {BodyAt(version, o.m_DefBlock), BodyAt(version, o.m_DefChara),
                                               BodyAt(version, o.m_DefItem)})
        b.Raw(body.data(), body.size());
    }
    // Eleven dropped placements, with four to six numbers each depending on the version and a zero
    // count behind them. The values from 900 up would show if the reader lost its place.
    if (version >= 71 && version < 130) {
      const int fields = 4 + (version >= 72) + (version >= 122);
      for (int i = 0; i < 11; ++i) {
        b.U32(static_cast<uint32_t>(fields));
        for (int j = 0; j < fields; ++j) b.I32(900 + j);
        b.U32(0);
      }
    }
    // Sets are ordered by situation, then by kind: slot = situation * 3 + kind, with blocks 0,
    // characters 1 and items 2.
    for (int s : situations)
      for (int k = 0; k < 3; ++k) {
        const std::vector<uint8_t>& flags = o.m_bbDefInheritCheck[s * 3 + k];
        b.U32(static_cast<uint32_t>(flags.size())).Raw(flags.data(), flags.size());
      }
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this function, not
    // the test that called it.
    ASSERT_TRUE(test::WriteFileBytes("PrjOption.dat", b.Data()));
  }

  // A set of `count` flags 10, 11, ...
  static std::vector<uint8_t> Numbered(int count) {
    // Starting at 10 keeps the flags of the file apart from the 0 or 1 that an upgrade inserts.
    std::vector<uint8_t> flags;
    for (int i = 0; i < count; ++i) flags.push_back(static_cast<uint8_t>(10 + i));
    return flags;
  }
};

// The new flag of an upgrade: off for new stage entries, on for placed records.
std::vector<uint8_t> Inserted(std::vector<uint8_t> flags, int situation, std::initializer_list<int> groups, size_t count) {
  // Order matters, as each position counts in the set left by the step before. With 27, 24, 21 the
  // first flag ends at 29; the reverse order would leave it at 27.
  for (int group : groups) {
    flags.resize(count);
    flags.insert(flags.begin() + group, situation == 0 ? 0 : 1);
    // Cuts the set back to its full length, so each insertion pushes out the last entry. For a
    // short set that is padding: 34 flags padded to 37 lose three zeros in three steps.
    flags.resize(count);
  }
  return flags;
}

TEST_F(PrjOptionTest, FileHasTheLayoutAndReadsBackUnchanged) {
  cEdPrjOption options;
  options.m_strGameProgramPath = "game.exe";
  options.m_bAutoGameProgram = 0;
  options.m_nOldStageFile = OldStageDelete;
  // Slot 4 is the character set of situation 1, and 36 is its last flag, so a set cut short or put
  // in the wrong slot shows.
  options.m_bbDefInheritCheck[4][36] = 0;
  ASSERT_EQ(1, options.Save("PrjOption.dat"));
  std::vector<uint8_t> written = test::ReadFileBytes("PrjOption.dat");

  test::Bytes expected;
  expected.U32(677).U32(11);
  // Three default palettes for each situation (0, 1 and 2), then the automatic game program switch
  // and the choice for old stage files.
  for (int32_t v : {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 2}) expected.I32(v);
  expected.U32(1).Str("game.exe");
  // 4 for the version, 4 + 11 * 4 for the numbers, 4 for the string count and 4 for the length
  // make 60. The path adds 9, one more than its 8 letters.
  EXPECT_EQ(60u + 9, expected.Size()) << "the records start at 60 + L";
  for (const std::vector<uint8_t>& body :
       {BodyOf(options.m_DefBlock), BodyOf(options.m_DefChara), BodyOf(options.m_DefItem)})
    expected.Raw(body.data(), body.size());
  for (const std::vector<uint8_t>& flags : options.m_bbDefInheritCheck)
    expected.U32(static_cast<uint32_t>(flags.size())).Raw(flags.data(), flags.size());
  EXPECT_EQ(expected.Data(), written);
  for (size_t slot = 0; slot < 9; ++slot) EXPECT_EQ((std::vector<size_t>{11, 37, 13})[slot % 3], options.m_bbDefInheritCheck[slot].size());

  cEdPrjOption back;
  ASSERT_EQ(1, back.Load("PrjOption.dat"));
  EXPECT_EQ("game.exe", back.m_strGameProgramPath);
  EXPECT_EQ(0, back.m_bAutoGameProgram);
  EXPECT_EQ(OldStageDelete, back.m_nOldStageFile);
  // Saving what was read and comparing the bytes also covers the default records and flag sets,
  // which are not compared one by one.
  ASSERT_EQ(1, back.Save("again.dat"));
  EXPECT_EQ(written, test::ReadFileBytes("again.dat"));
  EXPECT_STREQ("旧バージョンのステージファイルを削除", OldStageFileLabels[OldStageDelete]);
  EXPECT_STREQ("", OldStageFileLabels[3]);
}

TEST_F(PrjOptionTest, OldFilesGainTheFlagsOfLaterGroups) {
  // In each row the flags in the file plus the number of steps make the full set: 32 + 5 = 37
  // characters, 10 + 1 = 11 blocks and 12 + 1 = 13 items for version 87. Steps are listed in the
  // order the reader applies them.
  const struct {
    int version;
    int blocks, charas, items;  // flags the file's sets hold
    std::initializer_list<int> blockSteps, charaSteps, itemSteps;
  } cases[] = {
      {677, 11, 37, 13, {}, {}, {}},
      {210, 11, 37, 13, {}, {}, {}},
      {200, 11, 35, 13, {}, {24, 21}, {}},
      {140, 11, 34, 13, {}, {27, 24, 21}, {}},
      {100, 11, 33, 13, {}, {3, 27, 24, 21}, {}},
      {87, 10, 32, 12, {5}, {14, 3, 27, 24, 21}, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    cEdPrjOption stored;
    const int counts[3] = {c.blocks, c.charas, c.items};
    for (int slot = 0; slot < 9; ++slot) {
      // None of 20 to 28 is a default palette, so a slot that was not read stands out.
      stored.m_nDefInheritPalette[slot] = 20 + slot;
      stored.m_bbDefInheritCheck[slot] = Numbered(counts[slot % 3]);
    }
    stored.m_strGameProgramPath = "game.exe";
    stored.m_bAutoGameProgram = 0;
    stored.m_nOldStageFile = OldStageKeep;
    WriteOld(c.version, stored);

    cEdPrjOption read;
    // Set to another choice first, because files before 142 lack this number and Load must then
    // put in OldStageMove, not leave the old value.
    read.m_nOldStageFile = OldStageDelete;
    ASSERT_EQ(1, read.Load("PrjOption.dat"));
    EXPECT_EQ("game.exe", read.m_strGameProgramPath);
    EXPECT_EQ(0, read.m_bAutoGameProgram);
    EXPECT_EQ(c.version >= 142 ? OldStageKeep : OldStageMove, read.m_nOldStageFile);
    const std::initializer_list<int>* steps[3] = {&c.blockSteps, &c.charaSteps, &c.itemSteps};
    const size_t full[3] = {11, 37, 13};
    for (int slot = 0; slot < 9; ++slot) {
      EXPECT_EQ(20 + slot, read.m_nDefInheritPalette[slot]) << slot;
      EXPECT_EQ(Inserted(Numbered(counts[slot % 3]), slot / 3, *steps[slot % 3], full[slot % 3]),
                read.m_bbDefInheritCheck[slot])
          << slot;
    }
  }
}

TEST_F(PrjOptionTest, FilesBefore70KeepTheDefaultsOfThePlacedFromCommonSituation) {
  cEdPrjOption stored;
  // Slots 3 to 5 get numbers too, but WriteOld leaves situation 1 out of a version 60 file, so 23
  // to 25 must not come back.
  for (int slot = 0; slot < 9; ++slot) stored.m_nDefInheritPalette[slot] = 20 + slot;
  stored.m_bbDefInheritCheck[0] = Numbered(5);   // blocks before version 88 (and 92)
  stored.m_bbDefInheritCheck[1] = Numbered(20);  // characters before 81
  stored.m_bbDefInheritCheck[2] = Numbered(12);
  stored.m_strGameProgramPath = "game.exe";
  WriteOld(60, stored);

  cEdPrjOption read;
  // Shows what the slots missing from the file hold before the upgrade steps.
  const cEdPrjOption defaults;
  ASSERT_EQ(1, read.Load("PrjOption.dat"));
  EXPECT_EQ("game.exe", read.m_strGameProgramPath);
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_EQ(20 + kind, read.m_nDefInheritPalette[kind]);
    EXPECT_EQ(1, read.m_nDefInheritPalette[3 + kind]) << "situation 1 keeps its default palette";
    EXPECT_EQ(26 + kind, read.m_nDefInheritPalette[6 + kind]);
  }
  std::vector<uint8_t> blocks = Numbered(5);
  blocks.resize(11);
  EXPECT_EQ(Inserted(blocks, 0, {5}, 11), read.m_bbDefInheritCheck[0]);
  std::vector<uint8_t> charas = Numbered(20);
  charas.resize(37);
  // Five insertions into a set of 20: the last flag, 29, moves from position 19 to 20, 21 and
  // finally 22, as the steps at 27 and 24 lie behind it.
  EXPECT_EQ(Inserted(charas, 0, {14, 3, 27, 24, 21}, 37), read.m_bbDefInheritCheck[1]);
  // This set is already 37 long, so the five insertions push its last five entries out.
  EXPECT_EQ(Inserted(defaults.m_bbDefInheritCheck[4], 1, {14, 3, 27, 24, 21}, 37), read.m_bbDefInheritCheck[4])
      << "the default set goes through the steps like a read one";
  EXPECT_EQ(Inserted(defaults.m_bbDefInheritCheck[3], 1, {5}, 11), read.m_bbDefInheritCheck[3]);
}

TEST_F(PrjOptionTest, DefaultRecordsNeverInherit) {
  cEdPrjOption options;
  // Every flag is on before saving, so zeros after the round trip mean that saving or loading
  // cleared them. The lengths have to survive.
  options.m_DefBlock.m_bbInherit.assign(11, 1);
  options.m_DefChara.m_bbInherit.assign(37, 1);
  options.m_DefItem.m_bbInherit.assign(13, 1);
  ASSERT_EQ(1, options.Save("PrjOption.dat"));
  cEdPrjOption read;
  ASSERT_EQ(1, read.Load("PrjOption.dat"));
  EXPECT_EQ(std::vector<uint8_t>(11, 0), read.m_DefBlock.m_bbInherit);
  EXPECT_EQ(std::vector<uint8_t>(37, 0), read.m_DefChara.m_bbInherit);
  EXPECT_EQ(std::vector<uint8_t>(13, 0), read.m_DefItem.m_bbInherit);
}

TEST_F(PrjOptionTest, DamagedFilesAndSetsOfTheWrongLengthAreRefused) {
  cEdPrjOption good;
  ASSERT_EQ(1, good.Save("good.dat"));
  const std::vector<uint8_t> bytes = test::ReadFileBytes("good.dat");
  // The file ends with the item set of situation 2: a four-byte count and 13 flags.
  const size_t lastSet = bytes.size() - 4 - 13;  // the count of the last item set

  cEdPrjOption missing;
  EXPECT_EQ(0, missing.Load("nothing.dat"));

  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases;
  cases.push_back({"a cut file", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)});
  std::vector<uint8_t> longer(bytes);
  // Count and data grow together, so the file is whole and its length adds up; the wrong set size
  // is the only reason to refuse it. The 12-flag case below does the same in the other direction.
  longer[lastSet] = 14;
  longer.push_back(1);
  cases.push_back({"14 item flags", longer});
  std::vector<uint8_t> shorter(bytes);
  shorter[lastSet] = 12;
  shorter.pop_back();
  cases.push_back({"12 item flags", shorter});
  std::vector<uint8_t> huge(bytes);
  // Top byte of the little-endian count: 13 becomes 0x2000000D, over 536 million flags, which must
  // be refused against the file's real size.
  huge[lastSet + 3] = 0x20;
  cases.push_back({"a count past the end", huge});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test::WriteFileBytes("PrjOption.dat", c.file));
    cEdPrjOption options;
    // Values that good.dat does not hold. The path is read early and set 8 last, so together they
    // show that a failed Load leaves the options as they were, even when the damage is at the very
    // end of the file.
    options.m_strGameProgramPath = "元";
    options.m_bbDefInheritCheck[8].assign(13, 7);
    EXPECT_EQ(0, options.Load("PrjOption.dat"));
    EXPECT_EQ("元", options.m_strGameProgramPath);
    EXPECT_EQ(std::vector<uint8_t>(13, 7), options.m_bbDefInheritCheck[8]);
  }
}

}  // namespace
