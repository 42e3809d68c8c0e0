/*
 * Converts colours between palette entries, 8-bit components and packed pixels, and copies, keys
 * and indexes whole pixel buffers with that arithmetic. The functions work on memory the caller
 * supplies and keep no state between calls. A DDPIXELFMT gives each channel a shift and a maximum:
 * FormatFromMasks fills in the colour channels, and the packing and unpacking code reads them.
 * Buffer pitch counts pixels, not bytes, so a row is found either through a typed pointer or
 * through RowOf, which multiplies by the pixel size.
 */
#include "game/graphics/PixelFormat.h"

#include <cstring>
#include <unordered_map>

namespace pixel {

namespace {

// The position of the lowest set bit is the shift, and the mask moved down by it is the maximum:
// 0x07E0 gives 5 and 63. The set bits must be contiguous, because the maximum serves both as a bit
// mask and as the channel's largest value.
void ShiftAndMax(uint32_t mask, uint32_t* shift, uint32_t* max) {
  // Without a set bit the search below would never end properly and would shift by 32 or more,
  // which is undefined.
  if (mask == 0) {
    *shift = 0;
    *max = 0;
    return;
  }
  uint32_t s = 0;
  while (!(mask & (1u << s))) ++s;
  *shift = s;
  *max = mask >> s;
}

uint32_t ReadPixel(const uint8_t* row, int x, int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1:
      return row[x];
    case 2: {
      uint16_t v;
      // A byte pointer may be misaligned for a 16-bit read, so the value is copied out rather than
      // read through a cast.
      memcpy(&v, row + x * 2, 2);
      return v;
    }
    case 3:
      // The lowest address becomes the low byte, so a 24-bit pixel gets the same 0xRRGGBB layout
      // as a little-endian 32-bit one.
      return row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
    default: {
      uint32_t v;
      memcpy(&v, row + x * 4, 4);
      return v;
    }
  }
}

const uint8_t* RowOf(const PixelBuffer& b, int y, int bytesPerPixel) {
  // In a 16-bit buffer with pitch 640, row 2 starts at byte 2 * 640 * 2 = 2560.
  return static_cast<const uint8_t*>(b.bits) + static_cast<ptrdiff_t>(y) * b.pitch * bytesPerPixel;
}

uint32_t ColourKey(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

}  // namespace

void FormatFromMasks(DDPIXELFMT* format, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  ShiftAndMax(redMask, &format->dwRShift, &format->dwRMax);
  ShiftAndMax(greenMask, &format->dwGShift, &format->dwGMax);
  ShiftAndMax(blueMask, &format->dwBShift, &format->dwBMax);
}

uint32_t PackComponents(const DDPIXELFMT& f, uint32_t red, uint32_t green, uint32_t blue) {
  // Multiplying before dividing keeps the precision, and the division truncates: 128 with maximum
  // 31 gives 3968 / 255 = 15. Components must be 0..255, since no mask stops a larger result from
  // spilling into the next channel.
  return ((red * f.dwRMax / 255) << f.dwRShift) | ((green * f.dwGMax / 255) << f.dwGShift) |
         ((blue * f.dwBMax / 255) << f.dwBShift);
}

uint32_t PackChannels(const DDPIXELFMT& f, uint32_t red, uint32_t green, uint32_t blue) {
  // Nothing is scaled here: 200 with maximum 31 keeps only its low five bits and becomes 8.
  return ((red & f.dwRMax) << f.dwRShift) | ((green & f.dwGMax) << f.dwGShift) | ((blue & f.dwBMax) << f.dwBShift);
}

uint32_t FitPowerOfTwo(uint32_t v) {
  if ((v & (v - 1)) == 0) return v;  // 0 and powers of two
  // The loop leaves the highest set bit of v in high, and one more doubling passes v: 600 gives
  // 512, then 1024. Above 0x80000000 the last shift wraps to 0.
  uint32_t high = 1;
  while (v >>= 1) high <<= 1;
  return high << 1;
}

void FitTextureSize(int* width, int* height, bool powerOfTwo, bool square) {
  if (powerOfTwo) {
    *width = static_cast<int>(FitPowerOfTwo(static_cast<uint32_t>(*width)));
    *height = static_cast<int>(FitPowerOfTwo(static_cast<uint32_t>(*height)));
  }
  // Squaring comes after the rounding, so the larger side is already a power of two: 300 x 100
  // becomes 512 x 128, then 512 x 512.
  if (square) {
    if (*width < *height)
      *width = *height;
    else
      *height = *width;
  }
}

uint16_t BitmapPixelTo16(uint8_t red, uint8_t green, uint8_t blue, const RGBTRIPLE& key, const DDPIXELFMT& f,
                         uint32_t transparent) {
  // The key is compared in full 8-bit precision, so a colour that equals it only after losing low
  // bits is not taken for transparent.
  if (red == key.rgbtRed && green == key.rgbtGreen && blue == key.rgbtBlue) return static_cast<uint16_t>(transparent);
  uint32_t v = PackComponents(f, red, green, blue);
  // At full blue the step goes down, because adding 1 would carry into the next channel: in R5G6B5
  // with key 0xF81F the result is 0xF81E. The step changes blue only when blue sits at shift 0.
  if (v == transparent) v = (Channel(v, f.dwBShift, f.dwBMax) == f.dwBMax) ? v - 1 : v + 1;
  return static_cast<uint16_t>(v);
}

// Each destination pixel looks up its own source pixel, so scaling picks single pixels without
// blending. Clipping is done per pixel as well, so rectangles may hang over either picture without
// changing the scale.
void CopyPixels(const PixelBuffer& dst, int x, int y, int w, int h, const PixelBuffer& src, int sx, int sy, int sw,
                int sh, int bpp, bool skipKeyed, bool toR5G6B5) {
  if (w <= 0 || h <= 0 || (bpp != 16 && bpp != 32)) return;
  // Source offset of destination column k: trunc(k * sw / w), one further left when mirrored.
  auto sourceOffset = [](int k, int s, int d) {
    // The 64-bit product cannot overflow. With s = -4 and d = 4 the offsets are -1, -2, -3, -4, so
    // a mirrored copy must pass the exclusive right or bottom edge as its start.
    int64_t off = static_cast<int64_t>(k) * s / d;
    return static_cast<int>(s < 0 ? off - 1 : off);
  };
  for (int j = 0; j < h; ++j) {
    const int dy = y + j;
    if (dy < 0 || dy >= dst.height) continue;
    const int ry = sy + sourceOffset(j, sh, h);
    if (ry < 0 || ry >= src.height) continue;
    for (int k = 0; k < w; ++k) {
      const int dx = x + k;
      if (dx < 0 || dx >= dst.width) continue;
      const int rx = sx + sourceOffset(k, sw, w);
      if (rx < 0 || rx >= src.width) continue;
      if (bpp == 32) {
        const uint32_t p = static_cast<const uint32_t*>(src.bits)[static_cast<ptrdiff_t>(ry) * src.pitch + rx];
        if (skipKeyed && (p >> 24) == 0) continue;
        static_cast<uint32_t*>(dst.bits)[static_cast<ptrdiff_t>(dy) * dst.pitch + dx] = p;
      } else {
        uint16_t p = static_cast<const uint16_t*>(src.bits)[static_cast<ptrdiff_t>(ry) * src.pitch + rx];
        // Bit 13 lies in the red channel of A1R5G5B5, so a pixel with alpha 0 is still copied when
        // that red bit is set.
        if (skipKeyed && !(p & 0x8000) && !(p & 0x2000)) continue;
        // The conversion drops the alpha bit, so it has to follow the key test. Green grows from 5
        // to 6 bits by doubling, so 31 becomes 62.
        if (toR5G6B5)
          p = static_cast<uint16_t>((((p >> 10) & 31) << 11) | ((((p >> 5) & 31) * 2) << 5) | (p & 31));
        static_cast<uint16_t*>(dst.bits)[static_cast<ptrdiff_t>(dy) * dst.pitch + dx] = p;
      }
    }
  }
}

// Rewrites the texels in place. One alpha bit cannot be partly transparent, so only the 32-bit
// branch can turn the result false.
bool ClearKeyedTexels(const PixelBuffer& t, int bpp) {
  bool whole = true;
  for (int y = 0; y < t.height; ++y) {
    if (bpp == 32) {
      uint32_t* row = static_cast<uint32_t*>(t.bits) + static_cast<ptrdiff_t>(y) * t.pitch;
      for (int x = 0; x < t.width; ++x) {
        const uint32_t alpha = row[x] >> 24;
        if (alpha == 0) row[x] = 0;
        else if (alpha != 0xFF) whole = false;
      }
    } else if (bpp == 16) {
      uint16_t* row = static_cast<uint16_t*>(t.bits) + static_cast<ptrdiff_t>(y) * t.pitch;
      for (int x = 0; x < t.width; ++x)
        if (!(row[x] & 0x8000)) row[x] = 0;
    }
  }
  return whole;
}

void BuildPaletteIndexMap(uint8_t* map, const PixelBuffer& pixels, int bytesPerPixel, IndexMapMode mode,
                          bool colourKeyed, const PALETTEENTRY* palette, const DDPIXELFMT& f) {
  memset(map, 0, static_cast<size_t>(pixels.height) * pixels.pitch);
  // Colour to the first entry that has it.
  std::unordered_map<uint32_t, uint8_t> first;
  // Counting down lets the lower index overwrite the higher one: if entries 3 and 200 share a
  // colour, 3 remains.
  for (int k = 255; k >= 0; --k) {
    const PALETTEENTRY& e = palette[k];
    const uint32_t key = mode == IndexMapMode::DirectDraw16 ? PackChannels(f, e.peRed, e.peGreen, e.peBlue)
                                                            : ColourKey(e.peRed, e.peGreen, e.peBlue);
    first[key] = static_cast<uint8_t>(k);
  }
  for (int y = 0; y < pixels.height; ++y) {
    const uint8_t* row = RowOf(pixels, y, bytesPerPixel);
    uint8_t* out = map + static_cast<ptrdiff_t>(y) * pixels.pitch;
    for (int x = 0; x < pixels.width; ++x) {
      const uint32_t p = ReadPixel(row, x, bytesPerPixel);
      uint32_t key;
      if (mode == IndexMapMode::Direct3D16) {
        // This bypasses the lookup, where black could match a black entry at another index.
        if (colourKeyed && p == 0) {
          out[x] = 0;
          continue;
        }
        // Scaling truncates, so a 5-bit 16 becomes 4080 / 31 = 131 and matches only an entry
        // holding exactly 131. The test for a zero maximum avoids dividing by zero.
        key = ColourKey(f.dwRMax ? Channel(p, f.dwRShift, f.dwRMax) * 255 / f.dwRMax : 0,
                        f.dwGMax ? Channel(p, f.dwGShift, f.dwGMax) * 255 / f.dwGMax : 0,
                        f.dwBMax ? Channel(p, f.dwBShift, f.dwBMax) * 255 / f.dwBMax : 0);
      } else if (mode == IndexMapMode::DirectDraw16) {
        key = p;
      } else {
        // The top byte is dropped, so alpha has no part in the match.
        key = p & 0xFFFFFF;
      }
      auto it = first.find(key);
      out[x] = it == first.end() ? 0 : it->second;
    }
  }
}

bool ReadPaletteFromPixels(PALETTEENTRY* palette, const PixelBuffer& pixels, int bpp, PaletteReadMode mode,
                           const DDPIXELFMT& f) {
  if (pixels.width < 16 || pixels.height < 24 || (bpp != 16 && bpp != 32)) return false;
  for (int n = 0; n < 256; ++n) {
    // Entry 37 is read from column 5, row 10.
    const int x = n % 16, y = 8 + n / 16;
    PALETTEENTRY& e = palette[n];
    if (bpp == 32) {
      const uint32_t p = ReadPixel(RowOf(pixels, y, 4), x, 4);
      // A transparent pixel leaves its entry as it was, so the caller's palette should hold valid
      // colours beforehand.
      if (mode == PaletteReadMode::Direct3D && (p >> 24) == 0) continue;
      e.peRed = static_cast<BYTE>(p >> 16);
      e.peGreen = static_cast<BYTE>(p >> 8);
      e.peBlue = static_cast<BYTE>(p);
      e.peFlags = static_cast<BYTE>(p >> 24);
    } else {
      const uint32_t p = ReadPixel(RowOf(pixels, y, 2), x, 2);
      const uint32_t r = Channel(p, f.dwRShift, f.dwRMax), g = Channel(p, f.dwGShift, f.dwGMax),
                     b = Channel(p, f.dwBShift, f.dwBMax);
      if (mode == PaletteReadMode::Direct3D) {
        if (Channel(p, f.dwAShift, f.dwAMax) == 0) continue;
        e.peRed = static_cast<BYTE>(f.dwRMax ? r * 255 / f.dwRMax : 0);
        e.peGreen = static_cast<BYTE>(f.dwGMax ? g * 255 / f.dwGMax : 0);
        e.peBlue = static_cast<BYTE>(f.dwBMax ? b * 255 / f.dwBMax : 0);
      } else {
        // Raw channel values are stored unscaled, the form that PackChannels and
        // IndexMapMode::DirectDraw16 work with.
        e.peRed = static_cast<BYTE>(r);
        e.peGreen = static_cast<BYTE>(g);
        e.peBlue = static_cast<BYTE>(b);
      }
    }
  }
  return true;
}

}  // namespace pixel
