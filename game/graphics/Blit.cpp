/*
 * Copies rectangles between surface records, through Direct3D when lpDTCon is set and through
 * DirectDraw's Blt otherwise. DDBlt first offers the call to RecordBlitCall; in Direct3D mode it
 * then hands over to DDBltStretch, which resolves mirrors and the back buffer and ends in a queued
 * quad, an immediate quad or a copy between locked pixels. The coloured copies set the vertex
 * colour and operation around that path and reset both afterwards. The circle copy sends one copy
 * per band between opening and flushing a batch.
 */
#include "game/graphics/Blit.h"

#include "foundation/PassTimers.h"
#include "game/graphics/Batch.h"
#include "game/graphics/BlitGeometry.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/Quad.h"

int DDClipRects(DDSURFACEDATA* dst, int* x, int* y, int* w, int* h, DDSURFACEDATA* src, int* sx, int* sy, int* sw,
                int* sh) {
  if (!dst || !src) return 0;
  blit::ClipRect r = {*x, *y, *w, *h, *sx, *sy, *sw, *sh};
  // A 32-wide same-size copy aimed at x = -10 from sx = 0 comes back as x = 0, sx = 10, w = 22.
  // The values are written back even when 0 is returned, so after that they are of no use.
  const bool drawn = blit::ClipRects(r, dst->nWidth, dst->nHeight, src->nWidth, src->nHeight, lpDTCon != nullptr);
  *x = r.x;
  *y = r.y;
  *w = r.w;
  *h = r.h;
  *sx = r.sx;
  *sy = r.sy;
  *sw = r.sw;
  *sh = r.sh;
  return drawn ? 1 : 0;
}

void DDMirrorSourceRect(DDSURFACEDATA* src, int* sx, int* sy, int* sw, int* sh) {
  if (!lpDTCon || !src || !src->lpMirrorOwner) return;
  // With a cell 32 wide, sx = 4 and sw = 8 become sx = 28 and sw = -8: columns 20 to 27, read from
  // right to left.
  blit::MirrorSourceRect(sx, sy, sw, sh, src->nMirrorCellW, src->nMirrorCellH);
}

namespace {

IDirectDrawSurface7* DirectDrawSurfaceOf(DDSURFACEDATA* sd) { return sd && sd->lpDD ? sd->lpDD->lpSurface : nullptr; }

}  // namespace

HRESULT DDQueueBlt(IDirectDrawSurface7* target, RECT* to, IDirectDrawSurface7* source, RECT* from, DWORD flags,
                   DDBLTFX* fx) {
  const HRESULT queued = target->Blt(to, source, from, flags | DDBLT_ASYNC, fx);
  // Waiting cannot bring back a lost surface, so that result goes to the caller instead of into
  // the second attempt.
  if (SUCCEEDED(queued) || queued == DDERR_SURFACELOST) return queued;
  return target->Blt(to, source, from, flags | DDBLT_WAIT, fx);
}

int DDBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags) {
  // A recorded call reports success in the terms of the mode: 1 for Direct3D, 0 (DD_OK) for
  // DirectDraw.
  if (RecordBlitCall(dst, x, y, w, h, src, sx, sy, flags)) return lpDTCon ? 1 : 0;
  if (lpDTCon) return DDBltStretch(dst, x, y, w, h, src, sx, sy, w, h, flags);
  // Equal sizes make the clipping take its same-size branch, which keeps sw equal to w and sh to
  // h; the rectangles below rely on that.
  int sw = w, sh = h;
  if (!DDClipRects(dst, &x, &y, &w, &h, src, &sx, &sy, &sw, &sh)) return 0;
  IDirectDrawSurface7* target = DirectDrawSurfaceOf(dst);
  IDirectDrawSurface7* source = DirectDrawSurfaceOf(src);
  if (!target || !source) return DDERR_INVALIDOBJECT;
  RECT to = {x, y, x + sw, y + sh}, from = {sx, sy, sx + sw, sy + sh};
  PASS_TIMER("device: Blt (DirectDraw)");
  return DDQueueBlt(target, &to, source, &from, flags == 1 ? DDBLT_KEYSRC : 0, nullptr);
}

int DDBltStretch(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
                 int flags) {
  // The cell size is in the mirror record, so this must run before DDSelectMirror swaps in the
  // owner.
  DDMirrorSourceRect(src, &sx, &sy, &sw, &sh);
  if (!lpDTCon) {
    if (!DDClipRects(dst, &x, &y, &w, &h, src, &sx, &sy, &sw, &sh)) return 0;
    IDirectDrawSurface7* target = DirectDrawSurfaceOf(dst);
    IDirectDrawSurface7* source = DirectDrawSurfaceOf(src);
    if (!target || !source) return DDERR_INVALIDOBJECT;
    RECT to = {x, y, x + w, y + h}, from = {sx, sy, sx + sw, sy + sh};
    PASS_TIMER("device: Blt (DirectDraw)");
    return DDQueueBlt(target, &to, source, &from, flags == 1 ? DDBLT_KEYSRC : 0, nullptr);
  }
  if (!dst || !src) return 0;
  DDSelectMirror(&dst);
  DDSelectMirror(&src);
  // While bVirtualCopy is set, the surfaces passed in are replaced by the virtual back buffer as
  // source and the real one as destination. The redirect is skipped, as it would turn the
  // destination back into the virtual copy.
  if (lpDTCon->bVirtualCopy) {
    dst = &BackBufferSD;
    src = &VirBackBufferSD;
  } else {
    DDRedirectBackBuffer(&dst);
    DDRedirectBackBuffer(&src);
  }
  if (!dst->lpDT || !src->lpDT) return 0;
  if (dst->lpDT->bRenderTarget && src->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM) {
    if (!DDClipRects(dst, &x, &y, &w, &h, src, &sx, &sy, &sw, &sh)) return 0;
    // A queued quad counts as drawn, so 1 can come back before the device has seen it.
    if (DDBatchQueue(dst, x, y, w, h, src, sx, sy, sw, sh, flags)) return 1;
    return DDDrawTexturedQuad(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
  }
  return DDCopyLockedPixels(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
}

bool DDKeyedCopyIsWhole(const DDSURFACEDATA* src) {
  if (!src) return false;
  if (!lpDTCon) return true;
  if (src->lpMirrorOwner) src = src->lpMirrorOwner;
  const bool opaqueVertex = (lpDTCon->VertexColor >> 24) == 0xFF || lpDTCon->AlphaOp == D3DTOP_SELECTARG1;
  return src->lpDT && src->lpDT->bWholeTexels && opaqueVertex;
}

int DDBltColoredD3D(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                    int sh, int flags, const int colourAndOp[2]) {
  // Without colourAndOp the copy uses the colour and operation already set, but both are still
  // reset afterwards.
  if (colourAndOp) {
    DDSetVertexColor(static_cast<D3DCOLOR>(colourAndOp[0]));
    DDSetColorOp(static_cast<D3DTEXTUREOP>(colourAndOp[1]));
  }
  const int result = DDBltStretch(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
  DDResetVertexColor();
  DDResetColorOp();
  return result;
}

int DDBltColored(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                 const int colourAndOp[2]) {
  if (!lpDTCon) return DDBlt(dst, x, y, w, h, src, sx, sy, flags);
  return DDBltColoredD3D(dst, x, y, w, h, src, sx, sy, w, h, flags, colourAndOp);
}

int DDBltCircle(DDSURFACEDATA* dst, int cx, int cy, int halfW, int halfH, int radius, int rowHeight,
                DDSURFACEDATA* src, int scx, int scy, int flags) {
  if (radius <= 0 || rowHeight <= 0 || !src) return 0;
  // The mirror is resolved before the bands are computed, because their column limit comes from
  // src->nWidth.
  DDSelectMirror(&dst);
  DDSelectMirror(&src);
  DDBatchBegin(0);
  for (const blit::Band& b : blit::CircleBands(cx, cy, halfW, halfH, radius, rowHeight, scx, scy, src->nWidth)) {
    if (lpDTCon)
      DDBltStretch(dst, b.x, b.y, b.w, b.h, src, b.sx, b.sy, b.w, b.h, flags);
    else
      DDBlt(dst, b.x, b.y, b.w, b.h, src, b.sx, b.sy, flags);
  }
  // The result is that of the flush; the results of the single bands are dropped.
  return DDBatchFlush();
}
