// The pixel arithmetic of the display layer on plain buffers: the 8-, 16- and 32-bit paths that a
// windowed 32-bit display cannot show.
#include <gtest/gtest.h>

#include <vector>

#include "game/graphics/PixelFormat.h"

namespace {

using pixel::PixelBuffer;

TEST(PixelFormat, ShiftsAndMaximaFromMasks) {
  struct Case {
    uint32_t r, g, b;
    DDPIXELFMT expected;
  } cases[] = {{0xF800, 0x07E0, 0x001F, {11, 5, 0, 0, 31, 63, 31, 0}},
               {0x7C00, 0x03E0, 0x001F, {10, 5, 0, 0, 31, 31, 31, 0}},
               {0xFF0000, 0x00FF00, 0x0000FF, {16, 8, 0, 0, 255, 255, 255, 0}},
               {0x0000FF, 0x00FF00, 0xFF0000, {0, 8, 16, 0, 255, 255, 255, 0}}};
  for (const Case& c : cases) {
    DDPIXELFMT f = {};
    pixel::FormatFromMasks(&f, c.r, c.g, c.b);
    EXPECT_EQ(c.expected.dwRShift, f.dwRShift);
    EXPECT_EQ(c.expected.dwGShift, f.dwGShift);
    EXPECT_EQ(c.expected.dwBShift, f.dwBShift);
    EXPECT_EQ(c.expected.dwRMax, f.dwRMax);
    EXPECT_EQ(c.expected.dwGMax, f.dwGMax);
    EXPECT_EQ(c.expected.dwBMax, f.dwBMax);
    EXPECT_EQ(0u, f.dwAMax) << "alpha stays as it was";
  }
  EXPECT_EQ(0xF800u | 0x07E0u | 0x001Fu, pixel::PackComponents(pixel::kR5G6B5, 255, 255, 255));
  EXPECT_EQ((15u << 11) | (31u << 5) | 15u, pixel::PackComponents(pixel::kR5G6B5, 128, 128, 128)) << "v * max / 255";
  EXPECT_EQ((31u << 10) | 1u, pixel::PackChannels(pixel::kA1R5G5B5, 0xFF, 0x20, 0x21)) << "channel values are masked";
}

TEST(PixelFormat, TextureSizesFitPowersOfTwoAndSquares) {
  struct Case {
    int w, h;
    bool pow2, square;
    int ew, eh;
  } cases[] = {{640, 480, true, false, 1024, 512},  {640, 480, true, true, 1024, 1024},
               {512, 256, true, false, 512, 256},   {512, 256, true, true, 512, 512},
               {100, 50, true, false, 128, 64},     {100, 50, false, false, 100, 50},
               {100, 50, false, true, 100, 100},    {0, 1, true, false, 0, 1},
               {3, 1025, true, false, 4, 2048},     {640, 480, false, false, 640, 480}};
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    pixel::FitTextureSize(&w, &h, c.pow2, c.square);
    EXPECT_EQ(c.ew, w) << c.w << "x" << c.h;
    EXPECT_EQ(c.eh, h) << c.w << "x" << c.h;
  }
}

TEST(PixelFormat, SixteenBitBitmapPixelsKeepTheKeyForTransparentPixelsOnly) {
  const DDPIXELFMT& f = pixel::kR5G6B5;
  const RGBTRIPLE key = {0, 0, 128};  // blue, green, red: red 128 is the key colour
  const uint32_t transparent = pixel::PackComponents(f, 128, 0, 0);
  EXPECT_EQ(transparent, pixel::BitmapPixelTo16(128, 0, 0, key, f, transparent));
  // (130, 0, 0) converts to the same 16-bit value: moved one step off, blue + 1.
  EXPECT_EQ(transparent + 1, pixel::BitmapPixelTo16(130, 0, 0, key, f, transparent));
  // A key of full blue: a near colour comes back one lower because blue is at its maximum.
  const RGBTRIPLE blueKey = {255, 0, 0};
  const uint32_t blue = pixel::PackComponents(f, 0, 0, 255);
  EXPECT_EQ(blue - 1, pixel::BitmapPixelTo16(0, 1, 255, blueKey, f, blue));
  EXPECT_EQ(pixel::PackComponents(f, 10, 200, 30), pixel::BitmapPixelTo16(10, 200, 30, key, f, transparent));
}

TEST(PixelFormat, MirroredPositionsInCells) {
  EXPECT_EQ(31, pixel::MirroredIndex(0, 32));
  EXPECT_EQ(0, pixel::MirroredIndex(31, 32));
  EXPECT_EQ(63, pixel::MirroredIndex(32, 32));
  EXPECT_EQ(5, pixel::MirroredIndex(5, 0)) << "no cells: unmirrored";
  EXPECT_EQ(95, pixel::MirroredIndex(64, 32)) << "a partial last cell reaches beyond a 70-pixel picture";
}

TEST(PixelFormat, LockedCopyMirrorsCellsAndStaysInsideBothPictures) {
  // A 5 x 2 source copied mirrored in cells of 2: the partial fifth column stays untouched.
  std::vector<uint32_t> src = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<uint32_t> dst(10, 0);
  PixelBuffer s = {src.data(), 5, 5, 2}, d = {dst.data(), 5, 5, 2};
  for (int cell = 0; cell < 5 / 2; ++cell)
    pixel::CopyPixels(d, cell * 2, 0, 2, 2, s, cell * 2 + 2, 0, -2, 2, 32, false, false);
  EXPECT_EQ((std::vector<uint32_t>{2, 1, 4, 3, 0, 7, 6, 9, 8, 0}), dst);

  // Rectangles hanging over every edge touch nothing outside.
  std::vector<uint32_t> big(4 * 4, 0);
  PixelBuffer b = {big.data(), 4, 3, 3};  // 3 x 3 picture in rows of 4
  pixel::CopyPixels(b, -1, 1, 10, 10, s, 0, 0, 10, 10, 32, false, false);
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 2, 3, 4, 0, 7, 8, 9, 0, 0, 0, 0, 0}), big);
}

TEST(PixelFormat, LockedCopySkipsTransparentPixelsAndScales) {
  // 32 bits: alpha 0 is transparent.
  std::vector<uint32_t> src = {0x00000000, 0xFF112233, 0x00FFFFFF, 0xFF445566};
  std::vector<uint32_t> dst(4, 0xAAAAAAAA);
  PixelBuffer s = {src.data(), 4, 4, 1}, d = {dst.data(), 4, 4, 1};
  pixel::CopyPixels(d, 0, 0, 4, 1, s, 0, 0, 4, 1, 32, true, false);
  EXPECT_EQ((std::vector<uint32_t>{0xAAAAAAAA, 0xFF112233, 0xAAAAAAAA, 0xFF445566}), dst);
  // Doubling: destination column k reads source column trunc(k / 2).
  std::vector<uint32_t> wide(8, 0);
  PixelBuffer w = {wide.data(), 8, 8, 1};
  pixel::CopyPixels(w, 0, 0, 8, 1, s, 0, 0, 4, 1, 32, false, false);
  EXPECT_EQ(src[1], wide[2]);
  EXPECT_EQ(src[1], wide[3]);
  EXPECT_EQ(src[3], wide[7]);

  // 16 bits: a pixel with bits 15 and 13 clear is transparent; the R5G6B5 back buffer gets red
  // and blue moved and green doubled.
  std::vector<uint16_t> s16 = {0x0000, static_cast<uint16_t>(0x8000 | (31 << 10) | (10 << 5) | 7), 0x1FFF};
  std::vector<uint16_t> d16(3, 0x1234);
  PixelBuffer a = {s16.data(), 3, 3, 1}, c = {d16.data(), 3, 3, 1};
  pixel::CopyPixels(c, 0, 0, 3, 1, a, 0, 0, 3, 1, 16, true, true);
  EXPECT_EQ(0x1234, d16[0]);
  EXPECT_EQ((31 << 11) | (20 << 5) | 7, d16[1]);
  EXPECT_EQ(0x1234, d16[2]) << "0x1FFF has bits 15 and 13 clear";
}

// A file texture's keyed texels become transparent black, and the clearing tells whether every
// texel is then opaque or transparent (only those keep a keyed copy whole).
TEST(PixelFormat, KeyedTexelsAreClearedAndPartlyTransparentOnesTold) {
  const struct Case {
    std::vector<uint32_t> texels, cleared;
    bool whole;
  } cases[] = {
      {{0x00FF00FF, 0xFF112233, 0x00000001, 0xFF445566}, {0, 0xFF112233, 0, 0xFF445566}, true},
      {{0x00FF00FF, 0x80112233, 0xFF445566, 0x01000000}, {0, 0x80112233, 0xFF445566, 0x01000000}, false},
      {{0xFE000000, 0xFF000000, 0xFF000000, 0xFF000000}, {0xFE000000, 0xFF000000, 0xFF000000, 0xFF000000}, false},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> texels = c.texels;
    EXPECT_EQ(c.whole, pixel::ClearKeyedTexels({texels.data(), 2, 2, 2}, 32)) << std::hex << c.texels[1];
    EXPECT_EQ(c.cleared, texels);
  }
  // 16 bits (A1R5G5B5): one bit of alpha, every texel whole.
  std::vector<uint16_t> t16 = {0x7FFF, 0x8001, 0x1234, 0xFFFF};
  EXPECT_TRUE(pixel::ClearKeyedTexels({t16.data(), 2, 2, 2}, 16));
  EXPECT_EQ((std::vector<uint16_t>{0, 0x8001, 0, 0xFFFF}), t16);
}

TEST(PixelFormat, PaletteIndexMapsFindTheFirstEntryOfAColour) {
  PALETTEENTRY palette[256] = {};
  palette[1] = {255, 0, 0, 0};
  palette[2] = {0, 255, 0, 0};
  palette[3] = {255, 0, 0, 0};  // same colour as entry 1
  palette[4] = {8, 16, 24, 0};

  // 32 bits: bytes 2, 1, 0; rows of pitch 3 for a 2-wide picture.
  std::vector<uint32_t> p32 = {0xFFFF0000, 0xFF00FF00, 0, 0xFF081018, 0x00123456, 0};
  std::vector<uint8_t> map(2 * 3, 0xEE);
  pixel::BuildPaletteIndexMap(map.data(), {p32.data(), 3, 2, 2}, 4, pixel::IndexMapMode::TrueColour, false, palette,
                              pixel::kA8R8G8B8);
  EXPECT_EQ(1, map[0]) << "the first of two equal entries";
  EXPECT_EQ(2, map[1]);
  EXPECT_EQ(4, map[3]);
  EXPECT_EQ(0, map[4]) << "no entry of that colour";

  // Direct3D 16 bits: channels scaled to 0..255; a keyed surface's 0 pixel is index 0.
  PALETTEENTRY p16[256] = {};
  p16[0] = {0, 0, 0, 0};
  p16[5] = {255, 0, 0, 0};
  p16[6] = {0, 0, 0, 0};
  std::vector<uint16_t> d3d = {static_cast<uint16_t>(0x8000 | (31 << 10)), 0x0000};
  std::vector<uint8_t> m16(2, 0xEE);
  pixel::BuildPaletteIndexMap(m16.data(), {d3d.data(), 2, 2, 1}, 2, pixel::IndexMapMode::Direct3D16, true, p16,
                              pixel::kA1R5G5B5);
  EXPECT_EQ(5, m16[0]);
  EXPECT_EQ(0, m16[1]);

  // DirectDraw 16 bits: the palette holds channel values; the pixel must equal the entry packed.
  PALETTEENTRY dd[256] = {};
  dd[7] = {31, 63, 0, 0};
  std::vector<uint16_t> r565 = {static_cast<uint16_t>((31 << 11) | (63 << 5))};
  std::vector<uint8_t> m565(1, 0xEE);
  pixel::BuildPaletteIndexMap(m565.data(), {r565.data(), 1, 1, 1}, 2, pixel::IndexMapMode::DirectDraw16, false, dd,
                              pixel::kR5G6B5);
  EXPECT_EQ(7, m565[0]);
}

TEST(PixelFormat, PaletteIsReadFromTheColourBlockOfThePaletteImage) {
  // 16 x 24 at 32 bits: entry n at column n % 16, row 8 + n / 16.
  std::vector<uint32_t> image(16 * 24, 0xFF000000);
  for (int n = 0; n < 256; ++n) image[static_cast<size_t>((8 + n / 16) * 16 + n % 16)] = 0xFF000000u | (n << 16) | (255 - n);
  image[8 * 16 + 3] = 0x00ABCDEF;  // entry 3 transparent
  PALETTEENTRY d3d[256], dd[256];
  for (int i = 0; i < 256; ++i) d3d[i] = dd[i] = {1, 2, 3, 4};
  PixelBuffer b = {image.data(), 16, 16, 24};
  ASSERT_TRUE(pixel::ReadPaletteFromPixels(d3d, b, 32, pixel::PaletteReadMode::Direct3D, pixel::kA8R8G8B8));
  ASSERT_TRUE(pixel::ReadPaletteFromPixels(dd, b, 32, pixel::PaletteReadMode::DirectDraw, pixel::kA8R8G8B8));
  EXPECT_EQ(200, d3d[200].peRed);
  EXPECT_EQ(55, d3d[200].peBlue);
  EXPECT_EQ(0xFF, d3d[200].peFlags);
  EXPECT_EQ(1, d3d[3].peRed) << "Direct3D leaves a transparent entry unchanged";
  EXPECT_EQ(0xAB, dd[3].peRed) << "DirectDraw takes it";
  EXPECT_EQ(0, dd[3].peFlags);

  // DirectDraw 16 bits, R5G6B5: channel values (green up to 63).
  std::vector<uint16_t> i16(16 * 24, 0);
  i16[8 * 16 + 1] = static_cast<uint16_t>((31 << 11) | (63 << 5) | 31);
  PALETTEENTRY p16[256];
  for (PALETTEENTRY& e : p16) e = {9, 9, 9, 9};
  ASSERT_TRUE(pixel::ReadPaletteFromPixels(p16, {i16.data(), 16, 16, 24}, 16, pixel::PaletteReadMode::DirectDraw,
                                           pixel::kR5G6B5));
  EXPECT_EQ(31, p16[1].peRed);
  EXPECT_EQ(63, p16[1].peGreen);
  EXPECT_EQ(31, p16[1].peBlue);
  EXPECT_EQ(9, p16[1].peFlags) << "flags unchanged at 16 bits";

  // Too small a picture: nothing is read.
  PALETTEENTRY kept[256];
  for (PALETTEENTRY& e : kept) e = {7, 7, 7, 7};
  EXPECT_FALSE(pixel::ReadPaletteFromPixels(kept, {image.data(), 16, 16, 23}, 32, pixel::PaletteReadMode::DirectDraw,
                                            pixel::kA8R8G8B8));
  EXPECT_FALSE(pixel::ReadPaletteFromPixels(kept, {image.data(), 16, 15, 24}, 32, pixel::PaletteReadMode::DirectDraw,
                                            pixel::kA8R8G8B8));
  EXPECT_EQ(7, kept[255].peRed);
}

}  // namespace
