/*
 * Works out where the characters of a text go, without touching a device or surface. LayoutPitched
 * gives cells relative to the text's origin, which the font blits from a cache or passes through
 * DirectGlyphOrigin to draw directly. HalfCacheGlyphs lays out the half-width cache sheet the same
 * way. Nothing is shared between calls.
 */
#include "game/graphics/FontLayout.h"

#include <algorithm>
#include <cstring>

#include "foundation/Text.h"

namespace font_layout {

// Kept exactly as the game has always shipped it.
const char kFixedGlyphList[] =
    "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
    "まみむめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカ"
    "キクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバ"
    "ビブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：";

// There is at least one line, even for null or empty text, and a final newline adds an empty one:
// "a\n" gives "a" and "".
std::vector<std::string> SplitLines(const char* text) {
  std::vector<std::string> lines;
  const char* p = text ? text : "";
  for (;;) {
    const char* end = strchr(p, '\n');
    const size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
    lines.emplace_back(p, length);
    if (!end) return lines;
    p = end + 1;
  }
}

// A double-byte character counts once, like a single-byte one. "AB\nABC" at pitches 8 and 16 takes
// 24 by 32.
SIZE PitchedExtent(const char* text, int charPitch, int linePitch) {
  const std::vector<std::string> lines = SplitLines(text);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, CountChars(line.c_str()));
  return {widest * charPitch, static_cast<LONG>(lines.size()) * linePitch};
}

std::vector<PlacedGlyph> LayoutPitched(const char* text, int charPitch, int linePitch, bool lowerReplaced) {
  std::vector<PlacedGlyph> glyphs;
  int x = 0, y = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\n') {
      x = 0;
      y += linePitch;
      continue;
    }
    // Pairs are tested first, because a trail byte can have the value of a letter.
    if (IsDBCSPair(p)) {
      const unsigned char trail = static_cast<unsigned char>(p[1]);
      ++p;
      if (!(c == 0x81 && trail == 0x40))  // the full-width space
        glyphs.push_back({PlacedGlyph::kFull, x, y, {c, trail}});
    } else if (c != ' ') {
      const bool lower = lowerReplaced && c >= 'a' && c <= 'z';
      glyphs.push_back({lower ? PlacedGlyph::kLower : PlacedGlyph::kHalf, x, y, {c, 0}});
    }
    // Spaces advance x too, though they yield no glyph.
    x += charPitch;
  }
  return glyphs;
}

POINT DirectGlyphOrigin(const PlacedGlyph& g, int x, int y, int charPitch, int linePitch) {
  if (g.kind == PlacedGlyph::kFull) return {x, y};
  // At pitches of 16 by 16 this moves the glyph 2 right and 0 down.
  return {x + charPitch / 8, y + linePitch / 16 - 1};
}

std::vector<PlacedGlyph> HalfCacheGlyphs(int charPitch, int linePitch) {
  std::vector<PlacedGlyph> glyphs;
  // Codes below 16 are left out, so the top row stays empty. Code 65 goes to column 1, row 4.
  for (int code = 16; code < 256; ++code)
    glyphs.push_back({PlacedGlyph::kHalf, (code % 16) * charPitch, (code / 16) * linePitch,
                      {static_cast<unsigned char>(code), 0}});
  return glyphs;
}

}  // namespace font_layout
