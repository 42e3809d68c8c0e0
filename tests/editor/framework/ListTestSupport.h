// What the record-list tests share: lists of frames told apart by their patterns, texts of
// vectors and flags, and the user's selection.
#pragma once

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/framework/ListCtrl.h"
#include "foundation/Text.h"
#include "model/AnimeRecords.h"

namespace test {

using Frames = std::vector<cEdAnimeFrame>;
using FrameList = cListCtrl<cEdAnimeFrame>;
using Strings = std::vector<std::string>;

namespace list {

// Frames told apart by their pattern: 1..n.
inline Frames MakeFrames(int n, int first = 1) {
  Frames frames(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) frames[static_cast<size_t>(i)].m_nPattern = first + i;
  return frames;
}

inline std::string Patterns(const Frames& frames) {
  std::ostringstream out;
  for (size_t i = 0; i < frames.size(); ++i) out << (i ? " " : "") << frames[i].m_nPattern;
  return out.str();
}

inline Frames FromPatterns(const char* text) {
  Frames frames;
  std::istringstream in(text);
  for (int pattern; in >> pattern;) {
    frames.emplace_back();
    frames.back().m_nPattern = pattern;
  }
  return frames;
}

inline std::string Flags(const std::vector<int>& flags) {
  std::ostringstream out;
  for (size_t i = 0; i < flags.size(); ++i) out << (i ? " " : "") << (flags[i] ? 1 : 0);
  return out.str();
}

inline void FrameText(std::string& text, int index, cEdAnimeFrame* frame) {
  FormatAppend(text, "%d-%d", frame->m_nPattern, frame->m_nTime);
}

inline Strings Rows(HWND list) {
  Strings rows;
  const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char buffer[256] = "";
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    rows.push_back(buffer);
  }
  return rows;
}

// Selects as the user would (rows, then the caret) and lets the list read it.
template <class T>
void UserSelect(cListCtrl<T>& list, const std::vector<int>& rows, int caret) {
  HWND h = list.m_hWnd;
  if (list.m_bMultiSel) {
    SendMessageA(h, LB_SETSEL, FALSE, -1);
    for (int row : rows) SendMessageA(h, LB_SETSEL, TRUE, row);
    SendMessageA(h, LB_SETCARETINDEX, static_cast<WPARAM>(caret), 0);
  } else {
    SendMessageA(h, LB_SETCURSEL, static_cast<WPARAM>(caret), 0);
  }
  list.ReadSelection();
}

}  // namespace list
}  // namespace test
