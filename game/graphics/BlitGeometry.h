// The geometry of the blits, free of any device: clipping of a destination and a source
// rectangle, mirroring a source rectangle inside its cell, the bands of a circular copy and the
// cells of glyph-sheet text.
#pragma once

#include <vector>

namespace blit {

// A destination rectangle (x, y, w, h) and its source rectangle (sx, sy, sw, sh).
struct ClipRect {
  int x, y, w, h;
  int sx, sy, sw, sh;
};

// Clips both rectangles: the source to the source picture on every side (the destination follows
// what is cut from the source's start, so the picture stays where it was aimed) and, for
// same-size copies and in DirectDraw mode, the destination to the destination picture.
// Direct3D mode accepts a mirrored source (negative sw or sh) and leaves scaled destinations to
// the device. False when nothing is left to draw.
bool ClipRects(ClipRect& r, int dstW, int dstH, int srcW, int srcH, bool direct3D);

// Moves a source rectangle into the mirror image of its cell (cell sizes cellW, cellH; 0 leaves
// that direction); the mirrored size comes back negative.
void MirrorSourceRect(int* sx, int* sy, int* sw, int* sh, int cellW, int cellH);

// One copy of a circular blit: w x h pixels from (sx, sy) to (x, y).
struct Band {
  int x, y, w, h;
  int sx, sy;
};
// The copies that move the disc of `radius` around (scx, scy) of a source `srcW` wide to the
// same place around (cx, cy), in rows (rowHeight 1) or bands of rowHeight rows, limited to rows
// with |dy| < halfH and to the source columns max(0, scx - halfW) .. min(scx + halfW, srcW).
// Empty for a radius or row height of 0 or less.
std::vector<Band> CircleBands(int cx, int cy, int halfW, int halfH, int radius, int rowHeight, int scx, int scy,
                              int srcW);

// The sheet cell of a character byte: column b & 15, row b >> 4, with the half-width katakana
// 0xA6-0xBF ten rows and 0xC0-0xDD four rows up, into the rows the sheet leaves free.
void GlyphCell(unsigned char b, int* column, int* row);

// One character of a text: the sheet cell drawn at (x, y).
struct Glyph {
  int x, y;
  int column, row;
};
// Lays out a text in cells of charW x charH from (x, y): a line feed starts the next line at x,
// and a line whose width reaches `lineWidth` goes on on the next line.
std::vector<Glyph> LayoutGlyphText(int x, int y, int charW, int charH, int lineWidth, const char* text);

}  // namespace blit
