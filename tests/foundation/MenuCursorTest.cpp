// Menu cursors: the level stack, grid moves with wrap-around and scrolling lists.
#include <gtest/gtest.h>

#include "foundation/MenuCursor.h"

namespace {

// Each test drives a fresh cursor through its public calls and checks the level returned by Top(),
// where column, row and pixel position sit together. Grid moves wrap at the edges, while scrolling
// moves stop at the ends and also shift the caller's first visible entry. Pushing and popping
// decide which level Top() shows, so the checks in the last test depend on the order of the calls
// before them.
constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;

TEST(MenuCursor, GridMovesWrapAround) {
  cMenuCursor cursor;
  // Arguments are keys, origin x and y, step x and y, then column and row counts. Left from column
  // 0 wraps to 3, so x is 100 + 3 * 20 = 160.
  cursor.Move(kLeft, 100, 50, 20, 16, 4, 3);
  EXPECT_EQ(3, cursor.Top()->m_nColumn);
  EXPECT_EQ(160, cursor.Top()->m_nX);
  cursor.Move(kRight, 100, 50, 20, 16, 4, 3);
  EXPECT_EQ(0, cursor.Top()->m_nColumn) << "from column 3 of 4 to column 0";
  cursor.Move(kUp | kLeft | kRight, 100, 50, 20, 16, 4, 3);
  EXPECT_EQ(3, cursor.Top()->m_nColumn) << "left wins over right";
  EXPECT_EQ(2, cursor.Top()->m_nRow);
  EXPECT_EQ(82, cursor.Top()->m_nY);
  cursor.Move(kDown, 100, 50, 20, 16, 4, 3);
  EXPECT_EQ(0, cursor.Top()->m_nRow);
  cursor.Move(kDown, 0, 0, 0, 0, -1, 3);
  EXPECT_EQ(0, cursor.Top()->m_nRow) << "a negative count: nothing";
  // The stage scene's list: no columns, one row per entry.
  cursor.Move(kDown, 10, 20, 0, 16, 0, 5);
  EXPECT_EQ(1, cursor.Top()->m_nRow);
  EXPECT_EQ(36, cursor.Top()->m_nY);
}

TEST(MenuCursor, ScrollingListsMoveTheWindow) {
  struct Case {
    int keys, paging, index, first, count, visible;
    int wantIndex, wantFirst;
  } cases[] = {
      {kDown, 0, 3, 0, 10, 4, 4, 1},   // leaves the window at the bottom
      {kDown, 0, 1, 0, 10, 4, 2, 0},
      {kUp, 0, 4, 4, 10, 4, 3, 3},     // leaves it at the top
      {kUp, 0, 0, 0, 10, 4, 0, 0},     // no wrap
      {kDown, 0, 9, 6, 10, 4, 9, 6},
      {kRight, 1, 1, 0, 10, 4, 4, 3},  // a page is visible - 1
      {kRight, 1, 7, 6, 10, 4, 9, 6},  // the window already ends the list
      {kLeft, 1, 5, 4, 10, 4, 2, 1},
      {kLeft, 1, 2, 0, 10, 4, 0, 0},
      {kDown, 0, 1, 0, 3, 5, 2, 0},    // fewer entries than lines
      {kRight, 0, 1, 0, 10, 4, 1, 0},  // paging off
  };
  for (const Case& c : cases) {
    cMenuCursor cursor;
    cursor.Top()->m_nRow = c.index;
    int first = c.first;
    // Axis 1 scrolls along rows, and first is updated in place. Paging right from row 7 with first
    // 6 would reach 10 and 9, but both are clamped, to 9 and to 10 - 4 = 6.
    cursor.MoveScroll(c.keys, 1, first, 40, 16, 7, c.visible, c.count, c.paging);
    EXPECT_EQ(c.wantIndex, cursor.Top()->m_nRow) << "keys " << c.keys << " from " << c.index;
    EXPECT_EQ(c.wantFirst, first) << "keys " << c.keys << " from " << c.index;
    // The position counts from the first visible entry, not from the list's start: row 4 with
    // first 1 gives 40 + 16 * 3 = 88.
    EXPECT_EQ(40 + 16 * (c.wantIndex - c.wantFirst), cursor.Top()->m_nY);
    EXPECT_EQ(7, cursor.Top()->m_nX);
  }
  // The column axis.
  cMenuCursor cursor;
  int first = 0;
  cursor.MoveScroll(kDown, 0, first, 100, 30, 9, 4, 10, 0);
  EXPECT_EQ(1, cursor.Top()->m_nColumn);
  EXPECT_EQ(130, cursor.Top()->m_nX);
  EXPECT_EQ(9, cursor.Top()->m_nY);
}

TEST(MenuCursor, LevelsPushAndPop) {
  cMenuCursor cursor;
  EXPECT_EQ(0, cursor.Depth());
  EXPECT_EQ(nullptr, cursor.Below());
  cursor.Pop(2);
  EXPECT_EQ(0, cursor.Depth()) << "the bottom level stays";
  *cursor.Top() = {1, 2, 3, 4};
  cursor.Push(1);
  EXPECT_EQ(1, cursor.Depth());
  EXPECT_EQ(2, cursor.Top()->m_nRow) << "copied from below";
  ASSERT_NE(nullptr, cursor.Below());
  EXPECT_EQ(3, cursor.Below()->m_nX);
  cursor.Push(0);
  EXPECT_EQ(0, cursor.Top()->m_nRow) << "zeroed";
  *cursor.Top() = {5, 6, 7, 8};
  // Depth goes from 2 to 1, and the popped row 6 replaces the row 2 that Push(1) had copied there.
  cursor.Pop(2);
  EXPECT_EQ(6, cursor.Top()->m_nRow) << "mode 2 carries the position down";
  cursor.Push(0);
  cursor.Pop(1);
  EXPECT_EQ(6, cursor.Top()->m_nRow) << "mode 1 keeps the level below";
  cursor.Push(0);
  cursor.Pop(0);
  EXPECT_EQ(0, cursor.Top()->m_nRow) << "mode 0 zeroes it";
  EXPECT_EQ(0, cursor.Top()->m_nX);
  cursor.Pop(1);
  EXPECT_EQ(0, cursor.Depth());
  // Modes 2 and 0 changed only the level directly below, so the bottom still holds the column 1
  // set at the start.
  EXPECT_EQ(1, cursor.Top()->m_nColumn) << "the bottom level is kept";

  // A copy keeps its own levels; a reset leaves one zero level.
  cursor.Push(1);
  cMenuCursor copy = cursor;
  copy.Top()->m_nColumn = 9;
  EXPECT_EQ(1, cursor.Top()->m_nColumn);
  EXPECT_EQ(1, copy.Depth());
  cursor.Reset();
  EXPECT_EQ(0, cursor.Depth());
  EXPECT_EQ(0, cursor.Top()->m_nColumn);
}

}  // namespace
