// Copies of the sample project (build/project) for tests that start the editor on it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace test {

// Calls `visit` for every file below `folder` (sub-folders included) with its name relative to
// the folder.
void ForEachFileBelow(const std::string& folder,
                      const std::function<void(const std::string& name, const WIN32_FIND_DATAA& found)>& visit);
// Fills `folder` with the sample project's files: default\, the bitmaps, sounds and music,
// the editor's toolbar strips; with `withData` also data\ as a copy of default\.
bool CopySampleProject(const std::string& folder, bool withData);
// Whether two folders hold the same files with the same bytes (sub-folders included).
bool SameFolderContent(const std::string& a, const std::string& b);

}  // namespace test
