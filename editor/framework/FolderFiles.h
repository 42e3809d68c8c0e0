// Paths, folders and the files in them, for the editor's windows. Paths are Shift-JIS texts of
// at most 259 bytes: a backslash that is the trail byte of a double-byte character is no
// separator.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Cuts the path after its last separator (kept); a path without one becomes empty.
void PathToFolder(char* path);
// Keeps the file name of the path in the string.
void PathToFileNameStr(std::string& path);
// 1 when the path's extension (after its last ".") equals `extension`, case-sensitively.
int IsExtension(const char* path, const char* extension);
// Appends "<folder>\<name>" for every entry that matches "<folder>\*.<extension>", sorted as the
// system's own listing sorts them (letters compared without case). 0 when nothing matched (the
// vector is left as it was).
int ListFiles(std::vector<std::string>& files, const char* folder, const char* extension);
// The shell's folder browser at `initialFolder` (made absolute); 1 and the chosen folder in
// `out` (260 bytes), 0 when cancelled.
int BrowseFolder(HWND owner, char* out, const char* initialFolder, const char* title);
int CALLBACK BrowseFolderCallback(HWND window, UINT message, LPARAM lParam, LPARAM data);
