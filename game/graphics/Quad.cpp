/*
 * Copies pixels between surfaces either by drawing a textured quad with the device or by copying
 * between two locked surfaces. DDDrawTexturedQuad builds the vertices, takes the stage states from
 * the Direct3D context and passes both to DDDrawQuad, which issues the device calls.
 * DDCopyLockedPixels locks both surfaces and leaves the arithmetic to pixel::CopyPixels. The
 * drawing path works on the shared lpDevice and leaves its render target, texture and stage states
 * set for whatever draws next.
 */
#include "game/graphics/Quad.h"

#include <cstring>

#include "foundation/PassTimers.h"
#include "game/graphics/Display.h"
#include "game/graphics/SurfaceLock.h"

void DDMakeQuad(DDQUADVERTEX out[4], int x, int y, int w, int h, int sx, int sy, int sw, int sh, int texW, int texH,
                D3DCOLOR diffuse) {
  // A texture size of zero or less is replaced by 1 so that the divisions below stay defined.
  const float tw = texW > 0 ? static_cast<float>(texW) : 1.0f, th = texH > 0 ? static_cast<float>(texH) : 1.0f;
  // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift lines texels up
  // with pixels: x = 10, w = 4 spans 9.5 to 13.5 and covers pixels 10 to 13.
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

DDQuadStates DDContextQuadStates() {
  return {static_cast<DWORD>(lpDTCon->ColorOp), D3DTA_TEXTURE, D3DTA_DIFFUSE, static_cast<DWORD>(lpDTCon->AlphaOp),
          D3DTA_TEXTURE, D3DTA_DIFFUSE, false, 0};
}

void DDApplyQuadStates(const DDQuadStates& s) {
  // When no factor is set, the device keeps the one from an earlier draw.
  if (s.setTextureFactor) lpDevice->SetRenderState(D3DRS_TEXTUREFACTOR, s.textureFactor);
  lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, s.colorOp);
  if (s.colorArg1 != kStageArgKept) lpDevice->SetTextureStageState(0, D3DTSS_COLORARG1, s.colorArg1);
  if (s.colorArg2 != kStageArgKept) lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, s.colorArg2);
  lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, s.alphaOp);
  if (s.alphaArg1 != kStageArgKept) lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, s.alphaArg1);
  if (s.alphaArg2 != kStageArgKept) lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, s.alphaArg2);
}

D3DCOLOR DDTransparentClearColour(const DDSURFACEDATA* dst) {
  // The back buffer is recognised by its address, not by its format, so any other target gets the
  // surfaces' form of the key.
  if (dst == &BackBufferSD) return g_DDDisplay.nBpp == 16 ? lpDTCon->wTransmitBack16 : lpDTCon->dwTransmitBack32;
  return g_DDDisplay.nBpp == 16 ? lpDTCon->wTransmit_16 : lpDTCon->dwTransmitSurface32;
}

int DDDrawQuad(DDSURFACEDATA* dst, IDirect3DBaseTexture9* texture, const DDQUADVERTEX quad[4],
               const DDQuadStates& states, const D3DRECT* clear) {
  if (!lpDTCon || !lpDevice || !dst) return kQuadNotDrawn;
  PASS_TIMER("device: one quad (Direct3D)");
  // Clear acts on the current render target, so the target has to be set before it.
  if (!DDBeginScene() || !DDSetRenderTarget(0, dst)) return kQuadNotDrawn;
  if (clear) lpDevice->Clear(1, clear, D3DCLEAR_TARGET, DDTransparentClearColour(dst), 1.0f, 0);
  DDApplyQuadStates(states);
  lpDevice->SetTexture(0, texture);
  lpDevice->SetFVF(kQuadFVF);
  // The vertices go with the draw call: no buffer to lock (and wait for) per quad.
  // The destination stays the render target: the next quad into it needs no switch.
  const HRESULT hr = lpDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(DDQUADVERTEX));
  return FAILED(hr) ? kQuadNotDrawn : kQuadDrawn;
}

int DDDrawTexturedQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags) {
  if (!lpDTCon || !src || !src->lpDT) return 0;
  DDQUADVERTEX quad[4];
  DDMakeQuad(quad, x, y, w, h, sx, sy, sw, sh, src->nTexWidth, src->nTexHeight, lpDTCon->VertexColor);
  // An opaque copy writes the transparent pixels too.
  const D3DRECT rect = {x, y, x + w, y + h};
  // With other flags the old destination must show through the transparent pixels, so nothing is
  // cleared.
  const bool clear = flags == 0 && src->lpDT->bColorKey;
  return DDDrawQuad(dst, src->lpDT->lpTexture, quad, DDContextQuadStates(), clear ? &rect : nullptr) !=
                 kQuadNotDrawn
             ? 1
             : 0;
}

int DDCopyLockedPixels(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags) {
  PASS_TIMER("device: copy through locked pixels");
  cSurfaceLock dstLock, srcLock;
  if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return 0;
  // This test follows the locking because it reads the surface and depth held by dstLock. The
  // destination's depth is used for both sides of the copy, so the two surfaces must have the same
  // depth.
  const bool toR5G6B5 = lpDTCon && DDIsFullScreenBackBuffer(dstLock.m_lpSD) && dstLock.m_nBpp == 16;
  pixel::CopyPixels(dstLock.Buffer(), x, y, w, h, srcLock.Buffer(), sx, sy, sw, sh, dstLock.m_nBpp, flags == 1,
                    toR5G6B5);
  return 1;
}
