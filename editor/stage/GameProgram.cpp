#include "editor/stage/GameProgram.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "model/PrjOption.h"

namespace {

constexpr size_t kPathBytes = MAX_PATH;

HRSRC FindStringBlock(HMODULE module, UINT id) {
  const LPCWSTR block = MAKEINTRESOURCEW(id / 16 + 1);
  const WORD languages[] = {GetUserDefaultLangID(), MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT),
                            MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)};
  for (WORD language : languages)
    if (HRSRC found = FindResourceExW(module, reinterpret_cast<LPCWSTR>(RT_STRING), block, language)) return found;
  return nullptr;
}

}  // namespace

wchar_t* LoadStringResource(HMODULE module, UINT id) {
  HRSRC found = FindStringBlock(module, id);
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return nullptr;
  const auto* units = static_cast<const WCHAR*>(LockResource(loaded));
  if (!units) return nullptr;
  // Sixteen entries, each a length in UTF-16 units followed by its text; the walk stays inside
  // the block.
  const DWORD size = SizeofResource(module, found) / sizeof(WCHAR);
  DWORD at = 0;
  for (UINT entry = 0; entry < 16 && at < size; ++entry) {
    const DWORD length = units[at++];
    if (length > size - at) return nullptr;
    if (entry == id % 16) {
      if (length == 0) return nullptr;
      auto* text = new wchar_t[length + 1];
      std::memcpy(text, units + at, length * sizeof(WCHAR));
      text[length] = 0;
      return text;
    }
    at += length;
  }
  return nullptr;
}

bool IsGameProgram(const char* path) {
  // A resource image only: the file is never run and its imports are never loaded.
  HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return false;
  bool game = false;
  if (wchar_t* text = LoadStringResource(module, 1)) {
    game = std::wcscmp(text, L"GAME") == 0;
    delete[] text;
  }
  FreeLibrary(module);
  return game;
}

int ListExeFiles(std::vector<std::string>& names) {
  char folder[kPathBytes] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return 0;
  std::string pattern;
  FormatString(pattern, "%s\\*.exe", folder);
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::vector<std::string> list;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) list.emplace_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  if (list.empty()) return 0;
  // The folder search's order differs between file systems: by name, the choice is the same on
  // every machine.
  std::sort(list.begin(), list.end());
  names.insert(names.end(), list.begin(), list.end());
  return 1;
}

int ScanForGameProgram(char* path) {
  std::vector<std::string> names;
  if (!ListExeFiles(names)) return 0;
  char folder[kPathBytes] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return 0;
  for (const std::string& name : names) {
    if (name.size() >= kPathBytes) continue;
    // The full path: a bare name would be looked up along the library search path (the
    // editor's own folder first), not in the current folder.
    std::string full;
    FormatString(full, "%s\\%s", folder, name.c_str());
    if (!IsGameProgram(full.c_str())) continue;
    CopyInto(path, kPathBytes, name.c_str());
    return 1;
  }
  return 0;
}

int FindGameProgram(char* path) {
  if (g_PrjOption.m_bAutoGameProgram) {
    if (ScanForGameProgram(path)) return 1;
  } else if (!g_PrjOption.m_strGameProgramPath.empty() && g_PrjOption.m_strGameProgramPath.size() < kPathBytes) {
    CopyInto(path, kPathBytes, g_PrjOption.m_strGameProgramPath.c_str());
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA(path, &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      return 1;
    }
  }
  path[0] = '\0';
  return 0;
}
