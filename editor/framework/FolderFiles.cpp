/*
 * Works on ANSI path text and wraps two system services, the file search and the shell's folder
 * browser. ListFiles collects the names first, sorts them and only then appends full entries;
 * BrowseFolder hands its start folder to BrowseFolderCallback, which selects it once the dialog is
 * initialised.
 */
#include "editor/framework/FolderFiles.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"

void PathToFolder(char* path) {
  if (!path) return;
  char* separator = nullptr;
  for (char* p = path; *p; ++p) {
    // The p[1] test keeps a lead byte at the very end from carrying the scan past the terminator.
    if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
      ++p;  // the trail byte may be a backslash code: it is part of the character
      continue;
    }
    if (*p == '\\') separator = p;
  }
  if (separator)
    separator[1] = '\0';
  else
    path[0] = '\0';
}

void PathToFileNameStr(std::string& path) {
  char buffer[MAX_PATH] = "";
  CopyInto(buffer, sizeof buffer, path.c_str());
  PathToFileName(buffer);
  path = buffer;
}

int IsExtension(const char* path, const char* extension) {
  char found[MAX_PATH] = "";
  if (!path || !extension || !strchr(path, '.') || !GetExtension(found, path)) return 0;
  return lstrcmpA(found, extension) == 0 ? 1 : 0;
}

namespace {
// The system's listing order: bytes compared with the letters in upper case.
bool ListedBefore(const std::string& a, const std::string& b) {
  // Folding to upper case matters for characters between the two alphabets: a becomes 65 and sorts
  // before the underscore, 95, which it would follow at 97. Unsigned bytes put double-byte
  // characters after ASCII.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return upper(static_cast<unsigned char>(x)) < upper(static_cast<unsigned char>(y));
  });
}
}  // namespace

int ListFiles(std::vector<std::string>& files, const char* folder, const char* extension) {
  std::string pattern;
  AppendFormat(pattern, "%s\\*.%s", folder ? folder : "", extension ? extension : "");
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  std::vector<std::string> names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  // Only the new names are sorted; entries already in files keep their places in front.
  std::sort(names.begin(), names.end(), ListedBefore);
  for (const std::string& name : names) {
    std::string entry;
    AppendFormat(entry, "%s\\%s", folder, name.c_str());
    files.push_back(entry);
  }
  return 1;
}

int CALLBACK BrowseFolderCallback(HWND window, UINT message, LPARAM, LPARAM data) {
  // TRUE tells the shell that data is a path text, not an item list.
  if (message == BFFM_INITIALIZED) SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
  return 0;
}

int BrowseFolder(HWND owner, char* out, const char* initialFolder, const char* title) {
  out[0] = '\0';
  char initial[MAX_PATH] = "";
  CopyInto(initial, sizeof initial, initialFolder ? initialFolder : "");
  MakeFullPath(initial);
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowseFolderCallback;
  info.lParam = reinterpret_cast<LPARAM>(initial);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  if (!chosen) return 0;
  const BOOL ok = SHGetPathFromIDListA(chosen, out);
  // The caller owns the item list, so it is freed whether or not the path conversion worked.
  CoTaskMemFree(chosen);
  return ok ? 1 : 0;
}
