// The program's main window and the one way it is closed after a fatal error.
//
// A fatal error can be found on any thread (a bad index while a worker reads a stage file, a
// device failure on the game thread), but a window can only be destroyed by the thread that
// made it, and a close posted to it can meet a loop that takes messages without dispatching
// them. So every fatal close goes through CloseMainWindow: on the window's own thread it acts at
// once; from any other thread it is posted to a small relay window of the UI thread, which then
// acts there. Loops that take messages without dispatching them keep such requests for their
// owner (IsMainWindowCloseRequest) and post them again when they are done.
#pragma once

#include <windows.h>

#include "foundation/CheckedAt.h"

// The window that fatal errors close: the game's main window, or the editor's hidden
// application window.
extern HWND g_hMainWnd;

// The close sink of both programs: Destroy destroys the main window, Post posts WM_CLOSE to it
// (the window closes through its normal close path). Called on another thread than the one
// that owns the relay, the request is handed to that thread (several requests before it has
// acted make one close). Nothing happens while there is no main window.
void CloseMainWindow(BadIndexClose how);
// How many times CloseMainWindow has been asked to close the main window since the program
// started: closes the program asks for itself after a fatal error, told apart from a WM_CLOSE
// from outside (the close box, Esc, a second start).
int ProgramCloseRequests();
// The close of every fatal error outside CheckedAt: CloseMainWindow(BadIndexClose::Post).
void PostMainWindowClose();

// Each program calls this on its UI thread at start-up: the relay is made on the calling thread
// and CloseMainWindow becomes the sink of ReportBadIndex. Calling it again moves the relay.
void InstallMainWindowClose();
// Removes the relay (before the UI thread ends); requests from other threads then post WM_CLOSE.
void RemoveMainWindowClose();

// True for a message that asks to close the main window: a relayed request, or WM_CLOSE to the
// main window.
bool IsMainWindowCloseRequest(const MSG& msg);
