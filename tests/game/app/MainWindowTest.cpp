// The main window procedure on a hidden window of the test thread: the requests with their
// dialogs answered through the seam, the close sequence and the worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/ReportLog.h"
#include "foundation/VoxLoader.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/MainWindow.h"
#include "game/app/ReplayRequests.h"
#include "game/app/SystemIni.h"
#include "game/model/StageChecks.h"

namespace {

// Sets up a real window whose messages go through the main window procedure, so each test can send
// a request and read its outcome from globals, the answerers' records and the report log.
// SendMessageA from the window's own thread runs the procedure before it returns, so results can
// be checked on the next line. A close the procedure asks for is posted instead, and Drain counts
// those. The globals outlive a test, so SetUp presets the shared ones and tests that touch others
// put them back themselves.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the window exists, because CreateWindowExA already sends messages to the
    // class procedure while it runs.
    cGameWindow::SetMessageProc(MainWndProc);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = GameWindowClassProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TarvixMainWindowTest";
    // The result is not checked: the class is not unregistered, so when several tests share a
    // process the later calls fail and CreateWindowExA uses the first registration.
    RegisterClassExA(&wc);
    m_hWnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, m_hWnd);
    g_hGameWnd = m_hWnd;
    g_IniSettings.English = 0;
    g_bFileRequestDone = 0;
    // Served requests leave 0 or 1 here, so -1 shows that no answer was given.
    g_bFileRequestResult = -1;
    // With 0 here a WM_CLOSE would be kept for the end of the start instead of closing the window,
    // which the close tests rely on.
    g_bInitDone = 1;
  }
  void TearDown() override {
    // A test may already have closed the window. Draining comes after the destruction so that a
    // quit message left on this thread cannot reach the next test.
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    Drain();
    g_hGameWnd = nullptr;
    SetMainWindowHooks({});
    g_bInitDone = 0;
  }
  // Removes the window's queued close requests and the thread's quit message; counts the
  // close requests.
  int Drain() {
    // Counts posted closes. A WM_CLOSE that a test sends with SendMessageA goes straight to the
    // procedure and does not pass through this queue.
    int closes = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) ++closes;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    return closes;
  }

  HWND m_hWnd = nullptr;
  // The tests rely on this being the current folder: they write "damaged.rplq_677" by its bare
  // name and then choose it as m_Dir.File("damaged.rplq_677").
  test::TempDir m_Dir{true};
};

// Runs both open requests in both languages. The title follows g_IniSettings.English, while folder
// and extension list stay the same.
TEST_F(MainWindowTest, FileRequestsAskWithTheirTextsAndReportCancel) {
  struct Case {
    UINT request;
    int english;
    const char* title;
    const char* folder;
    const char* extension;
  } cases[] = {
      {kRequestOpenStage, 0, "ステージファイルの読み込み", "data\\stgq\\", "stgq_*;rplq_*"},
      {kRequestOpenStage, 1, "Load stage file", "data\\stgq\\", "stgq_*;rplq_*"},
      {kRequestOpenReplay, 0, "リプレイファイルの読み込み", "user_data\\rplq", "rplq_*"},
      {kRequestOpenReplay, 1, "Load replay file", "user_data\\rplq", "rplq_*"},
  };
  for (const Case& c : cases) {
    g_IniSettings.English = c.english;
    // Returning 0 plays a cancelled dialog. The answerer lives for one pass of the loop, so its
    // count starts anew and must be exactly 1 for each case.
    cScopedFileDialogAnswerer cancel([](const OPENFILENAMEA&, int, std::string&) { return 0; });
    g_bFileRequestDone = 0;
    g_bFileRequestResult = -1;
    SendMessageA(m_hWnd, c.request, 0, 0);
    EXPECT_EQ(1, g_bFileRequestDone) << c.title;
    EXPECT_EQ(0, g_bFileRequestResult) << c.title;
    EXPECT_EQ(1, cancel.Count());
    EXPECT_EQ(c.title, cancel.LastTitle());
    EXPECT_EQ(c.folder, cancel.LastFolder());
    EXPECT_EQ(c.extension, cancel.LastExtension());
    EXPECT_EQ(0, cancel.LastSave());
    EXPECT_EQ(0, Drain()) << "cancelling changes nothing";
  }
  const FileRequestTexts stage = StageRequestTexts(0);
  // A dialog filter is a pair of strings behind one another, each with its own terminator.
  // EXPECT_STREQ stops at the first, so the pattern is read from strlen + 1: the 23 characters of
  // "ReplayFile ( *.rplq_* )" put it at offset 24.
  EXPECT_STREQ("StageFile ( *.stgq_*;*.rplq_* )", stage.filter);
  EXPECT_STREQ("*.stgq_*;*.rplq_*", stage.filter + std::strlen(stage.filter) + 1);
  const FileRequestTexts replay = ReplayRequestTexts(1);
  EXPECT_STREQ("ReplayFile ( *.rplq_* )", replay.filter);
  EXPECT_STREQ("*.rplq_*", replay.filter + std::strlen(replay.filter) + 1);
}

// Each refusal is one box and one report-log line that name the file relative to the program
// folder and by its kind: a stage that cannot be read, a damaged replay, and a replay chosen where
// a stage file is asked for.
TEST_F(MainWindowTest, AChosenStageOrReplayThatCannotStartIsReportedAndTheProgramGoesOn) {
  test::TempDir logDir;
  InitReportLog(logDir.File("Report.txt").c_str());
  MainWindowHooks hooks;
  // The real loader is hooked in here, so the damaged replay is turned down by the program's own
  // reading and not by a stub.
  hooks.loadReplay = LoadReplayFile;
  SetMainWindowHooks(hooks);
  const std::vector<uint8_t> damaged = {0xA5, 0x02, 0, 0, 1};
  ASSERT_TRUE(test::WriteFileBytes("damaged.rplq_677", damaged));
  ASSERT_TRUE(test::WriteFileBytes("picked.rplq_677", damaged));
  // The last case sends the stage request with a replay file. Its expected text calls the file a
  // replay, so the kind named in the box comes from the file and not from the request.
  const struct {
    UINT request;
    std::string file;
    std::string text;
  } cases[] = {
      {kRequestOpenStage, m_Dir.File("missing.stgq_000"), "ステージファイル .\\missing.stgq_000 の読み込みに失敗しました！"},
      {kRequestOpenReplay, m_Dir.File("damaged.rplq_677"), "リプレイファイル .\\damaged.rplq_677 の読み込みに失敗しました！"},
      {kRequestOpenStage, m_Dir.File("picked.rplq_677"), "リプレイファイル .\\picked.rplq_677 が読み込めません！"},
  };
  for (const auto& c : cases) {
    cScopedFileDialogAnswerer choose(c.file);
    cScopedBoxAnswerer boxes(IDOK);
    g_bFileRequestDone = 0;
    g_bFileRequestResult = -1;
    // A recognisable old value, so that a failed replay overwriting the play file would show. It
    // is set again for each case, as an earlier one could have changed it.
    g_StagePath = "kept.stgq_677";
    SendMessageA(m_hWnd, c.request, 0, 0);
    EXPECT_EQ(1, g_bFileRequestDone) << c.file;
    EXPECT_EQ(0, g_bFileRequestResult) << c.file << ": the title stays";
    EXPECT_EQ(1, boxes.Count()) << c.file;
    EXPECT_EQ(c.text, boxes.LastText());
    EXPECT_EQ(0, Drain()) << c.file << ": the program goes on";
    // One line naming the file.
    const auto lines = test::ReadLines(logDir.File("Report.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(c.text, lines.back());
    if (c.request == kRequestOpenReplay) {
      EXPECT_EQ("kept.stgq_677", g_StagePath) << "no failed replay becomes the play file";
    }
  }
  // SetUp does not reset this path, so it is cleared here for the tests that follow.
  g_StagePath.clear();
}

// The chosen files reach the hooks relative to the program folder, as the boxes name them.
TEST_F(MainWindowTest, ReplayRequestsUseTheirHooks) {
  // The hook lambdas capture nothing, so whatever they record or hand out has to live in statics.
  static std::string s_Loaded, s_Chosen;
  static int s_SavedBuffer = -1;
  s_Chosen = m_Dir.File("user_data\\rplq\\a.rplq_000");  // as the save dialog gives it
  MainWindowHooks hooks;
  hooks.loadReplay = [](const char* path) {
    s_Loaded = path;
    return 1;
  };
  hooks.chooseReplaySavePath = [](char* path, const char*) {
    CopyInto(path, 260, s_Chosen.c_str());
    return 1;
  };
  hooks.saveReplay = [](int buffer, const char*) {
    s_SavedBuffer = buffer;
    return 0;  // a file that cannot be written
  };
  SetMainWindowHooks(hooks);
  test::TempDir logDir;
  InitReportLog(logDir.File("Report.txt").c_str());
  // Answers the open dialog of the first request. The save request gets its name from the
  // chooseReplaySavePath hook instead.
  cScopedFileDialogAnswerer choose(m_Dir.File("r.rplq_001"));
  SendMessageA(m_hWnd, kRequestOpenReplay, 0, 0);
  EXPECT_EQ(".\\r.rplq_001", s_Loaded) << "relative to the program folder";
  EXPECT_EQ(".\\r.rplq_001", g_StagePath) << "the play file";
  EXPECT_EQ(1, g_bFileRequestResult);
  EXPECT_EQ(0, Drain());
  // The load left this at 1, so without the reset the check after the save would pass even if the
  // save request set nothing.
  g_bFileRequestDone = 0;
  cScopedBoxAnswerer boxes(IDOK);
  SendMessageA(m_hWnd, kRequestSaveReplay, 7, 0);
  EXPECT_EQ(1, s_SavedBuffer) << "any buffer but 0 is buffer 1";
  EXPECT_EQ(1, g_bFileRequestDone);
  EXPECT_EQ(0, g_bFileRequestResult);
  EXPECT_EQ(0, Drain()) << "a replay that cannot be written is reported, and the play goes on";
  EXPECT_EQ(1, boxes.Count());
  const auto lines = test::ReadLines(logDir.File("Report.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("リプレイファイル .\\user_data\\rplq\\a.rplq_000 の保存に失敗しました！", lines.back());
  g_StagePath.clear();
}

TEST_F(MainWindowTest, TheSoundRequestGuardsItsIndex) {
  test::TempDir logDir;
  InitReportLog(logDir.File("Report.txt").c_str());
  // Seventeen entries make 0 to 16 the valid indexes: 16 is the last one accepted and 17 the first
  // one refused, with a posted close and a log line.
  g_SoundSets.assign(17, DSSOUNDDATA{});
  SendMessageA(m_hWnd, kRequestSound, 16, 0);
  EXPECT_EQ(0, Drain());
  SendMessageA(m_hWnd, kRequestSound, 17, 0);
  EXPECT_EQ(1, Drain());
  auto lines = test::ReadLines(logDir.File("Report.txt"));
  ASSERT_FALSE(lines.empty());
  // The line holds the refused index in the brackets, then the number of entries and the size of
  // one entry. Here index and count are both 17; the later check with index 18 tells them apart.
  EXPECT_EQ("err V[17] ( 17 , " + std::to_string(sizeof(DSSOUNDDATA)) + " )", lines.back());
  // A frame's sounds: each entry guarded.
  const int frame[] = {0, 16, 18};
  // Both hand-overs share one array and differ in their count: two covers 0 and 16 and must pass,
  // three also reaches 18 and must ask for one close. The -1 means that the frame has no music
  // request.
  const cFrameHandOver two{frame, 2, -1, 0}, three{frame, 3, -1, 0};
  SendMessageA(m_hWnd, kRequestFrameSounds, 2, reinterpret_cast<LPARAM>(&two));
  EXPECT_EQ(0, Drain());
  SendMessageA(m_hWnd, kRequestFrameSounds, 3, reinterpret_cast<LPARAM>(&three));
  EXPECT_EQ(1, Drain());
  lines = test::ReadLines(logDir.File("Report.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("err V[18] ( 17 , " + std::to_string(sizeof(DSSOUNDDATA)) + " )", lines.back());
  g_SoundSets.clear();
}

TEST_F(MainWindowTest, EscAsksToClose) {
  // Esc posts a close rather than destroying the window at once, so it can be counted. Two keys
  // are sent and one close is expected, which shows that 'A' asks for none.
  SendMessageA(m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageA(m_hWnd, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(1, Drain());
  SendMessageA(m_hWnd, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(1, g_bActive);
  SendMessageA(m_hWnd, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(0, g_bActive);
}

// The music request against a stand-in Ogg module that notes its calls.
class MusicRequestTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetVoxModuleName("FakeVox.dll");
    // Loading a DLL that is already in the process gives the same instance, so the journal read
    // through this handle is the one filled by the game's calls.
    m_hFake = LoadLibraryA((test::ProgramFolder() + "\\FakeVox.dll").c_str());
    ASSERT_NE(nullptr, m_hFake);
    m_pJournal = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(GetProcAddress(m_hFake, "FakeVoxJournal")));
    m_pReset = reinterpret_cast<void (*)(int)>(reinterpret_cast<void*>(GetProcAddress(m_hFake, "FakeVoxReset")));
    m_pReset(0);
    SetDefaultGameBgmNames(m_Ogg, m_Midi);
    ASSERT_EQ(1, g_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
    g_SystemData.SetDefault();
    // Gives each menu its own number: title 1, world map 2, stage select 3, options 4. Together
    // with the numbered files below, the name in the journal tells which entry was used.
    g_SystemData.m_nnBgm = {1, 2, 3, 4};
    g_SystemData.m_bbBgmLoop = {1, 0, 1, 0};
    g_Database.m_vBgm.assign(5, cEdBgm());
    for (int i = 0; i < 5; ++i) g_Database.m_vBgm[i].m_strFile = "bgm\\m" + std::to_string(i) + ".ogg";
    // Second reset, so that the calls made by g_Bgm.Init do not appear in the first journal a test
    // takes.
    m_pReset(0);
  }
  void TearDown() override {
    // The music is shut down while this fixture still holds the module. The module name is then
    // put back for later tests, and the base fixture goes last, in the reverse order of SetUp.
    g_Bgm.UnInit();
    SetVoxModuleName("Vox.dll");
    FreeLibrary(m_hFake);
    MainWindowTest::TearDown();
  }
  // Copies the journal into a string before resetting it, so each call returns what happened since
  // the previous one.
  std::string Take() {
    std::string journal = m_pJournal();
    m_pReset(0);
    return journal;
  }

  HMODULE m_hFake = nullptr;
  const char* (*m_pJournal)() = nullptr;
  void (*m_pReset)(int) = nullptr;
  BgmOggName m_Ogg[kGameBgmSlots];
  BgmMidiName m_Midi[kGameBgmSlots];
};

// The world map and the story menu share their music. Request 1 keeps it playing when the scene
// changes between 1 and 2, but starts it again when the world map is reached from scene 3,
// although the file is the same.
TEST_F(MusicRequestTest, TheTableAndItsForceRule) {
  CreateDirectoryA("bgm", nullptr);
  for (int i = 0; i < 5; ++i) test::WriteFileBytes("bgm\\m" + std::to_string(i) + ".ogg", {1});
  struct Case {
    const char* name;
    WPARAM request;
    // Selects the music for request 4 only; the other cases pass 0.
    LPARAM number;
    int current, previous;
    bool plays;       // a new start of the music
    const char* file;
  } cases[] = {
      {"title", 0, 0, 0, 0, true, "bgm\\m1.ogg"},
      {"world map from the title", 1, 0, 1, 0, true, "bgm\\m2.ogg"},
      {"story menu from the world map keeps the music", 1, 0, 2, 1, false, nullptr},
      {"world map from the story menu keeps it", 1, 0, 1, 2, false, nullptr},
      {"world map again from the stage select restarts", 1, 0, 1, 3, true, "bgm\\m2.ogg"},
      {"stage select", 2, 0, 3, 0, true, "bgm\\m3.ogg"},
      {"options", 3, 0, 5, 0, true, "bgm\\m4.ogg"},
      {"stage music 2", 4, 2, 4, 3, true, "bgm\\m2.ogg"},
      {"subcode 9 does nothing", 9, 0, 4, 3, false, nullptr},
  };
  for (const Case& c : cases) {
    g_FrameDriver.m_nCurrentScene = c.current;
    g_FrameDriver.m_nPreviousScene = c.previous;
    SendMessageA(m_hWnd, kRequestBgm, c.request, c.number);
    const std::string journal = Take();
    EXPECT_EQ(c.plays, journal.find("Play#") != std::string::npos) << c.name << "\n" << journal;
    if (c.file) {
      EXPECT_NE(std::string::npos, journal.find(c.file)) << c.name << "\n" << journal;
    }
  }
  // Left by the "stage music 2" case; the unknown subcode 9 after it must not change it.
  EXPECT_EQ(2, g_StageBgmNo);
  EXPECT_EQ(0, Drain());

  SendMessageA(m_hWnd, kRequestBgm, 4, 0);
  EXPECT_EQ(0, g_StageBgmNo);
  const std::string stop = Take();
  EXPECT_EQ(std::string::npos, stop.find("Play#")) << stop;
  EXPECT_NE(std::string::npos, stop.find("Stop#")) << "stage music 0 stops all music\n" << stop;

  // The database was filled with five entries, 0 to 4, so 9 is out of range.
  SendMessageA(m_hWnd, kRequestBgm, 4, 9);
  EXPECT_EQ(1, Drain()) << "a BGM number outside the database closes the program";
}

// A frame's hand-over with its music request: the sounds around it guarded as request 1029
// guards its entry, the music served as request 1030's stage music is. The worker that handed it
// over goes on while the music starts: its start here lasts until the worker has gone on (a
// start that made it wait would last 5 s, and the journal would say so).
TEST_F(MusicRequestTest, AFramesMusicIsServedWithItsSoundsAndTheWorkerGoesOnWhileItStarts) {
  CreateDirectoryA("bgm", nullptr);
  for (int i = 0; i < 5; ++i) test::WriteFileBytes("bgm\\m" + std::to_string(i) + ".ogg", {1});
  test::TempDir logDir;
  InitReportLog(logDir.File("Report.txt").c_str());
  g_SoundSets.assign(17, DSSOUNDDATA{});
  g_FrameDriver.m_nCurrentScene = 4;
  const struct {
    const char* name;
    std::vector<int> sounds;
    // musicAt is the number of sounds that come before the music: with {0, 16} and 1, sound 0 is
    // first, then the music, then sound 16. -1 stands for no music.
    int musicAt, music;
    int closes;         // a bad entry closes the program
    const char* file;   // the music started, or none
  } cases[] = {
      {"music among the sounds", {0, 16}, 1, 2, 0, "bgm\\m2.ogg"},
      {"a bad entry after the music", {0, 17}, 1, 3, 1, "bgm\\m3.ogg"},
      {"a bad entry before it", {17}, 1, 4, 1, "bgm\\m4.ogg"},
      {"music 0 stops it", {0}, 0, 0, 0, nullptr},
      {"no music", {16}, -1, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No case asks for music 9, so finding it afterwards proves that a frame without music left
    // the number alone.
    g_StageBgmNo = 9;
    const cFrameHandOver frame{c.sounds.data(), static_cast<int32_t>(c.sounds.size()), c.musicAt, c.music};
    SendMessageA(m_hWnd, kRequestFrameSounds, c.sounds.size(), reinterpret_cast<LPARAM>(&frame));
    EXPECT_EQ(c.closes, Drain());
    const std::string journal = Take();
    // A bad sound does not hold back the music: the case with entry 17 ahead of it still expects
    // its file to start, besides the one close.
    EXPECT_EQ(c.file != nullptr, journal.find("Play#") != std::string::npos) << journal;
    if (c.file) {
      EXPECT_NE(std::string::npos, journal.find(c.file)) << journal;
    }
    EXPECT_EQ(c.musicAt >= 0 ? c.music : 9, g_StageBgmNo);
  }

  // From a worker, as the play hands it over.
  const HANDLE wentOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const auto hold = reinterpret_cast<void (*)(HANDLE)>(reinterpret_cast<void*>(GetProcAddress(m_hFake, "FakeVoxHoldPlay")));
  ASSERT_NE(nullptr, hold);
  // From here a start of music blocks inside the module until the event is set.
  hold(wentOn);
  std::atomic<bool> done{false};
  const HWND window = m_hWnd;
  std::thread worker([&] {
    const int sounds[] = {16};
    // The frame and its sounds are locals of the worker, so the window procedure may not read them
    // once it has let the worker go on.
    const cFrameHandOver frame{sounds, 1, 0, 1};
    SendMessageA(window, kRequestFrameSounds, 1, reinterpret_cast<LPARAM>(&frame));
    // Reached only after SendMessageA has returned. If the procedure replied only after starting
    // the music, the start would wait for this event and the event for the start, until the time
    // limit ran out.
    SetEvent(wentOn);
    done = true;
  });
  MSG msg;
  while (!done) {
    // PeekMessageA also delivers messages sent by other threads, even when it returns nothing
    // itself. Joining the worker without this loop would hang, as its SendMessageA would not be
    // served.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(1);
  }
  worker.join();
  const std::string journal = Take();
  EXPECT_NE(std::string::npos, journal.find("bgm\\m1.ogg")) << journal;
  EXPECT_NE(std::string::npos, journal.find("PlayReleased")) << journal;
  EXPECT_EQ(1, g_StageBgmNo);
  CloseHandle(wentOn);
  g_SoundSets.clear();
  g_StageBgmNo = 0;
}

// Worker threads that count while they run.
std::atomic<int> s_Counts[4];

// Peeking before the first increment gives the thread its message queue, so a counter above 0
// proves that a posted WM_QUIT can arrive. The exit code 5 marks a thread that ended by itself.
unsigned __stdcall Count(void* slot) {
  std::atomic<int>& counter = *static_cast<std::atomic<int>*>(slot);
  MSG msg;
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) return 5;
    ++counter;
    Sleep(1);
  }
}

// The order matches the slots of s_Counts, so thPause is 1 in the tests that use it alone.
cThread* const kWorkers[] = {&thGame, &thPause, &thRanking, &thLoad};

TEST_F(MainWindowTest, NameEntrySuspendsTheFourWorkers) {
  for (int i = 0; i < 4; ++i) {
    s_Counts[i] = 0;
    ASSERT_EQ(1, kWorkers[i]->Start(Count, &s_Counts[i]));
  }
  // Each worker must be counting before the dialog starts, or a thread that had not run yet would
  // pass for a suspended one.
  for (auto& c : s_Counts)
    while (c == 0) Sleep(1);
  static bool s_Still = false;
  MainWindowHooks hooks;
  hooks.runNameEntry = [](HWND) {
    int before[4];
    for (int i = 0; i < 4; ++i) before[i] = s_Counts[i];
    // Running workers add about one per pass of a 1 ms sleep, so 60 ms is long enough for a
    // counter to move if its thread was not suspended.
    Sleep(60);
    s_Still = true;
    for (int i = 0; i < 4; ++i) s_Still = s_Still && before[i] == s_Counts[i];
  };
  SetMainWindowHooks(hooks);
  g_bNameEntryDone = 0;
  SendMessageA(m_hWnd, kRequestNameEntry, 0, 0);
  EXPECT_TRUE(s_Still) << "no worker ran during the dialog";
  EXPECT_EQ(1, g_bNameEntryDone);
  int after[4];
  for (int i = 0; i < 4; ++i) after[i] = s_Counts[i];
  // Resumed, each counts again (on a loaded machine a thread may wait a while for its turn).
  const DWORD resumed = GetTickCount();
  // The ten seconds are shared by all four workers. The unsigned subtraction stays right even if
  // the tick count wraps in between.
  for (int i = 0; i < 4; ++i) {
    while (s_Counts[i] == after[i] && GetTickCount() - resumed < 10000) Sleep(10);
    EXPECT_GT(s_Counts[i], after[i]) << "worker " << i << " resumed";
  }
  // Count loops until it receives WM_QUIT, so the workers have to be ended here before another
  // test starts the same thread objects.
  thPause.Exit();
  thRanking.Exit();
  thGame.Exit();
  thLoad.Exit();
}

TEST_F(MainWindowTest, CloseDuringAPauseOnlyArmsTheStagesQuitFlag) {
  cStageScene stage;
  g_pStageScene = &stage;
  s_Counts[1] = 0;
  ASSERT_EQ(1, thPause.Start(Count, &s_Counts[1]));
  while (s_Counts[1] == 0) Sleep(1);  // its queue exists
  HANDLE pause = nullptr;
  // A handle of the test's own keeps the exit code readable whatever thPause does with its handle
  // when the thread ends.
  DuplicateHandle(GetCurrentProcess(), thPause.m_hThread, GetCurrentProcess(), &pause, 0, FALSE, DUPLICATE_SAME_ACCESS);
  SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(1, stage.m_bQuit);
  EXPECT_TRUE(IsWindow(m_hWnd)) << "the window stays";
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pause, 2000)) << "the pause loop was told to quit";
  DWORD code = 0;
  GetExitCodeThread(pause, &code);
  // 5 shows that the loop left through WM_QUIT and was not terminated.
  EXPECT_EQ(5u, code);
  CloseHandle(pause);
  thPause.Wait();  // the game thread's wait for the pause loop

  SendMessageA(m_hWnd, WM_CLOSE, 0, 0);  // the stage's second close
  EXPECT_FALSE(IsWindow(m_hWnd));
  EXPECT_EQ(nullptr, g_hGameWnd);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The stage is a local of this test, so the global pointer must not outlive it.
  g_pStageScene = nullptr;
}

// A close before the start is done is kept for its end: the window and the start's boxes stay.
TEST_F(MainWindowTest, ACloseDuringTheStartIsKeptForItsEnd) {
  test::TempDir logDir(true);
  ASSERT_EQ(1, InitReportLog(logDir.File("Report.txt").c_str()));
  g_bInitDone = 0;
  SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
  SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(m_hWnd));
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // Two closes were sent but one line is expected: a repeated close during the start is not
  // reported again.
  EXPECT_EQ(std::vector<std::string>{"A close asked during the start waits for its end"},
            test::ReadLines(logDir.File("Report.txt")));
  EXPECT_TRUE(TakeCloseKeptDuringStart());
  EXPECT_FALSE(TakeCloseKeptDuringStart()) << "taken once";
  InitReportLog(nullptr);

  g_bInitDone = 1;
  SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(m_hWnd)) << "once the start is done a close closes";
  // A close that is carried out at once must not also leave a kept one behind.
  EXPECT_FALSE(TakeCloseKeptDuringStart());
}

// A worker that keeps sending requests to the main window.
unsigned __stdcall SendRequests(void* hwnd) {
  MSG msg;
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) return 5;
    // Blocks until the window's thread serves the message, and the worker cannot look for WM_QUIT
    // meanwhile. A close that merely waited for the thread would leave it stuck here.
    SendMessageA(static_cast<HWND>(hwnd), WM_USER + 200, 0, 0);
  }
}

// The close serves the requests of the workers it waits for, so none is terminated in the middle
// of one.
TEST_F(MainWindowTest, AWorkerBlockedInARequestEndsNormally) {
  ASSERT_EQ(1, thGame.Start(SendRequests, m_hWnd));
  HANDLE game = nullptr;
  DuplicateHandle(GetCurrentProcess(), thGame.m_hThread, GetCurrentProcess(), &game, 0, FALSE, DUPLICATE_SAME_ACCESS);
  // Gives the worker time to enter its first SendMessageA. This thread serves no messages while it
  // sleeps, so the worker is still blocked there when the close begins.
  Sleep(20);
  SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(m_hWnd));
  DWORD code = 0;
  // Read without waiting: the close must have seen the thread end already. A thread still running
  // would give STILL_ACTIVE (259) instead of 5.
  GetExitCodeThread(game, &code);
  EXPECT_EQ(5u, code) << "the worker ended by itself";
  CloseHandle(game);
}

}  // namespace
