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
  EXPECT_EQ(6, CheckedList(l, 2)) << "the last index";
  EXPECT_TRUE(Report().empty());
  EXPECT_EQ(0, window.TakeCloseRequests());

  const struct {
    int index;
    size_t size;
    const char* line;
  } cases[] = {{0, 0, "err L[0] ( 0 , 16 )"}, {-1, 3, "err L[-1] ( 3 , 16 )"}, {3, 3, "err L[3] ( 3 , 16 )"}};
  Sixteen* first = nullptr;
  for (const auto& c : cases) {
    InitReportLog(dir.File("report.txt").c_str());
    std::list<Sixteen> list(c.size);
    Sixteen& got = CheckedList(list, c.index);
    EXPECT_EQ((std::vector<std::string>{c.line}), Report());
    EXPECT_EQ(1, window.TakeCloseRequests());
    for (Sixteen& element : list) EXPECT_NE(&element, &got) << "never an element of the list";
    if (!first) first = &got;
    EXPECT_EQ(first, &got) << "one default element for the type";
  }
  EXPECT_EQ(0, first->value[0]);

  // Another element type has its own default element; the editor destroys its window.
  std::list<std::string> strings;
  g_BadIndexClose = BadIndexClose::Destroy;
  std::string& text = CheckedList(strings, 0);
  EXPECT_TRUE(text.empty());
  EXPECT_NE(static_cast<void*>(first), static_cast<void*>(&text));
  EXPECT_FALSE(IsWindow(window.Handle()));
}

}  // namespace
