// Palette tables and the screen fades.
//
// The tables work on buffers of 256 PALETTEENTRY (red, green, blue, flags). The fades run one
// frame per call: Direct3D lays a full-screen quad of the colour over the back buffer; DirectDraw
// blends the palette at 8 bits and fades a snapshot of the screen (DDWorkSD) above 8 bits. Each
// fade direction keeps its own angle per device mode between calls.
#pragma once

#include <windows.h>

// Entries first..last of the output become the source's blended with the colour: level 256 the
// source, 0 the colour (levels outside 0..256 are taken as the nearer end); their flags become 1.
// The range is cut to 0..255; the other entries are left as they are.
void BlendPalette(PALETTEENTRY* out, int first, int last, int level, BYTE red, BYTE green, BYTE blue,
                  const PALETTEENTRY* src);
// The output becomes a copy of the 256 source entries with the range first..last rotated by n:
// direction 0 moves the range's last n entries to its front, direction 1 its first n to its end,
// any other direction leaves the copy unrotated. The range is cut to 0..255 and n taken modulo its
// length.
void RotatePaletteEntries(PALETTEENTRY* out, int first, int last, int n, int direction, const PALETTEENTRY* src);
// RotatePaletteEntries at display depths 8, 16 and 32; nothing at any other.
void RotatePalette(PALETTEENTRY* out, int first, int last, int n, int direction, const PALETTEENTRY* src);

// One frame of a fade from the picture to the colour, the angle going from 90 down to 0 by `step`
// degrees per call. 1 on the call after the colour was reached (the angle is back at 90 then),
// else 0. The reset flag jumps to the colour at once (that call gives 1).
int DDFadeOut(PALETTEENTRY* out, int first, int last, BYTE red, BYTE green, BYTE blue, double step,
              const PALETTEENTRY* src, int reset);
// One frame of a fade from the colour to the picture, the angle going from 0 up to 90.
int DDFadeIn(PALETTEENTRY* out, int first, int last, BYTE red, BYTE green, BYTE blue, double step,
             const PALETTEENTRY* src, int reset);
