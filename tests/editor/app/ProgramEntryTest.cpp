// The editor starts, writes its report log and exits (the game's start is tested with a
// project of its own, in tests/game/app).
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

TEST(ProgramEntry, TheEditorWritesItsReportLog) {
  struct Case {
    const char* program;
    const char* report;
    const char* errorLog;
  } cases[] = {{"editor.exe", "Report_Editor.txt", "EC_Editor.txt"}};
  for (const Case& c : cases) {
    test::TempDir dir;
    ASSERT_NE(0xFFFFFFFFu, test::RunProgram(c.program, "", dir.Path())) << c.program;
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
