// Record files: byte layout, versions, carriage returns, damaged files and safe saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "TestSupport.h"
#include "foundation/DataFileSet.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"
#include "foundation/Thread.h"

namespace {

using namespace record_fixture;


TEST_F(RecordTest, WritesTheExactLayout) {
  cSample s = Filled();
  ASSERT_EQ(1, s.Save(dir.File("s.dat").c_str()));
  EXPECT_EQ(FilledBytes().Data(), test::ReadFileBytes(dir.File("s.dat")));

  cSample empty;
  ASSERT_EQ(1, empty.Save(dir.File("e.dat").c_str()));
  test::Bytes b;
  b.U32(677).U32(6).I32(0).U16(0).U8(0).F64(0).I32(0).I32(0).I32(0).I32(42);
  b.U32(2).U32(1).U32(1);  // empty strings are the length 1 and nothing else
  b.U32(0).U32(0).U32(0);
  EXPECT_EQ(b.Data(), test::ReadFileBytes(dir.File("e.dat")));
}

TEST_F(RecordTest, RoundTripKeepsEveryMemberAndLeavesUnregisteredOnesAlone) {
  cSample s = Filled();
  ASSERT_EQ(1, s.Save(dir.File("s.dat").c_str()));
  cSample r;
  r.m_nUnregistered = 1234;
  ASSERT_EQ(1, r.Load(dir.File("s.dat").c_str()));
  EXPECT_EQ(-2, r.m_nInt);
  EXPECT_EQ(0x1234, r.m_sShort);
  EXPECT_EQ(0xAB, r.m_byByte);
  EXPECT_EQ(1.5, r.m_dDouble);
  EXPECT_EQ(3, r.m_naArray[2]);
  EXPECT_EQ(9, r.m_nLate);
  EXPECT_EQ("abc", r.m_strName);
  EXPECT_EQ("表", r.m_strNote);
  ASSERT_EQ(2u, r.m_Leaves.size());
  EXPECT_EQ(11, r.m_Leaves[1].m_nValue);
  EXPECT_EQ((std::vector<int32_t>{7, -1}), r.m_Ints);
  ASSERT_TRUE(r.m_pLeaf);
  EXPECT_EQ(13, r.m_pLeaf->m_nValue);
  EXPECT_EQ(1234, r.m_nUnregistered);
  EXPECT_EQ(677, g_nFileVersion);
}

TEST_F(RecordTest, OlderFileKeepsLaterFieldsAtDefaultsAndIsWrittenBackCurrent) {
  test::Bytes old;
  old.U32(500).U32(5).I32(3).U16(4).U8(5).F64(2.0).I32(6).I32(7).I32(8);
  old.U32(2).Str("x").Str("");
  old.U32(0).U32(0).U32(0);
  ASSERT_TRUE(test::WriteFileBytes(dir.File("old.dat"), old.Data()));
  cSample r;
  ASSERT_EQ(1, r.Load(dir.File("old.dat").c_str()));
  EXPECT_EQ(500, g_nFileVersion);
  EXPECT_EQ(3, r.m_nInt);
  EXPECT_EQ(8, r.m_naArray[2]);
  EXPECT_EQ(42, r.m_nLate);
  EXPECT_EQ("x", r.m_strName);
  EXPECT_EQ(0, r.FieldCount()) << "the tables are released after reading";

  ASSERT_EQ(1, r.Save(dir.File("new.dat").c_str()));
  test::Bytes now;
  now.U32(677).U32(6).I32(3).U16(4).U8(5).F64(2.0).I32(6).I32(7).I32(8).I32(42);
  now.U32(2).Str("x").Str("");
  now.U32(0).U32(0).U32(0);
  EXPECT_EQ(now.Data(), test::ReadFileBytes(dir.File("new.dat")));
}

TEST_F(RecordTest, CarriageReturnsAreStrippedOnlyWhenTheFlagIsSet) {
  cSample s;
  s.m_strName = "a\r\nb\r";
  ASSERT_EQ(1, s.Save(dir.File("cr.dat").c_str()));
  struct Case {
    int strip;
    const char* expected;
  } cases[] = {{0, "a\r\nb\r"}, {1, "a\nb"}};
  for (const Case& c : cases) {
    SetRecordVersion(kRecordVersion, c.strip);
    cSample r;
    ASSERT_EQ(1, r.Load(dir.File("cr.dat").c_str()));
    EXPECT_EQ(c.expected, r.m_strName) << "strip " << c.strip;
  }

  // A file that holds fewer strings than the record has: the strip takes the whole table, so a
  // string the file did not hold loses its carriage returns too.
  test::Bytes fewer;
  fewer.U32(677).U32(0).U32(1).Str("a\r").U32(0).U32(0).U32(0);
  ASSERT_TRUE(test::WriteFileBytes(dir.File("fewer.dat"), fewer.Data()));
  const char* kept[] = {"x\ry", "xy"};
  for (int strip = 0; strip <= 1; ++strip) {
    SetRecordVersion(kRecordVersion, strip);
    cSample r;
    r.m_strNote = "x\ry";
    ASSERT_EQ(1, r.Load(dir.File("fewer.dat").c_str()));
    EXPECT_EQ(strip ? "a" : "a\r", r.m_strName);
    EXPECT_EQ(kept[strip], r.m_strNote) << "strip " << strip;
  }
}

TEST_F(RecordTest, StringsAreCutAtTheirFirstZeroAndAtTheTextBuffer) {
  cSample s;
  s.m_strName = std::string("ab\0cd", 5);
  s.m_strNote = std::string(5117, 'x') + "表表";  // 5121 bytes: the last whole character that fits stays
  ASSERT_EQ(1, s.Save(dir.File("cut.dat").c_str()));
  EXPECT_EQ("ab", s.m_strName);
  EXPECT_EQ(5119u, s.m_strNote.size());
  cSample r;
  ASSERT_EQ(1, r.Load(dir.File("cut.dat").c_str()));
  EXPECT_EQ("ab", r.m_strName);
  EXPECT_EQ(s.m_strNote, r.m_strNote);
}

TEST_F(RecordTest, AssignmentCopiesNoValueButCopyFieldsCopiesTheRegisteredOnes) {
  cSample a = Filled();
  cSample b;
  static_cast<cRecord&>(b) = a;
  EXPECT_EQ(0, b.m_nInt);
  EXPECT_EQ("", b.m_strName);
  EXPECT_EQ(0, b.FieldCount()) << "no tables are kept by an assignment";

  cSample c;
  c.m_nUnregistered = 1;
  c.CopyFields(a);
  EXPECT_EQ(-2, c.m_nInt);
  EXPECT_EQ(9, c.m_nLate);
  EXPECT_EQ("abc", c.m_strName);
  EXPECT_EQ(1, c.m_nUnregistered);
  EXPECT_TRUE(c.m_Leaves.empty()) << "only registered members are copied";

  cSample copy(a);
  EXPECT_EQ(0, copy.FieldCount()) << "a copy registers on first use";
  copy.Clear();
  EXPECT_EQ(0, copy.m_nInt);
  EXPECT_EQ(-2, a.m_nInt) << "clearing a copy never touches the source";
}

TEST_F(RecordTest, ClearZeroesTheRegisteredMembersOfAFixedLayoutAndNothingElse) {
  cFixed a;
  a.m_nInt = 7;
  a.m_sShort = 8;
  a.m_dDouble = 9.5;
  a.m_naArray[0] = a.m_naArray[2] = 4;
  a.m_strName = "煉瓦";
  a.m_nLoose = 99;
  a.Clear();
  EXPECT_EQ(0, a.m_nInt);
  EXPECT_EQ(0, a.m_sShort);
  EXPECT_EQ(0.0, a.m_dDouble);
  EXPECT_EQ(0, a.m_naArray[0]);
  EXPECT_EQ(0, a.m_naArray[2]);
  EXPECT_TRUE(a.m_strName.empty());
  EXPECT_EQ(99, a.m_nLoose);

  cGapped g;
  g.Clear();
  EXPECT_EQ(0, g.m_nFirst);
  EXPECT_EQ(2, g.m_nLoose);
  EXPECT_EQ(0, g.m_nSecond);
  EXPECT_EQ(0, g.m_nThird);
  EXPECT_EQ(0.0, g.m_dLast);
}

TEST_F(RecordTest, RegisteredBytesAreTheSameOnlyWhenEveryRegisteredMemberIs) {
  cFixed a;
  a.m_nInt = 7;
  a.m_naArray[2] = 4;
  a.m_strName = "煉瓦";
  cFixed b = a;
  b.m_nLoose = 99;  // not registered: takes no part
  EXPECT_TRUE(a.SameRegisteredBytes(b));
  EXPECT_EQ(a.HashRegisteredBytes(), b.HashRegisteredBytes());

  struct Change {
    const char* what;
    void (*apply)(cFixed&);
  };
  const Change changes[] = {
      {"int", [](cFixed& r) { r.m_nInt = 8; }},
      {"short", [](cFixed& r) { r.m_sShort = 1; }},
      {"last array element", [](cFixed& r) { r.m_naArray[2] = 5; }},
      {"string", [](cFixed& r) { r.m_strName = "煉"; }},
      {"string longer by a zero", [](cFixed& r) { r.m_strName.push_back('\0'); }},
      // Bytes, not values: -0.0 equals 0.0 but is not written alike.
      {"sign of a zero double", [](cFixed& r) { r.m_dDouble = -0.0; }},
  };
  for (const Change& change : changes) {
    cFixed other = a;
    change.apply(other);
    EXPECT_FALSE(a.SameRegisteredBytes(other)) << change.what;
    EXPECT_FALSE(other.SameRegisteredBytes(a)) << change.what;
    EXPECT_NE(a.HashRegisteredBytes(), other.HashRegisteredBytes()) << change.what;
  }

  // A record without a fixed layout is never the same as another, not even its copy.
  const cSample sample = Filled();
  const cSample copy = sample;
  EXPECT_FALSE(sample.SameRegisteredBytes(copy));
  EXPECT_EQ(0u, sample.HashRegisteredBytes());
  EXPECT_FALSE(a.SameRegisteredBytes(sample)) << "another class";
}

TEST_F(RecordTest, MissingOrEmptyPathLoadsNothing) {
  cSample r;
  EXPECT_EQ(0, r.Load(""));
  EXPECT_EQ(0, r.Load(static_cast<const char*>(nullptr)));
  EXPECT_EQ(0, r.Load(dir.File("absent.dat").c_str()));
  EXPECT_EQ(0, r.Load(dir.File(std::string(300, 'a')).c_str())) << "a path that does not fit is refused";
  EXPECT_EQ(0, r.Save(dir.File(std::string(300, 'a')).c_str()));
  EXPECT_EQ(0, r.Save(dir.File("no_such_folder\\x.dat").c_str()));
}

TEST_F(RecordTest, EveryTruncationOfAFileIsRefusedWithoutHarm) {
  std::vector<uint8_t> whole = FilledBytes().Data();
  for (size_t length = 0; length < whole.size(); ++length) {
    std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(length));
    ASSERT_TRUE(test::WriteFileBytes(dir.File("t.dat"), part));
    cSample r;
    EXPECT_EQ(0, r.Load(dir.File("t.dat").c_str())) << "length " << length;
  }
  ASSERT_TRUE(test::WriteFileBytes(dir.File("t.dat"), whole));
  cSample r;
  EXPECT_EQ(1, r.Load(dir.File("t.dat").c_str()));
}

TEST_F(RecordTest, ImpossibleCountsAreRefused) {
  // Offsets of every count and length word in FilledBytes() (a presence word is any non-zero).
  const size_t scalarCount = 4, stringCount = 4 + 4 + 31, firstString = stringCount + 4;
  const size_t leafCount = firstString + 8 + 7, intCount = leafCount + 4 + 24, presence = intCount + 12;
  std::vector<uint8_t> whole = FilledBytes().Data();
  ASSERT_EQ(presence + 16, whole.size());
  for (size_t offset : {scalarCount, stringCount, firstString, leafCount, intCount}) {
    for (uint32_t bad : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u}) {
      std::vector<uint8_t> damaged = whole;
      memcpy(&damaged[offset], &bad, 4);
      ASSERT_TRUE(test::WriteFileBytes(dir.File("c.dat"), damaged));
      cSample r;
      EXPECT_EQ(0, r.Load(dir.File("c.dat").c_str())) << "offset " << offset << " value " << bad;
    }
  }
}

// A large record (its bulk unregistered) that counts how many were made.
class cBulky : public cRecord {
 public:
  static int s_nMade;
  int32_t m_nValue = 0;
  char m_Bulk[1 << 16] = {};
  cBulky() {
    ++s_nMade;
    RegisterFields(kRecordVersion);
  }
  cBulky(const cBulky& other) : cRecord(other), m_nValue(other.m_nValue) { ++s_nMade; }
  void RegisterFields(int version) override {
    ClearFieldList();
    RegInt(&m_nValue);
  }
};
int cBulky::s_nMade = 0;

TEST_F(RecordTest, ADamagedRecordCountMakesNoMoreRecordsThanTheFileHolds) {
  // The count claims as many records as the bytes left could hold at the least; the first body
  // is already impossible (a scalar count past the table).
  test::Bytes b;
  b.U32(677).U32(1000).U32(0xFFFFFFF0u);
  for (int i = 0; i < 2000; ++i) b.U32(0);
  ASSERT_TRUE(test::WriteFileBytes(dir.File("bulky.dat"), b.Data()));
  FILE* f = OpenDataFileRead(dir.File("bulky.dat").c_str());
  ASSERT_NE(nullptr, f);
  std::vector<cBulky> v;
  cBulky::s_nMade = 0;
  EXPECT_FALSE(ReadRecords(f, v));
  EXPECT_EQ(0, CloseDataFile(f));
  EXPECT_LE(cBulky::s_nMade, 1);

  // A whole file still reads every record.
  test::Bytes whole;
  whole.U32(677).U32(3);
  for (int i = 0; i < 3; ++i) whole.U32(1).I32(i + 10).U32(0);
  ASSERT_TRUE(test::WriteFileBytes(dir.File("bulky.dat"), whole.Data()));
  f = OpenDataFileRead(dir.File("bulky.dat").c_str());
  ASSERT_NE(nullptr, f);
  EXPECT_TRUE(ReadRecords(f, v));
  EXPECT_EQ(1, CloseDataFile(f));
  ASSERT_EQ(3u, v.size());
  EXPECT_EQ(12, v[2].m_nValue);
}

// Counts the close requests of bad indices while it lives.
class cCloseCounter {
 public:
  cCloseCounter() : m_Previous(SetBadIndexCloseSink([](BadIndexClose) { ++s_nCloses; })) { s_nCloses = 0; }
  ~cCloseCounter() { SetBadIndexCloseSink(m_Previous); }
  static int Closes() { return s_nCloses; }

 private:
  static inline int s_nCloses = 0;
  BadIndexCloseSink m_Previous;
};

TEST_F(RecordTest, ACountPastTheTableIsDamageOfThatFileAndClosesNothing) {
  cCloseCounter closes;
  for (bool strings : {false, true}) {
    test::Bytes b;
    if (strings)
      b.U32(677).U32(0).U32(9);  // no scalar, nine strings of a record that has two
    else
      b.U32(677).U32(7);  // seven scalar entries of a record that has six
    for (int i = 0; i < 12; ++i) b.U32(0);
    ASSERT_TRUE(test::WriteFileBytes(dir.File("n.dat"), b.Data()));
    cSample r = Filled();
    EXPECT_EQ(0, r.Load(dir.File("n.dat").c_str())) << strings;
    EXPECT_EQ(-2, r.m_nInt) << "the record is untouched";
    EXPECT_EQ("abc", r.m_strName);
  }
  EXPECT_EQ(0, closes.Closes()) << "a damaged file never closes the program";
  auto lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(2u, lines.size());
  for (const auto& line : lines) EXPECT_NE(std::string::npos, line.find(dir.File("n.dat"))) << line;
}

TEST_F(RecordTest, AFileIsWholeOnlyWhenItsLastByteWasRead) {
  std::vector<uint8_t> longer = FilledBytes().Data();
  longer.push_back(0);
  ASSERT_TRUE(test::WriteFileBytes(dir.File("long.dat"), longer));
  cSample r;
  EXPECT_EQ(0, r.Load(dir.File("long.dat").c_str())) << "a byte after the content";
  EXPECT_EQ(1u, test::ReadLines(dir.File("report.txt")).size());
}

// A file of a newer program: its layout is unknown here, so it is refused before anything is
// read, with one report-log line naming its version. A version word above any a program of these
// files writes (file names carry three digits) is damage, and logged as such.
TEST_F(RecordTest, AFileNewerThanTheProgramIsRefusedWithItsVersionInTheLog) {
  struct Case {
    uint32_t version;
    const char* logged;
  };
  const Case cases[] = {{678, "format version 678 is newer"},
                        {999, "format version 999 is newer"},
                        {1000, " : format version 1000, which no program writes"},
                        {0xFFFFFFFFu, " : format version 4294967295, which no program writes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::vector<uint8_t> bytes = FilledBytes().Data();
    memcpy(bytes.data(), &c.version, 4);
    ASSERT_TRUE(test::WriteFileBytes(dir.File("new.dat"), bytes));
    InitReportLog(dir.File("report.txt").c_str());
    cSample r;
    r.m_strName = "kept";
    EXPECT_EQ(0, r.Load(dir.File("new.dat").c_str()));
    EXPECT_EQ("kept", r.m_strName);
    EXPECT_TRUE(r.m_Leaves.empty());
    const auto lines = test::ReadLines(dir.File("report.txt"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find(dir.File("new.dat"))) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(c.logged)) << lines[0];
    EXPECT_EQ(c.version > 999, lines[0].rfind("Damaged data file ", 0) == 0) << lines[0];
  }
  // The program's own version, and any older one, still load.
  ASSERT_TRUE(test::WriteFileBytes(dir.File("own.dat"), FilledBytes().Data()));
  cSample own;
  EXPECT_EQ(1, own.Load(dir.File("own.dat").c_str()));
}

TEST_F(RecordTest, AFileOpenedElsewhereHasNoStateAndAReusedAddressReadsClean) {
  ASSERT_TRUE(test::WriteFileBytes(dir.File("good.dat"), FilledBytes().Data()));
  ASSERT_TRUE(test::WriteFileBytes(dir.File("bad.dat"), {1, 2}));
  for (int round = 0; round < 3; ++round) {
    // A file of the C library: every query refuses it and leaves nothing behind.
    FILE* plain = fopen(dir.File("good.dat").c_str(), "rb");
    ASSERT_NE(nullptr, plain);
    uint32_t word = 0;
    EXPECT_TRUE(DataFileFailed(plain));
    EXPECT_EQ(0u, DataFileBytesLeft(plain));
    EXPECT_FALSE(ReadU32(plain, word));
    MarkDataFileDamaged(plain, "not ours");
    fclose(plain);
    // A damaged data file, closed: the next file, likely at the same address, starts clean.
    FILE* bad = OpenDataFileRead(dir.File("bad.dat").c_str());
    ASSERT_NE(nullptr, bad);
    EXPECT_TRUE(DataFileFailed(bad));
    EXPECT_EQ(0, CloseDataFile(bad));
    cSample r;
    EXPECT_EQ(1, r.Load(dir.File("good.dat").c_str())) << round;
    EXPECT_EQ(13, r.m_pLeaf ? r.m_pLeaf->m_nValue : 0);
  }
}

// On another thread: sets that thread's file version and reads a file of version 500.
unsigned __stdcall ReadOtherVersion(void* path) {
  g_nFileVersion = 100;
  cSample old;
  old.Load(static_cast<const std::string*>(path)->c_str());
  return 0;
}

// Reads a leaf, lets another thread read a file of another version, then reads a sample whose
// layout depends on the version.
class cThreadedRead : public cRecord {
 public:
  cLeaf m_Leaf;
  cSample m_Sample;
  std::string m_strOther;
  void Read(FILE* f) override {
    m_Leaf.Read(f);
    cThread worker;
    if (worker.Start(ReadOtherVersion, &m_strOther)) worker.Wait();
    m_Sample.Read(f);
  }
  void Write(FILE* f) override {
    m_Leaf.Write(f);
    m_Sample.Write(f);
  }
};

TEST_F(RecordTest, AVersionSetOnAnotherThreadMidReadChangesNothing) {
  // A file of version 500: the sample has no m_nLate there.
  test::Bytes old;
  old.U32(500).U32(5).I32(1).U16(2).U8(3).F64(4).I32(5).I32(6).I32(7).U32(0).U32(0).U32(0).U32(0);
  cThreadedRead written;
  written.m_Leaf.m_nValue = 8;
  written.m_Sample = Filled();
  ASSERT_EQ(1, written.Save(dir.File("threaded.dat").c_str()));
  ASSERT_TRUE(test::WriteFileBytes(dir.File("old.dat"), old.Data()));
  cThreadedRead read;
  read.m_strOther = dir.File("old.dat");
  EXPECT_EQ(1, read.Load(dir.File("threaded.dat").c_str()));
  EXPECT_EQ(kRecordVersion, g_nFileVersion);
  EXPECT_EQ(8, read.m_Leaf.m_nValue);
  EXPECT_EQ(9, read.m_Sample.m_nLate) << "read with its own file's version";
  EXPECT_EQ("表", read.m_Sample.m_strNote);
}

TEST_F(RecordTest, FilesWithJapaneseNamesSaveAndLoad) {
  // Stage and picture names are Japanese; the file system must take them as they are.
  std::string path = dir.File("表ステージ.dat");
  cSample s = Filled();
  ASSERT_EQ(1, s.Save(path.c_str()));
  cSample r;
  ASSERT_EQ(1, r.Load(path.c_str()));
  EXPECT_EQ("表", r.m_strNote);
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(dir.File("*.dat").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, find);
  EXPECT_STREQ("表ステージ.dat", data.cFileName);
  FindClose(find);
}

class SaveFailureTest : public RecordTest {};

TEST_F(SaveFailureTest, ATargetThatCannotBeReplacedKeepsItsBytes) {
  const std::vector<uint8_t> old = {1, 2, 3, 4, 5};
  std::string readOnly = dir.File("ro.dat");
  ASSERT_TRUE(test::WriteFileBytes(readOnly, old));
  ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  cSample s = Filled();
  EXPECT_EQ(0, s.Save(readOnly.c_str()));
  EXPECT_EQ(old, test::ReadFileBytes(readOnly));
  SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);

  std::string folder = dir.File("folder.dat");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_EQ(0, s.Save(folder.c_str()));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.c_str()));
  EXPECT_TRUE(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);

  // A successful save replaces the old file and leaves no temporary file behind.
  std::string plain = dir.File("plain.dat");
  ASSERT_TRUE(test::WriteFileBytes(plain, old));
  EXPECT_EQ(1, s.Save(plain.c_str()));
  EXPECT_EQ(FilledBytes().Data(), test::ReadFileBytes(plain));
  int files = 0;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(dir.File("*").c_str(), &data);
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (FindNextFileA(find, &data));
  FindClose(find);
  EXPECT_EQ(3, files) << "report.txt, ro.dat, plain.dat";
}

TEST_F(SaveFailureTest, ACrashBetweenFlushAndReplaceLeavesTheOldFileAndTheNextSaveTidiesUp) {
  // What a save that stopped after writing its temporary leaves: the old target and a whole
  // temporary of our pattern beside it.
  const std::vector<uint8_t> old = FilledBytes().Data();
  std::string target = dir.File("t.dat");
  ASSERT_TRUE(test::WriteFileBytes(target, old));
  std::string left = target + ".~tvx0badf00d";
  ASSERT_TRUE(test::WriteFileBytes(left, {9, 9, 9}));
  std::string foreign = target + ".~tvxnotours";
  ASSERT_TRUE(test::WriteFileBytes(foreign, {7}));
  cSample r;
  ASSERT_EQ(1, r.Load(target.c_str()));
  EXPECT_EQ(old, test::ReadFileBytes(target));
  r.m_nInt = 99;
  ASSERT_EQ(1, r.Save(target.c_str()));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(left.c_str())) << "our temporary is removed";
  EXPECT_EQ(std::vector<uint8_t>{7}, test::ReadFileBytes(foreign)) << "another name is left alone";
  cSample back;
  ASSERT_EQ(1, back.Load(target.c_str()));
  EXPECT_EQ(99, back.m_nInt);
}

// Every step of a save that can fail: the old file keeps its bytes, no temporary is left, and the
// failure is reported.
TEST_F(SaveFailureTest, ASaveFailingAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
  const std::vector<uint8_t> old = {1, 2, 3, 4, 5};
  const std::string target = dir.File("t.dat");
  for (SaveFaultStep step : {SaveFaultStep::Create, SaveFaultStep::Write, SaveFaultStep::Flush, SaveFaultStep::Replace}) {
    SCOPED_TRACE(static_cast<int>(step));
    ASSERT_TRUE(test::WriteFileBytes(target, old));
    cSample s = Filled();
    {
      cScopedSaveFault fault(step, 0);
      EXPECT_EQ(0, s.Save(target.c_str()));
    }
    EXPECT_EQ(old, test::ReadFileBytes(target));
    EXPECT_EQ(0, RemoveStaleTemporaries(std::vector<const char*>{dir.Path().c_str(), nullptr}.data()))
        << "no temporary left";
    EXPECT_EQ(1, s.Save(target.c_str())) << "the fault hits one save only";
    EXPECT_EQ(FilledBytes().Data(), test::ReadFileBytes(target));
  }
}

// A save that fails tells what kept its target: a folder in its place, read-only, held open by
// another program with any sharing (delete sharing too: no rename goes over a file open
// elsewhere), a step that failed for want of room (a test's failed write, flush or creation), or
// a replace the system refused while no program holds the target (its permissions: a test's failed
// replace); the failure names the target and keeps it whole.
TEST_F(SaveFailureTest, AFailedSaveTellsWhatKeptItsTarget) {
  enum class Make { Folder, ReadOnly, Held, Fault };
  const struct {
    const char* name;
    Make make;
    DWORD share;          // Held: the holder's sharing
    SaveFaultStep step;   // Fault: the step that fails
    SaveObstacle obstacle;
  } cases[] = {
      {"a folder in its place", Make::Folder, 0, SaveFaultStep::Create, SaveObstacle::Folder},
      {"read-only", Make::ReadOnly, 0, SaveFaultStep::Create, SaveObstacle::ReadOnly},
      {"held with no sharing", Make::Held, 0, SaveFaultStep::Create, SaveObstacle::Held},
      {"held with read sharing", Make::Held, FILE_SHARE_READ, SaveFaultStep::Create, SaveObstacle::Held},
      {"held with read, write and delete sharing", Make::Held, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       SaveFaultStep::Create, SaveObstacle::Held},
      {"held with delete sharing only", Make::Held, FILE_SHARE_DELETE, SaveFaultStep::Create, SaveObstacle::Held},
      {"its temporary not created", Make::Fault, 0, SaveFaultStep::Create, SaveObstacle::NoRoom},
      {"a write that fails", Make::Fault, 0, SaveFaultStep::Write, SaveObstacle::NoRoom},
      {"a flush that fails", Make::Fault, 0, SaveFaultStep::Flush, SaveObstacle::NoRoom},
      {"a replace refused while no program holds it", Make::Fault, 0, SaveFaultStep::Replace, SaveObstacle::Denied},
  };
  const std::vector<uint8_t> old = {1, 2, 3, 4, 5};
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.File("t" + std::to_string(made++) + ".dat");  // each failure its own
    if (c.make == Make::Folder) {
      ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
    } else {
      ASSERT_TRUE(test::WriteFileBytes(target, old));
    }
    if (c.make == Make::ReadOnly) {
      ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    HANDLE holder = INVALID_HANDLE_VALUE;
    if (c.make == Make::Held) {
      holder = CreateFileA(target.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    }
    {
      std::unique_ptr<cScopedSaveFault> fault;
      if (c.make == Make::Fault) fault = std::make_unique<cScopedSaveFault>(c.step, 0);
      EXPECT_EQ(0, Filled().Save(target.c_str()));
    }
    const cSaveFailure failure = LastSaveFailure();
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(target, failure.path);
    EXPECT_EQ(c.obstacle, failure.obstacle);
    if (c.make == Make::Folder) {
      EXPECT_TRUE(RemoveDirectoryA(target.c_str()));
    } else {
      EXPECT_EQ(old, test::ReadFileBytes(target));
    }
  }
}

}  // namespace
