// Checked element access: the report line, the close request and the fallback element.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"

namespace {

struct Sixteen {
  int32_t value[4] = {0, 0, 0, 0};
};

class CheckedAtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitReportLog(dir.File("report.txt").c_str());
    g_hMainWnd = window.Handle();
    g_BadIndexClose = BadIndexClose::Post;
  }
  void TearDown() override {
    g_hMainWnd = nullptr;
    g_BadIndexClose = BadIndexClose::Post;
  }
  std::vector<std::string> Report() { return test::ReadLines(dir.File("report.txt")); }

  test::TempDir dir;
  test::MainWindowStandIn window;
};

TEST_F(CheckedAtTest, IndexTable) {
  struct Case {
    int index;
    int size;
    const char* line;  // null: in range
    int element;       // the element handed back
  } cases[] = {
      {-1, 3, "err V[-1] ( 3 , 16 )", 0},
      {3, 3, "err V[3] ( 3 , 16 )", 0},
      {2, 3, nullptr, 2},
      {0, 3, nullptr, 0},
      {0, 0, "err V[0] ( 0 , 16 )", -1},
      {-5, 0, "err V[-5] ( 0 , 16 )", -1},
  };
  for (const Case& c : cases) {
    InitReportLog(dir.File("report.txt").c_str());
    std::vector<Sixteen> v(static_cast<size_t>(c.size));
    for (int i = 0; i < c.size; ++i) v[static_cast<size_t>(i)].value[0] = 100 + i;
    Sixteen& got = CheckedAt(v, c.index);
    auto lines = Report();
    if (c.line) {
      ASSERT_EQ(1u, lines.size()) << c.index;
      EXPECT_EQ(c.line, lines[0]);
      EXPECT_EQ(1, window.TakeCloseRequests()) << c.index;
    } else {
      EXPECT_TRUE(lines.empty()) << c.index;
      EXPECT_EQ(0, window.TakeCloseRequests()) << c.index;
    }
    if (c.element >= 0) {
      EXPECT_EQ(&v[static_cast<size_t>(c.element)], &got) << c.index;
    } else {
      // An empty vector hands back a default element that belongs to no vector.
      EXPECT_EQ(0, got.value[0]);
      got.value[0] = 9;
      EXPECT_TRUE(v.empty());
      EXPECT_EQ(0, CheckedAt(v, 0).value[0]) << "every fallback starts from the default";
      window.TakeCloseRequests();
    }
  }
}

TEST_F(CheckedAtTest, TheEditorsOwnCodeDestroysTheWindow) {
  g_BadIndexClose = BadIndexClose::Destroy;
  std::vector<int> v(2);
  CheckedAt(v, 5);
  EXPECT_FALSE(IsWindow(window.Handle()));
}

TEST_F(CheckedAtTest, TheFoundationsOwnAccessAlwaysPosts) {
  g_BadIndexClose = BadIndexClose::Destroy;
  std::vector<int> v(2);
  CheckedAtPost(v, 2);
  EXPECT_TRUE(IsWindow(window.Handle()));
  EXPECT_EQ(1, window.TakeCloseRequests());
  EXPECT_EQ("err V[2] ( 2 , 4 )", Report().at(0));
}

TEST_F(CheckedAtTest, ListsAreCheckedAlike) {
  std::list<int> l = {4, 5, 6};
  EXPECT_EQ(6, CheckedList(l, 2));
  EXPECT_EQ(4, CheckedList(l, 3));
  EXPECT_EQ("err V[3] ( 3 , 4 )", Report().at(0));
}

}  // namespace
