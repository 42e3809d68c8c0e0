// A bitmap file loaded as a DIB section, for reading its size, pixels and colour table.
#pragma once

#include <windows.h>

#include <cstdint>

class cBitmapFile {
 public:
  explicit cBitmapFile(const char* path);
  ~cBitmapFile();
  cBitmapFile(const cBitmapFile&) = delete;
  cBitmapFile& operator=(const cBitmapFile&) = delete;

  bool IsOpen() const { return m_hBitmap != nullptr; }
  HBITMAP Handle() const { return m_hBitmap; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  int Bpp() const { return m_nBpp; }
  // Row y of the picture counted from the top, whichever way the file stores its rows.
  const uint8_t* Row(int y) const;
  // Copies up to `max` entries of the colour table; returns how many the file holds (never more
  // than its header declares or its bytes contain).
  int ColourTable(RGBQUAD* out, int max) const;

 private:
  HBITMAP m_hBitmap = nullptr;
  const uint8_t* m_lpBits = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBpp = 0;
  int m_nStride = 0;
  bool m_bBottomUp = true;
  RGBQUAD m_Table[256] = {};
  int m_nTableSize = 0;

  void ReadColourTable(const char* path);
};
