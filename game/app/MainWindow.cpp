#include "game/app/MainWindow.h"

#include <ddraw.h>

#include <algorithm>
#include <vector>

#include "foundation/CheckedAt.h"
#include "foundation/FileDialogs.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/StageFileStart.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Display.h"
#include "game/model/SaveData.h"
#include "game/model/StageChecks.h"
#include "game/model/StageLoading.h"

int g_bActive = 0;
BYTE g_bInitDone = 0;

namespace {

MainWindowHooks s_Hooks;
bool s_bCloseKept = false;

constexpr int kNameSize = 260;
constexpr DWORD kWorkerEndMs = 5000;

cThread* const kWorkers[] = {&thGame, &thPause, &thRanking, &thLoad};

// Runs a file dialog in the display's dialog mode; 1 with the path in `name` when chosen, made
// relative to the program folder as the failure boxes name the files.
int AskForFile(HWND owner, char* name, const FileRequestTexts& t) {
  DDDialogMode(1);
  const int chosen = OpenFileDialog(owner, name, kNameSize, t.folder, t.title, t.filter, t.extension, 0, nullptr);
  DDDialogMode(0);
  if (chosen) MakeRelativePath(name);
  return chosen;
}

void OpenStageRequest(HWND hWnd) {
  char name[kNameSize] = {};
  if (!AskForFile(hWnd, name, StageRequestTexts(g_IniSettings.English))) {
    g_bFileRequestResult = 0;
  } else {
    // A file that cannot be played has been reported: the player stays on the title.
    g_bFileRequestResult = StartStageFile(name, 0) ? 1 : 0;
  }
  g_bFileRequestDone = 1;
}

void OpenReplayRequest(HWND hWnd) {
  char name[kNameSize] = {};
  if (!AskForFile(hWnd, name, ReplayRequestTexts(g_IniSettings.English))) {
    g_bFileRequestResult = 0;
  } else if (s_Hooks.loadReplay && !s_Hooks.loadReplay(name)) {
    // A replay that cannot be played has been reported: the player stays on the title.
    g_bFileRequestResult = 0;
  } else {
    g_StagePath = name;  // the current play file
    g_bFileRequestResult = 1;
  }
  g_bFileRequestDone = 1;
}

void SaveReplayRequest(WPARAM buffer) {
  char name[kNameSize] = {};
  const int chosen =
      s_Hooks.chooseReplaySavePath ? s_Hooks.chooseReplaySavePath(name, g_PlayState.m_strStageBase.c_str()) : 0;
  if (chosen) MakeRelativePath(name);  // named in its failure box as the loads name their files
  if (!chosen) {
    g_bFileRequestResult = 0;
  } else if (s_Hooks.saveReplay && !s_Hooks.saveReplay(buffer == 0 ? 0 : 1, name)) {
    // Reported; the play goes on (the file that stood there, if any, is left whole).
    RefusePlayFile("リプレイファイル %s の保存に失敗しました！", name);
    g_bFileRequestResult = 0;
  } else {
    g_bFileRequestResult = 1;
  }
  g_bFileRequestDone = 1;
}

void NameEntryRequest(HWND hWnd) {
  DDDialogMode(1);
  SuspendWorkerThreads();
  if (s_Hooks.runNameEntry) s_Hooks.runNameEntry(hWnd);
  DDDialogMode(0);
  ResumeWorkerThreads();
  g_bNameEntryDone = 1;
}

void BgmRequestOf(WPARAM request, LPARAM number) {
  if (request > kBgmRequestStage) return;
  const int slot = static_cast<int>(request);
  int bgm = 0;
  int loop = 0;
  if (slot == kBgmRequestStage) {
    bgm = static_cast<int>(number);
    g_StageBgmNo = bgm;
    loop = g_StageBgmLoop;
  } else {
    bgm = CheckedAt(g_SystemData.m_nnBgm, slot);
    loop = CheckedAt(g_SystemData.m_bbBgmLoop, slot);
  }
  g_Bgm.SetFile(slot, CheckedAt(g_Database.m_vBgm, bgm).m_strFile.c_str());
  const int force = BgmForce(slot, g_FrameDriver.m_nCurrentScene, g_FrameDriver.m_nPreviousScene);
  // What the request reads of the worker's state has been read: the worker goes on while the
  // music starts (a start may read and set up the file). A request it sends meanwhile is served
  // when this one is done, so none overtakes it.
  ReplyMessage(0);
  if (slot == kBgmRequestStage && number == 0) {
    g_Bgm.StopAll();
    return;
  }
  g_Bgm.Play(0, slot, loop, 0, force);
}

void PlaySoundEntry(int n) { DS_Play(&CheckedAt(g_SoundSets, n), 0); }

// The frame's sounds in order, its music request (as request 1030 with kBgmStageMusic) at its
// place among them.
void FrameHandOverRequest(const cFrameHandOver& frame) {
  const int count = std::max(frame.count, 0);
  const int before = frame.musicAt < 0 ? count : std::min(frame.musicAt, count);
  for (int i = 0; i < before; ++i) PlaySoundEntry(frame.sounds[i]);
  if (frame.musicAt < 0) return;
  // The hand-over is the worker's until the music request replies.
  const std::vector<int> after(frame.sounds + before, frame.sounds + count);
  BgmRequestOf(kBgmRequestStage, frame.music);
  for (int n : after) PlaySoundEntry(n);
}

// Asks a worker to end and serves the requests it sends to this thread meanwhile: a worker
// blocked in one would otherwise be waited for in vain and end terminated. What is left after
// `ms` is ended by cThread::Exit.
void LetWorkerEnd(cThread& worker, DWORD ms) {
  const DWORD start = GetTickCount();
  while (worker.m_hThread && WaitForSingleObject(worker.m_hThread, 0) == WAIT_TIMEOUT &&
         GetTickCount() - start < ms) {
    PostThreadMessageA(worker.m_dwThreadId, WM_QUIT, 0, 0);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    MsgWaitForMultipleObjects(1, &worker.m_hThread, FALSE, 1, QS_SENDMESSAGE);
  }
  worker.Exit();
}

void CloseRequest(HWND hWnd) {
  if (!g_bInitDone) {
    if (!s_bCloseKept) ReportLog("A close asked during the start waits for its end");
    s_bCloseKept = true;
    return;
  }
  if (thPause.m_hThread) {
    ErrorLog("WM_CLOSE thPause.m_hThread");
    if (g_pStageScene) g_pStageScene->m_bQuit = 1;
    PostThreadMessageA(thPause.m_dwThreadId, WM_QUIT, 0, 0);
    return;
  }
  ErrorLog("WM_CLOSE 成功！");
  g_Bgm.StopAll();
  // The loader is let finish its read: a thread ended in the middle of it could hold the heap.
  StopStageLoader();
  LetWorkerEnd(thPause, kWorkerEndMs);
  LetWorkerEnd(thRanking, kWorkerEndMs);
  ErrorLog("thPause.Exit()");
  LetWorkerEnd(thGame, kWorkerEndMs);
  ErrorLog("thGame.Exit()");
  DestroyWindow(hWnd);
}

void BlitBackBufferToWindow() {
  IDirectDrawSurface7* primary = PrimarySD.lpDD ? PrimarySD.lpDD->lpSurface : nullptr;
  IDirectDrawSurface7* back = BackBufferSD.lpDD ? BackBufferSD.lpDD->lpSurface : nullptr;
  if (primary && back) primary->Blt(&g_DDDisplay.rcClient, back, nullptr, DDBLT_WAIT, nullptr);
}

void SetPaletteAgain() {
  if (lpDDCon && PrimarySD.lpDD && PrimarySD.lpDD->lpSurface && lpDDPalette)
    PrimarySD.lpDD->lpSurface->SetPalette(lpDDPalette);
}

// The editor reads a notice only when its sender is a window of the game it launched.
void NotifyEditor(HWND sender, ULONG_PTR code, int payload) {
  if (!g_bLaunchedByEditor || !sender) return;
  HWND editor = FindWindowA("Tarvix_Editor", "Tarvix");
  if (!editor) return;
  int32_t value = payload;
  COPYDATASTRUCT data = {};
  data.dwData = code;
  data.cbData = sizeof value;
  data.lpData = &value;
  SendMessageA(editor, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data));
}

}  // namespace

void SetMainWindowHooks(const MainWindowHooks& hooks) { s_Hooks = hooks; }

bool TakeCloseKeptDuringStart() {
  const bool kept = s_bCloseKept;
  s_bCloseKept = false;
  return kept;
}

FileRequestTexts StageRequestTexts(int english) {
  return {"data\\stgq\\", english ? "Load stage file" : "ステージファイルの読み込み",
          "StageFile ( *.stgq_*;*.rplq_* )\0*.stgq_*;*.rplq_*\0", "stgq_*;rplq_*"};
}

FileRequestTexts ReplayRequestTexts(int english) {
  return {"user_data\\rplq", english ? "Load replay file" : "リプレイファイルの読み込み",
          "ReplayFile ( *.rplq_* )\0*.rplq_*\0", "rplq_*"};
}

int BgmForce(int request, int current, int previous) {
  if (request != kBgmRequestWorldMap) return 1;
  const bool between = (current == kSceneWorldMap && previous == kSceneStoryMenu) ||
                       (current == kSceneStoryMenu && previous == kSceneWorldMap);
  return between ? 0 : 1;
}

void SuspendWorkerThreads() {
  for (cThread* t : kWorkers) t->Suspend();
}

void ResumeWorkerThreads() {
  for (cThread* t : kWorkers) t->Resume();
}

void NotifyEditorStart() { NotifyEditor(g_GameWindow.m_hWnd, kEditorStarted, 1); }
void NotifyEditorEnd(int result) { NotifyEditor(g_GameWindow.m_hWnd, kEditorEnded, result); }

int RunMainMessageLoop() {
  MSG msg = {};
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else if (!g_bActive) {
      WaitMessage();
    }
    // Up to 1 ms between polls, but a message (a worker's request sent to this window: the
    // sounds of every frame) ends the wait at once: a sleep on a busy machine wakes many ms
    // late, and the sender waits for it.
    MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  return static_cast<int>(msg.wParam);
}

LRESULT CALLBACK GameWindowClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_GameWindow.OnMessage(hWnd, message, wParam, lParam);
}

LRESULT MainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_GameWindow.m_hWnd = hWnd;
  g_GameWindow.UpdateMouse(0, kMouseAll);
  switch (message) {
    case WM_CREATE:
      g_GameWindow.m_bInitialised = 1;
      return 0;
    case WM_DESTROY:
      ErrorLog("WM_DESTROY");
      // The window still exists during its WM_DESTROY: the notice names it as its sender.
      NotifyEditorEnd(1);
      g_GameWindow.m_hWnd = nullptr;
      g_hGameWnd = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_MOVE: {
      RECT rc;
      ::GetClientRect(hWnd, &rc);
      POINT corners[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
      ClientToScreen(hWnd, &corners[0]);
      ClientToScreen(hWnd, &corners[1]);
      g_DDDisplay.rcClient = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
      return 0;
    }
    case WM_SIZE:
      g_GameWindow.UpdateLayout();
      if (g_GameWindow.m_hToolbar) SendMessageA(g_GameWindow.m_hToolbar, WM_SIZE, wParam, lParam);
      return 0;
    case WM_PAINT:
      if (lpDDCon) {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        if (g_bInitDone == 1) BlitBackBufferToWindow();
        EndPaint(hWnd, &ps);
      } else {
        // The frame loop presents every frame; the request is only acknowledged.
        ValidateRect(hWnd, nullptr);
      }
      return 0;
    case WM_CLOSE:
      CloseRequest(hWnd);
      return 0;
    case WM_ACTIVATEAPP:
      g_bActive = static_cast<int>(wParam);
      return 0;
    case WM_GETMINMAXINFO:
      g_GameWindow.GetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostMessageA(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      return 0;
    case WM_PALETTECHANGED:
      if (reinterpret_cast<HWND>(wParam) == hWnd) return 0;
      SetPaletteAgain();
      return 0;
    case WM_QUERYNEWPALETTE:
      SetPaletteAgain();
      return 0;
    case kRequestNameEntry:
      NameEntryRequest(hWnd);
      return 0;
    case kRequestOpenStage:
      OpenStageRequest(hWnd);
      return 0;
    case kRequestOpenReplay:
      OpenReplayRequest(hWnd);
      return 0;
    case kRequestSaveReplay:
      SaveReplayRequest(wParam);
      return 0;
    case kRequestSound:
      PlaySoundEntry(static_cast<int>(wParam));
      return 0;
    case kRequestFrameSounds:
      FrameHandOverRequest(*reinterpret_cast<const cFrameHandOver*>(lParam));
      return 0;
    case kRequestBgm:
      BgmRequestOf(wParam, lParam);
      return 0;
    case kRequestRestore:
      DDRestoreSurface();
      return 0;
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}
