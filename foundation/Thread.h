// A worker thread holder with an orderly exit.
// The held thread's loop is expected to end when it finds WM_QUIT in its message queue.
#pragma once

#include <windows.h>

#include <cstdint>

class cThread {
 public:
  using Procedure = unsigned(__stdcall*)(void* argument);

  cThread() = default;
  cThread(const cThread&) = delete;
  cThread& operator=(const cThread&) = delete;
  // A thread still running is ended as by Exit.
  ~cThread() { Exit(); }

  // 1 when the thread was started (it runs at once), 0 when it could not be.
  int Start(Procedure procedure, void* argument);
  // Polls until the thread has ended, then closes the handle.
  void Wait();
  int Suspend();
  int Resume();
  // Asks the thread to end (WM_QUIT, repeated) and waits for it while serving the messages
  // other threads send to the calling thread, so a thread that waits in SendMessage for the
  // caller can finish. A thread still running after kExitWaitMs is terminated as the last
  // resort, with a report-log line; at the program's end it is never terminated (a thread
  // killed while it holds the heap or a file lock would hang the exit) but left to the end of
  // the process. True when the thread ended by itself.
  bool Exit();

  bool IsRunning() const { return m_hThread != nullptr; }

  static constexpr DWORD kExitWaitMs = 2000;
  // At the program's end the wait is shorter: the process end takes the thread anyway.
  static constexpr DWORD kExitWaitAtEndMs = 500;

  uint32_t m_dwThreadId = 0;
  HANDLE m_hThread = nullptr;
};

// True once the program has begun to end (its program-wide objects are being destroyed).
bool IsProgramEnding();
