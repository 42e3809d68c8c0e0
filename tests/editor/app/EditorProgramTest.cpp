// editor.exe under Wine in a copy of the sample project: the stage editor window appears, a
// second copy refuses to start, the first-run question copies default\ or leaves everything
// alone, and closing the application window asks first and writes the editor's files. The real
// boxes are answered as a user would, with their buttons.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SampleProjectCopy.h"
#include "TestSupport.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Last-write times of every file below a folder (the report log aside), by relative name.
std::map<std::string, ULONGLONG> Stamps(const std::string& folder) {
  std::map<std::string, ULONGLONG> stamps;
  test::ForEachFileBelow(folder, [&](const std::string& name, const WIN32_FIND_DATAA& found) {
    if (name != "Report_Editor.txt")
      stamps[name] = (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                     found.ftLastWriteTime.dwLowDateTime;
  });
  return stamps;
}

class EditorProgramTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (PROCESS_INFORMATION& pi : m_Started) {
      if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
      WaitForSingleObject(pi.hProcess, 5000);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
  }
  size_t Start() {
    const std::string path = test::ProgramFolder() + "\\editor.exe";
    std::string commandLine = "\"" + path + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    EXPECT_TRUE(CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               m_Dir.Path().c_str(), &si, &pi));
    m_Started.push_back(pi);
    return m_Started.size() - 1;
  }
  // The top-level window of process i with this class and caption (empty: any caption).
  HWND WindowOf(size_t i, const char* className, const std::string& caption) {
    return test::FindProcessWindow(m_Started[i].dwProcessId, className, caption.empty() ? nullptr : caption.c_str());
  }
  HWND WaitForWindow(size_t i, const char* className, const std::string& caption, DWORD ms = 30000) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
      HWND w = WindowOf(i, className, caption);
      if (w && IsWindowVisible(w)) return w;
      if (WaitForSingleObject(m_Started[i].hProcess, 0) == WAIT_OBJECT_0) return nullptr;
      Sleep(50);
    }
    return nullptr;
  }
  // Presses a button of the process's message box with this caption; true once the box is gone.
  bool Answer(size_t i, const std::string& caption, int button) {
    HWND box = WaitForWindow(i, "#32770", caption);
    if (!box) return false;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    const DWORD start = GetTickCount();
    while (IsWindow(box) && GetTickCount() - start < 10000) Sleep(20);
    return !IsWindow(box);
  }
  DWORD ExitCode(size_t i, DWORD ms = 30000) {
    if (WaitForSingleObject(m_Started[i].hProcess, ms) != WAIT_OBJECT_0) return 0xFFFFFFFF;
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(m_Started[i].hProcess, &code);
    return code;
  }
  std::string Path(const char* name) const { return m_Dir.File(name); }

  test::TempDir m_Dir;
  std::vector<PROCESS_INFORMATION> m_Started;
};

TEST_F(EditorProgramTest, ShowsTheStageEditorRefusesASecondCopyAndAsksBeforeClosing) {
  ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
  const size_t editor = Start();
  HWND stage = WaitForWindow(editor, "#32770", "Tarvix");
  ASSERT_NE(nullptr, stage);
  EXPECT_TRUE(IsWindowVisible(stage));
  HWND app = WindowOf(editor, "Tarvix_Editor", "Tarvix");
  ASSERT_NE(nullptr, app);
  RECT r = {};
  GetWindowRect(app, &r);
  EXPECT_EQ(9999, r.left);
  EXPECT_EQ(9999, r.top);

  // A second start says so and ends without touching a file.
  Sleep(500);
  const std::map<std::string, ULONGLONG> before = Stamps(m_Dir.Path());
  const size_t second = Start();
  ASSERT_TRUE(Answer(second, "二重起動", IDOK));
  EXPECT_EQ(0u, ExitCode(second));
  EXPECT_EQ(before, Stamps(m_Dir.Path()));

  // Closing asks; No keeps the editor, Yes ends it and writes its files.
  DeleteFileA(Path("data\\GValInfo.dat").c_str());
  PostMessageA(app, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Answer(editor, "終了確認", IDNO));
  Sleep(300);
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(m_Started[editor].hProcess, 0));
  PostMessageA(app, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Answer(editor, "終了確認", IDYES));
  EXPECT_EQ(0u, ExitCode(editor));
  EXPECT_TRUE(Exists(Path("e_data\\EditConfig.dat")));
  EXPECT_TRUE(Exists(Path("data\\GValInfo.dat")));
}

TEST_F(EditorProgramTest, TheFirstRunCopiesTheDefaultDataOnlyWhenTheUserAgrees) {
  ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), false));
  const size_t declined = Start();
  ASSERT_TRUE(Answer(declined, "デフォルトデータ作成の確認", IDNO));
  EXPECT_EQ(0u, ExitCode(declined));
  EXPECT_FALSE(Exists(Path("data")));
  EXPECT_FALSE(Exists(Path("e_data")));

  const size_t agreed = Start();
  ASSERT_TRUE(Answer(agreed, "デフォルトデータ作成の確認", IDYES));
  HWND stage = WaitForWindow(agreed, "#32770", "Tarvix");
  ASSERT_NE(nullptr, stage);
  EXPECT_TRUE(test::SameFolderContent(Path("default"), Path("data")));
  PostMessageA(stage, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCode(agreed));
}

}  // namespace
