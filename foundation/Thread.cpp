#include "foundation/Thread.h"

#include <process.h>

#include <atomic>
#include <cstdlib>

#include "foundation/ReportLog.h"

namespace {

std::atomic<bool> s_bProgramEnding{false};

// Registered when the first thread starts, which is after every program-wide object has been
// made: the exit handlers run in reverse order of registration, so this one runs before the
// destructors of those objects.
void MarkProgramEnding() { s_bProgramEnding = true; }

void RegisterEndMarker() {
  static const bool registered = std::atexit(MarkProgramEnding) == 0;
  (void)registered;
}

// Waits up to `ms` for the thread while serving sent messages (posted ones stay queued for the
// caller's own loop); WM_QUIT is posted again on every turn, as a thread may make its queue late.
bool WaitServingSentMessages(HANDLE thread, DWORD threadId, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, 1, QS_SENDMESSAGE);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken == WAIT_FAILED) return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    if (woken == WAIT_OBJECT_0 + 1) {
      MSG msg;
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    if (GetTickCount() - start >= ms) return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    PostThreadMessageA(threadId, WM_QUIT, 0, 0);
  }
}

}  // namespace

bool IsProgramEnding() { return s_bProgramEnding; }

int cThread::Start(Procedure procedure, void* argument) {
  RegisterEndMarker();
  unsigned id = 0;
  uintptr_t handle = _beginthreadex(nullptr, 0, procedure, argument, 0, &id);
  if (handle == 0) return 0;
  m_dwThreadId = id;
  m_hThread = reinterpret_cast<HANDLE>(handle);
  return 1;
}

void cThread::Wait() {
  if (!m_hThread) return;
  while (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT) Sleep(1);
  CloseHandle(m_hThread);
  m_hThread = nullptr;
}

int cThread::Suspend() {
  if (!m_hThread) return 1;
  return SuspendThread(m_hThread) != static_cast<DWORD>(-1) ? 1 : 0;
}

int cThread::Resume() {
  if (!m_hThread) return 1;
  return ResumeThread(m_hThread) != static_cast<DWORD>(-1) ? 1 : 0;
}

bool cThread::Exit() {
  if (!m_hThread) return true;
  // A suspended thread must run to see its quit message: resume until it counts no suspension.
  for (int i = 0; i < 1000; ++i) {
    DWORD previous = ResumeThread(m_hThread);
    if (previous == static_cast<DWORD>(-1) || previous <= 1) break;
  }
  ErrorLog("Exit A");
  PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
  ErrorLog("Exit B");
  ErrorLog("Exit C");
  const bool ending = IsProgramEnding();
  const bool ended = WaitServingSentMessages(m_hThread, m_dwThreadId, ending ? kExitWaitAtEndMs : kExitWaitMs);
  if (!ended) {
    if (ending) {
      ReportLog("Thread %u did not end; left to the end of the program", static_cast<unsigned>(m_dwThreadId));
    } else {
      ReportLog("Thread %u did not end; terminated", static_cast<unsigned>(m_dwThreadId));
      TerminateThread(m_hThread, 0);
      WaitForSingleObject(m_hThread, INFINITE);
    }
  }
  ErrorLog("Exit D");
  CloseHandle(m_hThread);
  m_hThread = nullptr;
  ErrorLog("Exit E");
  return ended;
}
