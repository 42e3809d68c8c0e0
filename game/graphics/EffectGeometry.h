// The layout of the multi-blit screen effects, free of any device: the copies a number, a wave,
// a shift, a squeeze and a four-quarters burst are made of. Each copy is w x h pixels from
// (sx, sy) of the source to (x, y) of the target (blit::Band).
#pragma once

#include <vector>

#include "game/graphics/BlitGeometry.h"

namespace blit {

// The digits of `value` (a negative value counts as 0), most significant first: digit k at
// (x + offset + k * digitW, y) from the sheet cell (sheetX + digit * digitW, sheetY). The offset
// moves a number shorter than minDigits right by the missing digits' width, half of it when
// centred. No leading zeros.
std::vector<Band> NumberDigits(int x, int y, int digitW, int digitH, int sheetX, int sheetY, int value, int minDigits,
                               bool centre);

// Columns (vertical) or rows moved along a sine wave, in bands of `band` pixels (the last band
// only what remains): band i is moved by trunc(amplitude * sin(waves * (phase + s_i)) degrees),
// s_i = (i + 1) * band * 360 / length. Empty for a band of 0 or less.
std::vector<Band> WaveBands(int x, int y, int w, int h, int waves, double amplitude, int phase, int band, int sx,
                            int sy, bool vertical);

// Bands of `band` columns (vertical) or rows, the even ones moved by +offset, the odd ones by
// -offset; a remainder narrower than a band is left out. Band 0: the whole area unmoved.
std::vector<Band> ShiftBands(int x, int y, int w, int h, int band, int offset, int sx, int sy, bool vertical);

// The squeeze: the destination of the stretched copy and which source it takes.
struct Squeeze {
  bool drawn;    // false for a mode other than 0 and 1, or an area too small to squeeze
  bool sourceB;  // source B instead of A
  int x, y, w, h;
};
// Mode 0 squeezes horizontally, 1 vertically: the inset runs 0, 1, ..., half - 1 and back with
// the counter, and the source changes every full size of counts.
Squeeze SqueezeRect(int x, int y, int w, int h, int counter, int mode);

// The four quarters of the area pushed `gap` pixels apart, each from the matching quarter of the
// source: top-left, top-right, bottom-left, bottom-right.
std::vector<Band> QuarterBands(int x, int y, int w, int h, int sx, int sy, int gap);

}  // namespace blit
