// Rankings: the sorted insertion of results, the ranking paths by game kind, and loading and
// saving the ranking file of a stage (old and short files padded, damaged files and failed
// saves).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/model/Ranking.h"
#include "model/ProjectPaths.h"

namespace {

// A genre of `size` entries: the values used from the first place on, the rest empty.
cRankingGenre MakeGenre(int descending, const std::vector<int>& values, size_t size = kRankingEntries) {
  // The values are stored in the order given and are not sorted here, so a caller has to pass them
  // best first for the genre's direction. FindInsertPos is then tested against a list that is
  // already in order.
  cRankingGenre genre;
  genre.m_bDescending = descending;
  genre.m_vEntries.assign(size, cRankingEntry());
  // The second bound drops values that do not fit, so a genre of size 0 stays without entries
  // whatever values are passed.
  for (size_t i = 0; i < values.size() && i < size; ++i) {
    genre.m_vEntries[i].m_bUsed = 1;
    genre.m_vEntries[i].m_strName = "p" + std::to_string(i);
    genre.m_vEntries[i].m_nValue = values[i];
  }
  return genre;
}

// Reads the entries in their stored order and leaves out the unused ones. The result shows order
// and number of results, but not gaps: 500, empty, 800 reads the same as 500, 800.
std::vector<int> UsedValues(const cRankingGenre& genre) {
  std::vector<int> values;
  for (const cRankingEntry& entry : genre.m_vEntries)
    if (entry.m_bUsed) values.push_back(entry.m_nValue);
  return values;
}

// Both ends are included, so Countdown(100, 81) gives 20 values, enough to fill a genre of the
// default size in these cases. A start below the end gives an empty list.
std::vector<int> Countdown(int from, int to) {
  std::vector<int> values;
  for (int v = from; v >= to; --v) values.push_back(v);
  return values;
}

TEST(RankingGenreTest, FindInsertPosAndInsertTable) {
  const std::vector<int> full = Countdown(100, 81);
  // 100 down to 82 is 19 values, and the 150 put in front makes 20 again. This is the full list
  // after a new best: 81, the last place, has fallen out.
  std::vector<int> with150 = Countdown(100, 82);
  with150.insert(with150.begin(), 150);
  // A position of -1 means that the value gets no place, either because it does not beat the last
  // entry of a full list or because there are no entries. The list then has to stay as it was.
  const struct Case {
    const char* what;
    int descending;
    std::vector<int> values;
    size_t size;
    int value;
    int pos;
    std::vector<int> after;  // the used values after Insert of `value`
  } cases[] = {
      {"ascending, before the first", 0, {500, 800}, 20, 400, 0, {400, 500, 800}},
      {"ascending, between", 0, {500, 800}, 20, 600, 1, {500, 600, 800}},
      {"ascending, a tie goes after", 0, {500, 800}, 20, 800, 2, {500, 800, 800}},
      {"ascending, the first empty slot", 0, {500, 800}, 20, 900, 2, {500, 800, 900}},
      {"descending full, equal to the last", 1, full, 20, 81, -1, full},
      {"descending full, a new best", 1, full, 20, 150, 0, with150},
      {"descending, a tie goes after", 1, {100, 90, 90}, 20, 90, 3, {100, 90, 90, 90}},
      {"an empty slot takes a negative value", 1, {100}, 20, -5, 1, {100, -5}},
      {"an empty genre takes 0 first", 1, {}, 20, 0, 0, {0}},
      {"no entries at all", 1, {}, 0, 10, -1, {}},
  };
  for (const Case& c : cases) {
    cRankingGenre genre = MakeGenre(c.descending, c.values, c.size);
    // The position is asked for before Insert, since Insert changes the list. Asked afterwards, a
    // tie would be placed behind the entry just added.
    EXPECT_EQ(c.pos, genre.FindInsertPos(c.value)) << c.what;
    genre.Insert("new", c.value);
    // Insert never grows the list in these cases: a new result takes an empty slot or pushes the
    // last entry out.
    EXPECT_EQ(c.size, genre.m_vEntries.size()) << c.what;
    EXPECT_EQ(c.after, UsedValues(genre)) << c.what;
    // With -1 there is no entry to look at, and the cast to size_t would turn it into an index far
    // past the end.
    if (c.pos >= 0) {
      const cRankingEntry& entry = genre.m_vEntries[static_cast<size_t>(c.pos)];
      EXPECT_EQ("new", entry.m_strName) << c.what;
      EXPECT_EQ(1, entry.m_bUsed) << c.what;
    }
  }
}

TEST(RankingPathTest, FolderByGameKindAndTheStageBaseFileName) {
  const std::string longName(240, 'n');  // "user_data\story\" + 240 + "rkg": 259 characters
  // The base name brings its own dot, and the path is the kind's folder, the part after the last
  // backslash and "rkg". The folder part has 16 characters, so 16 + 240 + 3 = 259 still fits
  // together with the terminator, and one more character is refused with 0.
  const struct {
    int kind;
    std::string base;
    int result;
    std::string path;
  } cases[] = {
      {0, "data\\stgq\\c01.", 1, "user_data\\story\\c01.rkg"},
      {1, "data\\stgq\\c01.", 1, "user_data\\challenge\\c01.rkg"},
      {2, "data\\stgq\\c01.", 1, "user_data\\free\\c01.rkg"},
      {3, "data\\stgq\\c01.", 0, ""},
      {-1, "data\\stgq\\c01.", 0, ""},
      {2, "free.", 1, "user_data\\free\\free.rkg"},
      // 0x95 0x5C is one double-byte character whose trail byte is a backslash.
      {0, "data\\\x95\x5C.", 1, "user_data\\story\\\x95\x5C.rkg"},
      {0, longName, 1, "user_data\\story\\" + longName + "rkg"},
      {0, longName + "x", 0, ""},
      {0, "data\\" + std::string(300, 'n'), 0, ""},
  };
  for (const auto& c : cases) {
    // The buffer is filled anew for each case, so that a refused call can be seen to leave it
    // alone: it must still read "untouched" instead of holding a half-built path.
    char path[kPathSize] = "untouched";
    EXPECT_EQ(c.result, BuildRankingPath(path, c.kind, c.base.c_str())) << c.kind << " " << c.base.size();
    EXPECT_EQ(c.result ? c.path : std::string("untouched"), path) << c.kind << " " << c.base.size();
  }
  char path[kPathSize] = "untouched";
  EXPECT_EQ(0, BuildRankingPath(path, 0, nullptr));
}

// Gives each test a temporary folder with a report log and the story and challenge folders. The
// free folder is left out on purpose: the failed-save test needs a kind whose folder does not
// exist.
class RankingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRecordVersion(kRecordVersion, 1);
    InitReportLog(dir.File("report.txt").c_str());
    for (const char* folder : {"user_data", "user_data\\story", "user_data\\challenge"})
      CreateDirectoryA(folder, nullptr);
  }
  // Looks for the text anywhere within a line and reads the report again on each call, so lines
  // logged since the last call are found too.
  bool Reported(const std::string& line) const {
    for (const std::string& l : test::ReadLines(dir.File("report.txt")))
      if (l.find(line) != std::string::npos) return true;
    return false;
  }
  // A table whose first genre holds one result, so that a cleared table can be told apart.
  static cRankingTable Played() {
    cRankingTable table;
    table.m_vGenres[0].Insert("abc", 1234);
    return table;
  }
  // Compares with a newly constructed table: the same number of genres, the same directions and no
  // used entry. The size is asserted first because the loop indexes both tables; a failed ASSERT
  // leaves this helper, not the calling test.
  static void ExpectCleared(const cRankingTable& table) {
    cRankingTable cleared;
    ASSERT_EQ(cleared.m_vGenres.size(), table.m_vGenres.size());
    for (size_t g = 0; g < table.m_vGenres.size(); ++g) {
      EXPECT_EQ(cleared.m_vGenres[g].m_bDescending, table.m_vGenres[g].m_bDescending) << g;
      EXPECT_TRUE(UsedValues(table.m_vGenres[g]).empty()) << g;
    }
  }
  test::TempDir dir{true};
  const char* const kBase = "data\\stgq\\c01.";
  const char* const kChallengeFile = "user_data\\challenge\\c01.rkg";
};

// A ranking file of `version`: genres of the given flags, each with `entries` entries whose
// first holds the genre's number plus 100.
test::Bytes RankingFile(uint32_t version, const std::vector<int>& flags, uint32_t entries) {
  // Writes a 16-byte header with the genre count at byte 12, then for each genre 16 bytes and its
  // entries. The first entry therefore starts at byte 32. Tests that change or cut single bytes
  // rely on these offsets.
  test::Bytes b;
  b.U32(version).U32(0).U32(0).U32(static_cast<uint32_t>(flags.size()));
  for (size_t g = 0; g < flags.size(); ++g) {
    b.U32(1).I32(flags[g]).U32(0).U32(entries);
    // Genre 3, for example, gets one used entry with the value 103, so a genre loaded into
    // another's place shows. The other entries are stored as unused with an empty name.
    for (uint32_t e = 0; e < entries; ++e)
      b.U32(2).I32(e == 0 ? 1 : 0).I32(e == 0 ? 100 + static_cast<int>(g) : 0).U32(1).Str(e == 0 ? "ab" : "");
  }
  return b;
}

TEST_F(RankingFileTest, SavedAndLoadedByGameKindAndStageBase) {
  cRankingTable table = Played();
  ASSERT_EQ(1, cRankingTable::SaveForStage(table, 1, kBase));
  // An entry with an empty name takes 20 bytes, so five genres of twenty take 16 + 5 * (16 + 20 *
  // 20) = 2096 bytes. The name abc adds the last 4.
  EXPECT_EQ(2096u + 4, test::ReadFileBytes(kChallengeFile).size()) << "one entry with the name abc";
  cRankingTable read;
  EXPECT_EQ(1, cRankingTable::LoadForStage(read, 1, kBase));
  EXPECT_EQ(std::vector<int>{1234}, UsedValues(read.m_vGenres[0]));
  EXPECT_EQ("abc", read.m_vGenres[0].m_vEntries[0].m_strName);

  // Another kind keeps its own file: none yet.
  EXPECT_EQ(0, cRankingTable::LoadForStage(read, 0, kBase));
  ExpectCleared(read);

  // Replays keep no ranking.
  read = Played();
  EXPECT_EQ(0, cRankingTable::LoadForStage(read, 3, kBase));
  ExpectCleared(read);
  // A kind without rankings and a failed save both return 0. The report is what tells them apart,
  // hence the check that nothing was logged.
  EXPECT_EQ(0, cRankingTable::SaveForStage(table, 3, kBase));
  EXPECT_FALSE(Reported("not saved")) << "no ranking file is no failure";
}

TEST_F(RankingFileTest, OldAndShortFilesArePaddedToFiveGenresOfTwenty) {
  // In a version 180 file genres 3 and 4 become descending even if stored otherwise, while the 677
  // file keeps its genre 3 ascending. A genre the file lacks, such as genre 4 in the last case, is
  // added as descending.
  const struct {
    const char* what;
    test::Bytes file;
    std::vector<int> flags;  // after loading
  } cases[] = {
      {"180, three genres", RankingFile(180, {0, 1, 0}, 20), {0, 1, 0, 1, 1}},
      {"180, genre 3 stored ascending", RankingFile(180, {1, 1, 0, 0, 0}, 20), {1, 1, 0, 1, 1}},
      {"677, four genres of two entries", RankingFile(677, {0, 0, 1, 0}, 2), {0, 0, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(test::WriteFileBytes(kChallengeFile, c.file.Data()));
    cRankingTable table;
    ASSERT_EQ(1, cRankingTable::LoadForStage(table, 1, kBase)) << c.what;
    ASSERT_EQ(5u, table.m_vGenres.size()) << c.what;
    // The low byte of the genre count, which is enough for counts this small. Genres below it must
    // hold their stored result, and those added by the load must be empty.
    const size_t stored = c.file.Data()[12];
    for (size_t g = 0; g < 5; ++g) {
      EXPECT_EQ(c.flags[g], table.m_vGenres[g].m_bDescending) << c.what << " genre " << g;
      ASSERT_EQ(20u, table.m_vGenres[g].m_vEntries.size()) << c.what << " genre " << g;
      const std::vector<int> expected = g < stored ? std::vector<int>{100 + static_cast<int>(g)} : std::vector<int>{};
      EXPECT_EQ(expected, UsedValues(table.m_vGenres[g])) << c.what << " genre " << g;
    }
  }
}

TEST_F(RankingFileTest, ADamagedFileLoadsAsNoFile) {
  const std::vector<uint8_t> whole = RankingFile(677, {1, 1, 0, 1, 1}, 20).Data();
  // The cuts fall on the last byte, in the middle of the entries, inside the genre count at bytes
  // 12 to 15, and right after the version.
  for (size_t keep : {whole.size() - 1, whole.size() / 2, size_t{14}, size_t{4}}) {
    ASSERT_TRUE(test::WriteFileBytes(kChallengeFile, std::vector<uint8_t>(whole.begin(), whole.begin() + keep)));
    cRankingTable table = Played();
    EXPECT_EQ(0, cRankingTable::LoadForStage(table, 1, kBase)) << keep;
    ExpectCleared(table);
  }
  // A count the file cannot hold.
  test::Bytes huge;
  // The file ends right after this count, so no genre data follows it at all.
  huge.U32(677).U32(0).U32(0).U32(0x7FFFFFFF);
  ASSERT_TRUE(test::WriteFileBytes(kChallengeFile, huge.Data()));
  cRankingTable table = Played();
  EXPECT_EQ(0, cRankingTable::LoadForStage(table, 1, kBase));
  ExpectCleared(table);

  // What no save writes: more genres (a file of version 181 on) or places than a ranking has, a
  // flag other than 0 and 1; logged as damage, naming it.
  std::vector<uint8_t> usedTwice = whole;
  // 16 bytes of header, 16 of genre 0 and 4 in front of the flag give offset 36.
  usedTwice[36] = 2;  // genre 0's first entry's used flag
  std::vector<uint8_t> farVersion = whole;
  farVersion[0] = farVersion[1] = farVersion[2] = farVersion[3] = 0xFF;
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    const char* logged;
  } values[] = {
      {"six genres", RankingFile(677, {1, 1, 0, 1, 1, 1}, 20).Data(), "genre count 6 outside 0-5"},
      {"21 places", RankingFile(677, {1, 1, 0, 1, 1}, 21).Data(), "place count 21 outside 0-20"},
      {"21 places in an old file", RankingFile(180, {1, 1, 0}, 21).Data(), "place count 21 outside 0-20"},
      {"a descending flag of 2", RankingFile(677, {1, 2, 0, 1, 1}, 20).Data(), "descending flag 2 outside 0-1"},
      {"a used flag of 2", usedTwice, "used flag 2 outside 0-1"},
      {"version 4294967295", farVersion, "format version 4294967295, which no program writes"},
  };
  for (const auto& c : values) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test::WriteFileBytes(kChallengeFile, c.file));
    // Filled again before each load, because the load before it has cleared the table.
    table = Played();
    EXPECT_EQ(0, cRankingTable::LoadForStage(table, 1, kBase));
    ExpectCleared(table);
    // The message must be the last line of the report, with the path as it was opened and the
    // value that was refused.
    EXPECT_EQ(std::string("Damaged data file ") + kChallengeFile + " : " + c.logged,
              test::ReadLines(dir.File("report.txt")).back());
  }
  // An old file's genres past the fifth are dropped.
  ASSERT_TRUE(test::WriteFileBytes(kChallengeFile, RankingFile(180, {1, 1, 0, 1, 1, 1}, 20).Data()));
  // Six genres in a version 677 file are refused above, but the same count in a version 180 file
  // loads with the first five.
  EXPECT_EQ(1, cRankingTable::LoadForStage(table, 1, kBase));
  EXPECT_EQ(5u, table.m_vGenres.size());
}

TEST_F(RankingFileTest, AFailedSaveReturns0AndKeepsTheOldFile) {
  cRankingTable table = Played();
  // The free folder is missing.
  EXPECT_EQ(0, cRankingTable::SaveForStage(table, 2, kBase));
  // The failed save must not leave a partial file behind either.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("user_data\\free\\c01.rkg"));
  EXPECT_TRUE(Reported("Ranking file user_data\\free\\c01.rkg not saved"));

  // A file that cannot be replaced keeps its bytes.
  const std::vector<uint8_t> old = RankingFile(677, {1, 1, 0, 1, 1}, 20).Data();
  ASSERT_TRUE(test::WriteFileBytes(kChallengeFile, old));
  ASSERT_TRUE(SetFileAttributesA(kChallengeFile, FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(0, cRankingTable::SaveForStage(table, 1, kBase));
  // Windows does not delete a read-only file, so the attribute is taken off before the temporary
  // folder is done with.
  SetFileAttributesA(kChallengeFile, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(old, test::ReadFileBytes(kChallengeFile));
  EXPECT_TRUE(Reported("Ranking file user_data\\challenge\\c01.rkg not saved"));
  EXPECT_EQ(std::vector<int>{1234}, UsedValues(table.m_vGenres[0])) << "the registration stays in memory";
}

}  // namespace
