/*
 * Loads palettes, sets the transparent colour and ties palette entries to pixels of the display
 * format. BasePalette is the reference that the index maps and DDPaletteColourPixel read, so it
 * has to be loaded before they are used; WorkPalette is refilled from it. Nearly everything
 * branches on the device (lpDTCon for Direct3D, lpDDCon for DirectDraw) and on g_DDDisplay.nBpp,
 * so both must be set up first. The transparent colour is kept in the device's context and in
 * g_DDDisplay.dwTransmit, and which of them is written depends on the mode.
 */
#include "game/graphics/Palette.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/graphics/BitmapFile.h"
#include "game/graphics/Display.h"
#include "game/graphics/SurfaceLock.h"

PALETTEENTRY BasePalette[256] = {};
PALETTEENTRY WorkPalette[256] = {};

namespace {

// Entries 0-9 and 246-255 are the system's colours of an 8-bit display.
BYTE DisplayPaletteFlags(int i) { return (i < 10 || i > 245) ? PC_EXPLICIT : PC_RESERVED; }

}  // namespace

bool DDIsPalettedDisplay() { return lpDDCon && !lpDTCon && g_DDDisplay.nBpp == 8; }

bool DDResetWorkPalette(bool paletted) {
  if (!paletted) return false;
  for (int i = 0; i < 256; ++i) WorkPalette[i] = BasePalette[i];
  // WorkPalette is refilled even without a palette object; only the update of the screen is
  // skipped.
  if (lpDDPalette) lpDDPalette->SetEntries(0, 0, 256, WorkPalette);
  return true;
}

bool DDLoadPaletteFromFile(PALETTEENTRY* out, const char* path, int) {
  if (!out) return false;
  {
    // The bitmap lives only in this block, so it is gone before the same path is loaded again as a
    // surface below.
    cBitmapFile bitmap(path);
    // The colours are read from the 16 x 16 block at row 8: a smaller picture has none.
    if (!bitmap.IsOpen() || bitmap.Width() < 16 || bitmap.Height() < 24) {
      ReportLogEC("DDLoadPaletteFromFile Err %s", path ? path : "");
      return false;
    }
    // Direct3D takes the colour table at any display depth, DirectDraw only at 8 bits.
    if (bitmap.Bpp() == 8 && (lpDTCon || (lpDDCon && g_DDDisplay.nBpp == 8))) {
      // Only as many entries as the colour table holds.
      RGBQUAD table[256];
      const int count = bitmap.ColourTable(table, 256);
      for (int i = 0; i < count && i < 256; ++i) {
        out[i].peRed = table[i].rgbRed;
        out[i].peGreen = table[i].rgbGreen;
        out[i].peBlue = table[i].rgbBlue;
        // Direct3D reads peFlags as alpha, so 0xFF makes the entry opaque; DirectDraw needs the
        // PC_ flags here.
        out[i].peFlags = lpDTCon ? 0xFF : DisplayPaletteFlags(i);
      }
    }
  }
  const int bpp = g_DDDisplay.nBpp;
  if (bpp == 8) {
    // All 256 entries are sent, so after a shorter colour table the rest are whatever the caller
    // had in out.
    if (lpDDCon && lpDDPalette) lpDDPalette->SetEntries(0, 0, 256, out);
    return true;
  }
  if (bpp == 16 || bpp == 24 || bpp == 32) {
    DDSURFACEDATA image = {};
    // A result of 0 is success. The picture is converted to the display's depth in system memory,
    // and its colours are then read back from the pixels.
    if (DDCreateSurfaceFromFile(&image, path, 0, bpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0)
      DDSetPalette_UnPal(out, &image);
    // Runs after a failed creation too; image was zeroed beforehand, so it holds no stray
    // pointers.
    DDReleaseSurface(&image);
  }
  return true;
}

void DDSetTransmit(BYTE red, BYTE green, BYTE blue) {
  const int bpp = g_DDDisplay.nBpp;
  const DDPIXELFMT& f = g_DDDisplay.SurfaceFormat;
  if (lpDTCon) {
    DTCON& c = *lpDTCon;
    c.rgbTransmit.rgbtRed = red;
    c.rgbTransmit.rgbtGreen = green;
    c.rgbTransmit.rgbtBlue = blue;
    ErrorLog(
        "SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,lpDTCon->rgbTransmit.rgbtBlue "
        "= %d",
        red, green, blue);
    // Zero has alpha 0, which KeyedTexel32 takes as transparent, and KeyedTexel16 does the same
    // for the 16-bit zero below. The "Back" values are the same colour made opaque: red 255, green
    // 0, blue 255 gives 0xFFFF00FF.
    c.dwTransmitSurface32 = 0;
    c.dwTransmitBack32 = 0xFF000000u + red * 65536u + green * 256u + blue;
    c.wTransmit_16 = 0;
    if (bpp == 32) {
      c.wTransmitBack16 = 0;
      g_DDDisplay.dwTransmit = 0;
    } else if (bpp == 16) {
      // The arguments must already be in the channel's own range here: full red in a 5-bit channel
      // is 31, not 255. The lowest alpha bit is set to mark the pixel opaque.
      c.wTransmitBack16 = static_cast<uint16_t>(pixel::PackChannels(f, red, green, blue) | ((f.dwAMax & 1) << f.dwAShift));
    }
    return;
  }
  if (!lpDDCon) return;
  if (bpp == 32) {
    g_DDDisplay.dwTransmit = red * 65536u + green * 256u + blue;
    lpDDCon->rgbTransmit.rgbtRed = red;
    lpDDCon->rgbTransmit.rgbtGreen = green;
    lpDDCon->rgbTransmit.rgbtBlue = blue;
  } else if (bpp == 16) {
    const uint32_t value = pixel::PackComponents(f, red, green, blue) & 0xFFFF;
    g_DDDisplay.dwTransmit = value;
    ErrorLog("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
    // Scales a packed channel back to 0..255 for the message, so the loss of precision shows: 16
    // of at most 31 gives 16 * 255 / 31 = 131. A channel with max 0 gives 0 instead of a division
    // by zero.
    auto back = [value](uint32_t shift, uint32_t max) { return max ? static_cast<int>(pixel::Channel(value, shift, max) * 255 / max) : 0; };
    DebugErrorBoxF("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(value), red, green, blue,
                   back(f.dwRShift, f.dwRMax), back(f.dwGShift, f.dwGMax), back(f.dwBShift, f.dwBMax));
  }
}

int DDSetTransmitFromFile(const char* path) {
  const int bpp = g_DDDisplay.nBpp;
  DDSURFACEDATA image = {};
  if (!DDCheckResult(DDCreateSurfaceFromFile(&image, path, 0, bpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0))) {
    ErrorLog("%s 作成失敗！", path ? path : "");
    DDReleaseSurface(&image);
    return 0;
  }
  int result = 1;
  {
    // The inner block ends the lock's lifetime before the surface is released.
    cSurfaceLock lock;
    if (!DDLockSurface(lock, &image)) {
      ErrorLog("Lock 失敗！");
      result = 0;
    } else if (lpDTCon && bpp == 16) {
      const uint16_t first = *static_cast<const uint16_t*>(lock.m_lpBits);
      // This raw pixel value survives the DDSetTransmit call below, which leaves dwTransmit alone
      // at 16 bits in Direct3D mode.
      g_DDDisplay.dwTransmit = first;
      cBitmapFile bitmap(path);
      if (!bitmap.IsOpen()) {
        result = 0;
      } else {
        RGBQUAD entry0;
        if (bitmap.Bpp() == 8 && bitmap.ColourTable(&entry0, 1) >= 1) {
          // Keeps the full 8-bit colour of table entry 0, since the pixel itself has only the
          // precision of the 16-bit format.
          lpDTCon->rgbTransmit16.rgbtRed = entry0.rgbRed;
          lpDTCon->rgbTransmit16.rgbtGreen = entry0.rgbGreen;
          lpDTCon->rgbTransmit16.rgbtBlue = entry0.rgbBlue;
        }
        const DDPIXELFMT& f = g_DDDisplay.SurfaceFormat;
        // Channels are passed unscaled because DDSetTransmit packs them back as they are at this
        // depth.
        DDSetTransmit(static_cast<BYTE>(pixel::Channel(first, f.dwRShift, f.dwRMax)),
                      static_cast<BYTE>(pixel::Channel(first, f.dwGShift, f.dwGMax)),
                      static_cast<BYTE>(pixel::Channel(first, f.dwBShift, f.dwBMax)));
        ErrorLog("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", lpDTCon->wTransmit_16);
      }
    } else if (lpDTCon) {
      const uint8_t* p = static_cast<const uint8_t*>(lock.m_lpBits);
      // Pixels lie in memory as blue, green, red, hence the reversed order.
      DDSetTransmit(p[2], p[1], p[0]);
    } else if (bpp == 8) {
      // DirectDraw keeps the pixel exactly as stored in the surface; at 8 bits that is a palette
      // index, not a colour.
      g_DDDisplay.dwTransmit = *static_cast<const uint8_t*>(lock.m_lpBits);
    } else if (bpp == 16) {
      g_DDDisplay.dwTransmit = *static_cast<const uint16_t*>(lock.m_lpBits);
    } else {
      const uint8_t* p = static_cast<const uint8_t*>(lock.m_lpBits);
      g_DDDisplay.dwTransmit = *reinterpret_cast<const uint32_t*>(p);
      lpDDCon->rgbTransmit.rgbtBlue = p[0];
      lpDDCon->rgbTransmit.rgbtGreen = p[1];
      lpDDCon->rgbTransmit.rgbtRed = p[2];
    }
  }
  DDReleaseSurface(&image);
  return result;
}

int DDBuildPaletteIndexMap(BYTE** slot, DDSURFACEDATA* lpSD) {
  if (!slot) return 0;
  cSurfaceLock lock;
  if (!DDLockSurface(lock, lpSD)) {
    OutOfMemoryClose();
    return 0;
  }
  // The old map is freed only once the lock has succeeded, so after a failed lock the slot still
  // holds it. The slot must hold null or an array from new[], and the caller owns the new one.
  delete[] *slot;
  *slot = nullptr;
  pixel::PixelBuffer pixels = lock.Buffer();
  const int bpp = lock.m_nBpp;
  pixel::IndexMapMode mode = pixel::IndexMapMode::TrueColour;
  if (bpp == 16) mode = lpDTCon ? pixel::IndexMapMode::Direct3D16 : pixel::IndexMapMode::DirectDraw16;
  *slot = new BYTE[static_cast<size_t>(pixels.height) * static_cast<size_t>(pixels.pitch)];
  if (bpp == 16 || bpp == 24 || bpp == 32) {
    // Whether the surface's texture has a colour key; without a texture the map is built as
    // unkeyed.
    const bool keyed = lock.m_lpSD && lock.m_lpSD->lpDT && lock.m_lpSD->lpDT->bColorKey;
    pixel::BuildPaletteIndexMap(*slot, pixels, lock.m_nBytesPerPixel, mode, keyed, BasePalette,
                                g_DDDisplay.SurfaceFormat);
  }
  return 1;
}

uint16_t DDPalToRGB16(const PALETTEENTRY* entry) {
  // This also makes DDPaletteColourPixel give 0 on a 16-bit Direct3D display.
  if (lpDTCon) {
    ErrorLog("DDPalToRGB16はDirect3Dでは未対応");
    return 0;
  }
  if (!entry) return 0;
  return static_cast<uint16_t>(pixel::PackChannels(g_DDDisplay.SurfaceFormat, entry->peRed, entry->peGreen, entry->peBlue));
}

int DDSetPalette_UnPal(PALETTEENTRY* palette, DDSURFACEDATA* lpSD) {
  if (!palette) return 1;
  cSurfaceLock lock;
  if (!DDLockSurface(lock, lpSD)) {
    if (lpDTCon) ErrorLog("DDSetPalette_UnPal Lock Err");
    return 1;
  }
  const pixel::PaletteReadMode mode = lpDTCon ? pixel::PaletteReadMode::Direct3D : pixel::PaletteReadMode::DirectDraw;
  pixel::PixelBuffer pixels = lock.Buffer();
  // Only 16 and 32 bits are read; at other depths the palette stays as it was and nothing is
  // reported. A picture whose size does not fit is reported, but the result is still 1.
  if ((lock.m_nBpp == 16 || lock.m_nBpp == 32) &&
      !pixel::ReadPaletteFromPixels(palette, pixels, lock.m_nBpp, mode, g_DDDisplay.SurfaceFormat)) {
    ReportLogEC("DDSetPalette_UnPal Size Err %s (%d,%d)", lock.m_lpSD ? lock.m_lpSD->szFileName : "", pixels.width,
                pixels.height);
  }
  return 1;
}

uint32_t DDPaletteColourPixel(unsigned palNum) {
  if (palNum > 255) return 0;
  const PALETTEENTRY& e = BasePalette[palNum];
  switch (g_DDDisplay.nBpp) {
    case 8:
      // At 8 bits the pixel is the index itself.
      return palNum;
    case 16:
      return DDPalToRGB16(&e);
    default:
      // Red goes in the high byte: an entry of (16, 32, 48) gives 0x102030.
      return e.peRed * 65536u + e.peGreen * 256u + e.peBlue;
  }
}
