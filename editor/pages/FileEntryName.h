// The name a database entry takes from its file ("ファイル名と同じ"): the file name of the path
// without its extension.
#pragma once

#include <string>

// The file name of `path` (the text after the last separator; a backslash code that is the
// trail byte of a double-byte character is no separator) without its extension (from the
// last '.' on) goes to `name`: 1. A file name without a '.' leaves `name` as it was: 0.
int NameFromFilePath(const std::string& path, std::string& name);
