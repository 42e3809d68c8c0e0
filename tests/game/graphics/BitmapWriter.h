// Small bitmap files for the display tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// A 24-bit bitmap; `pixels` are 0xRRGGBB values, rows from the top.
bool WriteBmp24(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
// A 32-bit bitmap of the plain kind (no masks); `pixels` are 0xAARRGGBB values, rows from the top:
// the fourth byte of each pixel is what a file texture may take for its alpha.
bool WriteBmp32(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
// An 8-bit bitmap with a colour table of `palette.size()` entries (0xRRGGBB); `indices` rows from the top.
bool WriteBmp8(const std::string& path, int width, int height, const std::vector<uint32_t>& palette,
               const std::vector<uint8_t>& indices);

}  // namespace test
