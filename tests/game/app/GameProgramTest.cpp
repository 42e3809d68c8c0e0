// game.exe under Wine: a small project made from the data model's defaults, started in a window
// with Direct3D and with DirectDraw. The test stands in for the editor (a window of class
// "Tarvix_Editor" that records the test-play messages) and answers the program's boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "game/graphics/BitmapWriter.h"
#include "game/model/NewProjectFixture.h"
#include "game/model/GameObjects.h"
#include "game/model/ProjectPaths.h"

namespace {

struct CopyData {
  ULONG_PTR code;
  int payload;
};
std::vector<CopyData> s_Received;

LRESULT CALLBACK FakeEditorProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    int payload = -1;
    if (data->cbData == 4) payload = *static_cast<const int*>(data->lpData);
    s_Received.push_back({data->dwData, payload});
    return 1;
  }
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

// Writes a project as a new one is saved, with the two pictures start-up reads and System.ini.
void WriteProject(int direct3D) {
  ASSERT_TRUE(test::WriteNewProject("テストゲーム"));
  std::vector<uint32_t> palette(256);
  for (uint32_t i = 0; i < 256; ++i) palette[i] = (i << 16) | ((255 - i) << 8) | (i / 2);
  std::vector<uint8_t> indices(32 * 32);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(test::WriteBmp8("bmp\\plt\\Palette.bmp", 32, 32, palette, indices));
  ASSERT_TRUE(test::WriteBmp24("bmp\\Debug.bmp", 32, 32, std::vector<uint32_t>(32 * 32, 0x336699)));
  const std::string ini = "Direct3D=" + std::to_string(direct3D) + "\nWindowMode=1\nShowFps=2\nExit\n";
  ASSERT_TRUE(test::WriteFileBytes("System.ini", std::vector<uint8_t>(ini.begin(), ini.end())));
}

class GameProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_Received.clear();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FakeEditorProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Tarvix_Editor";
    RegisterClassA(&wc);
    m_hEditor = CreateWindowA("Tarvix_Editor", "Tarvix", WS_POPUP, -2000, -2000, 10, 10, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(nullptr, m_hEditor);
  }
  void TearDown() override {
    for (PROCESS_INFORMATION& pi : m_Started) {
      if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
      WaitForSingleObject(pi.hProcess, 5000);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
    DestroyWindow(m_hEditor);
  }

  // Starts game.exe in the project folder with the show command; the process's index.
  size_t Start(int showCommand, const std::string& arguments = "") {
    const std::string path = test::ProgramFolder() + "\\game.exe";
    std::string commandLine = "\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION pi = {};
    EXPECT_TRUE(CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               m_Dir.Path().c_str(), &si, &pi));
    m_Started.push_back(pi);
    return m_Started.size() - 1;
  }
  // Serves this thread's messages (the fake editor's) until `done` or the time is up.
  template <class Done>
  bool PumpUntil(Done done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (GetTickCount() - start > ms) return false;
      Sleep(10);
    }
    return true;
  }
  HANDLE Process(size_t i) const { return m_Started[i].hProcess; }
  DWORD ExitCodeAfter(size_t i, DWORD ms) {
    PumpUntil([&] { return WaitForSingleObject(Process(i), 0) == WAIT_OBJECT_0; }, ms);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(Process(i), &code);
    return code;
  }
  // The top-level window of process i with this class (and caption, when given).
  HWND WindowOf(size_t i, const char* className, const char* caption = nullptr) {
    return test::FindProcessWindow(m_Started[i].dwProcessId, className, caption);
  }
  HWND WaitForWindow(size_t i, const char* className, const char* caption = nullptr, DWORD ms = 30000) {
    HWND found = nullptr;
    PumpUntil([&] { return (found = WindowOf(i, className, caption)) != nullptr; }, ms);
    return found;
  }
  // The game window once the program runs its frames.
  HWND WaitForGame(size_t i) {
    HWND w = nullptr;
    PumpUntil([&] { return (w = WindowOf(i, "Tarvix")) != nullptr && IsWindowVisible(w); }, 30000);
    return w;
  }

  test::TempDir m_Dir{true};
  HWND m_hEditor = nullptr;
  std::vector<PROCESS_INFORMATION> m_Started;
};

TEST_F(GameProgramTest, TestPlayLinkWithBothDevices) {
  for (int direct3D : {1, 0}) {
    SCOPED_TRACE(direct3D);
    s_Received.clear();
    WriteProject(direct3D);
    const size_t game = Start(SW_SHOW);
    ASSERT_TRUE(PumpUntil([] { return !s_Received.empty(); }, 30000));
    EXPECT_EQ(1u, s_Received[0].code);
    EXPECT_EQ(1, s_Received[0].payload);
    HWND window = WaitForGame(game);
    ASSERT_NE(nullptr, window);
    char title[64] = {};
    EXPECT_TRUE(PumpUntil([&] { return GetWindowTextA(window, title, sizeof title) > 0; }, 10000));
    EXPECT_STREQ("テストゲーム", title) << "the game title of the System data";
    PumpUntil([] { return false; }, 300);  // some frames
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
    ASSERT_EQ(2u, s_Received.size());
    EXPECT_EQ(0u, s_Received[1].code);
    EXPECT_EQ(1, s_Received[1].payload);
    const auto report = test::ReadLines("Report_Game.txt");
    ASSERT_GE(report.size(), 8u);
    EXPECT_EQ("App : ver 677", report[0]);
    EXPECT_EQ(0u, report[1].find("OS : "));
    EXPECT_EQ(0u, report[7].find("HD Free : "));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("EC_Game.txt")) << "the error-check log stays off";
  }
}

TEST_F(GameProgramTest, AFailedStartUpTellsTheEditor) {
  WriteProject(0);
  DeleteFileA(g_PathTable[kPathSystemData]);
  const size_t game = Start(SW_SHOW);
  HWND box = WaitForWindow(game, "#32770");
  ASSERT_NE(nullptr, box);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
  ASSERT_EQ(2u, s_Received.size());
  EXPECT_EQ(1u, s_Received[0].code);
  EXPECT_EQ(0u, s_Received[1].code);
  EXPECT_EQ(0, s_Received[1].payload);
  const auto report = test::ReadLines("Report_Game.txt");
  ASSERT_FALSE(report.empty());
  EXPECT_NE(std::string::npos, report.back().find("data\\System.dat の読み込みに失敗…"));
}

TEST_F(GameProgramTest, ShownNormallyNothingIsSentAndEscCloses) {
  WriteProject(1);
  const std::string tooLong = "data\\stgq\\" + std::string(260, 'x') + ".stgq";
  const size_t game = Start(SW_SHOWNORMAL, tooLong);
  HWND window = WaitForGame(game);
  ASSERT_NE(nullptr, window);
  SetForegroundWindow(window);
  PumpUntil([&] { return GetForegroundWindow() == window; }, 5000);
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
  EXPECT_TRUE(s_Received.empty());
  bool refused = false;
  for (const std::string& line : test::ReadLines("Report_Game.txt"))
    refused = refused || line == "「" + tooLong + "」の読み込みに失敗しました！";
  EXPECT_TRUE(refused) << "a command line too long for the stage buffer starts the title";
}

TEST_F(GameProgramTest, ASecondStartAnsweredNoThenYes) {
  WriteProject(0);
  const size_t first = Start(SW_SHOWNORMAL);
  ASSERT_NE(nullptr, WaitForGame(first));

  const size_t no = Start(SW_SHOWNORMAL);
  HWND box = WaitForWindow(no, "#32770", "二重起動");
  ASSERT_NE(nullptr, box);
  PostMessageA(box, WM_COMMAND, IDNO, 0);
  EXPECT_EQ(0u, ExitCodeAfter(no, 30000));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(Process(first), 0)) << "the first copy runs on";

  const size_t yes = Start(SW_SHOWNORMAL);
  box = WaitForWindow(yes, "#32770", "二重起動");
  ASSERT_NE(nullptr, box);
  PostMessageA(box, WM_COMMAND, IDYES, 0);
  EXPECT_EQ(0u, ExitCodeAfter(first, 30000)) << "the first copy was asked to close and ended normally";
  HWND window = WaitForGame(yes);
  ASSERT_NE(nullptr, window) << "the new copy starts";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(yes, 30000));
}

}  // namespace
