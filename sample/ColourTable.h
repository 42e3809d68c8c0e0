// The shared colour table of every bitmap of the sample project: the palette bitmap's 256
// colours and the index ranges the game and the editor give a meaning to.
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
  uint8_t r, g, b;
};

// Index 0: the transparent colour (the palette bitmap's top-left pixel), used nowhere else.
constexpr int kTransparent = 0;
// Index 15: the editor's mask colour, used nowhere else either.
constexpr int kMaskColour = 15;
// Indexes 1-14: plain colours for outlines and small details.
constexpr int kBlack = 1;
constexpr int kWhite = 2;
// Indexes 16-207: twelve ramps of 16 entries, dark to light. Entry 16 is the screen fill, 31 the
// blur tint (ramp 0 is the grey ramp).
constexpr int kRampBase = 16;
constexpr int kRamps = 12;
constexpr int kRampSize = 16;
enum Ramp { kGrey, kRed, kOrange, kYellow, kGreen, kTeal, kSky, kBlue, kPurple, kPink, kSkin, kBrown };
// Indexes 208-239: eight bright groups of four entries (the colour-animation groups).
constexpr int kBrightBase = 208;
constexpr int kBrightGroups = 8;
// Index 240: the frame colour of the fonts' boxes; 241 their text colour.
constexpr int kFrameColour = 240;
constexpr int kTextColour = 241;

// Index of shade s (0 darkest, 15 lightest; clamped) of ramp r.
constexpr int Shade(int ramp, int s) { return kRampBase + ramp * kRampSize + (s < 0 ? 0 : s > 15 ? 15 : s); }
constexpr int Bright(int group, int s) { return kBrightBase + group * 4 + (s & 3); }

using ColourTable = std::array<Rgb, 256>;

// The table as the palette bitmap holds it.
const ColourTable& SampleColours();

// The table as colour variation n (0-23) of the game arranges it: for n below 12 the ramps
// rotate by n ramps toward the lower indexes; from 12 on every ramp is a copy of ramp n - 12.
ColourTable ArrangedColours(int variation);
