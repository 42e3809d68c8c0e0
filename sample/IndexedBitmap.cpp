/*
 * Draws shapes, textures and outlines into a top-down array of palette indices and serialises it
 * as an 8-bit BMP. Apart from Fill, the drawing methods write through Set, which drops positions
 * outside the picture, so callers may let shapes run over the edges. Reads go through At, which
 * answers transparent out there. Textures take their shades from a hash of position and seed, so
 * repeated runs give the same pixels.
 */
#include "sample/IndexedBitmap.h"

#include <algorithm>
#include <cstdlib>

#include "sample/ColourTable.h"
#include "sample/OutputFiles.h"


// Works in unsigned 32-bit arithmetic, where overflow wraps by definition and negative coordinates
// convert predictably. The shifts fold high bits down because only the low 16 are returned.
unsigned Grain(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
               static_cast<uint32_t>(seed) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h & 0xFFFF;
}

cIndexedBitmap::cIndexedBitmap(int width, int height)
    : m_nWidth(width), m_nHeight(height), m_Pixels(static_cast<size_t>(width) * height, kTransparent) {}

uint8_t cIndexedBitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return kTransparent;
  return m_Pixels[static_cast<size_t>(y) * m_nWidth + x];
}

// Keeps only the low 8 bits of the index: -1 would be stored as 255, so "no colour" values must be
// filtered out by the caller.
void cIndexedBitmap::Set(int x, int y, int index) {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  m_Pixels[static_cast<size_t>(y) * m_nWidth + x] = static_cast<uint8_t>(index);
}

void cIndexedBitmap::Fill(int index) { std::fill(m_Pixels.begin(), m_Pixels.end(), static_cast<uint8_t>(index)); }

void cIndexedBitmap::FillRect(int x, int y, int w, int h, int index) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, index);
}

void cIndexedBitmap::FrameRect(int x, int y, int w, int h, int index) {
  for (int i = x; i < x + w; ++i) Set(i, y, index), Set(i, y + h - 1, index);
  for (int j = y; j < y + h; ++j) Set(x, j, index), Set(x + w - 1, j, index);
}

void cIndexedBitmap::FillEllipse(int x, int y, int w, int h, int index) {
  // Integer test on doubled coordinates, so the result is exact and symmetric.
  const long cx2 = 2L * x + w, cy2 = 2L * y + h;
  // Both sides of the test scale with (w * h) squared and must fit a long; 90 x 30 gives 7290000
  // on the right.
  const long rx = w, ry = h;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      // Measures from the pixel's centre, hence the + 1. In a 4 x 4 box at 0, the corner pixel has
      // dx = dy = -3 and 288 > 256 leaves it out; the pixel beside it has dy = -1 and 160 keeps
      // it.
      const long dx = 2L * i + 1 - cx2, dy = 2L * j + 1 - cy2;
      if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) Set(i, j, index);
    }
  }
}

// Bresenham's algorithm with dy kept negative, for all directions; both end points are drawn. From
// (0, 0) to (3, 1) it sets (0, 0), (1, 0), (2, 1) and (3, 1).
void cIndexedBitmap::Line(int x0, int y0, int x1, int y1, int index) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, index);
    if (x0 == x1 && y0 == y1) break;
    // Taken once for both tests: the x step changes err, and the y test must still see the value
    // from before it.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void cIndexedBitmap::Texture(int x, int y, int w, int h, int ramp, int low, int high, int seed) {
  // Both ends are included: 9 to 11 gives a span of 3. `high` must not be low - 1, which would
  // make the divisor zero.
  const int span = high - low + 1;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, Shade(ramp, low + static_cast<int>(Grain(i, j, seed) % span)));
}

// Covers whatever is already drawn, so it belongs after the shapes and before Outline, or the
// outline would be speckled too.
void cIndexedBitmap::Speckle(int x, int y, int w, int h, int ramp, int low, int high, int seed) {
  const int span = high - low + 1;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (At(i, j) != kTransparent) Set(i, j, Shade(ramp, low + static_cast<int>(Grain(i, j, seed) % span)));
}

// Touches the one-pixel border only. The columns are drawn last, so the bottom left corner ends
// light and the top right one dark.
void cIndexedBitmap::Bevel(int x, int y, int w, int h, int light, int dark) {
  for (int i = x; i < x + w; ++i) Set(i, y, light), Set(i, y + h - 1, dark);
  for (int j = y; j < y + h; ++j) Set(x, j, light), Set(x + w - 1, j, dark);
}

void cIndexedBitmap::Outline(int x, int y, int w, int h, int index) {
  // Collected first and drawn afterwards; setting pixels during the scan would make them count as
  // drawn and the outline would spread.
  std::vector<std::pair<int, int>> edge;
  auto drawn = [&](int i, int j) {
    // Neighbours beyond the rectangle do not count, so frames side by side on a sheet do not
    // outline each other.
    return i >= x && j >= y && i < x + w && j < y + h && At(i, j) != kTransparent;
  };
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (At(i, j) == kTransparent && (drawn(i - 1, j) || drawn(i + 1, j) || drawn(i, j - 1) || drawn(i, j + 1)))
        edge.emplace_back(i, j);
  for (const auto& p : edge) Set(p.first, p.second, index);
}

// Column 0 of the source lands in column w - 1. Transparent pixels are copied as well and erase
// what was there.
void cIndexedBitmap::CopyMirrored(const cIndexedBitmap& source, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) Set(dx + w - 1 - i, dy + j, source.At(sx + i, sy + j));
}

void cIndexedBitmap::Copy(const cIndexedBitmap& source, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) Set(dx + i, dy + j, source.At(sx + i, sy + j));
}

std::vector<uint8_t> cIndexedBitmap::FileBytes() const {
  // Rounds the row up to a multiple of 4: 96 stays 96, 97 becomes 100.
  const uint32_t stride = (static_cast<uint32_t>(m_nWidth) + 3) & ~3u;
  const uint32_t offset = 14 + 40 + 256 * 4;
  const uint32_t size = offset + stride * static_cast<uint32_t>(m_nHeight);
  std::vector<uint8_t> out;
  out.reserve(size);
  out.push_back('B');
  out.push_back('M');
  PutLE32(out, size);
  PutLE32(out, 0);
  PutLE32(out, offset);
  PutLE32(out, 40);
  PutLE32(out, static_cast<uint32_t>(m_nWidth));
  // A positive height declares the rows bottom-up, which the reversed loop below has to match.
  PutLE32(out, static_cast<uint32_t>(m_nHeight));
  PutLE16(out, 1);
  PutLE16(out, 8);
  PutLE32(out, 0);  // BI_RGB
  PutLE32(out, stride * static_cast<uint32_t>(m_nHeight));
  PutLE32(out, 0);
  PutLE32(out, 0);
  PutLE32(out, 256);
  PutLE32(out, 0);
  // The pixel offset above counts on exactly 256 entries of four bytes here, stored blue first.
  for (const Rgb& c : SampleColours()) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = m_nHeight - 1; y >= 0; --y) {
    const uint8_t* row = &m_Pixels[static_cast<size_t>(y) * m_nWidth];
    out.insert(out.end(), row, row + m_nWidth);
    out.insert(out.end(), stride - static_cast<uint32_t>(m_nWidth), 0);
  }
  return out;
}

void cIndexedBitmap::Save(const std::string& path) const { WriteOutputFile(path, FileBytes()); }
