#include "editor/framework/DibBitmap.h"

#include <cstring>

RGBQUAD g_GdiPalette[256] = {};

namespace {
// The information header with its colour table (8 bits) as CreateDIBSection reads it.
struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

// A DIB section selected into a new memory context; false (nothing left over) on failure.
bool MakeSection(const DibInfo& info, HDC& dc, HBITMAP& bitmap, HGDIOBJ& old, void*& bits) {
  HDC screen = GetDC(nullptr);
  bitmap = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  dc = bitmap ? CreateCompatibleDC(screen) : nullptr;
  ReleaseDC(nullptr, screen);
  if (!bitmap || !dc) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
    dc = nullptr;
    bits = nullptr;
    return false;
  }
  old = SelectObject(dc, bitmap);
  return true;
}
}  // namespace

cDibBitmap::~cDibBitmap() {
  Release();
  if (m_hFont) DeleteObject(m_hFont);
}

int cDibBitmap::Create(int width, int height, int bpp, int withMask, int, int) {
  Release();
  DibInfo info = {};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bpp);
  info.header.biCompression = BI_RGB;
  if (bpp == 8) {
    memcpy(info.colours, g_GdiPalette, sizeof info.colours);
    info.colours[0] = RGBQUAD{0, 0, 0, 0};
    info.colours[255] = RGBQUAD{255, 255, 255, 0};
    info.header.biClrUsed = 256;
  }
  if (!MakeSection(info, m_hDC, m_hBitmap, m_hOldBitmap, m_lpBits)) return 0;
  if (withMask && !MakeSection(info, m_hMaskDC, m_hMask, m_hOldMask, m_lpMaskBits)) {
    Release();
    return 0;
  }
  PatBlt(m_hDC, 0, 0, width, height, WHITENESS);
  m_nWidth = width;
  m_nHeight = height;
  GetObjectA(m_hBitmap, sizeof m_Bitmap, &m_Bitmap);
  return 1;
}

void cDibBitmap::Release() {
  if (m_hDC) {
    if (m_hOldPen) SelectObject(m_hDC, m_hOldPen);
    if (m_hOldBitmap) SelectObject(m_hDC, m_hOldBitmap);
    DeleteDC(m_hDC);
  }
  if (m_hPen) DeleteObject(m_hPen);
  if (m_hBitmap) DeleteObject(m_hBitmap);
  if (m_hMaskDC) {
    if (m_hOldMask) SelectObject(m_hMaskDC, m_hOldMask);
    DeleteDC(m_hMaskDC);
  }
  if (m_hMask) DeleteObject(m_hMask);
  m_hDC = m_hMaskDC = nullptr;
  m_hBitmap = m_hMask = nullptr;
  m_hOldBitmap = m_hOldMask = m_hOldPen = nullptr;
  m_hPen = nullptr;
  m_lpBits = m_lpMaskBits = nullptr;
  m_Bitmap = {};
  m_nWidth = m_nHeight = 0;
}
