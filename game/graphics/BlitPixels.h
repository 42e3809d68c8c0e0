// The pixel arithmetic of fills, blend blits, the lens and the rotation, on plain buffers.
//
// Each function is one pixel path of a blit, bit for bit: the Direct3D pixel paths (16 and 32
// bits, transparency by the alpha bits) and the DirectDraw pixel paths (8, 16 and 32 bits,
// transparency by the transparent value). The surfaces' blits lock their pixels and call these,
// and the tests call them on buffers of any depth.
#pragma once

#include <windows.h>

#include <cstdint>

#include "game/graphics/PixelFormat.h"

namespace pixel {

// How the pixels of one call are read and written.
struct BlendFormat {
  int bpp;
  bool transparent;           // the caller asked for the transparency test
  uint32_t transparentValue;  // DirectDraw (and the rotation): the transparent pixel value
  DDPIXELFMT surface;         // the format of sources and ordinary destinations
  // Direct3D at 16 bits: set when the destination is the full-screen back buffer, written in
  // this display format (R5G6B5) while sources stay in the surface format.
  const DDPIXELFMT* display;
};

// A same-size rectangle: w x h pixels from (sx, sy) of the source to (x, y) of the destination.
// Only pixels inside both pictures are touched.
struct BlendRect {
  int x, y, w, h;
  int sx, sy;
};

// Writes `value` into every pixel of the rectangle that lies inside the picture (16 or 32 bits).
void FillPixels(const PixelBuffer& dst, int x, int y, int w, int h, int bpp, uint32_t value);
// A colour (alpha, red, green, blue bytes) as a 16-bit surface pixel: each converted with
// x max / 255 and packed at the surface format's shifts; with a display format red and blue go
// to its shifts, green doubled to its green shift.
uint32_t ColourTo16(uint32_t argb, const DDPIXELFMT& surface, const DDPIXELFMT* display);

// Strength of the tint by level: the device quad's blend factor and the pixel path's weight.
int TintQuadStrength(int level);
int TintPixelWeight(int level);

// Tint toward `colour`: Direct3D pixel path (one weighted sum; level 1 an average).
void TintDirect3D(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f,
                  const PALETTEENTRY& colour, int level);
// Tint toward `colour`: DirectDraw pixel path (`level` half-way steps; at 8 bits through the
// blend table, toward palette index colourIndex & 255).
void TintDirectDraw(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f,
                    const PALETTEENTRY& colour, int colourIndex, int level, const uint8_t* blendTable);

// Half and half of source and destination: Direct3D pixel path.
void AlphaDirect3D(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f);
// Half and half: DirectDraw pixel path (a transparent destination takes the source; at 8 bits
// index 0 is transparent and the blend table gives blendTable[d * 256 + s]).
void AlphaDirectDraw(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, const BlendFormat& f,
                     const uint8_t* blendTable);

enum class LensPath { Direct3D, DirectDraw };
// The lens's distance D = trunc(sqrt(radius^2 + depth^2)); -1 when the lens is refused: a negative
// radius or depth, or D not above depth (a radius of 0).
int LensDistance(int radius, int depth);
// The lens: the disc of `radius` around (cx, cy) of the destination from the source around
// (scx, scy), magnified toward the centre (larger depth, weaker). False, with nothing drawn,
// when the geometry is refused (negative radius or depth, or depth not below
// trunc(sqrt(radius^2 + depth^2))). `clear` lets the 32-bit Direct3D path write transparent black
// where it has nothing to draw.
bool Lens(const PixelBuffer& dst, int cx, int cy, int radius, int depth, const PixelBuffer& src, int scx, int scy,
          const BlendFormat& f, LensPath path, bool clear);

// The rotation: the source rectangle (sx, sy, w, h) turned by `angle` degrees (clockwise on the
// screen) about the pivot (px, py) of the rectangle, which lands at (x, y). Pixels are copied
// unchanged; with the transparency test those equal to the transparent value are left out.
void Rotate(const PixelBuffer& dst, int x, int y, int w, int h, int px, int py, int angle, const PixelBuffer& src,
            int sx, int sy, const BlendFormat& f);

}  // namespace pixel
