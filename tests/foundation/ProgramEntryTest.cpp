// The editor starts, writes its report log and exits (the game's start is tested with a
// project of its own, in tests/game/app).
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// Runs a program of the build folder in `folder` and returns its exit code.
DWORD RunProgram(const std::string& program, const std::string& folder) {
  std::string path = test::ProgramFolder() + "\\" + program;
  std::string commandLine = "\"" + path + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
    return 0xFFFFFFFF;
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 0xFFFFFFFE;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

TEST(ProgramEntry, TheEditorWritesItsReportLog) {
  struct Case {
    const char* program;
    const char* report;
    const char* errorLog;
  } cases[] = {{"editor.exe", "Report_Editor.txt", "EC_Editor.txt"}};
  for (const Case& c : cases) {
    test::TempDir dir;
    ASSERT_NE(0xFFFFFFFFu, RunProgram(c.program, dir.Path())) << c.program;
    auto lines = test::ReadLines(dir.File(c.report));
    ASSERT_GE(lines.size(), 8u) << c.program;
    EXPECT_EQ("App : ver 677", lines[0]);
    EXPECT_EQ(0u, lines[1].find("OS : "));
    EXPECT_EQ(0u, lines[2].find("CPU : "));
    EXPECT_EQ(0u, lines[3].find("Mem Total : "));
    EXPECT_EQ(0u, lines[4].find("Mem Free : "));
    EXPECT_EQ(0u, lines[5].find("Vir Total : "));
    EXPECT_EQ(0u, lines[6].find("Vir Free : "));
    EXPECT_EQ(0u, lines[7].find("HD Free : "));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.File(c.errorLog).c_str()))
        << "the error-check log stays off";
  }
}

}  // namespace
