/*
 * Loads a bitmap through LoadImageA as a DIB section and keeps the handle together with a pointer
 * straight into its pixels. The constructor takes size, depth, stride and row direction from the
 * DIB, then reads the file a second time for the colour table when the depth is 8 bits or less.
 * Row pointers lead into the bitmap's own memory, so they end with the object, whose destructor
 * deletes the bitmap.
 */
#include "game/graphics/BitmapFile.h"

#include <cstdio>
#include <cstring>

cBitmapFile::cBitmapFile(const char* path) {
  if (!path || !*path) return;
  m_hBitmap = static_cast<HBITMAP>(
      LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!m_hBitmap) return;
  DIBSECTION dib = {};
  if (GetObjectA(m_hBitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits) {
    // Not a DIB section: only the size is known.
    BITMAP bm = {};
    GetObjectA(m_hBitmap, sizeof bm, &bm);
    // m_lpBits stays null on this path, so Row returns nullptr for every y although IsOpen is
    // true.
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;
    m_nBpp = bm.bmBitsPixel;
    return;
  }
  m_lpBits = static_cast<const uint8_t*>(dib.dsBm.bmBits);
  m_nWidth = dib.dsBm.bmWidth;
  m_nHeight = dib.dsBm.bmHeight;
  m_nBpp = dib.dsBm.bmBitsPixel;
  m_nStride = dib.dsBm.bmWidthBytes;
  m_bBottomUp = dib.dsBmih.biHeight > 0;
  if (m_nBpp <= 8) ReadColourTable(path);
}

// The table as the file stores it: the system may hand back a full table of 2^bpp entries for a
// bitmap whose own table is shorter.
void cBitmapFile::ReadColourTable(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return;
  uint8_t head[14 + 40] = {};
  const size_t got = fread(head, 1, sizeof head, f);
  uint32_t offBits = 0, infoSize = 0;
  if (got >= 18) {
    memcpy(&offBits, head + 10, 4);
    memcpy(&infoSize, head + 14, 4);
  }
  int declared = 0, entryBytes = 4;
  if (infoSize == 12 && got >= 26) {  // the old core header: no count, three-byte entries
    uint16_t bits;
    memcpy(&bits, head + 24, 2);
    declared = bits <= 8 ? 1 << bits : 0;
    entryBytes = 3;
  } else if (infoSize >= 40 && got >= 54) {
    uint16_t bits;
    uint32_t used;
    memcpy(&bits, head + 28, 2);
    memcpy(&used, head + 46, 4);
    const int full = bits <= 8 ? 1 << bits : 0;
    // A count of 0 stands for the full table; capping at 2^bits, at most 256, also keeps the loop
    // below inside m_Table.
    declared = (used == 0 || used > static_cast<uint32_t>(full)) ? full : static_cast<int>(used);
  }
  const long tableStart = 14 + static_cast<long>(infoSize);
  // Bytes between header and pixels: offBits 118 with a 40-byte header leaves 118 - 54 = 64, room
  // for 16 four-byte entries.
  const long room = static_cast<long>(offBits) - tableStart;
  if (declared > 0 && room > 0) {
    if (declared > room / entryBytes) declared = static_cast<int>(room / entryBytes);
    if (fseek(f, tableStart, SEEK_SET) == 0) {
      uint8_t entry[4] = {};
      for (int i = 0; i < declared && fread(entry, 1, static_cast<size_t>(entryBytes), f) == static_cast<size_t>(entryBytes); ++i) {
        m_Table[i] = {entry[0], entry[1], entry[2], 0};
        m_nTableSize = i + 1;
      }
    }
  }
  fclose(f);
}

cBitmapFile::~cBitmapFile() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
}

const uint8_t* cBitmapFile::Row(int y) const {
  if (!m_lpBits || y < 0 || y >= m_nHeight) return nullptr;
  // In a bottom-up bitmap 100 rows high, y = 0 is stored row 99.
  const int stored = m_bBottomUp ? m_nHeight - 1 - y : y;
  return m_lpBits + static_cast<ptrdiff_t>(stored) * m_nStride;
}

int cBitmapFile::ColourTable(RGBQUAD* out, int max) const {
  for (int i = 0; i < m_nTableSize && i < max; ++i) out[i] = m_Table[i];
  return m_nTableSize;
}
