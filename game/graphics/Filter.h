// Filters over locked pixels: the mosaic, which paints square cells of one colour, and the blur,
// which averages a box around every pixel.
//
// The source rectangle (sx, sy, w, h) is filtered and written with its corner at (x, y) of the
// destination; a rectangle reaching outside the source is first cut to it (the destination
// moves with what is cut from its start), destination pixels outside the destination are
// skipped. Source and destination are different surfaces. transparent = 1 leaves out the
// source's transparent pixels. Both work at 16 and 32 bits, the mosaic also at 8 (DirectDraw).
// False only when a surface cannot be locked.
#pragma once

struct DDSURFACEDATA;

bool DDMosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
              int transparent);
// Reach rx and ry: the box of 2rx x 2ry samples, one pixel more before the pixel than after it.
bool DDBlur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
            int transparent);
