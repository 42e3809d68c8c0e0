// The running test play: the game program started by the editor, watched until it reports its
// end (WM_COPYDATA to the application window) or its process ends without a word (a crash, a
// kill). The busy flag itself is g_bTestPlayBusy (editor/framework/EditorState.h).
#pragma once

#include <windows.h>

#include <string>

// The application window's timer that watches the launched game while a test play runs.
constexpr UINT_PTR kTestPlayWatchTimer = 0x7E57;
constexpr UINT kTestPlayWatchMs = 250;
// Requests within this time of the last launch are ignored without a word.
constexpr DWORD kTestPlayQuietMs = 3000;

struct cTestPlay {
  DWORD m_dwLastLaunch = 0;  // the system timer at the last launch
  HANDLE m_hProcess = nullptr;  // the launched game while it is watched
  DWORD m_dwProcessId = 0;
  // The game's end notice came while a stage was being read: the end waits for the read.
  int m_bEndNoticed = 0;
};
extern cTestPlay g_TestPlay;

// The command line of a launch: the quoted program, then for a stage test play a space and the
// stage path as the whole rest (the game takes its command tail as the stage path).
std::string TestPlayCommandLine(const char* program, const char* stagePath);
// Starts the game program (an .exe only, no shell verb or file association) with SW_SHOW, which
// tells the game that the editor started it, and keeps its process. 1 when started.
int LaunchTestPlay(const char* program, const char* stagePath);
// Whether a WM_COPYDATA is a notice of the running test play: only while one runs, a 4-byte
// payload that is there, and a sender that is a window of the launched process.
bool IsTestPlayNotice(HWND sender, const COPYDATASTRUCT* data);
// Whether the launched game's process has ended (also when there is none to watch).
bool TestPlayProcessEnded();
// Takes a WM_COPYDATA to the application window: true when it is the running test play's end
// notice and the test play is to end now. A notice that comes while a stage is read (inside the
// read's message wait) is kept: the watch timer ends the test play once the read is over.
bool TakeTestPlayNotice(HWND sender, const COPYDATASTRUCT* data);
// Whether the running test play is to end now: its end was noticed or its process ended, and no
// stage is being read (the end rebuilds the undo history from the stage the read fills).
bool TestPlayEndDue();
// The launched process is no longer watched.
void ReleaseTestPlayProcess();
