#include "game/graphics/PaletteEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/graphics/Blit.h"
#include "game/graphics/ColourWash.h"
#include "game/graphics/Display.h"
#include "game/graphics/Quad.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fade angles in degrees: [0] Direct3D, [1] DirectDraw.
double s_FadeOutAngle[2] = {90.0, 90.0};
double s_FadeInAngle[2] = {0.0, 0.0};

// The range first..last cut to the 256 entries; false when nothing is left.
bool ClipRange(int* first, int* last) {
  *first = std::max(*first, 0);
  *last = std::min(*last, 255);
  return *first <= *last;
}

// Direct3D: the colour laid over the back buffer with opacity sin(angle); false when the frame's
// scene cannot be begun or the target set.
bool CoverBackBuffer(double angle, BYTE red, BYTE green, BYTE blue) {
  DDSURFACEDATA* target = &BackBufferSD;
  DDRedirectBackBuffer(&target);
  const int alpha = 255 - static_cast<int>(std::sin(angle * kPi / 180.0) * 255);
  const D3DCOLOR colour = static_cast<D3DCOLOR>(alpha & 255) << 24 | red << 16 | green << 8 | blue;
  DDQUADVERTEX quad[4];
  DDMakeQuad(quad, 0, 0, target->nWidth, target->nHeight, 0, 0, target->nWidth, target->nHeight, target->nTexWidth,
             target->nTexHeight, colour);
  return DDDrawQuad(target, nullptr, quad,
                    {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                     false, 0},
                    nullptr) != kQuadNotDrawn;
}

// DirectDraw: the picture at `angle`; above 8 bits from the snapshot in DDWorkSD, taken when
// `snapshot` is set (at the fade's start, and on a reset, which must not bring back an old one).
void FadeDirectDraw(double angle, bool snapshot, PALETTEENTRY* out, int first, int last, BYTE red, BYTE green,
                    BYTE blue, const PALETTEENTRY* src) {
  const int bpp = g_DDDisplay.nBpp;
  if (snapshot && bpp != 8) DDBlt(&DDWorkSD, 0, 0, DDWorkSD.nWidth, DDWorkSD.nHeight, &BackBufferSD, 0, 0, 0);
  const int level = static_cast<int>(std::sin(angle * kPi / 180.0) * 256);
  if (bpp == 8) {
    if (!out || !src) return;
    BlendPalette(out, first, last, level, red, green, blue, src);
    if (lpDDPalette && ClipRange(&first, &last))
      lpDDPalette->SetEntries(0, static_cast<DWORD>(first), static_cast<DWORD>(last - first + 1), out + first);
  } else if (bpp == 16 || bpp == 24 || bpp == 32) {
    DDFade_UnPal(&BackBufferSD, level, red, green, blue, &DDWorkSD);
  }
}

// One frame of a fade: draws the picture at the current angle, then moves the angle toward
// `end` by step; at `end` it goes back to `start` and the fade reports completion.
int FadeFrame(double* angles, double start, double end, double snapshotAngle, PALETTEENTRY* out, int first, int last,
              BYTE red, BYTE green, BYTE blue, double step, const PALETTEENTRY* src, int reset) {
  double& angle = angles[lpDTCon ? 0 : 1];
  if (reset) angle = end;
  if (lpDTCon) {
    if (!CoverBackBuffer(angle, red, green, blue)) return 0;
  } else if (lpDDCon) {
    FadeDirectDraw(angle, reset || angle == snapshotAngle, out, first, last, red, green, blue, src);
  }
  if (angle == end) {
    angle = start;
    return 1;
  }
  angle = start > end ? std::max(angle - step, end) : std::min(angle + step, end);
  return 0;
}

}  // namespace

void BlendPalette(PALETTEENTRY* out, int first, int last, int level, BYTE red, BYTE green, BYTE blue,
                  const PALETTEENTRY* src) {
  if (!out || !src || !ClipRange(&first, &last)) return;
  const int l = std::clamp(level, 0, 256), u = 256 - l;
  for (int i = first; i <= last; ++i) {
    const PALETTEENTRY& s = src[i];
    out[i].peRed = static_cast<BYTE>((red * u + s.peRed * l) >> 8);
    out[i].peGreen = static_cast<BYTE>((green * u + s.peGreen * l) >> 8);
    out[i].peBlue = static_cast<BYTE>((blue * u + s.peBlue * l) >> 8);
    out[i].peFlags = 1;
  }
}

void RotatePaletteEntries(PALETTEENTRY* out, int first, int last, int n, int direction, const PALETTEENTRY* src) {
  if (!out || !src) return;
  if (out != src) memmove(out, src, 256 * sizeof(PALETTEENTRY));
  if (!ClipRange(&first, &last) || (direction != 0 && direction != 1)) return;
  const int length = last - first + 1;
  const int k = ((n % length) + length) % length;
  PALETTEENTRY* range = out + first;
  if (direction == 0)
    std::rotate(range, range + (length - k), range + length);
  else
    std::rotate(range, range + k, range + length);
}

void RotatePalette(PALETTEENTRY* out, int first, int last, int n, int direction, const PALETTEENTRY* src) {
  const int bpp = g_DDDisplay.nBpp;
  if (bpp == 8 || bpp == 16 || bpp == 32) RotatePaletteEntries(out, first, last, n, direction, src);
}

int DDFadeOut(PALETTEENTRY* out, int first, int last, BYTE red, BYTE green, BYTE blue, double step,
              const PALETTEENTRY* src, int reset) {
  return FadeFrame(s_FadeOutAngle, 90.0, 0.0, 90.0, out, first, last, red, green, blue, step, src, reset);
}

int DDFadeIn(PALETTEENTRY* out, int first, int last, BYTE red, BYTE green, BYTE blue, double step,
             const PALETTEENTRY* src, int reset) {
  return FadeFrame(s_FadeInAngle, 0.0, 90.0, 0.0, out, first, last, red, green, blue, step, src, reset);
}
