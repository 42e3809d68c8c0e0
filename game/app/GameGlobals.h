// Program-wide state of the game program: the main window, the requests the worker threads send
// it, and the flags they wait on.
#pragma once

#include <windows.h>

// g_bLaunchedByEditor: 1 when the editor's test play started the game (it shows its window with
// SW_SHOW); the records read it, so it lives with them.
#include "editor/model/BuildFlavour.h"
#include "foundation/CheckedAt.h"

// The main window as every part of the game addresses it: the window fatal errors close.
inline HWND& g_hGameWnd = g_hMainWnd;

// Requests sent to the main window (SendMessage) by the worker threads.
enum MainWndRequest : UINT {
  kRequestNameEntry = WM_USER + 1,   // 1025
  kRequestOpenStage = WM_USER + 2,   // 1026: open a stage or replay file and start it
  kRequestOpenReplay = WM_USER + 3,  // 1027
  kRequestSaveReplay = WM_USER + 4,  // 1028: wParam 0 or 1, the replay buffer
  kRequestSound = WM_USER + 5,       // 1029: wParam the sound-set index
  kRequestBgm = WM_USER + 6,         // 1030: wParam a BgmRequest
  kRequestRestoreDevice = WM_USER + 100,  // 1124
};

// Subcodes of the music request.
enum BgmRequest { kBgmRequestTitle = 0, kBgmRequestWorldMap = 1, kBgmRequestStageSelect = 2, kBgmRequestOptions = 3,
                  kBgmRequestStage = 4 };

// The codes of the test-play link (the dwData of WM_COPYDATA to the editor).
enum EditorNotify { kEditorEnded = 0, kEditorStarted = 1 };

extern int g_bActive;               // the program is the active application
extern BYTE g_bInitDone;            // start-up succeeded
extern volatile int g_bNameEntryDone;
extern volatile int g_bFileRequestDone;
extern volatile int g_bFileRequestResult;
extern int g_StageBgmNo;            // the BGM number of the last stage-music request
extern int g_StageBgmLoop;          // loop flag of the stage-music request
extern int g_bStageTestPlay;        // a one-stage test play started at start-up runs
