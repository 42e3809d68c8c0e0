// The end of a game start that cannot go on: whatever path it took, one box and a report-log
// line naming the step; none of its own where the step has shown one or the player declined;
// a close the program asked for during the start named by the step it came in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/app/StartSteps.h"

namespace {

const char kFirst[] = "一番目";
const char kSecond[] = "二番目";

std::string FailureText(const char* step) { return std::string("ゲームを開始できませんでした！（") + step + "）"; }

struct Case {
  const char* what;
  void (*first)();   // during the first step
  void (*second)();  // during the second, in which the start ends
  bool closed;       // the program asked to close
  int boxes;         // the boxes ReportFailedStart shows
  const char* named;  // the step its line names; null: no line of its own
};

void Nothing() {}
void ABox() { ErrorBox("読めません！"); }

TEST(StartStepsTest, AFailedStartEndsWithOneBoxAndALineNamingItsStep) {
  test::TempDir dir(true);
  ASSERT_EQ(1, InitReportLog(dir.File("Report.txt").c_str()));
  // A hidden window as the main window that a fatal error's close goes to.
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  const HWND previousMain = g_hMainWnd;
  g_hMainWnd = window;

  const Case cases[] = {
      {"a step that ends without a word", Nothing, Nothing, false, 1, kSecond},
      {"a step that showed its box", Nothing, ABox, false, 0, kSecond},
      {"a box of an earlier step only", ABox, Nothing, false, 1, kSecond},
      {"the player declined", Nothing, [] { DeclineStart("declined"); }, false, 0, nullptr},
      {"a fatal error's close in the first step", [] { PostMainWindowClose(); }, Nothing, true, 1, kFirst},
      {"a close after the first step's box", [] {
         ABox();
         PostMainWindowClose();
       }, Nothing, true, 0, kFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cScopedBoxAnswerer boxes(IDOK);
    BeginStartSteps();
    SetStartStep(kFirst);
    c.first();
    SetStartStep(kSecond);
    c.second();
    EXPECT_STREQ(kSecond, StartStep());
    const int before = boxes.Count();
    const size_t lines = test::ReadLines(dir.File("Report.txt")).size();
    EXPECT_EQ(c.closed, StartCloseAsked());
    EXPECT_EQ(c.boxes, ReportFailedStart());
    EXPECT_EQ(before + c.boxes, boxes.Count());
    if (c.boxes) {
      EXPECT_EQ(FailureText(c.named), boxes.LastText());
      EXPECT_EQ("エラー", boxes.LastCaption());
    }
    const std::vector<std::string> log = test::ReadLines(dir.File("Report.txt"));
    ASSERT_FALSE(log.empty());
    if (c.named) {
      EXPECT_EQ(lines + 1, log.size());
      EXPECT_EQ(FailureText(c.named), log.back());
    } else {
      EXPECT_EQ(lines, log.size());
      EXPECT_EQ("declined", log.back()) << "the decline's own line stands last";
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
    }
  }

  EndStartSteps();
  g_hMainWnd = previousMain;
  DestroyWindow(window);
  InitReportLog(nullptr);
}

// A quit or close already queued would end the box's own loop, or destroy its owner, before the
// box is seen: both are taken out first.
TEST(StartStepsTest, QueuedEndsAreTakenOutBeforeTheBox) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  bool queuedAtTheBox = true;
  cScopedBoxAnswerer boxes([&](const char*, const char*, UINT) {
    MSG msg;
    queuedAtTheBox = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) ||
                     PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE);
    return IDOK;
  });
  BeginStartSteps();
  SetStartStep(kFirst);
  PostMessageA(window, WM_CLOSE, 0, 0);
  PostQuitMessage(0);
  EXPECT_EQ(1, ReportFailedStart());
  EXPECT_FALSE(queuedAtTheBox);
  EndStartSteps();
  DestroyWindow(window);
}

// Keys typed ahead of a box of the start, still queued, are taken out before it shows: the box
// would take them, and an Esc or Alt+F4 among them would close it unseen. Such a close is asked
// of the key's window instead (where it waits for the start's end), and the log says so. Once
// the start has ended, boxes leave the keys alone.
TEST(StartStepsTest, KeysTypedAheadOfAStartBoxAreDroppedAndACloseAmongThemIsAskedOfItsWindow) {
  test::TempDir dir(true);
  ASSERT_EQ(1, InitReportLog(dir.File("Report.txt").c_str()));
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  const auto queued = [](UINT first, UINT last) {
    MSG msg;
    return PeekMessageA(&msg, nullptr, first, last, PM_NOREMOVE) != 0;
  };
  bool keysAtTheBox = false;
  cScopedBoxAnswerer boxes([&](const char*, const char*, UINT) {
    keysAtTheBox = queued(WM_KEYFIRST, WM_KEYLAST);
    return IDOK;
  });
  const struct {
    const char* what;
    UINT message;
    WPARAM key;
    LPARAM lParam;
    bool close;
  } cases[] = {
      {"Esc", WM_KEYDOWN, VK_ESCAPE, 0, true},
      {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 1 << 29, true},
      {"F4 without Alt", WM_KEYDOWN, VK_F4, 0, false},
      {"Enter", WM_KEYDOWN, VK_RETURN, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BeginStartSteps();
    PostMessageA(window, c.message, c.key, c.lParam);
    PostMessageA(window, c.message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP, c.key, c.lParam);
    ErrorBox("読めません！");
    EXPECT_FALSE(keysAtTheBox);
    EXPECT_FALSE(queued(WM_KEYFIRST, WM_KEYLAST));
    MSG msg;
    const bool closeAsked = PeekMessageA(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    EXPECT_EQ(c.close, closeAsked);
    const std::vector<std::string> log = test::ReadLines(dir.File("Report.txt"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::string("Keys typed ahead of a box of the start dropped: 1") +
                  (c.close ? "; the close among them waits for the start's end" : ""),
              log.back());
    EndStartSteps();
  }
  PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
  ErrorBox("読めません！");
  EXPECT_TRUE(keysAtTheBox) << "a box after the start leaves the keys";
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  DestroyWindow(window);
  InitReportLog(nullptr);
}

}  // namespace
