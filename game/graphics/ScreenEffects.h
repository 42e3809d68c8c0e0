// Small drawing routines built on the fills and blits: rectangle frames and message windows,
// numbers from a digit sheet, wave and shift distortions, the squeeze between two pictures and
// the four-quarters burst. The multi-blit effects run inside one sprite batch, the frame inside
// one fill batch. Blit flags as for DDBlt (1: the source's transparent pixels left out).
#pragma once

struct DDSURFACEDATA;

// The outline of (x, y, w, h), `thickness` pixels wide, in palette colour palNum.
void DDDrawFrame(DDSURFACEDATA* target, int x, int y, int w, int h, int thickness, unsigned palNum);
// A message window: the top-left w x h of the window surface at (x, y) and a border of
// `border` pixels around it (outside the box) in palette colour palNum.
void DDDrawWindow(DDSURFACEDATA* target, int x, int y, int w, int h, DDSURFACEDATA* windowSurface, int border,
                  unsigned palNum);
// A number from a digit sheet (the ten digits side by side from (sheetX, sheetY)), padded on the
// left to minDigits digits' width (half of it when centred); a negative value draws 0.
void DDDrawNumber(DDSURFACEDATA* target, int x, int y, int digitW, int digitH, DDSURFACEDATA* sheet, int sheetX,
                  int sheetY, int flags, int value, int minDigits, int centre);
// Columns (vertical = 1) or rows of the source moved along `waves` sine waves of `amplitude`
// pixels, starting at `phase` degrees, in bands of `band` pixels.
void DDWaveEffect(DDSURFACEDATA* target, int x, int y, int w, int h, int waves, double amplitude, int phase, int band,
                  DDSURFACEDATA* src, int sx, int sy, int flags, int vertical);
// Bands of `band` columns (vertical = 1) or rows, moved `offset` pixels alternately both ways.
void DDShiftEffect(DDSURFACEDATA* target, int x, int y, int w, int h, int band, int offset, DDSURFACEDATA* src, int sx,
                   int sy, int flags, int vertical);
// The squeeze: source A or B (srcW x srcH) stretched into the area squeezed by the counter,
// horizontally (mode 0) or vertically (mode 1). The blit's result; any other mode gives mode - 1
// without drawing.
int DDInterleave(DDSURFACEDATA* target, int x, int y, int w, int h, DDSURFACEDATA* srcA, int ax, int ay,
                 DDSURFACEDATA* srcB, int bx, int by, int srcW, int srcH, int flags, int counter, int mode);
// The source's w x h area in four quarters pushed `gap` pixels apart.
void DDBltQuarters(DDSURFACEDATA* target, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int gap,
                   int flags);
