#include "foundation/Thread.h"

#include <process.h>

#include "foundation/ReportLog.h"

int cThread::Start(Procedure procedure, void* argument) {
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

void cThread::Exit() {
  if (!m_hThread) return;
  // A suspended thread must run to see its quit message: resume until it counts no suspension.
  for (int i = 0; i < 1000; ++i) {
    DWORD previous = ResumeThread(m_hThread);
    if (previous == static_cast<DWORD>(-1) || previous <= 1) break;
  }
  ErrorLog("Exit A");
  PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
  ErrorLog("Exit B");
  ErrorLog("Exit C");
  int polls = 0;
  while (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT) {
    Sleep(1);
    PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
    if (++polls >= 200) TerminateThread(m_hThread, 0);
  }
  ErrorLog("Exit D");
  CloseHandle(m_hThread);
  m_hThread = nullptr;
  ErrorLog("Exit E");
}
