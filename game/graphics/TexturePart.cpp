/*
 * Sets up the DTDATA record of a texture before its device objects exist and, once lpTexture has
 * been created, takes its top surface and description.
 */
#include "game/graphics/TexturePart.h"

#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"
#include "game/graphics/Quad.h"

bool DDPrepareTexturePart(DDSURFACEDATA* lpSD, const char* surfaceType, const char* fileName, int memoryType,
                          int colourKey, int noTexture, HRESULT* failure) {
  DTDATA* dt = lpSD->lpDT;
  CopyInto(lpSD->szSurfaceType, sizeof lpSD->szSurfaceType, surfaceType);
  CopyInto(lpSD->szFileName, sizeof lpSD->szFileName, fileName);
  dt->nMemoryType = memoryType;
  // Overwritten without a Release, so the record must not own device objects at this point.
  dt->lpSurface = nullptr;
  dt->lpSystemSurface = nullptr;
  dt->lpTexture = nullptr;
  dt->bColorKey = colourKey == 1;
  if (noTexture) return true;
  dt->nBatchIndex = lpDTCon->nTextureCounter++;
  HRESULT hr = DDCreateQuadBuffer(&dt->lpVertexBuffer);
  if (SUCCEEDED(hr)) return true;
  dt->lpVertexBuffer = nullptr;
  if (failure) *failure = hr;
  return false;
}

HRESULT DDTakeLevelZero(DTDATA* dt) {
  // GetSurfaceLevel overwrites the pointer with a new counted reference, so the old one is
  // released first or it would leak.
  ReleaseCom(dt->lpSurface);
  HRESULT hr = dt->lpTexture->GetSurfaceLevel(0, &dt->lpSurface);
  if (FAILED(hr)) {
    dt->lpSurface = nullptr;
    ReportLogEC("GetSurfaceLevel Err hr = %x", static_cast<unsigned>(hr));
    return hr;
  }
  dt->lpTexture->GetLevelDesc(0, &dt->Desc);
  return hr;
}
