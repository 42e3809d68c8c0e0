// Surfaces loaded from bitmap files, with the transparent colour and mirrored sprite sheets.
#include <d3dx9.h>

#include <algorithm>
#include <cstring>

#include "foundation/ReportLog.h"
#include "game/graphics/BitmapFile.h"
#include "game/graphics/Display.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Quad.h"
#include "game/graphics/Surface.h"
#include "game/graphics/SurfaceLock.h"
#include "game/graphics/SurfaceRegistry.h"
#include "game/graphics/TexturePart.h"

namespace {

// Opens the bitmap once for its size and again inside CopyBitmap for the pixels; the inner block
// ends the first bitmap object before that. A bitmap that cannot be opened gives LOADIMAGE_ERR
// before DDCreateSurface is called.
int DirectDrawSurfaceFromFile(DDSURFACEDATA* lpSD, const char* path, int colourKey, int bpp, int memoryKind,
                              int indexMap, int cellW, int cellH) {
  int width = 0, height = 0;
  {
    cBitmapFile bitmap(path);
    if (!bitmap.IsOpen()) {
      ErrorLog("%s", path ? path : "");
      return LOADIMAGE_ERR;
    }
    width = bitmap.Width();
    height = bitmap.Height();
  }
  if (!DDCreateSurface(lpSD, width, height, colourKey, memoryKind, 0, 0, 0)) return CREATESURFACE_ERR;
  if (!CopyBitmap(lpSD, path, bpp, indexMap, cellW, cellH)) return LOADIMAGE_ERR;
  lpSD->nWidth = lpSD->nTexWidth = width;
  lpSD->nHeight = lpSD->nTexHeight = height;
  lpSD->nMirrorCellW = cellW;
  lpSD->nMirrorCellH = cellH;
  CopyInto(lpSD->szFileName, sizeof lpSD->szFileName, path);
  lpSD->nMemoryKind = memoryKind;
  return 0;
}

// The colour key D3DX applies to file textures: the transparent colour, opaque.
D3DCOLOR TextureColourKey() {
  // The key depends on the display depth. D3DX compares alpha too, and texels from files without
  // alpha load as opaque, hence the 0xFF on top: red 255, green 0, blue 255 gives 0xFFFF00FF.
  const RGBTRIPLE& c = g_DDDisplay.nBpp == 16 ? lpDTCon->rgbTransmit16 : lpDTCon->rgbTransmit;
  return 0xFF000000u | (static_cast<uint32_t>(c.rgbtRed) << 16) | (static_cast<uint32_t>(c.rgbtGreen) << 8) |
         c.rgbtBlue;
}

HRESULT LoadTexture(const char* path, int texW, int texH, DWORD usage, D3DPOOL pool, IDirect3DTexture9** texture) {
  // One mip level, so level 0 is the whole texture. D3DX_FILTER_NONE keeps the picture unscaled:
  // in a texture larger than the bitmap, the texels outside the picture are transparent black.
  return D3DXCreateTextureFromFileExA(lpDevice, path, static_cast<UINT>(texW), static_cast<UINT>(texH), 1, usage,
                                      lpDTCon->SurfaceFormat, pool, D3DX_FILTER_NONE, D3DX_DEFAULT,
                                      TextureColourKey(), nullptr, nullptr, texture);
}

// Keyed texels become transparent black (D3DX implementations differ in the colour they keep);
// notes whether the others are all opaque.
void ClearKeyedTexels(DTDATA* dt) {
  dt->bWholeTexels = 0;
  D3DLOCKED_RECT locked = {};
  if (FAILED(dt->lpSurface->LockRect(&locked, nullptr, 0))) return;
  const int bpp = dt->Desc.Format == D3DFMT_A1R5G5B5 ? 16 : 32;
  // LockRect gives the pitch in bytes, the helper gets it in pixels: a 32-bit row of 1024 bytes
  // becomes 1024 / (32 / 8) = 256.
  dt->bWholeTexels = pixel::ClearKeyedTexels({locked.pBits, locked.Pitch / (bpp / 8), static_cast<int>(dt->Desc.Width),
                                              static_cast<int>(dt->Desc.Height)},
                                             bpp);
  dt->lpSurface->UnlockRect();
}

}  // namespace

// In Direct3D mode the bitmap is opened for its size, D3DX loads the texture, the keyed texels are
// cleared, and a mirrored sheet is then written over it. With recreate set, as DDRestoreSurface
// calls it, the existing part is reused, with the memory type it holds, and the record is not
// registered again.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* path, int colourKey, int bpp, int memoryKind,
                            int memoryType, int noTexture, int indexMap, int cellW, int cellH, int recreate) {
  if (!lpSD) return CREATESURFACE_ERR;
  if (lpDDCon) {
    DDAllocSurfaceParts(lpSD);
    return DirectDrawSurfaceFromFile(lpSD, path, colourKey, bpp, memoryKind, indexMap, cellW, cellH);
  }
  if (!lpDTCon || !lpDevice) return CREATESURFACE_ERR;
  DDAllocSurfaceParts(lpSD);
  DTDATA* dt = lpSD->lpDT;
  if (!dt) return CREATESURFACE_ERR;
  HRESULT failure = S_OK;
  if (!recreate && !DDPrepareTexturePart(lpSD, "OffScreenFromFile", path, memoryType, colourKey, noTexture, &failure)) {
    ReportLogEC("CreateVertexBuffer Err %x", static_cast<unsigned>(failure));
    return CREATESURFACE_ERR;
  }
  int width = 0, height = 0;
  {
    cBitmapFile bitmap(path);
    if (!bitmap.IsOpen()) {
      if (path && *path) ReportLogEC("LoadImage Err %s", path);
      return LOADIMAGE_ERR;
    }
    width = bitmap.Width();
    height = bitmap.Height();
  }
  if (noTexture) {
    lpSD->nWidth = lpSD->nTexWidth = width;
    lpSD->nHeight = lpSD->nTexHeight = height;
  } else {
    int texW = width, texH = height;
    DDFitTextureSize(&texW, &texH);
    if (!DDCheckTextureSize(static_cast<unsigned>(texW), static_cast<unsigned>(texH)))
      ReportLogEC("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", path);
    if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_NORT) {
      ErrorLog(
          "DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成"
          "します。");
      dt->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    }
    if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
      // A file texture is locked directly, so it is not marked as a render target. DDLockSurface
      // then bypasses the system-memory copy, and CreateMirror copies pixels instead of drawing
      // quads.
      dt->bRenderTarget = 0;
      HRESULT hr = LoadTexture(path, texW, texH, 0, D3DPOOL_MANAGED, &dt->lpTexture);
      // Not an error yet: changing the type makes the next block load the same file into system
      // memory. The type stays in the record, so a later device reset does not release that
      // texture. Other failures end the call.
      if (hr == D3DERR_OUTOFVIDEOMEMORY) {
        dt->lpTexture = nullptr;
        ReportLogEC("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", path);
        dt->nMemoryType = DTMEMORYTYPE_SYSTEM;
      } else if (FAILED(hr)) {
        dt->lpTexture = nullptr;
        ReportLogEC("テクスチャの作成に失敗。(%s)", path);
        return static_cast<int>(hr);
      }
    }
    // A system-memory texture survives a device reset; it is made only when there is none.
    if (dt->nMemoryType == DTMEMORYTYPE_SYSTEM && !dt->lpTexture) {
      HRESULT hr = LoadTexture(path, texW, texH, D3DUSAGE_DYNAMIC, D3DPOOL_SYSTEMMEM, &dt->lpTexture);
      if (FAILED(hr)) {
        dt->lpTexture = nullptr;
        ReportLogEC("D3DXCreateTextureFromFileEx Err %x %s", static_cast<unsigned>(hr), path);
        // DDGiveUp posts the close message and comes back, so the caller still receives the
        // failing code and must handle it.
        DDGiveUp();
        return static_cast<int>(hr);
      }
    }
    HRESULT hr = DDTakeLevelZero(dt);
    if (FAILED(hr)) return static_cast<int>(hr);
    ClearKeyedTexels(dt);
    lpSD->nWidth = width;
    lpSD->nHeight = height;
    lpSD->nTexWidth = static_cast<int>(dt->Desc.Width);
    lpSD->nTexHeight = static_cast<int>(dt->Desc.Height);
    if (cellW || cellH) {
      // The mirror needs an unmirrored source, so the file is loaded again into a temporary
      // record. Its cell sizes are 0, which ends the recursion after one level, and it is released
      // whether or not the mirror worked.
      DDSURFACEDATA unmirrored = {};
      int result = DDCreateSurfaceFromFile(&unmirrored, path, colourKey, bpp, memoryKind, memoryType, 0, 0, 0, 0, 0);
      bool mirrored = result == 0 && CreateMirror(lpSD, &unmirrored, cellW, cellH);
      DDReleaseSurface(&unmirrored);
      if (!mirrored) {
        ReportLogEC("CreateMirror Err");
        // The record owns a loaded texture even though its mirror failed, so the device reset must
        // still be able to find it.
        if (!recreate) surface_registry::Add(lpSD);
        return kMirrorFailed;
      }
    }
    if (!recreate) surface_registry::Add(lpSD);
  }
  lpSD->nMirrorCellW = cellW;
  lpSD->nMirrorCellH = cellH;
  lpSD->nMemoryKind = memoryKind;
  // A device reset keeps the map the surface was made with.
  if (!recreate) {
    delete[] dt->lpIndexMap;
    dt->lpIndexMap = nullptr;
    if (indexMap && bpp != 8) DDBuildPaletteIndexMap(&dt->lpIndexMap, lpSD);
  }
  return 0;
}

// Flips the sheet left to right, each cell in its own place. It acts only on a cellW with cellH 0;
// other combinations return true and leave dst unchanged.
bool CreateMirror(DDSURFACEDATA* dst, DDSURFACEDATA* src, int cellW, int cellH) {
  if (!lpDTCon || cellW == 0 || cellH != 0) return true;
  if (!dst || !src || !dst->lpDT) return false;
  if (dst->lpDT->bRenderTarget && DDSetRenderTarget(0, dst)) {
    lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, lpDTCon->dwTransmitSurface32, 1.0f, 0);
    DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
  }
  const int cells = src->nWidth / cellW;
  for (int c = 0; c < cells; ++c) {
    // The source starts at the cell's right edge and has a negative width: with cellW 32, cell 1
    // fills x 32 to 63 and is read from x = 64 with width -32. A sheet 100 pixels wide has 100 /
    // 32 = 3 cells, so columns 96 to 99 are not written.
    const int x = c * cellW;
    // Drawing needs a render target as destination and a source texture outside system memory;
    // otherwise the pixels are copied under locks.
    const bool quad = dst->lpDT->bRenderTarget && src->lpDT && src->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM;
    const int drawn = quad ? DDDrawTexturedQuad(dst, x, 0, cellW, src->nHeight, src, x + cellW, 0, -cellW,
                                                src->nHeight, 0)
                           : DDCopyLockedPixels(dst, x, 0, cellW, src->nHeight, src, x + cellW, 0, -cellW,
                                                src->nHeight, 0);
    if (!drawn) return false;
  }
  return true;
}

namespace {

// Copies the bitmap's pixels into a locked 8- or 16-bit DirectDraw surface, mirrored per cell.
// Positions that fall outside the surface (a partial last cell) are left out.
bool CopyBitmapLocked(DDSURFACEDATA* lpSD, const cBitmapFile& bitmap, const char* path, int bpp, int cellW,
                      int cellH) {
  cSurfaceLock lock;
  if (!DDLockSurface(lock, lpSD)) return false;
  const int width = bitmap.Width(), height = bitmap.Height();
  if (bpp == 8) {
    // Palette indexes are copied as they are, so depth and size must match exactly. A mismatch is
    // logged and nothing is copied, but the result is true, so CopyBitmap goes on.
    if (width != lpSD->nWidth || height != lpSD->nHeight || bitmap.Bpp() != 8) {
      ErrorLog("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", path, lpSD->nWidth, lpSD->nHeight, width, height);
      return true;
    }
  }
  const int srcBytes = bitmap.Bpp() / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bitmap.Row(y);
    const int ty = pixel::MirroredIndex(y, cellH);
    if (!row || ty < 0 || ty >= lpSD->nHeight) continue;
    for (int x = 0; x < width; ++x) {
      const int tx = pixel::MirroredIndex(x, cellW);
      if (tx < 0 || tx >= lpSD->nWidth) continue;
      // The pitch counts pixels, so one index serves both depths: pitch 640, ty 2 and tx 5 give
      // 1285, which is byte 2570 of a 16-bit surface.
      const ptrdiff_t at = static_cast<ptrdiff_t>(ty) * lock.m_nPitch + tx;
      if (bpp == 8) {
        static_cast<uint8_t*>(lock.m_lpBits)[at] = row[x];
      } else {
        const uint8_t* p = row + x * srcBytes;
        const RGBTRIPLE& key = lpDDCon->rgbTransmit16;
        static_cast<uint16_t*>(lock.m_lpBits)[at] =
            pixel::BitmapPixelTo16(p[2], p[1], p[0], key, g_DDDisplay.SurfaceFormat, g_DDDisplay.dwTransmit);
      }
    }
  }
  return true;
}

// Any other combination: GDI copies (and mirrors) the bitmap onto the surface.
bool CopyBitmapGdi(DDSURFACEDATA* lpSD, const cBitmapFile& bitmap, int cellW, int cellH) {
  HDC surfaceDC = nullptr;
  if (FAILED(lpSD->lpDD->lpSurface->GetDC(&surfaceDC))) return false;
  HDC bitmapDC = CreateCompatibleDC(surfaceDC);
  HGDIOBJ old = SelectObject(bitmapDC, bitmap.Handle());
  const int width = bitmap.Width(), height = bitmap.Height();
  if (!cellW && !cellH) {
    BitBlt(surfaceDC, 0, 0, width, height, bitmapDC, 0, 0, SRCCOPY);
  } else {
    const int cw = cellW ? cellW : width, ch = cellH ? cellH : height;
    for (int cy = 0; cy < height; cy += ch) {
      for (int cx = 0; cx < width; cx += cw) {
        // A mirrored cell starts at its last pixel and runs backwards: with cellW 32, the cell at
        // cx 32 starts at 32 + 32 - 1 = 63 and fills down to 32. An unmirrored axis is one cell of
        // full size.
        const int dx = cellW ? cx + cw - 1 : cx, dy = cellH ? cy + ch - 1 : cy;
        StretchBlt(surfaceDC, dx, dy, cellW ? -cw : cw, cellH ? -ch : ch, bitmapDC, cx, cy, cw, ch, SRCCOPY);
      }
    }
  }
  // GDI cannot delete a bitmap while it is selected into a DC, so the old object goes back before
  // the bitmap object ends.
  SelectObject(bitmapDC, old);
  DeleteDC(bitmapDC);
  lpSD->lpDD->lpSurface->ReleaseDC(surfaceDC);
  return true;
}

}  // namespace

// Fills an existing DirectDraw surface, whose size stays as it is, and updates the record. The
// display's depth picks the way of copying; bpp only decides whether an index map is built.
bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int bpp, int indexMap, int cellW, int cellH) {
  if (lpDTCon || !path || !*path) return true;
  if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpSurface) return false;
  cBitmapFile bitmap(path);
  if (!bitmap.IsOpen()) return false;
  const int displayBpp = g_DDDisplay.nBpp;
  bool copied;
  if (displayBpp == 8 || (displayBpp == 16 && (bitmap.Bpp() == 24 || bitmap.Bpp() == 32)))
    copied = CopyBitmapLocked(lpSD, bitmap, path, displayBpp, cellW, cellH);
  else
    copied = CopyBitmapGdi(lpSD, bitmap, cellW, cellH);
  if (!copied) return false;
  // The record never claims more pixels than its surface has (a bitmap that changed size).
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  int surfaceW = bitmap.Width(), surfaceH = bitmap.Height();
  if (SUCCEEDED(lpSD->lpDD->lpSurface->GetSurfaceDesc(&desc))) {
    surfaceW = static_cast<int>(desc.dwWidth);
    surfaceH = static_cast<int>(desc.dwHeight);
  }
  // With a surface 64 pixels wide, a bitmap grown to 80 gives nWidth 64, and one shrunk to 48
  // gives 48.
  lpSD->nWidth = std::min(bitmap.Width(), surfaceW);
  lpSD->nHeight = std::min(bitmap.Height(), surfaceH);
  lpSD->nMirrorCellW = cellW;
  lpSD->nMirrorCellH = cellH;
  CopyInto(lpSD->szFileName, sizeof lpSD->szFileName, path);
  delete[] lpSD->lpDD->lpIndexMap;
  lpSD->lpDD->lpIndexMap = nullptr;
  if (indexMap && bpp != 8) return DDBuildPaletteIndexMap(&lpSD->lpDD->lpIndexMap, lpSD) != 0;
  return true;
}

bool DDReloadBitmap(DDSURFACEDATA* lpSD, int bpp) {
  if (lpDTCon || !lpSD || !lpSD->lpDD) return true;
  // Must be read before CopyBitmap, which deletes the map; having one now means that it has to be
  // built again.
  const int indexMap = lpSD->lpDD->lpIndexMap ? 1 : 0;
  char path[260];
  // CopyBitmap writes its path into szFileName, so passing the field itself would copy the buffer
  // onto itself.
  CopyInto(path, sizeof path, lpSD->szFileName);
  return CopyBitmap(lpSD, path, bpp, indexMap, lpSD->nMirrorCellW, lpSD->nMirrorCellH);
}

// Returns 1 for a bitmap over either limit, 0 for one that fits or cannot be opened; a width equal
// to maxW fits. Direct3D mode returns 1 without opening the file. tooLarge is written only for an
// oversized bitmap, so the caller has to clear it beforehand.
int CheckBitmapSize(int* tooLarge, const char* path, int maxW, int maxH) {
  if (lpDTCon) return 1;
  cBitmapFile bitmap(path);
  if (!bitmap.IsOpen()) return 0;
  if (bitmap.Width() > maxW || bitmap.Height() > maxH) {
    if (tooLarge) *tooLarge = 1;
    return 1;
  }
  return 0;
}
