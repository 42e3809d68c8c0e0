// The file list of the bitmap conversion tool: the paths of the bitmaps to convert, added by
// the tool's button or dropped onto the list, and only ever cleared as a whole. No editing
// command, accelerator or popup menu reaches it. With it the path search of the tool.
#pragma once

#include <string>
#include <vector>

#include "editor/framework/ListCtrl.h"

constexpr int kFileListId = 1328;
// The limit of the insert operations, which the tool never uses: adding is not limited.
constexpr int kFileListMaxCount = 1000;

// The row text: the path.
void FilePathText(std::string& text, int index, std::string* path);

// The tool's vector of paths: single selection, not numbered, a new-entry row.
cListDesc<std::string> InitFileListDesc(std::vector<std::string>* paths);

// Equal texts as lstrcmpA compares them (case counts).
bool IsSameString(const std::string& a, const std::string& b);

class cFileListCtrl : public cListCtrl<std::string> {
 public:
  // Appends the path; with `skipDuplicates` only when no equal path is listed. Nothing without
  // a working vector.
  void AddEntry(const std::string& path, int skipDuplicates);
  // Appends the paths in their order; with `skipDuplicates` each only when no equal path is
  // listed yet, so repeats among the given paths are dropped too.
  void AddEntries(const std::vector<std::string>& paths, int skipDuplicates);
  // Empties the list: only the new-entry row stays.
  void ClearAll();

 private:
  bool Contains(const std::string& path) const;
  void Refill();
};

// The last position not after `pos` at which `pattern` starts in `text` (read up to its first
// NUL); -1 for a negative position, a position past the end or no match.
int ReverseFind(const std::string& text, const char* pattern, int pos);
