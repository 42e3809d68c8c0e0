// The report log, the error-check log, message boxes and the system report.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "foundation/MainWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/DialogSeam.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "foundation/SystemReport.h"

namespace {

// The error log's switch and path outlive a test, so they are reset on both sides of each one.
// TearDown runs before dir is destroyed, so by then the error log no longer names a file inside
// it.
class LogsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitErrorLog(0, ""); }
  void TearDown() override { InitErrorLog(0, ""); }
  test::TempDir dir;
};

TEST_F(LogsTest, ReportLogIsRecreatedAndTakesWholeLines) {
  std::string path = dir.File("Report.txt");
  ASSERT_TRUE(test::WriteFileBytes(path, {'o', 'l', 'd', '\n'}));
  ASSERT_EQ(1, InitReportLog(path.c_str()));
  // The old line is gone before anything is reported: InitReportLog itself empties the file, not
  // the first write.
  EXPECT_TRUE(test::ReadFileBytes(path).empty());
  EXPECT_EQ(1, ReportLog("App : ver %s", "677"));
  EXPECT_EQ(1, ReportLog("%d-%s", 5, "日本"));
  std::vector<uint8_t> expected = {'A', 'p', 'p', ' ', ':', ' ', 'v', 'e', 'r', ' ', '6', '7', '7', '\r', '\n'};
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  // Stops the test here if the file is too short, because the range of 15 bytes below would run
  // past its end. The 15 are 13 characters of text plus CR and LF.
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 15)) << "text mode: CR LF line ends";
  EXPECT_EQ((std::vector<std::string>{"App : ver 677", "5-日本"}), test::ReadLines(path));
}

TEST_F(LogsTest, ReportingWithoutALogFailsQuietly) {
  // The folder "missing" does not exist, so the file cannot be created, and the reports that
  // follow must return 0.
  EXPECT_EQ(0, InitReportLog(dir.File("missing\\Report.txt").c_str()));
  EXPECT_EQ(0, ReportLog("x"));
  cScopedBoxAnswerer boxes;
  EXPECT_EQ(0, ReportLogBox("never shown"));
  EXPECT_EQ(0, boxes.Count()) << "no box when the log cannot be written";
}

TEST_F(LogsTest, LongTextsAreCutAtTheBuffer) {
  std::string path = dir.File("Report.txt");
  InitReportLog(path.c_str());
  cScopedBoxAnswerer boxes;
  std::string longText(3000, 'x');
  EXPECT_EQ(1, ReportLogBox("%s", longText.c_str()));
  // 3000 characters come out as 1023, which is a 1024-byte buffer less its terminating NUL; the
  // log line and the box text are cut alike.
  EXPECT_EQ(1023u, test::ReadLines(path).at(0).size());
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ(1023u, boxes.LastText().size());
  EXPECT_EQ("エラー", boxes.LastCaption());
  // Two arguments of 3000 characters each check that the limit holds for the whole formatted text,
  // not for one argument.
  ErrorBoxF("%s%s", longText.c_str(), longText.c_str());
  EXPECT_EQ(1023u, boxes.LastText().size());
}

TEST_F(LogsTest, ErrorCheckLogIsNeverCreatedWhileOff) {
  std::string ec = dir.File("EC.txt");
  InitErrorLog(0, ec.c_str());
  EXPECT_EQ(0, ErrorLog("a %d", 1));
  EXPECT_EQ(0, ErrorLogText("b"));
  cScopedBoxAnswerer boxes;
  EXPECT_EQ(0, DebugErrorBoxF("hidden"));
  EXPECT_EQ(0, boxes.Count());
  // Neither the init call nor the refused writes may leave a file behind.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(ec.c_str()));

  // Switched on, the first write empties the file and later writes append.
  ASSERT_TRUE(test::WriteFileBytes(ec, {'z', '\n'}));
  InitErrorLog(1, ec.c_str());
  EXPECT_EQ(1, ErrorLog("a %d", 1));
  EXPECT_EQ(1, ErrorLogMessage("b"));
  // The line "z" is missing because the first write emptied the file, while "a 1" is still there
  // after the second.
  EXPECT_EQ((std::vector<std::string>{"a 1", "b"}), test::ReadLines(ec));
  std::string report = dir.File("Report.txt");
  InitReportLog(report.c_str());
  // ReportLogEC writes to both logs: "c" is appended to the error log and is the sole line of the
  // fresh report log.
  EXPECT_EQ(1, ReportLogEC("c"));
  EXPECT_EQ((std::vector<std::string>{"a 1", "b", "c"}), test::ReadLines(ec));
  EXPECT_EQ((std::vector<std::string>{"c"}), test::ReadLines(report));
}

TEST_F(LogsTest, ErrorLogClosePostsEvenWhileTheLogIsOff) {
  test::MainWindowStandIn window;
  // SetUp left the log off, so no line is written, yet the window must still get exactly one close
  // request.
  ErrorLogClose(window.Handle(), "bye %d", 1);
  EXPECT_EQ(1, window.TakeCloseRequests());
}

TEST_F(LogsTest, OutOfMemoryShowsItsBoxAndClosesTheMainWindow) {
  test::MainWindowStandIn window;
  // OutOfMemoryClose takes no window and finds it through this global. It is set back to null at
  // the end so that later code does not post to a window that is gone.
  g_hMainWnd = window.Handle();
  cScopedBoxAnswerer boxes;
  OutOfMemoryClose();
  EXPECT_EQ("メモリが不足しています！", boxes.LastText());
  EXPECT_EQ(1, window.TakeCloseRequests());
  g_hMainWnd = nullptr;
}

// Platform 0 gives its name whatever the version, 1 is the Windows 95 family and 2 the NT family.
// Unknown combinations must give an empty string rather than null, which EXPECT_STREQ tells apart.
TEST(SystemReport, OSNameTable) {
  struct Case {
    unsigned platform, major, minor;
    const char* name;
  } cases[] = {
      {0, 9, 9, "Windows 3.1"},  {1, 4, 0, "Windows 95"},      {1, 4, 10, "Windows 98"},
      {1, 4, 90, "Windows Me"},  {1, 4, 5, ""},                {2, 3, 51, "Windows NT 3.51"},
      {2, 4, 0, "Windows NT 4.0"}, {2, 5, 0, "Windows 2000"},  {2, 5, 1, "Windows XP"},
      {2, 5, 2, "Windows XP Professional x64 Edition ?"},      {2, 6, 0, "Windows Vista"},
      {2, 6, 1, "Windows 7"},    {2, 6, 2, ""},                {2, 10, 0, ""},
      {3, 6, 1, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.name, OSNameOf(c.platform, c.major, c.minor));
}

TEST(SystemReport, OSTextCarriesPlatformAndBuildEvenWithoutAName) {
  char text[256];
  // Starting at -1 makes an output that was not written fail the check for at least 5.
  int major = -1, minor = -1;
  int length = GetOSName(text, &major, &minor, sizeof text);
  EXPECT_EQ(static_cast<int>(strlen(text)), length);
  EXPECT_NE(nullptr, strstr(text, " PID 2 Build ")) << text;
  EXPECT_GE(major, 5);
  EXPECT_EQ(1, IsOSVersionAtLeast(major, minor));
  EXPECT_EQ(0, IsOSVersionAtLeast(major + 1, 0));
  // The major number decides first: one major lower passes even with minor 99, which is above any
  // real minor.
  EXPECT_EQ(1, IsOSVersionAtLeast(major - 1, 99));
}

TEST(SystemReport, DiskFreeIsCappedAndCPUNamed) {
  uint32_t free = GetDiskFreeBytes(nullptr);
  EXPECT_GT(free, 0u);
  // 2147483647 is 2^31 - 1, so the result still fits a signed 32-bit integer on disks with more
  // free space than that.
  EXPECT_LE(free, 2147483647u);
  EXPECT_EQ(0u, GetDiskFreeBytes("Q:\\no\\such\\drive\\"));
  CPUINFO cpu;
  GetCPUName(&cpu);
  // The CPUID vendor string is 12 characters long, four from each of three registers.
  EXPECT_EQ(12u, strlen(cpu.vendor));
  // 1e7 Hz is 10 MHz, low enough for any machine but high enough to catch a clock given in MHz,
  // such as 3000.
  EXPECT_GT(cpu.clockHz, 1e7);
}

}  // namespace
