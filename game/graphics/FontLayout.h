// The layout of font text, free of any device: lines, text extents, the character positions of
// a font with a character pitch, and the glyphs the glyph caches are filled with.
//
// Text is Shift-JIS: a lead byte followed by a valid trail byte is one double-byte character;
// "\n" starts a new line.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace font_layout {

// The lines of a text, split at "\n" (n line feeds give n + 1 lines), whole however long.
std::vector<std::string> SplitLines(const char* text);

// The size of a text drawn with a character pitch: the longest line's character count (a
// double-byte character counting once) times the pitch, by the number of lines times the line
// pitch.
SIZE PitchedExtent(const char* text, int charPitch, int linePitch);

// One character position of a pitched text.
struct PlacedGlyph {
  enum Kind {
    kHalf,   // a single byte
    kFull,   // a double-byte character
    kLower,  // a-z replaced by the font's lower-case sheet
  };
  Kind kind;
  int x, y;            // the character cell, relative to the text's origin
  unsigned char b[2];  // the byte(s); b[1] is 0 for single bytes
};

// The characters of a text drawn with a character pitch, each advancing one pitch (double-byte
// ones too): the spaces " " and "　" only advance, and with `lowerReplaced` a-z are kLower.
std::vector<PlacedGlyph> LayoutPitched(const char* text, int charPitch, int linePitch, bool lowerReplaced);

// Where a glyph drawn straight with the font lands for the cell (x, y): single bytes at
// (x + charPitch / 8, y + linePitch / 16 - 1), double-byte characters at (x, y).
POINT DirectGlyphOrigin(const PlacedGlyph& g, int x, int y, int charPitch, int linePitch);

// The half-width cache: every code 16..255 as a single byte in its cell (column code % 16,
// row code / 16); codes 0-15 have no glyph.
std::vector<PlacedGlyph> HalfCacheGlyphs(int charPitch, int linePitch);

// The 256 double-byte characters every full-width cache starts with, in Shift-JIS.
extern const char kFixedGlyphList[];

}  // namespace font_layout
