/*
 * Rewrites paths in place or into a caller's buffer: relative to the current directory and back,
 * cut to the file name, or changed around the last dot. Most functions build the result in a local
 * buffer and copy it out only once it is complete, so a failed conversion leaves the caller's text
 * alone. The std::string forms pass through a fixed buffer to the char versions. All extension
 * work rests on one search for the last dot.
 */
#include "foundation/Paths.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "foundation/ReportLog.h"
#include "foundation/Text.h"

namespace {
// Position of the last dot of a path (bytes only, from the end of the whole path), or null.
const char* LastDot(const char* path) { return strrchr(path, '.'); }
}  // namespace

int MakeRelativePath(char* path) {
  if (PathIsRelativeA(path)) return 1;
  char folder[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
  // A return of the buffer size or more is the size needed, not a length: the folder was not
  // written.
  if (n == 0 || n >= sizeof folder) return 0;
  char relative[MAX_PATH];
  // Fails when the two share no root, such as C: and D:; the path then stays absolute.
  if (!PathRelativePathToA(relative, folder, FILE_ATTRIBUTE_DIRECTORY, path, FILE_ATTRIBUTE_NORMAL)) return 0;
  CopyInto(path, kPathSize, relative);
  return 1;
}

int MakeRelativePathStr(std::string& path) {
  char buffer[kPathSize];
  CopyInto(buffer, sizeof buffer, path.c_str());
  int result = MakeRelativePath(buffer);
  path = buffer;
  return result;
}

int MakeFullPath(char* path) {
  if (!PathIsRelativeA(path)) return 1;
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return 0;
  CopyInto(path, kPathSize, full);
  return 1;
}

// Walks from the start because a trail byte can only be told from a real backslash by its lead
// byte before it.
const char* LastPathSeparator(const char* path) {
  const char* separator = nullptr;
  for (const char* p = path; *p; ++p) {
    if (IsDBCSPair(p)) {
      ++p;
      continue;
    }
    if (*p == '\\' || *p == '/') separator = p;
  }
  return separator;
}

char* LastPathSeparator(char* path) {
  return const_cast<char*>(LastPathSeparator(static_cast<const char*>(path)));
}

void PathToFileName(char* path) {
  if (const char* separator = LastPathSeparator(path)) {
    const char* name = separator + 1;
    // The ranges overlap, hence memmove; the extra byte carries the terminator.
    memmove(path, name, strlen(name) + 1);
  }
}

int ReplaceExtension(char* target, const char* source, const char* extension) {
  char result[kPathSize];
  CopyInto(result, sizeof result, source);
  char* dot = const_cast<char*>(LastDot(result));
  if (!dot) {
    CopyInto(target, kPathSize, result);
    return 0;
  }
  if (extension) {
    // Cuts after the dot, so "a.mid" becomes "a." and "txt" completes "a.txt".
    dot[1] = '\0';
    size_t used = strlen(result);
    CopyInto(result + used, sizeof result - used, extension);
  } else {
    *dot = '\0';
  }
  CopyInto(target, kPathSize, result);
  return 1;
}

int RemoveExtension(char* path) {
  char* dot = const_cast<char*>(LastDot(path));
  if (!dot) return 0;
  *dot = '\0';
  return 1;
}

int RemoveExtensionStr(std::string& path) {
  char buffer[kPathSize];
  CopyInto(buffer, sizeof buffer, path.c_str());
  int result = RemoveExtension(buffer);
  if (result) path = buffer;
  return result;
}

int GetExtension(char* target, const char* path) {
  const char* dot = LastDot(path);
  if (!dot) return 0;
  CopyInto(target, kPathSize, dot + 1);
  return 1;
}

int MakeNumberedFileName(char* target, const char* source, int a, int b) {
  const char* dot = LastDot(source);
  if (!dot) return 0;
  char result[kPathSize * 2];
  FormatInto(result, sizeof result, "%.*s_%d%d%s", static_cast<int>(dot - source), source, a, b, dot);
  CopyInto(target, kPathSize, result);
  return 1;
}

int FindNewestVersionFile(char* target, const char* path, const char* extension) {
  char base[kPathSize];
  // The result is not checked: a path without a dot serves as the base unchanged.
  ReplaceExtension(base, path, extension);
  for (int version = 999; version >= 0; --version) {
    char name[kPathSize + 8];
    FormatInto(name, sizeof name, "%s_%d%d%d", base, version / 100, version / 10 % 10, version % 10);
    // Every version has three digits (47 gives "_047"), so if one name is too long, all are.
    if (strlen(name) >= kPathSize) return 0;
    if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) {
      CopyInto(target, kPathSize, name);
      return 1;
    }
  }
  return 0;
}

int FindNewestVersionFileStr(std::string& target, const std::string& path, const char* extension) {
  char buffer[kPathSize];
  int result = FindNewestVersionFile(buffer, path.c_str(), extension);
  // On failure the buffer was never filled, so the target keeps its text.
  if (result) target = buffer;
  return result;
}
