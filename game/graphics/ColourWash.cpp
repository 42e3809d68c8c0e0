/*
 * Mixes or covers whole surfaces with one colour, each operation serving one display mode, told by
 * lpDTCon. The fade locks both surfaces and hands their buffers to pixel::Fade, while the wash
 * draws a single quad with the device. In the other mode a call only logs an error and returns 1,
 * so the result does not tell whether anything was drawn.
 */
#include "game/graphics/ColourWash.h"

#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"
#include "game/graphics/FilterPixels.h"
#include "game/graphics/Quad.h"
#include "game/graphics/SurfaceLock.h"

int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int level, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD) {
  if (lpDTCon) {
    ErrorLog("D3DではDDFade_UnPalは未対応");
    return 1;
  }
  cSurfaceLock dstLock, srcLock;
  if (!DDLockSurfaces(dstLock, lpDstSD, srcLock, lpSrcSD)) return 0;
  pixel::Fade(dstLock.Buffer(), srcLock.Buffer(), dstLock.m_nBpp, level, bRed, bGreen, bBlue,
              g_DDDisplay.SurfaceFormat);
  return 1;
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int, int, int, int, DDSURFACEDATA* lpSrcSD, int nAlpha, BYTE bRed,
                  BYTE bGreen, BYTE bBlue) {
  if (!lpDTCon) {
    ErrorLog(
        "DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,BYTE bRed,BYTE "
        "bGreen,BYTE bBlue) は未対応");
    return 1;
  }
  if (!lpDstSD || !lpSrcSD) return 1;
  // Mirrors are resolved before the redirection, so an owner that turns out to be the back buffer
  // still goes to the virtual one.
  DDSelectMirror(&lpDstSD);
  DDSelectMirror(&lpSrcSD);
  DDRedirectBackBuffer(&lpDstSD);
  DDRedirectBackBuffer(&lpSrcSD);
  if (!lpSrcSD->lpDT) return 1;
  // nAlpha 55 gives the alpha byte 200. The mask keeps the result in one byte, so values outside 0
  // to 255 wrap: 256 gives 255, fully opaque.
  const D3DCOLOR colour = static_cast<D3DCOLOR>((255 - nAlpha) & 255) << 24 | bRed << 16 | bGreen << 8 | bBlue;
  DDQUADVERTEX quad[4];
  DDMakeQuad(quad, 0, 0, lpDstSD->nWidth, lpDstSD->nHeight, 0, 0, lpDstSD->nWidth, lpDstSD->nHeight,
             lpSrcSD->nTexWidth, lpSrcSD->nTexHeight, colour);
  IDirect3DTexture9* texture = lpSrcSD->lpDT->lpTexture;
  // Without a texture the colour itself is laid over the destination, whatever the device takes
  // for a missing texture.
  const DWORD op = texture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
  DDDrawQuad(lpDstSD, texture, quad, {op, D3DTA_TEXTURE, D3DTA_DIFFUSE, op, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, 0},
             nullptr);
  return 1;
}

int DDChangeColorRect(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed,
                      BYTE bGreen, BYTE bBlue) {
  return DDChangeColor(lpDstSD, x, y, nWidth, nHeight, lpDstSD, nAlpha, bRed, bGreen, bBlue);
}
