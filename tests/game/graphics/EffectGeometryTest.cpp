// The copies the screen effects are made of, and the palette tables of the fades.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/graphics/EffectGeometry.h"
#include "game/graphics/PaletteEffects.h"

namespace {

using blit::Band;

::testing::AssertionResult SameBands(const std::vector<Band>& expected, const std::vector<Band>& actual) {
  if (expected.size() != actual.size())
    return ::testing::AssertionFailure() << expected.size() << " copies expected, " << actual.size() << " made";
  for (size_t i = 0; i < expected.size(); ++i) {
    const Band& e = expected[i];
    const Band& a = actual[i];
    if (e.x != a.x || e.y != a.y || e.w != a.w || e.h != a.h || e.sx != a.sx || e.sy != a.sy)
      return ::testing::AssertionFailure()
             << "copy " << i << ": expected (" << e.x << "," << e.y << " " << e.w << "x" << e.h << " from " << e.sx
             << "," << e.sy << "), made (" << a.x << "," << a.y << " " << a.w << "x" << a.h << " from " << a.sx << ","
             << a.sy << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST(EffectGeometry, NumbersFromTheDigitSheet) {
  // 7 with three digits minimum and digit width 8: 16 pixels right of x, 8 when centred.
  EXPECT_TRUE(SameBands({{116, 50, 8, 12, 1000 + 56, 30}}, blit::NumberDigits(100, 50, 8, 12, 1000, 30, 7, 3, false)));
  EXPECT_TRUE(SameBands({{108, 50, 8, 12, 1000 + 56, 30}}, blit::NumberDigits(100, 50, 8, 12, 1000, 30, 7, 3, true)));
  // 0 is one cell; a negative value draws 0; no leading zeros when the number is long enough.
  EXPECT_TRUE(SameBands({{0, 0, 8, 12, 0, 0}}, blit::NumberDigits(0, 0, 8, 12, 0, 0, 0, 1, false)));
  EXPECT_TRUE(SameBands({{0, 0, 8, 12, 0, 0}}, blit::NumberDigits(0, 0, 8, 12, 0, 0, -42, 0, false)));
  EXPECT_TRUE(SameBands({{0, 0, 8, 12, 8, 0}, {8, 0, 8, 12, 0, 0}, {16, 0, 8, 12, 40, 0}},
                        blit::NumberDigits(0, 0, 8, 12, 0, 0, 105, 2, true)));
  // Ten digits, most significant first.
  const std::vector<Band> big = blit::NumberDigits(0, 0, 8, 12, 0, 0, 2147483647, 0, false);
  ASSERT_EQ(10u, big.size());
  const int digits[] = {2, 1, 4, 7, 4, 8, 3, 6, 4, 7};
  for (size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(static_cast<int>(k) * 8, big[k].x);
    EXPECT_EQ(digits[k] * 8, big[k].sx);
  }
}

TEST(EffectGeometry, ShiftBandsAlternateAndDropTheRemainder) {
  // w = 50, band 20: columns 0-19 down, 20-39 up, 40-49 not drawn.
  EXPECT_TRUE(SameBands({{10, 23, 20, 30, 100, 200}, {30, 17, 20, 30, 120, 200}},
                        blit::ShiftBands(10, 20, 50, 30, 20, 3, 100, 200, true)));
  EXPECT_TRUE(SameBands({{13, 20, 40, 10, 0, 0}, {7, 30, 40, 10, 0, 10}, {13, 40, 40, 10, 0, 20}},
                        blit::ShiftBands(10, 20, 40, 35, 10, 3, 0, 0, false)));
  // Band 0: the plain copy of the area.
  EXPECT_TRUE(SameBands({{1, 2, 3, 4, 5, 6}}, blit::ShiftBands(1, 2, 3, 4, 0, 9, 5, 6, true)));
}

TEST(EffectGeometry, SqueezeInsetsAndSourceSwitch) {
  const int insets[] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
  for (int counter = 0; counter < 10; ++counter) {
    const blit::Squeeze s = blit::SqueezeRect(100, 50, 10, 20, counter, 0);
    ASSERT_TRUE(s.drawn);
    EXPECT_EQ(100 + insets[counter], s.x) << counter;
    EXPECT_EQ(10 - 2 * insets[counter], s.w) << counter;
    EXPECT_EQ(50, s.y);
    EXPECT_EQ(20, s.h);
    EXPECT_EQ(counter >= 5, s.sourceB) << counter;
  }
  // Vertical: the same over the height; back to A after a full height of counts.
  const blit::Squeeze v = blit::SqueezeRect(0, 0, 30, 10, 3, 1);
  EXPECT_TRUE(v.drawn && !v.sourceB && v.y == 3 && v.h == 4 && v.x == 0 && v.w == 30);
  EXPECT_FALSE(blit::SqueezeRect(0, 0, 30, 10, 15, 1).sourceB);
  // Other modes and areas too small to squeeze draw nothing.
  EXPECT_FALSE(blit::SqueezeRect(0, 0, 10, 10, 0, 2).drawn);
  EXPECT_FALSE(blit::SqueezeRect(0, 0, 1, 10, 4, 0).drawn);
}

TEST(EffectGeometry, WavesMoveBandsAlongTheSine) {
  // Vertical, band 1, one wave over 4 columns, amplitude 10: s = 90, 180, 270, 360 degrees.
  EXPECT_TRUE(SameBands({{0, 10, 1, 5, 0, 0}, {1, 0, 1, 5, 1, 0}, {2, -10, 1, 5, 2, 0}, {3, 0, 1, 5, 3, 0}},
                        blit::WaveBands(0, 0, 4, 5, 1, 10.0, 0, 1, 0, 0, true)));
  // Rows in bands of 3 (the last one what remains), phase 30, two waves: the shift truncates.
  const std::vector<Band> rows = blit::WaveBands(5, 6, 8, 7, 2, 4.5, 30, 3, 1, 2, false);
  ASSERT_EQ(3u, rows.size());
  double s = 0.0;
  for (size_t i = 0; i < rows.size(); ++i) {
    s += 3 * 360.0 / 7;
    const int shift = static_cast<int>(4.5 * std::sin(2 * (30 + s) * 3.14159265358979323846 / 180.0));
    EXPECT_EQ(5 + shift, rows[i].x);
    EXPECT_EQ(6 + 3 * static_cast<int>(i), rows[i].y);
    EXPECT_EQ(i == 2 ? 1 : 3, rows[i].h);
    EXPECT_EQ(2 + 3 * static_cast<int>(i), rows[i].sy);
  }
  EXPECT_TRUE(blit::WaveBands(0, 0, 4, 5, 1, 10.0, 0, 0, 0, 0, true).empty());
}

TEST(EffectGeometry, QuartersPushedApart) {
  EXPECT_TRUE(SameBands({{8, 18, 5, 3, 0, 0}, {17, 18, 5, 3, 5, 0}, {8, 25, 5, 3, 0, 3}, {17, 25, 5, 3, 5, 3}},
                        blit::QuarterBands(10, 20, 11, 7, 0, 0, 2)));
}

TEST(PaletteTables, BlendAtBothEndsAndInTheMiddle) {
  PALETTEENTRY src[256], out[256];
  for (int i = 0; i < 256; ++i) {
    src[i] = {255, 255, 255, 0};
    out[i] = {9, 9, 9, 9};
  }
  BlendPalette(out, 10, 12, 128, 0, 0, 0, src);
  EXPECT_EQ(127, out[10].peRed);  // (0 x 128 + 255 x 128) >> 8
  EXPECT_EQ(1, out[10].peFlags);
  EXPECT_EQ(9, out[9].peRed);  // outside the range
  EXPECT_EQ(9, out[13].peRed);
  BlendPalette(out, 0, 255, 256, 0, 0, 0, src);
  EXPECT_EQ(255, out[0].peGreen);
  BlendPalette(out, 0, 255, 0, 10, 20, 30, src);
  EXPECT_EQ(10, out[255].peRed);
  EXPECT_EQ(20, out[255].peGreen);
  EXPECT_EQ(30, out[255].peBlue);
  // A range reaching past the table is cut to it.
  BlendPalette(out, -5, 300, 0, 1, 1, 1, src);
  EXPECT_EQ(1, out[0].peRed);
}

TEST(PaletteTables, RotationOfARange) {
  PALETTEENTRY src[256], out[256];
  for (int i = 0; i < 256; ++i) src[i] = {static_cast<BYTE>(i), 0, 0, 0};
  auto reds = [&out](int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(out[i].peRed);
    return v;
  };
  RotatePaletteEntries(out, 10, 14, 2, 0, src);
  EXPECT_EQ((std::vector<int>{9, 13, 14, 10, 11, 12, 15}), reds(9, 15));
  RotatePaletteEntries(out, 10, 14, 2, 1, src);
  EXPECT_EQ((std::vector<int>{9, 12, 13, 14, 10, 11, 15}), reds(9, 15));
  RotatePaletteEntries(out, 10, 14, 7, 0, src);  // 7 is 2 around a range of 5
  EXPECT_EQ((std::vector<int>{13, 14, 10, 11, 12}), reds(10, 14));
  RotatePaletteEntries(out, 10, 14, 2, 5, src);  // other directions: a plain copy
  EXPECT_EQ((std::vector<int>{10, 11, 12, 13, 14}), reds(10, 14));
  EXPECT_EQ(200, out[200].peRed);
}

}  // namespace
