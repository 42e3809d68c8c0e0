/*
 * Each blend splits on lpDTCon. In Direct3D mode it resolves the surface records and then either
 * draws a textured quad or locks both surfaces and runs a pixel loop; in DirectDraw mode it goes
 * straight to the locks. DDBlendFormat tells those loops how to read and write the destination.
 * BlendTable is shared state that the 8-bit tint reads, while the translucent copies use the table
 * their caller passes, so the tint needs a LoadBlendTable into BlendTable first.
 */
#include "game/graphics/BlendBlit.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/ReportLog.h"
#include "game/graphics/Blit.h"
#include "game/graphics/BlitGeometry.h"
#include "game/graphics/Display.h"
#include "game/graphics/Quad.h"
#include "game/graphics/SurfaceLock.h"

BYTE BlendTable[kBlendTableBytes] = {};

bool LoadBlendTable(BYTE* table, const char* path) {
  if (lpDTCon) return true;
  if (!table || !path) return false;
  FILE* file = fopen(path, "rb");
  if (!file) return false;
  // One byte more than a table is asked for: a longer file is not a table either.
  std::vector<BYTE> read(kBlendTableBytes + 1);
  const size_t size = fread(read.data(), 1, read.size(), file);
  const bool failed = ferror(file) != 0;
  fclose(file);
  if (failed) {
    ReportLog("Blend table %s refused: read error", path);
    return false;
  }
  if (size != kBlendTableBytes) {
    // Reading stops one byte past a table, so a 70000-byte file gives size 65537 and is logged as
    // "more than 65536 bytes", its real length being unknown here.
    ReportLog("Blend table %s refused: %s%u bytes, a table holds %u", path, size > kBlendTableBytes ? "more than " : "",
              static_cast<unsigned>(size > kBlendTableBytes ? kBlendTableBytes : size),
              static_cast<unsigned>(kBlendTableBytes));
    return false;
  }
  // The caller's table is written only after the read and the length have passed, so a refused
  // file cannot leave half a table behind.
  std::memcpy(table, read.data(), kBlendTableBytes);
  return true;
}

pixel::BlendFormat DDBlendFormat(const cSurfaceLock& dstLock, int transparent) {
  const DDDISPLAY& d = g_DDDisplay;
  pixel::BlendFormat f = {dstLock.m_nBpp, transparent == 1, d.dwTransmit, d.SurfaceFormat, nullptr};
  // A null display makes the pixel loops write the surface format; the display's own format
  // applies only to a 16-bit full-screen back buffer in Direct3D mode.
  if (lpDTCon && f.bpp == 16 && DDIsFullScreenBackBuffer(dstLock.m_lpSD)) f.display = &d.DisplayFormat;
  return f;
}

bool DDUsesQuad(const DDSURFACEDATA* dst, const DDSURFACEDATA* src) {
  // A record without lpDT gives false, which sends the blend to the locked-pixel path. Ask after
  // ResolveSurfaces, since the answer depends on the records really drawn.
  return dst->lpDT && src->lpDT && dst->lpDT->bRenderTarget && src->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM;
}

namespace {

// The surfaces of a Direct3D blend: mirror records give their owner, the back buffer its
// virtual copy when that is in use.
void ResolveSurfaces(DDSURFACEDATA** dst, DDSURFACEDATA** src) {
  // Mirrors are resolved first, so that the back-buffer redirect works on the owner's record.
  DDSelectMirror(dst);
  DDSelectMirror(src);
  DDRedirectBackBuffer(dst);
  DDRedirectBackBuffer(src);
}

// The Direct3D quad of a blend: source (sx, sy, sw, sh) onto (x, y, w, h), clipped to the source
// so that the device never wraps around the texture.
int BlendQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
              D3DCOLOR diffuse, const DDQuadStates& states) {
  blit::ClipRect r = {x, y, w, h, sx, sy, sw, sh};
  // A fully clipped quad reports kQuadNotDrawn, which DDBltAlpha uses to leave the device states
  // alone.
  if (!blit::ClipRects(r, dst->nWidth, dst->nHeight, src->nWidth, src->nHeight, true)) return kQuadNotDrawn;
  DDQUADVERTEX quad[4];
  DDMakeQuad(quad, r.x, r.y, r.w, r.h, r.sx, r.sy, r.sw, r.sh, src->nTexWidth, src->nTexHeight, diffuse);
  return DDDrawQuad(dst, src->lpDT->lpTexture, quad, states, nullptr);
}

}  // namespace

bool DDBltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int transparent,
               const PALETTEENTRY* palette, void*, int colourIndex, int level) {
  if (!dst || !src || !palette) return true;
  // The mask keeps a colour index inside 0 to 255, so the palette must have 256 entries.
  const PALETTEENTRY& colour = palette[colourIndex & 255];
  const pixel::BlendRect rect = {x, y, w, h, sx, sy};
  if (lpDTCon) {
    if (level <= 0) return true;
    int qw = w, qh = h;
    // This has to come before ResolveSurfaces, which replaces the mirror record holding the cell
    // size with its owner. The mirrored size goes into qw and qh, leaving w and h as the
    // destination's size.
    DDMirrorSourceRect(src, &sx, &sy, &qw, &qh);
    ResolveSurfaces(&dst, &src);
    if (DDUsesQuad(dst, src)) {
      // The factor's alpha is the texture's share and its RGB the tint: level 4 gives 16, so about
      // 16/255 of the texture remains and the rest is the colour.
      const D3DCOLOR factor = static_cast<D3DCOLOR>(pixel::TintQuadStrength(level)) << 24 |
                              colour.peRed << 16 | colour.peGreen << 8 | colour.peBlue;
      BlendQuad(dst, x, y, w, h, src, sx, sy, qw, qh, 0xFFFFFFFF,
                {D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG1, D3DTA_TEXTURE, kStageArgKept, true,
                 factor});
      return true;
    }
    cSurfaceLock dstLock, srcLock;
    if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return true;
    pixel::TintDirect3D(dstLock.Buffer(), srcLock.Buffer(), {x, y, w, h, sx, sy}, DDBlendFormat(dstLock, transparent),
                        colour, level);
    return true;
  }
  if (!lpDDCon || level == 0) return true;
  cSurfaceLock dstLock, srcLock;
  if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return false;
  pixel::TintDirectDraw(dstLock.Buffer(), srcLock.Buffer(), rect, DDBlendFormat(dstLock, transparent), colour,
                        colourIndex, level, BlendTable);
  return true;
}

bool DDBltAlpha(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int transparent,
                const BYTE* blendTable, int alpha) {
  if (!dst || !src) return true;
  if (lpDTCon) {
    int qw = w, qh = h;
    DDMirrorSourceRect(src, &sx, &sy, &qw, &qh);
    ResolveSurfaces(&dst, &src);
    if (DDUsesQuad(dst, src)) {
      // Transparency turns into opacity here: alpha 0 becomes 255, alpha 64 becomes 191 and alpha
      // 255 becomes 0. White RGB leaves the texture's colours as they are under MODULATE.
      const D3DCOLOR diffuse = static_cast<D3DCOLOR>((255 - alpha) & 255) << 24 | 0xFFFFFF;
      const int drawn = BlendQuad(dst, x, y, w, h, src, sx, sy, qw, qh, diffuse,
                                  {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                                   D3DTA_DIFFUSE, false, 0});
      // Only a drawn quad needs this: it sets stage 0 back to the texture's own alpha, so that the
      // vertex alpha does not act on later draws that leave the stage alone.
      if (drawn == kQuadDrawn) {
        lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      }
      return true;
    }
    cSurfaceLock dstLock, srcLock;
    if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return true;
    pixel::AlphaDirect3D(dstLock.Buffer(), srcLock.Buffer(), {x, y, w, h, sx, sy}, DDBlendFormat(dstLock, transparent));
    return true;
  }
  if (!lpDDCon) return true;
  cSurfaceLock dstLock, srcLock;
  if (!DDLockSurfaces(dstLock, dst, srcLock, src)) return false;
  pixel::AlphaDirectDraw(dstLock.Buffer(), srcLock.Buffer(), {x, y, w, h, sx, sy}, DDBlendFormat(dstLock, transparent),
                         blendTable);
  return true;
}

bool DDBltAlphaRect(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                    int transparent, const BYTE* blendTable) {
  // 128 gives the quad a vertex alpha of 255 - 128 = 127, about half.
  return DDBltAlpha(dst, x, y, w, h, src, sx, sy, transparent, blendTable, 128);
}
