/*
 * Measures, builds and draws menus from consecutive System data texts, and single-line boxes in
 * the same style. Width is counted in characters and turned into pixels by the fixed 16-pixel
 * cell, so placing and drawing agree as long as both get the same range and cursor column.
 */
#include "game/model/SystemTextMenu.h"

#include <algorithm>

#include "foundation/CheckedAt.h"
#include "foundation/Text.h"
#include "game/graphics/Display.h"
#include "game/model/SystemBitmaps.h"
#include "model/SystemData.h"

namespace {

constexpr int kMenuCell = 16;  // the 16-dot font's character cell

// An empty range measures 0, or 1 with a cursor column.
int MenuWidthChars(int first, int count, int cursorColumn) {
  int widest = 0;
  for (int i = first; i < first + count; ++i)
    widest = std::max(widest, CountChars(CheckedAt(g_SystemData.m_vTerms, i).c_str()));
  return cursorColumn ? widest + 1 : widest;
}

// The text (of `rows` lines, `widthChars` at the widest) in its window.
void DrawInWindow(int x, int y, int widthChars, int rows, const char* text) {
  cFont& font = g_Fonts[kFont16];
  // The window grows outwards and the text stays at (x, y): 6 characters on one line give a window
  // of 100 by 20 from (x - 2, y - 2).
  font.DrawWindow(&BackBufferSD, x - kMenuTextPadding, y - kMenuTextPadding, widthChars * kMenuCell + 2 * kMenuTextPadding,
                  rows * kMenuCell + 2 * kMenuTextPadding);
  font.Draw(&BackBufferSD, x, y, text);
}

}  // namespace

// With a widest text of 5 characters and a cursor column, the menu is 96 pixels wide; centred on
// 320 it starts at 272.
int GetMenuLeft(int centreX, int first, int count, int cursorColumn) {
  return centreX - (MenuWidthChars(first, count, cursorColumn) * kMenuCell) / 2;
}

std::string BuildSystemTextMenu(int first, int count, int cursorColumn, int* widthChars) {
  if (widthChars) *widthChars = MenuWidthChars(first, count, cursorColumn);
  std::string text;
  for (int i = first; i < first + count; ++i) {
    if (cursorColumn) text += ' ';
    text += CheckedAt(g_SystemData.m_vTerms, i);
    text += '\n';
  }
  return text;
}

void DrawSystemTextMenu(int x, int y, int first, int count, int cursorColumn) {
  // Without this, an empty menu would still draw a window of bare padding.
  if (count <= 0) return;
  int width = 0;
  const std::string text = BuildSystemTextMenu(first, count, cursorColumn, &width);
  DrawInWindow(x, y, width, count, text.c_str());
}

void DrawTextBox(int x, int y, const char* text) { DrawInWindow(x, y, CountChars(text), 1, text); }
