// The lock of a set's save (cSetLock), which the save of a set of files saved as one
// (foundation/DataFileSet.h) and a program's start on it (foundation/SetStart.h) take, and the
// tests' shortening of its wait (cScopedSetLockWait). cSetLock is not for use outside foundation/.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/SetFiles.h"

// The lock of a set's save: a handle that shares nothing on the set's lock file (LockPathOf), held
// by a commit while it copies the old contents aside, writes the record and replaces the targets,
// and by a start from before it looks for the record until it has read the set's files. Sharing
// is judged by the file, so every spelling of its folder meets the same lock.
//
// Nothing is ever opened at the lock's name in a way that changes what stands there: a file there
// (one a killed program left, a read-only one, or under Wine a link of the host, which shows as a
// plain file) is opened for reading and held as it is; when nothing is there a new file is made
// (CREATE_NEW, which makes no file through a link). What can be neither opened nor held (a link
// leading nowhere) is removed as a name (RemoveName: the link, never what it leads to) and the
// lock taken again; what cannot be removed either (a folder) is Blocked at once, for the user to
// take away, not waited for. When its last holder lets the lock go, what stands at the name goes
// the same way (RemoveName, which leaves it to another program that holds it by then).
//
// A thread that holds the lock takes it again at once (a commit within a start), whatever the
// spelling it names it by: the held locks are known by their file's identity. A lock is let go
// by the object that took it, on whatever thread that object ends.
class cSetLock {
 public:
  enum class State { Held, Busy, Unavailable, Blocked };

  explicit cSetLock(const std::string& record);
  ~cSetLock();
  cSetLock(const cSetLock&) = delete;
  cSetLock& operator=(const cSetLock&) = delete;

  bool Held() const { return m_State == State::Held; }
  // Another program held it for as long as a commit or a start waits.
  bool Busy() const { return m_State == State::Busy; }
  // What stands at the lock's name can be neither held nor removed (a folder): no program can
  // take the lock until the user takes it away.
  bool Blocked() const { return m_State == State::Blocked; }
  // Neither held, busy nor blocked: no file can be made at its place (the system's error).
  DWORD Error() const { return m_Error; }
  const std::string& Path() const { return m_Path; }

 private:
  // The locks the threads of this program hold (a thread's own are taken again, not waited for).
  struct HeldLock {
    data_file_set::FileIdentity file;
    DWORD thread;
    HANDLE handle;
    int count;
    std::string path;  // as its first taker named it
  };
  static std::mutex s_HeldMutex;
  static std::vector<HeldLock> s_Held;

  void Hold(HANDLE h);

  // Whether this thread holds the lock whose file stands at the lock's name (however spelled).
  bool TakeAgain();

  std::string m_Path;
  State m_State = State::Unavailable;
  DWORD m_Error = 0;
  HANDLE m_Handle = INVALID_HANDLE_VALUE;
};

// Tests only: while one lives, a commit or a start gives up on another holder of a set's lock
// after `ms` milliseconds instead of ten seconds. The shipped programs never make one.
class cScopedSetLockWait {
 public:
  explicit cScopedSetLockWait(uint32_t ms);
  ~cScopedSetLockWait();
  cScopedSetLockWait(const cScopedSetLockWait&) = delete;
  cScopedSetLockWait& operator=(const cScopedSetLockWait&) = delete;

 private:
  uint32_t m_Before;
};
