// A second start of the game while a copy runs: the running copy is asked to close (and ended
// if it does not) when it is this same program; another program's window is never touched.
#pragma once

#include <windows.h>

enum class EndCopyResult {
  NoWindow,  // no window of class "Tarvix": the new copy starts anyway
  Ended,     // the running copy ended
  Failed,    // it could not be ended (or the window belongs to another program)
};

// Finds the window of class `className`, checks that its process runs the same executable as
// this one, posts WM_CLOSE and waits up to `closeWaitMs`; only then ends the process (exit code
// 0) and waits up to 500 ms. The process is opened with the rights these steps need and no more.
EndCopyResult EndRunningCopy(const char* className, DWORD closeWaitMs);

// 1 when both paths name the same file (compared without case).
int SameExecutable(const char* a, const char* b);
