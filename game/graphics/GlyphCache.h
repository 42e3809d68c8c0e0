// A glyph cache of a font: a surface of pre-rendered glyphs in cells of the font's character and
// line pitch, so that drawing text becomes a series of blits. The half-width cache holds every
// single-byte code in the cell of that code; the full-width cache places double-byte characters
// in the next free cell as they come (the fixed list first) and keeps them until the font is
// made again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/graphics/Surface.h"

class cGlyphCache {
 public:
  enum Kind { kHalf = 0, kFull = 1 };
  // One placed glyph: its bytes (1 or 2, zero-terminated) and its cell.
  struct Entry {
    char glyph[3];
    int index;
    int x, y;
  };

  cGlyphCache(int kind, int cellW, int cellH, int columns, int rows);
  cGlyphCache(const cGlyphCache&) = delete;
  cGlyphCache& operator=(const cGlyphCache&) = delete;

  // Places a glyph (1 or 2 bytes) in the next cell: 1, or 0 when the cache is full.
  int AddGlyph(const char* glyph);
  // The entry of a placed glyph, null when it has none.
  const Entry* Find(const char* glyph) const;
  // The top-left corner of cell i.
  int CellX(int i) const { return (i % m_nColumns) * m_nCellW; }
  int CellY(int i) const { return (i / m_nColumns) * m_nCellH; }
  const std::vector<Entry>& Glyphs() const { return m_Glyphs; }

  int m_nKind;
  int m_nCellW;
  int m_nCellH;
  int m_nColumns;
  int m_nRows;
  int m_nCapacity;
  int m_nCount = 0;
  DDSURFACEDATA m_SD = {};  // m_nColumns * m_nCellW x m_nRows * m_nCellH, colour-keyed

 private:
  static uint16_t Key(const char* glyph);
  std::vector<Entry> m_Glyphs;
  std::unordered_map<uint16_t, int> m_Index;  // glyph to its first entry
};
