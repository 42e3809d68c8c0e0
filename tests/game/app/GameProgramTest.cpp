// game.exe under Wine: a small project made from the data model's defaults, or the sample
// project, started in a window with Direct3D and with DirectDraw, with real key input and the
// window's pixels read from the screen. The test stands in for the editor (a window of class
// "Tarvix_Editor" that records the test-play messages) and answers the program's boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "GameProgramFixture.h"
#include "TestSupport.h"
#include "foundation/Record.h"
#include "game/app/GameObjects.h"
#include "model/Database.h"
#include "model/ProjectPaths.h"
#include "model/WorldMap.h"
#include "resources/GameDialogIds.h"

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
    // Both notices name the game's window as their sender, the end notice too (sent while the
    // window is destroyed).
    EXPECT_EQ(window, s_Received[0].sender);
    EXPECT_EQ(window, s_Received[1].sender);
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
  ASSERT_GE(report.size(), 2u);
  EXPECT_NE(std::string::npos, report[report.size() - 2].find("data\\System.dat の読み込みに失敗…"));
  EXPECT_EQ("ゲームを開始できませんでした！（システムデータの読み込み）", report.back()) << "the step that failed";
}

TEST_F(GameProgramTest, NoToTheFirstRunCopyEndsWithoutAFailureBox) {
  WriteProject(0);
  ASSERT_TRUE(MoveFileA("data", "default"));
  const size_t game = Start(SW_SHOWNORMAL);
  HWND box = WaitForWindow(game, "#32770", "デフォルトデータ作成の確認");
  ASSERT_NE(nullptr, box);
  PostMessageA(box, WM_COMMAND, IDNO, 0);
  // A second box would hold the program open.
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("data"));
  for (const std::string& line : test::ReadLines("Report_Game.txt"))
    EXPECT_EQ(std::string::npos, line.find("フォルダの作成に失敗")) << line;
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
  // The start's report ends with the display's lines (the refresh rate last).
  std::vector<uint8_t> log;
  const auto reported = [&] {
    log = test::ReadFileBytes("Report_Game.txt");
    return std::string(log.begin(), log.end()).find("\r\nRR : ") != std::string::npos;
  };
  ASSERT_TRUE(PumpUntil(reported, 20000));

  const size_t no = Start(SW_SHOWNORMAL);
  HWND box = WaitForWindow(no, "#32770", "二重起動");
  ASSERT_NE(nullptr, box);
  PostMessageA(box, WM_COMMAND, IDNO, 0);
  EXPECT_EQ(0u, ExitCodeAfter(no, 30000));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(Process(first), 0)) << "the first copy runs on";
  EXPECT_EQ(log, test::ReadFileBytes("Report_Game.txt")) << "the running copy's report log";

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

// The text of a message box of another process.
std::string BoxText(HWND box) {
  char text[4096] = "";
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  return text;
}

// A start-up that cannot go on says why in one box, and the program ends once it is answered: a
// full-screen DirectDraw display the screen cannot give (Wine on a virtual X screen changes no
// display mode; the logs name the failed calls, the box the failed step), a world map with a cell that
// names no chip kind (it closed the game at the first step on the map), a database list that does
// not load after a start that refused the record of a killed database save (the list, what the
// start found, what it kept and the failed step in one box, which offers no save of the databases:
// the game ends there).
TEST_F(GameProgramTest, AStartUpThatCannotGoOnSaysWhyInOneBox) {
  const struct {
    const char* what;
    void (*prepare)();
    const char* box;   // the box's text; with `ends`, how it starts
    const char* ends;  // how it ends (null: `box` is the whole text)
  } cases[] = {
      {"full-screen DirectDraw", [] { WriteProject(0, "WindowMode=0\n"); },
       "画面を開始できませんでした！（SETDISPLAYMODE_ERR）\nSystem.iniと画面の設定を見直して下さい！", nullptr},
      {"a cell naming no chip kind",
       [] {
         WriteProject(1);
         cEdWorldMap map;
         ASSERT_EQ(1, map.Load(kWorldMapFile));
         map.ChipAt(3, 3) = static_cast<int32_t>(map.m_vChips.size());
         ASSERT_EQ(1, map.Save(kWorldMapFile));
       },
       "data\\WorldMap.dat のロードに失敗！", nullptr},
      {"a refused database save record and a list that does not load",
       [] {
         WriteProject(0);
         CreateProjectFolders();
         dbtest::KillDatabaseSaveAndDamageItsRecord();
         ASSERT_TRUE(test::WriteFileBytes(DatabaseFiles[kDbBgm], {0xA5, 0x02, 0, 0, 5, 0, 0, 0}));
       },
       // The list, what the start found, what it kept, the failed step.
       "data\\database\\Bgm.dat のロードに失敗！\n\nデータベースの保存記録 data\\database\\Database.~set が壊れているか、",
       "個\n\nデータベースの読み込みに失敗…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const size_t game = Start(SW_SHOWNORMAL);
    HWND box = WaitForWindow(game, "#32770", "エラー");
    ASSERT_NE(nullptr, box);
    const std::string text = BoxText(box);
    if (c.ends) {
      EXPECT_EQ(0u, text.find(c.box)) << text;
      EXPECT_EQ(text.size() - strlen(c.ends), text.rfind(c.ends)) << text;
    } else {
      EXPECT_EQ(c.box, text);
    }
    EXPECT_EQ(std::string::npos, text.find("保存すると")) << "a save that the game ending here cannot make: " << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0u, ExitCodeAfter(game, 30000)) << "no other box holds the program";
  }
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// What unfinished saves of an earlier run left in the player's folders goes at the start, and
// nothing else does; a database save the editor left killed between its replaces is finished
// first, so that the ten files hold the whole new set; a second start the user sends away leaves
// the running copy's files alone.
TEST_F(GameProgramTest, StaleTemporariesOfThePlayersFoldersGoAtTheStart) {
  WriteProject(0);
  CreateProjectFolders();
  const std::vector<std::vector<uint8_t>> fresh = dbtest::KillDatabaseSaveAfter(kDbScrEffect);
  const std::vector<std::string> stale = {"user_data\\Option.dat.~tvx0badf00d", "user_data\\story\\Story01.dat.~tvx12345678",
                                          "user_data\\challenge\\Challenge.dat.~tvxabcdef01",
                                          "user_data\\free\\s.rkg.~tvx00000000", "user_data\\rplq\\a.rplq_677.~tvxffffffff"};
  const std::vector<std::string> kept = {"data\\System.dat.~tvx0badf00d", "user_data\\story\\Story02.dat.~tvx123",
                                         "user_data\\notes.txt"};
  for (const std::string& path : stale) ASSERT_TRUE(test::WriteFileBytes(path, {9}));
  for (const std::string& path : kept) ASSERT_TRUE(test::WriteFileBytes(path, {7}));

  const size_t first = Start(SW_SHOWNORMAL);
  ASSERT_NE(nullptr, WaitForGame(first));
  for (const std::string& path : stale) EXPECT_FALSE(Exists(path)) << path;
  for (const std::string& path : kept) EXPECT_EQ(std::vector<uint8_t>{7}, test::ReadFileBytes(path)) << path;
  EXPECT_EQ(fresh, dbtest::ReadDatabaseFiles());
  int reported = 0;
  for (const std::string& line : test::ReadLines("Report_Game.txt"))
    reported += line.find("left by an unfinished save") != std::string::npos;
  EXPECT_EQ(5, reported);

  // A temporary as a save of the running copy holds it: a second start answered No ends first.
  const std::string running = "user_data\\Option.dat.~tvx11111111";
  ASSERT_TRUE(test::WriteFileBytes(running, {5}));
  const size_t no = Start(SW_SHOWNORMAL);
  HWND box = WaitForWindow(no, "#32770", "二重起動");
  ASSERT_NE(nullptr, box);
  PostMessageA(box, WM_COMMAND, IDNO, 0);
  EXPECT_EQ(0u, ExitCodeAfter(no, 30000));
  EXPECT_TRUE(Exists(running));
  HWND window = WaitForGame(first);
  ASSERT_NE(nullptr, window);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(first, 30000));
}

// Every file below data\database\ with its bytes, by name.
std::map<std::string, std::vector<uint8_t>> DatabaseFolder() {
  std::map<std::string, std::vector<uint8_t>> files;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA("data\\database\\*", &found);
  if (h == INVALID_HANDLE_VALUE) return files;
  do {
    const std::string name = found.cFileName;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files[name] = test::ReadFileBytes("data\\database\\" + name);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return files;
}

// The game's start shares the editor's: a record of a killed database save that is damaged (a hash
// byte flipped after the third of ten replaces) is refused, nothing in data\database\ is touched,
// and one box says that the set may be mixed and what was kept; the game then starts.
TEST_F(GameProgramTest, ARefusedDatabaseSaveRecordLeavesEveryFileAndSaysSo) {
  WriteProject(0);
  CreateProjectFolders();
  dbtest::KillDatabaseSaveAndDamageItsRecord();
  const auto before = DatabaseFolder();

  const size_t game = Start(SW_SHOWNORMAL);
  HWND box = WaitForWindow(game, "#32770", "データベース");
  ASSERT_NE(nullptr, box);
  const std::string text = BoxText(box);
  EXPECT_NE(std::string::npos, text.find("混ざっているおそれがあります")) << text;
  EXPECT_NE(std::string::npos, text.find(kDatabaseSaveRecord)) << text;
  EXPECT_NE(std::string::npos, text.find("エディターでデータベースを保存すると")) << "the game saves none: " << text;
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  HWND window = WaitForGame(game);
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(before == DatabaseFolder()) << "every file of data\\database\\ as it was";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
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
  Shot shot = Moves(window, VK_DOWN, 2);  // round from the bottom row onto "つづきから"
  shot = CursorTo(window, kTitleMenu, shot, bottom, 6, 1);
  shot = Press(window, 'Z', shot, 1000);
  EXPECT_GT(Compare(bottom, shot, {}).outside, 1000) << "the slot list replaces the menu";
  shot = Moves(window, VK_DOWN, 4);
  HoldUntil(window, 'Z', [] { return false; }, 1500);  // 90 of the game's frames
  EXPECT_EQ(0, Compare(shot, Settle(window), {}).outside) << "on slot 5 the list stays";
  shot = Moves(window, VK_RIGHT, 1);  // a page on: slot 14
  shot = Moves(window, VK_DOWN, 2);
  EXPECT_TRUE(HoldUntil(window, 'Z', [&] { return IsUniform(TakeShot(window)); })) << "on slot 16 the title fades out";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

// Text on DirectDraw; "フリー" through the stage-file dialog with the path typed starts the stage.
TEST_F(TitleProgramTest, TextOnDirectDrawAndFreePlay) {
  size_t game = 0;
  Shot bottom;
  HWND window = WrapUp(0, 0, game, bottom);
  ASSERT_NE(nullptr, window);
  const Shot onFree = CursorTo(window, kTitleMenu, Moves(window, VK_UP, 3), bottom, 6, 3);
  HWND dialog = nullptr;
  HoldUntil(window, 'Z', [&] { return (dialog = WindowOf(game, "#32770", "ステージファイルの読み込み")) != nullptr; });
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
  HoldUntil(window, 'Z', [&] { return WaitForSingleObject(Process(game), 0) == WAIT_OBJECT_0; });
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
  EXPECT_LT(GetTickCount() - start, 5000u) << "no fade, no wait";
}

// The start-up dialog of an open drawing device (Direct3D=2 in System.ini).
class StartupProgramTest : public GameProgramTest {
 protected:
  HWND WaitForStartupDialog(size_t game) { return WaitForWindow(game, "#32770", "テストゲーム"); }
  static int Checked(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
  }
  // The dialog with the input focus.
  void Focus(HWND dialog) {
    PumpUntil(
        [&] {
          if (GetForegroundWindow() != dialog) SetForegroundWindow(dialog);
          return GetForegroundWindow() == dialog;
        },
        5000);
  }
  // Runs a while, closes, and tells whether the display report names a Direct3D device.
  bool RanOnDirect3D(size_t game) {
    HWND window = WaitForGame(game);
    EXPECT_NE(nullptr, window);
    PumpUntil([] { return false; }, 300);  // some frames
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
    bool direct3D = false;
    for (const std::string& line : test::ReadLines("Report_Game.txt"))
      direct3D = direct3D || line.find("TextureMem : ") == 0;
    return direct3D;
  }
  static void Click(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // The game ended with exit code 0, and told the editor of its start and then of its end with
  // `ended` (1 after a start, 0 after a failed start).
  void ExpectEndedAndTold(size_t game, int ended) {
    EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
    ASSERT_EQ(2u, s_Received.size());
    EXPECT_EQ(1u, s_Received[0].code);
    EXPECT_EQ(0u, s_Received[1].code);
    EXPECT_EQ(ended, s_Received[1].payload);
  }
  static std::vector<uint8_t> BootBytes(uint8_t mode, uint8_t dontAsk) {
    return {0xA5, 2, 0, 0, 2, 0, 0, 0, mode, 0, 0, 0, dontAsk, 0, 0, 0, 0, 0, 0, 0};
  }
};

// First start: Direct3D chosen; Start (Enter) runs Direct3D. Next: DirectDraw, not again; the
// start after that asks nothing and runs DirectDraw.
TEST_F(StartupProgramTest, TheChoiceIsStoredAndNotAskedAgain) {
  WriteProject(2);
  size_t game = Start(SW_SHOWNORMAL);
  HWND dialog = WaitForStartupDialog(game);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(BST_CHECKED, Checked(dialog, IDC_GAME_DIRECT3D));
  EXPECT_EQ(BST_UNCHECKED, Checked(dialog, IDC_GAME_DIRECTDRAW));
  EXPECT_EQ(BST_UNCHECKED, Checked(dialog, IDC_GAME_DONT_ASK));
  RECT placed = {}, main = {};
  GetWindowRect(dialog, &placed);
  HWND hidden = WindowOf(game, "Tarvix");
  ASSERT_NE(nullptr, hidden);
  EXPECT_FALSE(IsWindowVisible(hidden)) << "nothing shown before the choice";
  GetWindowRect(hidden, &main);
  EXPECT_EQ(main.left + 133, placed.left);
  EXPECT_EQ(main.top + 104, placed.top);
  POINT cursor = {};
  GetCursorPos(&cursor);
  EXPECT_EQ(placed.left + 181, cursor.x) << "the cursor on Start";
  EXPECT_EQ(placed.top + 198, cursor.y);
  Focus(dialog);
  // The game's frames wait for the dialog: the wall clock.
  EXPECT_FALSE(HoldUntil(nullptr, VK_ESCAPE, [&] { return !IsWindow(dialog); }, 1500)) << "Escape ends nothing";
  EXPECT_TRUE(HoldUntil(nullptr, VK_RETURN, [&] { return !IsWindow(dialog); })) << "Enter is Start";
  EXPECT_TRUE(RanOnDirect3D(game));
  EXPECT_EQ(BootBytes(1, 0), test::ReadFileBytes("user_data\\Boot.dat"));

  game = Start(SW_SHOWNORMAL);
  dialog = WaitForStartupDialog(game);
  ASSERT_NE(nullptr, dialog) << "asked again";
  Focus(dialog);
  SendDlgItemMessageA(dialog, IDC_GAME_DIRECTDRAW, BM_CLICK, 0, 0);
  SendDlgItemMessageA(dialog, IDC_GAME_DONT_ASK, BM_CLICK, 0, 0);
  Focus(dialog);
  EXPECT_TRUE(HoldUntil(nullptr, VK_RETURN, [&] { return !IsWindow(dialog); }));
  EXPECT_FALSE(RanOnDirect3D(game));
  EXPECT_EQ(BootBytes(0, 1), test::ReadFileBytes("user_data\\Boot.dat"));

  game = Start(SW_SHOWNORMAL);
  ASSERT_NE(nullptr, WaitForGame(game));
  EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "not asked";
  EXPECT_FALSE(RanOnDirect3D(game));
}

// With the English texts; Cancel ends the program with 0 and tells the editor 0.
TEST_F(StartupProgramTest, CancelEndsTheProgramAndTellsTheEditor) {
  WriteProject(2, "English=1\n");
  const size_t game = Start(SW_SHOW);
  HWND dialog = WaitForStartupDialog(game);
  ASSERT_NE(nullptr, dialog);
  char text[128] = {};
  const struct {
    int id;
    const char* text;
  } english[] = {{IDC_GAME_MODE_GROUP, "Drawing mode"},
                 {IDC_GAME_START, "Start"},
                 {IDC_GAME_CANCEL, "Cancel"},
                 {IDC_GAME_INI_NOTE, "Configure the detail settings at \"System.ini\"."},
                 {IDC_GAME_DONT_ASK, "Do not ask this dialog again"},
                 {IDC_GAME_DIRECT3D, "Direct3D"}};
  for (const auto& e : english) {
    GetDlgItemTextA(dialog, e.id, text, sizeof text);
    EXPECT_STREQ(e.text, text);
  }
  Click(dialog, IDC_GAME_CANCEL);
  ExpectEndedAndTold(game, 0);
  const auto report = test::ReadLines("Report_Game.txt");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ("The drawing mode was not chosen: the start-up dialog was cancelled", report.back()) << "not a failure";
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("user_data\\Boot.dat"));
}

// A close asked while the start-up dialog is up (the hidden window's close, as a second start
// asks it) waits for the start: the dialog stays, Start runs the game, and the kept close then
// ends it normally. It used to destroy the window and the dialog it owns, and the start ended as
// if cancelled, without a word.
TEST_F(StartupProgramTest, ACloseDuringTheDialogWaitsForTheStart) {
  WriteProject(2);
  const size_t game = Start(SW_SHOW);
  HWND dialog = WaitForStartupDialog(game);
  ASSERT_NE(nullptr, dialog);
  HWND window = WindowOf(game, "Tarvix");
  ASSERT_NE(nullptr, window);
  PostMessageA(window, WM_CLOSE, 0, 0);
  PumpUntil([] { return false; }, 1000);
  ASSERT_TRUE(IsWindow(dialog)) << "the dialog stays";
  Click(dialog, IDC_GAME_START);
  ExpectEndedAndTold(game, 1);  // started, then closed
  const auto report = test::ReadLines("Report_Game.txt");
  bool kept = false, shown = false;
  for (const std::string& line : report) {
    kept = kept || line == "A close asked during the start waits for its end";
    shown = shown || line == "Mode : Window";
  }
  EXPECT_TRUE(kept);
  EXPECT_TRUE(shown) << "the display started";
}

// The sample project's options screen from the title: a volume change, the name entry (typed,
// pasted, Escape, the close request) and the title again, with Option.dat saved.
class OptionsProgramTest : public TitleProgramTest {
 protected:
  static std::string EditText(HWND dialog) {
    char text[32] = {};
    GetDlgItemTextA(dialog, IDC_GAME_NAME_EDIT, text, sizeof text);
    return text;
  }
  // Decide on the name row until the dialog is there.
  HWND OpenNameEntry(size_t game) {
    HWND dialog = nullptr;
    HoldUntil(WindowOf(game, "Tarvix"), 'Z',
              [&] { return (dialog = WindowOf(game, "#32770")) != nullptr && IsWindowVisible(dialog); });
    return dialog;
  }
  static void PasteText(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    test::SendKey(VK_CONTROL, false);
    test::PressKey('V');
    test::SendKey(VK_CONTROL, true);
  }
};

// The title and the options screen with either device: their texts white, no pixel in the key
// colour (magenta), which shows through where a text's pixels were left partly transparent.
TEST_F(OptionsProgramTest, NoKeyColourOnTheTitleOrTheOptionsWithEitherDevice) {
  constexpr uint32_t kKeyColour = 0xFF00FF;
  // The texts' pixels: near white (the system's text colour), red, green and blue alike.
  const auto light = [](const Shot& shot, const RECT& r) {
    int n = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x) {
        const uint32_t p = shot.At(x, y);
        const uint32_t red = p >> 16 & 0xFF, green = p >> 8 & 0xFF, blue = p & 0xFF;
        n += red >= 0xC0 && green >= 0xC0 && blue >= 0xC0;
      }
    }
    return n;
  };
  for (int direct3D : {1, 0}) {
    SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
    CopySampleProject(direct3D, 0);
    size_t game = 0;
    HWND window = StartOnTitle(game);
    ASSERT_NE(nullptr, window);
    const RECT screen = {0, 0, 640, 480};
    const Shot onOptions = Moves(window, VK_UP, 2);  // row 5: the options
    EXPECT_EQ(0, CountColours(onOptions, screen, {kKeyColour})) << "the title";
    EXPECT_GT(light(onOptions, {192, 240, 448, 464}), 300) << "the title's white menu";
    const Shot options = Press(window, 'Z', onOptions, 1000);
    EXPECT_EQ(0, CountColours(options, screen, {kKeyColour})) << "the options";
    EXPECT_GT(light(options, screen), 1000) << "the options' white texts";
    if (const char* keep = std::getenv("TARVIX_OPTIONS_SCREENSHOT"); keep && direct3D) SaveShot(options, keep);
    ExpectCleanClose(game, window);
  }
}

TEST_F(OptionsProgramTest, VolumeAndNameThenBackToTheTitle) {
  CopySampleProject(0, 0);
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  const Shot onOptions = Moves(window, VK_UP, 2);  // row 5: the options
  Shot shot = Press(window, 'Z', onOptions, 1000);
  EXPECT_FALSE(IsUniform(shot));
  EXPECT_GT(Compare(onOptions, shot, {}).outside, 1000) << "the options screen replaces the title";

  // Down twice: the cursor goes from row 0 to the volume row.
  const Shot top = shot;
  shot = Moves(window, VK_DOWN, 2);
  const std::vector<POINT> rows = {{48 - 8, 96 - 8}, {48 - 8, 128 - 8}};
  const Difference moved = Compare(top, shot, rows);
  EXPECT_GT(moved.inCells[0], 20) << "the cursor left row 0";
  EXPECT_GT(moved.inCells[1], 20) << "and is on row 2";
  EXPECT_EQ(0, moved.outside);
  shot = Press(window, 'Z', shot);  // the second cursor
  shot = Press(window, VK_UP, shot);  // 7 -> 8
  shot = Press(window, 'Z', shot);

  // The name: "abcd" typed leaves "abc"; Escape does nothing; Enter stores.
  shot = Moves(window, VK_DOWN, 2);
  HWND dialog = OpenNameEntry(game);
  ASSERT_NE(nullptr, dialog);
  RECT placed = {}, main = {};
  GetWindowRect(dialog, &placed);
  GetWindowRect(window, &main);
  EXPECT_EQ(main.left + 240, placed.left);
  EXPECT_EQ(main.top + 220, placed.top);
  // The dialog puts the pointer on its edit box as it opens; on a busy machine the move may
  // come a moment after the window is found.
  POINT cursor = {};
  PumpUntil([&] { return GetCursorPos(&cursor) && cursor.x == placed.left + 80 && cursor.y == placed.top + 65; }, 5000);
  EXPECT_EQ(placed.left + 80, cursor.x);
  EXPECT_EQ(placed.top + 65, cursor.y);
  EXPECT_EQ("aaa", EditText(dialog));
  TypeText("abcd");
  EXPECT_TRUE(PumpUntil([&] { return EditText(dialog) == "abc"; }, 5000)) << EditText(dialog);
  // The game's frames wait for the dialog: the wall clock.
  EXPECT_FALSE(HoldUntil(nullptr, VK_ESCAPE, [&] { return !IsWindow(dialog); }, 1500)) << "Escape does nothing";
  EXPECT_TRUE(HoldUntil(nullptr, VK_RETURN, [&] { return !IsWindow(dialog); }));
  SetForegroundWindow(window);
  shot = Changed(window, shot);

  // Four double-byte characters pasted: three stay.
  dialog = OpenNameEntry(game);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("abc", EditText(dialog));
  PasteText("あいうえ");
  EXPECT_TRUE(PumpUntil([&] { return EditText(dialog) == "あいう"; }, 5000)) << EditText(dialog);
  EXPECT_TRUE(HoldUntil(nullptr, VK_RETURN, [&] { return !IsWindow(dialog); }));
  SetForegroundWindow(window);
  shot = Changed(window, shot);

  // The close request keeps the name.
  dialog = OpenNameEntry(game);
  ASSERT_NE(nullptr, dialog);
  TypeText("zz");
  EXPECT_TRUE(PumpUntil([&] { return EditText(dialog) == "zz"; }, 5000));
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog); }, 5000));
  SetForegroundWindow(window);

  // Cancel: back to the title, Option.dat written.
  const Shot options = Settle(window);
  const Shot title = Press(window, 'X', options, 1000);
  EXPECT_LT(Compare(onOptions, title, {}).outside, 100) << "the title with the cursor on the options";
  const std::vector<uint8_t> expected = {0xA5, 2, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0,
                                         0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0};
  std::vector<uint8_t> saved;
  PumpUntil([&] { return (saved = test::ReadFileBytes("user_data\\Option.dat")).size() == expected.size() + 7; }, 5000);
  ASSERT_EQ(expected.size() + 7, saved.size());
  EXPECT_EQ(expected, std::vector<uint8_t>(saved.begin(), saved.begin() + static_cast<long>(expected.size())));
  EXPECT_EQ("あいう", std::string(saved.begin() + static_cast<long>(expected.size()), saved.end() - 1));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

}  // namespace
