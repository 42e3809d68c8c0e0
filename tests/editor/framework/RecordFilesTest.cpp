// Loading the newest numbered version of a file, and the free memory.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "editor/framework/FreeMemory.h"
#include "editor/framework/RecordFiles.h"

namespace {

// A small record with one number and one string. WriteNote stores the file's own path in the
// string, so after a load the tests can tell which file was read.
class Note : public cRecord {
 public:
  int32_t m_nValue = 0;
  std::string m_strText;
  Note() { RegisterFields(kRecordVersion); }
  void RegisterFields(int) override {
    // Clearing first lets the fields be registered again without listing them twice.
    ClearFieldList();
    RegInt(&m_nValue);
    RegString(&m_strText);
  }
};

class RecordFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRecordVersion(kRecordVersion, 0); }

  void WriteNote(const char* path, int32_t value) {
    Note n;
    n.m_nValue = value;
    n.m_strText = path;
    ASSERT_EQ(1, n.Save(path));
  }

  test::TempDir dir{true};
};

TEST_F(RecordFilesTest, LoadNewestTakesTheHighestNumberedVersion) {
  CreateDirectoryA("stgq", nullptr);
  WriteNote("stgq\\Default.stgq_650", 650);
  WriteNote("stgq\\Default.stgq_677", 677);
  // As text "_99" sorts after "_677", and this file is also written later, so 677 wins only when
  // the versions are compared as numbers.
  WriteNote("stgq\\Default.stgq_99", 99);
  // The highest number of all belongs to another base name and must not be taken for Default.
  WriteNote("stgq\\Other.stgq_700", 700);
  Note n;
  ASSERT_EQ(1, n.LoadNewest("stgq\\Default.stgq_***", "stgq"));
  EXPECT_EQ(677, n.m_nValue);
  EXPECT_EQ("stgq\\Default.stgq_677", n.m_strText);
  // No file ends in ".x": the part after the dot is ignored, and the search goes by the base name
  // and the extension given as second argument.
  ASSERT_EQ(1, n.LoadNewest(std::string("stgq\\Other.x"), "stgq"));
  EXPECT_EQ(700, n.m_nValue);
}

TEST_F(RecordFilesTest, LoadNewestWithoutAnyFileLeavesTheRecord) {
  Note n;
  // Values other than the defaults, so that a record reset by the failed load would be noticed.
  n.m_nValue = 5;
  n.m_strText = "元";
  EXPECT_EQ(0, n.LoadNewest("stgq\\Default.stgq_***", "stgq"));
  EXPECT_EQ(5, n.m_nValue);
  EXPECT_EQ("元", n.m_strText);
}

TEST_F(RecordFilesTest, FreeMemoryIsReported) { EXPECT_GT(GetFreeMemory(), 1024u * 1024u); }

}  // namespace
