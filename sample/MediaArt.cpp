// The bitmaps the sample's data names: the stage backgrounds, the effect sheets, the sword, the
// boss's dedicated bitmap and the sign's picture.
#include "sample/ColourTable.h"
#include "sample/GdiText.h"
#include "sample/IndexedBitmap.h"
#include "sample/SampleContent.h"
#include "sample/SampleFiles.h"

namespace sample {

namespace {

// A 640 x 480 background: hills (or towers) over the transparent colour, which shows the
// stage's fill colour behind it.
void Background(const char* path, int ramp, bool towers, int seed) {
  // The picture is tiled side by side as it scrolls: everything in it repeats within its width
  // (640 is a whole number of hill waves and tower steps) and no cloud crosses its edges.
  cIndexedBitmap b(640, 480);
  for (int x = 0; x < 640; ++x) {
    const int wave = (x % 160 < 80 ? x % 160 : 160 - x % 160);
    const int top = towers ? 260 - ((x / 40) % 4) * 40 - ((x % 40) < 8 ? 12 : 0) : 300 - wave + static_cast<int>(Grain(x / 16, 0, seed) % 8);
    for (int y = top; y < 480; ++y) b.Set(x, y, Shade(ramp, 4 + static_cast<int>(Grain(x, y, seed) % 3)));
    b.Set(x, top, Shade(ramp, 9));
  }
  if (!towers) {
    for (int c = 0; c < 5; ++c) {
      const int cx = 16 + c * 128, cy = 60 + static_cast<int>(Grain(c, 1, seed) % 80);
      b.FillEllipse(cx, cy, 90, 30, Shade(kGrey, 15));
      b.FillEllipse(cx + 20, cy - 14, 50, 30, Shade(kGrey, 15));
    }
  } else {
    for (int w = 0; w < 16; ++w) b.FillRect(20 + w * 40, 300 + (w % 4) * 30, 8, 12, Shade(kYellow, 12));
  }
  b.Save(path);
}

// An effect sheet: frames of 32 x 32 side by side, a burst growing and fading.
void EffectSheet(const char* path, int frames, int ramp) {
  cIndexedBitmap b(32 * frames, 32);
  for (int f = 0; f < frames; ++f) {
    const int r = 6 + f * 22 / frames;
    const int y = 16 - r / 2;
    b.FillEllipse(32 * f + 16 - r / 2, y, r, r, Shade(ramp, 12 - f));
    b.FillEllipse(32 * f + 16 - r / 4, 16 - r / 4, r / 2, r / 2, Shade(kYellow, 15 - f));
    for (int k = 0; k < 8; ++k) {
      const int dx = (k % 3) - 1, dy = (k / 3) - 1;
      if (dx || dy) b.Set(32 * f + 16 + dx * (r / 2 + 2), 16 + dy * (r / 2 + 2), Bright(0, f % 4));
    }
  }
  b.Save(path);
}

// The sword: three 32 x 32 swings left to right; `mirrored` gives the right-facing bitmap.
void SwordSheets() {
  cIndexedBitmap left(96, 32);
  for (int i = 0; i < 3; ++i) {
    const int x = 32 * i;
    const int ends[3][4] = {{20, 28, 8, 2}, {28, 18, 2, 14}, {28, 16, 2, 24}};
    for (int w = -1; w <= 1; ++w) left.Line(x + ends[i][0], ends[i][1] + w, x + ends[i][2], ends[i][3] + w, Shade(kGrey, 13 - (w != 0) * 3));
    left.FillRect(x + ends[i][0] - 2, ends[i][1] - 2, 5, 5, Shade(kYellow, 9));
    left.Outline(x, 0, 32, 32, kBlack);
  }
  left.Save(kSwordLeftBitmap);
  cIndexedBitmap right(96, 32);
  for (int i = 0; i < 3; ++i) right.CopyMirrored(left, 32 * i, 0, 32, 32, 32 * i, 0);
  right.Save(kSwordRightBitmap);
}

// The boss: 64 x 64 patterns, facing left: standing (2), walking (2), jumping (2).
void BossSheet() {
  cIndexedBitmap b(kBossCell * kBossPatterns, kBossCell);
  for (int p = 0; p < kBossPatterns; ++p) {
    const int x = kBossCell * p;
    const int bob = p % 2;
    const int legs = p >= 4 ? -6 : 0;
    b.FillRect(x + 18, 48 + legs, 10, 14, Shade(kRed, 4));
    b.FillRect(x + 36, 48 + legs, 10, 14, Shade(kRed, 4));
    b.FillEllipse(x + 8, 10 + bob, 48, 44, Shade(kRed, 8));
    b.Speckle(x + 8, 10 + bob, 48, 44, kRed, 7, 9, p);
    for (int k = 0; k < 12; ++k) b.Set(x + 14 + static_cast<int>(Grain(k, p, 2) % 36), 18 + static_cast<int>(Grain(p, k, 3) % 30), Shade(kRed, 5));
    // Horns, eyes facing left, teeth.
    for (int j = 0; j < 12; ++j) b.FillRect(x + 14 + j / 3, 2 + j + bob, 3, 1, Shade(kYellow, 13)), b.FillRect(x + 44 - j / 3, 2 + j + bob, 3, 1, Shade(kYellow, 13));
    b.FillRect(x + 14, 24 + bob, 7, 6, kWhite);
    b.FillRect(x + 14, 26 + bob, 3, 3, kBlack);
    b.FillRect(x + 26, 24 + bob, 7, 6, kWhite);
    b.FillRect(x + 26, 26 + bob, 3, 3, kBlack);
    b.FillRect(x + 14, 38 + bob, 18, 4, kBlack);
    for (int t = 0; t < 4; ++t) b.FillRect(x + 15 + 4 * t, 38 + bob, 2, 2, kWhite);
    b.Outline(x, 0, kBossCell, kBossCell, kBlack);
  }
  b.Save(kBossBitmap);
}

void SignPicture() {
  // Wide enough for the whole line of keys at 16 dots.
  constexpr int kWidth = 352, kHeight = 96;
  cIndexedBitmap b(kWidth, kHeight);
  b.Texture(0, 0, kWidth, kHeight, kBrown, 9, 11, 17);
  b.Bevel(0, 0, kWidth, kHeight, Shade(kBrown, 14), Shade(kBrown, 3));
  b.FrameRect(4, 4, kWidth - 8, kHeight - 8, Shade(kBrown, 5));
  TextStyle style{24, true, Shade(kYellow, 15), -1, Shade(kBrown, 2)};
  DrawGdiTextCentred(b, 0, 8, kWidth, 40, "ようこそ！", style);
  style.height = 16;
  DrawGdiTextCentred(b, 0, 52, kWidth, 32, "Z：ジャンプ　X：ショット　C：ソード", style);
  b.Save(kSignPicture);
}

}  // namespace

void WriteMediaBitmaps() {
  Background(kHillsBack, kGreen, false, 1);
  Background(kSkyBack, kSky, false, 2);
  Background(kCastleBack, kPurple, true, 3);
  EffectSheet(kSparkBitmap, 4, kYellow);
  EffectSheet(kExplosionBitmap, 6, kOrange);
  SwordSheets();
  BossSheet();
  SignPicture();
}

}  // namespace sample
