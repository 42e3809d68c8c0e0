#include "foundation/SaveObstacle.h"

#include <windows.h>

#include <cerrno>

bool HeldOpenElsewhere(const std::string& path) {
  // Delete access sharing nothing: refused while any handle with read, write or delete access is
  // open, whatever that handle shares.
  HANDLE h = CreateFileA(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

SaveObstacle FindSaveObstacle(const std::string& path, uint32_t error) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return SaveObstacle::Folder;
    if (attributes & FILE_ATTRIBUTE_READONLY) return SaveObstacle::ReadOnly;
    if (HeldOpenElsewhere(path)) return SaveObstacle::Held;
  }
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return SaveObstacle::NoRoom;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return attributes != INVALID_FILE_ATTRIBUTES ? SaveObstacle::Held : SaveObstacle::Unknown;
    case ERROR_ACCESS_DENIED:
      // A file held open elsewhere was found above: no program holds this one, and what refuses
      // the change is its permissions or its folder's.
      return attributes != INVALID_FILE_ATTRIBUTES ? SaveObstacle::Denied : SaveObstacle::Unknown;
    default:
      return SaveObstacle::Unknown;
  }
}

uint32_t WriteError() { return errno == ENOSPC ? ERROR_DISK_FULL : GetLastError(); }
