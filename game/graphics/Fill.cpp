/*
 * Fills rectangles through whichever graphics context exists: lpDTCon selects Direct3D, otherwise
 * lpDDCon selects DirectDraw, and with neither nothing is drawn. Palette fills turn the number
 * into a colour or pixel value first and then join the same routes. Under Direct3D the surface is
 * first swapped for its mirror or redirected target, and only then does its kind decide between
 * device drawing and writing locked pixels.
 */
#include "game/graphics/Fill.h"

#include <algorithm>

#include "foundation/ReportLog.h"
#include "game/graphics/Batch.h"
#include "game/graphics/BlitPixels.h"
#include "game/graphics/Display.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Quad.h"
#include "game/graphics/SurfaceLock.h"

namespace {

// The rectangle cut to the surface on all four sides; false when nothing is left.
bool ClipToSurface(const DDSURFACEDATA* lpSD, int& x, int& y, int& w, int& h) {
  // The far edges are taken from the original x and y before those are overwritten: x = -5 with w
  // = 20 becomes x = 0, w = 15. The arguments are changed even when the result is false.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, lpSD->nWidth), y1 = std::min(y + h, lpSD->nHeight);
  x = x0;
  y = y0;
  w = x1 - x0;
  h = y1 - y0;
  return w > 0 && h > 0;
}

void DirectDrawColourFill(DDSURFACEDATA* lpSD, int x, int y, int w, int h, uint32_t colour) {
  // Clipping comes last because it reads lpSD, and it is needed because Blt rejects a rectangle
  // that reaches outside the surface.
  if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpSurface || !ClipToSurface(lpSD, x, y, w, h)) return;
  RECT rect = {x, y, x + w, y + h};
  DDBLTFX fx = {};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = colour;
  lpSD->lpDD->lpSurface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// A render target: cleared to transparent, queued in the fill batch, or drawn as one quad of
// the texture factor's colour.
void FillRenderTarget(DDSURFACEDATA* lpSD, int x, int y, int w, int h, D3DCOLOR colour) {
  if (!ClipToSurface(lpSD, x, y, w, h)) return;
  // The back buffer has a transparent colour of its own, so the comparison below must use the
  // value that belongs to this surface.
  const D3DCOLOR transparent = lpSD == &BackBufferSD ? lpDTCon->dwTransmitBack32 : lpDTCon->dwTransmitSurface32;
  const int bpp = g_DDDisplay.nBpp;
  if (lpSD->lpDT->bColorKey && (bpp == 16 || bpp == 32) && colour == transparent) {
    // The pixels become transparent instead of being blended.
    if (DDBeginScene() && DDSetRenderTarget(0, lpSD)) {
      const D3DRECT rect = {x, y, x + w, y + h};
      // Clear writes the colour and its alpha as they are, where a blended quad of alpha 0 would
      // leave the old pixels showing.
      lpDevice->Clear(1, &rect, D3DCLEAR_TARGET, colour, 1.0f, 0);
      DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
    }
    // Returns even if the scene or target could not be set up; the quad below is no substitute for
    // a clear.
    return;
  }
  if (DDFillBatchQueue(lpSD, x, y, w, h, colour)) return;
  DDQUADVERTEX quad[4];
  DDMakeQuad(quad, x, y, w, h, 0, 0, 0, 0, 1, 1, colour);
  const DDQuadStates states = {D3DTOP_SELECTARG2, kStageArgKept, D3DTA_TFACTOR, D3DTOP_SELECTARG2, kStageArgKept,
                                D3DTA_TFACTOR, true, colour};
  DDDrawQuad(lpSD, nullptr, quad, states, nullptr);
}

// Any other Direct3D surface: its pixels written directly.
void FillLocked(DDSURFACEDATA* lpSD, int x, int y, int w, int h, uint32_t colour) {
  cSurfaceLock lock;
  if (!DDLockSurface(lock, lpSD)) return;
  const int bpp = lock.m_nBpp;
  uint32_t value = colour;
  if (bpp == 16) {
    // The full-screen back buffer may use the display's 16-bit layout instead of the surfaces'
    // one, so the conversion is told which applies. Depths other than 16 use the colour value
    // unchanged.
    const bool display = DDIsFullScreenBackBuffer(lock.m_lpSD);
    value = pixel::ColourTo16(colour, g_DDDisplay.SurfaceFormat, display ? &g_DDDisplay.DisplayFormat : nullptr);
  }
  pixel::FillPixels(lock.Buffer(), x, y, w, h, bpp, value);
}

}  // namespace

uint32_t DDPalNumToColour(unsigned palNum) {
  if (palNum > 255) {
    ErrorLog("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(palNum));
    return 0;
  }
  if (palNum == 0) return lpDTCon ? lpDTCon->dwTransmitSurface32 : 0;
  const PALETTEENTRY& e = BasePalette[palNum];
  // Alpha is always 255 here: an entry of red 255, green 128, blue 0 gives 0xFFFF8000.
  return 0xFF000000u + e.peRed * 65536u + e.peGreen * 256u + e.peBlue;
}

void DDPalFill(DDSURFACEDATA* lpSD, int x, int y, int w, int h, unsigned palNum) {
  if (lpDTCon) {
    DDFillRect(lpSD, x, y, w, h, DDPalNumToColour(palNum));
  } else if (lpDDCon && palNum <= 255) {
    // Unlike the Direct3D route, a number above 255 is neither reported nor drawn here.
    DirectDrawColourFill(lpSD, x, y, w, h, DDPaletteColourPixel(palNum));
  }
}

void DDPalClear(DDSURFACEDATA* lpSD, unsigned palNum) {
  if (lpSD) DDPalFill(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, palNum);
}

void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, uint32_t colour) {
  if (!lpSD) return;
  if (lpDTCon) {
    // Both calls may replace lpSD, so lpDT is tested only afterwards, on the surface that will
    // really be filled.
    DDSelectMirror(&lpSD);
    DDRedirectBackBuffer(&lpSD);
    if (!lpSD->lpDT || !lpDevice) return;
    if (lpSD->lpDT->bRenderTarget)
      FillRenderTarget(lpSD, x, y, w, h, colour);
    else
      FillLocked(lpSD, x, y, w, h, colour);
  } else if (lpDDCon) {
    DirectDrawColourFill(lpSD, x, y, w, h, colour);
  }
}

void DDClear(DDSURFACEDATA* lpSD, uint32_t colour) {
  if (lpSD) DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, colour);
}

void DDClearForText(DDSURFACEDATA* lpSD, int x, int y, int w, int h, uint32_t textColour) {
  if (!lpSD) return;
  if (!lpDTCon || g_DDDisplay.nBpp != 32) {
    DDPalFill(lpSD, x, y, w, h, 0);
    return;
  }
  DDSelectMirror(&lpSD);
  DDRedirectBackBuffer(&lpSD);
  if (!lpSD->lpDT || !lpDevice) return;
  if (!lpSD->lpDT->bColorKey) {
    DDPalFill(lpSD, x, y, w, h, 0);
    return;
  }
  // Only the alpha is dropped: text colour 0xFFFF8000 becomes 0x00FF8000.
  const uint32_t transparent = textColour & 0x00FFFFFFu;
  if (!lpSD->lpDT->bRenderTarget) {
    FillLocked(lpSD, x, y, w, h, transparent);
    return;
  }
  // DDFillRect cannot serve here: it clears only for the surface's own transparent colour and
  // would blend this one, with alpha 0, as a quad. The resting target is put back afterwards, as
  // after the other clear.
  if (!ClipToSurface(lpSD, x, y, w, h) || !DDBeginScene() || !DDSetRenderTarget(0, lpSD)) return;
  const D3DRECT rect = {x, y, x + w, y + h};
  lpDevice->Clear(1, &rect, D3DCLEAR_TARGET, transparent, 1.0f, 0);
  DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
}
