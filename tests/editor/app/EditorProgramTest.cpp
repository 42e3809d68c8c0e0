// editor.exe under Wine in a copy of the sample project: the stage editor window appears, a
// second copy refuses to start, the first-run question copies default\ or leaves everything
// alone, and closing the application window asks first and writes the editor's files. The real
// boxes are answered as a user would, with their buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DatabaseFixture.h"
#include "SampleProjectCopy.h"
#include "TestSupport.h"
#include "editor/model/EditConfig.h"
#include "foundation/DataFileSet.h"
#include "foundation/Record.h"
#include "model/Database.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Last-write times of every file below a folder (the report log aside), by relative name.
std::map<std::string, ULONGLONG> Stamps(const std::string& folder) {
  std::map<std::string, ULONGLONG> stamps;
  test::ForEachFileBelow(folder, [&](const std::string& name, const WIN32_FIND_DATAA& found) {
    stamps[name] = (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                   found.ftLastWriteTime.dwLowDateTime;
  });
  return stamps;
}

class EditorProgramTest : public ::testing::Test {
 protected:
  // A copy of either program left running (by an earlier test) would answer the starts here with
  // its second-start question instead of a window.
  void SetUp() override {
    for (const auto& [mutex, program] : {std::pair{"エディター", "editor.exe"}, std::pair{"ゲーム", "game.exe"}}) {
      const std::string running = test::RunningCopy(mutex, program);
      ASSERT_TRUE(running.empty()) << running;
    }
  }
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
  // A copy of the sample project for test plays: the game program and its playback library stand
  // in the project folder, as distributed, and the editor opens `stage` at its start.
  void WriteTestPlayProject(const std::string& stage) {
    ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
    for (const char* file : {"game.exe", "Vox.dll"})
      ASSERT_TRUE(CopyFileA((test::ProgramFolder() + "\\" + file).c_str(), Path(file).c_str(), FALSE)) << file;
    const std::string ini = "Direct3D=0\nWindowMode=1\nVSync=0\nShowFps=0\nExit\n";
    ASSERT_TRUE(test::WriteFileBytes(Path("System.ini"), std::vector<uint8_t>(ini.begin(), ini.end())));
    CreateDirectoryA(Path("e_data").c_str(), nullptr);
    cEditConfig config;
    config.SetDefault();
    config.m_strLastStage = stage;
    ASSERT_TRUE(config.Save(Path("e_data\\EditConfig.dat")));
  }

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
  const std::vector<uint8_t> log = test::ReadFileBytes(Path("Report_Editor.txt"));
  ASSERT_FALSE(log.empty());
  const size_t second = Start();
  ASSERT_TRUE(Answer(second, "二重起動", IDOK));
  EXPECT_EQ(0u, ExitCode(second));
  EXPECT_EQ(before, Stamps(m_Dir.Path()));
  EXPECT_EQ(log, test::ReadFileBytes(Path("Report_Editor.txt"))) << "the running copy's report log";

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

// What unfinished saves of an earlier run left in the editor's folders goes at the start, and
// nothing else does; a database save killed between its replaces is finished first, so that the
// ten files hold the whole new set; a second copy, which ends at once, leaves the running copy's
// files alone.
TEST_F(EditorProgramTest, StaleTemporariesOfItsFoldersGoAtTheStart) {
  ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
  SetRecordVersion(kRecordVersion, 0);
  const std::vector<std::vector<uint8_t>> fresh = dbtest::KillDatabaseSaveAfter(kDbCharaEffect, m_Dir.Path());
  for (const char* folder : {"e_data", "user_data", "data\\pltq", "data\\work"})
    CreateDirectoryA(Path(folder).c_str(), nullptr);
  const std::vector<std::string> stale = {"e_data\\EditConfig.dat.~tvx0badf00d", "data\\System.dat.~tvx12345678",
                                          "data\\database\\Sound.dat.~tvxabcdef01",
                                          "data\\stgq\\stage1.stgq_677.~tvx00000000", "data\\pltq\\p.pltq.~tvxffffffff"};
  const std::vector<std::string> kept = {"user_data\\Option.dat.~tvx0badf00d", "data\\work\\x.stgq_677.~tvx12345678",
                                         "data\\System.dat.~tvx1234", "data\\notes.txt"};
  for (const std::string& name : stale) ASSERT_TRUE(test::WriteFileBytes(Path(name.c_str()), {9}));
  for (const std::string& name : kept) ASSERT_TRUE(test::WriteFileBytes(Path(name.c_str()), {7}));

  const size_t editor = Start();
  ASSERT_NE(nullptr, WaitForWindow(editor, "#32770", "Tarvix"));
  for (const std::string& name : stale) EXPECT_FALSE(Exists(Path(name.c_str()))) << name;
  for (const std::string& name : kept) EXPECT_EQ(std::vector<uint8_t>{7}, test::ReadFileBytes(Path(name.c_str()))) << name;
  for (int list = 0; list < kDatabaseLists; ++list)
    EXPECT_EQ(fresh[list], test::ReadFileBytes(Path(DatabaseFiles[list]))) << DatabaseFiles[list];

  const std::string running = Path("data\\database\\Bgm.dat.~tvx11111111");
  ASSERT_TRUE(test::WriteFileBytes(running, {5}));
  const size_t second = Start();
  ASSERT_TRUE(Answer(second, "二重起動", IDOK));
  EXPECT_EQ(0u, ExitCode(second));
  EXPECT_TRUE(Exists(running)) << "a second copy removes nothing";

  HWND app = WindowOf(editor, "Tarvix_Editor", "Tarvix");
  ASSERT_NE(nullptr, app);
  PostMessageA(app, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Answer(editor, "終了確認", IDYES));
  EXPECT_EQ(0u, ExitCode(editor));
}

// Every file below a folder with its bytes, by relative name.
std::map<std::string, std::vector<uint8_t>> Contents(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> contents;
  test::ForEachFileBelow(folder, [&](const std::string& name, const WIN32_FIND_DATAA&) {
    contents[name] = test::ReadFileBytes(folder + "\\" + name);
  });
  return contents;
}

// A start that cannot finish or undo a database save that a killed editor left (its record
// refused, or a file it must replace held open by another program) removes nothing in
// data\database\ and touches nothing outside it: every file there and the user's file keep their
// bytes, the record and the temporaries stay, and one box says that the set may be mixed and what
// was kept. The editor then starts on the set as it stands.
TEST_F(EditorProgramTest, AStartThatCannotSettleADatabaseSaveRemovesNothingAndSaysSo) {
  ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
  SetRecordVersion(kRecordVersion, 0);
  CreateDirectoryA(Path("user_data").c_str(), nullptr);
  const std::string record = Path(kDatabaseSaveRecord), option = Path("user_data\\Option.dat");
  const std::vector<uint8_t> optionBytes = {1, 2, 3, 4}, fresh = {9, 9};
  std::vector<std::vector<uint8_t>> pristine;
  for (const char* file : DatabaseFiles) pristine.push_back(test::ReadFileBytes(Path(file)));
  // Each row builds the state the start finds; held files stay open while the editor starts.
  std::vector<HANDLE> held;
  auto holdOpen = [&](const char* file, DWORD share = FILE_SHARE_READ) {
    held.push_back(CreateFileA(Path(file).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, held.back()) << file;
  };
  auto writeRecord = [&](const std::string& target, const std::vector<uint8_t>& content) {
    ASSERT_TRUE(test::WriteFileBytes(
        record, test::OneFileSetRecord(record, target, Path((target + ".~tvx12345678").c_str()), content).Data()));
  };
  auto release = [&] {
    for (HANDLE h : held) CloseHandle(h);
    held.clear();
  };
  // What the whole new set of a killed save holds, for the rows that settle it in the end.
  std::vector<std::vector<uint8_t>> killedFresh;
  const char* const kInUse = "そのプログラムを閉じてから起動し直すと、保存を完了するか取り消せます";
  const char* const kSaveEndsTheMix = "データベースを保存すると、いま読み込まれている内容のまま保存され、混ざった状態は終わります";
  const struct {
    const char* name;
    std::function<void()> make;
    const char* advice;          // what the box tells the user to do
    std::function<void()> then;  // after the editor ends, the files still held
  } rows[] = {
      {"a record cut short before the first replace",
       [&] {
         dbtest::KillDatabaseSave(SaveFaultStep::Kill, 0, m_Dir.Path());
         std::vector<uint8_t> bytes = test::ReadFileBytes(record);
         bytes.resize(bytes.size() - 5);
         ASSERT_TRUE(test::WriteFileBytes(record, bytes));
       }},
      {"a hash byte flipped after the 3rd of 10 replaces",
       [&] { dbtest::KillDatabaseSaveAndDamageItsRecord(m_Dir.Path()); }},
      {"a record naming a file outside data\\database\\",
       [&] {
         dbtest::KillDatabaseSaveAfter(2, m_Dir.Path());
         ASSERT_TRUE(test::WriteFileBytes(option + ".~tvx12345678", fresh));
         writeRecord("user_data\\Option.dat", fresh);
       }},
      {"a device name in data\\database\\", [&] { writeRecord("data\\database\\LPT1", optionBytes); }},
      {"a path through a link (or a folder) inside data\\database\\",
       [&] {
         const std::string link = Path("data\\database\\ud");
         // The link where Wine makes one that leads to the user's folder, else a plain folder.
         const bool linked = CreateSymbolicLinkA(link.c_str(), Path("user_data").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
         if (!linked || !Exists(link + "\\Option.dat")) {
           if (linked) RemoveDirectoryA(link.c_str());
           ASSERT_TRUE(CreateDirectoryA(link.c_str(), nullptr));
         }
         ASSERT_TRUE(test::WriteFileBytes(link + "\\Option.dat.~tvx12345678", fresh));
         writeRecord("data\\database\\ud\\Option.dat", fresh);
       }},
      {"an empty record (its bytes never written out) after the 4th of 10 replaces",
       [&] {
         dbtest::KillDatabaseSaveAfter(3, m_Dir.Path());
         ASSERT_TRUE(test::WriteFileBytes(record, {}));
       }},
      {"after the 4th of 10 replaces, Bgm.dat held with read, write and delete sharing",
       [&] {
         dbtest::KillDatabaseSaveAfter(3, m_Dir.Path());
         holdOpen(DatabaseFiles[kDbBgm], FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
       },
       "次のファイルを使えません：\ndata\\database\\Bgm.dat（別のプログラムに開かれています）\nそのプログラムを閉じてから"},
      {"a target held open after the 3rd of 10 replaces",
       [&] {
         dbtest::KillDatabaseSaveAfter(2, m_Dir.Path());
         holdOpen(DatabaseFiles[kDbAnime]);      // new: the save cannot be undone
         holdOpen(DatabaseFiles[kDbSwordType]);  // old: nor finished
       },
       kInUse},
      {"after the 1st of 10 replaces, the replaced and the next held open; a save while they are held; a start once "
       "they are not",
       [&] {
         killedFresh = dbtest::KillDatabaseSaveAfter(0, m_Dir.Path());
         holdOpen(DatabaseFiles[kDbAnimeSet]);  // new
         holdOpen(DatabaseFiles[kDbAnime]);     // old: its new content is only in its temporary
       },
       kInUse,
       [&] {
         // The save of the database window, while the two are still held: it fails, and the record
         // and every temporary the start kept stay (the record as the start found it but for the
         // identity of the file it was put back into).
         auto kept = Contents(Path("data\\database"));
         ASSERT_EQ(1u, kept.erase("Database.~set"));
         EXPECT_EQ(0, dbtest::SaveDatabaseAgain(m_Dir.Path()));
         auto now = Contents(Path("data\\database"));
         EXPECT_EQ(1u, now.erase("Database.~set")) << "the record is back in its place";
         EXPECT_TRUE(kept == now) << "every temporary the start kept as it was";
         release();
         // Nothing held: the start finishes the kept save, without a box, and every list reads
         // its new content.
         const size_t again = Start();
         ASSERT_NE(nullptr, WaitForWindow(again, "#32770", "Tarvix"));
         EXPECT_EQ(nullptr, WindowOf(again, "#32770", "データベース"));
         std::map<std::string, std::vector<uint8_t>> whole;
         for (int list = 0; list < kDatabaseLists; ++list)
           whole[std::string(DatabaseFiles[list]).substr(strlen("data\\database\\"))] = killedFresh[list];
         EXPECT_TRUE(whole == Contents(Path("data\\database"))) << "the whole new set and nothing beside it";
         HWND app = WindowOf(again, "Tarvix_Editor", "Tarvix");
         ASSERT_NE(nullptr, app);
         PostMessageA(app, WM_CLOSE, 0, 0);
         ASSERT_TRUE(Answer(again, "終了確認", IDYES));
         EXPECT_EQ(0u, ExitCode(again));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The sample's database and nothing else in data\database\; the user's file.
    for (const auto& [name, bytes] : Contents(Path("data\\database"))) DeleteFileA(Path(("data\\database\\" + name).c_str()).c_str());
    RemoveDirectoryA(Path("data\\database\\ud").c_str());
    for (int list = 0; list < kDatabaseLists; ++list)
      ASSERT_TRUE(test::WriteFileBytes(Path(DatabaseFiles[list]), pristine[list]));
    ASSERT_TRUE(test::WriteFileBytes(option, optionBytes));
    row.make();
    ASSERT_TRUE(Exists(record));
    const auto before = Contents(Path("data\\database"));
    const auto userBefore = Contents(Path("user_data"));

    const size_t editor = Start();
    HWND box = WaitForWindow(editor, "#32770", "データベース");
    ASSERT_NE(nullptr, box);
    char text[2048] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    EXPECT_NE(std::string::npos, std::string(text).find("混ざっているおそれがあります")) << text;
    EXPECT_NE(std::string::npos, std::string(text).find(kDatabaseSaveRecord)) << text;
    EXPECT_NE(std::string::npos, std::string(text).find(kSaveEndsTheMix)) << text;
    if (row.advice) {
      EXPECT_NE(std::string::npos, std::string(text).find(row.advice)) << text;
    }
    ASSERT_TRUE(Answer(editor, "データベース", IDOK));
    ASSERT_NE(nullptr, WaitForWindow(editor, "#32770", "Tarvix")) << "the editor starts";
    EXPECT_EQ(nullptr, WindowOf(editor, "#32770", "データベース")) << "one box";
    EXPECT_TRUE(before == Contents(Path("data\\database"))) << "every file of data\\database\\ as it was";
    EXPECT_TRUE(userBefore == Contents(Path("user_data")));
    EXPECT_EQ(optionBytes, test::ReadFileBytes(option));

    HWND app = WindowOf(editor, "Tarvix_Editor", "Tarvix");
    ASSERT_NE(nullptr, app);
    PostMessageA(app, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Answer(editor, "終了確認", IDYES));
    EXPECT_EQ(0u, ExitCode(editor));
    if (row.then) row.then();
    release();
  }
}

// The game's top-level window (class "Tarvix") of a process other than `notOf`, once visible.
HWND WaitForGame(DWORD notOf, DWORD ms = 30000) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "Tarvix", nullptr); w; w = FindWindowExA(nullptr, w, "Tarvix", nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(w, &process);
      if (process != notOf && IsWindowVisible(w)) return w;
    }
    Sleep(50);
  }
  return nullptr;
}

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

void EndProcess(DWORD process) {
  if (HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process)) {
    TerminateProcess(h, 9);
    WaitForSingleObject(h, 10000);
    CloseHandle(h);
  }
}

bool ProcessEnds(DWORD process, DWORD ms) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, process);
  if (!h) return true;
  const bool ended = WaitForSingleObject(h, ms) == WAIT_OBJECT_0;
  CloseHandle(h);
  return ended;
}

ULONGLONG WriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

void PressCtrl(WORD key) {
  INPUT input[4] = {};
  for (INPUT& i : input) i.type = INPUT_KEYBOARD;
  input[0].ki.wVk = VK_CONTROL;
  input[1].ki.wVk = key;
  input[2].ki.wVk = key;
  input[2].ki.dwFlags = KEYEVENTF_KEYUP;
  input[3].ki.wVk = VK_CONTROL;
  input[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, input, sizeof(INPUT));
}

// The stage the editor opens at its start in a test-play project.
const std::string kTestPlayStage = "data\\stgq\\stage1.stgq_677";

TEST_F(EditorProgramTest, TestPlaysStartTheRealGameOnTheSavedStageOneAtATime) {
  ASSERT_NO_FATAL_FAILURE(WriteTestPlayProject(kTestPlayStage));
  const std::string stageName = kTestPlayStage;
  const std::string stageFile = Path(stageName.c_str());

  const size_t editor = Start();
  const DWORD editorProcess = m_Started[editor].dwProcessId;
  HWND stage = WaitForWindow(editor, "#32770", "Tarvix  " + stageName);
  ASSERT_NE(nullptr, stage);
  HWND app = WindowOf(editor, "Tarvix_Editor", "Tarvix");
  ASSERT_NE(nullptr, app);
  std::vector<DWORD> games;
  struct EndGames {
    std::vector<DWORD>& games;
    ~EndGames() {
      for (DWORD g : games) EndProcess(g);
    }
  } endGames{games};

  // An edit, then Ctrl+T (held until the editor took it: the stage file is written first).
  PostMessageA(stage, WM_COMMAND, MAKEWPARAM(40059, 0), 0);  // clear the items
  ASSERT_TRUE(Answer(editor, "データクリアの確認", IDYES));
  const std::vector<uint8_t> before = test::ReadFileBytes(stageFile);
  const ULONGLONG written = WriteTime(stageFile);
  bool saved = false;
  for (int attempt = 0; attempt < 20 && !saved; ++attempt) {
    SetForegroundWindow(stage);
    Sleep(100);
    PressCtrl('T');
    for (int i = 0; i < 10 && !saved; ++i, Sleep(50)) saved = WriteTime(stageFile) != written;
  }
  ASSERT_TRUE(saved);
  const DWORD launched = GetTickCount();
  // At once again: no second game, no word.
  PostMessageA(stage, WM_COMMAND, MAKEWPARAM(40006, 0), 0);
  EXPECT_NE(before, test::ReadFileBytes(stageFile));
  HWND game = WaitForGame(editorProcess);
  ASSERT_NE(nullptr, game);
  games.push_back(ProcessOf(game));
  // The game took the stage path: it refused nothing.
  Sleep(1000);
  EXPECT_EQ(nullptr, test::FindProcessWindow(games.back(), "#32770", nullptr));
  EXPECT_EQ(nullptr, WindowOf(editor, "#32770", "エラー"));

  // A forged end notice from another process changes nothing: later, a request is a double start.
  HWND forger = CreateWindowExA(0, "STATIC", "forger", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  int32_t value = 1;
  COPYDATASTRUCT notice = {0, sizeof value, &value};
  SendMessageA(app, WM_COPYDATA, reinterpret_cast<WPARAM>(forger), reinterpret_cast<LPARAM>(&notice));
  DestroyWindow(forger);
  while (GetTickCount() - launched < 3500) Sleep(50);
  PostMessageA(stage, WM_COMMAND, MAKEWPARAM(40006, 0), 0);
  ASSERT_TRUE(Answer(editor, "エラー", IDOK));

  // A command to the stage editor window that starts a game: its window, once shown.
  const auto startGame = [&](int command) {
    PostMessageA(stage, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    HWND started = WaitForGame(editorProcess);
    if (started) games.push_back(ProcessOf(started));
    return started;
  };

  // The game closes and reports: the next test play starts at once.
  PostMessageA(game, WM_CLOSE, 0, 0);
  ASSERT_TRUE(ProcessEnds(games.back(), 30000));
  Sleep(300);
  ASSERT_NE(nullptr, startGame(40006));

  // A killed game sends nothing; the editor sees its process end all the same.
  EndProcess(games.back());
  Sleep(1000);
  ASSERT_NE(nullptr, startGame(40006));
  EndProcess(games.back());
  Sleep(1000);

  // The whole game with no stage open: nothing saved, no stage for the game.
  PostMessageA(stage, WM_COMMAND, MAKEWPARAM(40130, 0), 0);  // close the stage
  stage = WaitForWindow(editor, "#32770", "Tarvix");
  ASSERT_NE(nullptr, stage);
  const ULONGLONG closedAt = WriteTime(stageFile);
  ASSERT_NE(nullptr, startGame(40131));
  Sleep(1000);
  EXPECT_EQ(nullptr, test::FindProcessWindow(games.back(), "#32770", nullptr));
  EXPECT_EQ(closedAt, WriteTime(stageFile));
}

// The game of a test play ends with the test that started it, however the test ends: the editor's
// game is in the test program's job, which ends its processes when the test program ends. The
// test leaves the game running; the next program test finds no copy of it (its set-up fails when
// it does). With
// TARVIX_KILLED_TEST_PLAY naming a file (tests/editor/app/killed_test_play.sh) the test writes the
// game's process id there and waits to be killed, as ctest kills a test at its time limit.
TEST_F(EditorProgramTest, TheGameOfATestPlayEndsWithTheTest) {
  ASSERT_NO_FATAL_FAILURE(WriteTestPlayProject(kTestPlayStage));
  const size_t editor = Start();
  HWND stage = WaitForWindow(editor, "#32770", "Tarvix  " + kTestPlayStage);
  ASSERT_NE(nullptr, stage);
  PostMessageA(stage, WM_COMMAND, MAKEWPARAM(40006, 0), 0);
  HWND game = WaitForGame(m_Started[editor].dwProcessId);
  ASSERT_NE(nullptr, game);

  const char* killed = std::getenv("TARVIX_KILLED_TEST_PLAY");
  if (!killed || !*killed) return;
  const std::string id = std::to_string(ProcessOf(game)) + "\n";
  const std::string written = std::string(killed) + ".new";
  ASSERT_TRUE(test::WriteFileBytes(written, std::vector<uint8_t>(id.begin(), id.end())));
  ASSERT_TRUE(MoveFileExA(written.c_str(), killed, MOVEFILE_REPLACE_EXISTING));
  Sleep(10 * 60 * 1000);
  ADD_FAILURE() << "the test was to be killed";
}

}  // namespace
