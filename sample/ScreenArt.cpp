// The screens' bitmaps: the window parts, the title picture and its menu rows, the status bar,
// the accessories (cursors, status icons, gauges, the world map's hero), the symbols a-z, the
// debug sheet and the world map's chips and events.
#include <string>

#include "sample/ColourTable.h"
#include "sample/GdiText.h"
#include "sample/IndexedBitmap.h"
#include "sample/SampleFiles.h"

namespace sample {

namespace {

// A vertical gradient through the shades of one ramp, dithered by the grain.
void Gradient(cIndexedBitmap& b, int x, int y, int w, int h, int ramp, int top, int bottom, int seed) {
  for (int j = 0; j < h; ++j) {
    const int scaled = (top * (h - 1 - j) + bottom * j) * 4 / (h > 1 ? h - 1 : 1);
    for (int i = 0; i < w; ++i) {
      const int s = scaled / 4 + ((static_cast<int>(Grain(x + i, y + j, seed) % 4) < scaled % 4) ? 1 : 0);
      b.Set(x + i, y + j, Shade(ramp, s));
    }
  }
}

void Hills(cIndexedBitmap& b, int baseY, int ramp, int seed) {
  for (int x = 0; x < b.Width(); ++x) {
    const int top = baseY - static_cast<int>((Grain(x / 80, 0, seed) % 60)) / 2 -
                    (x % 160 < 80 ? x % 80 : 80 - x % 80) / 2;
    for (int y = top; y < b.Height(); ++y) b.Set(x, y, Shade(ramp, 5 + static_cast<int>(Grain(x, y, seed) % 3)));
    b.Set(x, top, Shade(ramp, 10));
  }
}

void WindowSheet() {
  cIndexedBitmap b(640, 480);
  Gradient(b, 0, 0, 640, 480, kBlue, 5, 2, 1);
  b.Save("bmp\\Window.bmp");
}

void TitlePicture() {
  cIndexedBitmap b(640, 480);
  Gradient(b, 0, 0, 640, 480, kSky, 13, 7, 2);
  Hills(b, 380, kGreen, 3);
  b.FillEllipse(500, 50, 70, 70, Shade(kYellow, 14));
  const TextStyle logo{64, true, Shade(kOrange, 13), Shade(kOrange, 9), kBlack};
  DrawGdiTextCentred(b, 0, 60, 640, 80, "Tarvix", logo);
  const TextStyle sub{24, false, kWhite, -1, Shade(kBlue, 3)};
  DrawGdiTextCentred(b, 0, 150, 640, 32, "サンプルゲーム", sub);
  b.Save("bmp\\Title.bmp");
}

void StatusBar() {
  cIndexedBitmap b(640, 20);
  Gradient(b, 0, 0, 640, 20, kBlue, 4, 1, 4);
  b.FillRect(0, 19, 640, 1, kFrameColour);
  b.Save("bmp\\StatusWindow.bmp");
}

// The title menu as pictures: one 32-pixel row per entry of the title menu.
void GameModeRows() {
  const char* const entries[] = {"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"};
  cIndexedBitmap b(192, 32 * 7);
  const TextStyle style{24, true, Shade(kYellow, 14), Shade(kOrange, 11), kBlack};
  for (int i = 0; i < 7; ++i) DrawGdiTextCentred(b, 0, 32 * i, 192, 32, entries[i], style);
  b.Save("bmp\\GameMode.bmp");
}

void Arrow(cIndexedBitmap& b, int x, int y, int size, int colour) {
  for (int j = 0; j < size; ++j) {
    const int half = j < size / 2 ? j : size - 1 - j;
    b.FillRect(x + size / 4, y + j, half + 1, 1, colour);
  }
}

// The world map's hero: 32 x 32, facing down, up, left, right, two frames each.
void MapHero(cIndexedBitmap& b, int x, int y, int facing, int frame) {
  b.FillEllipse(x + 8, y + 2, 16, 15, Shade(kSkin, 11));
  b.FillRect(x + 9, y + 2, 14, 5, Shade(kBrown, 6));
  b.Texture(x + 9, y + 16, 14, 10, kBlue, 7, 9, 5);
  b.FillRect(x + 10 + frame * 4, y + 26, 4, 5, Shade(kBrown, 5));
  b.FillRect(x + 18 - frame * 4, y + 26, 4, 5, Shade(kBrown, 5));
  if (facing == 0) b.FillRect(x + 12, y + 9, 2, 3, kBlack), b.FillRect(x + 18, y + 9, 2, 3, kBlack);
  if (facing == 2) b.FillRect(x + 10, y + 9, 2, 3, kBlack);
  if (facing == 3) b.FillRect(x + 20, y + 9, 2, 3, kBlack);
  b.Outline(x, y, 32, 32, kBlack);
}

void Accessories() {
  cIndexedBitmap b(128, 208);
  // (0, 0) the title cursor, 32 x 32; (64, 0) the active and (80, 0) the waiting 16 x 16 cursor.
  Arrow(b, 4, 4, 24, Bright(1, 2));
  b.Outline(0, 0, 32, 32, kBlack);
  Arrow(b, 64, 2, 12, Bright(1, 2));
  b.Outline(64, 0, 16, 16, kBlack);
  Arrow(b, 80, 2, 12, Shade(kGrey, 9));
  b.Outline(80, 0, 16, 16, kBlack);
  // (96, 0) the cleared sign of the stage select: a star.
  b.FillEllipse(100, 4, 24, 24, Bright(1, 1));
  b.FillEllipse(106, 10, 12, 12, Bright(6, 2));
  b.Outline(96, 0, 32, 32, kBlack);
  // (16 k, 32) status icons: world score, score, HP, SP, lives.
  const int iconRamps[5] = {kOrange, kYellow, kRed, kSky, kGreen};
  for (int k = 0; k < 5; ++k) {
    b.FillEllipse(16 * k + 2, 34, 12, 12, Shade(iconRamps[k], 9));
    b.FillEllipse(16 * k + 4, 36, 5, 5, Shade(iconRamps[k], 13));
    b.Outline(16 * k, 32, 16, 16, kBlack);
  }
  // (0, 48) the extra-life icon; (16, 48) the ranking sign.
  b.FillEllipse(2, 50, 12, 12, Shade(kGreen, 10));
  b.FillRect(5, 56, 6, 5, Shade(kSkin, 13));
  b.Outline(0, 48, 16, 16, kBlack);
  Arrow(b, 16, 50, 12, Bright(0, 1));
  b.Outline(16, 48, 16, 16, kBlack);
  // The world map's hero.
  MapHero(b, 0, 64, 0, 0);
  MapHero(b, 32, 64, 0, 1);
  MapHero(b, 64, 64, 1, 0);
  MapHero(b, 96, 64, 1, 1);
  MapHero(b, 64, 96, 2, 0);
  MapHero(b, 96, 96, 2, 1);
  MapHero(b, 0, 96, 3, 0);
  MapHero(b, 32, 96, 3, 1);
  // Gauges, HP at x 0 and SP at x 64, rows of 16: the frame (128), the bar (144), the low bar
  // (160), the part lost (176) and the part gained (192).
  for (int g = 0; g < 2; ++g) {
    const int x = 64 * g;
    b.FillRect(x, 128, 50, 16, Shade(kGrey, 2));
    b.FrameRect(x, 128, 50, 16, kFrameColour);
    b.Texture(x, 144, 50, 16, g == 0 ? kGreen : kSky, 9, 11, 7 + g);
    b.Texture(x, 160, 50, 16, kRed, 9, 11, 9 + g);
    b.Texture(x, 176, 50, 16, kOrange, 12, 14, 11 + g);
    b.Texture(x, 192, 50, 16, kTeal, 12, 14, 13 + g);
  }
  b.Save("bmp\\Accessory.bmp");
}

// Symbols for the letters a-z: 16 x 16 badges with the letter.
void Symbols() {
  cIndexedBitmap b(416, 16);
  const TextStyle style{12, true, kWhite};
  for (int i = 0; i < 26; ++i) {
    b.FillEllipse(16 * i, 0, 16, 16, Bright(i % kBrightGroups, 0));
    DrawGdiTextCentred(b, 16 * i, 0, 16, 16, std::string(1, static_cast<char>('A' + i)), style);
  }
  b.Save("bmp\\Symbol.bmp");
}

void DebugSheet() {
  cIndexedBitmap b(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) b.Set(x, y, ((x / 8 + y / 8) % 2) ? kWhite : Shade(kPink, 9));
  b.Save("bmp\\Debug.bmp");
}

// World-map chips, five a row: sea, mountain, forest, rock, wall, grass, road, sand, bridge,
// flowers.
void WorldMapChips() {
  cIndexedBitmap b(160, 64);
  for (int n = 0; n < 10; ++n) {
    const int x = 32 * (n % 5), y = 32 * (n / 5);
    switch (n) {
      case 0:
        b.Texture(x, y, 32, 32, kBlue, 6, 7, n);
        for (int k = 0; k < 3; ++k) b.FillRect(x + 4 + 9 * k, y + 8 + 9 * k % 20, 6, 1, Shade(kBlue, 11));
        break;
      case 1:
        b.Texture(x, y, 32, 32, kGreen, 7, 8, n);
        for (int j = 0; j < 24; ++j) b.FillRect(x + 16 - j / 2 * 1, y + 4 + j, j + 1, 1, Shade(kBrown, 6 + j % 2));
        b.FillRect(x + 14, y + 4, 4, 4, kWhite);
        break;
      case 2:
        b.Texture(x, y, 32, 32, kGreen, 5, 6, n);
        for (int k = 0; k < 2; ++k) b.FillEllipse(x + 2 + 14 * k, y + 4 + 8 * k, 14, 16, Shade(kGreen, 3 + k));
        break;
      case 3:
        b.Texture(x, y, 32, 32, kGreen, 7, 8, n);
        b.FillEllipse(x + 4, y + 8, 24, 18, Shade(kGrey, 7));
        b.Texture(x + 10, y + 12, 10, 6, kGrey, 8, 10, n + 9);
        break;
      case 4:
        b.Texture(x, y, 32, 32, kGrey, 6, 8, n);
        for (int r = 0; r < 4; ++r) b.FillRect(x, y + 8 * r + 7, 32, 1, Shade(kGrey, 3));
        break;
      case 5: b.Texture(x, y, 32, 32, kGreen, 7, 9, n); break;
      case 6: b.Texture(x, y, 32, 32, kYellow, 8, 9, n); break;
      case 7: b.Texture(x, y, 32, 32, kYellow, 11, 12, n); break;
      case 8:
        b.Texture(x, y, 32, 32, kBlue, 6, 7, n);
        b.Texture(x, y + 6, 32, 20, kBrown, 8, 10, n + 3);
        for (int k = 0; k < 32; k += 6) b.FillRect(x + k, y + 6, 1, 20, Shade(kBrown, 4));
        break;
      default:
        b.Texture(x, y, 32, 32, kGreen, 7, 9, n);
        for (int k = 0; k < 6; ++k) b.FillRect(x + 3 + 5 * k, y + 4 + (Grain(k, n, 1) % 24), 2, 2, Bright(k % 3 ? 5 : 1, 1));
        break;
    }
  }
  b.Save("bmp\\WorldMapChip.bmp");
}

// World-map events: a row per picture, not cleared at x 0 and cleared at x 32. Rows: a world
// (flag), a bridge, the castle.
void WorldEvents() {
  cIndexedBitmap b(64, 96);
  for (int cleared = 0; cleared < 2; ++cleared) {
    const int x = 32 * cleared;
    // World: a flag on a pole, red until cleared, then green.
    b.FillRect(x + 9, 0 + 4, 2, 26, Shade(kGrey, 11));
    b.FillRect(x + 11, 0 + 4, 14, 10, Shade(cleared ? kGreen : kRed, 9));
    b.Outline(x, 0, 32, 32, kBlack);
    // Bridge.
    b.Texture(x, 38, 32, 20, kBrown, 8 + cleared, 10 + cleared, 4);
    for (int k = 0; k < 32; k += 6) b.FillRect(x + k, 38, 1, 20, Shade(kBrown, 4));
    // Castle.
    b.Texture(x + 4, 72, 24, 22, kGrey, 6 + cleared * 2, 8 + cleared * 2, 6);
    for (int k = 0; k < 3; ++k) b.FillRect(x + 4 + 9 * k, 68, 6, 4, Shade(kGrey, 7));
    b.FillRect(x + 13, 84, 6, 10, kBlack);
    b.Outline(x, 64, 32, 32, kBlack);
  }
  b.Save("bmp\\WorldEvent.bmp");
}

}  // namespace

void WriteScreenBitmaps() {
  WindowSheet();
  TitlePicture();
  StatusBar();
  GameModeRows();
  Accessories();
  Symbols();
  DebugSheet();
  WorldMapChips();
  WorldEvents();
}

}  // namespace sample
