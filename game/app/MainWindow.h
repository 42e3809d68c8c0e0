// The game's main window procedure: window messages, the close sequence, and the requests the
// worker threads send to have window, dialog, file, sound and music work done on the main thread.
#pragma once

#include <windows.h>

// What other parts of the game plug into the requests: the name-entry dialog (1025) and the
// replay files (1027, 1028). Without a hook the request only reports itself done (1025) or
// leaves the chosen file unread (1027) or unwritten (1028).
struct MainWindowHooks {
  void (*runNameEntry)(HWND owner) = nullptr;
  int (*loadReplay)(const char* path) = nullptr;            // buffer 0 from the file; 0 on failure
  int (*chooseReplaySavePath)(char* path, const char* stageName) = nullptr;  // 0 when cancelled
  int (*saveReplay)(int buffer, const char* path) = nullptr;  // 0 on failure
};
void SetMainWindowHooks(const MainWindowHooks& hooks);

// WM_CLOSE before the start is done (g_bInitDone 0) closes nothing: it is kept for the end of
// the start (a report-log line says so), which takes it with TakeCloseKeptDuringStart. The
// start's boxes are owned by the window, and the loops that show them or wait for the stage
// file dispatch what comes meanwhile: a close then would end the start without a word.
LRESULT MainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Whether a close was kept; the kept close is forgotten.
bool TakeCloseKeptDuringStart();

// The main thread's message loop, until WM_QUIT (its wParam is returned): each message is
// translated and dispatched (the workers' requests are served as the loop takes its messages);
// while the program is in the background it first waits for a message; then it waits up to
// 1 ms, less when a message comes.
int RunMainMessageLoop();

// The class window procedure of "Tarvix": every message goes to g_GameWindow.
LRESULT CALLBACK GameWindowClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// cThread::Suspend / Resume on thGame, thPause, thRanking, thLoad in this order.
void SuspendWorkerThreads();
void ResumeWorkerThreads();

// The test-play link: WM_COPYDATA to the editor's window ("Tarvix_Editor", "Tarvix").
void NotifyEditorStart();
void NotifyEditorEnd(int result);

// The texts of the file requests; English when the English setting is on.
struct FileRequestTexts {
  const char* folder;
  const char* title;
  const char* filter;  // description and pattern, each ended by '\0'
  const char* extension;
};
FileRequestTexts StageRequestTexts(int english);
FileRequestTexts ReplayRequestTexts(int english);

// The music request's slot and force rule: force is 0 only for the world-map music when going
// between the world map and the story menu.
int BgmForce(int request, int currentScene, int previousScene);
