#include "game/graphics/Quad.h"

#include <cstring>

#include "game/graphics/Display.h"
#include "game/graphics/SurfaceLock.h"

void DDMakeQuad(DDQUADVERTEX out[4], int x, int y, int w, int h, int sx, int sy, int sw, int sh, int texW, int texH,
                D3DCOLOR diffuse) {
  const float tw = texW > 0 ? static_cast<float>(texW) : 1.0f, th = texH > 0 ? static_cast<float>(texH) : 1.0f;
  const float left = static_cast<float>(x) - 0.5f, top = static_cast<float>(y) - 0.5f;
  const float right = static_cast<float>(x + w) - 0.5f, bottom = static_cast<float>(y + h) - 0.5f;
  const float u0 = static_cast<float>(sx) / tw, v0 = static_cast<float>(sy) / th;
  const float u1 = static_cast<float>(sx + sw) / tw, v1 = static_cast<float>(sy + sh) / th;
  out[0] = {left, top, 0.0f, 1.0f, diffuse, u0, v0};
  out[1] = {left, bottom, 0.0f, 1.0f, diffuse, u0, v1};
  out[2] = {right, top, 0.0f, 1.0f, diffuse, u1, v0};
  out[3] = {right, bottom, 0.0f, 1.0f, diffuse, u1, v1};
}

HRESULT DDCreateQuadBuffer(IDirect3DVertexBuffer9** buffer) {
  if (!lpDevice) return E_FAIL;
  return lpDevice->CreateVertexBuffer(kQuadBytes, D3DUSAGE_WRITEONLY, kQuadFVF, D3DPOOL_MANAGED, buffer, nullptr);
}

int DDDrawTexturedQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags) {
  if (!lpDTCon || !lpDevice || !dst || !src || !src->lpDT || !src->lpDT->lpVertexBuffer) return 0;
  DTDATA* s = src->lpDT;
  DDQUADVERTEX quad[4];
  DDMakeQuad(quad, x, y, w, h, sx, sy, sw, sh, src->nTexWidth, src->nTexHeight, lpDTCon->VertexColor);
  void* memory = nullptr;
  if (FAILED(s->lpVertexBuffer->Lock(0, kQuadBytes, &memory, 0))) return 0;
  memcpy(memory, quad, kQuadBytes);
  s->lpVertexBuffer->Unlock();
  if (!DDBeginScene() || !DDSetRenderTarget(0, dst)) return 0;
  if (flags == 0 && s->bColorKey) {
    // An opaque copy writes the transparent pixels too.
    D3DCOLOR clear;
    if (dst == &BackBufferSD)
      clear = g_DDDisplay.nBpp == 16 ? lpDTCon->wTransmitBack16 : lpDTCon->dwTransmitBack32;
    else
      clear = g_DDDisplay.nBpp == 16 ? lpDTCon->wTransmit_16 : lpDTCon->dwTransmitSurface32;
    D3DRECT rect = {x, y, x + w, y + h};
    lpDevice->Clear(1, &rect, D3DCLEAR_TARGET, clear, 1.0f, 0);
  }
  lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, lpDTCon->ColorOp);
  lpDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, lpDTCon->AlphaOp);
  lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  lpDevice->SetTexture(0, s->lpTexture);
  lpDevice->SetStreamSource(0, s->lpVertexBuffer, 0, sizeof(DDQUADVERTEX));
  lpDevice->SetFVF(kQuadFVF);
  HRESULT hr = lpDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
  return SUCCEEDED(hr) ? 1 : 0;
}

int DDCopyLockedPixels(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags) {
  cSurfaceLock dstLock;
  if (!DDLockSurface(dstLock, dst)) return 0;
  cSurfaceLock srcLock;
  if (!DDLockSurface(srcLock, src)) return 0;
  const bool toR5G6B5 = lpDTCon && dstLock.m_lpSD == &BackBufferSD && !g_DDDisplay.bWindowed && dstLock.m_nBpp == 16;
  pixel::CopyPixels(dstLock.Buffer(), x, y, w, h, srcLock.Buffer(), sx, sy, sw, sh, dstLock.m_nBpp, flags == 1,
                    toR5G6B5);
  return 1;
}
