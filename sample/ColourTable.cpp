/*
 * Computes the sample's 256 colours from a few key colours and derives the game's colour
 * variations from them. Build fills every index range once, SampleColours keeps that result for
 * the whole run, and ArrangedColours returns a changed copy, leaving the shared table as it was.
 */
#include "sample/ColourTable.h"

#include <cstring>

namespace {

// Darkest and lightest colour of each ramp; the shades between are mixed in even steps, the
// light half bending toward white.
struct RampEnds {
  Rgb dark, mid, light;
};
const RampEnds kRampEnds[kRamps] = {
    {{8, 8, 16}, {120, 120, 128}, {248, 248, 248}},   // grey: 16 screen fill ... 31 blur tint
    {{40, 0, 8}, {200, 32, 40}, {255, 200, 192}},     // red
    {{48, 16, 0}, {232, 120, 24}, {255, 224, 168}},   // orange
    {{48, 40, 0}, {224, 200, 40}, {255, 252, 200}},   // yellow
    {{0, 32, 8}, {48, 168, 56}, {208, 255, 192}},     // green
    {{0, 32, 32}, {32, 160, 152}, {192, 255, 240}},   // teal
    {{8, 32, 64}, {72, 152, 232}, {216, 240, 255}},   // sky
    {{8, 8, 56}, {48, 64, 200}, {200, 208, 255}},     // blue
    {{32, 8, 48}, {136, 56, 184}, {232, 208, 255}},   // purple
    {{56, 8, 32}, {224, 96, 160}, {255, 216, 232}},   // pink
    {{64, 32, 16}, {224, 160, 112}, {255, 236, 216}}, // skin
    {{32, 16, 8}, {128, 80, 40}, {232, 200, 160}},    // brown
};

const Rgb kBright[kBrightGroups] = {{255, 48, 48},  {255, 232, 32}, {64, 255, 64},  {48, 240, 255},
                                    {80, 96, 255},  {255, 64, 255}, {255, 255, 255}, {255, 160, 32}};

// Multiplies before dividing, so the integer division loses less than one unit; it also works
// downward, when b is below a. Mix(8, 120, 1, 8) is 8 + 112 / 8 = 22.
uint8_t Mix(int a, int b, int step, int steps) { return static_cast<uint8_t>(a + (b - a) * step / steps); }

Rgb MixRgb(Rgb a, Rgb b, int step, int steps) {
  return {Mix(a.r, b.r, step, steps), Mix(a.g, b.g, step, steps), Mix(a.b, b.b, step, steps)};
}

ColourTable Build() {
  ColourTable t{};
  // The transparent and the mask colour appear nowhere else in the table.
  t[kTransparent] = {255, 0, 255};
  t[kMaskColour] = {0, 255, 255};
  const Rgb plain[14] = {{0, 0, 0},     {255, 255, 254}, {64, 64, 64},  {128, 128, 128}, {192, 192, 192},
                         {160, 0, 0},   {0, 128, 0},     {0, 0, 160},   {160, 160, 0},   {128, 0, 128},
                         {0, 128, 128}, {255, 128, 0},   {96, 48, 0},   {32, 32, 48}};
  for (int i = 0; i < 14; ++i) t[1 + i] = plain[i];
  for (int r = 0; r < kRamps; ++r) {
    const RampEnds& e = kRampEnds[r];
    // The dark half divides by 8 and stops one step short of mid, which shade 8 then supplies. The
    // light half divides by 7, so shade 15 is exactly the light end. Grey's red channel runs 8 to
    // 106, then 120 to 248.
    for (int s = 0; s < 8; ++s) t[Shade(r, s)] = MixRgb(e.dark, e.mid, s, 8);
    for (int s = 8; s < 16; ++s) t[Shade(r, s)] = MixRgb(e.mid, e.light, s - 8, 7);
  }
  for (int g = 0; g < kBrightGroups; ++g) {
    const Rgb c = kBright[g];
    for (int s = 0; s < 4; ++s) {
      const Rgb white{255, 255, 255};
      // Entry 0 is the pure colour, 1 goes a third of the way to half brightness, 2 and 3 go a
      // quarter and a half of the way to white. The green of group 0 gives 48, 40, 99, 151.
      t[Bright(g, s)] = s < 2 ? MixRgb(c, Rgb{static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                                                 static_cast<uint8_t>(c.b / 2)},
                                       s, 3)
                              : MixRgb(c, white, s - 1, 4);
    }
  }
  t[kFrameColour] = {216, 224, 255};
  t[kTextColour] = {255, 255, 255};
  // 242-255: window and shadow tones.
  for (int i = 242; i < 256; ++i) {
    const int k = i - 242;
    // At the last index k is 13, giving 94, 124, 202, so no channel exceeds a byte.
    t[i] = {static_cast<uint8_t>(16 + 6 * k), static_cast<uint8_t>(20 + 8 * k), static_cast<uint8_t>(72 + 10 * k)};
  }
  return t;
}

}  // namespace

const ColourTable& SampleColours() {
  static const ColourTable table = Build();
  return table;
}

ColourTable ArrangedColours(int variation) {
  const ColourTable& base = SampleColours();
  ColourTable t = base;
  for (int r = 0; r < kRamps; ++r) {
    // The variation must lie in 0-23 for the source to be a ramp. Variation 3 gives ramp 11 the
    // colours of ramp 2; variation 14 gives ramp 2 to all.
    const int from = variation < kRamps ? (r + variation) % kRamps : variation - kRamps;
    // Reads from base, not t, because a rotation within t would pick up ramps already overwritten.
    std::memcpy(&t[kRampBase + r * kRampSize], &base[kRampBase + from * kRampSize], kRampSize * sizeof(Rgb));
  }
  return t;
}
