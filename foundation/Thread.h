// A worker thread holder with an orderly exit that falls back to termination.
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
  // Posts WM_QUIT until the thread ends; after 200 polls of 1 ms it is terminated.
  void Exit();

  bool IsRunning() const { return m_hThread != nullptr; }

  uint32_t m_dwThreadId = 0;
  HANDLE m_hThread = nullptr;
};
