// Blend blits: copies that change the source's colours on the way, a tint toward one palette
// colour and a translucent copy over the destination's pixels.
//
// Direct3D mode draws a textured quad into render targets (from textures that are not in system
// memory) and otherwise blends the locked pixels at 16 and 32 bits; DirectDraw mode blends the
// locked pixels at 8, 16 and 32 bits, the 8-bit paths through a blend table. The source rectangle
// (sx, sy, w, h) lands at (x, y) unscaled; only pixels inside both surfaces are drawn.
// transparent = 1 leaves out the source's transparent pixels.
#pragma once

#include <windows.h>

#include "game/graphics/BlitPixels.h"

struct DDSURFACEDATA;
class cSurfaceLock;

// The 8-bit blend table: entry [a * 256 + b] is the palette index of colours a and b mixed half
// and half. The game loads it from the file named by kBlendTablePathFormat.
constexpr size_t kBlendTableBytes = 65536;
extern BYTE BlendTable[kBlendTableBytes];
constexpr const char* kBlendTablePathFormat = "bmp\\hbt\\hbt%s.dat";
// DirectDraw: reads a blend table file, which holds exactly the 65536 bytes of a table. False,
// the table as it was, when it cannot be opened or is not a whole table (one report-log line
// names it). Direct3D: true, nothing read.
bool LoadBlendTable(BYTE* table, const char* path);

// Pulls the source toward palette[colourIndex & 255]: level 1 to 4 from about half to nearly
// all of the colour. `notRead` is not used (the 8-bit path reads BlendTable). False only when a
// DirectDraw lock failed.
bool DDBltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int transparent,
               const PALETTEENTRY* palette, void* notRead, int colourIndex, int level);
// Lays the source over the destination: the Direct3D quad with transparency `alpha` (0 opaque,
// 255 invisible), every pixel path half and half (at 8 bits through blendTable).
bool DDBltAlpha(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int transparent,
                const BYTE* blendTable, int alpha);
// DDBltAlpha at half transparency.
bool DDBltAlphaRect(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                    int transparent, const BYTE* blendTable);

// For the pixel paths: how the locked destination's pixels are read and written.
pixel::BlendFormat DDBlendFormat(const cSurfaceLock& dstLock, int transparent);
// Direct3D: whether a copy from src into dst is drawn as a quad (a render-target destination,
// a source not in system memory).
bool DDUsesQuad(const DDSURFACEDATA* dst, const DDSURFACEDATA* src);
