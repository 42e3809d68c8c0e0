// Finding the game program that a test play starts: with the project option's auto-detect the
// first executable of the current folder (by name) whose string resource 1 is "GAME", otherwise
// the configured path when that file exists. Executables are only mapped as resource images to
// read their string table; none is ever run or has its imports loaded.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// 1 with `path` (260 bytes) filled, or 0 with path = "".
int FindGameProgram(char* path);
// 1 with the file name of the first executable of the current folder that carries "GAME" copied
// into `path` (260 bytes); 0 when none does (path untouched).
int ScanForGameProgram(char* path);
// Appends the "*.exe" names of the current folder, sorted by name: 1, or 0 when none matches.
int ListExeFiles(std::vector<std::string>& names);
// String `id` of the module's string table as a new NUL-terminated wide string (free it with
// delete[]), or null when the entry is empty or missing. Looked up in the user's default
// language, then Japanese, then the neutral language.
wchar_t* LoadStringResource(HMODULE module, UINT id);
// Whether the executable `path` carries "GAME" as string 1 (mapped as a resource image only). A
// bare name would be searched along the library search path: give a full path.
bool IsGameProgram(const char* path);
