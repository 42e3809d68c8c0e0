// Recovery after a lost Direct3D device or lost DirectDraw surfaces.
#include <cstring>
#include <vector>

#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Surface.h"
#include "game/graphics/TexturePart.h"

namespace {

bool HasFile(const DDSURFACEDATA* sd) { return sd->szFileName[0] != '\0' && strcmp(sd->szFileName, "E") != 0; }

// Nothing the device holds may keep a default-pool resource alive through the reset.
void UnbindDeviceResources() {
  lpDevice->SetTexture(0, nullptr);
  lpDevice->SetTexture(1, nullptr);
  lpDevice->SetStreamSource(0, nullptr, 0, 0);
  // GetBackBuffer adds a reference. It is released at once, because a back-buffer reference still
  // held makes Reset fail.
  IDirect3DSurface9* back = nullptr;
  if (SUCCEEDED(lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
    lpDevice->SetRenderTarget(0, back);
    back->Release();
  }
  DDForgetRenderTarget();
}

HRESULT DeviceState() {
  // A simulated loss reports a device ready for reset, so the whole recovery runs on a working
  // device.
  if (DDIsDeviceLossSimulated()) return D3DERR_DEVICENOTRESET;
  return lpDevice->TestCooperativeLevel();
}

}  // namespace

// Releases the textures, resets the device and rebuilds the registered surfaces in creation order.
// A result of 0 means that the reset has not happened and the caller should try again. Once it
// has, the result is 1 even if single surfaces fail; those are only reported.
int DDRestoreSurface() {
  ErrorLog("Restore In");
  if (!lpDTCon) {
    ErrorLog("DDではDDRestoreSurfaceは未対応");
    return 1;
  }
  if (!lpDevice) return 0;
  // Creating a mirrored sheet adds and removes a temporary record: walk a copy.
  const std::vector<DDSURFACEDATA*> surfaces = DDSurfaceRegistry();
  // Reset fails while default-pool resources such as render targets exist, so they go first.
  // System-memory textures survive it and stay.
  for (DDSURFACEDATA* sd : surfaces) {
    if (sd->lpDT && sd->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM) {
      ReleaseCom(sd->lpDT->lpTexture);
      ReleaseCom(sd->lpDT->lpSurface);
    }
  }
  const DDDeviceHooks& hooks = DDGetDeviceHooks();
  if (hooks.onLostDevice) hooks.onLostDevice();
  if (BackBufferSD.lpDT) ReleaseCom(BackBufferSD.lpDT->lpSurface);

  // While the device is still lost, TestCooperativeLevel gives D3DERR_DEVICELOST, and the reset
  // has to wait for a later call.
  if (DeviceState() != D3DERR_DEVICENOTRESET) {
    ReportFailureOnce("復旧失敗…リセット可能な状態ではありません…");
    return 0;
  }
  lpDTCon->bSceneOpen = 0;
  UnbindDeviceResources();
  HRESULT hr = lpDevice->Reset(&lpDTCon->PresentParams);
  DDForgetRenderTarget();
  if (FAILED(hr)) {
    ReportFailureOnce("Reset Err %x", static_cast<unsigned>(hr));
    return 0;
  }
  // Ended only after a successful Reset, so a failed attempt is still simulated at the next call.
  DDSimulateDeviceLoss(0);
  // Reset puts the render states back to their defaults, so they are set again before anything is
  // drawn.
  DDSetRenderStates();
  if (BackBufferSD.lpDT) {
    hr = lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &BackBufferSD.lpDT->lpSurface);
    if (FAILED(hr)) {
      BackBufferSD.lpDT->lpSurface = nullptr;
      ReportFailureOnce("GetBackBuffer Err %x", static_cast<unsigned>(hr));
    }
  }

  const int bpp = g_DDDisplay.nBpp;
  int i = 0;
  for (DDSURFACEDATA* sd : surfaces) {
    DTDATA* dt = sd->lpDT;
    ErrorLog("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", i++, sd->szSurfaceType,
             sd->szFileName, sd->nWidth, sd->nHeight);
    if (!dt) continue;
    const int noTexture = sd->lpMirrorOwner ? 1 : 0;
    if (HasFile(sd)) {
      // A local copy keeps the path argument from pointing into the record that is being rebuilt.
      char path[260];
      CopyInto(path, sizeof path, sd->szFileName);
      // The index map argument can be 0, because a re-creation leaves the existing map alone.
      if (DDCreateSurfaceFromFile(sd, path, dt->bColorKey, bpp, sd->nMemoryKind, dt->nMemoryType, noTexture, 0,
                                  sd->nMirrorCellW, sd->nMirrorCellH, 1) != 0)
        ReportFailureOnce("Restore Err %s", sd->szFileName);
    } else {
      if (!DDCreateSurface(sd, sd->nWidth, sd->nHeight, dt->bColorKey, sd->nMemoryKind, dt->nMemoryType, noTexture, 1))
        ReportFailureOnce("Restore Err %s (%d,%d)", sd->szSurfaceType, sd->nWidth, sd->nHeight);
      sd->bLost = 1;
    }
  }
  if (hooks.onRestore) hooks.onRestore();
  if (!g_DDDisplay.bWindowed) ShowWindow(g_DDDisplay.hWnd, SW_SHOWNORMAL);
  ErrorLog("Restore Out");
  return 1;
}

// The primary surface decides: while it is not lost, the others are not looked at. Restore brings
// back a surface's memory but not its picture, so the pixels have to be loaded or drawn again.
// Failures are reported, and the result is true in every case.
bool DDRestore() {
  if (lpDTCon) {
    ErrorLog("D3DではDDRestoreは未対応");
    return true;
  }
  if (!lpDDCon || !PrimarySD.lpDD || !PrimarySD.lpDD->lpSurface) return true;
  IDirectDrawSurface7* primary = PrimarySD.lpDD->lpSurface;
  if (primary->IsLost() == DD_OK) return true;
  HRESULT hr = primary->Restore();
  if (FAILED(hr)) ReportFailureOnce("Primary Restore Err %x", static_cast<unsigned>(hr));
  if (BackBufferSD.lpDD && BackBufferSD.lpDD->lpSurface && BackBufferSD.lpDD->lpSurface->IsLost() != DD_OK) {
    hr = BackBufferSD.lpDD->lpSurface->Restore();
    if (FAILED(hr)) ReportFailureOnce("BackBuffer Restore Err %x", static_cast<unsigned>(hr));
  }
  const DDDISPLAY& d = g_DDDisplay;
  for (int i = 0; d.lpSurfaces && i < d.nCount; ++i) {
    DDSURFACEDATA* sd = &d.lpSurfaces[i];
    if (!sd->lpDD || !sd->lpDD->lpSurface || sd->lpDD->lpSurface->IsLost() == DD_OK) continue;
    hr = sd->lpDD->lpSurface->Restore();
    if (FAILED(hr)) ReportFailureOnce("Surface Restore Err %x %s", static_cast<unsigned>(hr), sd->szFileName);
    // System-memory surfaces keep their pixels, so they need neither a reload nor the bLost mark.
    if (sd->nMemoryKind != 0) continue;
    if (HasFile(sd))
      DDReloadBitmap(sd, d.nBpp);
    else
      sd->bLost = 1;
  }
  if (d.nBpp == 8 && lpDDPalette) lpDDPalette->SetEntries(0, 0, 256, WorkPalette);
  const DDDeviceHooks& hooks = DDGetDeviceHooks();
  // Runs last, when the files are reloaded and bLost is set, so the hook can see which blank
  // surfaces to redraw.
  if (hooks.onRestore) hooks.onRestore();
  return true;
}
