// Blank surfaces, release, surface containers and the system-bitmap table.
#include "game/graphics/Surface.h"

#include <d3dx9.h>

#include <cstring>
#include <iterator>
#include <utility>

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Quad.h"
#include "game/graphics/SurfaceRegistry.h"
#include "game/graphics/TexturePart.h"

namespace {

// DirectDraw: fills a whole surface with BasePalette colour 0.
void FillWithPaletteColourZero(IDirectDrawSurface7* surface) {
  DDBLTFX fx = {};
  // DirectDraw checks the structure size, so it must be set before the call.
  fx.dwSize = sizeof fx;
  fx.dwFillColor = DDPaletteColourPixel(0);
  surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// Tries the requested memory first and, unless that was already system memory, tries system memory
// once more. The sizes and the memory kind really obtained are written only on success, so
// nMemoryKind can differ from the request.
bool CreateDirectDrawSurface(DDSURFACEDATA* lpSD, int w, int h, int colourKey, int memoryKind) {
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = static_cast<DWORD>(w);
  desc.dwHeight = static_cast<DWORD>(h);
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (memoryKind == 1 ? DDSCAPS_SYSTEMMEMORY : 0);
  // The reference makes CreateSurface write straight into the record. It is reset to null after a
  // failure so that a later release finds no stale pointer.
  IDirectDrawSurface7*& surface = lpSD->lpDD->lpSurface;
  if (FAILED(lpDD->CreateSurface(&desc, &surface, nullptr))) {
    surface = nullptr;
    if (memoryKind == 1) {
      ReportLogEC("CreateSurface System Err");
      return false;
    }
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (FAILED(lpDD->CreateSurface(&desc, &surface, nullptr))) {
      surface = nullptr;
      ReportLogEC("CreateSurface Video -> System Err");
      return false;
    }
    memoryKind = 1;
  }
  if (colourKey == 1) {
    // Low and high ends are equal, so exactly one pixel value is transparent. If setting the key
    // fails, that is only logged and the surface is kept.
    DDCOLORKEY key = {g_DDDisplay.dwTransmit, g_DDDisplay.dwTransmit};
    if (FAILED(surface->SetColorKey(DDCKEY_SRCBLT, &key))) ReportLogEC("SetColorKey Err");
  }
  FillWithPaletteColourZero(surface);
  lpSD->nWidth = lpSD->nTexWidth = w;
  lpSD->nHeight = lpSD->nTexHeight = h;
  lpSD->nMemoryKind = memoryKind;
  return true;
}

}  // namespace

// The assignment begins by freeing what this object holds, so lpDT and lpDD must already be null
// when it runs.
DDSURFACEDATA::DDSURFACEDATA(DDSURFACEDATA&& other) noexcept { *this = std::move(other); }

DDSURFACEDATA& DDSURFACEDATA::operator=(DDSURFACEDATA&& other) noexcept {
  if (this == &other) return *this;
  // The old parts have to go before their pointers are overwritten, or they would leak.
  DDFreeSurface(this);
  // DDFreeSurface takes only a non-mirror surface with a Direct3D part out of the registry; this
  // call covers the other cases.
  surface_registry::Remove(this);
  lpDT = other.lpDT;
  lpDD = other.lpDD;
  memcpy(szSurfaceType, other.szSurfaceType, sizeof szSurfaceType);
  nWidth = other.nWidth;
  nHeight = other.nHeight;
  nTexWidth = other.nTexWidth;
  nTexHeight = other.nTexHeight;
  memcpy(szFileName, other.szFileName, sizeof szFileName);
  nMemoryKind = other.nMemoryKind;
  nMirrorCellW = other.nMirrorCellW;
  nMirrorCellH = other.nMirrorCellH;
  lpMirrorOwner = other.lpMirrorOwner;
  bLost = other.bLost;
  // Clearing the pointers leaves a single owner, so freeing the moved-from record later releases
  // nothing.
  other.lpDT = nullptr;
  other.lpDD = nullptr;
  other.lpMirrorOwner = nullptr;
  surface_registry::Move(&other, this);
  return *this;
}

// Releases no device objects or index maps. Whoever owns the record must call DDReleaseSurface
// first, as DDDeleteSurfaceFromList does.
DDSURFACEDATA::~DDSURFACEDATA() { surface_registry::Remove(this); }

// Creates only the part that the current mode uses and keeps one that already exists, so repeated
// calls are harmless.
void DDAllocSurfaceParts(DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  if (g_DDDisplay.bUseDirect3D) {
    if (!lpSD->lpDT) lpSD->lpDT = new DTDATA();
  } else if (!lpSD->lpDD) {
    lpSD->lpDD = new DDDATA();
  }
}

// The DirectDraw context, when present, sends the call to CreateDirectDrawSurface; otherwise a
// Direct3D texture is built. With recreate set, the existing texture part and registry place are
// kept and only the device resources are made again.
bool DDCreateSurface(DDSURFACEDATA* lpSD, int w, int h, int colourKey, int memoryKind, int memoryType, int noTexture,
                     int recreate) {
  if (!lpSD) return false;
  DDAllocSurfaceParts(lpSD);
  if (lpDDCon) {
    if (!lpDD || !lpSD->lpDD) return false;
    return CreateDirectDrawSurface(lpSD, w, h, colourKey, memoryKind);
  }
  if (!lpDTCon || !lpDevice || !lpSD->lpDT) return false;
  DTDATA* dt = lpSD->lpDT;
  if (!recreate && !DDPrepareTexturePart(lpSD, "OffScreen", "E", memoryType, colourKey, noTexture, nullptr)) {
    ReportLogEC("CreateVertexBuffer Err");
    return false;
  }
  // Only the sizes and the memory kind are recorded; no texture is made and the surface is not
  // registered.
  if (noTexture) {
    lpSD->nWidth = lpSD->nTexWidth = w;
    lpSD->nHeight = lpSD->nTexHeight = h;
    lpSD->nMemoryKind = memoryKind;
    return true;
  }
  int texW = w, texH = h;
  DDFitTextureSize(&texW, &texH);
  if (!DDCheckTextureSize(static_cast<unsigned>(texW), static_cast<unsigned>(texH)))
    ReportLogEC("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
  // A request for VIDEO_NORT is changed here, so it also gets a render-target texture.
  if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_NORT) dt->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  const D3DFORMAT format = lpDTCon->SurfaceFormat;
  if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
    dt->bRenderTarget = 1;
    HRESULT hr = D3DXCreateTexture(lpDevice, static_cast<UINT>(texW), static_cast<UINT>(texH), 1, D3DUSAGE_RENDERTARGET,
                                   format, D3DPOOL_DEFAULT, &dt->lpTexture);
    if (hr == D3DERR_OUTOFVIDEOMEMORY) {
      dt->lpTexture = nullptr;
      ReportLogEC("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
      // Changing the type sends this same call into the system-memory branch below, which also
      // clears bRenderTarget. Other failures end the call.
      dt->nMemoryType = DTMEMORYTYPE_SYSTEM;
    } else if (FAILED(hr)) {
      dt->lpTexture = nullptr;
      return false;
    }
  }
  // A system-memory texture survives a device reset; it is made only when there is none.
  if (dt->nMemoryType == DTMEMORYTYPE_SYSTEM && !dt->lpTexture) {
    dt->bRenderTarget = 0;
    HRESULT hr = D3DXCreateTexture(lpDevice, static_cast<UINT>(texW), static_cast<UINT>(texH), 1, D3DUSAGE_DYNAMIC,
                                   format, D3DPOOL_SYSTEMMEM, &dt->lpTexture);
    if (FAILED(hr)) {
      dt->lpTexture = nullptr;
      ReportLogEC("D3DXCreateTexture Err hr = %x", static_cast<unsigned>(hr));
      return DDGiveUp();
    }
  }
  HRESULT hr = DDTakeLevelZero(dt);
  if (FAILED(hr)) return false;
  // The system-memory copy has the texture's own size and format, which Direct3D 9 demands when
  // reading back a render target. An existing copy is kept.
  if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_RT && !dt->lpSystemSurface) {
    hr = lpDevice->CreateOffscreenPlainSurface(dt->Desc.Width, dt->Desc.Height, dt->Desc.Format, D3DPOOL_SYSTEMMEM,
                                               &dt->lpSystemSurface, nullptr);
    if (FAILED(hr)) {
      dt->lpSystemSurface = nullptr;
      ReportLogEC("CreateOffscreenPlainSurface Err hr = %x", static_cast<unsigned>(hr));
      return DDGiveUp();
    }
  }
  lpSD->nWidth = w;
  lpSD->nHeight = h;
  // D3DX may adjust the requested size, so the texture size is taken from the description.
  // DDDrawTexturedQuad divides by it to get texture coordinates.
  lpSD->nTexWidth = static_cast<int>(dt->Desc.Width);
  lpSD->nTexHeight = static_cast<int>(dt->Desc.Height);
  // A new render target has undefined contents, so it is cleared to the transparent colour. The
  // resting target is then set again, or later draws would land in this surface.
  if (dt->bRenderTarget && DDSetRenderTarget(0, lpSD)) {
    lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, lpDTCon->dwTransmitBack32, 1.0f, 0);
    DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
  }
  // A recreated surface already has its place, so it is not added again.
  if (!recreate) surface_registry::Add(lpSD);
  return true;
}

// Only these three codes count as failure; any other value passes.
bool DDCheckResult(int code) {
  if (code == CREATESURFACE_ERR || code == LOADIMAGE_ERR || code == SETCOLORKEY_ERR) {
    ErrorLog("%s", DDResultName(code));
    return false;
  }
  return true;
}

// Each index selects both the definition and the record, so the surfaces array must reach the
// highest index used. A failure stops the loop and leaves the surfaces loaded before it in place.
bool DDLoadSurfaces(DDSURFACEDATA* surfaces, const int* indices, int count) {
  const DDDISPLAY& d = g_DDDisplay;
  if (!surfaces || !indices || !d.lpSurfaceDefs) return false;
  for (int n = 0; n < count; ++n) {
    const int i = indices[n];
    if (i < 0 || i >= d.nCount) {
      ReportLogEC("DDLoadSurfaces Err index %d (%d)", i, d.nCount);
      return false;
    }
    DDSURFACEDATA* sd = &surfaces[i];
    const DDSURFACEDEF& def = d.lpSurfaceDefs[i];
    // Releasing first lets the same index be loaded again without leaking its old contents.
    DDReleaseSurface(sd);
    // The file name "E" marks a blank surface, made from the definition's size instead of a file.
    if (strcmp(def.szFileName, "E") != 0) {
      const int result =
          DDCreateSurfaceFromFile(sd, def.szFileName, def.bColorKey, d.nBpp, def.nMemoryKind, def.nMemoryType,
                                  def.bNoTexture, def.bIndexMap, def.nCellW, def.nCellH, 0);
      // The result is checked first, so a failed optional file is still logged, but loading goes
      // on.
      if (!DDCheckResult(result) && !def.bOptional) {
        ErrorBoxF("%s の読み込みに失敗！", def.szFileName);
        return false;
      }
    } else if (!DDCreateSurface(sd, def.nWidth, def.nHeight, def.bColorKey, def.nMemoryKind, def.nMemoryType,
                                def.bNoTexture, 0) &&
               !def.bOptional) {
      OutOfMemoryClose();
      return false;
    }
  }
  return true;
}

namespace {
DDSURFACEDEF BlankDefinition(int colourKey, int memoryKind, int memoryType, int noTexture) {
  DDSURFACEDEF def = {};
  def.bColorKey = colourKey;
  def.nMemoryKind = memoryKind;
  def.nMemoryType = memoryType;
  def.bNoTexture = noTexture;
  return def;
}
}  // namespace

bool DDCreateSurfaceInVector(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEDEF>& definitions, int w,
                             int h, int colourKey, int memoryKind, int memoryType, int noTexture) {
  // The records may move when the vector grows; each takes its registry place along.
  surfaces.emplace_back();
  // The definition is added before the surface is created, so both containers stay the same length
  // even if creation fails. After a false result the new record is still at the end. Growth can
  // also invalidate pointers the caller holds to earlier records.
  definitions.push_back(BlankDefinition(colourKey, memoryKind, memoryType, noTexture));
  return DDCreateSurface(&surfaces.back(), w, h, colourKey, memoryKind, memoryType, noTexture, 0);
}

bool DDCreateSurfaceInList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEDEF>& definitions, int w, int h,
                           int colourKey, int memoryKind, int memoryType, int noTexture) {
  // List nodes do not move, so pointers to earlier records stay valid.
  surfaces.emplace_back();
  definitions.push_back(BlankDefinition(colourKey, memoryKind, memoryType, noTexture));
  return DDCreateSurface(&surfaces.back(), w, h, colourKey, memoryKind, memoryType, noTexture, 0);
}

// Walks both lists in step, so the definition erased is the one at the surface's position. The
// lists must therefore be kept in the same order.
int DDDeleteSurfaceFromList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEDEF>& definitions,
                            DDSURFACEDATA* lpSD) {
  auto def = definitions.begin();
  for (auto it = surfaces.begin(); it != surfaces.end(); ++it) {
    if (&*it == lpSD) {
      // The destructor run by erase does not free the parts, so they are released first. After a
      // result of 1, lpSD points to a destroyed record.
      DDReleaseSurface(lpSD);
      surfaces.erase(it);
      if (def != definitions.end()) definitions.erase(def);
      return 1;
    }
    if (def != definitions.end()) ++def;
  }
  return 0;
}

// Frees whichever parts exist and nulls their pointers, so a second call does nothing. The size
// fields keep their old values.
void DDFreeSurface(DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  if (DTDATA* dt = lpSD->lpDT) {
    // A mirror does not own the texture objects, so they are left for the owner to release. Its
    // vertex buffer, index map and DTDATA are its own and are freed below.
    if (!lpSD->lpMirrorOwner) {
      ReleaseCom(dt->lpTexture);
      ReleaseCom(dt->lpAux);
      ReleaseCom(dt->lpSystemSurface);
      ReleaseCom(dt->lpSurface);
      surface_registry::Remove(lpSD);
    }
    ReleaseCom(dt->lpVertexBuffer);
    delete[] dt->lpIndexMap;
    delete dt;
    lpSD->lpDT = nullptr;
  }
  if (DDDATA* dd = lpSD->lpDD) {
    ReleaseCom(dd->lpSurface);
    delete[] dd->lpIndexMap;
    delete dd;
    lpSD->lpDD = nullptr;
  }
}

void DDReleaseSurface(DDSURFACEDATA* lpSD) { DDFreeSurface(lpSD); }

// The records stay in the vector without their parts; the container is not emptied.
void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>& surfaces) {
  for (DDSURFACEDATA& sd : surfaces) DDReleaseSurface(&sd);
}

void DDReleaseSurfaceList(std::list<DDSURFACEDATA>& surfaces) {
  for (DDSURFACEDATA& sd : surfaces) DDReleaseSurface(&sd);
}

// On success the DirectDraw surface stays locked, and the caller must unlock it. The Direct3D mode
// is refused.
bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* desc, void** bits, int bpp) {
  if (lpDTCon) {
    ErrorLog("D3DではDDLockは未対応");
    return false;
  }
  if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpSurface || !desc) return false;
  memset(desc, 0, sizeof *desc);
  // Lock rejects a description whose size field is not set.
  desc->dwSize = sizeof *desc;
  const HRESULT hr = lpSD->lpDD->lpSurface->Lock(nullptr, desc, DDLOCK_WAIT, nullptr);
  if (FAILED(hr)) {
    ReportFailureOnce("Lock Err %x", static_cast<unsigned>(hr));
    return false;
  }
  // Any other depth leaves *bits untouched while the call still succeeds; the address is then
  // found only in desc.
  if (bits && (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) *bits = desc->lpSurface;
  return true;
}
