// Small pixel accessors shared by the pixel paths of the blits and filters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/graphics/PixelFormat.h"

namespace pixel {

template <class T>
T* RowOf(const PixelBuffer& b, int y) {
  return static_cast<T*>(b.bits) + static_cast<ptrdiff_t>(y) * b.pitch;
}

inline bool Inside(const PixelBuffer& b, int x, int y) { return x >= 0 && y >= 0 && x < b.width && y < b.height; }

// Bytes 2, 1, 0 of a 32-bit pixel are red, green and blue.
inline uint32_t Byte(uint32_t p, int n) { return (p >> (8 * n)) & 255; }
inline uint32_t Bytes(uint32_t b2, uint32_t b1, uint32_t b0) { return (b2 << 16) | (b1 << 8) | b0; }

// Direct3D transparency: alpha 0 at 32 bits; neither bit 15 nor bit 13 at 16 bits.
inline bool KeyedTexel32(uint32_t p) { return (p >> 24) == 0; }
inline bool KeyedTexel16(uint32_t p) { return (p & 0xA000) == 0; }

inline uint32_t AlphaBit(const DDPIXELFMT& f) { return (f.dwAMax & 1) << f.dwAShift; }

struct Rgb {
  uint32_t r, g, b;
};
inline Rgb ChannelsOf(uint32_t p, const DDPIXELFMT& f) {
  return {Channel(p, f.dwRShift, f.dwRMax), Channel(p, f.dwGShift, f.dwGMax), Channel(p, f.dwBShift, f.dwBMax)};
}
inline uint32_t Pack(const DDPIXELFMT& f, uint32_t r, uint32_t g, uint32_t b) {
  return (r << f.dwRShift) | (g << f.dwGShift) | (b << f.dwBShift);
}
// A channel in 0..255 and back (the DirectDraw 16-bit blends).
inline uint32_t Widen(uint32_t c, uint32_t max) { return max ? c * 255 / max : 0; }
inline uint32_t Narrow(uint32_t v, uint32_t max) { return v * max / 255; }

}  // namespace pixel
