// Drawing text with the fonts.
#include <algorithm>
#include <cstdarg>

#include "foundation/ReportLog.h"
#include "game/graphics/Batch.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Font.h"
#include "game/graphics/Palette.h"
#include "game/graphics/ScreenEffects.h"

using font_layout::PlacedGlyph;

// A DirectDraw surface's device context holding the font, with a transparent background and the
// text colour, taken at the first Get: taking it waits until the device's thread has done every
// copy queued before, so a text whose glyphs all come from the caches takes none.
cFontDC::cFontDC(DDSURFACEDATA* sd, HFONT font, COLORREF colour)
    : m_lpSurface(sd && sd->lpDD ? sd->lpDD->lpSurface : nullptr), m_hFont(font), m_Colour(colour) {}

cFontDC::~cFontDC() {
  if (!m_hDC) return;
  SelectObject(m_hDC, m_hOldFont);
  m_lpSurface->ReleaseDC(m_hDC);
}

HDC cFontDC::Get() {
  if (m_bTaken) return m_hDC;
  m_bTaken = true;
  if (!m_lpSurface || FAILED(m_lpSurface->GetDC(&m_hDC))) {
    m_hDC = nullptr;
    return nullptr;
  }
  m_hOldFont = SelectObject(m_hDC, m_hFont);
  SetBkMode(m_hDC, TRANSPARENT);
  SetTextColor(m_hDC, m_Colour);
  return m_hDC;
}

namespace {

// On an 8-bit display the text colour's palette entry holds the game palette's colour while
// glyphs are rendered into a cache (a fade may have changed it); the working entry comes back
// afterwards.
class cTextColourEntry {
 public:
  explicit cTextColourEntry(int palNum) {
    if (!lpDDCon || !lpDDPalette || g_DDDisplay.nBpp != 8 || palNum < 0 || palNum > 255) return;
    m_nEntry = palNum;
    lpDDPalette->SetEntries(0, static_cast<DWORD>(palNum), 1, &BasePalette[palNum]);
  }
  ~cTextColourEntry() {
    if (m_nEntry >= 0) lpDDPalette->SetEntries(0, static_cast<DWORD>(m_nEntry), 1, &WorkPalette[m_nEntry]);
  }
  cTextColourEntry(const cTextColourEntry&) = delete;
  cTextColourEntry& operator=(const cTextColourEntry&) = delete;

 private:
  int m_nEntry = -1;
};

bool HasDirect3DPicture(const DDSURFACEDATA* sd) { return sd && sd->lpDT && sd->lpDT->lpTexture; }
bool HasDirectDrawPicture(const DDSURFACEDATA* sd) { return sd && sd->lpDD && sd->lpDD->lpSurface; }

// The glyph's bytes as text: 1 or 2 bytes.
int GlyphLength(const PlacedGlyph& g) { return g.kind == PlacedGlyph::kFull ? 2 : 1; }
const char* GlyphBytes(const PlacedGlyph& g) { return reinterpret_cast<const char*>(g.b); }

}  // namespace

bool cFont::BeginSpritePass(DDSURFACEDATA* target) {
  if (!m_lpSprite || !m_lpD3DXFont) return false;
  if (!DDBeginScene() || !DDSetRenderTarget(0, target)) return false;
  if (FAILED(m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE))) {
    DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
    return false;
  }
  // The sprite samples the font's glyph textures with linear filtering at whole-pixel positions,
  // which spreads a glyph's one-pixel line (the long-vowel mark ー) over two rows at half its
  // coverage, faint enough to vanish on a busy picture. The display's point sampling keeps every
  // glyph pixel as the font rendered it; the sprite gives back the states when it ends.
  lpDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  lpDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  if (target->lpDT->bColorKey) {
    // A colour-keyed surface (glyph caches, the work surface, digit sheets), transparent where
    // the glyphs go: they are laid over it, their coverage becoming the pixels' alpha, so that
    // blitting them later blends them once, as if drawn straight onto the target. The
    // transparent pixels hold the text's colour (DDClearForText), so the glyphs' edges keep it
    // even where the sprite blends with states of its own while it draws. The sprite gives back
    // the blending states when it ends.
    DDSetBlendOver();
  }
  return true;
}

void cFont::EndSpritePass() {
  m_lpSprite->End();
  DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
}

void cFont::DrawStraight(const Pen& pen, int x, int y, const char* bytes, int length, const RECT* clip) {
  if (lpDTCon) {
    if (!m_lpD3DXFont || !m_lpSprite) return;
    if (pen.ownPass && !BeginSpritePass(pen.surface)) return;
    if (clip) {
      lpDevice->SetScissorRect(clip);
      lpDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    }
    RECT rect = {x, y, x, y};
    m_lpD3DXFont->DrawTextA(m_lpSprite, bytes, length, &rect, DT_NOCLIP, m_dwTextColour);
    if (clip) {
      m_lpSprite->Flush();
      lpDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    }
    if (pen.ownPass) EndSpritePass();
  } else if (HDC dc = pen.dc ? pen.dc->Get() : nullptr) {
    ExtTextOutA(dc, x, y, clip ? ETO_CLIPPED : 0, clip, bytes, static_cast<UINT>(length), nullptr);
  }
}

void cFont::RenderOnto(DDSURFACEDATA* surface, const std::vector<PlacedGlyph>& glyphs) {
  // Each glyph is cut to its cell, so that no glyph reaches into a neighbour's.
  auto drawAll = [&](const Pen& pen) {
    for (const PlacedGlyph& g : glyphs) {
      const POINT at = font_layout::DirectGlyphOrigin(g, g.x, g.y, m_nCharPitch, m_nLinePitch);
      const RECT cell = {g.x, g.y, g.x + m_nCharPitch, g.y + m_nLinePitch};
      DrawStraight(pen, at.x, at.y, GlyphBytes(g), GlyphLength(g), &cell);
    }
  };
  if (lpDTCon) {
    if (!BeginSpritePass(surface)) return;
    drawAll({surface, nullptr, false});
    EndSpritePass();
  } else {
    cTextColourEntry entry(m_nPalNum);
    cFontDC dc(surface, m_hFont, m_dwTextColour);
    if (dc.Get()) drawAll({nullptr, &dc, false});
  }
}

void cFont::FillCache(cGlyphCache& cache) {
  DDClearForText(&cache.m_SD, 0, 0, cache.m_SD.nWidth, cache.m_SD.nHeight, m_dwTextColour);
  std::vector<PlacedGlyph> glyphs;
  if (cache.m_nKind == cGlyphCache::kHalf) {
    glyphs = font_layout::HalfCacheGlyphs(m_nCharPitch, m_nLinePitch);
  } else {
    for (const cGlyphCache::Entry& e : cache.Glyphs())
      glyphs.push_back({PlacedGlyph::kFull, e.x, e.y,
                        {static_cast<unsigned char>(e.glyph[0]), static_cast<unsigned char>(e.glyph[1])}});
  }
  RenderOnto(&cache.m_SD, glyphs);
  cache.m_SD.bLost = 0;
}

void cFont::DrawGlyphs(const char* text, bool lower, const Pen& pen, int px, int py, DDSURFACEDATA* blitTarget, int bx,
                       int by) {
  if (m_nCharPitch == 0) {
    int y = py;
    for (const std::string& line : font_layout::SplitLines(text)) {
      DrawStraight(pen, px, y, line.c_str(), static_cast<int>(line.size()), nullptr);
      y += m_nLinePitch;
    }
    return;
  }
  const bool cached = HasCaches();
  cGlyphCache* half = m_lpFastFont_Half.get();
  cGlyphCache* full = m_lpFastFont_FullAdd.get();
  DDBatchBegin(1);
  if (cached) {
    DDBatchAddTexture(&half->m_SD);
    DDBatchAddTexture(&full->m_SD);
  }
  const int w = m_nCharPitch, h = m_nLinePitch;
  for (const PlacedGlyph& g : font_layout::LayoutPitched(text, w, h, lower)) {
    if (g.kind == PlacedGlyph::kLower) continue;
    if (cached && g.kind == PlacedGlyph::kHalf) {
      DDBlt(blitTarget, bx + g.x, by + g.y, w, h, &half->m_SD, half->CellX(g.b[0]), half->CellY(g.b[0]), 1);
      continue;
    }
    if (cached) {
      const char* glyph = GlyphBytes(g);
      const cGlyphCache::Entry* e = full->Find(glyph);
      if (!e && full->AddGlyph(glyph)) {
        e = &full->Glyphs().back();
        RenderOnto(&full->m_SD, {{PlacedGlyph::kFull, e->x, e->y, {g.b[0], g.b[1]}}});
      }
      if (e) {
        DDBlt(blitTarget, bx + g.x, by + g.y, w, h, &full->m_SD, e->x, e->y, 1);
        continue;
      }
    }
    const POINT at = font_layout::DirectGlyphOrigin(g, px + g.x, py + g.y, w, h);
    DrawStraight(pen, at.x, at.y, GlyphBytes(g), GlyphLength(g), nullptr);
  }
  DDBatchFlush();
}

void cFont::DrawLowerCase(DDSURFACEDATA* target, int x, int y, const char* text) {
  if (!m_bLower || m_nCharPitch <= 0 || !m_lpLowerSD) return;
  for (const PlacedGlyph& g : font_layout::LayoutPitched(text, m_nCharPitch, m_nLinePitch, true)) {
    if (g.kind != PlacedGlyph::kLower) continue;
    DDBlt(target, x + g.x, y + g.y, m_nCharPitch, m_nLinePitch, m_lpLowerSD, m_nCharPitch * (g.b[0] - 'a'), 0, 1);
  }
}

void cFont::DrawDirect3D(DDSURFACEDATA* target, int x, int y, const char* text, bool lower) {
  DDSelectMirror(&target);
  DDRedirectBackBuffer(&target);
  if (!target->lpDT) return;
  const bool cached = HasCaches();
  // Glyphs go straight onto a render target, except a colour-keyed one (a panel, a screen
  // rendered once): the font's sprite may blend their alpha as it does their colour, which would
  // leave partly transparent pixels in its opaque picture. There they are laid on the work
  // surface and blitted, which keeps the picture's alpha.
  const bool onTarget = target->lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT &&
                        (!target->lpDT->bColorKey || target == &BackBufferSD);
  if (!onTarget && !HasDirect3DPicture(&m_WorkSD)) return;
  DDSURFACEDATA* surface = onTarget ? target : &m_WorkSD;
  const int gx = onTarget ? x : 0, gy = onTarget ? y : 0;
  SIZE size = {0, 0};
  if (!onTarget) {
    size = MeasureText(text);
    DDClearForText(&m_WorkSD, 0, 0, size.cx, size.cy, m_dwTextColour);
  }
  const bool pass = !cached && BeginSpritePass(surface);
  if (cached || pass) DrawGlyphs(text, lower, {surface, nullptr, cached}, gx, gy, surface, gx, gy);
  if (pass) EndSpritePass();
  if (lower) DrawLowerCase(surface, gx, gy, text);
  if (!onTarget) DDBlt(target, x, y, size.cx, size.cy, &m_WorkSD, 0, 0, 1);
}

void cFont::DrawDirectDraw(DDSURFACEDATA* target, int x, int y, const char* text, bool lower) {
  if (!HasDirectDrawPicture(&m_WorkSD)) return;
  const SIZE size = MeasureText(text);
  DDPalFill(&m_WorkSD, 0, 0, size.cx, size.cy, 0);
  {
    cFontDC dc(&m_WorkSD, m_hFont, m_dwTextColour);
    DrawGlyphs(text, lower, {nullptr, &dc, false}, 0, 0, target, x, y);
  }
  DDBlt(target, x, y, size.cx, size.cy, &m_WorkSD, 0, 0, 1);
  if (lower) DrawLowerCase(target, x, y, text);
}

void cFont::Draw(DDSURFACEDATA* target, int x, int y, const char* text, int noLower) {
  if (!target || !text) return;
  if (RecordTextCall(target, x, y, text, this, m_bLower && !noLower)) return;
  const bool lower = m_bLower && !noLower && m_nCharPitch > 0;
  if (lpDTCon)
    DrawDirect3D(target, x, y, text, lower);
  else if (lpDDCon)
    DrawDirectDraw(target, x, y, text, lower);
}

void cFont::DrawF(DDSURFACEDATA* target, int x, int y, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  FormatIntoV(text, sizeof text, format ? format : "", args);
  va_end(args);
  Draw(target, x, y, text);
}

SIZE cFont::MeasureText(const char* text) {
  if (m_nCharPitch != 0) return GetTextExtent(this, text);
  const std::vector<std::string> lines = font_layout::SplitLines(text);
  HDC dc = nullptr;
  HGDIOBJ oldFont = nullptr;
  if (lpDTCon && m_lpD3DXFont) {
    dc = m_lpD3DXFont->GetDC();
  } else if (!lpDTCon && m_hFont) {
    dc = CreateCompatibleDC(nullptr);
    if (dc) oldFont = SelectObject(dc, m_hFont);
  }
  LONG widest = 0;
  for (const std::string& line : lines) {
    SIZE size = {0, 0};
    if (dc && GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size))
      widest = std::max(widest, size.cx);
  }
  if (oldFont) {
    SelectObject(dc, oldFont);
    DeleteDC(dc);
  }
  return {widest, static_cast<LONG>(lines.size()) * m_nLinePitch};
}

void cFont::DrawWindow(DDSURFACEDATA* target, int x, int y, int w, int h) {
  CentreBox(&x, &y, w, h);
  DDDrawWindow(target, x, y, w, h, m_lpWindowSD, m_nWindowBorder, static_cast<unsigned>(m_nBorderPal));
}

void cFont::DrawBox(DDSURFACEDATA* target, int x, int y, int w, int h, const char* text, int margin) {
  DrawBoxText(target, x, y, w, h, text, margin);
}

void cFont::DrawBoxText(DDSURFACEDATA* target, int x, int y, int w, int h, const char* text, int margin) {
  if (w == 0 || h == 0) {
    const SIZE size = MeasureText(text);
    if (w == 0) w = margin + size.cx;
    if (h == 0) h = size.cy;
  }
  CentreBox(&x, &y, w, h);
  DDDrawWindow(target, x, y, w, h, m_lpWindowSD, m_nWindowBorder, static_cast<unsigned>(m_nBorderPal));
  Draw(target, x + margin, y, text);
}

void cFont::DrawBoxF(DDSURFACEDATA* target, int x, int y, int w, int h, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  FormatIntoV(text, sizeof text, format ? format : "", args);
  va_end(args);
  DrawBoxText(target, x, y, w, h, text, 0);
}
