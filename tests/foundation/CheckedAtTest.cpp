// Checked element access: the report line, the close request and the fallback element.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "foundation/MainWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"
#include "foundation/Thread.h"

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
    // TearDown runs before the fixture's members are destroyed, so the global stops naming the
    // window while it still exists.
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
    // -1 marks an empty vector, which has no element to hand back. Otherwise a bad index yields
    // element 0, whether it lies below or above the range.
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
    // Restarted for each row, so that the count of exactly one line below covers this row alone.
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
      // Dirties the fallback on purpose: the next bad access must read 0 again, not this 9.
      got.value[0] = 9;
      EXPECT_TRUE(v.empty());
      EXPECT_EQ(0, CheckedAt(v, 0).value[0]) << "every fallback starts from the default";
      // The extra access above asked for a close too. Left uncounted, it would make the next row
      // see 2 requests instead of 1.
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
  // Set to Destroy to show that CheckedAtPost ignores the setting: the window survives and gets
  // one close request.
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
  // Address of the first fallback; later rows must return the same one. Unlike a vector, a
  // non-empty list does not hand back its first element.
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

namespace {

// A main window that records on which thread it was asked to close and destroyed.
struct CloseTrace {
  int closes = 0;
  int destroys = 0;
  DWORD closeThread = 0;
  DWORD destroyThread = 0;
} s_Trace;

// DefWindowProcA answers WM_CLOSE by destroying the window, so a posted close counts one close and
// one destroy, while a direct DestroyWindow counts only the destroy.
LRESULT CALLBACK TracingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    ++s_Trace.closes;
    s_Trace.closeThread = GetCurrentThreadId();
  } else if (message == WM_DESTROY) {
    ++s_Trace.destroys;
    s_Trace.destroyThread = GetCurrentThreadId();
  }
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

// With two elements, indexes 2, 3 and 4 are all out of range, giving three reports per run.
unsigned __stdcall IndexPastTheEndThrice(void*) {
  std::vector<int> v(2);
  for (int i = 2; i < 5; ++i) CheckedAt(v, i);
  return 0;
}

// Windows lets only the thread that created a window destroy it, so a worker's bad index has to be
// carried out by the UI thread, in either mode.
TEST(CheckedAtFromAWorker, ClosesTheMainWindowOnceFromTheUiThread) {
  const struct {
    BadIndexClose how;  // the editor's own code destroys, the game posts
    int closes;         // WM_CLOSE reaching the window procedure
  } cases[] = {{BadIndexClose::Destroy, 0}, {BadIndexClose::Post, 1}};
  WNDCLASSA wc = {};
  wc.lpfnWndProc = TracingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TracedMainWindow";
  RegisterClassA(&wc);
  test::TempDir dir;
  InitReportLog(dir.File("report.txt").c_str());
  for (const auto& c : cases) {
    InstallMainWindowClose();
    // Cleared for each row, since the counts below are exact.
    s_Trace = CloseTrace{};
    g_hMainWnd = CreateWindowA("TracedMainWindow", "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    g_BadIndexClose = c.how;
    cThread worker;
    ASSERT_EQ(1, worker.Start(IndexPastTheEndThrice, nullptr));
    worker.Wait();
    // The UI thread's own loop carries the close out.
    MSG msg;
    // Bounded polling, at least 50 sleeps of 2 ms: a close that never arrives fails the checks
    // instead of hanging, and a surplus one has time to show up.
    for (int turn = 0; turn < 50; ++turn) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(2);
    }
    EXPECT_FALSE(IsWindow(g_hMainWnd));
    EXPECT_EQ(c.closes, s_Trace.closes);
    EXPECT_EQ(1, s_Trace.destroys);
    EXPECT_EQ(GetCurrentThreadId(), s_Trace.destroyThread);
    // In the Destroy row no WM_CLOSE arrives and closeThread stays 0, so there is nothing to
    // compare.
    if (c.closes) {
      EXPECT_EQ(GetCurrentThreadId(), s_Trace.closeThread);
    }
    // Reached with a live window only when the check above failed; it keeps that window out of the
    // next row.
    if (IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
    g_hMainWnd = nullptr;
    g_BadIndexClose = BadIndexClose::Post;
    RemoveMainWindowClose();
  }
  // The log is started once, before the loop, so it adds up both rows: 2 runs of 3 bad indexes.
  // Closing once does not silence the later reports.
  EXPECT_EQ(6u, test::ReadLines(dir.File("report.txt")).size()) << "every bad index is reported";
}

}  // namespace
