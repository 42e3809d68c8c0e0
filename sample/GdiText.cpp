/*
 * Turns a string into palette-coloured pixels: GDI renders it white on black off screen, the
 * result becomes a mask of covered pixels, and the mask is stamped into an indexed bitmap. Both
 * drawing functions build a mask for one call, hand it to the same painting step and let it go on
 * return, so no GDI object outlives a call. A failure to get a device context, font or bitmap goes
 * to Require, which ends the program.
 */
#include "sample/GdiText.h"

#include <windows.h>

#include <vector>

#include "sample/ColourTable.h"
#include "sample/OutputFiles.h"

namespace sample {

namespace {

// The text rendered white on black into a 32-bit top-down DIB: a mask of w x h, 1 where a
// letter covers the pixel.
class cTextMask {
 public:
  cTextMask(const std::string& text, const TextStyle& style) {
    HDC screen = GetDC(nullptr);
    m_hDC = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    Require(m_hDC != nullptr, "no device context for text");
    // The negative height asks for the character height instead of the cell height, so the
    // measured line can be taller than style.height.
    m_hFont = CreateFontA(-style.height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                          style.face);
    Require(m_hFont != nullptr, "no font for text");
    m_hOldFont = SelectObject(m_hDC, m_hFont);
    SIZE size{};
    GetTextExtentPoint32A(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
    // A DIB section cannot have a zero side, so empty text still gets one column; DrawGdiText then
    // returns 1 for it.
    m_nWidth = size.cx > 0 ? size.cx : 1;
    m_nHeight = size.cy > 0 ? size.cy : style.height;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_nWidth;
    // Negative for a top-down DIB: row 0 is the top line, the order in which m_Mask is indexed.
    info.bmiHeader.biHeight = -m_nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_hBitmap = CreateDIBSection(m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Require(m_hBitmap != nullptr && bits != nullptr, "no bitmap for text");
    m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
    RECT all{0, 0, m_nWidth, m_nHeight};
    FillRect(m_hDC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(m_hDC, TRANSPARENT);
    SetTextColor(m_hDC, RGB(255, 255, 255));
    TextOutA(m_hDC, 0, 0, text.c_str(), static_cast<int>(text.size()));
    // GDI may batch its drawing; the flush has to come before the pixels are read straight from
    // memory.
    GdiFlush();
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    m_Mask.resize(static_cast<size_t>(m_nWidth) * m_nHeight);
    // Rows of 32-bit pixels have no padding, so one running index serves both arrays. The top byte
    // is no colour and is masked out.
    for (size_t i = 0; i < m_Mask.size(); ++i) m_Mask[i] = (pixels[i] & 0x00FFFFFF) != 0 ? 1 : 0;
  }
  // A GDI object must not be deleted while it is selected, so the old ones go back first and the
  // context goes last.
  ~cTextMask() {
    if (m_hOldBitmap) SelectObject(m_hDC, m_hOldBitmap);
    if (m_hBitmap) DeleteObject(m_hBitmap);
    if (m_hOldFont) SelectObject(m_hDC, m_hOldFont);
    if (m_hFont) DeleteObject(m_hFont);
    if (m_hDC) DeleteDC(m_hDC);
  }
  // A copy would delete the same handles a second time.
  cTextMask(const cTextMask&) = delete;
  cTextMask& operator=(const cTextMask&) = delete;

  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  // Positions outside the mask count as uncovered, which lets Paint probe one pixel beyond each
  // edge.
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight && m_Mask[static_cast<size_t>(y) * m_nWidth + x] != 0;
  }

 private:
  HDC m_hDC = nullptr;
  HFONT m_hFont = nullptr;
  HGDIOBJ m_hOldFont = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  std::vector<uint8_t> m_Mask;
};

void Paint(cIndexedBitmap& bitmap, int x, int y, const cTextMask& mask, const TextStyle& style) {
  if (style.outline >= 0) {
    // Starts at -1 and ends at the size itself, so the outline can lie one pixel outside the
    // text's box. Only uncovered pixels with a covered neighbour above, below, left or right take
    // it; diagonal contact is not enough.
    for (int j = -1; j <= mask.Height(); ++j)
      for (int i = -1; i <= mask.Width(); ++i)
        if (!mask.At(i, j) && (mask.At(i - 1, j) || mask.At(i + 1, j) || mask.At(i, j - 1) || mask.At(i, j + 1)))
          bitmap.Set(x + i, y + j, style.outline);
  }
  // With a shade set, a mask 24 rows high has rows 0 to 11 in the main colour and 12 to 23 in the
  // shade.
  for (int j = 0; j < mask.Height(); ++j)
    for (int i = 0; i < mask.Width(); ++i)
      if (mask.At(i, j)) bitmap.Set(x + i, y + j, style.shade >= 0 && j * 2 >= mask.Height() ? style.shade : style.colour);
}

}  // namespace

int DrawGdiText(cIndexedBitmap& bitmap, int x, int y, const std::string& text, const TextStyle& style) {
  cTextMask mask(text, style);
  Paint(bitmap, x, y, mask, style);
  // The outline's extra pixel on either side is not included.
  return mask.Width();
}

void DrawGdiTextCentred(cIndexedBitmap& bitmap, int x, int y, int w, int h, const std::string& text,
                        const TextStyle& style) {
  cTextMask mask(text, style);
  // A mask 200 wide in a box of 352 starts 76 pixels in. Text larger than the box gives a negative
  // offset and spills over both sides; the box does not clip it.
  Paint(bitmap, x + (w - mask.Width()) / 2, y + (h - mask.Height()) / 2, mask, style);
}

}  // namespace sample
