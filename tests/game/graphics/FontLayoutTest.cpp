// Font text layout without a device: text extents, character positions, the glyph caches' cells
// and the fixed glyph list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Text.h"
#include "game/graphics/Font.h"
#include "game/graphics/FontLayout.h"
#include "game/graphics/GlyphCache.h"

namespace {

using font_layout::PlacedGlyph;

TEST(FontLayout, TextExtentOfPitchedText) {
  cFont font;
  font.m_nCharPitch = 16;
  font.m_nLinePitch = 20;
  struct Case {
    std::string text;
    LONG w, h;
  } cases[] = {
      {"ABCDE", 80, 20},
      {"あいう\nAB", 48, 40},        // a double-byte character counts once
      {"AB\n\nABCD\n", 64, 80},      // every line feed starts a line, empty ones too
      {"", 0, 20},
      {std::string(600, 'A'), 600 * 16, 20},   // lines of any length are measured whole
      {std::string(2000, 'A'), 2000 * 16, 20},
  };
  for (const Case& c : cases) {
    const SIZE size = GetTextExtent(&font, c.text.c_str());
    EXPECT_EQ(c.w, size.cx) << c.text;
    EXPECT_EQ(c.h, size.cy) << c.text;
  }
  // 1000 double-byte characters (2000 bytes) count as 1000 characters.
  std::string wide;
  for (int i = 0; i < 1000; ++i) wide += "漢";
  EXPECT_EQ(1000 * 16, GetTextExtent(&font, wide.c_str()).cx);
  EXPECT_EQ(2000u, font_layout::SplitLines(wide.c_str()).at(0).size());
}

TEST(FontLayout, PitchedCharacterPositions) {
  // "A", space, "漢", full-width space, half-width katakana "ｱ" (0xB1), line feed, "b".
  const std::string text = std::string("A 漢　") + "\xB1" + "\nb";
  const std::vector<PlacedGlyph> glyphs = font_layout::LayoutPitched(text.c_str(), 16, 20, false);
  ASSERT_EQ(4u, glyphs.size());
  EXPECT_EQ(PlacedGlyph::kHalf, glyphs[0].kind);
  EXPECT_EQ(0, glyphs[0].x);
  EXPECT_EQ('A', glyphs[0].b[0]);
  EXPECT_EQ(PlacedGlyph::kFull, glyphs[1].kind);
  EXPECT_EQ(32, glyphs[1].x);
  EXPECT_EQ(std::string("漢"), std::string(reinterpret_cast<const char*>(glyphs[1].b), 2));
  EXPECT_EQ(PlacedGlyph::kHalf, glyphs[2].kind);
  EXPECT_EQ(64, glyphs[2].x);
  EXPECT_EQ(0xB1, glyphs[2].b[0]);
  EXPECT_EQ(0, glyphs[3].x);
  EXPECT_EQ(20, glyphs[3].y);
  // With the lower-case sheet a-z become sheet cells: "ab\ncd" at positions 0 and 1 of both lines.
  const std::vector<PlacedGlyph> lower = font_layout::LayoutPitched("ab\ncd", 16, 20, true);
  ASSERT_EQ(4u, lower.size());
  const int where[4][2] = {{0, 0}, {16, 0}, {0, 20}, {16, 20}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(PlacedGlyph::kLower, lower[i].kind);
    EXPECT_EQ(where[i][0], lower[i].x);
    EXPECT_EQ(where[i][1], lower[i].y);
    EXPECT_EQ("abcd"[i], lower[i].b[0]);
  }
  // Glyphs drawn straight: single bytes a little right and up, double-byte ones at their cell.
  EXPECT_EQ(100 + 2, font_layout::DirectGlyphOrigin(glyphs[0], 100, 50, 16, 20).x);
  EXPECT_EQ(50 + 1 - 1, font_layout::DirectGlyphOrigin(glyphs[0], 100, 50, 16, 20).y);
  EXPECT_EQ(100, font_layout::DirectGlyphOrigin(glyphs[1], 100, 50, 16, 20).x);
  EXPECT_EQ(50, font_layout::DirectGlyphOrigin(glyphs[1], 100, 50, 16, 20).y);
}

TEST(FontLayout, HalfCacheHoldsEveryCodeInItsCell) {
  const std::vector<PlacedGlyph> glyphs = font_layout::HalfCacheGlyphs(16, 20);
  ASSERT_EQ(240u, glyphs.size());  // codes 0-15 have no glyph
  for (const PlacedGlyph& g : glyphs) {
    EXPECT_EQ(PlacedGlyph::kHalf, g.kind);
    EXPECT_EQ((g.b[0] % 16) * 16, g.x);
    EXPECT_EQ((g.b[0] / 16) * 20, g.y);
  }
  // 0xB1 (half-width katakana) sits in cell 177: column 1, row 11.
  cGlyphCache half(cGlyphCache::kHalf, 16, 20, 16, 16);
  EXPECT_EQ(16, half.CellX(0xB1));
  EXPECT_EQ(11 * 20, half.CellY(0xB1));
}

TEST(FontLayout, FixedGlyphListIsShiftJis) {
  const std::string list = font_layout::kFixedGlyphList;
  ASSERT_EQ(512u, list.size());
  for (size_t i = 0; i < list.size(); i += 2) EXPECT_TRUE(IsDBCSPair(list.c_str() + i)) << i;
  // "０" first, "：" last, "ト" twice (as the list has always been).
  EXPECT_EQ(std::string("\x82\x4F"), list.substr(0, 2));
  EXPECT_EQ(std::string("\x81\x46"), list.substr(510, 2));
  EXPECT_EQ(CountChars(list.c_str()), 256);
  int to = 0;
  for (size_t i = 0; i < list.size(); i += 2) to += list.compare(i, 2, "ト") == 0 ? 1 : 0;
  EXPECT_EQ(2, to);
}

TEST(FontLayout, GlyphCachePlacesEachGlyphOnceUntilFull) {
  cGlyphCache cache(cGlyphCache::kFull, 16, 20, 3, 2);
  EXPECT_EQ(6, cache.m_nCapacity);
  EXPECT_EQ(nullptr, cache.Find("漢"));
  ASSERT_EQ(1, cache.AddGlyph("あ"));
  ASSERT_EQ(1, cache.AddGlyph("漢"));
  const cGlyphCache::Entry* e = cache.Find("漢");
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(1, e->index);
  EXPECT_EQ(16, e->x);
  EXPECT_EQ(0, e->y);
  EXPECT_EQ(std::string("漢"), e->glyph);
  for (const char* g : {"い", "う", "え", "お"}) ASSERT_EQ(1, cache.AddGlyph(g));
  EXPECT_EQ(20, cache.Find("お")->y);  // the second row
  EXPECT_EQ(0, cache.AddGlyph("か"));  // full
  EXPECT_EQ(nullptr, cache.Find("か"));
  EXPECT_EQ(6, cache.m_nCount);
}

}  // namespace
