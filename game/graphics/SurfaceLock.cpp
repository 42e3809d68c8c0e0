/*
 * Gives the CPU access to a surface's pixels and puts them back afterwards, in both display modes.
 * DDLockSurface finds the surface to use, locks it and records it in the guard; Unlock reads that
 * record to undo exactly this lock. For a render-target texture the pixels travel from the texture
 * to its system-memory copy and back, so drawing into it between lock and unlock would be
 * overwritten. The display mode and the surface's parts must stay the same while a guard holds it.
 */
#include "game/graphics/SurfaceLock.h"

#include "foundation/MessageBoxes.h"
#include "foundation/PassTimers.h"
#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"

namespace {

// Lock and unlock both ask this, so they pick the same one of the two Direct3D surfaces. lpDT must
// not be null unless sd is the back buffer.
bool IsRenderTargetTexture(const DDSURFACEDATA* sd) {
  return sd != &BackBufferSD && sd->lpDT->bRenderTarget && sd->lpDT->lpSystemSurface;
}

}  // namespace

bool DDLockSurface(cSurfaceLock& lock, DDSURFACEDATA* surface) {
  if (!surface) return false;
  PASS_TIMER("device: lock");
  DDSelectMirror(&surface);
  DDRedirectBackBuffer(&surface);
  const int bpp = g_DDDisplay.nBpp;
  const int bytes = g_DDDisplay.nBytesPerPixel > 0 ? g_DDDisplay.nBytesPerPixel : 1;
  if (lpDTCon) {
    DTDATA* dt = surface->lpDT;
    if (!dt || !lpDevice) return false;
    D3DLOCKED_RECT locked = {};
    if (IsRenderTargetTexture(surface)) {
      if (FAILED(lpDevice->GetRenderTargetData(dt->lpSurface, dt->lpSystemSurface)))
        ReportFailureOnce("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
      if (FAILED(dt->lpSystemSurface->LockRect(&locked, nullptr, 0))) {
        ReportFailureOnce("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
        return false;
      }
    } else {
      if (!dt->lpSurface || FAILED(dt->lpSurface->LockRect(&locked, nullptr, 0))) {
        ReportFailureOnce("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        DebugErrorBoxF("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        return false;
      }
    }
    lock.m_lpBits = locked.pBits;
    // Bytes to pixels: 2560 bytes at 4 bytes per pixel give a pitch of 640.
    lock.m_nPitch = locked.Pitch / bytes;
  } else {
    DDSURFACEDESC2 desc;
    void* bits = nullptr;
    if (!DDLock(surface, &desc, &bits, bpp)) return false;
    lock.m_lpBits = bits;
    lock.m_nPitch = static_cast<int>(desc.lPitch) / bytes;
  }
  // Set only after the lock succeeded, so a guard from a failed call has nothing to unlock.
  lock.m_lpSD = surface;
  lock.m_nBpp = bpp;
  lock.m_nBytesPerPixel = bytes;
  return true;
}

pixel::PixelBuffer cSurfaceLock::Buffer() const {
  return {m_lpBits, m_nPitch, m_lpSD ? m_lpSD->nWidth : 0, m_lpSD ? m_lpSD->nHeight : 0};
}

cSurfaceLock::~cSurfaceLock() { Unlock(); }

void cSurfaceLock::Unlock() {
  if (!m_lpSD) return;
  if (lpDTCon && m_lpSD->lpDT) {
    DTDATA* dt = m_lpSD->lpDT;
    if (m_lpSD == &BackBufferSD) {
      if (dt->lpSurface->UnlockRect() != D3D_OK) ErrorLog("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    } else if (IsRenderTargetTexture(m_lpSD)) {
      if (dt->lpSystemSurface->UnlockRect() != D3D_OK)
        ErrorLog("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
      // The copy has to be unlocked before UpdateSurface can read it.
      if (FAILED(lpDevice->UpdateSurface(dt->lpSystemSurface, nullptr, dt->lpSurface, nullptr))) {
        ReportFailureOnce("FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, m_lpSD->lpDT->lpSurface, NULL)");
        DebugErrorBoxF(
            "FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, m_lpSD->lpDT->lpSurface, NULL)");
      }
    } else if (dt->lpSurface->UnlockRect() != D3D_OK) {
      ErrorLog("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    }
  } else if (m_lpSD->lpDD && m_lpSD->lpDD->lpSurface) {
    m_lpSD->lpDD->lpSurface->Unlock(nullptr);
  }
  m_lpSD = nullptr;
  m_lpBits = nullptr;
}

bool DDLockSurfaces(cSurfaceLock& dstLock, DDSURFACEDATA* dst, cSurfaceLock& srcLock, DDSURFACEDATA* src) {
  if (!DDLockSurface(dstLock, dst)) return false;
  if (DDLockSurface(srcLock, src)) return true;
  // The guard belongs to the caller and would otherwise hold the destination until it is
  // destroyed.
  dstLock.Unlock();
  return false;
}
