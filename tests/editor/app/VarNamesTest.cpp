// The common variable names file (data\GValInfo.dat).
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "editor/framework/RecordFiles.h"
#include "editor/model/VarNames.h"

namespace {

// These tests save and load lists of cEdVarName through SaveListFile and LoadListFile, and compare
// the files with bytes assembled by hand. Each test works in its own temporary folder, so the
// relative file names stay apart. The record version is state shared beyond a single test, and one
// test switches its second value to 1, so it is set back both before and after each test.
class VarNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRecordVersion(kRecordVersion, 0); }
  void TearDown() override { SetRecordVersion(kRecordVersion, 0); }
  test::TempDir dir{true};
};

TEST_F(VarNamesTest, EmptyFileLoadsAsAnEmptyListAndSavesAsEightBytes) {
  test::Bytes empty;
  // The header is two 32-bit values, 677 and the record count, so a list without records takes
  // exactly eight bytes.
  empty.U32(677).U32(0);
  ASSERT_TRUE(test::WriteFileBytes("GValInfo.dat", empty.Data()));
  // Three entries beforehand show that loading replaces the list instead of adding to it.
  std::vector<cEdVarName> names(3);
  ASSERT_EQ(1, LoadListFile(names, "GValInfo.dat"));
  EXPECT_TRUE(names.empty());
  ASSERT_EQ(1, SaveListFile(names, "again.dat"));
  EXPECT_EQ(empty.Data(), test::ReadFileBytes("again.dat"));
}

TEST_F(VarNamesTest, NamesAreOneStringRecordsInEveryVersion) {
  std::vector<cEdVarName> names = {cEdVarName(""), cEdVarName("所持金"), cEdVarName("a\r\nb")};
  ASSERT_EQ(1, SaveListFile(names, "GValInfo.dat"));
  test::Bytes expected;
  expected.U32(677).U32(3);
  for (const char* name : {"", "所持金", "a\r\nb"}) expected.U32(0).U32(1).Str(name);
  EXPECT_EQ(expected.Data(), test::ReadFileBytes("GValInfo.dat"));

  test::Bytes old;
  // The header value is 20 here instead of 677, with the same record layout after it.
  old.U32(20).U32(2).U32(0).U32(1).Str("x").U32(0).U32(1).Str("");
  ASSERT_TRUE(test::WriteFileBytes("old.dat", old.Data()));
  std::vector<cEdVarName> read;
  ASSERT_EQ(1, LoadListFile(read, "old.dat"));
  ASSERT_EQ(2u, read.size());
  EXPECT_EQ("x", read[0].m_strName);
  EXPECT_EQ("", read[1].m_strName);

  SetRecordVersion(kRecordVersion, 1);
  ASSERT_EQ(1, LoadListFile(read, "GValInfo.dat"));
  EXPECT_EQ("a\nb", read.at(2).m_strName) << "the game's reading strips carriage returns";
}

TEST_F(VarNamesTest, MissingOrDamagedFilesLeaveTheList) {
  std::vector<cEdVarName> names = {cEdVarName("残る")};
  EXPECT_EQ(0, LoadListFile(names, "nothing.dat"));
  test::Bytes damaged;
  // The count promises two records, but the data ends after the 50 where the second string
  // belongs. One good record has been read by then, and it must not reach the caller's list.
  damaged.U32(677).U32(2).U32(0).U32(1).Str("x").U32(0).U32(1).U32(50);
  ASSERT_TRUE(test::WriteFileBytes("GValInfo.dat", damaged.Data()));
  EXPECT_EQ(0, LoadListFile(names, "GValInfo.dat"));
  ASSERT_EQ(1u, names.size());
  EXPECT_EQ("残る", names[0].m_strName);
  // A folder that already has the target name makes the save fail.
  CreateDirectoryA("folder.dat", nullptr);
  EXPECT_EQ(0, SaveListFile(names, "folder.dat"));
}

}  // namespace
