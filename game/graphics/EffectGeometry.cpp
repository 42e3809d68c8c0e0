/*
 * Works out the rectangles of screen effects as plain arithmetic; the functions share no state and
 * touch no surface. The squeeze returns one target rectangle, because its copy is stretched, and
 * the others return lists of equal-size copies. Nothing is clipped here, so moved bands can reach
 * outside the area passed in.
 */
#include "game/graphics/EffectGeometry.h"

#include <algorithm>
#include <cmath>

namespace blit {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

std::vector<Band> NumberDigits(int x, int y, int digitW, int digitH, int sheetX, int sheetY, int value, int minDigits,
                               bool centre) {
  if (value < 0) value = 0;
  int count = 1;
  for (int rest = value / 10; rest != 0 && count < 10; rest /= 10) ++count;
  int offset = 0;
  // Value 42 with minDigits 4 and digitW 8 has count 2, so the offset is 16, or 8 when centred.
  if (count < minDigits) {
    offset = (minDigits - count) * digitW;
    if (centre) offset /= 2;
  }
  std::vector<Band> digits(static_cast<size_t>(count));
  int rest = value;
  for (int k = count - 1; k >= 0; --k, rest /= 10)
    digits[static_cast<size_t>(k)] = {x + offset + k * digitW, y, digitW, digitH, sheetX + (rest % 10) * digitW, sheetY};
  return digits;
}

std::vector<Band> WaveBands(int x, int y, int w, int h, int waves, double amplitude, int phase, int band, int sx,
                            int sy, bool vertical) {
  std::vector<Band> bands;
  if (band <= 0) return bands;
  const int length = vertical ? w : h;
  const double step = static_cast<double>(band) * 360.0 / length;
  double s = 0.0;
  for (int c = 0; c < length; c += band) {
    // Advancing before use gives the first band one full step, not 0. With length 100 and band 30
    // the step is 108 and the bands start at 0, 30, 60 and 90, the last one 10 pixels long.
    s += step;
    const int n = std::min(band, length - c);
    const int shift = static_cast<int>(amplitude * std::sin(waves * (phase + s) * kPi / 180.0));
    if (vertical)
      bands.push_back({x + c, y + shift, n, h, sx + c, sy});
    else
      bands.push_back({x + shift, y + c, w, n, sx, sy + c});
  }
  return bands;
}

std::vector<Band> ShiftBands(int x, int y, int w, int h, int band, int offset, int sx, int sy, bool vertical) {
  if (band == 0) return {{x, y, w, h, sx, sy}};
  std::vector<Band> bands;
  const int count = (vertical ? w : h) / band;
  for (int i = 0; i < count; ++i) {
    const int c = i * band, shift = i % 2 ? -offset : offset;
    if (vertical)
      bands.push_back({x + c, y + shift, band, h, sx + c, sy});
    else
      bands.push_back({x + shift, y + c, w, band, sx, sy + c});
  }
  return bands;
}

Squeeze SqueezeRect(int x, int y, int w, int h, int counter, int mode) {
  Squeeze out = {false, false, x, y, w, h};
  if (mode != 0 && mode != 1) return out;
  const int size = mode == 0 ? w : h, half = size / 2;
  if (half <= 0 || counter < 0) return out;
  // With size 8, half is 4 and counters 0 to 7 give v = 0, 1, 2, 3, 3, 2, 1, 0: the size shrinks
  // from 8 to 2 and grows back.
  const int v = (counter / half) % 2 == 0 ? counter % half : half - counter % half - 1;
  out.drawn = true;
  // Adding half puts the change of source at the narrowest point: for size 8, counters 4 to 11
  // take B and 12 to 19 take A.
  out.sourceB = ((counter + half) / size) % 2 == 1;
  if (mode == 0) {
    out.x = x + v;
    out.w = w - 2 * v;
  } else {
    out.y = y + v;
    out.h = h - 2 * v;
  }
  return out;
}

std::vector<Band> QuarterBands(int x, int y, int w, int h, int sx, int sy, int gap) {
  // Each quarter moves outward by gap, so neighbours end up 2 * gap apart.
  const int hw = w / 2, hh = h / 2;
  return {{x - gap, y - gap, hw, hh, sx, sy},
          {x + hw + gap, y - gap, hw, hh, sx + hw, sy},
          {x - gap, y + hh + gap, hw, hh, sx, sy + hh},
          {x + hw + gap, y + hh + gap, hw, hh, sx + hw, sy + hh}};
}

}  // namespace blit
