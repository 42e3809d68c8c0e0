// The geometry of the blits without a device: clipping, mirrored cells, the bands of the
// circular copy and the cells of glyph-sheet text.
#include <gtest/gtest.h>

#include "game/graphics/BlitGeometry.h"

namespace {

using blit::ClipRect;

// Destination 100 x 80, source 50 x 40.
TEST(BlitClip, TableOfCases) {
  // `out` counts only where `drawn` is true. A negative source width reads leftward from `sx`,
  // which is then one past the first column read. "negative origin" loses 10 columns and 2 rows,
  // so its source start moves from (5, 0) to (15, 2). "DirectDraw cuts" keeps 10 of 40 columns and
  // so 20 * 10 / 40 = 5 of the source. "mirrored past the source's end" begins at column 59 of a
  // source 50 wide, so its first 10 columns go and it starts at x 10.
  struct Case {
    const char* what;
    ClipRect in;
    bool direct3D;
    bool drawn;
    ClipRect out;
  } cases[] = {
      {"zero width", {0, 0, 0, 10, 0, 0, 0, 10}, true, false, {}},
      {"zero height", {0, 0, 10, 0, 0, 0, 10, 0}, false, false, {}},
      {"zero source width", {0, 0, 10, 10, 0, 0, 0, 10}, true, false, {}},
      {"inside", {10, 5, 20, 10, 3, 4, 20, 10}, false, true, {10, 5, 20, 10, 3, 4, 20, 10}},
      {"negative origin", {-10, -2, 20, 10, 5, 0, 20, 10}, true, true, {0, 0, 10, 8, 15, 2, 10, 8}},
      {"right and bottom edges", {90, 75, 20, 10, 0, 0, 20, 10}, false, true, {90, 75, 10, 5, 0, 0, 10, 5}},
      {"source right edge", {0, 0, 20, 10, 40, 35, 20, 10}, true, true, {0, 0, 10, 5, 40, 35, 10, 5}},
      {"source left edge keeps the picture aligned", {10, 0, 20, 10, -5, -3, 20, 10}, false, true,
       {15, 3, 15, 7, 0, 0, 15, 7}},
      {"source outside", {0, 0, 20, 10, 60, 0, 20, 10}, true, false, {}},
      {"destination outside", {100, 0, 20, 10, 0, 0, 20, 10}, false, false, {}},
      {"scaled, source end cut", {0, 0, 40, 20, 30, 0, 40, 10}, true, true, {0, 0, 20, 20, 30, 0, 20, 10}},
      {"scaled, source start cut", {0, 0, 40, 20, -10, 0, 20, 10}, true, true, {20, 0, 20, 20, 0, 0, 10, 10}},
      {"scaled past the edge, Direct3D leaves it to the device", {90, 0, 40, 20, 0, 0, 20, 10}, true, true,
       {90, 0, 40, 20, 0, 0, 20, 10}},
      {"scaled past the edge, DirectDraw cuts", {90, 0, 40, 20, 0, 0, 20, 10}, false, true,
       {90, 0, 10, 20, 0, 0, 5, 10}},
      {"scaled, DirectDraw negative origin", {-20, 0, 40, 20, 0, 0, 20, 10}, false, true,
       {0, 0, 20, 20, 10, 0, 10, 10}},
      {"scaled, DirectDraw wholly left", {-40, 0, 40, 20, 0, 0, 20, 10}, false, false, {}},
      {"mirrored, Direct3D", {0, 0, 32, 10, 32, 0, -32, 10}, true, true, {0, 0, 32, 10, 32, 0, -32, 10}},
      {"mirrored, DirectDraw refuses", {0, 0, 32, 10, 32, 0, -32, 10}, false, false, {}},
      {"mirrored past the source's end", {0, 0, 20, 10, 60, 0, -20, 10}, true, true, {10, 0, 10, 10, 50, 0, -10, 10}},
      {"mirrored past the source's start", {0, 0, 20, 10, 10, 0, -20, 10}, true, true, {0, 0, 10, 10, 10, 0, -10, 10}},
  };
  for (const Case& c : cases) {
    // ClipRects changes its argument in place, so each case works on a copy.
    ClipRect r = c.in;
    EXPECT_EQ(c.drawn, blit::ClipRects(r, 100, 80, 50, 40, c.direct3D)) << c.what;
    if (!c.drawn) continue;
    const ClipRect& e = c.out;
    EXPECT_EQ((std::vector<int>{e.x, e.y, e.w, e.h, e.sx, e.sy, e.sw, e.sh}),
              (std::vector<int>{r.x, r.y, r.w, r.h, r.sx, r.sy, r.sw, r.sh}))
        << c.what;
  }
}

TEST(BlitClip, MirroredCellsFlipInPlace) {
  struct Case {
    // A cell size of 0 leaves that axis alone. In the second row the part covers columns 4 .. 11
    // of the cell at 64; its mirror image is columns 20 .. 27, that is 84 .. 91, read leftward
    // from the edge 92.
    int sx, sy, sw, sh, cellW, cellH;
    int ex, ey, ew, eh;
  } cases[] = {
      {64, 0, 32, 32, 32, 0, 96, 0, -32, 32},   // the whole cell: drawn from its right edge
      {68, 0, 8, 32, 32, 0, 92, 0, -8, 32},     // a part: its mirror image inside the cell
      {0, 0, 64, 32, 32, 0, 0, 0, 64, 32},      // wider than a cell: unchanged
      {0, 16, 32, 16, 0, 16, 0, 32, 32, -16},   // vertically
      {5, 5, 10, 10, 0, 0, 5, 5, 10, 10},       // no cells
  };
  for (const Case& c : cases) {
    int sx = c.sx, sy = c.sy, sw = c.sw, sh = c.sh;
    blit::MirrorSourceRect(&sx, &sy, &sw, &sh, c.cellW, c.cellH);
    EXPECT_EQ((std::vector<int>{c.ex, c.ey, c.ew, c.eh}), (std::vector<int>{sx, sy, sw, sh})) << c.sx << "," << c.sy;
  }
}

TEST(BlitCircle, RowsOfTheDisc) {
  EXPECT_TRUE(blit::CircleBands(50, 50, 100, 100, 0, 1, 20, 20, 100).empty());
  EXPECT_TRUE(blit::CircleBands(50, 50, 100, 100, 10, 0, 20, 20, 100).empty());

  // Radius 10 in rows: twenty copies from dy = 9 up to dy = -10, the last one empty.
  std::vector<blit::Band> rows = blit::CircleBands(50, 60, 100, 100, 10, 1, 20, 30, 100);
  ASSERT_EQ(20u, rows.size());
  EXPECT_EQ(69, rows.front().y);
  EXPECT_EQ(8, rows.front().w) << "dy = 9: half chord trunc(sqrt(19)) = 4";
  // At dy = 0 the half chord would be the full radius 10. It is taken as 9, so the row starts at
  // 50 - 9 = 41, reads from 20 - 9 = 11 and is 18 wide.
  const blit::Band& middle = rows[9];  // dy = 0: the rim narrowed by one
  EXPECT_EQ((std::vector<int>{41, 60, 18, 1, 11, 30}),
            (std::vector<int>{middle.x, middle.y, middle.w, middle.h, middle.sx, middle.sy}));
  // At dy = -10 the chord is 0, yet the band stays in the list with width 0.
  EXPECT_EQ(0, rows.back().w);
  EXPECT_EQ(50, rows.back().y);

  EXPECT_EQ(10u, blit::CircleBands(50, 60, 100, 5, 10, 1, 20, 30, 100).size()) << "rows 4 .. -5";

  // Column limits: halfW 3 around source x 20 keeps columns 17 .. 22; the destination follows.
  rows = blit::CircleBands(50, 60, 3, 100, 10, 1, 20, 30, 100);
  EXPECT_EQ(47, rows[9].x);
  EXPECT_EQ(17, rows[9].sx);
  EXPECT_EQ(6, rows[9].w);
  // A half width of 9 would start at source column 2 - 9 = -7. Cut to column 0, two columns remain
  // left of the centre, so x is 50 - 2 = 48 and the width 2 + 9 = 11.
  rows = blit::CircleBands(50, 60, 100, 100, 10, 1, 2, 30, 100);
  EXPECT_EQ(0, rows[9].sx) << "never left of the source";
  EXPECT_EQ(48, rows[9].x);
  EXPECT_EQ(11, rows[9].w);

  // Bands of four rows, the chord taken at each band's middle.
  std::vector<blit::Band> bands = blit::CircleBands(50, 60, 100, 100, 10, 4, 20, 30, 100);
  ASSERT_EQ(5u, bands.size());
  // The band at 6 has its middle at 8: sqrt(100 - 64) = 6, width 12. The one at 2 has it at 4:
  // trunc(sqrt(84)) = 9, width 18. The band across the centre has the narrowed 9 as well.
  const int tops[] = {6, 2, -2, -6, -10}, widths[] = {12, 18, 18, 18, 12};
  for (size_t i = 0; i < bands.size(); ++i) {
    EXPECT_EQ(60 + tops[i], bands[i].y) << i;
    EXPECT_EQ(30 + tops[i], bands[i].sy) << i;
    EXPECT_EQ(widths[i], bands[i].w) << i;
    EXPECT_EQ(4, bands[i].h) << i;
  }
  bands = blit::CircleBands(50, 60, 100, 5, 10, 4, 20, 30, 100);
  for (const blit::Band& b : bands) {
    EXPECT_GE(b.y, 55) << "inside the row limit";
    EXPECT_LE(b.y + b.h, 65);
  }
}

TEST(GlyphText, CharactersMapToSheetCells) {
  // Outside 0xA6 .. 0xDD the low four bits are the column and the high four the row. Inside that
  // range 0xA and 0xB go to rows 0 and 1, 0xC and 0xD to rows 8 and 9. The neighbours 0xA5 and
  // 0xDE check both ends of the range: they keep rows 10 and 13.
  struct Case {
    unsigned char b;
    int column, row;
  } cases[] = {{'A', 1, 4}, {'0', 0, 3}, {0x7E, 14, 7}, {0xA6, 6, 0}, {0xBF, 15, 1},
               {0xC0, 0, 8}, {0xDD, 13, 9}, {0xDE, 14, 13}, {0xA5, 5, 10}};
  for (const Case& c : cases) {
    // No cell has the index -1, so an output left unwritten fails the checks.
    int column = -1, row = -1;
    blit::GlyphCell(c.b, &column, &row);
    EXPECT_EQ(c.column, column) << int(c.b);
    EXPECT_EQ(c.row, row) << int(c.b);
  }
}

TEST(GlyphText, LineFeedsAndWrapping) {
  // A line feed returns to the starting x, not to 0, and goes down one cell: 7 + 16 = 23.
  std::vector<blit::Glyph> glyphs = blit::LayoutGlyphText(5, 7, 8, 16, 640, "AB\nC");
  ASSERT_EQ(3u, glyphs.size());
  EXPECT_EQ((std::vector<int>{5, 7, 1, 4}), (std::vector<int>{glyphs[0].x, glyphs[0].y, glyphs[0].column, glyphs[0].row}));
  EXPECT_EQ((std::vector<int>{13, 7, 2, 4}), (std::vector<int>{glyphs[1].x, glyphs[1].y, glyphs[1].column, glyphs[1].row}));
  EXPECT_EQ((std::vector<int>{5, 23, 3, 4}), (std::vector<int>{glyphs[2].x, glyphs[2].y, glyphs[2].column, glyphs[2].row}));

  // A line as wide as the display goes on at the start of the next.
  glyphs = blit::LayoutGlyphText(5, 0, 8, 16, 24, "ABCD\nE");
  ASSERT_EQ(5u, glyphs.size());
  // The cells start at 5, 13 and 21; the next would start at 29, past the width 24, and wraps to x
  // 5. What counts is where a cell starts: the third one is placed although it ends at 29.
  EXPECT_EQ(21, glyphs[2].x);
  EXPECT_EQ(5, glyphs[3].x);
  EXPECT_EQ(16, glyphs[3].y);
  EXPECT_EQ(32, glyphs[4].y);
  EXPECT_TRUE(blit::LayoutGlyphText(0, 0, 8, 16, 640, nullptr).empty());
}

}  // namespace
