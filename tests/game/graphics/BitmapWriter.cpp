/*
 * Builds uncompressed bitmaps in memory and hands the finished buffer to WriteFileBytes in one
 * call, so each writer returns just what that call returns. A writer works out its image size
 * first, because Header needs it for the file size, and then appends the colour table, if there is
 * one, and the rows in file order.
 */
#include "BitmapWriter.h"

#include "TestSupport.h"

namespace test {

namespace {

Bytes Header(int width, int height, int bpp, int colours, uint32_t imageBytes) {
  // The pixels start after the two headers and the colour table: 14 + 40 + 4 * 256 = 1078 for a
  // full palette, 54 without one.
  const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(colours);
  Bytes b;
  b.U8('B').U8('M').U32(offset + imageBytes).U16(0).U16(0).U32(offset);
  b.U32(40).I32(width).I32(height).U16(1).U16(static_cast<uint16_t>(bpp)).U32(0).U32(imageBytes);
  b.I32(2835).I32(2835).U32(static_cast<uint32_t>(colours)).U32(0);
  return b;
}

}  // namespace

bool WriteBmp24(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  // Rows are padded to a multiple of four bytes: width 3 takes 9 bytes, stored as 12.
  const int stride = (width * 3 + 3) & ~3;
  Bytes b = Header(width, height, 24, 0, static_cast<uint32_t>(stride * height));
  // A positive height in the header means bottom row first, so the last row of `pixels` is written
  // first.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
      b.U8(static_cast<uint8_t>(p)).U8(static_cast<uint8_t>(p >> 8)).U8(static_cast<uint8_t>(p >> 16));
    }
    for (int pad = width * 3; pad < stride; ++pad) b.U8(0);
  }
  return WriteFileBytes(path, b.Data());
}

bool WriteBmp32(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  Bytes b = Header(width, height, 32, 0, static_cast<uint32_t>(width * height * 4));
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) b.U32(pixels[static_cast<size_t>(y * width + x)]);
  return WriteFileBytes(path, b.Data());
}

bool WriteBmp8(const std::string& path, int width, int height, const std::vector<uint32_t>& palette,
               const std::vector<uint8_t>& indices) {
  const int stride = (width + 3) & ~3;
  Bytes b = Header(width, height, 8, static_cast<int>(palette.size()), static_cast<uint32_t>(stride * height));
  for (uint32_t c : palette)
    b.U8(static_cast<uint8_t>(c)).U8(static_cast<uint8_t>(c >> 8)).U8(static_cast<uint8_t>(c >> 16)).U8(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) b.U8(indices[static_cast<size_t>(y * width + x)]);
    for (int pad = width; pad < stride; ++pad) b.U8(0);
  }
  return WriteFileBytes(path, b.Data());
}

}  // namespace test
