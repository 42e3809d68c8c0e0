// Plain pixel buffers for the tests of the pixel arithmetic.
#pragma once

#include <cstdint>
#include <vector>

#include "game/graphics/PixelFormat.h"

namespace test {

// Holds w * h pixels row by row without padding, so the row pitch equals the width, and lends them
// out as a buffer that points into the vector.
template <class T>
struct Picture {
  Picture(int w, int h, T fill) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
  pixel::PixelBuffer Buffer() { return {pixels.data(), width, width, height}; }
  T& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
  int width, height;
  std::vector<T> pixels;
};

// Bit 15 is set in every result; an argument above 31 would spill into the neighbouring channel.
constexpr uint16_t P555(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>(0x8000 | (r << 10) | (g << 5) | b);
}
constexpr uint16_t P565(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }

}  // namespace test
