/*
 * Keeps a stack of cursor levels and moves the top one over a wrapping grid or a scrolling list,
 * then turns its column and row into coordinates. Move and MoveScroll work through m_pTop, a
 * pointer into m_Levels, so operations that change the vector finish with Relink. Pointers taken
 * from Top or Below should not be kept across such a change.
 */
#include "foundation/MenuCursor.h"

#include <algorithm>

#include "foundation/CheckedAt.h"

namespace {
constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
}

cMenuCursor::cMenuCursor() { Reset(); }

cMenuCursor::cMenuCursor(const cMenuCursor& other) : m_Levels(other.m_Levels) { Relink(); }

cMenuCursor& cMenuCursor::operator=(const cMenuCursor& other) {
  m_Levels = other.m_Levels;
  Relink();
  return *this;
}

// Growing the vector can move its elements, and a copied object has elements of its own, so both
// pointers are worked out afresh from the vector.
void cMenuCursor::Relink() {
  if (m_Levels.empty()) m_Levels.emplace_back();
  int last = static_cast<int>(m_Levels.size()) - 1;
  m_pTop = &CheckedAt(m_Levels, last);
  m_pBelow = last >= 1 ? &CheckedAt(m_Levels, last - 1) : nullptr;
}

void cMenuCursor::Reset() {
  m_Levels.assign(1, MenuCursorLevel{});
  Relink();
}

void cMenuCursor::Push(int copyPrevious) {
  m_Levels.emplace_back();
  if (copyPrevious == 1 && m_Levels.size() >= 2) m_Levels.back() = m_Levels[m_Levels.size() - 2];
  Relink();
}

void cMenuCursor::Pop(int mode) {
  if (m_Levels.size() < 2) return;
  // Saved by value because pop_back destroys the level that mode 2 still needs.
  MenuCursorLevel removed = m_Levels.back();
  m_Levels.pop_back();
  if (mode == 0) m_Levels.back() = MenuCursorLevel{};
  else if (mode == 2) m_Levels.back() = removed;
  Relink();
}

void cMenuCursor::Move(int keys, int x0, int y0, int dx, int dy, int columns, int rows) {
  if (columns < 0 || rows < 0) return;
  MenuCursorLevel& level = *m_pTop;
  if (keys & kLeft) --level.m_nColumn;
  else if (keys & kRight) ++level.m_nColumn;
  if (keys & kUp) --level.m_nRow;
  else if (keys & kDown) ++level.m_nRow;
  // Past an edge the cursor lands on the opposite one: with 4 rows, row -1 becomes 3 and row 4
  // becomes 0.
  if (level.m_nRow < 0 || level.m_nRow >= rows) level.m_nRow = level.m_nRow < 0 ? rows - 1 : 0;
  if (level.m_nColumn < 0 || level.m_nColumn >= columns) level.m_nColumn = level.m_nColumn < 0 ? columns - 1 : 0;
  level.m_nX = x0 + dx * level.m_nColumn;
  level.m_nY = y0 + dy * level.m_nRow;
}

void cMenuCursor::MoveScroll(int keys, int rowAxis, int& first, int base, int step, int other, int visible, int count, int paging) {
  MenuCursorLevel& level = *m_pTop;
  int& index = rowAxis ? level.m_nRow : level.m_nColumn;
  if (keys & kUp) {
    if (index - first < 1) --first;
    --index;
  } else if (keys & kDown) {
    // The window scrolls only when the cursor is on its last line: with 5 visible, first 0 and
    // index 4 become 1 and 5.
    if (index - first >= visible - 1) ++first;
    ++index;
  }
  if (paging) {
    if (keys & kRight) {
      // A page keeps one line of overlap: with 20 entries and 5 visible, first 0 and index 2
      // become 4 and 6. On the last page, first 15, the index jumps to 19.
      if (first == count - visible) {
        index = count - 1;
      } else {
        first += visible - 1;
        index += visible - 1;
      }
    } else if (keys & kLeft) {
      if (first != 0) {
        first -= visible - 1;
        index -= visible - 1;
      } else {
        index = 0;
      }
    }
  }
  if (index > count - 1) index = count - 1;
  if (index < 0) index = 0;
  // A list shorter than the window gives 0 here, so it never scrolls.
  int lastFirst = std::max(count - visible, 0);
  if (first < 0) first = 0;
  else if (first > lastFirst) first = lastFirst;
  if (rowAxis) {
    level.m_nY = base + step * (index - first);
    level.m_nX = other;
  } else {
    level.m_nX = base + step * (index - first);
    level.m_nY = other;
  }
}
