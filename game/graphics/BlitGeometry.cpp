#include "game/graphics/BlitGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace blit {

namespace {

int Proportion(int64_t value, int64_t numerator, int64_t denominator) {
  return static_cast<int>(value * numerator / denominator);
}

// Same size along one axis: destination start p and size n, source start s; D and S are the
// destination's and the source's extent.
bool ClipSameSize(int& p, int& n, int& s, int D, int S) {
  if (s < 0) {  // the destination moves with the source's start
    p -= s;
    n += s;
    s = 0;
  }
  if (s + n > S) n = S - s;
  if (p < 0) {
    s -= p;
    n += p;
    p = 0;
  }
  if (p + n > D) n = D - p;
  return n > 0;
}

// Scaled along one axis: destination start p and size n, source start s and size m (negative:
// mirrored, Direct3D only).
bool ClipScaled(int& p, int& n, int& s, int& m, int D, int S, bool direct3D) {
  const bool mirrored = m < 0;
  if (mirrored && !direct3D) return false;
  // The source interval [lo, hi) whatever its direction.
  const int lo = mirrored ? s + m : s, hi = mirrored ? s : s + m;
  const int length = hi - lo;
  const int cutLo = std::max(lo, 0), cutHi = std::min(hi, S);
  if (cutHi <= cutLo) return false;
  // What was cut at the end the destination starts from moves the destination's start.
  const int cutAtStart = mirrored ? hi - cutHi : cutLo - lo;
  p += Proportion(cutAtStart, n, length);
  n = Proportion(n, cutHi - cutLo, length);
  s = mirrored ? cutHi : cutLo;
  m = mirrored ? cutLo - cutHi : cutHi - cutLo;
  if (!direct3D && n > 0) {
    if (p + n <= 0 || p >= D) return false;
    if (p < 0) {
      const int moved = Proportion(-p, m, n);
      s += moved;
      m -= moved;
      n += p;
      p = 0;
    }
    if (p + n > D) {
      m = Proportion(D - p, m, n);
      n = D - p;
    }
  }
  return n > 0 && (mirrored ? m < 0 : m > 0);
}

// Half the chord of the circle at row dy, negative (the chord's left end relative to the
// centre); the exact rim is narrowed by one so that the disc is 2 x radius - 1 wide there.
int HalfChord(int radius, int dy) {
  const double square = static_cast<double>(radius) * radius - static_cast<double>(dy) * dy;
  if (square < 0) return 0;
  int half = static_cast<int>(-std::sqrt(square));
  if (-half >= radius) half += 1;
  return half;
}

}  // namespace

bool ClipRects(ClipRect& r, int dstW, int dstH, int srcW, int srcH, bool direct3D) {
  if (r.w <= 0 || r.h <= 0 || r.sw == 0 || r.sh == 0) return false;
  if (r.sw == r.w && r.sh == r.h) {
    if (!ClipSameSize(r.x, r.w, r.sx, dstW, srcW) || !ClipSameSize(r.y, r.h, r.sy, dstH, srcH)) return false;
    r.sw = r.w;
    r.sh = r.h;
    return true;
  }
  return ClipScaled(r.x, r.w, r.sx, r.sw, dstW, srcW, direct3D) &&
         ClipScaled(r.y, r.h, r.sy, r.sh, dstH, srcH, direct3D);
}

void MirrorSourceRect(int* sx, int* sy, int* sw, int* sh, int cellW, int cellH) {
  auto mirror = [](int* s, int* size, int cell) {
    if (cell == 0) return;
    if (*size == cell) {
      *s += *size;
      *size = -*size;
    } else if (*size < cell) {
      *s = *s + cell - 2 * (*s % cell);
      *size = -*size;
    }
  };
  mirror(sx, sw, cellW);
  mirror(sy, sh, cellH);
}

std::vector<Band> CircleBands(int cx, int cy, int halfW, int halfH, int radius, int rowHeight, int scx, int scy,
                              int srcW) {
  std::vector<Band> bands;
  if (radius <= 0 || rowHeight <= 0) return bands;
  const int left = std::max(0, scx - halfW), right = std::min(scx + halfW, srcW);
  auto add = [&](int top, int height, int chordRow) {
    const int half = HalfChord(radius, chordRow);
    int start = scx + half, target = cx + half, width = -2 * half;
    if (start < left) {
      target += left - start;
      width -= left - start;
      start = left;
    }
    if (start + width > right) width = right - start;
    bands.push_back({target, cy + top, width, height, start, scy + top});
  };
  if (rowHeight == 1) {
    for (int dy = radius - 1; dy >= -radius; --dy) {
      if (dy < -halfH) break;
      if (dy >= halfH) continue;
      add(dy, 1, dy);
    }
    return bands;
  }
  for (int dy = radius - rowHeight;; dy -= rowHeight) {
    // A band wholly above the limit or above the disc ends the copy.
    if (dy + rowHeight <= -halfH || dy + rowHeight <= -radius) break;
    int top = dy;
    if (top + rowHeight > halfH) top = halfH - rowHeight;
    if (top < -halfH) top = -halfH;
    add(top, rowHeight, top + rowHeight / 2);
  }
  return bands;
}

void GlyphCell(unsigned char b, int* column, int* row) {
  *column = b & 15;
  int r = b >> 4;
  if (b >= 0xA6 && b <= 0xBF)
    r -= 10;
  else if (b >= 0xC0 && b <= 0xDD)
    r -= 4;
  *row = r;
}

std::vector<Glyph> LayoutGlyphText(int x, int y, int charW, int charH, int lineWidth, const char* text) {
  std::vector<Glyph> glyphs;
  if (!text) return glyphs;
  int offset = 0;
  for (const char* p = text; *p; ++p) {
    const unsigned char b = static_cast<unsigned char>(*p);
    if (b == '\n') {
      y += charH;
      offset = 0;
      continue;
    }
    Glyph g = {x + offset, y, 0, 0};
    GlyphCell(b, &g.column, &g.row);
    glyphs.push_back(g);
    offset += charW;
    if (offset >= lineWidth) {
      y += charH;
      offset = 0;
    }
  }
  return glyphs;
}

}  // namespace blit
