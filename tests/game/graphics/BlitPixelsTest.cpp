// The pixel arithmetic of fills, tints, translucent copies, the lens and the rotation on plain
// buffers of every depth, including the 8- and 16-bit paths no test display can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PixelPicture.h"
#include "game/graphics/BlitPixels.h"

namespace {

using pixel::BlendFormat;
using pixel::BlendRect;

using test::P555;
using test::P565;
using test::Picture;

// The Direct3D paths tell transparency from the texel's alpha bits, so the key stays 0. The fields
// in order are the depth, whether transparent texels are skipped, the key, the surface format and
// the display format or null.
BlendFormat Direct3D32(bool transparent = false) { return {32, transparent, 0, pixel::kA8R8G8B8, nullptr}; }
// With null the destination has the same A1R5G5B5 layout as the source; a pointer names the layout
// the destination is read and written in.
BlendFormat Direct3D16(bool transparent = false, const DDPIXELFMT* display = nullptr) {
  return {16, transparent, 0, pixel::kA1R5G5B5, display};
}

// A small blend table of the test's own: entry [a * 256 + b] = (3a + b) / 4, so the order of the
// two indices shows.
std::vector<uint8_t> MakeBlendTable() {
  // One entry for each pair of bytes. Index 100 with 200 gives (300 + 200) / 4 = 125, the swapped
  // pair (600 + 100) / 4 = 175, so a wrong index order fails the checks.
  std::vector<uint8_t> table(65536);
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) table[static_cast<size_t>(a * 256 + b)] = static_cast<uint8_t>((3 * a + b) / 4);
  return table;
}

// One pixel blended: source s over destination d.
template <class T, class Blend>
T BlendOne(T s, T d, Blend blend) {
  // BlendOne takes the source first, but the callback gets the destination first, as the pixel
  // functions do. Swapped parameters would still compile, since both buffers have the same type.
  Picture<T> src(1, 1, s), dst(1, 1, d);
  blend(dst.Buffer(), src.Buffer(), BlendRect{0, 0, 1, 1, 0, 0});
  return dst.pixels[0];
}

// Level 1 is halfway: red (32 + 200) / 2 = 116 = 0x74. At level 2 red comes out as 157, one below
// the exact (32 + 3 * 200) / 4 = 158 that the DirectDraw path reaches, so the two paths cannot
// share expected values. Level 5 gives the colour itself.
TEST(TintPixels, Direct3DAtEachLevelAndDepth) {
  const PALETTEENTRY colour = {200, 100, 0, 0};
  struct Case32 {
    int level;
    uint32_t expected;
  } cases32[] = {{1, 0xFF745230}, {2, 0xFF9D5A18}, {5, 0xFFC86400}};
  for (const Case32& c : cases32) {
    EXPECT_EQ(c.expected, BlendOne<uint32_t>(0xFF204060, 0, [&](auto d, auto s, BlendRect r) {
                pixel::TintDirect3D(d, s, r, Direct3D32(), colour, c.level);
              }))
        << c.level;
  }
  auto tint32 = [&](uint32_t s, bool transparent) {
    return BlendOne<uint32_t>(s, 0x11111111, [&](auto d, auto src, BlendRect r) {
      pixel::TintDirect3D(d, src, r, Direct3D32(transparent), colour, 1);
    });
  };
  EXPECT_EQ(0x11111111u, tint32(0x00204060, true)) << "alpha 0 is transparent";
  EXPECT_EQ(0xFF745230u, tint32(0x00204060, false));

  // 16 bits: colour (248, 128, 0) is (30, 15, 0) in five-bit channels.
  const PALETTEENTRY orange = {248, 128, 0, 0};
  // The colour's channels are scaled by 31 / 255 and cut, where a shift by three would give 31 and
  // 16. Level 1 then makes (4 + 30) / 2 = 17, (8 + 15) / 2 = 11 and 12 / 2 = 6.
  const uint16_t s = P555(4, 8, 12);
  struct Case16 {
    int level;
    bool display;
    uint16_t expected;
  } cases16[] = {{1, false, P555(17, 11, 6)},
                 {3, false, P555(26, 14, 1)},
                 {1, true, P565(17, 23, 6)},  // green: the sum of two five-bit values in six bits
                 {3, true, P565(26, 28, 1)}};
  for (const Case16& c : cases16) {
    EXPECT_EQ(c.expected, BlendOne<uint16_t>(s, 0, [&](auto d, auto src, BlendRect r) {
                pixel::TintDirect3D(d, src, r, Direct3D16(false, c.display ? &pixel::kR5G6B5 : nullptr), orange,
                                    c.level);
              }))
        << c.level << " " << c.display;
  }
  auto tint16 = [&](uint16_t p) {
    return BlendOne<uint16_t>(p, 0x1234, [&](auto d, auto src, BlendRect r) {
      pixel::TintDirect3D(d, src, r, Direct3D16(true), orange, 1);
    });
  };
  EXPECT_EQ(0x1234, tint16(0x0000)) << "neither bit 15 nor bit 13: transparent";
  // 0x2000 is also red 8 in five bits, so the result is (8 + 30) / 2 = 19 in red and 15 / 2 = 7 in
  // green.
  EXPECT_EQ(P555(19, 7, 0), tint16(0x2000)) << "bit 13 alone counts as opaque";
}

TEST(TintPixels, DirectDrawStepsHalfWayAtEachDepth) {
  const PALETTEENTRY colour = {200, 100, 0, 0};
  const uint32_t key = 0x00FF00FF;
  auto tint32 = [&](uint32_t s, int level, bool transparent) {
    return BlendOne<uint32_t>(s, 0xAB000000, [&](auto d, auto src, BlendRect r) {
      pixel::TintDirectDraw(d, src, r, {32, transparent, key, pixel::kA8R8G8B8, nullptr}, colour, 0, level, nullptr);
    });
  };
  EXPECT_EQ(0xAB745230u, tint32(0x00204060, 1, false)) << "byte 3 of the destination stays";
  // The halving is repeated for each level: red goes 32, 116, 158 and green 64, 82, 91.
  EXPECT_EQ(0xAB9E5B18u, tint32(0x00204060, 2, false));
  EXPECT_EQ(0xAB204060u, tint32(0x00204060, -1, false)) << "a negative level copies";
  EXPECT_EQ(0xAB000000u, tint32(0x00204060, 0, false)) << "level 0 draws nothing";
  EXPECT_EQ(0xAB000000u, tint32(key, 1, true));

  // 16 bits: the palette holds channel values; the 0..255 round trip can lose one.
  const DDPIXELFMT f565 = {11, 5, 0, 0, 31, 63, 31, 0};
  const PALETTEENTRY channels = {31, 63, 0, 0};
  auto tint16 = [&](uint16_t s, int level) {
    return BlendOne<uint16_t>(s, 0, [&](auto d, auto src, BlendRect r) {
      pixel::TintDirectDraw(d, src, r, {16, true, 0x1234, f565, nullptr}, channels, 0, level, nullptr);
    });
  };
  // Red 15 of 31 becomes 123 of 255; halfway to 255 is 189, which scales back to 22.97 and is cut
  // to 22, where plain five-bit arithmetic would give 23.
  EXPECT_EQ(P565(22, 46, 4), tint16(P565(15, 30, 10), 1));
  EXPECT_EQ(P565(14, 29, 9), tint16(P565(15, 30, 10), -1)) << "15 of 31 comes back as 14";
  EXPECT_EQ(0, tint16(0x1234, 1)) << "the transparent value";

  // 8 bits: the blend table, toward index colourIndex & 255.
  const std::vector<uint8_t> table = MakeBlendTable();
  // The index 456 is cut to 456 & 255 = 200. Level 2 looks the first result up again: (3 * 125 +
  // 200) / 4 = 143.
  auto tint8 = [&](uint8_t s, int level, bool transparent) {
    return BlendOne<uint8_t>(s, 7, [&](auto d, auto src, BlendRect r) {
      pixel::TintDirectDraw(d, src, r, {8, transparent, 5, pixel::kA8R8G8B8, nullptr}, colour, 456, level,
                            table.data());
    });
  };
  EXPECT_EQ(125, tint8(100, 1, true)) << "(3 * 100 + 200) / 4";
  EXPECT_EQ(143, tint8(100, 2, true));
  EXPECT_EQ(7, tint8(5, 1, true)) << "the transparent index";
  EXPECT_EQ((3 * 5 + 200) / 4, tint8(5, 1, false));
}

TEST(AlphaPixels, Direct3DHalfAndHalf) {
  auto alpha32 = [](uint32_t s, uint32_t d, bool transparent) {
    return BlendOne<uint32_t>(s, d, [&](auto dst, auto src, BlendRect r) {
      pixel::AlphaDirect3D(dst, src, r, Direct3D32(transparent));
    });
  };
  // Each channel is the halved sum, (0x20 + 0x60) / 2 = 0x40 in red, and the result is opaque
  // although the destination's alpha was 0.
  EXPECT_EQ(0xFF406080u, alpha32(0xFF204060, 0x006080A0, true));
  EXPECT_EQ(0x006080A0u, alpha32(0x00204060, 0x006080A0, true));

  auto alpha16 = [](uint16_t s, uint16_t d, const DDPIXELFMT* display) {
    return BlendOne<uint16_t>(s, d, [&](auto dst, auto src, BlendRect r) {
      pixel::AlphaDirect3D(dst, src, r, Direct3D16(true, display));
    });
  };
  EXPECT_EQ(P555(12, 19, 6), alpha16(P555(4, 8, 12), P555(20, 31, 0), nullptr));
  // The source's five-bit green 8 counts as 16 in six bits, so green is (16 + 40) / 2 = 28.
  EXPECT_EQ(P565(12, 28, 7), alpha16(P555(4, 8, 12), P565(20, 40, 2), &pixel::kR5G6B5))
      << "the full-screen back buffer is read and written in R5G6B5";
  EXPECT_EQ(P565(20, 40, 2), alpha16(0x0000, P565(20, 40, 2), &pixel::kR5G6B5));
}

TEST(AlphaPixels, DirectDrawHalfAndHalf) {
  const uint32_t key = 0x00FF00FF;
  auto alpha32 = [&](uint32_t s, uint32_t d, bool transparent) {
    return BlendOne<uint32_t>(s, d, [&](auto dst, auto src, BlendRect r) {
      pixel::AlphaDirectDraw(dst, src, r, {32, transparent, key, pixel::kA8R8G8B8, nullptr}, nullptr);
    });
  };
  EXPECT_EQ(0x55406080u, alpha32(0x00204060, 0x556080A0, true));
  // Blending here would mix the key colour into the picture, so the source is written whole, with
  // its own top byte. The blend above keeps the destination's top byte 0x55 instead.
  EXPECT_EQ(0x00204060u, alpha32(0x00204060, key, true)) << "a transparent destination takes the source";
  EXPECT_EQ(0x556080A0u, alpha32(key, 0x556080A0, true));

  const DDPIXELFMT f565 = {11, 5, 0, 0, 31, 63, 31, 0};
  const uint16_t key16 = P565(31, 0, 31);
  auto alpha16 = [&](uint16_t s, uint16_t d) {
    return BlendOne<uint16_t>(s, d, [&](auto dst, auto src, BlendRect r) {
      pixel::AlphaDirectDraw(dst, src, r, {16, true, key16, f565, nullptr}, nullptr);
    });
  };
  // Exact halves would be 12, 24 and 7. Each channel passes through 0..255 and is cut: red 4 and
  // 20 become 32 and 164, whose half 98 scales back to 11.9.
  EXPECT_EQ(P565(11, 23, 6), alpha16(P565(4, 8, 12), P565(20, 40, 2)));
  EXPECT_EQ(P565(4, 8, 12), alpha16(P565(4, 8, 12), key16));

  // 8 bits: index 0 is transparent; the table is indexed destination first.
  const std::vector<uint8_t> table = MakeBlendTable();
  auto alpha8 = [&](uint8_t s, uint8_t d, bool transparent) {
    return BlendOne<uint8_t>(s, d, [&](auto dst, auto src, BlendRect r) {
      // The key is 9, yet index 0 is what is skipped in the source and replaced in the
      // destination.
      pixel::AlphaDirectDraw(dst, src, r, {8, transparent, 9, pixel::kA8R8G8B8, nullptr}, table.data());
    });
  };
  EXPECT_EQ(62, alpha8(100, 50, true)) << "(3 * 50 + 100) / 4";
  EXPECT_EQ(100, alpha8(100, 0, true)) << "over index 0 the source is written unblended";
  EXPECT_EQ(50, alpha8(0, 50, true));
  EXPECT_EQ(37, alpha8(0, 50, false));
}

TEST(BlendPixels, OnlyPixelsInsideBothPicturesAreTouched) {
  Picture<uint32_t> src(4, 4, 0xFF000000), dst(4, 4, 0x11111111);
  // Steps of two survive the halving, so each source pixel still gives its own result and a
  // shifted copy shows.
  for (int i = 0; i < 16; ++i) src.pixels[static_cast<size_t>(i)] |= static_cast<uint32_t>(i * 2);
  // Two columns reach left of the destination; the rectangle runs past the bottom of both.
  pixel::AlphaDirect3D(dst.Buffer(), src.Buffer(), {-2, 1, 4, 4, 0, 1}, Direct3D32());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Destination (x, y) shows source (x + 2, y): its blue byte 2i over 0x11, the others 0 over 0x11.
      const uint32_t i = static_cast<uint32_t>(y * 4 + x + 2);
      // At (0, 1) the source index is 6: blue is (12 + 17) >> 1 = 14 and the other channels are 17
      // >> 1 = 8.
      const uint32_t blended = 0xFF080800u | ((2 * i + 0x11) >> 1);
      // The rectangle asks for columns -2 .. 1 and rows 1 .. 4, of which x 0 .. 1 and y 1 .. 3
      // exist.
      EXPECT_EQ(x < 2 && y >= 1 ? blended : 0x11111111u, dst.At(x, y)) << x << "," << y;
    }
  }
}

TEST(FillPixels, ColoursAsSixteenBitPixelsAndClipping) {
  EXPECT_EQ(P555(31, 15, 0), pixel::ColourTo16(0xFFFF8000, pixel::kA1R5G5B5, nullptr));
  // The top bit stays clear: 0x7C00 + 0x01E0 = 0x7DE0.
  EXPECT_EQ(0x7C00u | (15u << 5), pixel::ColourTo16(0x00FF8000, pixel::kA1R5G5B5, nullptr)) << "alpha 0";
  // Green in R5G6B5 is twice the five-bit 15, not 128 scaled to six bits, which would be 31.
  EXPECT_EQ(P565(31, 30, 0), pixel::ColourTo16(0xFFFF8000, pixel::kA1R5G5B5, &pixel::kR5G6B5) & 0xFFFF);

  Picture<uint16_t> p(3, 2, 0);
  // Columns -1 .. 1 leave 0 and 1, rows 1 .. 5 leave row 1. The second fill, with columns 1 .. 9
  // and rows -3 .. 0, leaves the single pixel (1, 0).
  pixel::FillPixels(p.Buffer(), -1, 1, 3, 5, 16, 0xABCD);
  EXPECT_EQ((std::vector<uint16_t>{0, 0, 0, 0xABCD, 0xABCD, 0}), p.pixels);
  Picture<uint32_t> q(2, 2, 0);
  pixel::FillPixels(q.Buffer(), 1, -3, 9, 4, 32, 0xDEADBEEF);
  EXPECT_EQ((std::vector<uint32_t>{0, 0xDEADBEEF, 0, 0}), q.pixels);
}

// A 9 x 9 source of distinct opaque pixels.
Picture<uint32_t> Numbered(int w, int h) {
  Picture<uint32_t> p(w, h, 0);
  // Pixel (x, y) is y * w + x + 1 below its alpha. Counting starts at 1 so that the first pixel is
  // not plain black.
  for (int i = 0; i < w * h; ++i) p.pixels[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i + 1);
  return p;
}

TEST(LensPixels, DepthZeroTakesTheCentreExceptOnTheRim) {
  Picture<uint32_t> src = Numbered(9, 9), dst(9, 9, 0x11111111);
  ASSERT_TRUE(pixel::Lens(dst.Buffer(), 4, 4, 3, 0, src.Buffer(), 4, 4, Direct3D32(), pixel::LensPath::Direct3D, false));
  for (int o = -4; o <= 4; ++o) {
    for (int i = -4; i <= 4; ++i) {
      const int r2 = o * o + i * i;
      // With radius 3 only (3, 0), (-3, 0), (0, 3) and (0, -3) lie on the rim, where r2 is 9. With
      // clearing off, pixels beyond it stay as they were.
      const uint32_t expected = r2 > 9 ? 0x11111111u : r2 == 9 ? src.At(4 + i, 4 + o) : src.At(4, 4);
      EXPECT_EQ(expected, dst.At(4 + i, 4 + o)) << i << "," << o;
    }
  }
}

TEST(LensPixels, MagnifiesTowardTheCentreAndRefusesBadGeometry) {
  // The distance is the root of the squares of radius and depth, sqrt(16 + 9) = 5 in the last
  // check. -1 marks a refused geometry, for which Lens below returns false and leaves the
  // destination alone.
  EXPECT_EQ(-1, pixel::LensDistance(0, 5)) << "radius 0";
  EXPECT_EQ(-1, pixel::LensDistance(-1, 0));
  EXPECT_EQ(-1, pixel::LensDistance(4, -1));
  EXPECT_EQ(5, pixel::LensDistance(4, 3));

  Picture<uint32_t> src = Numbered(9, 9), dst(9, 9, 0x11111111);
  EXPECT_FALSE(pixel::Lens(dst.Buffer(), 4, 4, 0, 0, src.Buffer(), 4, 4, Direct3D32(), pixel::LensPath::Direct3D, true));
  EXPECT_EQ(0x11111111u, dst.At(4, 4)) << "nothing drawn";

  // Radius 4, depth 3: D = 5; on the centre row column 2 samples trunc(6 / sqrt(21) + 0.5) = 1,
  // column -2 trunc(-1.309 + 0.5) = 0, the rim column 4 samples itself.
  ASSERT_TRUE(pixel::Lens(dst.Buffer(), 4, 4, 4, 3, src.Buffer(), 4, 4, Direct3D32(), pixel::LensPath::Direct3D, false));
  EXPECT_EQ(src.At(5, 4), dst.At(6, 4));
  // Adding 0.5 and cutting toward zero is not symmetric: column 2 reads offset 1, but column -2
  // reads offset 0.
  EXPECT_EQ(src.At(4, 4), dst.At(2, 4));
  EXPECT_EQ(src.At(8, 4), dst.At(8, 4));
  EXPECT_EQ(src.At(6, 4), dst.At(7, 4)) << "column 3: trunc(9 / 4 + 0.5) = 2";
}

TEST(LensPixels, EachPathTreatsTransparencyAndTheClearMode) {
  // 32-bit Direct3D with clear: the whole bounding square is written, transparent black where
  // the disc has nothing: outside it, from transparent texels, and where the sample leaves the
  // source.
  Picture<uint32_t> src = Numbered(9, 9);
  src.At(4, 4) = 0x00ABCDEF;  // transparent texel at the centre
  Picture<uint32_t> dst(9, 9, 0x11111111);
  ASSERT_TRUE(pixel::Lens(dst.Buffer(), 4, 4, 3, 0, src.Buffer(), 4, 4, Direct3D32(), pixel::LensPath::Direct3D, true));
  EXPECT_EQ(0u, dst.At(4, 4));
  EXPECT_EQ(0u, dst.At(1, 1)) << "outside the disc";
  EXPECT_EQ(src.At(1, 4), dst.At(1, 4)) << "the rim samples itself";
  EXPECT_EQ(0x11111111u, dst.At(0, 0)) << "outside the bounding square";
  Picture<uint32_t> edge(9, 9, 0x11111111);
  // The source centre is now at x 1, so the rim pixel three to the left asks for column 1 - 3 =
  // -2.
  ASSERT_TRUE(pixel::Lens(edge.Buffer(), 4, 4, 3, 0, src.Buffer(), 1, 4, Direct3D32(), pixel::LensPath::Direct3D, true));
  EXPECT_EQ(0u, edge.At(1, 4)) << "the rim pixel's sample lies left of the source";

  // DirectDraw skips the transparent value whatever the transparent argument says.
  Picture<uint8_t> src8(5, 5, 3), dst8(5, 5, 9);
  // The centre sample is the value 7 that the format below names as transparent while its flag is
  // off.
  src8.At(2, 2) = 7;
  ASSERT_TRUE(pixel::Lens(dst8.Buffer(), 2, 2, 2, 0, src8.Buffer(), 2, 2, {8, false, 7, pixel::kA8R8G8B8, nullptr},
                          pixel::LensPath::DirectDraw, false));
  EXPECT_EQ(9, dst8.At(2, 2));
  EXPECT_EQ(3, dst8.At(2, 0)) << "the rim";

  // 16-bit Direct3D: the transparency bits, and R5G6B5 for the full-screen back buffer.
  Picture<uint16_t> src16(3, 3, P555(4, 8, 12)), dst16(3, 3, 0x1111);
  src16.At(1, 1) = 0x0000;
  ASSERT_TRUE(pixel::Lens(dst16.Buffer(), 1, 1, 1, 0, src16.Buffer(), 1, 1, Direct3D16(true, &pixel::kR5G6B5),
                          pixel::LensPath::Direct3D, false));
  EXPECT_EQ(0x1111, dst16.At(1, 1)) << "transparent texel";
  // The rim texel is converted on the way: five-bit green 8 becomes 16 in six bits.
  EXPECT_EQ(P565(4, 16, 12), dst16.At(1, 0));
}

TEST(RotatePixels, ZeroAndQuarterTurns) {
  // The 3 x 2 picture  a b c / d e f  with its pivot at e (1, 1).
  Picture<uint32_t> src = Numbered(3, 2);
  const uint32_t a = src.At(0, 0), b = src.At(1, 0), c = src.At(2, 0), d = src.At(0, 1), e = src.At(1, 1),
                 f = src.At(2, 1);
  Picture<uint32_t> none(8, 8, 0);
  pixel::Rotate(none.Buffer(), 5, 5, 3, 2, 1, 1, 0, src.Buffer(), 0, 0, Direct3D32());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The pivot's own pixel (1, 1) lands on (5, 5), so the picture covers x 4 .. 6 and y 4 .. 5.
      const bool inside = x >= 4 && x < 7 && y >= 4 && y < 6;
      EXPECT_EQ(inside ? src.At(x - 4, y - 4) : 0u, none.At(x, y)) << "0 degrees: at (x - px, y - py)";
    }

  Picture<uint32_t> quarter(8, 8, 0);
  // An offset (dx, dy) from the pivot turns into (-dy, dx): f at (1, 0) goes to (0, 1) and a at
  // (-1, -1) to (1, -1).
  pixel::Rotate(quarter.Buffer(), 5, 5, 3, 2, 1, 1, 90, src.Buffer(), 0, 0, Direct3D32());
  // Clockwise:  d a / e b / f c, the pivot e staying at (5, 5).
  const uint32_t expected[3][2] = {{d, a}, {e, b}, {f, c}};
  int drawn = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 5 && x < 7 && y >= 4 && y < 7;
      EXPECT_EQ(inside ? expected[y - 4][x - 5] : 0u, quarter.At(x, y)) << x << "," << y;
      drawn += quarter.At(x, y) != 0;
    }
  EXPECT_EQ(6, drawn);
  EXPECT_EQ(f, quarter.At(5, 6)) << "right of the pivot lands below it";
}

TEST(RotatePixels, TransparencyAndSourceLimits) {
  Picture<uint16_t> src(3, 2, 0x4321);
  src.At(0, 0) = 0x7C1F;
  Picture<uint16_t> dst(6, 6, 0);
  pixel::Rotate(dst.Buffer(), 2, 2, 3, 2, 1, 1, 0, src.Buffer(), 0, 0, {16, true, 0x7C1F, pixel::kR5G6B5, nullptr});
  EXPECT_EQ(0, dst.At(1, 1)) << "the transparent value";
  EXPECT_EQ(0x4321, dst.At(2, 1)) << "copied unchanged";

  // A rectangle that starts left of and above the source reads nothing there.
  Picture<uint8_t> src8(3, 3, 5), dst8(6, 6, 0);
  // The pivot (1, 1) is counted inside the rectangle, which starts at source (-1, -1), so source
  // (0, 0) lands on (2, 2). Of the nine pixels only the four at x and y 2 .. 3 have a source.
  pixel::Rotate(dst8.Buffer(), 2, 2, 3, 3, 1, 1, 0, src8.Buffer(), -1, -1, {8, false, 0, pixel::kA8R8G8B8, nullptr});
  EXPECT_EQ(0, dst8.At(1, 1));
  EXPECT_EQ(0, dst8.At(3, 1));
  EXPECT_EQ(5, dst8.At(2, 2));
  EXPECT_EQ(5, dst8.At(3, 3));
  EXPECT_EQ(4, std::count(dst8.pixels.begin(), dst8.pixels.end(), 5));
}

}  // namespace
