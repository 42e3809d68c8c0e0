// The pixel arithmetic of the palette-free fade, the mosaic and the blur on plain buffers of
// every depth and path.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "PixelPicture.h"
#include "game/graphics/FilterPixels.h"
#include "game/graphics/PixelAccess.h"

namespace {

using pixel::BlendFormat;
using pixel::BlendRect;
using pixel::FilterPath;
using test::P555;
using test::P565;
using test::Picture;

// Checks the fade, the mosaic and the blur on small pictures in memory, without opening a display.
// A test fills a source and a destination Picture, passes their buffers to the function and
// compares the destination pixels, so writes outside the expected area show up too. Mosaic and
// Blur also take a format built here and a FilterPath, because the Direct3D and DirectDraw paths
// treat transparency and byte 3 differently. Fixed cases have results worked out by hand; the blur
// is also compared with ReferenceBlur on random pictures. A BlendRect lists the destination
// corner, the size, then the source corner.
BlendFormat Format(int bpp, bool transparent, uint32_t transparentValue, const DDPIXELFMT& surface,
                   const DDPIXELFMT* display = nullptr) {
  // With a null display format, 16-bit results stay in the surface's own layout; passing one makes
  // the Direct3D path write that layout instead.
  return {bpp, transparent, transparentValue, surface, display};
}

TEST(FadePixels, LevelsAtBothEndsAndInTheMiddle) {
  // The level is the weight of the source in 256ths, the rest going to the colour. At 128, red is
  // (200 x 128 + 16 x 128) >> 8 = 108 = 0x6C. Levels outside 0..256 act like the nearer end.
  struct Case {
    int level;
    uint32_t expected;
  } cases[] = {{256, 0xAB102030}, {0, 0xABC86432}, {128, 0xAB6C4231}, {300, 0xAB102030}, {-5, 0xABC86432}};
  for (const Case& c : cases) {
    // Byte 3 differs between the two pictures, so the expected 0xAB proves that the fade keeps the
    // destination's byte.
    Picture<uint32_t> dst(1, 1, 0xAB000000), src(1, 1, 0x55102030);
    pixel::Fade(dst.Buffer(), src.Buffer(), 32, c.level, 200, 100, 50, pixel::kA8R8G8B8);
    EXPECT_EQ(c.expected, dst.pixels[0]) << "level " << c.level;
  }
  // 16 bits go through 0..255 per channel: at level 256 a channel can come back one lower.
  struct Case16 {
    // Both conversions truncate: red 17 becomes 17 x 255 / 31 = 139, and 139 x 31 / 255 = 16. At
    // level 128 towards 255, red is (255 + 139) / 2 = 197, which comes back as 23.
    int level;
    uint16_t expected;
  } cases16[] = {{256, P565(16, 39, 2)}, {0, P565(31, 63, 31)}, {128, P565(23, 51, 16)}};
  for (const Case16& c : cases16) {
    Picture<uint16_t> dst(1, 1, 0), src(1, 1, P565(17, 40, 3));
    pixel::Fade(dst.Buffer(), src.Buffer(), 16, c.level, 255, 255, 255, pixel::kR5G6B5);
    EXPECT_EQ(c.expected, dst.pixels[0]) << "level " << c.level;
  }
  // The A1R5G5B5 form is written without alpha bit.
  Picture<uint16_t> dst(1, 1, 0xFFFF), src(1, 1, P555(31, 0, 0));
  // The destination starts as 0xFFFF, so a bit 15 left over from it would show in the result.
  pixel::Fade(dst.Buffer(), src.Buffer(), 16, 256, 0, 0, 0, pixel::kA1R5G5B5);
  EXPECT_EQ(0x7C00, dst.pixels[0]);
  // Other depths are left alone.
  Picture<uint8_t> dst8(1, 1, 7), src8(1, 1, 9);
  pixel::Fade(dst8.Buffer(), src8.Buffer(), 8, 0, 0, 0, 0, pixel::kA8R8G8B8);
  EXPECT_EQ(7, dst8.pixels[0]);
}

TEST(FadePixels, SourceSmallerThanTheDestinationIsOnlyReadInside) {
  // Only the top-left 2 x 1 pixels have a source; the rest must keep 0x11111111 even though the
  // level is 256.
  Picture<uint32_t> dst(4, 2, 0x11111111), src(2, 1, 0x00FFFFFF);
  pixel::Fade(dst.Buffer(), src.Buffer(), 32, 256, 0, 0, 0, pixel::kA8R8G8B8);
  EXPECT_EQ((std::vector<uint32_t>{0x11FFFFFF, 0x11FFFFFF, 0x11111111, 0x11111111,  //
                                   0x11111111, 0x11111111, 0x11111111, 0x11111111}),
            dst.pixels);
}

TEST(MosaicPixels, CellOfOneCopiesAndALargeCellPaintsOneColour) {
  Picture<uint32_t> src32(2, 2, 0);
  src32.pixels = {0x00102030, 0x00304050, 0x00506070, 0x00708090};
  // Cell 1 at Direct3D 32 bits copies with byte 3 forced to 255.
  Picture<uint32_t> dst(2, 2, 0);
  pixel::Mosaic(dst.Buffer(), src32.Buffer(), {0, 0, 2, 2, 0, 0}, 1, Format(32, false, 0, pixel::kA8R8G8B8),
                FilterPath::Direct3D);
  EXPECT_EQ((std::vector<uint32_t>{0xFF102030, 0xFF304050, 0xFF506070, 0xFF708090}), dst.pixels);
  // A cell larger than the rectangle: the average of all four, everywhere.
  Picture<uint32_t> one(3, 3, 0x12000000);
  // The cell is cut to the 2 x 2 rectangle, so blue is (0x30 + 0x50 + 0x70 + 0x90) / 4 = 0x60.
  // DirectDraw keeps byte 3 of the destination, here 0x12, where Direct3D writes 255.
  pixel::Mosaic(one.Buffer(), src32.Buffer(), {1, 1, 2, 2, 0, 0}, 50, Format(32, false, 0, pixel::kA8R8G8B8),
                FilterPath::DirectDraw);
  EXPECT_EQ((std::vector<uint32_t>{0x12000000, 0x12000000, 0x12000000,  //
                                   0x12000000, 0x12405060, 0x12405060,  //
                                   0x12000000, 0x12405060, 0x12405060}),
            one.pixels);
  // Direct3D 16 bits take the cell's top-left pixel where 32 bits average.
  Picture<uint16_t> src16(2, 2, 0);
  // The other three pixels are much brighter, so an average could not be mistaken for the top-left
  // pixel.
  src16.pixels = {P555(2, 4, 6), P555(30, 30, 30), P555(30, 30, 30), P555(30, 30, 30)};
  Picture<uint16_t> dst16(2, 2, 0);
  pixel::Mosaic(dst16.Buffer(), src16.Buffer(), {0, 0, 2, 2, 0, 0}, 2, Format(16, false, 0, pixel::kA1R5G5B5),
                FilterPath::Direct3D);
  EXPECT_EQ(std::vector<uint16_t>(4, P555(2, 4, 6)), dst16.pixels);
  // ... converted when the destination is the full-screen R5G6B5 back buffer.
  pixel::Mosaic(dst16.Buffer(), src16.Buffer(), {0, 0, 2, 2, 0, 0}, 2,
                Format(16, false, 0, pixel::kA1R5G5B5, &pixel::kR5G6B5), FilterPath::Direct3D);
  // Green has one bit more in R5G6B5, so 4 is doubled to 8; red and blue keep their values.
  EXPECT_EQ(std::vector<uint16_t>(4, P565(2, 8, 6)), dst16.pixels);
  // DirectDraw 16 bits: cell 1 goes through 0..255 and can lower a channel by one.
  Picture<uint16_t> src565(1, 1, P565(17, 40, 3)), dst565(1, 1, 0);
  pixel::Mosaic(dst565.Buffer(), src565.Buffer(), {0, 0, 1, 1, 0, 0}, 1, Format(16, false, 0, pixel::kR5G6B5),
                FilterPath::DirectDraw);
  EXPECT_EQ(P565(16, 39, 2), dst565.pixels[0]);
  // DirectDraw 8 bits: the cell's top-left index.
  Picture<uint8_t> src8(3, 1, 0), dst8(3, 1, 0);
  // With cells of 2 on a row of 3, the last cell is one pixel wide and takes its own index, 7.
  src8.pixels = {5, 6, 7};
  pixel::Mosaic(dst8.Buffer(), src8.Buffer(), {0, 0, 3, 1, 0, 0}, 2, Format(8, false, 0, pixel::kA8R8G8B8),
                FilterPath::DirectDraw);
  EXPECT_EQ((std::vector<uint8_t>{5, 5, 7}), dst8.pixels);
}

TEST(MosaicPixels, TransparentPixelsAndCells) {
  // Direct3D 32 bits: keyed pixels are left out of the average; an all-keyed cell is not painted.
  Picture<uint32_t> src(4, 1, 0);
  // The first pixel has a colour but alpha 0. It is keyed although it differs from the transparent
  // value 0, because this path looks at alpha; its partner alone sets the colour of the cell.
  src.pixels = {0x00FFFFFF, 0xFF204060, 0x00000000, 0x00123456};
  Picture<uint32_t> dst(4, 1, 0x77777777);
  pixel::Mosaic(dst.Buffer(), src.Buffer(), {0, 0, 4, 1, 0, 0}, 2, Format(32, true, 0, pixel::kA8R8G8B8),
                FilterPath::Direct3D);
  EXPECT_EQ((std::vector<uint32_t>{0xFF204060, 0xFF204060, 0x77777777, 0x77777777}), dst.pixels);
  // DirectDraw 32 bits: a cell whose average equals the transparent value is left unpainted (a
  // pixel differing from it only in byte 3 is counted).
  Picture<uint32_t> src32(2, 1, 0);
  // The first pixel is not equal to the key because of its byte 3, so it counts. The average of
  // the cell is then 0xFF00FF, which is the key itself.
  src32.pixels = {0x01FF00FF, 0x00FF00FF};
  Picture<uint32_t> dst32(2, 1, 0x00000001);
  pixel::Mosaic(dst32.Buffer(), src32.Buffer(), {0, 0, 2, 1, 0, 0}, 2, Format(32, true, 0xFF00FF, pixel::kA8R8G8B8),
                FilterPath::DirectDraw);
  EXPECT_EQ((std::vector<uint32_t>{1, 1}), dst32.pixels);
  // DirectDraw 16 bits: (31, 1, 31) averages to the transparent (31, 0, 31) through 0..255.
  Picture<uint16_t> src16(1, 1, P565(31, 1, 31)), dst16(1, 1, 5);
  // Green 1 becomes 1 x 255 / 63 = 4, and 4 x 63 / 255 truncates to 0, so an opaque pixel turns
  // into the key and is not painted.
  pixel::Mosaic(dst16.Buffer(), src16.Buffer(), {0, 0, 1, 1, 0, 0}, 1,
                Format(16, true, P565(31, 0, 31), pixel::kR5G6B5), FilterPath::DirectDraw);
  EXPECT_EQ(5, dst16.pixels[0]);
  // Direct3D 16 bits and DirectDraw 8 bits test the top-left pixel only.
  Picture<uint16_t> keyed16(2, 1, 0), out16(2, 1, 9);
  // The mask clears bits 15 and 13, the two bits that mark a pixel as opaque in the 16-bit
  // Direct3D rounds of the blur comparison below.
  keyed16.pixels = {0x1234 & 0x5FFF, P555(1, 1, 1)};
  pixel::Mosaic(out16.Buffer(), keyed16.Buffer(), {0, 0, 2, 1, 0, 0}, 2, Format(16, true, 0, pixel::kA1R5G5B5),
                FilterPath::Direct3D);
  EXPECT_EQ((std::vector<uint16_t>{9, 9}), out16.pixels);
  Picture<uint8_t> keyed8(2, 1, 0), out8(2, 1, 9);
  // Index 4 is not the key, yet its pixel stays 9 too: the top-left index decides for the whole
  // cell.
  keyed8.pixels = {3, 4};
  pixel::Mosaic(out8.Buffer(), keyed8.Buffer(), {0, 0, 2, 1, 0, 0}, 2, Format(8, true, 3, pixel::kA8R8G8B8),
                FilterPath::DirectDraw);
  EXPECT_EQ((std::vector<uint8_t>{9, 9}), out8.pixels);
}

TEST(MosaicPixels, RectanglesOutsideTheSourceAreCut) {
  Picture<uint32_t> src(2, 2, 0);
  src.pixels = {0x00000010, 0x00000020, 0x00000030, 0x00000040};
  Picture<uint32_t> dst(4, 4, 0);
  // (sx, sy) = (-1, -1), 4 x 4: only the 2 x 2 source is read, landing one pixel right and down.
  pixel::Mosaic(dst.Buffer(), src.Buffer(), {0, 0, 4, 4, -1, -1}, 1, Format(32, false, 0, pixel::kA8R8G8B8),
                FilterPath::DirectDraw);
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0,        //
                                   0, 0x10, 0x20, 0,  //
                                   0, 0x30, 0x40, 0,  //
                                   0, 0, 0, 0}),
            dst.pixels);
  // Wholly outside, a zero or negative cell: nothing.
  Picture<uint32_t> none(2, 2, 5);
  // A source x of 2 is already past the last column of the 2 pixel wide source.
  pixel::Mosaic(none.Buffer(), src.Buffer(), {0, 0, 2, 2, 2, 0}, 1, Format(32, false, 0, pixel::kA8R8G8B8),
                FilterPath::DirectDraw);
  pixel::Mosaic(none.Buffer(), src.Buffer(), {0, 0, 2, 2, 0, 0}, 0, Format(32, false, 0, pixel::kA8R8G8B8),
                FilterPath::DirectDraw);
  pixel::Mosaic(none.Buffer(), src.Buffer(), {0, 0, 2, 2, 0, 0}, -3, Format(32, false, 0, pixel::kA8R8G8B8),
                FilterPath::DirectDraw);
  EXPECT_EQ(std::vector<uint32_t>(4, 5), none.pixels);
}

// The blur as the box sum it is, sample by sample, for comparison.
template <class T, class Opaque, class Channels, class Write>
void ReferenceBlur(Picture<T>& dst, Picture<T>& src, const BlendRect& r, int rx, int ry, bool transparent,
                   Opaque opaque, Channels channels, Write write) {
  // Works through the rectangle in its own coordinates, so that one pair (c, row) gives both the
  // source and the destination position.
  for (int row = 0; row < r.h; ++row) {
    for (int c = 0; c < r.w; ++c) {
      // A transparent centre leaves the destination pixel as it was, even when opaque neighbours
      // are in reach.
      if (transparent && !opaque(src.At(r.sx + c, r.sy + row))) continue;
      uint64_t sum[3] = {0, 0, 0}, n = 0;
      // The box is half open: it reaches rx pixels to the left but only rx - 1 to the right, and
      // likewise up and down. It holds at most 2rx x 2ry samples; a reach of 1 covers the pixel,
      // its left and upper neighbours and the one diagonally between them.
      for (int dy = -ry; dy < ry; ++dy)
        for (int dx = -rx; dx < rx; ++dx) {
          const int u = c + dx, v = row + dy;
          // Samples stop at the edge of the rectangle, not of the source picture, and those left
          // out do not count in n.
          if (u < 0 || v < 0 || u >= r.w || v >= r.h) continue;
          const T p = src.At(r.sx + u, r.sy + v);
          if (transparent && !opaque(p)) continue;
          const pixel::Rgb ch = channels(p);
          sum[0] += ch.r;
          sum[1] += ch.g;
          sum[2] += ch.b;
          ++n;
        }
      const int tx = r.x + c, ty = r.y + row;
      // The destination is tested only here, after the sum, so a rectangle hanging over its edge
      // does not change the averages of the pixels inside. A reach of 0 gives n = 0, which must
      // not get to the division.
      if (n == 0 || tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
      T& d = dst.At(tx, ty);
      // The old pixel is passed to write because the DirectDraw 32-bit form keeps its byte 3.
      d = static_cast<T>(write(d, pixel::Rgb{static_cast<uint32_t>(sum[0] / n), static_cast<uint32_t>(sum[1] / n),
                                              static_cast<uint32_t>(sum[2] / n)}));
    }
  }
}

// Byte n of a pixel, counted from the lowest: 0 is blue, 1 green, 2 red.
uint32_t B(uint32_t p, int n) { return (p >> (8 * n)) & 255; }

TEST(BlurPixels, SmallBoxesCornersAndTransparency) {
  Picture<uint32_t> src(2, 2, 0);
  // With a reach of 1 the bottom-right pixel is (16 + 32 + 48 + 68) / 4 = 41 = 0x29, and the
  // top-right one (16 + 32) / 2 = 0x18.
  src.pixels = {0x00000010, 0x00000020, 0x00000030, 0x00000044};
  Picture<uint32_t> dst(2, 2, 0);
  pixel::Blur(dst.Buffer(), src.Buffer(), {0, 0, 2, 2, 0, 0}, 1, 1, Format(32, false, 0, pixel::kA8R8G8B8),
              FilterPath::Direct3D);
  // The top-left pixel averages itself alone, the bottom-right the whole 2 x 2 block.
  EXPECT_EQ((std::vector<uint32_t>{0xFF000010, 0xFF000018, 0xFF000020, 0xFF000029}), dst.pixels);
  // Transparent pixels stay transparent and are not mixed into opaque ones.
  Picture<uint32_t> keyed(2, 1, 0);
  // The white of the transparent pixel would brighten its neighbour if it were mixed in, since a
  // reach of 2 covers both.
  keyed.pixels = {0xFF000010, 0x00FFFFFF};
  Picture<uint32_t> out(2, 1, 0x12345678);
  pixel::Blur(out.Buffer(), keyed.Buffer(), {0, 0, 2, 1, 0, 0}, 2, 2, Format(32, true, 0, pixel::kA8R8G8B8),
              FilterPath::Direct3D);
  EXPECT_EQ((std::vector<uint32_t>{0xFF000010, 0x12345678}), out.pixels);
  // No reach: nothing.
  Picture<uint32_t> still(2, 2, 7);
  // One reach of 0 is enough to make the box empty, whatever the other is.
  pixel::Blur(still.Buffer(), src.Buffer(), {0, 0, 2, 2, 0, 0}, 0, 3, Format(32, false, 0, pixel::kA8R8G8B8),
              FilterPath::Direct3D);
  EXPECT_EQ(std::vector<uint32_t>(4, 7), still.pixels);
}

TEST(BlurPixels, LongReachAtSixteenBitsAveragesExactly) {
  // 46 x 46 samples of green 63: the sums go far beyond 16 bits.
  Picture<uint16_t> src(60, 60, P565(31, 63, 31)), dst(60, 60, 0);
  // A full box sums green to 46 x 46 x 63 = 133308, while 16 bits end at 65535. The picture has
  // one colour, so the smaller boxes at the edges must give the same average.
  pixel::Blur(dst.Buffer(), src.Buffer(), {0, 0, 60, 60, 0, 0}, 23, 23, Format(16, false, 0, pixel::kR5G6B5),
              FilterPath::DirectDraw);
  EXPECT_EQ(std::vector<uint16_t>(3600, P565(31, 63, 31)), dst.pixels);
}

TEST(BlurPixels, MatchesTheBoxSumOnEveryPath) {
  // The fixed seed repeats the same pictures on every run, so a round named in a failure can be
  // reproduced. Adding or moving a call to random changes all later rounds.
  std::mt19937 random(12345);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  const uint32_t tv32 = 0x00FF00FF;
  const uint16_t tv16 = P565(31, 0, 31);
  for (int round = 0; round < 40; ++round) {
    const bool transparent = round % 2 == 1;
    const int rx = 1 + pick(6), ry = 1 + pick(6);
    // The destination corner runs from -2 to 2, so the rectangle can hang over any side of the 16
    // x 16 destination. The source side ends at 3 + 15 = 18 at most, inside the 20 x 20 picture,
    // which ReferenceBlur needs because it reads the source without a bounds test.
    const BlendRect r = {pick(5) - 2, pick(5) - 2, 4 + pick(12), 4 + pick(12), pick(4), pick(4)};
    // Kinds 0 and 1 are Direct3D at 32 bits, 2 is DirectDraw at 16, 3 Direct3D at 16 and 4
    // DirectDraw at 32. As 5 is odd, each kind meets both values of transparent.
    const int kind = round % 5;
    SCOPED_TRACE(::testing::Message() << "round " << round << " kind " << kind << " reach " << rx << "," << ry);
    if (kind <= 1 || kind == 4) {
      // 32 bits: Direct3D keys by alpha 0, DirectDraw by the transparent value.
      Picture<uint32_t> src(20, 20, 0);
      for (uint32_t& p : src.pixels) {
        const int what = pick(5);
        // About one pixel in five is transparent. The others get byte 3 = 255, so they can never
        // equal tv32 by chance.
        p = what == 0 ? (kind == 4 ? tv32 : 0x00123456) : (0xFF000000u | (random() & 0xFFFFFF));
      }
      // Both pictures start from the same background, so pixels that neither blur writes compare
      // equal.
      Picture<uint32_t> dst(16, 16, 0x5A5A5A5A), expected = dst;
      const bool direct3D = kind != 4;
      auto opaque = [&](uint32_t p) { return direct3D ? (p >> 24) != 0 : p != tv32; };
      auto channels = [](uint32_t p) { return pixel::Rgb{B(p, 2), B(p, 1), B(p, 0)}; };
      auto write = [&](uint32_t d, const pixel::Rgb& a) {
        return (direct3D ? 0xFF000000u : (d & 0xFF000000u)) | (a.r << 16) | (a.g << 8) | a.b;
      };
      ReferenceBlur(expected, src, r, rx, ry, transparent, opaque, channels, write);
      pixel::Blur(dst.Buffer(), src.Buffer(), r, rx, ry, Format(32, transparent, tv32, pixel::kA8R8G8B8),
                  direct3D ? FilterPath::Direct3D : FilterPath::DirectDraw);
      EXPECT_EQ(expected.pixels, dst.pixels);
    } else {
      // 16 bits: Direct3D A1R5G5B5 (onto an ordinary surface or the R5G6B5 back buffer), DirectDraw
      // R5G6B5.
      const bool direct3D = kind == 3, display = (round / 10) % 2 == 1;
      // Kind 3 comes in rounds 3, 8, 13, 18 and so on, so the tens digit of the round pairs each
      // display setting with both transparency settings.
      const DDPIXELFMT& f = direct3D ? pixel::kA1R5G5B5 : pixel::kR5G6B5;
      Picture<uint16_t> src(20, 20, 0);
      for (uint16_t& p : src.pixels) {
        const int what = pick(5);
        if (direct3D)
          p = what == 0 ? static_cast<uint16_t>(random() & 0x5FFF) : static_cast<uint16_t>(0x8000 | (random() & 0x7FFF));
        else
          p = what == 0 ? tv16 : static_cast<uint16_t>(random() & 0xFFFF);
      }
      Picture<uint16_t> dst(16, 16, 0x1111), expected = dst;
      auto opaque = [&](uint32_t p) { return direct3D ? (p & 0xA000) != 0 : p != tv16; };
      // Channels are averaged at their own 5 or 6 bits, without the detour through 0..255 that the
      // fade takes.
      auto channels = [&f](uint32_t p) { return pixel::Rgb{(p >> f.dwRShift) & f.dwRMax, (p >> f.dwGShift) & f.dwGMax, (p >> f.dwBShift) & f.dwBMax}; };
      auto write = [&](uint32_t, const pixel::Rgb& a) {
        // Doubling the 5-bit green average fills the 6-bit field, so 31 becomes 62 and the lowest
        // green bit stays 0.
        if (direct3D && display) return (a.r << 11) | ((2 * a.g) << 5) | a.b;
        if (direct3D) return 0x8000u | (a.r << 10) | (a.g << 5) | a.b;
        return (a.r << 11) | (a.g << 5) | a.b;
      };
      ReferenceBlur(expected, src, r, rx, ry, transparent, opaque, channels, write);
      pixel::Blur(dst.Buffer(), src.Buffer(), r, rx, ry,
                  Format(16, transparent, tv16, f, direct3D && display ? &pixel::kR5G6B5 : nullptr),
                  direct3D ? FilterPath::Direct3D : FilterPath::DirectDraw);
      EXPECT_EQ(expected.pixels, dst.pixels);
    }
  }
}

TEST(BlurPixels, RectangleOutsideTheSourceIsCutLikeASmallerOne) {
  Picture<uint32_t> src(4, 4, 0);
  for (size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 9);
  Picture<uint32_t> cut(8, 8, 0), exact(8, 8, 0);
  // Source column 0 lands at x = 2 and row 0 at y = 1, which leaves the 4 x 4 area of the second
  // call. The results agree only if positions outside the source are left out of the averages
  // instead of counting as black.
  pixel::Blur(cut.Buffer(), src.Buffer(), {0, 0, 10, 10, -2, -1}, 2, 2, Format(32, false, 0, pixel::kA8R8G8B8),
              FilterPath::Direct3D);
  pixel::Blur(exact.Buffer(), src.Buffer(), {2, 1, 4, 4, 0, 0}, 2, 2, Format(32, false, 0, pixel::kA8R8G8B8),
              FilterPath::Direct3D);
  EXPECT_EQ(exact.pixels, cut.pixels);
}

}  // namespace
