// e_bmp\ToolBar_*.bmp: the editor's toolbar strips, 16 x 15 buttons side by side.
#include <functional>
#include <initializer_list>
#include <string>

#include "sample/ColourTable.h"
#include "sample/IndexedBitmap.h"
#include "sample/SampleFiles.h"

namespace sample {

namespace {

using Icon = std::function<void(cIndexedBitmap&, int x)>;

// Each icon receives the left edge of its own button and offsets its drawing from it, so icon n
// lands at 16 n and the list order is the button order. Nothing here clips an icon to its button:
// one that reached past x + 15 would run into its neighbour.
void Strip(const std::string& name, std::initializer_list<Icon> icons) {
  cIndexedBitmap b(16 * static_cast<int>(icons.size()), 15);
  // The ground goes down first, because the icons paint only parts of their buttons.
  b.Fill(Shade(kGrey, 12));
  int x = 0;
  for (const Icon& icon : icons) {
    icon(b, x);
    x += 16;
  }
  b.Save("e_bmp\\" + name + ".bmp");
}

}  // namespace

void WriteToolbarBitmaps() {
  // The icons capture this by reference, which holds because Strip calls them all before it
  // returns.
  const int ink = kBlack;
  // The commas run the calls from left to right, so a frame drawn after a fill keeps its outline
  // on top.
  Strip("ToolBar_Pen",
        {[&](cIndexedBitmap& b, int x) { b.Line(x + 3, 12, x + 12, 3, ink), b.Line(x + 4, 12, x + 13, 3, ink); },  // 普通
         [&](cIndexedBitmap& b, int x) { b.Line(x + 2, 12, x + 13, 2, ink); },                                  // 直線
         [&](cIndexedBitmap& b, int x) { b.FrameRect(x + 2, 3, 12, 9, ink); },                                  // 矩形
         [&](cIndexedBitmap& b, int x) { b.FillRect(x + 2, 3, 12, 9, Shade(kBlue, 8)), b.FrameRect(x + 2, 3, 12, 9, ink); },
         [&](cIndexedBitmap& b, int x) { b.FrameRect(x + 3, 2, 10, 11, ink), b.FillRect(x + 5, 5, 6, 1, ink), b.FillRect(x + 5, 8, 6, 1, ink); }});
  Strip("ToolBar_PltEdit",
        {[&](cIndexedBitmap& b, int x) { b.FrameRect(x + 3, 2, 10, 11, ink), b.Line(x + 5, 10, x + 11, 4, Shade(kRed, 8)); },
         [&](cIndexedBitmap& b, int x) { b.FrameRect(x + 3, 2, 10, 11, ink), b.FillRect(x + 5, 4, 6, 2, ink), b.FillRect(x + 5, 8, 6, 2, ink); }});
  Strip("ToolBar_WorldPalette",
        {[&](cIndexedBitmap& b, int x) { b.Texture(x + 2, 2, 12, 11, kGreen, 7, 9, 1); },
         [&](cIndexedBitmap& b, int x) { b.FillRect(x + 6, 2, 2, 11, ink), b.FillRect(x + 8, 2, 6, 5, Shade(kRed, 9)); }});
  Strip("ToolBar_Palette",
        {[&](cIndexedBitmap& b, int x) { b.Texture(x + 2, 2, 12, 11, kBrown, 6, 8, 2), b.Bevel(x + 2, 2, 12, 11, Shade(kBrown, 12), ink); },
         [&](cIndexedBitmap& b, int x) { b.FillEllipse(x + 3, 2, 10, 11, Shade(kBlue, 9)), b.FillRect(x + 5, 5, 2, 2, kWhite); },
         [&](cIndexedBitmap& b, int x) { b.FillEllipse(x + 3, 3, 10, 10, Shade(kYellow, 11)), b.FrameRect(x + 7, 5, 2, 6, Shade(kOrange, 6)); }});
  Strip("ToolBar_TestPlay",
        {[&](cIndexedBitmap& b, int x) {
           // Builds a triangle pointing right from one-pixel rows: the width grows from 1 at j = 0
           // to 6 at j = 5, then shrinks back to 1 at j = 10.
           for (int j = 0; j < 11; ++j) b.FillRect(x + 4, 2 + j, 1 + (j < 6 ? j : 10 - j), 1, Shade(kGreen, 8));
         },
         [&](cIndexedBitmap& b, int x) { b.FillRect(x + 4, 3, 8, 9, Shade(kRed, 8)); }});
}

}  // namespace sample
