// The fonts on a real display in both modes: Japanese text shows glyph pixels where it is drawn
// (rendered glyphs are never compared exactly), the glyph caches fill their cells and take new
// characters once, message windows and boxes, the lower-case sheet, digit sheets, device loss
// and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "SurfacePixels.h"
#include "foundation/DialogSeam.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Font.h"
#include "game/graphics/Palette.h"
#include "game/graphics/ScreenEffects.h"

namespace {

constexpr uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00;

// Red, green and blue alike (within the device's rounding): a grey.
bool IsGrey(uint32_t p) {
  const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
  return std::abs(r - g) <= 2 && std::abs(b - g) <= 2;
}
uint32_t LowerColour(int letter) { return 0x400000u + static_cast<uint32_t>(letter) * 0x000800u + 0x10u; }

// A picture read back from a surface (red, green, blue only).
struct Picture {
  explicit Picture(DDSURFACEDATA* sd, uint32_t mask = 0xFFFFFF)
      : width(sd->nWidth), pixels((DDEndScene(), test::ReadPixels(sd, mask))) {}
  uint32_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y * width + x)); }
  // Pixels of (x, y, w, h) other than `background`.
  int Lit(int x, int y, int w, int h, uint32_t background = 0) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += At(i, j) != background ? 1 : 0;
    return n;
  }
  // The most pixels of one row of (x, y, w, h) in full white (the texts' colour), each channel
  // within `slack` of 255: a glyph's line drawn whole, not spread thin over two rows.
  int WhiteRun(int x, int y, int w, int h, int slack = 16) const {
    int most = 0;
    for (int j = y; j < y + h; ++j) {
      int n = 0;
      for (int i = x; i < x + w; ++i) {
        const uint32_t p = At(i, j);
        n += (p >> 16 & 0xFF) >= 255u - slack && (p >> 8 & 0xFF) >= 255u - slack && (p & 0xFF) >= 255u - slack;
      }
      most = std::max(most, n);
    }
    return most;
  }
  std::vector<uint32_t> Block(int x, int y, int w, int h) const {
    std::vector<uint32_t> out;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) out.push_back(At(i, j));
    return out;
  }
  int width;
  std::vector<uint32_t> pixels;
};

class FontTest : public test::DisplayTest {
 protected:
  // A display with the game palette's text colours, a 320 x 240 blue window surface (system
  // surface 0) and a lower-case sheet of 26 coloured 16 x 20 cells (system surface 1).
  void Open(bool direct3D) {
    m_bDirect3D = direct3D;
    m_Surfaces = m_System;
    m_nCount = 2;
    ASSERT_TRUE(direct3D ? OpenDirect3D() : OpenDirectDraw());
    DDSetTransmit(0xFF, 0x00, 0xFF);
    BasePalette[0] = {255, 0, 255, 0};
    BasePalette[1] = {255, 255, 255, 0};
    BasePalette[2] = {0, 255, 0, 0};
    ASSERT_TRUE(DDCreateSurface(&m_System[0], 320, 240, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&m_System[1], 26 * 16, 20, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    Fill(&m_System[0], 0, 0, 320, 240, kBlue);
    for (int k = 0; k < 26; ++k) Fill(&m_System[1], k * 16, 0, 16, 20, LowerColour(k));
    ClearScreen();
  }
  void Fill(DDSURFACEDATA* sd, int x, int y, int w, int h, uint32_t rgb) {
    DDFillRect(sd, x, y, w, h, m_bDirect3D ? 0xFF000000u | rgb : rgb);
  }
  void ClearScreen() {
    if (m_bDirect3D)
      test::ClearTarget(&BackBufferSD, 0xFF000000);
    else
      Fill(&BackBufferSD, 0, 0, 640, 480, 0);
  }
  // The font of the system data's kind: the Japanese Gothic face, 16 pixels high.
  static FONTDEF Def(int charPitch, int cache, int lowerSheet = -1) {
    FONTDEF def = {"ＭＳ ゴシック", 0, 16, charPitch, 20, 1, 0, 2, 2, lowerSheet, cache};
    return def;
  }
  // The background of a font's cache surfaces: transparent in the text's colour (Direct3D, alpha
  // 0), or the key (DirectDraw); and the picture of a cache surface, with the alpha in Direct3D
  // (the glyphs differ from the background in their alpha alone there).
  uint32_t CacheBackground(const cFont& font) const {
    return m_bDirect3D ? font.m_dwTextColour & 0xFFFFFFu : 0xFF00FFu;
  }
  Picture CachePicture(DDSURFACEDATA* sd) const { return Picture(sd, m_bDirect3D ? 0xFFFFFFFFu : 0xFFFFFFu); }

  // Text drawn uncached, cached and proportionally shows pixels in every character cell, none
  // elsewhere, and different characters differ.
  void CheckTextIsDrawn() {
    cFont pitched, cached, proportional;
    pitched.Create(Def(16, 0));
    cached.Create(Def(16, 1));
    proportional.Create(Def(0, 0));
    ASSERT_TRUE(cached.HasCaches());
    pitched.Draw(&BackBufferSD, 20, 20, "あ漢A");
    cached.Draw(&BackBufferSD, 20, 60, "あ漢A");
    proportional.Draw(&BackBufferSD, 20, 100, "あ漢A\nい");
    pitched.Draw(&BackBufferSD, 200, 20, "あ");
    pitched.Draw(&BackBufferSD, 240, 20, "い");
    // The long-vowel mark (0x815B) in every way of drawing, also with the game's 16-dot font (the
    // proportional Gothic face in 16 x 16 cells).
    pitched.Draw(&BackBufferSD, 200, 60, "ー");
    cached.Draw(&BackBufferSD, 240, 60, "ー");
    proportional.Draw(&BackBufferSD, 200, 100, "ー");
    FONTDEF gameDef = Def(16, 1);
    strcpy(gameDef.szFaceName, "ＭＳ Ｐゴシック");
    gameDef.nLinePitch = 16;
    cFont game;
    game.Create(gameDef);
    game.Draw(&BackBufferSD, 240, 100, "ー");
    gameDef.bCache = 0;
    cFont gameUncached;
    gameUncached.Create(gameDef);
    gameUncached.Draw(&BackBufferSD, 270, 100, "ー");
    Picture screen(&BackBufferSD);
    EXPECT_GT(screen.Lit(200, 59, 16, 21), 6) << "ー drawn straight";
    EXPECT_GT(screen.Lit(240, 59, 16, 21), 6) << "ー from the cache";
    EXPECT_GT(screen.Lit(200, 99, 20, 21), 6) << "ー proportional";
    EXPECT_GT(screen.Lit(240, 99, 16, 17), 6) << "ー of the game's font, cached";
    EXPECT_GT(screen.Lit(270, 99, 16, 17), 6) << "ー of the game's font";
    // Its line is one pixel high in the game's font: it keeps the text's full colour, drawn
    // straight or from a cache, as it does in DirectDraw.
    EXPECT_GE(screen.WhiteRun(200, 59, 16, 21), 8) << "ー drawn straight";
    EXPECT_GE(screen.WhiteRun(240, 59, 16, 21), 8) << "ー from the cache";
    EXPECT_GE(screen.WhiteRun(240, 99, 16, 17), 8) << "ー of the game's font, cached";
    EXPECT_GE(screen.WhiteRun(270, 99, 16, 17), 8) << "ー of the game's font";
    for (int y : {20, 60})
      for (int k = 0; k < 3; ++k) EXPECT_GT(screen.Lit(20 + 16 * k, y - 1, 16, 21), 8) << "cell " << k << " row " << y;
    EXPECT_GT(screen.Lit(20, 100, 50, 20), 20) << "first line";
    EXPECT_GT(screen.Lit(20, 120, 20, 20), 8) << "second line";
    EXPECT_EQ(0, screen.Lit(300, 0, 340, 480)) << "right of the texts";
    EXPECT_EQ(0, screen.Lit(0, 150, 300, 330)) << "below the texts";
    EXPECT_NE(screen.Block(200, 19, 16, 21), screen.Block(240, 19, 16, 21)) << "あ and い look alike";
  }

  // The caches hold their glyphs in their cells; a character outside the fixed list is added
  // once and then only drawn from its cell.
  void CheckGlyphCaches() {
    cFont font;
    font.Create(Def(16, 1));
    ASSERT_TRUE(font.HasCaches());
    cGlyphCache& half = *font.m_lpFastFont_Half;
    cGlyphCache& full = *font.m_lpFastFont_FullAdd;
    EXPECT_EQ(256, full.m_nCount);
    const uint32_t bg = CacheBackground(font);
    {
      const Picture cells = CachePicture(&half.m_SD);
      EXPECT_GT(cells.Lit(half.CellX('A'), half.CellY('A'), 16, 20, bg), 8);
      EXPECT_GT(cells.Lit(half.CellX(0xB1), half.CellY(0xB1), 16, 20, bg), 4) << "half-width katakana";
      EXPECT_EQ(0, cells.Lit(half.CellX(' '), half.CellY(' '), 16, 20, bg));
      // Glyphs are drawn a pixel up from their cell: the row above them is clear but for its last line.
      EXPECT_EQ(0, cells.Lit(0, 0, 256, 18, bg)) << "codes 0-15";
      const Picture glyphs = CachePicture(&full.m_SD);
      EXPECT_GT(glyphs.Lit(full.CellX(0), full.CellY(0), 16, 20, bg), 8) << "the first of the fixed list";
      EXPECT_EQ(0, glyphs.Lit(full.CellX(256), full.CellY(256), 16, 20, bg));
    }
    font.Draw(&BackBufferSD, 20, 20, "漢A");
    ASSERT_EQ(257, full.m_nCount);
    ASSERT_NE(nullptr, full.Find("漢"));
    EXPECT_EQ(256, full.Find("漢")->index);
    font.Draw(&BackBufferSD, 20, 60, "漢あ");
    EXPECT_EQ(257, full.m_nCount) << "drawn again, not added again";
    const Picture glyphs = CachePicture(&full.m_SD);
    EXPECT_GT(glyphs.Lit(full.CellX(256), full.CellY(256), 16, 20, bg), 8);
    Picture screen(&BackBufferSD);
    EXPECT_GT(screen.Lit(20, 19, 16, 21), 8);
    EXPECT_GT(screen.Lit(36, 19, 16, 21), 8);
    EXPECT_EQ(screen.Block(20, 19, 16, 21), screen.Block(20, 59, 16, 21)) << "the same cell blitted twice";
  }

  bool m_bDirect3D = false;
  DDSURFACEDATA m_System[2] = {};
};

TEST_F(FontTest, Direct3DTextShowsGlyphs) {
  Open(true);
  CheckTextIsDrawn();
  // A target that is no render target gets the text through the work surface.
  DDSURFACEDATA memory = {};
  ASSERT_TRUE(DDCreateSurface(&memory, 100, 40, 1, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  DDFillRect(&memory, 0, 0, 100, 40, 0xFF000000);
  cFont font;
  font.Create(Def(16, 0));
  font.Draw(&memory, 4, 4, "漢字");
  Picture picture(&memory);
  EXPECT_GT(picture.Lit(4, 3, 16, 21), 8);
  EXPECT_GT(picture.Lit(20, 3, 16, 21), 8);
  EXPECT_EQ(0, picture.Lit(40, 0, 60, 40));
  DDReleaseSurface(&memory);
}

TEST_F(FontTest, DirectDrawTextShowsGlyphs) {
  Open(false);
  CheckTextIsDrawn();
}

TEST_F(FontTest, Direct3DGlyphCaches) {
  Open(true);
  CheckGlyphCaches();
}

TEST_F(FontTest, DirectDrawGlyphCaches) {
  Open(false);
  CheckGlyphCaches();
}

TEST_F(FontTest, Direct3DTextOnAKeyedSurfaceKeepsItOpaqueAndNeverShowsTheKeyColour) {
  // A colour-keyed picture with an opaque background (a screen rendered once, a panel), text
  // drawn on it, then the picture copied opaque to the screen as such screens are: the glyphs
  // must leave its pixels opaque. Pixels they made partly transparent would show the back
  // buffer's key colour (magenta) through them.
  Open(true);
  constexpr uint32_t kOpaqueBlue = 0xFF0000FF;
  DDSURFACEDATA panel = {};
  ASSERT_TRUE(DDCreateSurface(&panel, 200, 48, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  DDFillRect(&panel, 0, 0, 200, 48, kOpaqueBlue);
  cFont uncached, cached;
  uncached.Create(Def(16, 0));
  cached.Create(Def(16, 1));
  ASSERT_TRUE(cached.HasCaches());
  ASSERT_EQ(0xFFFFFFu, cached.m_dwTextColour & 0xFFFFFFu) << "white text";
  uncached.Draw(&panel, 4, 4, "オプション");
  cached.Draw(&panel, 4, 24, "ランキング登録");
  {
    const Picture picture(&panel, 0xFF000000u);
    EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(), [](uint32_t p) { return p == 0xFF000000u; }))
        << "every pixel of the panel opaque";
  }
  DDBlt(&BackBufferSD, 100, 100, 200, 48, &panel, 0, 0, 0);
  const Picture screen(&BackBufferSD);
  int lit = 0;
  for (int y = 100; y < 148; ++y) {
    for (int x = 100; x < 300; ++x) {
      const uint32_t p = screen.At(x, y);
      if (p == (kOpaqueBlue & 0xFFFFFFu)) continue;
      ++lit;
      // White over blue: red and green alike, blue full.
      ASSERT_LE(std::abs(static_cast<int>(p >> 16 & 0xFF) - static_cast<int>(p >> 8 & 0xFF)), 2) << std::hex << p;
    }
  }
  EXPECT_GT(lit, 100) << "the texts";
  DDReleaseSurface(&panel);

  // The glyph caches (keyed, transparent around their glyphs) hold greys of the white text, and
  // text blitted from them onto black shows greys only.
  ClearScreen();
  cached.Draw(&BackBufferSD, 20, 20, "漢字Aあ");
  for (DDSURFACEDATA* cache : {&cached.m_lpFastFont_Half->m_SD, &cached.m_lpFastFont_FullAdd->m_SD}) {
    const Picture cells(cache, 0xFFFFFFFFu);
    int covered = 0;
    for (uint32_t p : cells.pixels) {
      if ((p >> 24) == 0) continue;
      ++covered;
      ASSERT_TRUE(IsGrey(p)) << std::hex << p;
    }
    EXPECT_GT(covered, 100);
  }
  const Picture text(&BackBufferSD);
  EXPECT_TRUE(std::all_of(text.pixels.begin(), text.pixels.end(), IsGrey));
  EXPECT_GT(text.Lit(20, 19, 64, 21), 20);
}

TEST_F(FontTest, CacheWithoutPitchIsReportedAndDrawsUncached) {
  Open(true);
  std::string ec = EnableErrorLog();
  cFont font;
  font.Create(Def(0, 1));
  EXPECT_FALSE(font.HasCaches());
  EXPECT_EQ("※フォントクラスで文字間が未設定！", test::ReadLines(ec).back());
  font.Draw(&BackBufferSD, 10, 10, "漢");
  EXPECT_GT(Picture(&BackBufferSD).Lit(10, 10, 20, 20), 8);
}

TEST_F(FontTest, CachesAreFilledAgainAfterDeviceLoss) {
  Open(true);
  cFont font;
  font.Create(Def(16, 1));
  font.Draw(&BackBufferSD, 0, 0, "漢");
  cGlyphCache& half = *font.m_lpFastFont_Half;
  cGlyphCache& full = *font.m_lpFastFont_FullAdd;
  DDSimulateDeviceLoss(1);
  EXPECT_EQ(0, DDPresent(60, 0, nullptr));
  ASSERT_EQ(1, DDRestoreSurface());
  EXPECT_EQ(0, half.m_SD.bLost);
  EXPECT_EQ(0, full.m_SD.bLost);
  EXPECT_EQ(257, full.m_nCount);
  {
    const uint32_t bg = CacheBackground(font);
    const Picture halfCells = CachePicture(&half.m_SD), fullCells = CachePicture(&full.m_SD);
    EXPECT_GT(halfCells.Lit(half.CellX('A'), half.CellY('A'), 16, 20, bg), 8);
    EXPECT_GT(fullCells.Lit(full.CellX(0), full.CellY(0), 16, 20, bg), 8);
    EXPECT_GT(fullCells.Lit(full.CellX(256), full.CellY(256), 16, 20, bg), 8) << "the glyph added before the loss";
  }
  ClearScreen();
  font.Draw(&BackBufferSD, 20, 20, "漢A");
  Picture screen(&BackBufferSD);
  EXPECT_GT(screen.Lit(20, 19, 16, 21), 8);
  EXPECT_GT(screen.Lit(36, 19, 16, 21), 8);
}

TEST_F(FontTest, WindowsBoxesAndTheLowerCaseSheet) {
  Open(true);
  cFont font;
  font.Create(Def(16, 0, 1));
  ASSERT_EQ(1, font.m_bLower);
  // A box sized to "ABCDE" at pitch 16 with margin 8: 88 x 20 at (20, 50), border 2 outside it.
  EXPECT_EQ(80, GetTextExtent(&font, "ABCDE").cx);
  font.DrawBoxText(&BackBufferSD, 20, 50, 0, 0, "ABCDE", 8);
  // The window surface centred horizontally: (320 / 2) - (100 / 2) = 110.
  font.DrawWindow(&BackBufferSD, cFont::kCentre, 300, 100, 40);
  // "ab" over "cd": four sheet cells at character positions 0 and 1 of both lines.
  font.Draw(&BackBufferSD, 300, 100, "ab\ncd");
  font.Draw(&BackBufferSD, 400, 100, "a", 1);
  Picture screen(&BackBufferSD);
  struct Expect {
    int x, y;
    uint32_t rgb;
  } expected[] = {
      {17, 60, 0},        {18, 60, kGreen}, {19, 60, kGreen},   {21, 60, kBlue},  {108, 60, kGreen},
      {109, 60, kGreen},  {110, 60, 0},     {30, 47, 0},        {30, 48, kGreen}, {30, 49, kGreen},
      {30, 70, kGreen},   {30, 71, kGreen}, {30, 72, 0},        {107, 320, 0},    {109, 320, kGreen},
      {110, 320, kBlue},  {209, 320, kBlue}, {210, 320, kGreen}, {212, 320, 0},
      {308, 110, LowerColour(0)}, {324, 110, LowerColour(1)}, {308, 130, LowerColour(2)},
      {324, 130, LowerColour(3)},
  };
  for (const Expect& e : expected) EXPECT_EQ(e.rgb, screen.At(e.x, e.y)) << e.x << "," << e.y;
  EXPECT_GT(screen.Lit(28, 50, 80, 20, kBlue), 8) << "the box's text";
  // With the sheet switched off for the call, "a" is drawn with the font.
  EXPECT_GT(screen.Lit(400, 100, 16, 20), 4);
  EXPECT_EQ(320, screen.Lit(400, 100, 16, 20, LowerColour(0))) << "no sheet cell";
}

TEST_F(FontTest, DigitSheetsAndNumbersDrawnFromThem) {
  Open(true);
  cFont font;
  const FONTDEF def = Def(16, 0);
  font.Create(def);
  DDSURFACEDATA sheet = {};
  DDSURFACEDEF sheetDef = {};
  sheetDef.bColorKey = 1;
  sheetDef.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  ASSERT_EQ(1, CreateDigitSheets(&sheet, &sheetDef, 1, &font, &def));
  EXPECT_EQ(160, sheet.nWidth);
  EXPECT_EQ(20, sheet.nHeight);
  {
    Picture digits(&sheet);
    for (int d = 0; d < 10; ++d) EXPECT_GT(digits.Lit(d * 16, 0, 16, 20), 4) << "digit " << d;
  }
  // 42 with four digits' room: the two cells right of the 32-pixel offset.
  DDDrawNumber(&BackBufferSD, 100, 200, 16, 20, &sheet, 0, 0, 1, 42, 4, 0);
  Picture screen(&BackBufferSD);
  EXPECT_EQ(0, screen.Lit(100, 200, 32, 20));
  EXPECT_GT(screen.Lit(132, 200, 16, 20), 4);
  EXPECT_GT(screen.Lit(148, 200, 16, 20), 4);
  EXPECT_EQ(0, screen.Lit(164, 200, 32, 20));
  DDReleaseSurface(&sheet);
}

TEST_F(FontTest, ReleasingTheDisplayReleasesTheFonts) {
  Open(false);
  cFont font;
  font.Create(Def(16, 1));
  ASSERT_TRUE(font.HasCaches());
  cScopedBoxAnswerer boxes;
  DDReleaseAll();
  EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
  EXPECT_EQ(nullptr, font.m_hFont);
  EXPECT_FALSE(font.m_lpFastFont_Half);
  EXPECT_EQ(nullptr, font.m_WorkSD.lpDD);
}

}  // namespace
