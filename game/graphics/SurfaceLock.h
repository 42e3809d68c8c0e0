// Pixel access to one surface by locking.
//
// DDLockSurface resolves the surface through the mirror and back-buffer redirection and locks it:
// a Direct3D render-target texture through its system-memory copy, any other texture or the back
// buffer directly, a DirectDraw surface with DDLock. The guard's destructor unlocks (a render
// target's copy is written back to its texture then).
#pragma once

#include "game/graphics/PixelFormat.h"

struct DDSURFACEDATA;

class cSurfaceLock {
 public:
  cSurfaceLock() = default;
  ~cSurfaceLock();
  // Unlocks now (the destructor then has nothing left to do).
  void Unlock();
  cSurfaceLock(const cSurfaceLock&) = delete;
  cSurfaceLock& operator=(const cSurfaceLock&) = delete;

  // The locked pixels as a buffer of the surface's picture size.
  pixel::PixelBuffer Buffer() const;

  DDSURFACEDATA* m_lpSD = nullptr;  // after mirror and back-buffer redirection
  void* m_lpBits = nullptr;
  int m_nPitch = 0;  // row pitch in pixels
  int m_nBpp = 0;
  int m_nBytesPerPixel = 0;
};

// Locks `surface` into `lock`; false when it cannot be locked.
bool DDLockSurface(cSurfaceLock& lock, DDSURFACEDATA* surface);

// Locks the destination, then the source, of a copy between two surfaces; false (the destination
// unlocked again) when either cannot be locked.
bool DDLockSurfaces(cSurfaceLock& dstLock, DDSURFACEDATA* dst, cSurfaceLock& srcLock, DDSURFACEDATA* src);
