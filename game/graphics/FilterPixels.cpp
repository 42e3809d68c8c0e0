/*
 * Computes fades, mosaics and blurs on plain pixel buffers. Mosaic and Blur first cut the
 * rectangle to the source, then choose a branch by path and depth; a combination without a branch
 * draws nothing. The branches share templates that walk the pixels and take small functions for
 * the transparency test, the channel split and the final write. Source reads rely on that first
 * cut, while destination bounds are tested as pixels are written.
 */
#include "game/graphics/FilterPixels.h"

#include <algorithm>
#include <vector>

#include "game/graphics/PixelAccess.h"

namespace pixel {

// A start left of or above the source moves the destination by the same amount, so the remaining
// pixels land where they would have anyway: sx = -3, x = 20, w = 10 becomes sx = 0, x = 23, w = 7.
// A start beyond the far edge makes the size negative, which the final test catches.
bool ClipToSource(BlendRect& r, int srcW, int srcH) {
  if (r.sx < 0) {
    r.w += r.sx;
    r.x -= r.sx;
    r.sx = 0;
  }
  if (r.sy < 0) {
    r.h += r.sy;
    r.y -= r.sy;
    r.sy = 0;
  }
  r.w = std::min(r.w, srcW - r.sx);
  r.h = std::min(r.h, srcH - r.sy);
  return r.w > 0 && r.h > 0;
}

void Fade(const PixelBuffer& dst, const PixelBuffer& src, int bpp, int level, uint8_t red, uint8_t green,
          uint8_t blue, const DDPIXELFMT& f) {
  const uint32_t l = static_cast<uint32_t>(std::clamp(level, 0, 256)), u = 256 - l;
  const int w = std::min(dst.width, src.width), h = std::min(dst.height, src.height);
  // The weights add up to 256, so the shift by 8 brings the sum back to 0..255. At level 64 a
  // colour of 255 over a source of 0 gives 255 * 192 >> 8 = 191.
  auto mix = [l, u](uint32_t colour, uint32_t v) { return (colour * u + l * v) >> 8; };
  for (int y = 0; y < h; ++y) {
    if (bpp == 32) {
      uint32_t* d = RowOf<uint32_t>(dst, y);
      const uint32_t* s = RowOf<const uint32_t>(src, y);
      for (int x = 0; x < w; ++x)
        d[x] = (d[x] & 0xFF000000u) | Bytes(mix(red, Byte(s[x], 2)), mix(green, Byte(s[x], 1)), mix(blue, Byte(s[x], 0)));
    } else if (bpp == 16) {
      uint16_t* d = RowOf<uint16_t>(dst, y);
      const uint16_t* s = RowOf<const uint16_t>(src, y);
      for (int x = 0; x < w; ++x) {
        // Channels are widened to 0..255 so that they mix on the same scale as the colour
        // arguments, then narrowed to the surface's own ranges.
        const Rgb c = ChannelsOf(s[x], f);
        d[x] = static_cast<uint16_t>(Pack(f, Narrow(mix(red, Widen(c.r, f.dwRMax)), f.dwRMax),
                                          Narrow(mix(green, Widen(c.g, f.dwGMax)), f.dwGMax),
                                          Narrow(mix(blue, Widen(c.b, f.dwBMax)), f.dwBMax)));
      }
    }
  }
}

namespace {

// Colour sums of the pixels taken and their count.
struct Sum {
  uint64_t r = 0, g = 0, b = 0;
  uint32_t n = 0;
  void Add(const Rgb& c) {
    r += c.r;
    g += c.g;
    b += c.b;
    ++n;
  }
  // Rounds down, and divides by n, so callers must first make sure that at least one pixel was
  // taken.
  Rgb Average() const { return {static_cast<uint32_t>(r / n), static_cast<uint32_t>(g / n), static_cast<uint32_t>(b / n)}; }
};

// Writes `value(destination pixel)` into every pixel of the cell (cx, cy, cw, ch) of the
// rectangle that lies inside the destination.
template <class T, class Value>
void PaintCell(const PixelBuffer& dst, const BlendRect& r, int cx, int cy, int cw, int ch, Value value) {
  for (int j = 0; j < ch; ++j) {
    const int ty = r.y + cy + j;
    // The rectangle was cut to the source only, so rows and columns of a cell can still fall
    // outside the destination.
    if (ty < 0 || ty >= dst.height) continue;
    T* row = RowOf<T>(dst, ty);
    for (int i = 0; i < cw; ++i) {
      const int tx = r.x + cx + i;
      // The old pixel is passed in so that a writer can keep part of it, as DirectDraw at 32 bits
      // does with byte 3.
      if (tx >= 0 && tx < dst.width) row[tx] = static_cast<T>(value(row[tx]));
    }
  }
}

// Sums the cell's source pixels for which take(p) holds, as channels(p).
template <class T, class Take, class Channels>
Sum SumCell(const PixelBuffer& src, const BlendRect& r, int cx, int cy, int cw, int ch, Take take, Channels channels) {
  Sum sum;
  for (int j = 0; j < ch; ++j) {
    // There is no bounds test here: the rectangle must already be cut to the source and the cell
    // to the rectangle.
    const T* row = RowOf<const T>(src, r.sy + cy + j);
    for (int i = 0; i < cw; ++i) {
      const T p = row[r.sx + cx + i];
      if (take(p)) sum.Add(channels(p));
    }
  }
  return sum;
}

// Calls cellFn(cx, cy, cw, ch) for the cells of the rectangle, row by row.
template <class CellFn>
void ForEachCell(const BlendRect& r, int cell, CellFn cellFn) {
  // The last cell of a row or column takes what remains: width 10 with cell 4 gives widths 4, 4
  // and 2.
  for (int cy = 0; cy < r.h; cy += cell)
    for (int cx = 0; cx < r.w; cx += cell) cellFn(cx, cy, std::min(cell, r.w - cx), std::min(cell, r.h - cy));
}

Rgb Bytes210(uint32_t p) { return {Byte(p, 2), Byte(p, 1), Byte(p, 0)}; }

}  // namespace

void Mosaic(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& rect, int cell, const BlendFormat& f,
            FilterPath path) {
  // Cells are counted from the corner left after the cut, so a rectangle that starts outside the
  // source still begins with a full cell at the source's edge, if enough pixels remain.
  BlendRect r = rect;
  if (cell <= 0 || !ClipToSource(r, src.width, src.height)) return;
  const bool tr = f.transparent;
  const uint32_t tv = f.transparentValue;
  const DDPIXELFMT& s = f.surface;
  // A return inside this function skips one cell and leaves its destination pixels alone; the walk
  // goes on with the next.
  ForEachCell(r, cell, [&](int cx, int cy, int cw, int ch) {
    if (path == FilterPath::Direct3D && f.bpp == 16) {
      const uint32_t p = RowOf<const uint16_t>(src, r.sy + cy)[r.sx + cx];
      // The top-left pixel decides for the whole cell: if it is transparent, opaque pixels
      // elsewhere in the cell are not shown.
      if (tr && KeyedTexel16(p)) return;
      uint32_t value = p;
      if (f.display) {
        const Rgb c = ChannelsOf(p, s);
        // Green is doubled to fit a display format whose green channel has one bit more than the
        // surface's: 31 becomes 62. Red and blue go over unchanged.
        value = Pack(*f.display, c.r, 2 * c.g, c.b);
      }
      PaintCell<uint16_t>(dst, r, cx, cy, cw, ch, [value](uint32_t) { return value; });
    } else if (path == FilterPath::Direct3D && f.bpp == 32) {
      const Sum sum = SumCell<uint32_t>(src, r, cx, cy, cw, ch, [tr](uint32_t p) { return !tr || !KeyedTexel32(p); },
                                        Bytes210);
      // A cell with only transparent pixels stays undrawn, which also keeps Average from dividing
      // by zero.
      if (sum.n == 0) return;
      const Rgb a = sum.Average();
      PaintCell<uint32_t>(dst, r, cx, cy, cw, ch, [&a](uint32_t) { return 0xFF000000u | Bytes(a.r, a.g, a.b); });
    } else if (path == FilterPath::DirectDraw && f.bpp == 8) {
      // Pixels of 8 bits are palette numbers, whose average would name an unrelated colour, so one
      // pixel stands for the cell.
      const uint8_t p = RowOf<const uint8_t>(src, r.sy + cy)[r.sx + cx];
      if (tr && p == tv) return;
      PaintCell<uint8_t>(dst, r, cx, cy, cw, ch, [p](uint32_t) { return p; });
    } else if (path == FilterPath::DirectDraw && f.bpp == 16) {
      const Sum sum = SumCell<uint16_t>(
          src, r, cx, cy, cw, ch, [tr, tv](uint32_t p) { return !tr || p != tv; },
          [&s](uint32_t p) {
            const Rgb c = ChannelsOf(p, s);
            return Rgb{Widen(c.r, s.dwRMax), Widen(c.g, s.dwGMax), Widen(c.b, s.dwBMax)};
          });
      if (sum.n == 0) return;
      const Rgb a = sum.Average();
      const uint32_t value = Pack(s, Narrow(a.r, s.dwRMax), Narrow(a.g, s.dwGMax), Narrow(a.b, s.dwBMax));
      // The average of opaque pixels can happen to equal the transparent value; such a cell is
      // left out rather than written as transparent pixels.
      if (tr && value == tv) return;
      PaintCell<uint16_t>(dst, r, cx, cy, cw, ch, [value](uint32_t) { return value; });
    } else if (path == FilterPath::DirectDraw && f.bpp == 32) {
      const Sum sum = SumCell<uint32_t>(src, r, cx, cy, cw, ch, [tr, tv](uint32_t p) { return !tr || p != tv; },
                                        Bytes210);
      if (sum.n == 0) return;
      const Rgb a = sum.Average();
      const uint32_t rgb = Bytes(a.r, a.g, a.b);
      if (tr && rgb == tv) return;
      PaintCell<uint32_t>(dst, r, cx, cy, cw, ch, [rgb](uint32_t d) { return (d & 0xFF000000u) | rgb; });
    }
  });
}

namespace {

// Running box sums: per pixel of the rectangle the channel sums and the count of the opaque
// samples of its window, columns [c - rx, c + rx) and rows [r - ry, r + ry) cut to the rectangle.
// Each pass slides its window, so the cost does not grow with the reach.
template <class T, class Opaque, class Channels, class Write>
void BoxBlur(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, int rx, int ry, bool skipCentre,
             Opaque opaque, Channels channels, Write write) {
  const int w = r.w, h = r.h;
  // A reach as large as the rectangle already covers it from every pixel, so a larger one changes
  // nothing in the result, and the cut keeps the first loops below inside the row and the row
  // table.
  rx = std::min(rx, w);
  ry = std::min(ry, h);
  // Horizontal pass: window sums of each row (within 32 bits: 2 * rx samples of at most 255).
  struct RowSum {
    uint32_t r, g, b, n;
  };
  std::vector<RowSum> rows(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const T* line = RowOf<const T>(src, r.sy + y) + r.sx;
    RowSum* out = rows.data() + static_cast<size_t>(y) * w;
    RowSum window = {0, 0, 0, 0};
    // Adding and removing share one function, so a transparent sample is skipped both times and
    // the sums stay balanced. A sign of -1 becomes the largest uint32_t, and unsigned wrap-around
    // makes the addition a subtraction.
    auto add = [&](int c, int sign) {
      if (!opaque(line[c])) return;
      const Rgb v = channels(line[c]);
      window.r += static_cast<uint32_t>(sign) * v.r;
      window.g += static_cast<uint32_t>(sign) * v.g;
      window.b += static_cast<uint32_t>(sign) * v.b;
      window.n += static_cast<uint32_t>(sign);
    };
    for (int c = 0; c < rx; ++c) add(c, 1);
    for (int c = 0; c < w; ++c) {
      // The sums are stored before the window slides. With w = 5 and rx = 2, column 0 gets samples
      // 0 to 1, column 2 gets 0 to 3 and column 4 gets 2 to 4; near the edges n is smaller, so the
      // average still divides by the samples really taken.
      out[c] = window;
      if (c + rx < w) add(c + rx, 1);
      if (c - rx >= 0) add(c - rx, -1);
    }
  }
  // Vertical pass over the row sums, one running window per column.
  std::vector<Sum> columns(static_cast<size_t>(w));
  auto addRow = [&](int y, int sign) {
    const RowSum* in = rows.data() + static_cast<size_t>(y) * w;
    for (int c = 0; c < w; ++c) {
      Sum& s = columns[static_cast<size_t>(c)];
      // The product is made in signed 64 bits so that a removed row is a true negative before it
      // joins the 64-bit sum. In 32 bits it would wrap and add nearly 2^32 instead. The count is
      // itself 32 bits wide and may wrap.
      s.r += static_cast<uint64_t>(static_cast<int64_t>(sign) * in[c].r);
      s.g += static_cast<uint64_t>(static_cast<int64_t>(sign) * in[c].g);
      s.b += static_cast<uint64_t>(static_cast<int64_t>(sign) * in[c].b);
      s.n += static_cast<uint32_t>(sign) * in[c].n;
    }
  };
  for (int y = 0; y < ry; ++y) addRow(y, 1);
  for (int y = 0; y < h; ++y) {
    const int ty = r.y + y;
    // Only the writing is skipped for a row outside the destination. The window must still slide
    // below, or later rows would average the wrong samples.
    if (ty >= 0 && ty < dst.height) {
      const T* centre = RowOf<const T>(src, r.sy + y) + r.sx;
      T* target = RowOf<T>(dst, ty);
      for (int c = 0; c < w; ++c) {
        const int tx = r.x + c;
        const Sum& s = columns[static_cast<size_t>(c)];
        // An empty window has no average. With skipCentre, transparent source pixels keep the
        // destination as it is, so the blur does not spread past the picture's outline.
        if (tx < 0 || tx >= dst.width || s.n == 0 || (skipCentre && !opaque(centre[c]))) continue;
        target[tx] = static_cast<T>(write(target[tx], s.Average()));
      }
    }
    if (y + ry < h) addRow(y + ry, 1);
    if (y - ry >= 0) addRow(y - ry, -1);
  }
}

}  // namespace

void Blur(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& rect, int rx, int ry, const BlendFormat& f,
          FilterPath path) {
  BlendRect r = rect;
  if (rx <= 0 || ry <= 0 || !ClipToSource(r, src.width, src.height)) return;
  const bool tr = f.transparent;
  const uint32_t tv = f.transparentValue;
  const DDPIXELFMT& s = f.surface;
  // The 16-bit blurs average channels in the surface's own ranges, without widening to 0..255 as
  // the DirectDraw mosaic does, so fractions are lost in coarser steps: 30 and 31 average to 30.
  auto channels16 = [&s](uint32_t p) { return ChannelsOf(p, s); };
  if (path == FilterPath::Direct3D && f.bpp == 32) {
    BoxBlur<uint32_t>(dst, src, r, rx, ry, tr, [tr](uint32_t p) { return !tr || !KeyedTexel32(p); }, Bytes210,
                      [](uint32_t, const Rgb& a) { return 0xFF000000u | Bytes(a.r, a.g, a.b); });
  } else if (path == FilterPath::Direct3D && f.bpp == 16) {
    const DDPIXELFMT* display = f.display;
    // Direct3D tells transparent 16-bit pixels by their alpha, so a blurred pixel in the surface
    // format is written with this bit set to count as opaque. The display format gets no such bit.
    const uint32_t alphaBit = AlphaBit(s);
    BoxBlur<uint16_t>(dst, src, r, rx, ry, tr, [tr](uint32_t p) { return !tr || !KeyedTexel16(p); }, channels16,
                      [&](uint32_t, const Rgb& a) {
                        if (display) return Pack(*display, a.r, 2 * a.g, a.b);
                        return Pack(s, a.r & s.dwRMax, a.g & s.dwGMax, a.b & s.dwBMax) | alphaBit;
                      });
  } else if (path == FilterPath::DirectDraw && f.bpp == 32) {
    // Transparency is a comparison with one value here, not an alpha test, and the destination's
    // byte 3 is kept.
    BoxBlur<uint32_t>(dst, src, r, rx, ry, tr, [tr, tv](uint32_t p) { return !tr || p != tv; }, Bytes210,
                      [](uint32_t d, const Rgb& a) { return (d & 0xFF000000u) | Bytes(a.r, a.g, a.b); });
  } else if (path == FilterPath::DirectDraw && f.bpp == 16) {
    BoxBlur<uint16_t>(dst, src, r, rx, ry, tr, [tr, tv](uint32_t p) { return !tr || p != tv; }, channels16,
                      [&s](uint32_t, const Rgb& a) { return Pack(s, a.r & s.dwRMax, a.g & s.dwGMax, a.b & s.dwBMax); });
  }
}

}  // namespace pixel
