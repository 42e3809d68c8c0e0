// bmp\plt\Palette.bmp and Palette2.bmp (16 x 24: the game reads its colours from the 16 x 16
// block at row 8, pixel (i % 16, 8 + i / 16) = index i, above it the transparent index 0) and the
// 8-bit blend tables
// bmp\hbt\hbt00.dat - hbt23.dat: entry a x 256 + b of table n is the index (1-255) whose colour
// is nearest to the half-and-half mix of colours a and b of the palette as variation n arranges
// it.
#include <cstdio>
#include <string>
#include <vector>

#include "sample/ColourTable.h"
#include "sample/IndexedBitmap.h"
#include "sample/OutputFiles.h"
#include "sample/SampleFiles.h"

namespace sample {

namespace {

constexpr int kVariations = 24;

// The nearest index 1-255 to the mix of a and b, compared in doubled units so the half is exact.
uint8_t NearestToMix(const ColourTable& t, int a, int b) {
  const int r2 = t[a].r + t[b].r, g2 = t[a].g + t[b].g, b2 = t[a].b + t[b].b;
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i < 256; ++i) {
    const long dr = r2 - 2 * t[i].r, dg = g2 - 2 * t[i].g, db = b2 - 2 * t[i].b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

std::vector<uint8_t> BlendTable(int variation) {
  const ColourTable t = ArrangedColours(variation);
  std::vector<uint8_t> table(65536);
  for (int a = 0; a < 256; ++a) {
    for (int b = a; b < 256; ++b) {
      const uint8_t n = NearestToMix(t, a, b);
      table[static_cast<size_t>(a) * 256 + b] = n;
      table[static_cast<size_t>(b) * 256 + a] = n;
    }
  }
  return table;
}

void CheckUniqueKeys() {
  const ColourTable& t = SampleColours();
  for (int key : {kTransparent, kMaskColour})
    for (int i = 0; i < 256; ++i)
      Require(i == key || t[i].r != t[key].r || t[i].g != t[key].g || t[i].b != t[key].b,
              "palette colour " + std::to_string(key) + " is used again at " + std::to_string(i));
}

}  // namespace

void WritePaletteFiles() {
  CheckUniqueKeys();
  cIndexedBitmap palette(16, 24);  // rows 0-7 stay transparent
  for (int i = 0; i < 256; ++i) palette.Set(i % 16, 8 + i / 16, i);
  palette.Save("bmp\\plt\\Palette.bmp");
  palette.Save("bmp\\plt\\Palette2.bmp");
  for (int n = 0; n < kVariations; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "bmp\\hbt\\hbt%02d.dat", n);
    WriteOutputFile(path, BlendTable(n));
  }
}

}  // namespace sample
