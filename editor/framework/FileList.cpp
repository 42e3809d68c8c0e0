/*
 * Keeps the tool's list of paths in the vector the control works on: the adding and clearing
 * methods change that vector, then Refill rebuilds the rows from it. ReverseFind is a separate
 * text search.
 */
#include "editor/framework/FileList.h"

#include <windows.h>

#include <cstring>

#include "foundation/Text.h"

void FilePathText(std::string& text, int, std::string* path) { FormatString(text, "%s", path->c_str()); }

cListDesc<std::string> InitFileListDesc(std::vector<std::string>* paths) {
  return InitListDesc<std::string>(kFileListId, nullptr, paths, nullptr, 0, &FilePathText, 0, 0, kFileListMaxCount,
                                   0, 1, 0);
}

bool IsSameString(const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()) == 0; }

// Reads m_lpWork unchecked, so callers test it for null first.
bool cFileListCtrl::Contains(const std::string& path) const {
  for (const std::string& listed : *m_lpWork)
    if (IsSameString(listed, path)) return true;
  return false;
}

void cFileListCtrl::Refill() {
  ReadSelection();
  FillList();
  Redraw();
}

void cFileListCtrl::AddEntry(const std::string& path, int skipDuplicates) {
  if (!m_lpWork) return;
  if (!skipDuplicates || !Contains(path)) m_lpWork->push_back(path);
  Refill();
}

void cFileListCtrl::AddEntries(const std::vector<std::string>& paths, int skipDuplicates) {
  if (!m_lpWork) return;
  for (const std::string& path : paths)
    if (!skipDuplicates || !Contains(path)) m_lpWork->push_back(path);
  // One refill serves the whole batch.
  Refill();
}

void cFileListCtrl::ClearAll() {
  // Cuts the vector back to its first m_nRowOffset elements.
  if (m_lpWork) m_lpWork->resize(static_cast<size_t>(m_nRowOffset));
  Refill();
}

int ReverseFind(const std::string& text, const char* pattern, int pos) {
  if (pos < 0) return -1;
  const std::string cut(text.c_str());
  if (static_cast<size_t>(pos) > cut.size()) return -1;
  // rfind limits where a match starts, not where it ends: in a\b\c a backslash sought from 2 is
  // found at 1, from 3 at 3.
  const size_t found = cut.rfind(pattern ? pattern : "", static_cast<size_t>(pos));
  return found == std::string::npos ? -1 : static_cast<int>(found);
}
