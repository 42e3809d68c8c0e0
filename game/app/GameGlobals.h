// Program-wide state of the game program: the main window, the requests the worker threads send
// it, and the flags they wait on.
#pragma once

#include <windows.h>

// g_bLaunchedByEditor: 1 when the editor's test play started the game (it shows its window with
// SW_SHOW); the records read it, so it lives with them.
#include "foundation/CheckedAt.h"
#include "foundation/MainWindow.h"
#include "model/BuildFlavour.h"
// The requests the worker threads send the main window, their done and result flags and the
// stage music's number and loop switch are the runtime's.
#include "game/runtime/play/MainRequests.h"

// The main window as every part of the game addresses it: the window fatal errors close.
inline HWND& g_hGameWnd = g_hMainWnd;

// Subcodes of the music request.
enum BgmRequest { kBgmRequestTitle = 0, kBgmRequestWorldMap = 1, kBgmRequestStageSelect = 2, kBgmRequestOptions = 3,
                  kBgmRequestStage = 4 };

// The codes of the test-play link (the dwData of WM_COPYDATA to the editor).
enum EditorNotify { kEditorEnded = 0, kEditorStarted = 1 };

extern int g_bActive;               // the program is the active application
extern BYTE g_bInitDone;            // start-up succeeded
extern int g_bStageTestPlay;        // a one-stage test play started at start-up runs
