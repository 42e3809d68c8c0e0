// Menus made of the System data's texts ("用語"), drawn one text per line in one window with
// the 16-dot font, optionally with a blank first column for the caller's menu cursor.
#pragma once

#include <string>

// The left x at which the menu of texts first ... first + count - 1 is centred on centreX:
// centreX - (w x 16) / 2, w the widest text in characters (plus the cursor column).
int GetMenuLeft(int centreX, int first, int count, int cursorColumn);

// The menu's text (each entry on its own line, after a blank with a cursor column) and its
// width in characters. The texts are taken as they are: a '%' in one is an ordinary character.
std::string BuildSystemTextMenu(int first, int count, int cursorColumn, int* widthChars);

// Between a menu's text and its window's edges, on every side.
constexpr int kMenuTextPadding = 2;

// Draws the menu onto the back buffer, its text's top left at (x, y), in a window of w x 16 by
// count x 16 pixels and the padding around it (so that no text touches the window's frame);
// nothing for count 0.
void DrawSystemTextMenu(int x, int y, int first, int count, int cursorColumn);

// Draws one line of text onto the back buffer in the menus' window, its top left at (x, y), the
// padding around it (the 16-dot font, 16 pixels a character).
void DrawTextBox(int x, int y, const char* text);
