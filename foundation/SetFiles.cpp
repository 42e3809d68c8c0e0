/*
 * Asks the system what stands at a path at the moment of the call: its identity, its kind, and
 * whether it can be moved or replaced. Nothing is remembered between calls, so an answer can be
 * out of date as soon as another program acts. WriteFlushed alone changes a file; the other
 * functions read attributes, list a folder, or open a handle and close it again. Identities come
 * from IdentityOfHandle, whether the handle was opened by path or is the one being written.
 */
#include "foundation/SetFiles.h"

#include <cstring>

#include "foundation/DataFileShared.h"
#include "foundation/SaveObstacle.h"

using namespace data_file_shared;

namespace data_file_set {

bool IdentityOfHandle(HANDLE h, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return false;
  identity.volume = info.dwVolumeSerialNumber;
  // Widened before the shift, as a 32-bit value cannot be shifted by 32; high 2 and low 5 give
  // 8589934597.
  identity.index = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  return true;
}

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  // Asking for attributes only lets the open succeed even while another handle shares nothing.
  HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = IdentityOfHandle(h, identity);
  CloseHandle(h);
  return ok;
}

// The file is created first because its identity must be known before `make` can put it into the
// bytes. A failure after that leaves the file emptied or partly written for the caller to remove,
// and `identity` untouched.
bool WriteFlushed(const std::string& path, const std::function<std::vector<uint8_t>(const FileIdentity&)>& make,
                  FileIdentity* identity) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FileIdentity written;
  bool ok = IdentityOfHandle(h, written);
  if (ok) {
    const std::vector<uint8_t> bytes = make(written);
    DWORD count = 0;
    // An empty result needs no write; a write of fewer bytes than asked counts as failed.
    ok = bytes.empty() ||
         (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) && count == bytes.size());
  }
  ok = ok && FlushFileBuffers(h);
  CloseHandle(h);
  if (ok && identity) *identity = written;
  return ok;
}

Content ContentOfBytes(const std::vector<uint8_t>& bytes) {
  return Content{bytes.size(), HashBytes(kHashStart, bytes.data(), bytes.size())};
}

bool NothingAt(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    // Any other error, such as refused access, may hide a file, so it does not count as nothing.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  // A link can report size 0 as well, so the kind is checked along with the size.
  return !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) &&
         data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

PathKind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing : PathKind::Other;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
    return PathKind::Other;
  // The link itself, never what it leads to.
  HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // A sharing violation shows that a file is there and in use, and the attributes have already
  // ruled out a folder or link.
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION ? PathKind::Plain : PathKind::Other;
  const bool disk = GetFileType(h) == FILE_TYPE_DISK;
  CloseHandle(h);
  return disk ? PathKind::Plain : PathKind::Other;
}

bool CanBeMoved(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
  // Opening for DELETE removes nothing by itself; it fails when a holder does not share delete,
  // just as a rename would.
  HANDLE h = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool CanBeReplaced(const std::string& path) {
  // The two opens differ in sharing: a reader that shares delete passes CanBeMoved but is found by
  // HeldOpenElsewhere.
  return CanBeMoved(path) && (!Exists(path) || !HeldOpenElsewhere(path));
}

// The exact length keeps out longer names that merely begin with the target's path.
bool IsTemporaryOf(const std::string& path, const std::string& target) {
  return path.size() == target.size() + strlen(kTempMark) + kTempDigits &&
         path.compare(0, target.size(), target) == 0 && IsTemporaryName(path.c_str());
}

void AddTemporariesBeside(const std::string& target, std::vector<std::string>& paths) {
  const size_t slash = target.find_last_of("\\/:");
  // The search returns bare names, so the folder is put back in front: "C:\d\a.dat" gives "C:\d\",
  // "C:a.dat" gives "C:", and a bare name gives nothing.
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  WIN32_FIND_DATAA data;
  // The pattern is only a coarse filter, as a wildcard can also match short names; IsTemporaryOf
  // decides. Matches are appended, so one list can gather those of several targets.
  HANDLE find = FindFirstFileA((target + kTempMark + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string path = folder + data.cFileName;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryOf(path, target)) paths.push_back(path);
  } while (FindNextFileA(find, &data));
  FindClose(find);
}

}  // namespace data_file_set
