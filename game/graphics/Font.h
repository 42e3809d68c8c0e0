// The game's fonts: a Shift-JIS font drawn with GDI in DirectDraw mode and with a D3DX font and
// sprite in Direct3D mode, its message windows, and the digit sheets made from it.
//
// Text is drawn into a screen-sized work surface ("Font::Work") and blitted to its target, or in
// Direct3D straight onto a render-target texture. A font with a character pitch may keep two
// glyph caches, the half-width one for every single-byte code and the full-width one for
// double-byte characters (a fixed list first, more as they are drawn), so that drawing becomes
// a series of blits. A font may replace a-z by the cells of a lower-case sheet. Fonts take part
// in the recovery of a lost device and are released with the display.
#pragma once

#include <windows.h>
#include <d3dx9.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/graphics/FontLayout.h"
#include "game/graphics/GlyphCache.h"
#include "game/graphics/Surface.h"

// The definition of a game font (from the system data).
struct FONTDEF {
  char szFaceName[256];   // GDI face name (Direct3D takes its first 31 bytes)
  int32_t nWidth;         // character width of the GDI font, 0 = the font's own
  int32_t nHeight;        // character height
  int32_t nCharPitch;     // fixed advance per character; 0 = proportional
  int32_t nLinePitch;     // advance per line
  int32_t nPalNum;        // text colour: entry of the game palette
  int32_t nWindowSurface; // system surface whose top-left area is the message-window background
  int32_t nWindowBorder;  // border thickness of the message window
  int32_t nBorderPal;     // palette entry of the border colour
  int32_t nLowerSheet;    // system surface with replacement glyphs for a-z (-1: none)
  int32_t bCache;         // non-zero: build the glyph caches
};

// A DirectDraw surface's device context for drawing glyphs straight with a font (FontDraw.cpp).
class cFontDC {
 public:
  cFontDC(DDSURFACEDATA* sd, HFONT font, COLORREF colour);
  ~cFontDC();
  cFontDC(const cFontDC&) = delete;
  cFontDC& operator=(const cFontDC&) = delete;
  // The context, taken at the first call (null when the surface gives none).
  HDC Get();

 private:
  IDirectDrawSurface7* m_lpSurface;
  HFONT m_hFont;
  COLORREF m_Colour;
  bool m_bTaken = false;
  HDC m_hDC = nullptr;
  HGDIOBJ m_hOldFont = nullptr;
};

class cFont {
 public:
  cFont() = default;
  ~cFont();
  cFont(const cFont&) = delete;
  cFont& operator=(const cFont&) = delete;

  // Builds the font on the display that is open (again when it was built before). A failure to
  // make the work surface is logged ("DDCreateSurface Font::Work") and closes the main window.
  void Create(const FONTDEF& def);
  // Releases the font's device objects, surfaces and caches.
  void Release();

  // Draws a text at (x, y) of the target, lines one line pitch apart. noLower = 1 draws a-z
  // with the font even when it has a lower-case sheet.
  void Draw(DDSURFACEDATA* target, int x, int y, const char* text, int noLower = 0);
  // Formats into 256 bytes (longer texts are cut), then Draw.
  void DrawF(DDSURFACEDATA* target, int x, int y, const char* format, ...) __attribute__((format(printf, 5, 6)));
  // The font's message window; x or y = kCentre centres on that axis.
  void DrawWindow(DDSURFACEDATA* target, int x, int y, int w, int h);
  void DrawBox(DDSURFACEDATA* target, int x, int y, int w, int h, const char* text, int margin);
  // A message window with the text inside it `margin` pixels from its left edge; w or h = 0
  // sizes the window to the text.
  void DrawBoxText(DDSURFACEDATA* target, int x, int y, int w, int h, const char* text, int margin);
  // Formats into 512 bytes (longer texts are cut), then DrawBoxText with margin 0.
  void DrawBoxF(DDSURFACEDATA* target, int x, int y, int w, int h, const char* format, ...)
      __attribute__((format(printf, 7, 8)));
  // After a device loss: lost caches are filled again (DirectDraw: lost surfaces restored first).
  void OnLostDevice();

  // The size the text takes: with a character pitch GetTextExtent, else the widest line as the
  // font measures it by the lines times the line pitch.
  SIZE MeasureText(const char* text);
  // Both caches exist and have their surfaces.
  bool HasCaches() const;

  static constexpr int kCentre = 10000;

  int m_nSerial = 0;
  HFONT m_hFont = nullptr;
  ID3DXFont* m_lpD3DXFont = nullptr;
  ID3DXSprite* m_lpSprite = nullptr;
  std::string m_strFaceName;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nCharPitch = 0;
  int m_nLinePitch = 0;
  int m_nPalNum = 0;
  DWORD m_dwTextColour = 0;  // Direct3D: D3DCOLOR; DirectDraw: COLORREF
  DDSURFACEDATA m_WorkSD = {};
  DDSURFACEDATA* m_lpWindowSD = nullptr;
  int m_nWindowBorder = 0;
  int m_nBorderPal = 0;
  DDSURFACEDATA* m_lpLowerSD = nullptr;
  int m_bLower = 0;
  int m_bCache = 0;
  std::unique_ptr<cGlyphCache> m_lpFastFont_Half;
  std::unique_ptr<cGlyphCache> m_lpFastFont_FullAdd;

 private:
  // Where glyphs drawn straight with the font go: Direct3D the render target `surface` (inside
  // the open sprite pass, or in a pass of each glyph's own), DirectDraw the device context `dc`
  // (taken when the first glyph needs it).
  struct Pen {
    DDSURFACEDATA* surface;
    cFontDC* dc;
    bool ownPass;
  };

  void ReleaseDeviceFont();
  void ReleaseCaches();
  void BuildCaches();
  bool CreateCacheSurface(cGlyphCache& cache);
  void FillCache(cGlyphCache& cache);
  void CentreBox(int* x, int* y, int w, int h) const;

  // Direct3D sprite passes: scene begun, `target` made the render target, sprite begun.
  bool BeginSpritePass(DDSURFACEDATA* target);
  void EndSpritePass();
  void DrawDirect3D(DDSURFACEDATA* target, int x, int y, const char* text, bool lower);
  void DrawDirectDraw(DDSURFACEDATA* target, int x, int y, const char* text, bool lower);
  // The glyphs of a text: those drawn straight go to the pen at (px, py), cached ones are
  // blitted to `blitTarget` at (bx, by).
  void DrawGlyphs(const char* text, bool lower, const Pen& pen, int px, int py, DDSURFACEDATA* blitTarget, int bx,
                  int by);
  // One glyph or line (`length` bytes) straight with the font at (x, y), cut to `clip` when given.
  void DrawStraight(const Pen& pen, int x, int y, const char* bytes, int length, const RECT* clip);
  // Draws glyphs straight with the font onto a surface of the font (a cache) at their cells.
  void RenderOnto(DDSURFACEDATA* surface, const std::vector<font_layout::PlacedGlyph>& glyphs);
  void DrawLowerCase(DDSURFACEDATA* target, int x, int y, const char* text);
};

// cFont::Create for each definition, in order; 1.
int CreateFonts(cFont* fonts, const FONTDEF* defs, int count);
// For each i: a surface of 10 x font i's character pitch by its line pitch with definition i's
// colour key and memory settings, with the digits drawn on it. 0 when a surface cannot be made.
int CreateDigitSheets(DDSURFACEDATA* surfaces, const DDSURFACEDEF* defs, int count, cFont* fonts,
                      const FONTDEF* fontDefs);
// Clears the sheet to transparent (DDClearForText) and draws "0123456789" at (0, 0).
void DrawDigitSheet(DDSURFACEDATA* surface, cFont* font);
// The size of a text drawn with a font's character pitch: the longest line's character count
// times the pitch, by the lines times the line pitch (lines of any length).
SIZE GetTextExtent(const cFont* font, const char* text);
