// game.exe under Wine: a small project made from the data model's defaults, or the sample
// project, started in a window with Direct3D and with DirectDraw, with real key input and the
// window's pixels read from the screen. The test stands in for the editor (a window of class
// "Tarvix_Editor" that records the test-play messages) and answers the program's boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameProgramFixture.h"
#include "TestSupport.h"
#include "foundation/Record.h"
#include "game/model/GameObjects.h"
#include "game/model/ProjectPaths.h"

namespace {

using namespace program_test;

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

// The sample project's title on a device with the menu as pictures or text.
class TitleProgramTest : public GameProgramTest {
 protected:
  // The title, then up from its top row: the cursor's pixels leave row 0 and appear on row 6,
  // nothing else changes; `bottom` is the picture then. Null when the title did not come.
  HWND WrapUp(int direct3D, int picture, size_t& game, Shot& bottom) {
    CopySampleProject(direct3D, picture);
    HWND window = StartOnTitle(game);
    if (!window) return nullptr;
    const std::vector<POINT> rows = {{192, 240}, {192, 240 + 32 * 6}};  // rows 0 and 6
    const Shot top = Settle(window);
    bottom = Press(window, VK_UP, top);
    const Difference moved = Compare(top, bottom, rows);
    EXPECT_GT(moved.inCells[0], 20) << "the cursor left the top row";
    EXPECT_GT(moved.inCells[1], 20) << "and is on the bottom row";
    EXPECT_EQ(0, moved.outside) << "nothing else changed";
    return window;
  }
  // Moves one after another, each held until the cursor moved (the menus repeat none of them),
  // then the still picture.
  static Shot Moves(HWND window, WORD key, int count) {
    Shot shot = Settle(window);
    for (int i = 0; i < count; ++i) shot = Press(window, key, shot);
    return shot;
  }
};

// Pictures on Direct3D; "つづきから" with slots 1 and 16 saved and slot 5 damaged: the list, slot 5
// keeps it, slot 16 leaves the title.
TEST_F(TitleProgramTest, PicturesOnDirect3DAndTheSlotList) {
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\story", nullptr);
  SetRecordVersion(kRecordVersion, 1);
  for (int slot : {0, 4, 15}) {
    cSaveData save;
    ASSERT_EQ(1, save.SaveSlot(slot));
  }
  std::vector<uint8_t> cut = test::ReadFileBytes("user_data\\story\\Story05.dat");
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(test::WriteFileBytes("user_data\\story\\Story05.dat", cut));

  size_t game = 0;
  Shot bottom;
  HWND window = WrapUp(1, 1, game, bottom);
  ASSERT_NE(nullptr, window);
  Shot shot = Moves(window, VK_DOWN, 2);
  shot = Press(window, 'Z', shot, 1000);
  EXPECT_GT(Compare(bottom, shot, {}).outside, 1000) << "the slot list replaces the menu";
  shot = Moves(window, VK_DOWN, 4);
  HoldUntil('Z', [] { return false; }, 1500);  // long enough for frames on a loaded machine
  EXPECT_EQ(0, Compare(shot, Settle(window), {}).outside) << "on slot 5 the list stays";
  shot = Moves(window, VK_RIGHT, 1);  // a page on: slot 14
  shot = Moves(window, VK_DOWN, 2);
  EXPECT_TRUE(HoldUntil('Z', [&] { return IsUniform(TakeShot(window)); })) << "on slot 16 the title fades out";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

// Text on DirectDraw; "フリー" through the stage-file dialog with the path typed starts the stage.
TEST_F(TitleProgramTest, TextOnDirectDrawAndFreePlay) {
  size_t game = 0;
  Shot bottom;
  HWND window = WrapUp(0, 0, game, bottom);
  ASSERT_NE(nullptr, window);
  const Shot onFree = Moves(window, VK_UP, 3);
  HWND dialog = nullptr;
  HoldUntil('Z', [&] { return (dialog = WindowOf(game, "#32770", "ステージファイルの読み込み")) != nullptr; });
  if (!dialog) dialog = WaitForWindow(game, "#32770", "ステージファイルの読み込み", 15000);
  ASSERT_NE(nullptr, dialog);
  SetForegroundWindow(dialog);
  Sleep(500);
  TypeText(m_Dir.Path() + "\\data\\stgq\\stage1.stgq_677");
  test::PressKey(VK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog); }, 10000));
  SetForegroundWindow(window);
  const Shot stage = Changed(window, onFree, 1000);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(Process(game), 0)) << "the stage started";
  EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "without a message";
  EXPECT_GT(Compare(bottom, stage, {}).outside, 1000) << "the title is gone";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

TEST_F(TitleProgramTest, TheLastEntryEndsTheProgramAtOnce) {
  CopySampleProject(1, 0);
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  Press(window, VK_UP, Settle(window));
  const DWORD start = GetTickCount();
  HoldUntil('Z', [&] { return WaitForSingleObject(Process(game), 0) == WAIT_OBJECT_0; });
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
  EXPECT_LT(GetTickCount() - start, 5000u) << "no fade, no wait";
}

}  // namespace
