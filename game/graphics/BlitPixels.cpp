/*
 * Works directly on locked pixel memory: solid fills, tints, half-and-half blends, a lens and a
 * rotation. A BlendFormat gives the pixel size, the channel layout and the transparent value, and
 * may add a display format for 16-bit Direct3D targets, whose green is written at twice the
 * surface's scale. The tints and blends hand a per-pixel rule to ForEachPair, which clips once for
 * both pictures; the lens and the rotation walk the destination and look up a source pixel for
 * each position. A depth without a branch leaves the destination untouched.
 */
#include "game/graphics/BlitPixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/graphics/PixelAccess.h"

namespace pixel {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Calls f(destination pixel, source pixel) for every pixel of the rectangle inside both pictures,
// row by row from the top.
template <class T, class F>
void ForEachPair(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, F f) {
  // The limits are offsets into the rectangle, shared by both pictures, so clipping one side never
  // shifts the other. With r.x = -5, r.sx = 0, r.w = 20, a destination 10 wide and a source of at
  // least 15, j runs from 5 to 14 and fills columns 0 to 9.
  const int i0 = std::max({0, -r.y, -r.sy}), i1 = std::min({r.h, dst.height - r.y, src.height - r.sy});
  const int j0 = std::max({0, -r.x, -r.sx}), j1 = std::min({r.w, dst.width - r.x, src.width - r.sx});
  for (int i = i0; i < i1; ++i) {
    T* d = RowOf<T>(dst, r.y + i);
    const T* s = RowOf<const T>(src, r.sy + i);
    for (int j = j0; j < j1; ++j) f(d[r.x + j], s[r.sx + j]);
  }
}

// k already holds the tint's part, colour x (1 - a). At level 2, a is 64/255, so a channel of 200
// toward 100 gives 50.2 + 74.9, cut to 125.
inline uint32_t Weighted(uint32_t c, float a, float k) {
  return static_cast<uint32_t>(static_cast<int>(static_cast<float>(c) * a + k));
}

// The Direct3D 16-bit pixel loop of a blend: opaque source pixels (channels c, destination
// channels t) become toDisplay(c, t) on a display-format destination, written unmasked without
// alpha bit, or toSurface(c, t) on an ordinary one, masked and with the alpha bit.
template <class ToDisplay, class ToSurface>
void BlendDirect3D16(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f,
                     ToDisplay toDisplay, ToSurface toSurface) {
  const DDPIXELFMT& s = f.surface;
  const uint32_t alphaBit = AlphaBit(s);
  ForEachPair<uint16_t>(dst, src, r, [&](uint16_t& d, uint16_t p) {
    if (f.transparent && KeyedTexel16(p)) return;
    const Rgb c = ChannelsOf(p, s);
    if (f.display) {
      const Rgb o = toDisplay(c, ChannelsOf(d, *f.display));
      d = static_cast<uint16_t>(Pack(*f.display, o.r, o.g, o.b));
    } else {
      const Rgb o = toSurface(c, ChannelsOf(d, s));
      // The masks keep a channel that exceeds its range from spilling into the bits of its
      // neighbour.
      d = static_cast<uint16_t>(Pack(s, o.r & s.dwRMax, o.g & s.dwGMax, o.b & s.dwBMax) | alphaBit);
    }
  });
}

}  // namespace

void FillPixels(const PixelBuffer& dst, int x, int y, int w, int h, int bpp, uint32_t value) {
  const int x0 = std::max(x, 0), x1 = std::min(x + w, dst.width);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, dst.height);
  for (int j = y0; j < y1; ++j) {
    if (bpp == 32) {
      uint32_t* row = RowOf<uint32_t>(dst, j);
      // Taking the larger of x0 and x1 makes the range empty when the rectangle lies outside: x =
      // 50, w = 10 on a width of 40 gives 50 to 50, not an end before its start.
      std::fill(row + x0, row + std::max(x0, x1), value);
    } else if (bpp == 16) {
      uint16_t* row = RowOf<uint16_t>(dst, j);
      std::fill(row + x0, row + std::max(x0, x1), static_cast<uint16_t>(value));
    }
  }
}

uint32_t ColourTo16(uint32_t argb, const DDPIXELFMT& s, const DDPIXELFMT* display) {
  // Each 8-bit channel is scaled to its maximum and cut: with a maximum of 31, 255 becomes 31 and
  // 128 becomes 15.
  const uint32_t a = Byte(argb, 3) * s.dwAMax / 255, r = Byte(argb, 2) * s.dwRMax / 255,
                 g = Byte(argb, 1) * s.dwGMax / 255, b = Byte(argb, 0) * s.dwBMax / 255;
  // Green was scaled to the surface's maximum, so it is doubled for the display format: 31 goes in
  // as 62.
  if (display) return Pack(*display, r, g * 2, b) | (a << display->dwAShift);
  return Pack(s, r, g, b) | (a << s.dwAShift);
}

int TintQuadStrength(int level) {
  // The source's share out of 255, so a higher level leaves less of the picture. A level outside 1
  // to 4 gives 0, which is the tint colour alone.
  static const int kStrength[] = {128, 80, 48, 16};
  return level >= 1 && level <= 4 ? kStrength[level - 1] : 0;
}

int TintPixelWeight(int level) {
  // Again the source's share, but levels 2 and 3 keep less of it than the quad's 80 and 48, so the
  // same level tints a little more strongly here.
  static const int kWeight[] = {128, 64, 32, 16};
  return level >= 1 && level <= 4 ? kWeight[level - 1] : 0;
}

void TintDirect3D(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f,
                  const PALETTEENTRY& colour, int level) {
  const DDPIXELFMT& s = f.surface;
  const float a = static_cast<float>(TintPixelWeight(level)) / 255.0f;
  const uint32_t cR = colour.peRed * s.dwRMax / 255, cG = colour.peGreen * s.dwGMax / 255,
                 cB = colour.peBlue * s.dwBMax / 255;
  // The tint's part is the same for every pixel, so it is worked out once before the loop.
  const float keep = 1.0f - a;
  const float kR = static_cast<float>(cR) * keep, kG = static_cast<float>(cG) * keep,
              kB = static_cast<float>(cB) * keep;
  // Level 1 is an exact integer average instead of the float weighting.
  const bool average = level == 1;
  if (f.bpp == 32) {
    ForEachPair<uint32_t>(dst, src, r, [&](uint32_t& d, uint32_t p) {
      if (f.transparent && KeyedTexel32(p)) return;
      const uint32_t sR = Byte(p, 2), sG = Byte(p, 1), sB = Byte(p, 0);
      const uint32_t rgb = average ? Bytes((sR + cR) >> 1, (sG + cG) >> 1, (sB + cB) >> 1)
                                   : Bytes(Weighted(sR, a, kR) & 255, Weighted(sG, a, kG) & 255,
                                           Weighted(sB, a, kB) & 255);
      d = 0xFF000000u | rgb;
    });
  } else if (f.bpp == 16) {
    auto mixed = [&](const Rgb& c, bool sixBitGreen) -> Rgb {
      // For the display's green the sum itself is the average at double scale: 20 and 11 give 31
      // there, and 15 on an ordinary surface.
      if (average) return {(c.r + cR) >> 1, sixBitGreen ? c.g + cG : (c.g + cG) >> 1, (c.b + cB) >> 1};
      return {Weighted(c.r, a, kR), Weighted(c.g, a, kG) * (sixBitGreen ? 2 : 1), Weighted(c.b, a, kB)};
    };
    BlendDirect3D16(
        dst, src, r, f, [&](const Rgb& c, const Rgb&) { return mixed(c, true); },
        [&](const Rgb& c, const Rgb&) { return mixed(c, false); });
  }
}

void TintDirectDraw(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f,
                    const PALETTEENTRY& colour, int colourIndex, int level, const uint8_t* blendTable) {
  if (level == 0) return;
  const uint32_t tv = f.transparentValue;
  if (f.bpp == 32) {
    ForEachPair<uint32_t>(dst, src, r, [&](uint32_t& d, uint32_t p) {
      if (f.transparent && p == tv) return;
      uint32_t cr = Byte(p, 2), cg = Byte(p, 1), cb = Byte(p, 0);
      // Each round halves the distance to the tint colour: 200 toward 100 goes 150, 125, 112, 106
      // over four levels. The destination lends only its top byte, which is kept.
      for (int n = 0; n < level; ++n) {
        cr = (cr + colour.peRed) >> 1;
        cg = (cg + colour.peGreen) >> 1;
        cb = (cb + colour.peBlue) >> 1;
      }
      d = (d & 0xFF000000u) | Bytes(cr, cg, cb);
    });
  } else if (f.bpp == 16) {
    const DDPIXELFMT& s = f.surface;
    // Tint and pixel both go through Widen before the halvings and through Narrow once after the
    // last, so the cut to the surface's channel size is not repeated at every level.
    const uint32_t kR = Widen(colour.peRed, s.dwRMax), kG = Widen(colour.peGreen, s.dwGMax),
                   kB = Widen(colour.peBlue, s.dwBMax);
    ForEachPair<uint16_t>(dst, src, r, [&](uint16_t& d, uint16_t p) {
      if (f.transparent && p == tv) return;
      const Rgb c = ChannelsOf(p, s);
      uint32_t vR = Widen(c.r, s.dwRMax), vG = Widen(c.g, s.dwGMax), vB = Widen(c.b, s.dwBMax);
      for (int n = 0; n < level; ++n) {
        vR = (vR + kR) >> 1;
        vG = (vG + kG) >> 1;
        vB = (vB + kB) >> 1;
      }
      d = static_cast<uint16_t>(Pack(s, Narrow(vR, s.dwRMax) & s.dwRMax, Narrow(vG, s.dwGMax) & s.dwGMax,
                                     Narrow(vB, s.dwBMax) & s.dwBMax));
    });
  } else if (f.bpp == 8 && blendTable) {
    const uint32_t c = static_cast<uint32_t>(colourIndex) & 255;
    ForEachPair<uint8_t>(dst, src, r, [&](uint8_t& d, uint8_t p) {
      if (f.transparent && p == tv) return;
      // Each lookup mixes the previous result with the tint index once more, the 8-bit form of the
      // halving above. Both indexes stay below 256, so the highest entry read is 255 * 256 + 255 =
      // 65535.
      for (int n = 0; n < level; ++n) p = blendTable[p * 256u + c];
      d = p;
    });
  }
}

void AlphaDirect3D(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f) {
  if (f.bpp == 32) {
    ForEachPair<uint32_t>(dst, src, r, [&](uint32_t& d, uint32_t p) {
      if (f.transparent && KeyedTexel32(p)) return;
      d = 0xFF000000u | Bytes((Byte(p, 2) + Byte(d, 2)) >> 1, (Byte(p, 1) + Byte(d, 1)) >> 1,
                              (Byte(p, 0) + Byte(d, 0)) >> 1);
    });
  } else if (f.bpp == 16) {
    // The display's green is already at double scale, so only the source's is doubled before
    // averaging: source 20 and destination 30 give (30 + 40) >> 1 = 35.
    BlendDirect3D16(
        dst, src, r, f,
        [](const Rgb& c, const Rgb& t) -> Rgb { return {(c.r + t.r) >> 1, (t.g + 2 * c.g) >> 1, (c.b + t.b) >> 1}; },
        [](const Rgb& c, const Rgb& t) -> Rgb { return {(c.r + t.r) >> 1, (c.g + t.g) >> 1, (c.b + t.b) >> 1}; });
  }
}

void AlphaDirectDraw(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f,
                     const uint8_t* blendTable) {
  const uint32_t tv = f.transparentValue;
  if (f.bpp == 32) {
    ForEachPair<uint32_t>(dst, src, r, [&](uint32_t& d, uint32_t p) {
      if (f.transparent && p == tv) return;
      // A destination pixel that holds the transparent value counts as empty and takes the
      // source's colour whole; averaging would mix the key colour into the picture.
      if (d == tv)
        d = (d & 0xFF000000u) | (p & 0xFFFFFFu);
      else
        d = (d & 0xFF000000u) | Bytes((Byte(p, 2) + Byte(d, 2)) >> 1, (Byte(p, 1) + Byte(d, 1)) >> 1,
                                      (Byte(p, 0) + Byte(d, 0)) >> 1);
    });
  } else if (f.bpp == 16) {
    const DDPIXELFMT& s = f.surface;
    auto mix = [](uint32_t a, uint32_t b, uint32_t max) {
      return (Narrow((Widen(a, max) + Widen(b, max)) >> 1, max)) & max;
    };
    ForEachPair<uint16_t>(dst, src, r, [&](uint16_t& d, uint16_t p) {
      if (f.transparent && p == tv) return;
      if (d == tv) {
        d = p;
        return;
      }
      const Rgb c = ChannelsOf(p, s), t = ChannelsOf(d, s);
      d = static_cast<uint16_t>(Pack(s, mix(c.r, t.r, s.dwRMax), mix(c.g, t.g, s.dwGMax), mix(c.b, t.b, s.dwBMax)));
    });
  } else if (f.bpp == 8 && blendTable) {
    ForEachPair<uint8_t>(dst, src, r, [&](uint8_t& d, uint8_t p) {
      // At 8 bits index 0 is the transparent one on both sides, whatever transparentValue holds: a
      // source 0 is skipped when transparency is on, and a destination 0 takes the source index
      // unmixed.
      if (f.transparent && p == 0) return;
      d = d == 0 ? p : blendTable[d * 256u + p];
    });
  }
}

namespace {

// Fills a disc by fetching, for the offset (i, o) from its centre, the source pixel at that offset
// times depth / z, where z = sqrt(diameter² - i² - o²). With radius 30, depth 40 and diameter 50
// the factor is 40/50 = 0.8 at the centre, which enlarges the picture there, and 40/40 = 1 at the
// rim, where it meets its surroundings. So i = 10, o = 0 reads column offset 8.
template <class T, class Write>
void LensPixels(const PixelBuffer& dst, int cx, int cy, int radius, int depth, int diameter, const PixelBuffer& src,
                int scx, int scy, bool clear, Write write) {
  const int64_t inside = static_cast<int64_t>(radius) * radius;
  const double d2 = static_cast<double>(diameter) * diameter;
  for (int o = -radius; o <= radius; ++o) {
    const int ty = cy + o;
    if (ty < 0 || ty >= dst.height) continue;
    T* row = RowOf<T>(dst, ty);
    for (int i = -radius; i <= radius; ++i) {
      const int tx = cx + i;
      const bool target = tx >= 0 && tx < dst.width;
      const int64_t r2 = static_cast<int64_t>(o) * o + static_cast<int64_t>(i) * i;
      // Positions of the square outside the disc are zeroed with `clear` and kept otherwise;
      // columns off the destination are never written.
      if (r2 > inside || !target) {
        if (clear && target) row[tx] = 0;
        continue;
      }
      const double z = std::sqrt(d2 - static_cast<double>(r2));
      int ox = i, oy = o;
      // diameter is never below radius, so the root's argument cannot be negative, but it can be
      // 0: radius 10 and depth 1 give diameter 10 and z = 0 at the rim. The offset then stays as
      // it is instead of being divided by zero.
      if (z != 0) {
        ox = static_cast<int>(static_cast<double>(static_cast<int64_t>(i) * depth) / z + 0.5);
        oy = static_cast<int>(static_cast<double>(static_cast<int64_t>(o) * depth) / z + 0.5);
      }
      const int px = scx + ox, py = scy + oy;
      if (!Inside(src, px, py)) {
        if (clear) row[tx] = 0;
        continue;
      }
      write(row[tx], RowOf<const T>(src, py)[px]);
    }
  }
}

}  // namespace

int LensDistance(int radius, int depth) {
  if (depth < 0 || radius < 0) return -1;
  // The root is cut to a whole number, so a radius small against the depth gives no lens: radius 3
  // and depth 100 give 100, not above the depth, and the answer is -1. Lens then returns false
  // without drawing.
  const int d = static_cast<int>(std::sqrt(static_cast<double>(radius) * radius + static_cast<double>(depth) * depth));
  return d <= depth ? -1 : d;
}

bool Lens(const PixelBuffer& dst, int cx, int cy, int radius, int depth, const PixelBuffer& src, int scx, int scy,
          const BlendFormat& f, LensPath path, bool clear) {
  const int diameter = LensDistance(radius, depth);
  if (diameter < 0) return false;
  const uint32_t tv = f.transparentValue;
  if (path == LensPath::DirectDraw) {
    // In DirectDraw mode the transparent value is left out whether or not f.transparent is set.
    auto keep = [tv](auto& d, auto p) {
      if (p != tv) d = p;
    };
    if (f.bpp == 32) LensPixels<uint32_t>(dst, cx, cy, radius, depth, diameter, src, scx, scy, false, keep);
    if (f.bpp == 16) LensPixels<uint16_t>(dst, cx, cy, radius, depth, diameter, src, scx, scy, false, keep);
    if (f.bpp == 8) LensPixels<uint8_t>(dst, cx, cy, radius, depth, diameter, src, scx, scy, false, keep);
    return true;
  }
  if (f.bpp == 32) {
    // At 32 bits keyed texels are left out whatever f.transparent says, and `clear` turns them to
    // 0; the 16-bit loop below passes false and keeps what was there.
    LensPixels<uint32_t>(dst, cx, cy, radius, depth, diameter, src, scx, scy, clear, [clear](uint32_t& d, uint32_t p) {
      if (!KeyedTexel32(p))
        d = p;
      else if (clear)
        d = 0;
    });
  } else if (f.bpp == 16) {
    const DDPIXELFMT& s = f.surface;
    const DDPIXELFMT* display = f.display;
    LensPixels<uint16_t>(dst, cx, cy, radius, depth, diameter, src, scx, scy, false, [&](uint16_t& d, uint16_t p) {
      if (f.transparent && KeyedTexel16(p)) return;
      if (display) {
        const Rgb c = ChannelsOf(p, s);
        d = static_cast<uint16_t>(Pack(*display, c.r, 2 * c.g, c.b));
      } else {
        d = p;
      }
    });
  }
  return true;
}

namespace {

// Rotates by going backwards: the corners are turned forward to find the area to visit, then each
// destination pixel there is turned back to its source pixel, so no holes appear. The pivot (px,
// py) of the rectangle lands on (x, y). For example, at 90 degrees with pivot (0, 0) and a 10 x 4
// rectangle, the offset (-3, 9) reads source pixel (9, 3).
template <class T>
void RotatePixels(const PixelBuffer& dst, int x, int y, int w, int h, int px, int py, int angle,
                  const PixelBuffer& src, int sx, int sy, const BlendFormat& f) {
  const double theta = angle * kPi / 180.0;
  // Sine and cosine are whole numbers in 1/1024 steps, 724 for 45 degrees, and the >> 10 after
  // each product sum takes the scale out again.
  const int sn = static_cast<int>(1024 * std::sin(theta)), cs = static_cast<int>(1024 * std::cos(theta));
  int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  for (int n = 0; n < 4; ++n) {
    const int lx = corners[n][0] - px, ly = corners[n][1] - py;
    const int cx = px + ((cs * lx - sn * ly) >> 10), cy = py + ((sn * lx + cs * ly) >> 10);
    xmin = n == 0 ? cx : std::min(xmin, cx);
    xmax = n == 0 ? cx : std::max(xmax, cx);
    ymin = n == 0 ? cy : std::min(ymin, cy);
    ymax = n == 0 ? cy : std::max(ymax, cy);
  }
  const int snBack = static_cast<int>(1024 * std::sin(-theta)), csBack = static_cast<int>(1024 * std::cos(-theta));
  const T tv = static_cast<T>(f.transparentValue);
  // The extra rows, like the extra columns below, make up for rounding in the turned corners;
  // positions that map outside the rectangle are dropped further down.
  for (int yy = ymin - 2; yy < ymax + 2; ++yy) {
    const int dy = yy - py, ty = y + dy;
    if (ty < 0 || ty >= dst.height) continue;
    T* row = RowOf<T>(dst, ty);
    for (int xx = xmin - 2; xx < xmax + 2; ++xx) {
      const int dx = xx - px, tx = x + dx;
      if (tx < 0 || tx >= dst.width) continue;
      const int u = px + ((csBack * dx - snBack * dy) >> 10), v = py + ((snBack * dx + csBack * dy) >> 10);
      // The first tests keep the lookup inside the w x h rectangle, so neighbouring pictures on a
      // shared sheet do not show; Inside then guards the edges of the source surface.
      if (u < 0 || u >= w || v < 0 || v >= h || !Inside(src, sx + u, sy + v)) continue;
      const T p = RowOf<const T>(src, sy + v)[sx + u];
      if (f.transparent && p == tv) continue;
      row[tx] = p;
    }
  }
}

}  // namespace

void Rotate(const PixelBuffer& dst, int x, int y, int w, int h, int px, int py, int angle, const PixelBuffer& src,
            int sx, int sy, const BlendFormat& f) {
  if (f.bpp == 32) RotatePixels<uint32_t>(dst, x, y, w, h, px, py, angle, src, sx, sy, f);
  if (f.bpp == 16) RotatePixels<uint16_t>(dst, x, y, w, h, px, py, angle, src, sx, sy, f);
  if (f.bpp == 8) RotatePixels<uint8_t>(dst, x, y, w, h, px, py, angle, src, sx, sy, f);
}

}  // namespace pixel
