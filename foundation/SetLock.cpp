#include "foundation/SetLock.h"

#include <algorithm>
#include <atomic>

#include "foundation/DataFileShared.h"

using namespace data_file_shared;
using namespace data_file_set;

namespace {

// How long a commit or a start waits for another program's hold of the set's lock (a test's
// cScopedSetLockWait shortens it).
constexpr uint32_t kSetLockWaitMs = 10000;
std::atomic<uint32_t> s_SetLockWaitMs{kSetLockWaitMs};

// The path of a set's lock file: the record's, its extension ".~lck".
std::string LockPathOf(const std::string& record) {
  const size_t slash = record.find_last_of("\\/:");
  const size_t dot = record.find_last_of('.');
  const size_t stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : record.size();
  return record.substr(0, stem) + ".~lck";
}

}  // namespace

std::mutex cSetLock::s_HeldMutex;
std::vector<cSetLock::HeldLock> cSetLock::s_Held;

cSetLock::cSetLock(const std::string& record) : m_Path(LockPathOf(record)) {
  const DWORD start = GetTickCount();
  for (;;) {
    // The link itself on Windows; Wine follows a host link, and what it leads to is only read.
    HANDLE h = CreateFileA(m_Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
      h = CreateFileA(m_Path.c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
        // No file can be made here (no folder, or one where nothing can be written): no lock
        // that another program holds either.
        m_Error = GetLastError();
        return;
      }
    }
    if (h != INVALID_HANDLE_VALUE) {
      Hold(h);
      return;
    }
    m_Error = GetLastError();
    if (m_Error == ERROR_PATH_NOT_FOUND) return;
    bool removed = false;
    if (m_Error == ERROR_SHARING_VIOLATION) {
      // Held: by this thread under another spelling, or by another holder to wait for.
      if (TakeAgain()) return;
    } else {
      // What stands there cannot be opened (a folder, a link leading nowhere, a file on its way
      // out), or another program made the file just now. A held lock file is never removed here.
      const DWORD attributes = GetFileAttributesA(m_Path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_State = State::Blocked;
        return;
      }
      removed = RemoveName(m_Path);
    }
    if (GetTickCount() - start >= s_SetLockWaitMs.load()) {
      m_State = m_Error == ERROR_SHARING_VIOLATION ? State::Busy : State::Blocked;
      return;
    }
    if (!removed) Sleep(20);
  }
}

cSetLock::~cSetLock() {
  if (!Held()) return;
  std::string last;
  {
    std::lock_guard<std::mutex> guard(s_HeldMutex);
    for (auto it = s_Held.begin(); it != s_Held.end(); ++it)
      if (it->handle == m_Handle) {
        if (--it->count == 0) {
          CloseHandle(it->handle);
          last = it->path;
          s_Held.erase(it);
        }
        break;
      }
  }
  if (!last.empty()) RemoveName(last);
}

void cSetLock::Hold(HANDLE h) {
  FileIdentity file;
  IdentityOfHandle(h, file);
  m_State = State::Held;
  m_Handle = h;
  std::lock_guard<std::mutex> guard(s_HeldMutex);
  s_Held.push_back(HeldLock{file, GetCurrentThreadId(), h, 1, m_Path});
}

bool cSetLock::TakeAgain() {
  const DWORD thread = GetCurrentThreadId();
  {
    std::lock_guard<std::mutex> guard(s_HeldMutex);
    if (std::none_of(s_Held.begin(), s_Held.end(), [thread](const HeldLock& held) { return held.thread == thread; }))
      return false;
  }
  // Its attributes only: no holder's sharing keeps them from being read.
  HANDLE h = CreateFileA(m_Path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FileIdentity file;
  const bool known = IdentityOfHandle(h, file);
  CloseHandle(h);
  std::lock_guard<std::mutex> guard(s_HeldMutex);
  for (HeldLock& held : s_Held)
    if (known && held.thread == thread && held.file == file) {
      ++held.count;
      m_State = State::Held;
      m_Handle = held.handle;
      return true;
    }
  return false;
}

cScopedSetLockWait::cScopedSetLockWait(uint32_t ms) : m_Before(s_SetLockWaitMs.exchange(ms)) {}

cScopedSetLockWait::~cScopedSetLockWait() { s_SetLockWaitMs = m_Before; }
