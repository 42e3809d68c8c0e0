// Finding the game program for a test play among executables of the current folder: the string
// resource decides, exactly and by name order; the configured path when auto-detect is off; and
// no probed executable is ever run or has its imports loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "editor/stage/GameProgram.h"
#include "model/PrjOption.h"

namespace {

class GameProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Saved = g_PrjOption;
    g_PrjOption.m_bAutoGameProgram = 1;
    g_PrjOption.m_strGameProgramPath.clear();
    // The probes import the marker library: were one loaded for real, it would find it here.
    ASSERT_TRUE(Copy("ProbeMarker.dll", "ProbeMarker.dll"));
  }
  void TearDown() override { g_PrjOption = m_Saved; }
  bool Copy(const char* built, const std::string& as) {
    return CopyFileA((test::ProgramFolder() + "\\" + built).c_str(), m_Dir.File(as).c_str(), FALSE) != 0;
  }
  bool Marker() const { return GetFileAttributesA(m_Dir.File("loaded.marker").c_str()) != INVALID_FILE_ATTRIBUTES; }
  static std::string Find() {
    char path[MAX_PATH] = "untouched";
    const int found = FindGameProgram(path);
    EXPECT_EQ(found != 0, path[0] != '\0');
    return path;
  }

  test::TempDir m_Dir{true};
  cEdPrjOption m_Saved;
};

TEST_F(GameProgramTest, TheFirstExecutableByNameWithTheExactStringIsTheGame) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> files;  // built probe, name in the folder
    std::string expected;
  };
  const std::vector<Case> cases = {
      // Made in reverse name order: the folder search's order does not decide.
      {{{"game_probe_upper.exe", "zeta.exe"}, {"game_probe_upper.exe", "beta.exe"}, {"game_probe_lower.exe", "alpha.exe"}},
       "beta.exe"},
      // The name of the real game program, which stands beside this test program: the current
      // folder's file is read, never one found along the library search path.
      {{{"game_probe_lower.exe", "game.exe"}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    for (const auto& file : c.files) ASSERT_TRUE(Copy(file.first, file.second));
    EXPECT_EQ(c.expected, Find());
    for (const auto& file : c.files) DeleteFileA(m_Dir.File(file.second).c_str());
  }
  // Only string tables were read: no probe ran, none had its imports loaded.
  EXPECT_FALSE(Marker());
}

TEST_F(GameProgramTest, ListsTheExecutablesSortedAndReadsOnlyTheAskedString) {
  ASSERT_TRUE(Copy("game_probe_lower.exe", "b.exe"));
  ASSERT_TRUE(Copy("game_probe_upper.exe", "a.exe"));
  std::vector<std::string> names = {"kept"};
  ASSERT_EQ(1, ListExeFiles(names));
  EXPECT_EQ((std::vector<std::string>{"kept", "a.exe", "b.exe"}), names);

  HMODULE module = LoadLibraryExA(m_Dir.File("a.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, module);
  wchar_t* text = LoadStringResource(module, 1);
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(std::wstring(L"GAME"), text);
  delete[] text;
  EXPECT_EQ(nullptr, LoadStringResource(module, 2));   // empty entry of the block
  EXPECT_EQ(nullptr, LoadStringResource(module, 40));  // no such block
  FreeLibrary(module);
  EXPECT_FALSE(Marker());
}

TEST_F(GameProgramTest, WithoutAutoDetectTheConfiguredPathIsTakenWhenItExists) {
  ASSERT_TRUE(Copy("game_probe_upper.exe", "found.exe"));
  CreateDirectoryA(m_Dir.File("bin").c_str(), nullptr);
  ASSERT_TRUE(Copy("game_probe_lower.exe", "bin\\mine.exe"));
  g_PrjOption.m_bAutoGameProgram = 0;
  // A configured program is taken as stored, whatever its string table says.
  g_PrjOption.m_strGameProgramPath = "bin\\mine.exe";
  EXPECT_EQ("bin\\mine.exe", Find());
  g_PrjOption.m_strGameProgramPath = "bin\\missing.exe";
  EXPECT_EQ("", Find());
  // With auto-detect on, the configured path is never tried.
  g_PrjOption.m_bAutoGameProgram = 1;
  DeleteFileA(m_Dir.File("found.exe").c_str());
  g_PrjOption.m_strGameProgramPath = "bin\\mine.exe";
  EXPECT_EQ("", Find());
  EXPECT_FALSE(Marker());
}

}  // namespace
