/*
 * Loads, masks and draws pictures held as top-down DIB sections, each selected into its own memory
 * context, with an optional mask section of the same shape. Load reads a whole file, checks its
 * headers, has Create make the sections, then copies, mirrors and masks the pixels in memory; Blt
 * and StretchBlt combine mask and picture. The palette, transparent colour and mask index are
 * globals shared by every bitmap and read while one is created or loaded, so they must be set
 * first: the palette, then the indices searched in it.
 */
#include "editor/framework/DibBitmap.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "foundation/WholeFile.h"

// Copied into an 8-bit section when it is created; a palette loaded later does not recolour
// existing bitmaps.
RGBQUAD g_GdiPalette[256] = {};
RGBQUAD g_GdiTransparentColour = {};
uint8_t g_byTransparentIndex = 0;
uint8_t g_byMaskIndex = 0;
// Compared with 24 and 32-bit pixels by its first three bytes; 8-bit pictures go by
// g_byTransparentIndex instead.
uint8_t g_abyTransparentBGR[4] = {};

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kColourTableBytes = 256 * 4;
// Larger pictures than this are no bitmaps of a project.
constexpr int kMaxSide = 32768;

// The information header with its colour table (8 bits) as CreateDIBSection reads it.
struct DibInfo {
  // The colours must follow the header directly, since MakeSection passes the struct as a
  // BITMAPINFO. They are filled in for 8 bits only.
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

// A DIB section selected into a new memory context; false (nothing left over) on failure.
bool MakeSection(const DibInfo& info, HDC& dc, HBITMAP& bitmap, HGDIOBJ& old, void*& bits) {
  // The screen context serves only as a model for the memory context and is released on both
  // outcomes.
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
  // The previous bitmap is kept because GDI does not delete a bitmap that is still selected;
  // Release puts it back first.
  old = SelectObject(dc, bitmap);
  return true;
}

// Little-endian. The top byte is widened to unsigned before its shift, as a byte of 128 or more
// would otherwise reach the sign bit of an int. Bytes 44, 1, 0, 0 give 44 + 256 = 300.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The reserved byte of the palette entry takes no part.
bool SameColour(const RGBQUAD& a, const uint8_t* bgr) {
  return a.rgbBlue == bgr[0] && a.rgbGreen == bgr[1] && a.rgbRed == bgr[2];
}

void SwapPixels(uint8_t* a, uint8_t* b, int bytes) {
  for (int i = 0; i < bytes; ++i) std::swap(a[i], b[i]);
}

}  // namespace

// Reads the 1024 bytes after the two headers, at offset 54, without looking at the headers
// themselves. They pass through a local array, so a missing or short file returns 0 and leaves
// `out` as it was.
int ReadBmpPalette(RGBQUAD out[256], const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  RGBQUAD colours[256];
  const bool ok = fseek(f, static_cast<long>(kFileHeaderBytes + kInfoHeaderBytes), SEEK_SET) == 0 &&
                  fread(colours, 1, sizeof colours, f) == sizeof colours;
  fclose(f);
  if (!ok) return 0;
  memcpy(out, colours, sizeof colours);
  return 1;
}

int LoadGdiPalette(const char* path) { return ReadBmpPalette(g_GdiPalette, path); }

// The first matching entry wins when the palette holds the colour twice. Without a match the index
// keeps its earlier value, though the colour itself is stored.
void SetTransparentIndex(const RGBQUAD* colour) {
  g_GdiTransparentColour = *colour;
  const uint8_t bgr[3] = {colour->rgbBlue, colour->rgbGreen, colour->rgbRed};
  for (int i = 0; i < 256; ++i)
    if (SameColour(g_GdiPalette[i], bgr)) {
      g_byTransparentIndex = static_cast<uint8_t>(i);
      return;
    }
}

// Copies four bytes, so the caller's array must hold four even though comparisons use three.
void SetTransparentColor(const uint8_t* bgr) { memcpy(g_abyTransparentBGR, bgr, 4); }

// Sets the index BuildMask writes for opaque 8-bit pixels; like the transparent index, it stays
// unchanged when the colour is not in the palette.
void SetMaskIndex(const uint8_t* bgr) {
  for (int i = 0; i < 256; ++i)
    if (SameColour(g_GdiPalette[i], bgr)) {
      g_byMaskIndex = static_cast<uint8_t>(i);
      return;
    }
}

BmpCheck CheckBmpHeaders(const uint8_t* headers, size_t headerBytes, size_t fileSize, BmpLayout& layout) {
  const size_t fixed = kFileHeaderBytes + kInfoHeaderBytes;
  if (headerBytes < fixed || fileSize < fixed || headers[0] != 'B' || headers[1] != 'M') return BmpCheck::kUnreadable;
  const uint8_t* info = headers + kFileHeaderBytes;
  // Read as signed, so a negative height (a top-down file) is refused below; this is why bottomUp
  // can be set to true for every accepted file.
  const int32_t width = static_cast<int32_t>(U32(info + 4));
  const int32_t height = static_cast<int32_t>(U32(info + 8));
  const int bpp = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  if (U32(info) < kInfoHeaderBytes) return BmpCheck::kUnreadable;
  if ((bpp != 8 && bpp != 24 && bpp != 32) || compression != BI_RGB) return BmpCheck::kUnsupported;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return BmpCheck::kUnreadable;
  layout.width = width;
  layout.height = height;
  layout.bpp = bpp;
  layout.bottomUp = true;
  // Rows are padded to a multiple of four bytes. For 5 pixels at 24 bits: (120 + 31) / 32 = 4,
  // times 4 = 16 bytes for 15 bytes of pixels.
  layout.stride = ((static_cast<size_t>(width) * static_cast<size_t>(bpp) + 31) / 32) * 4;
  layout.pixelOffset = fixed + (bpp == 8 ? kColourTableBytes : 0);
  // Computed in 64 bits: 32768 rows of 32768 pixels at 32 bits come to 4 GiB, which would wrap to
  // 0 in 32 bits. Once this check passes, Load can copy each row without a bounds test of its own.
  const unsigned long long end =
      layout.pixelOffset + static_cast<unsigned long long>(layout.stride) * static_cast<unsigned long long>(height);
  if (end > fileSize) return BmpCheck::kUnreadable;
  return BmpCheck::kOk;
}

// ---------------------------------------------------------------------------------------------

cDibBitmap::~cDibBitmap() {
  Release();
  if (m_hFont) DeleteObject(m_hFont);
}

// Frees the previous picture before anything else, so a failed call leaves the bitmap empty. The
// new one starts white; the font is kept.
int cDibBitmap::Create(int width, int height, int bpp, int withMask, int, int) {
  Release();
  if (width <= 0 || height <= 0) return 0;
  DibInfo info = {};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bpp);
  info.header.biCompression = BI_RGB;
  if (bpp == 8) {
    memcpy(info.colours, g_GdiPalette, sizeof info.colours);
    // Both ends of the table are fixed, whatever the palette says: 0 is black and 255 is white,
    // the value BuildMask writes for transparent pixels.
    info.colours[0] = RGBQUAD{0, 0, 0, 0};
    info.colours[255] = RGBQUAD{255, 255, 255, 0};
    info.header.biClrUsed = 256;
  }
  if (!MakeSection(info, m_hDC, m_hBitmap, m_hOldBitmap, m_lpBits)) return 0;
  // Made from the same description, so the mask shares the picture's row size, depth and colours.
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

// Pen and bitmaps are deselected and the contexts deleted before the objects themselves are. The
// pixel memory belongs to the sections and goes with them, so the bit pointers are cleared too.
// Calling it on an empty bitmap does nothing harmful, and Create relies on that.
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

int cDibBitmap::LoadBmp(const char* path, int bpp, int withMask, int mirrorCellW, int mirrorCellH) {
  DIBLOADINFO info;
  // A name that does not fit the description is refused, never cut to another file's name.
  if (!CopyInto(info.path, sizeof info.path, path ? path : "")) {
    ErrorBoxF("%s が読み込めません！", path);
    return 0;
  }
  info.nBpp = bpp;
  info.bMask = withMask;
  info.nMirrorW = mirrorCellW;
  info.nMirrorH = mirrorCellH;
  return Load(&info);
}

int cDibBitmap::Load(const DIBLOADINFO* info) {
  const char* path = info->path;
  // The name "E" asks for an empty bitmap of the given size and depth. For a real file, size and
  // depth come from its headers instead.
  if (strcmp(path, "E") == 0) {
    if (Create(info->nWidth, info->nHeight, info->nBpp, info->bMask)) return 1;
    ErrorBoxF("%s が読み込めません！", path);
    return 0;
  }
  std::vector<uint8_t> file;
  // Until Create is reached, a file that is missing or refused leaves the picture already held
  // untouched.
  if (!ReadWholeFile(path, file, kMostBmpFileBytes)) {
    ErrorBoxF("%s が読み込めません！", path);
    return 0;
  }
  BmpLayout layout;
  switch (CheckBmpHeaders(file.data(), file.size(), file.size(), layout)) {
    case BmpCheck::kUnsupported:
      ErrorBoxF("%s の読み込みに失敗しました！\n256色と24bit色以外の形式には対応していません。", path);
      return 0;
    case BmpCheck::kUnreadable:
      ErrorBoxF("%s が読み込めません！", path);
      return 0;
    case BmpCheck::kOk:
      break;
  }
  if (!Create(layout.width, layout.height, layout.bpp, info->bMask)) {
    if (layout.bpp == 8) ErrorBoxF("%s が読み込めません！", path);
    return 0;
  }
  const size_t rowBytes = std::min(layout.stride, Stride());
  for (int y = 0; y < layout.height; ++y) {
    // The file stores its bottom row first and the section its top row: with 3 rows, row 0 comes
    // from file row 2.
    const int source = layout.bottomUp ? layout.height - 1 - y : y;
    memcpy(Row(y), file.data() + layout.pixelOffset + layout.stride * static_cast<size_t>(source), rowBytes);
  }
  // Mirrored before the mask is built, so the mask matches the mirrored picture.
  MirrorCells(info->nMirrorW, info->nMirrorH);
  if (info->bMask) BuildMask();
  // Transparent pixels turn black only after BuildMask has recognised them by their colour. Black
  // adds nothing when Blt ORs the picture in, so the background shows through there.
  if (layout.bpp != 8) {
    const int bytes = layout.bpp / 8;
    for (int y = 0; y < m_nHeight; ++y) {
      uint8_t* p = Row(y);
      for (int x = 0; x < m_nWidth; ++x, p += bytes)
        if (p[0] == g_abyTransparentBGR[0] && p[1] == g_abyTransparentBGR[1] && p[2] == g_abyTransparentBGR[2])
          p[0] = p[1] = p[2] = 0;
    }
  }
  return 1;
}

// Pixels are swapped in the bits: a stretch of a bitmap onto itself is not dependable on every
// system.
void cDibBitmap::MirrorCells(int cw, int ch) {
  if (!m_lpBits || (cw <= 0 && ch <= 0)) return;
  // GDI may still hold batched drawing for this section; it has to be finished before the bits are
  // touched directly.
  GdiFlush();
  const int bytes = BitsPerPixel() / 8;
  // A direction without a cell size spans the whole bitmap and is not flipped. Only whole cells
  // are handled: at width 100 and cells of 32, the last 4 columns stay as they are.
  const int cellW = cw > 0 ? cw : m_nWidth;
  const int cellH = ch > 0 ? ch : m_nHeight;
  const bool flipX = cw > 0, flipY = ch > 0;
  for (int top = 0; top + cellH <= m_nHeight; top += cellH)
    for (int left = 0; left + cellW <= m_nWidth; left += cellW) {
      // Every pixel trades places with its mirror image once (from the earlier of the two).
      for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x) {
          const int mx = flipX ? cellW - 1 - x : x;
          const int my = flipY ? cellH - 1 - y : y;
          // Skips the later pixel of each pair and a pixel that is its own mirror image; otherwise
          // a second swap would undo the first. In a row of 4, x = 0 swaps with 3 and 1 with 2,
          // while 2 and 3 are skipped.
          if (my * cellW + mx <= y * cellW + x) continue;
          SwapPixels(Row(top + y) + static_cast<size_t>(left + x) * bytes,
                     Row(top + my) + static_cast<size_t>(left + mx) * bytes, bytes);
        }
    }
}

void cDibBitmap::BuildMask() {
  if (!m_lpMaskBits) return;
  GdiFlush();
  const int bpp = BitsPerPixel();
  for (int y = 0; y < m_nHeight; ++y) {
    const uint8_t* p = Row(y);
    uint8_t* m = MaskRow(y);
    if (bpp == 8) {
      // Transparent pixels become white, which leaves the target unchanged under the AND of Blt;
      // the others take the mask index.
      for (int x = 0; x < m_nWidth; ++x) m[x] = p[x] == g_byTransparentIndex ? 255 : g_byMaskIndex;
      continue;
    }
    const int bytes = bpp / 8;
    for (int x = 0; x < m_nWidth; ++x, p += bytes, m += bytes) {
      const bool clear =
          p[0] == g_abyTransparentBGR[0] && p[1] == g_abyTransparentBGR[1] && p[2] == g_abyTransparentBGR[2];
      // Carries over the fourth byte of a 32-bit pixel; the three colour bytes are overwritten
      // next.
      memcpy(m, p, static_cast<size_t>(bytes));
      m[0] = m[1] = m[2] = clear ? 255 : 0;
    }
  }
}

void cDibBitmap::Blt(int x, int y, int w, int h, const cDibBitmap* src, int sx, int sy, int noMask) const {
  if (!m_hDC || !src || !src->m_hDC) return;
  if (src->m_hMaskDC && !noMask) {
    // The AND keeps the target where the mask is white and blacks it out where the mask is black;
    // the OR then puts the picture into the blackened part. The order matters: the AND would cut
    // into a picture already drawn.
    BitBlt(m_hDC, x, y, w, h, src->m_hMaskDC, sx, sy, SRCAND);
    BitBlt(m_hDC, x, y, w, h, src->m_hDC, sx, sy, SRCPAINT);
  } else {
    BitBlt(m_hDC, x, y, w, h, src->m_hDC, sx, sy, SRCCOPY);
  }
}

void cDibBitmap::StretchBlt(int x, int y, int w, int h, const cDibBitmap* src, int sx, int sy, int sw, int sh,
                            int noMask) const {
  if (!m_hDC || !src || !src->m_hDC) return;
  if (src->m_hMaskDC && !noMask) {
    ::StretchBlt(m_hDC, x, y, w, h, src->m_hMaskDC, sx, sy, sw, sh, SRCAND);
    ::StretchBlt(m_hDC, x, y, w, h, src->m_hDC, sx, sy, sw, sh, SRCPAINT);
  } else {
    ::StretchBlt(m_hDC, x, y, w, h, src->m_hDC, sx, sy, sw, sh, SRCCOPY);
  }
}

void cDibBitmap::Clear(COLORREF colour) { FillRows(0, 0, m_nWidth, m_nHeight, colour); }

void cDibBitmap::ClearRGB(const uint8_t* bgr) { Clear(RGB(bgr[2], bgr[1], bgr[0])); }

void cDibBitmap::FillRows(int x, int, int x2, int rowCount, COLORREF colour) {
  if (!m_hDC || !SetPen(PS_SOLID, 1, colour)) return;
  // LineTo leaves out its end point, so x2 is exclusive: 0 to m_nWidth covers the full row. The
  // pen stays selected afterwards.
  for (int i = 0; i < rowCount; ++i) Line(x, i, x2, i);
}

int cDibBitmap::SetPen(int style, int width, COLORREF colour) {
  if (!m_hDC) return 0;
  if (m_hPen) {
    // Reselecting the context's own pen frees ours for deletion, and m_hOldPen then again receives
    // that original pen rather than one of ours.
    SelectObject(m_hDC, m_hOldPen);
    DeleteObject(m_hPen);
    m_hPen = nullptr;
    m_hOldPen = nullptr;
  }
  m_hPen = CreatePen(style, width, colour);
  if (!m_hPen) return 0;
  m_hOldPen = SelectObject(m_hDC, m_hPen);
  // Keeps the gaps between dots from being filled with the background colour; the mode stays set
  // on the context.
  if (style == PS_DOT) SetBkMode(m_hDC, TRANSPARENT);
  return 1;
}

void cDibBitmap::Line(int x1, int y1, int x2, int y2) const {
  if (!m_hDC) return;
  MoveToEx(m_hDC, x1, y1, nullptr);
  LineTo(m_hDC, x2, y2);
}

void cDibBitmap::FrameRect(int x, int y, int w, int h) const {
  if (!m_hDC) return;
  // Uses the current pen. The right and bottom edges lie on x + w and y + h, so the frame covers w
  // + 1 by h + 1 pixels.
  MoveToEx(m_hDC, x, y, nullptr);
  LineTo(m_hDC, x + w, y);
  LineTo(m_hDC, x + w, y + h);
  LineTo(m_hDC, x, y + h);
  LineTo(m_hDC, x, y);
}

void cDibBitmap::DrawGrid(int x, int y, int w, int h, int cellW, int cellH, COLORREF colour) {
  if (!m_hDC || cellW == 0 || cellH == 0 || !SetPen(PS_SOLID, 1, colour)) return;
  for (int k = 0; k <= w / cellW; ++k) Line(x + k * cellW, y, x + k * cellW, y + h);
  // For w = 64 and cells of 16 the loop draws at 0, 16, 32, 48 and 64, the last one just past the
  // area; this line at 63 closes the grid inside it.
  Line(x + w - 1, y, x + w - 1, y + h);
  for (int k = 0; k <= h / cellH; ++k) Line(x, y + k * cellH, x + w, y + k * cellH);
  Line(x, y + h - 1, x + w, y + h - 1);
  // The context returns to its original pen, so a pen set before the grid must be set again.
  SelectObject(m_hDC, m_hOldPen);
  DeleteObject(m_hPen);
  m_hPen = nullptr;
  m_hOldPen = nullptr;
}

void cDibBitmap::CreateFont(const char* face, int width, int height) {
  if (m_hFont) DeleteObject(m_hFont);
  m_hFont = ::CreateFontA(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

void cDibBitmap::DrawText(int x, int y, const char* text, COLORREF colour, int backgroundMode) const {
  if (!m_hDC || !text) return;
  SetTextColor(m_hDC, colour);
  SetBkMode(m_hDC, backgroundMode);
  HGDIOBJ oldFont = m_hFont ? SelectObject(m_hDC, m_hFont) : nullptr;
  // Lines are 20 pixels apart whatever the font's height. An empty line still advances: "a\n\nb"
  // at y = 0 draws b at 40.
  for (const char* line = text;; y += 20) {
    const char* end = strchr(line, '\n');
    const int length = end ? static_cast<int>(end - line) : static_cast<int>(strlen(line));
    TextOutA(m_hDC, x, y, line, length);
    if (!end) break;
    line = end + 1;
  }
  if (oldFont) SelectObject(m_hDC, oldFont);
}

// Measures with the font DrawText uses, but does not split at line breaks: the whole text counts
// as one line. Gives 0 without a context or text, or when measuring fails.
int cDibBitmap::TextWidth(const char* text) const {
  if (!m_hDC || !text) return 0;
  HGDIOBJ oldFont = m_hFont ? SelectObject(m_hDC, m_hFont) : nullptr;
  SIZE size = {};
  if (!GetTextExtentPoint32A(m_hDC, text, static_cast<int>(strlen(text)), &size)) size.cx = 0;
  if (oldFont) SelectObject(m_hDC, oldFont);
  return static_cast<int>(size.cx);
}

void DrawTextF(cDibBitmap* bitmap, int x, int y, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 255 bytes and the terminator.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (bitmap) bitmap->DrawText(x, y, text, 0xFFFFFF, TRANSPARENT);
}
