/*
 * Reads a whole file into a byte vector, from a path or an open FILE. Both entries empty the
 * vector first and share one helper that checks the size before allocating, and a failed read
 * leaves it empty.
 */
#include "foundation/WholeFile.h"

#include <windows.h>

#include <io.h>

#include <algorithm>

namespace {

bool ReadWholeHandle(HANDLE h, std::vector<uint8_t>& bytes, uint64_t most) {
  LARGE_INTEGER size;
  if (h == INVALID_HANDLE_VALUE || !GetFileSizeEx(h, &size) || size.QuadPart < 0 ||
      static_cast<uint64_t>(size.QuadPart) > std::min(most, kMostWholeFileBytes))
    return false;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  // An empty file succeeds without a read; a short read counts as failure.
  if (bytes.empty() || (ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size()))
    return true;
  bytes.clear();
  return false;
}

}  // namespace

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, uint64_t most) {
  bytes.clear();
  if (!path) return false;
  // Shared as fopen shares a file it reads.
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = ReadWholeHandle(h, bytes, most);
  CloseHandle(h);
  return ok;
}

bool ReadWholeFile(FILE* file, std::vector<uint8_t>& bytes, uint64_t most) {
  bytes.clear();
  if (!file) return false;
  // The handle still belongs to the FILE, so it is not closed here.
  return ReadWholeHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), bytes, most);
}
