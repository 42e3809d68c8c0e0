// The editor's life: start-up (the project loaded, the windows made), the idle work of the
// message loop, and the shutdown that writes the editor's own files.
#pragma once

#include <windows.h>

// Registers the window class of the application window (Tarvix_Editor). 0 on failure.
int RegisterEditorClass(HINSTANCE instance);
// 1 when the editor may run, 0 when it must end (a box has said why, or the user declined).
int EditorInit();
// One pass of idle work; always 1.
int IdleProc();
void EditorShutdown();
// The message loop: messages through the modeless manager's filter, idle work while the
// application is active. Returns the exit code (WM_QUIT's wParam).
int RunMessageLoop();
