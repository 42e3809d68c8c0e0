/*
 * Copies the sample project's folders for tests and compares two folder trees file by file. A
 * recursive walk hands each file to a callback under its relative name, and the comparison runs
 * that walk on both folders to fill one map of names to bytes for each.
 */
#include "SampleProjectCopy.h"

#include <windows.h>

#include <map>

#include "TestSupport.h"

namespace test {

namespace {

void Walk(const std::string& folder, const std::string& prefix,
          const std::function<void(const std::string&, const WIN32_FIND_DATAA&)>& visit) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  // A folder that can't be listed counts as empty, and the caller gets no error.
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      Walk(folder + "\\" + name, prefix + name + "\\", visit);
    else
      visit(prefix + name, found);
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

}  // namespace

void ForEachFileBelow(const std::string& folder,
                      const std::function<void(const std::string& name, const WIN32_FIND_DATAA& found)>& visit) {
  Walk(folder, "", visit);
}

bool CopySampleProject(const std::string& folder, bool withData) {
  const std::string sample = ProgramFolder() + "\\..\\project";
  // A failed part ends the copying, and the parts copied before it stay in the folder.
  for (const char* part : {"default", "bmp", "wave", "bgm", "e_bmp"})
    if (!CopyFolder(sample + "\\" + part, folder + "\\" + part)) return false;
  return !withData || CopyFolder(sample + "\\default", folder + "\\data");
}

bool SameFolderContent(const std::string& a, const std::string& b) {
  std::map<std::string, std::vector<uint8_t>> left, right;
  ForEachFileBelow(a, [&](const std::string& name, const WIN32_FIND_DATAA&) { left[name] = ReadFileBytes(a + "\\" + name); });
  ForEachFileBelow(b, [&](const std::string& name, const WIN32_FIND_DATAA&) { right[name] = ReadFileBytes(b + "\\" + name); });
  // Two empty folders compare as different, so a wrong path on both sides can't pass for a match.
  return !left.empty() && left == right;
}

}  // namespace test
