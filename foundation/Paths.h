// Paths: 260-byte buffers (MAX_PATH) in the program's code page. Every function writes its
// result back into the caller's buffer, bounded by that size.
#pragma once

#include <string>

int MakeRelativePath(char* path);
int MakeRelativePathStr(std::string& path);
int MakeFullPath(char* path);
// The last separator of a path, '\\' or '/' (Windows takes both), or null without one. A
// backslash code that is the trail byte of a double-byte character is not a separator.
const char* LastPathSeparator(const char* path);
char* LastPathSeparator(char* path);
// Keeps the text after the last separator (LastPathSeparator); without one the path stays.
void PathToFileName(char* path);
// The target takes the source with everything after the last dot replaced by `extension`
// (without the dot), or with the last dot removed for null: 1. Without a dot: 0.
int ReplaceExtension(char* target, const char* source, const char* extension);
int RemoveExtension(char* path);
int RemoveExtensionStr(std::string& path);
int GetExtension(char* target, const char* path);
// Inserts "_ab" before the last dot.
int MakeNumberedFileName(char* target, const char* source, int a, int b);
// Finds "<base>_999" down to "<base>_000" (base: `path` with its extension replaced by
// `extension`); 1 and the name in `target` for the first that exists.
int FindNewestVersionFile(char* target, const char* path, const char* extension);
int FindNewestVersionFileStr(std::string& target, const std::string& path, const char* extension);
