/*
 * Computes the lens on locked pixels, and turns a rectangle either the same way or as a textured
 * Direct3D quad. DDBltEffect makes that choice: DirectDraw goes straight to RotatePixels, while
 * Direct3D first settles which surfaces are really meant and uses the quad only if DDUsesQuad
 * accepts them.
 */
#include "game/graphics/LensRotation.h"

#include <cmath>

#include "game/graphics/BlendBlit.h"
#include "game/graphics/Blit.h"
#include "game/graphics/BlitPixels.h"
#include "game/graphics/Display.h"
#include "game/graphics/Quad.h"
#include "game/graphics/SurfaceLock.h"

bool DDBltLens(DDSURFACEDATA* dst, int cx, int cy, int radius, int depth, DDSURFACEDATA* src, int scx, int scy,
               int transparent, int clear) {
  // Refused geometry returns here, before either surface is locked.
  if (pixel::LensDistance(radius, depth) < 0) return false;
  if (!dst || !src || (!lpDTCon && !lpDDCon)) return false;
  cSurfaceLock dstLock, srcLock;
  if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return false;
  const pixel::LensPath path = lpDTCon ? pixel::LensPath::Direct3D : pixel::LensPath::DirectDraw;
  return pixel::Lens(dstLock.Buffer(), cx, cy, radius, depth, srcLock.Buffer(), scx, scy,
                     DDBlendFormat(dstLock, transparent), path, clear == 1);
}

namespace {

bool RotatePixels(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, int angle, DDSURFACEDATA* src,
                  int sx, int sy, int transparent) {
  cSurfaceLock dstLock, srcLock;
  if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return false;
  pixel::Rotate(dstLock.Buffer(), x, y, w, h, px, py, angle, srcLock.Buffer(), sx, sy,
                DDBlendFormat(dstLock, transparent));
  return true;
}

// The rotated quad: rectangle point (lx, ly) placed about the pivot, which lands at
// (x + px - w / 2, y + py - h / 2).
void RotatedQuad(DDQUADVERTEX quad[4], int x, int y, int w, int h, int px, int py, int angle, const DDSURFACEDATA* src,
                 int sx, int sy, int sw, int sh) {
  const float theta = static_cast<float>(angle) * 3.14159265358979f / 180.0f;
  const float s = std::sin(theta), c = std::cos(theta);
  // The half pixel lines texel centres up with pixel centres for pre-transformed vertices; without
  // it the picture is smeared by filtering.
  const float ox = static_cast<float>(x) - 0.5f + static_cast<float>(px - (w >> 1));
  const float oy = static_cast<float>(y) - 0.5f + static_cast<float>(py - (h >> 1));
  // A texture size of 0 becomes 1 so that the divisions below stay finite.
  const float tw = src->nTexWidth > 0 ? static_cast<float>(src->nTexWidth) : 1.0f;
  const float th = src->nTexHeight > 0 ? static_cast<float>(src->nTexHeight) : 1.0f;
  const int corners[4][2] = {{0, 0}, {0, h}, {w, 0}, {w, h}};
  const int texels[4][2] = {{sx, sy}, {sx, sy + sh}, {sx + sw, sy}, {sx + sw, sy + sh}};
  for (int n = 0; n < 4; ++n) {
    const float lx = static_cast<float>(corners[n][0] - px), ly = static_cast<float>(corners[n][1] - py);
    // With y pointing down this turns clockwise. For w = 32, h = 16, pivot (16, 8), x = 100, y =
    // 50 and 90 degrees, the top-left corner has lx = -16, ly = -8 and lands at (99.5 + 8, 49.5 -
    // 16) = (107.5, 33.5).
    quad[n] = {ox + lx * c - ly * s, oy + lx * s + ly * c, 0.0f, 1.0f, lpDTCon->VertexColor,
               static_cast<float>(texels[n][0]) / tw, static_cast<float>(texels[n][1]) / th};
  }
}

}  // namespace

bool DDBltEffect(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, int angle, DDSURFACEDATA* src,
                 int sx, int sy, int transparent) {
  // A null surface, like a missing device below, counts as done; false comes only from a failed
  // lock in RotatePixels.
  if (!dst || !src) return true;
  if (!lpDTCon) return lpDDCon ? RotatePixels(dst, x, y, w, h, px, py, angle, src, sx, sy, transparent) : true;
  int qw = w, qh = h;
  // The adjustment works on copies of w and h, so the quad keeps its size on the destination while
  // its texels span qw by qh.
  DDMirrorSourceRect(src, &sx, &sy, &qw, &qh);
  DDSelectMirror(&dst);
  DDSelectMirror(&src);
  DDRedirectBackBuffer(&dst);
  DDRedirectBackBuffer(&src);
  // Asked only after mirror selection and redirection, because the answer must concern the
  // surfaces that are finally drawn.
  if (!DDUsesQuad(dst, src)) return RotatePixels(dst, x, y, w, h, px, py, angle, src, sx, sy, transparent);
  DDQUADVERTEX quad[4];
  RotatedQuad(quad, x, y, w, h, px, py, angle, src, sx, sy, qw, qh);
  DDDrawQuad(dst, src->lpDT->lpTexture, quad, DDContextQuadStates(), nullptr);
  return true;
}
