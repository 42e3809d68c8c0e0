// Bitmaps the editor composes its pictures in: a top-down DIB section selected into a memory
// device context, with an optional mask of the same size, a pen and a font.
//
// 8-bit bitmaps share one program-wide 256-colour palette (bmp\plt\Palette.bmp); their
// transparency is a palette index. 24- and 32-bit bitmaps are transparent where a pixel has the
// program-wide transparent colour. Transparency is resolved once at load: the mask is white
// where the picture is transparent and black where it is opaque, and the image is black where
// it is transparent, so a masked Blt is two raster operations.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The program-wide palette of 8-bit bitmaps (blue, green, red, reserved).
extern RGBQUAD g_GdiPalette[256];
// The 8-bit transparent colour and its palette index; the index written into 8-bit masks for
// opaque pixels; the 24/32-bit transparent colour (bytes 0, 1, 2 compared with a pixel's blue,
// green and red).
extern RGBQUAD g_GdiTransparentColour;
extern uint8_t g_byTransparentIndex;
extern uint8_t g_byMaskIndex;
extern uint8_t g_abyTransparentBGR[4];

// The largest BMP file the editor reads whole: 256 MiB of pixels (a picture of 8192 × 8192 at 32
// bits, many times any picture a project of a 640 × 480 screen shows) and a megabyte for its
// headers. A larger file is refused unread, as one that cannot be read.
constexpr uint64_t kMostBmpFileBytes = (256ull << 20) + (1ull << 20);

// Reads the 256 colours of a 256-colour BMP file (after its two headers). 0 when the file does
// not open or is shorter than that.
int ReadBmpPalette(RGBQUAD out[256], const char* path);
int LoadGdiPalette(const char* path);
// The 8-bit transparent colour; its index becomes the first palette entry of that colour (kept
// when none matches).
void SetTransparentIndex(const RGBQUAD* colour);
// The 24/32-bit transparent colour: blue, green, red, unused.
void SetTransparentColor(const uint8_t* bgr);
// The first palette entry of the colour (blue, green, red) becomes the mask index (kept when none
// matches).
void SetMaskIndex(const uint8_t* bgr);

// What to load or create. A path of exactly "E" creates a blank bitmap of the given size and
// depth instead of reading a file; bits 0 when loading takes the file's depth.
struct DIBLOADINFO {
  char path[260] = {};
  int32_t nBpp = 0;
  int32_t bMask = 0;
  int32_t nMirrorW = 0;
  int32_t nMirrorH = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
};

// The headers of a BMP file as the loader accepts them.
struct BmpLayout {
  int width = 0;
  int height = 0;
  int bpp = 0;
  bool bottomUp = true;
  size_t pixelOffset = 0;  // where the rows start
  size_t stride = 0;       // bytes of one stored row
};
enum class BmpCheck { kOk, kUnreadable, kUnsupported };
// Checks the headers of a BMP file of `fileSize` bytes: 8, 24 or 32 bits without compression, a
// width and height above 0 (a negative height is a top-down file), every row inside the file.
// Anything else is refused before a byte of the rows is read.
BmpCheck CheckBmpHeaders(const uint8_t* headers, size_t headerBytes, size_t fileSize, BmpLayout& layout);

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
  int LoadBmp(const char* path, int bpp, int withMask, int mirrorCellW, int mirrorCellH);
  // Creates ("E") or loads the bitmap the description names; 0 with a box naming the file when
  // it cannot (a 24/32-bit section that cannot be made fails without one).
  int Load(const DIBLOADINFO* info);
  // Puts the old bitmaps back, deletes both bitmaps and contexts and the pen; clears the fields.
  void Release();

  // Copies a part of `src`; through its mask (transparent pixels leave this bitmap visible)
  // unless it has none or `noMask` is set.
  void Blt(int x, int y, int w, int h, const cDibBitmap* src, int sx, int sy, int noMask) const;
  void StretchBlt(int x, int y, int w, int h, const cDibBitmap* src, int sx, int sy, int sw, int sh, int noMask) const;
  void Clear(COLORREF colour);
  void ClearRGB(const uint8_t* bgr);
  // Horizontal lines from x to x2 (excluded) on rows 0 to rowCount - 1; y is not used.
  void FillRows(int x, int y, int x2, int rowCount, COLORREF colour);
  int SetPen(int style, int width, COLORREF colour);
  void Line(int x1, int y1, int x2, int y2) const;
  void FrameRect(int x, int y, int w, int h) const;
  void DrawGrid(int x, int y, int w, int h, int cellW, int cellH, COLORREF colour);
  void CreateFont(const char* face, int width, int height);
  // Lines split at "\n", 20 pixels apart.
  void DrawText(int x, int y, const char* text, COLORREF colour, int backgroundMode) const;
  // The width in pixels of one line of text as DrawText draws it (0 without a bitmap).
  int TextWidth(const char* text) const;

  // Mirrors every cw x ch cell (both non-zero: upside down and left to right), every cw-wide
  // column strip, or every ch-high row strip of the image in place.
  void MirrorCells(int cw, int ch);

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

  int BitsPerPixel() const { return m_Bitmap.bmBitsPixel; }
  size_t Stride() const { return static_cast<size_t>(m_Bitmap.bmWidthBytes); }
  uint8_t* Row(int y) const { return static_cast<uint8_t*>(m_lpBits) + Stride() * static_cast<size_t>(y); }
  uint8_t* MaskRow(int y) const { return static_cast<uint8_t*>(m_lpMaskBits) + Stride() * static_cast<size_t>(y); }

 private:
  void BuildMask();
};

// DrawText in white on a transparent background, formatted into 256 bytes (cut when longer).
void DrawTextF(cDibBitmap* bitmap, int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
