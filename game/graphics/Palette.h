// The game's palettes, the transparent colour and the per-surface palette index maps.
#pragma once

#include <windows.h>

#include <cstdint>

struct DDSURFACEDATA;

// The colour table of the palette bitmap (bmp\plt\Palette.bmp); the index maps are built against it.
extern PALETTEENTRY BasePalette[256];
// The working copy that palette effects change; restored into the DirectDraw palette at 8 bits.
extern PALETTEENTRY WorkPalette[256];

// Whether the display runs DirectDraw at 8 bits per pixel, where the palette makes the colours.
bool DDIsPalettedDisplay();
// On a paletted display (`paletted`): WorkPalette from BasePalette, undoing what palette effects
// left in it, and set on the display palette. Otherwise nothing; returns whether it copied.
bool DDResetWorkPalette(bool paletted);

// Reads the palette of a palette bitmap. A file that cannot be read, or a picture too small for
// the 16 x 16 colour block at row 8, is reported and leaves the palette unchanged.
bool DDLoadPaletteFromFile(PALETTEENTRY* out, const char* path, int ignored);
// The transparent colour from red, green and blue (channel values at 16 bits in Direct3D mode).
void DDSetTransmit(BYTE red, BYTE green, BYTE blue);
// The transparent colour from the top-left pixel of an image.
int DDSetTransmitFromFile(const char* path);
int DDBuildPaletteIndexMap(BYTE** slot, DDSURFACEDATA* lpSD);
// DirectDraw: a palette entry as a 16-bit pixel of the surface format.
uint16_t DDPalToRGB16(const PALETTEENTRY* entry);
// Reads the 256 colours back from a surface holding the palette image; always 1.
int DDSetPalette_UnPal(PALETTEENTRY* palette, DDSURFACEDATA* lpSD);
// DirectDraw: palette colour `palNum` of BasePalette as a pixel of the display.
uint32_t DDPaletteColourPixel(unsigned palNum);
