// Creation, glyph caches, device-loss recovery and release of the fonts; the digit sheets.
#include "game/graphics/Font.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/MainWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/FontLayout.h"
#include "game/graphics/Palette.h"
#include "game/graphics/PixelAccess.h"
#include "game/graphics/TexturePart.h"

namespace {

// Every created font, for the device-loss recovery and the release of the display. Never
// destroyed: fonts that are globals of other files leave it when they are destroyed at exit.
std::vector<cFont*>& Fonts() {
  static std::vector<cFont*>* fonts = new std::vector<cFont*>();
  return *fonts;
}
// The serial numbers handed out per device mode: [0] Direct3D, [1] DirectDraw.
int s_nSerial[2] = {0, 0};

// The D3DX font and sprite keep resources in video memory, which they must let go before the
// device can be reset. In DirectDraw mode both pointers are null and the loop does nothing.
void FontsOnLostDevice() {
  for (cFont* font : Fonts()) {
    if (font->m_lpD3DXFont && FAILED(font->m_lpD3DXFont->OnLostDevice())) ErrorLog("D3DXFont OnLostDevice Err");
    if (font->m_lpSprite && FAILED(font->m_lpSprite->OnLostDevice())) ErrorLog("D3DXSprite OnLostDevice Err");
  }
}

// The D3DX objects are reset before cFont::OnLostDevice runs, because refilling a cache draws its
// glyphs with that same font and sprite.
void FontsOnRestore() {
  for (cFont* font : Fonts()) {
    if (font->m_lpD3DXFont && FAILED(font->m_lpD3DXFont->OnResetDevice())) ErrorLog("D3DXFont OnResetDevice Err");
    if (font->m_lpSprite && FAILED(font->m_lpSprite->OnResetDevice())) ErrorLog("D3DXSprite OnResetDevice Err");
    font->OnLostDevice();
  }
}

void FontsOnRelease() {
  // The loop walks a copy, since Release takes each font out of Fonts() and would otherwise
  // invalidate the iteration.
  const std::vector<cFont*> fonts = Fonts();
  for (cFont* font : fonts) font->Release();
}

void InstallFontHooks() {
  DDDeviceHooks hooks;
  hooks.onLostDevice = &FontsOnLostDevice;
  hooks.onRestore = &FontsOnRestore;
  hooks.onRelease = &FontsOnRelease;
  DDSetDeviceHooks(hooks);
}

// Entry `index` of the display's surface array, null when there is none.
DDSURFACEDATA* SystemSurface(int index) {
  const DDDISPLAY& d = g_DDDisplay;
  // The null result for an index outside the array lets a definition use -1 for no surface.
  if (!d.lpSurfaces || index < 0 || index >= d.nCount) return nullptr;
  return &d.lpSurfaces[index];
}

// When lpDT is set it alone decides, and a surface with a mirror owner counts even without a
// texture of its own. Only without lpDT is the DirectDraw surface looked at.
bool HoldsPicture(const DDSURFACEDATA* sd) {
  if (!sd) return false;
  if (sd->lpDT) return sd->lpDT->lpTexture || sd->lpMirrorOwner;
  return sd->lpDD && sd->lpDD->lpSurface;
}

// Direct3D: the palette entry as an opaque colour; DirectDraw: as a GDI colour (at 16 bits the
// entries hold channel values, scaled to 0..255 here).
DWORD TextColour(int palNum) {
  // An entry outside 0..255 falls back to entry 0 instead of reading past the palette.
  const PALETTEENTRY& e = BasePalette[palNum >= 0 && palNum <= 255 ? palNum : 0];
  if (lpDTCon) return D3DCOLOR_ARGB(255, e.peRed, e.peGreen, e.peBlue);
  if (g_DDDisplay.nBpp == 16) {
    const DDPIXELFMT& f = g_DDDisplay.SurfaceFormat;
    return RGB(pixel::Widen(e.peRed, f.dwRMax), pixel::Widen(e.peGreen, f.dwGMax), pixel::Widen(e.peBlue, f.dwBMax));
  }
  return RGB(e.peRed, e.peGreen, e.peBlue);
}

// A blank colour-keyed surface of the font ("Font::Work"): Direct3D a render target.
bool CreateFontSurface(DDSURFACEDATA* sd, int w, int h) {
  if (!DDCreateSurface(sd, w, h, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) return false;
  CopyInto(sd->szSurfaceType, sizeof sd->szSurfaceType, "Font::Work");
  return true;
}

}  // namespace

cFont::~cFont() { Release(); }

void cFont::ReleaseDeviceFont() {
  ReleaseCom(m_lpSprite);
  ReleaseCom(m_lpD3DXFont);
  if (m_hFont) {
    DeleteObject(m_hFont);
    m_hFont = nullptr;
  }
}

void cFont::ReleaseCaches() {
  for (std::unique_ptr<cGlyphCache>* cache : {&m_lpFastFont_Half, &m_lpFastFont_FullAdd}) {
    // The surface is a member of the cache, so it is released before reset() destroys the cache.
    if (*cache) DDReleaseSurface(&(*cache)->m_SD);
    cache->reset();
  }
}

void cFont::Release() {
  ReleaseCaches();
  DDReleaseSurface(&m_WorkSD);
  ReleaseDeviceFont();
  // For a font that is not in the list, as when the destructor follows an earlier Release, remove
  // finds nothing and the erase is empty.
  Fonts().erase(std::remove(Fonts().begin(), Fonts().end(), this), Fonts().end());
}

// Without an open display the font stays as it was. Otherwise the old device font is replaced, the
// work surface is kept if it still holds a picture, and the caches are built last because filling
// them draws with the new font, colour and pitches.
void cFont::Create(const FONTDEF& def) {
  if (!lpDTCon && !lpDDCon) return;
  ReleaseDeviceFont();
  m_strFaceName = def.szFaceName;
  m_nWidth = def.nWidth;
  m_nHeight = def.nHeight;
  m_nCharPitch = def.nCharPitch;
  m_nLinePitch = def.nLinePitch;
  m_nPalNum = def.nPalNum;
  m_dwTextColour = TextColour(def.nPalNum);
  // This points into the display's surface array; the font does not own it and Release leaves it
  // alone. The same goes for m_lpLowerSD.
  m_lpWindowSD = SystemSurface(def.nWindowSurface);
  m_nWindowBorder = def.nWindowBorder;
  m_nBorderPal = def.nBorderPal;
  // A sheet that holds no picture would make a-z vanish: the font draws them then.
  m_lpLowerSD = SystemSurface(def.nLowerSheet);
  m_bLower = HoldsPicture(m_lpLowerSD) ? 1 : 0;
  m_bCache = def.bCache;
  // A font that is created again is already listed; a second entry would make the device hooks
  // handle it twice.
  if (std::find(Fonts().begin(), Fonts().end(), this) == Fonts().end()) Fonts().push_back(this);
  InstallFontHooks();

  if (lpDTCon) {
    D3DXFONT_DESCA desc = {};
    desc.Height = m_nHeight;
    // Width 0 leaves the width to the font mapper, so nWidth has an effect only on the GDI font.
    desc.Width = 0;
    desc.Weight = FW_NORMAL;
    desc.MipLevels = 1;
    desc.Italic = FALSE;
    desc.CharSet = SHIFTJIS_CHARSET;
    desc.OutputPrecision = OUT_DEFAULT_PRECIS;
    desc.Quality = DEFAULT_QUALITY;
    desc.PitchAndFamily = DEFAULT_PITCH;
    // The copy ends at a character boundary within 31 bytes, and the zeroed desc supplies the
    // terminator.
    const size_t length = CharBoundaryBefore(def.szFaceName, sizeof desc.FaceName - 1);
    memcpy(desc.FaceName, def.szFaceName, length);
    // A failure here or at the sprite is not fatal: the pointer stays null, and BeginSpritePass
    // and DrawStraight then draw nothing.
    if (FAILED(D3DXCreateFontIndirectA(lpDevice, &desc, &m_lpD3DXFont))) {
      m_lpD3DXFont = nullptr;
      ErrorLog("D3DXCreateFontIndirect Err %s", def.szFaceName);
    }
    if (FAILED(D3DXCreateSprite(lpDevice, &m_lpSprite))) {
      m_lpSprite = nullptr;
      ErrorLog("D3DXCreateSprite Err");
    }
  } else {
    m_hFont = CreateFontA(m_nHeight, m_nWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, def.szFaceName);
    if (!m_hFont) ErrorLog("CreateFont Err %s", def.szFaceName);
  }
  if (!HoldsPicture(&m_WorkSD)) {
    DDReleaseSurface(&m_WorkSD);
    if (!CreateFontSurface(&m_WorkSD, g_DDDisplay.nWidth, g_DDDisplay.nHeight)) {
      ErrorLog("DDCreateSurface Font::Work");
      PostMainWindowClose();
      return;
    }
  }
  // Each mode counts from 0, and creating a font again gives it a new number. A font whose work
  // surface failed takes none.
  m_nSerial = s_nSerial[lpDTCon ? 0 : 1]++;
  BuildCaches();
}

bool cFont::HasCaches() const {
  return m_lpFastFont_Half && m_lpFastFont_FullAdd && HoldsPicture(&m_lpFastFont_Half->m_SD) &&
         HoldsPicture(&m_lpFastFont_FullAdd->m_SD);
}

bool cFont::CreateCacheSurface(cGlyphCache& cache) {
  return CreateFontSurface(&cache.m_SD, cache.m_nColumns * cache.m_nCellW, cache.m_nRows * cache.m_nCellH);
}

void cFont::BuildCaches() {
  ReleaseCaches();
  // The old caches are already gone here, so a font redefined without caching does not keep glyphs
  // of its former face.
  if (!m_bCache) return;
  // The pitches are the cell size and divide the sheet size below, so a proportional font (pitch
  // 0) cannot have caches.
  if (m_nCharPitch <= 0 || m_nLinePitch <= 0) {
    ErrorLog("※フォントクラスで文字間が未設定！");
    return;
  }
  // A grid of 16 by 16 has a cell for each single-byte code. With a pitch of 8 by 16 the sheet is
  // 128 by 256 pixels.
  m_lpFastFont_Half.reset(new (std::nothrow) cGlyphCache(cGlyphCache::kHalf, m_nCharPitch, m_nLinePitch, 16, 16));
  if (!m_lpFastFont_Half) {
    ErrorLog("m_lpFastFont_Half Err");
    PostMainWindowClose();
    return;
  }
  int columns, rows;
  if (lpDTCon) {
    // The sheet stays within 1024 pixels and 32 cells each way: a pitch of 24 would allow 42
    // columns and is cut to 32, a pitch of 40 gives 25.
    columns = std::min(1024 / m_nCharPitch, 32);
    rows = std::min(1024 / m_nLinePitch, 32);
  } else {
    // In DirectDraw mode the sheet is no larger than the display: 640 pixels at a pitch of 24 give
    // 26 columns.
    columns = std::min(g_DDDisplay.nWidth / m_nCharPitch, 32);
    rows = std::min(g_DDDisplay.nHeight / m_nLinePitch, 30);
  }
  m_lpFastFont_FullAdd.reset(new (std::nothrow)
                                 cGlyphCache(cGlyphCache::kFull, m_nCharPitch, m_nLinePitch, columns, rows));
  if (!m_lpFastFont_FullAdd) {
    ErrorLog("m_lpFastFont_FullAdd Err");
    PostMainWindowClose();
    return;
  }
  // Without their surfaces the font draws uncached.
  if (!CreateCacheSurface(*m_lpFastFont_Half) || !CreateCacheSurface(*m_lpFastFont_FullAdd)) {
    ErrorLog("DDCreateSurface Font::Work (cache)");
    ReleaseCaches();
    return;
  }
  // The fixed glyphs only get their cells here; the FillCache below draws them all in one pass.
  // The list is read two bytes at a time, so it may hold double-byte characters only.
  for (const char* p = font_layout::kFixedGlyphList; p[0] && p[1]; p += 2)
    if (!m_lpFastFont_FullAdd->AddGlyph(p)) break;
  FillCache(*m_lpFastFont_Half);
  FillCache(*m_lpFastFont_FullAdd);
}

// Restoring a DirectDraw surface brings back its memory but not its picture, so the cache is drawn
// again. In Direct3D the bLost flag tells, and FillCache clears it, so a second call does no work.
void cFont::OnLostDevice() {
  for (cGlyphCache* cache : {m_lpFastFont_Half.get(), m_lpFastFont_FullAdd.get()}) {
    if (!cache) continue;
    DDSURFACEDATA& sd = cache->m_SD;
    if (lpDTCon) {
      if (sd.bLost) FillCache(*cache);
    } else if (sd.lpDD && sd.lpDD->lpSurface && sd.lpDD->lpSurface->IsLost() != DD_OK) {
      sd.lpDD->lpSurface->Restore();
      FillCache(*cache);
    }
  }
  // The work surface needs no refill, as each text clears the area it uses before drawing.
  if (lpDDCon && m_WorkSD.lpDD && m_WorkSD.lpDD->lpSurface && m_WorkSD.lpDD->lpSurface->IsLost() != DD_OK)
    m_WorkSD.lpDD->lpSurface->Restore();
}

// Each axis is tested on its own, and w and h must already be final. The area is the window
// surface, or the display without one: a box 200 wide in 640 pixels gets x = 320 - 100 = 220.
void cFont::CentreBox(int* x, int* y, int w, int h) const {
  const int areaW = m_lpWindowSD ? m_lpWindowSD->nWidth : g_DDDisplay.nWidth;
  const int areaH = m_lpWindowSD ? m_lpWindowSD->nHeight : g_DDDisplay.nHeight;
  if (*x == kCentre) *x = areaW / 2 - w / 2;
  if (*y == kCentre) *y = areaH / 2 - h / 2;
}

SIZE GetTextExtent(const cFont* font, const char* text) {
  if (!font) return {0, 0};
  return font_layout::PitchedExtent(text, font->m_nCharPitch, font->m_nLinePitch);
}

int CreateFonts(cFont* fonts, const FONTDEF* defs, int count) {
  for (int i = 0; fonts && defs && i < count; ++i) fonts[i].Create(defs[i]);
  return 1;
}

void DrawDigitSheet(DDSURFACEDATA* surface, cFont* font) {
  if (!surface || !font) return;
  // The transparent pixels take the text colour so that the soft edges of the digits keep it.
  // Digit n then starts at n times the character pitch: at a pitch of 12, the 7 is at x = 84.
  DDClearForText(surface, 0, 0, surface->nWidth, surface->nHeight, font->m_dwTextColour);
  font->Draw(surface, 0, 0, "0123456789");
}

// The fonts must have been created before, since the sheet size comes from fontDefs[i] but the
// digits are drawn with fonts[i]. One failed surface makes the result 0, yet the remaining sheets
// are still made.
int CreateDigitSheets(DDSURFACEDATA* surfaces, const DDSURFACEDEF* defs, int count, cFont* fonts,
                      const FONTDEF* fontDefs) {
  if (!surfaces || !defs || !fonts || !fontDefs) return 0;
  int result = 1;
  for (int i = 0; i < count; ++i) {
    DDSURFACEDATA* sd = &surfaces[i];
    const DDSURFACEDEF& def = defs[i];
    // The old sheet is released first, so the function can be called again on the same array.
    DDReleaseSurface(sd);
    if (!DDCreateSurface(sd, 10 * fontDefs[i].nCharPitch, fontDefs[i].nLinePitch, def.bColorKey, def.nMemoryKind,
                         def.nMemoryType, 0, 0)) {
      ErrorLog("DDCreateSurface DigitSheet %d", i);
      result = 0;
      continue;
    }
    DrawDigitSheet(sd, &fonts[i]);
  }
  return result;
}
