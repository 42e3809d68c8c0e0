// Menu cursors: the cursor positions of nested menus as a stack of levels.
//
// The top level is the current cursor; the level below it stays reachable (the menu a sub-menu
// was opened from). Moves take the key-state word of the input layer: 1 left, 2 right, 4 up,
// 8 down.
#pragma once

#include <cstdint>
#include <vector>

struct MenuCursorLevel {
  int32_t m_nColumn = 0;
  int32_t m_nRow = 0;
  int32_t m_nX = 0;
  int32_t m_nY = 0;
};

class cMenuCursor {
 public:
  // One level, all zero.
  cMenuCursor();
  cMenuCursor(const cMenuCursor& other);
  cMenuCursor& operator=(const cMenuCursor& other);

  // Back to exactly one level, all zero.
  void Reset();
  // A new top level: a copy of the level below with copyPrevious 1, else zero.
  void Push(int copyPrevious);
  // Removes the top level (never the last one); the level below becomes the top and is zeroed
  // (mode 0), kept (mode 1) or given the removed level's values (mode 2).
  void Pop(int mode);
  // Grid move with wrap-around: left/right change the column, up/down the row; then
  // x = x0 + dx * column, y = y0 + dy * row. Nothing when columns or rows is negative.
  void Move(int keys, int x0, int y0, int dx, int dy, int columns, int rows);
  // List move: up/down move the index (the row with rowAxis set, else the column) by one and
  // scroll the visible window `first`; with paging, right/left move by a page. No wrap.
  void MoveScroll(int keys, int rowAxis, int& first, int base, int step, int other, int visible, int count, int paging);

  MenuCursorLevel* Top() { return m_pTop; }
  const MenuCursorLevel* Top() const { return m_pTop; }
  // The level below the top, or null when there is only one.
  MenuCursorLevel* Below() { return m_pBelow; }
  int Depth() const { return static_cast<int>(m_Levels.size()) - 1; }

 private:
  void Relink();

  MenuCursorLevel* m_pTop = nullptr;
  MenuCursorLevel* m_pBelow = nullptr;
  std::vector<MenuCursorLevel> m_Levels;
};
