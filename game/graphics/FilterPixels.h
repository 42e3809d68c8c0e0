// The pixel arithmetic of the palette-free fade, the mosaic and the blur, on plain buffers.
//
// Like the blend blits, each function is the pixel path of one operation bit for bit: the
// Direct3D paths (16 and 32 bits, transparency by the alpha bits) and the DirectDraw paths (8, 16
// and 32 bits, transparency by the transparent value). No pixel outside a buffer is read or
// written.
#pragma once

#include <windows.h>

#include <cstdint>

#include "game/graphics/BlitPixels.h"

namespace pixel {

enum class FilterPath { Direct3D, DirectDraw };

// Cuts a filter's source rectangle (sx, sy, w, h) to the source picture; the destination corner
// (x, y) moves with what is cut from the source's start. False when nothing is left.
bool ClipToSource(BlendRect& r, int srcW, int srcH);

// The DirectDraw fade: every destination pixel that has a source pixel at the same place becomes
// the source mixed with the colour, level 256 the source, 0 the plain colour (levels outside
// 0..256 are taken as the nearer end). 32 bits keep the destination's byte 3; 16 bits go through
// 0..255 per channel and are written without alpha bit. Other depths: nothing.
void Fade(const PixelBuffer& dst, const PixelBuffer& src, int bpp, int level, uint8_t red, uint8_t green,
          uint8_t blue, const DDPIXELFMT& format);

// The mosaic: the source rectangle in square cells of `cell` pixels, each cell one colour (the
// top-left pixel at Direct3D 16 and DirectDraw 8 bits, else the average of the cell), written
// with the rectangle's corner at (x, y). A cell of 0 or less draws nothing.
void Mosaic(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, int cell, const BlendFormat& f,
            FilterPath path);

// The blur: every pixel of the source rectangle becomes the average of the 2rx x 2ry box placed
// one pixel toward the top-left of it, counting only samples inside the rectangle (and, with the
// transparency test, only opaque ones); transparent centre pixels are left. 16 and 32 bits; a
// reach of 0 or less draws nothing.
void Blur(const PixelBuffer& dst, const PixelBuffer& src, const BlendRect& r, int rx, int ry, const BlendFormat& f,
          FilterPath path);

}  // namespace pixel
