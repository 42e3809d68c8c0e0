/*
 * Locks the two surfaces and hands their pixel buffers, the rectangle and the blend format to the
 * pixel routines. The graphics mode picks the pixel path, and so how transparency is recognised.
 */
#include "game/graphics/Filter.h"

#include "foundation/ReportLog.h"
#include "game/graphics/BlendBlit.h"
#include "game/graphics/Display.h"
#include "game/graphics/FilterPixels.h"
#include "game/graphics/SurfaceLock.h"

namespace {

pixel::FilterPath PathOfMode() { return lpDTCon ? pixel::FilterPath::Direct3D : pixel::FilterPath::DirectDraw; }

}  // namespace

bool DDMosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
              int transparent) {
  // Nothing to draw counts as success, and the surfaces are not locked for it.
  if (cell <= 0) return true;
  cSurfaceLock dstLock, srcLock;
  if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return false;
  pixel::Mosaic(dstLock.Buffer(), srcLock.Buffer(), {x, y, w, h, sx, sy}, cell, DDBlendFormat(dstLock, transparent),
                PathOfMode());
  return true;
}

bool DDBlur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
            int transparent) {
  if (rx == 0 || ry == 0) return true;
  cSurfaceLock dstLock, srcLock;
  if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return false;
  // The depth is known only once the surfaces are locked. The unsupported case is logged but still
  // returns true, since false is kept for a failed lock.
  if (dstLock.m_nBpp == 8) {
    ErrorLog("8ビットぼかしは不可能！");
    return true;
  }
  pixel::Blur(dstLock.Buffer(), srcLock.Buffer(), {x, y, w, h, sx, sy}, rx, ry, DDBlendFormat(dstLock, transparent),
              PathOfMode());
  return true;
}
