// Bitmaps the editor composes its pictures in: a top-down DIB section selected into a memory
// device context, with an optional mask of the same size.
#pragma once

#include <windows.h>

#include <cstdint>

// The program-wide palette of 8-bit bitmaps (blue, green, red, reserved).
extern RGBQUAD g_GdiPalette[256];

class cDibBitmap {
 public:
  cDibBitmap() = default;
  ~cDibBitmap();
  cDibBitmap(const cDibBitmap&) = delete;
  cDibBitmap& operator=(const cDibBitmap&) = delete;

  // A white bitmap of the size and depth (8 bits: the program-wide palette with entry 0 black
  // and entry 255 white), and a mask of the same kind when asked. 0 when a DIB section cannot
  // be created (nothing is kept then). The last two words are not used.
  int Create(int width, int height, int bpp, int withMask, int unused1 = 0, int unused2 = 0);
  // Puts the old bitmaps back, deletes both bitmaps and contexts and the pen; clears the fields.
  void Release();

  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  BITMAP m_Bitmap = {};
  void* m_lpBits = nullptr;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  HFONT m_hFont = nullptr;
  HDC m_hMaskDC = nullptr;
  HBITMAP m_hMask = nullptr;
  HGDIOBJ m_hOldMask = nullptr;
  void* m_lpMaskBits = nullptr;
  HPEN m_hPen = nullptr;
  HGDIOBJ m_hOldPen = nullptr;
};
