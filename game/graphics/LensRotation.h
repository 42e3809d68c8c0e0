// Geometric blits that move pixels: the lens, which magnifies a disc of the source toward its
// centre, and the rotation of a rectangle about a pivot.
#pragma once

struct DDSURFACEDATA;

// Fills the disc of `radius` around (cx, cy) of the destination from the source around
// (scx, scy) through a lens of distance `depth` (larger depth, weaker magnification). Always on
// locked pixels. `clear` = 1 makes the 32-bit Direct3D path write transparent black where it has
// nothing to draw. False when the geometry is refused (negative radius or depth, radius 0) or a
// lock fails.
bool DDBltLens(DDSURFACEDATA* dst, int cx, int cy, int radius, int depth, DDSURFACEDATA* src, int scx, int scy,
               int transparent, int clear);
// Draws the source rectangle (sx, sy, w, h) turned by `angle` degrees clockwise about the pivot
// (px, py) of the rectangle, the pivot at (x, y) of the destination. Direct3D draws a quad into
// render targets with the vertex colour and operations set by the caller; the pixel path copies
// pixels unchanged. False when a lock fails.
bool DDBltEffect(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, int angle, DDSURFACEDATA* src,
                 int sx, int sy, int transparent);
