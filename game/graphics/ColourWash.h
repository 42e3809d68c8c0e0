// Colour operations without a palette: the fade of a picture toward one colour (DirectDraw) and
// the wash of a whole surface with a colour (Direct3D), which do at 16 and 32 bits what the
// palette does at 8 bits. Reading the palette back from a surface is DDSetPalette_UnPal
// (Palette.h).
#pragma once

#include <windows.h>

struct DDSURFACEDATA;

// DirectDraw: the destination becomes the source mixed with (red, green, blue): level 256 the
// source, 0 the colour, in steps of 1/256. Only pixels the source has at the same place are
// drawn. 0 when a surface cannot be locked; Direct3D: "未対応", 1.
int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int level, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD);
// Direct3D: lays the source's texture over the whole destination, modulated by the colour, with
// opacity (255 - nAlpha) / 255; a source without texture gives the plain colour. The rectangle
// arguments do not limit the wash. DirectDraw: "未対応". Always 1.
int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nAlpha,
                  BYTE bRed, BYTE bGreen, BYTE bBlue);
// DDChangeColor of a surface with itself as the source.
int DDChangeColorRect(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed,
                      BYTE bGreen, BYTE bBlue);
