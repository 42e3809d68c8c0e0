/*
 * Ends an already running copy of the program found by its window class. The process behind the
 * window must run the same executable before it is sent anything; it then gets a chance to close
 * by itself before it is terminated.
 */
#include "game/app/SecondStart.h"

#include "foundation/ReportLog.h"

namespace {

bool ProcessImage(HANDLE process, char* path, DWORD size) {
  DWORD length = size;
  return QueryFullProcessImageNameA(process, 0, path, &length) != 0;
}

}  // namespace

// Both paths are made absolute first, so a relative and a full spelling of one file match. A path
// that cannot be resolved counts as different.
int SameExecutable(const char* a, const char* b) {
  char fullA[MAX_PATH];
  char fullB[MAX_PATH];
  if (!GetFullPathNameA(a, MAX_PATH, fullA, nullptr) || !GetFullPathNameA(b, MAX_PATH, fullB, nullptr)) return 0;
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fullA, -1, fullB, -1) == CSTR_EQUAL ? 1 : 0;
}

EndCopyResult EndRunningCopy(const char* className, DWORD closeWaitMs) {
  HWND window = FindWindowA(className, nullptr);
  if (!window) return EndCopyResult::NoWindow;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
  if (!process) return EndCopyResult::Failed;
  char theirs[MAX_PATH] = {};
  char ours[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, ours, sizeof ours);
  if (!ProcessImage(process, theirs, sizeof theirs) || !SameExecutable(theirs, ours)) {
    ReportLog("二重起動: %s は終了しません", theirs);
    CloseHandle(process);
    return EndCopyResult::Failed;
  }
  PostMessageA(window, WM_CLOSE, 0, 0);
  // The post returns at once, so this wait is the time the copy has to shut down.
  if (WaitForSingleObject(process, closeWaitMs) != WAIT_OBJECT_0) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 500);
  }
  CloseHandle(process);
  return EndCopyResult::Ended;
}
