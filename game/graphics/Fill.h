// Filling rectangles of a surface with a palette colour or a colour value.
#pragma once

#include <windows.h>

#include <cstdint>

struct DDSURFACEDATA;

// Fills with colour palNum (0-255) of BasePalette. Direct3D: 0 is the transparent colour, a
// number above 255 is reported and fills with colour 0.
void DDPalFill(DDSURFACEDATA* lpSD, int x, int y, int w, int h, unsigned palNum);
void DDPalClear(DDSURFACEDATA* lpSD, unsigned palNum);
// Fills with a colour value: Direct3D a D3DCOLOR (its alpha blends on render targets), DirectDraw
// a pixel value of the surface. Only the part inside the surface is filled.
void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, uint32_t colour);
void DDClear(DDSURFACEDATA* lpSD, uint32_t colour);
// Direct3D: a palette number as the colour DDPalFill fills with.
uint32_t DDPalNumToColour(unsigned palNum);
// Makes a rectangle transparent before text is drawn into it. On a colour-keyed Direct3D surface
// of 32 bits the transparent pixels take the text's colour (alpha 0) instead of the key colour:
// the glyphs' edges, blended over them, keep the text's colour (blended over the key colour they
// would come out in it). Elsewhere the same as DDPalFill with colour 0.
void DDClearForText(DDSURFACEDATA* lpSD, int x, int y, int w, int h, uint32_t textColour);
