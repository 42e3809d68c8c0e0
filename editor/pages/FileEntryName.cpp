/*
 * Works on a local copy, so the caller's name changes only when an extension was found.
 */
#include "editor/pages/FileEntryName.h"

#include "foundation/Paths.h"

int NameFromFilePath(const std::string& path, std::string& name) {
  const char* separator = LastPathSeparator(path.c_str());
  std::string file = separator ? std::string(separator + 1) : path;
  if (!RemoveExtensionStr(file)) return 0;
  name = file;
  return 1;
}
