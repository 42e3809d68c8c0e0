// The game program's entry: one running copy, the report log, the 640 x 480 main window,
// start-up, the game thread and the message pump, then shutdown.
#include <windows.h>

#include "foundation/MessageBoxes.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"
#include "foundation/SystemReport.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/GameScenes.h"
#include "game/app/GameStartup.h"
#include "game/app/MainWindow.h"
#include "game/app/NameEntryDialog.h"
#include "game/app/ReplayRequests.h"
#include "game/app/SecondStart.h"
#include "game/app/StartSteps.h"
#include "model/ProjectPaths.h"

namespace {

constexpr const char* kClassName = "Tarvix";
constexpr const char* kSecondStartCaption = "二重起動";
constexpr DWORD kCopyCloseWaitMs = 3000;

// The body of thGame: one frame after another while the program is active.
unsigned __stdcall GameLoop(void*) {
  for (;;) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ErrorLog("GameLoop WM_QUIT!");
        return 1;
      }
      continue;
    }
    if (!g_bActive) {
      Sleep(1);
      continue;
    }
    if (!g_FrameDriver.Step()) {
      PostMessageA(g_hGameWnd, WM_CLOSE, 0, 0);
      return 1;
    }
  }
}

void CloseMutex(HANDLE mutex) {
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

// Starts thGame and hands it its first message; 0 when the thread cannot start or ends before
// taking the message.
int StartGameThread() {
  if (!thGame.Start(GameLoop, nullptr)) return 0;
  while (!PostThreadMessageA(thGame.m_dwThreadId, WM_APP, 0, 0)) {
    if (WaitForSingleObject(thGame.m_hThread, 0) == WAIT_OBJECT_0) return 0;
    Sleep(1);
  }
  return 1;
}

// A start that ends before its window runs: without its main window, one box and one log line
// (ReportFailedStart), the mutex released, exit code 0.
int EndStartEarly(HANDLE mutex) {
  ReportFailedStart();
  CloseMutex(mutex);
  return 0;
}

// A failed start-up: its box and log line, everything released, the editor told, exit code 0.
int FailStart(HANDLE mutex) {
  ReportFailedStart();
  UnInitGame();
  NotifyEditorEnd(0);
  CloseMutex(mutex);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  g_bLaunchedByEditor = showCommand == SW_SHOW ? 1 : 0;

  // 3: one running copy, checked before the logs start (1-2): a second start that is answered No
  // touches no file of the running copy.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "ゲーム");
  // Whether this start is the only copy: then no save of another copy is under way.
  bool soleCopy = mutex != nullptr;
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    const int answer =
        MesBox("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?",
               kSecondStartCaption, MB_YESNO);
    if (answer != IDYES) {
      CloseMutex(mutex);
      return 0;
    }
    const EndCopyResult ended = EndRunningCopy(kClassName, kCopyCloseWaitMs);
    if (ended == EndCopyResult::Failed) {
      MesBox("プログラムの終了に失敗しました。", kSecondStartCaption, MB_OK);
      CloseMutex(mutex);
      return 0;
    }
    // A copy without a window may still be starting or ending: its files are left alone.
    soleCopy = ended == EndCopyResult::Ended;
  }
  // From here on, a start that cannot go on says so in one box and one report-log line.
  BeginStartSteps();
  SetStartStep("レポートログの作成");
  if (!StartProgramLogs("EC_Game.txt", "Report_Game.txt")) return EndStartEarly(mutex);
  // A database save that a killed editor left half done is finished, or undone, at the start of
  // the database load (InitGame), under the set's lock. The temporaries that saves of an earlier
  // run left in the player's folders:
  if (soleCopy) RemoveStaleTemporaries(g_GameSaveFolders);

  // 4: the window class.
  SetStartStep("ウインドウクラスの登録");
  cGameWindow::SetMessageProc(MainWndProc);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = GameWindowClassProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
  wc.hIconSm = wc.hIcon;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kClassName;
  if (!RegisterClassExA(&wc)) {
    ReportLog("RegisterClassEx : %lu", GetLastError());
    return EndStartEarly(mutex);
  }

  // 5-7: the hidden window, centred.
  SetStartStep("ウインドウの作成");
  g_GameWindow.m_hInstance = instance;
  g_GameWindow.SetLayout(640, 480, 640, 480, 640, 480, WS_POPUPWINDOW | WS_DLGFRAME | WS_MINIMIZEBOX, 0, 0,
                         kNoStatusBar, 0, 0);
  g_GameWindow.m_nX = 100;
  g_GameWindow.m_nY = 100;
  if (!g_GameWindow.CreateTopWindow(kClassName, "")) {
    ErrorBox("ウインドウが生成出来ません！");
    return EndStartEarly(mutex);
  }
  ErrorLog("G");
  g_GameWindow.CenterOnDesktop();

  // 8-10
  RegisterGameScenes();
  MainWindowHooks hooks;
  hooks.runNameEntry = RunNameEntryDialog;
  hooks.loadReplay = LoadReplayFile;
  hooks.chooseReplaySavePath = ChooseReplaySavePath;
  hooks.saveReplay = SaveReplayBuffer;
  SetMainWindowHooks(hooks);
  NotifyEditorStart();
  ErrorLog("H");
  if (!InitGame(commandLine, showCommand)) return FailStart(mutex);
  // A fatal error's close asked during the start (an ErrorLog and a close, as a font's surface
  // that cannot be made) ends it as a failure.
  if (StartCloseAsked()) return FailStart(mutex);
  ErrorLog("I");
  SetStartStep("ゲームスレッドの開始");
  g_bInitDone = 1;
  if (!StartGameThread()) {
    ReportLog("thGame を開始できません");
    return FailStart(mutex);
  }
  ErrorLog("J");
  EndStartSteps();
  // A close asked from outside during the start (the close box, Esc, a second start) closes now.
  if (TakeCloseKeptDuringStart()) PostMessageA(g_GameWindow.m_hWnd, WM_CLOSE, 0, 0);

  // 11: the pump.
  const int exitCode = RunMainMessageLoop();

  // 12
  UnInitGame();
  ErrorLog("UnInitGame後");
  CloseMutex(mutex);
  ErrorLog("ReleaseMutex後");
  return exitCode;
}
