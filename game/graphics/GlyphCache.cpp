/*
 * Hands out the cells of a glyph cache in order, row by row, and finds them again by a 16-bit key
 * made of the glyph's bytes.
 */
#include "game/graphics/GlyphCache.h"

#include <algorithm>

// Clamped sizes give capacity 0, so AddGlyph returns before CellX and CellY could divide by zero
// columns.
cGlyphCache::cGlyphCache(int kind, int cellW, int cellH, int columns, int rows)
    : m_nKind(kind),
      m_nCellW(cellW),
      m_nCellH(cellH),
      m_nColumns(std::max(columns, 0)),
      m_nRows(std::max(rows, 0)),
      m_nCapacity(m_nColumns * m_nRows) {}

uint16_t cGlyphCache::Key(const char* glyph) {
  const unsigned char lead = static_cast<unsigned char>(glyph[0]);
  return static_cast<uint16_t>(lead << 8 | (lead ? static_cast<unsigned char>(glyph[1]) : 0));
}

int cGlyphCache::AddGlyph(const char* glyph) {
  if (!glyph || m_nCount >= m_nCapacity) return 0;
  Entry e = {{glyph[0], glyph[0] ? glyph[1] : '\0', '\0'}, m_nCount, CellX(m_nCount), CellY(m_nCount)};
  m_Glyphs.push_back(e);
  // emplace keeps an existing key: a repeated glyph takes another cell, yet Find still returns the
  // first.
  m_Index.emplace(Key(glyph), m_nCount);
  ++m_nCount;
  return 1;
}

const cGlyphCache::Entry* cGlyphCache::Find(const char* glyph) const {
  if (!glyph) return nullptr;
  auto it = m_Index.find(Key(glyph));
  return it == m_Index.end() ? nullptr : &m_Glyphs[static_cast<size_t>(it->second)];
}
