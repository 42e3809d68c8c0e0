// The blits on a real display in both modes, read back from the surfaces: copies, clipping,
// mirrored and stretched copies, the sprite batch's order and its quads kept through a batch or a
// pause inside it, glyph-sheet text, fills, the blend blits, the lens and the rotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BitmapWriter.h"
#include "DisplayFixture.h"
#include "SurfacePixels.h"
#include "foundation/FrameTiming.h"
#include "game/graphics/Batch.h"
#include "game/graphics/BlendBlit.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Fill.h"
#include "game/graphics/GlyphText.h"
#include "game/graphics/LensRotation.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Surface.h"

namespace {

using test::AsTexture;
using test::ClearTarget;
using test::kKey;
using test::kSprite;
using test::Near;

// The pixels of a surface once the device has drawn everything queued.
std::vector<uint32_t> Pixels(DDSURFACEDATA* sd, uint32_t mask = 0xFFFFFFFF) {
  // The scene is ended before the read so that the device has carried out the quads handed to it.
  // Quads still held by an open sprite batch or fill batch are not drawn by this, which the batch
  // tests rely on.
  DDEndScene();
  return test::ReadPixels(sd, mask);
}

uint32_t PixelAt(DDSURFACEDATA* sd, int x, int y, uint32_t mask = 0xFFFFFFFF) {
  // Each call reads the whole surface back, so a test that checks many pixels takes Pixels once.
  // at() turns a position past the end into an exception rather than a stray read.
  std::vector<uint32_t> pixels = Pixels(sd, mask);
  return pixels.at(static_cast<size_t>(y * sd->nWidth + x));
}

// The glyph sheet: 16 x 16 cells of 8 x 16 pixels, each cell one colour.
uint32_t CellColour(int column, int row) { return static_cast<uint32_t>(0x100000 + (row << 8) + (column << 4) + 1); }
// A pixel tells its cell: column 1, row 4 is 0x100000 + 0x400 + 0x10 + 1 = 0x100411. The red byte
// is 0x10 throughout, so no cell is black or the magenta key.
std::vector<uint32_t> GlyphSheetPixels() {
  std::vector<uint32_t> pixels(128 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 128; ++x) pixels[static_cast<size_t>(y * 128 + x)] = CellColour(x / 8, y / 16);
  return pixels;
}

// A display of either mode with the keyed sprite loaded.
class SpriteDisplayTest : public test::DisplayTest {
 protected:
  // A failed ASSERT returns from this helper alone and the calling SetUp goes on. GoogleTest then
  // skips the test body but still runs TearDown, which may meet a sprite that is still zeroed.
  void OpenWithSprite(bool direct3D) {
    ASSERT_TRUE(direct3D ? OpenDirect3D() : OpenDirectDraw());
    DDSetTransmit(0xFF, 0x00, 0xFF);
    std::string path = m_Dir.File("sprite.bmp");
    ASSERT_TRUE(test::WriteBmp24(path, 4, 3, kSprite));
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&m_Sprite, path.c_str(), 1, 32, direct3D ? 0 : 1, DTMEMORYTYPE_VIDEO_RT, 0,
                                         0, 0, 0, 0));
  }
  DDSURFACEDATA m_Sprite = {};
};

// The Direct3D side: a copy returns 1 when it draws and 0 when clipping or a zero size leaves
// nothing, and pixels are compared with their alpha. Blank hands out pointers that the fixture
// goes on owning, so a test must not release or delete them itself.
class Direct3DBlitTest : public SpriteDisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenWithSprite(true);
  }
  // The surfaces are released before the base class's TearDown, the reverse of the order in SetUp.
  void TearDown() override {
    for (DDSURFACEDATA* sd : m_Made) {
      DDReleaseSurface(sd);
      delete sd;
    }
    DDReleaseSurface(&m_Sprite);
    DisplayTest::TearDown();
  }
  // A blank surface released at the end of the test; render targets are cleared to `colour`.
  DDSURFACEDATA* Blank(int w, int h, int colourKey = 0, int memoryType = DTMEMORYTYPE_VIDEO_RT,
                       D3DCOLOR colour = 0xFF202020) {
    DDSURFACEDATA* sd = new DDSURFACEDATA();
    // The pointer is stored before the surface is created, so TearDown frees the structure even
    // when the creation fails.
    m_Made.push_back(sd);
    EXPECT_TRUE(DDCreateSurface(sd, w, h, colourKey, 0, memoryType, 0, 0));
    // A keyed surface is left as DDCreateSurface made it, since a test checks that content. A
    // system-memory one has to be filled by its test before it is read.
    if (memoryType == DTMEMORYTYPE_VIDEO_RT && !colourKey) ClearTarget(sd, colour);
    return sd;
  }
  std::vector<DDSURFACEDATA*> m_Made;
};

TEST_F(Direct3DBlitTest, CopiesAreClippedAndKeepTheKey) {
  DDSURFACEDATA* target = Blank(8, 6);
  EXPECT_EQ(0, DDBlt(target, 0, 0, 0, 3, &m_Sprite, 0, 0, 1)) << "zero width";
  EXPECT_EQ(0, DDBlt(target, 8, 0, 4, 3, &m_Sprite, 0, 0, 1)) << "right of the target";
  // One pixel left of the target: the sprite from its column 1 at x = 0.
  EXPECT_EQ(1, DDBlt(target, -1, 1, 4, 3, &m_Sprite, 0, 0, 1));
  // An opaque copy of the keyed sprite writes its transparent pixels as transparent black.
  EXPECT_EQ(1, DDBlt(target, 4, 3, 4, 3, &m_Sprite, 0, 0, 0));
  // Both copies are checked in one read. The first covers x 0 .. 2, y 1 .. 3 and shows sprite
  // pixel (x + 1, y - 1), the second x 4 .. 7, y 3 .. 5. They do not overlap, and the rest must
  // keep the clear colour.
  std::vector<uint32_t> pixels = Pixels(target);
  const std::vector<uint32_t> texture = AsTexture(kSprite);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint32_t expected = 0xFF202020;
      if (x < 3 && y >= 1 && y < 4) {
        const uint32_t s = kSprite[static_cast<size_t>((y - 1) * 4 + x + 1)];
        if (s != kKey) expected = 0xFF000000u | s;
      } else if (x >= 4 && y >= 3) {
        expected = texture[static_cast<size_t>((y - 3) * 4 + x - 4)];
      }
      EXPECT_EQ(expected, pixels[static_cast<size_t>(y * 8 + x)]) << x << "," << y;
    }
  }
}

TEST_F(Direct3DBlitTest, StretchedMirroredAndMirrorRecordCopies) {
  const std::vector<uint32_t> texture = AsTexture(kSprite);
  DDSURFACEDATA* doubled = Blank(8, 6);
  // Each texel covers 2 x 2 pixels without being filtered: pixel (5, 3) shows texel (2, 1), index
  // 3 / 2 * 4 + 5 / 2 = 6.
  EXPECT_EQ(1, DDBltStretch(doubled, 0, 0, 8, 6, &m_Sprite, 0, 0, 4, 3, 0));
  std::vector<uint32_t> pixels = Pixels(doubled);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(texture[static_cast<size_t>(y / 2 * 4 + x / 2)], pixels[static_cast<size_t>(y * 8 + x)]) << x << y;

  DDSURFACEDATA* mirrored = Blank(4, 3);
  // Source x 4 with width -4 reads columns 3, 2, 1, 0: the start is one past the first column
  // read.
  EXPECT_EQ(1, DDBltStretch(mirrored, 0, 0, 4, 3, &m_Sprite, 4, 0, -4, 3, 0));
  pixels = Pixels(mirrored);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(texture[static_cast<size_t>(y * 4 + 3 - x)], pixels[static_cast<size_t>(y * 4 + x)]) << x << y;

  // A mirror record with cells of 2 draws each cell of its owner flipped.
  std::string path = m_Dir.File("sheet.bmp");
  ASSERT_TRUE(test::WriteBmp24(path, 4, 1, {1, 2, 3, 4}));
  DDSURFACEDATA owner = {}, record = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&owner, path.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&record, 4, 1, 1, 0, DTMEMORYTYPE_VIDEO_RT, 1, 0));
  // A blit from the record takes the texels of its owner, so the record itself is never filled.
  // Columns 2 .. 3 hold 3 and 4 and come out as 4, 3; column 0 alone reads column 1, value 2. The
  // fourth pixel of the row is not drawn and keeps the clear colour.
  record.nMirrorCellW = 2;
  record.lpMirrorOwner = &owner;
  DDSURFACEDATA* row = Blank(4, 1);
  EXPECT_EQ(1, DDBlt(row, 0, 0, 2, 1, &record, 2, 0, 0));
  EXPECT_EQ(1, DDBlt(row, 2, 0, 1, 1, &record, 0, 0, 0)) << "a part of a cell: its mirror image";
  EXPECT_EQ((std::vector<uint32_t>{0xFF000004, 0xFF000003, 0xFF000002, 0xFF202020}), Pixels(row));
  DDReleaseSurface(&record);
  DDReleaseSurface(&owner);
}

TEST_F(Direct3DBlitTest, ColouredAndCircularCopies) {
  // The vertex colour green modulates: white stays green, red turns black; both reset after.
  DDSURFACEDATA* target = Blank(4, 3, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF202020);
  const int green[2] = {static_cast<int>(0xFF00FF00), D3DTOP_MODULATE};
  EXPECT_EQ(1, DDBltColored(target, 0, 0, 4, 1, &m_Sprite, 0, 1, 1, green));
  // The context is shared by the copies, so a colour left in it would tint the next one; the plain
  // copy into row 1 checks the same on the picture.
  EXPECT_EQ(0xFFFFFFFFu, lpDTCon->VertexColor);
  EXPECT_EQ(D3DTOP_MODULATE, lpDTCon->ColorOp);
  EXPECT_EQ(1, DDBlt(target, 0, 1, 4, 1, &m_Sprite, 0, 1, 1));
  std::vector<uint32_t> pixels = Pixels(target);
  EXPECT_EQ(0xFF00FF00u, pixels[2]) << "white";
  EXPECT_EQ(0xFF003400u, pixels[3]) << "0x123456";
  EXPECT_EQ(0xFFFFFFFFu, pixels[6]) << "the next copy is plain";

  // A disc of radius 2 in rows: rows 0 .. 2 of source columns 1 .. 2 around (2, 1).
  DDSURFACEDATA* disc = Blank(6, 4, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF202020);
  EXPECT_EQ(0, DDBltCircle(disc, 3, 1, 8, 8, 0, 1, &m_Sprite, 2, 1, 0)) << "radius 0";
  // The half chords for radius 2 are trunc(sqrt(3)) = 1 at dy = 1 and -1, 2 narrowed to 1 at dy =
  // 0, and 0 at dy = -2. That makes three rows of two pixels, x 2 .. 3 and y 0 .. 2.
  EXPECT_EQ(1, DDBltCircle(disc, 3, 1, 8, 8, 2, 1, &m_Sprite, 2, 1, 0));
  pixels = Pixels(disc);
  const std::vector<uint32_t> texture = AsTexture(kSprite);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 4 && y < 3;
      EXPECT_EQ(inside ? texture[static_cast<size_t>(y * 4 + x - 1)] : 0xFF202020u, pixels[static_cast<size_t>(y * 6 + x)])
          << x << "," << y;
    }
}

TEST_F(Direct3DBlitTest, CopiesIntoSystemMemoryGoPixelByPixel) {
  DDSURFACEDATA* system = Blank(4, 3, 0, DTMEMORYTYPE_SYSTEM);
  DDFillRect(system, 0, 0, 4, 3, 0x11223344);
  EXPECT_EQ(1, DDBlt(system, 0, 0, 4, 3, &m_Sprite, 0, 0, 1));
  std::vector<uint32_t> expected;
  for (uint32_t p : kSprite) expected.push_back(p == kKey ? 0x11223344u : 0xFF000000u | p);
  EXPECT_EQ(expected, Pixels(system));
  // Mirrored: the first column reads source column sx - 1.
  EXPECT_EQ(1, DDBltStretch(system, 0, 0, 4, 3, &m_Sprite, 4, 0, -4, 3, 0));
  std::vector<uint32_t> pixels = Pixels(system);
  const std::vector<uint32_t> texture = AsTexture(kSprite);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(texture[static_cast<size_t>(y * 4 + 3 - x)], pixels[static_cast<size_t>(y * 4 + x)]) << x << y;
}

TEST_F(Direct3DBlitTest, SpriteBatchDrawsInSortOrder) {
  DDSURFACEDATA* red = Blank(1, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0xFFFF0000);
  DDSURFACEDATA* green = Blank(1, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF00FF00);
  DDSURFACEDATA* blue = Blank(1, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF0000FF);
  DDSURFACEDATA* target = Blank(3, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF000000);
  // Queue: red and green at 0, blue at 1, green and red at 2, blue at 0.
  auto queue = [&] {
    DDBlt(target, 0, 0, 1, 1, red, 0, 0, 0);
    DDBlt(target, 0, 0, 1, 1, green, 0, 0, 0);
    DDBlt(target, 1, 0, 1, 1, blue, 0, 0, 0);
    DDBlt(target, 2, 0, 1, 1, green, 0, 0, 0);
    DDBlt(target, 2, 0, 1, 1, red, 0, 0, 0);
    DDBlt(target, 0, 0, 1, 1, blue, 0, 0, 0);
  };
  // `registered` lists the sources in the order they are added. In mode 1 the unregistered ones
  // are drawn first, in queue order, then the registered ones in that order. With only green
  // registered, red, blue, red and blue are drawn, then green at 0 and 2, which leaves green,
  // blue, green.
  struct Case {
    int sortMode;
    std::vector<DDSURFACEDATA*> registered;
    std::vector<uint32_t> expected;
  } cases[] = {
      {0, {green}, {0xFF0000FF, 0xFF0000FF, 0xFFFF0000}},          // queue order; nothing registers
      {1, {green}, {0xFF00FF00, 0xFF0000FF, 0xFF00FF00}},          // red, blue first, then green
      {1, {blue, green}, {0xFF00FF00, 0xFF0000FF, 0xFF00FF00}},    // red, blue, green
      {1, {green, blue}, {0xFF0000FF, 0xFF0000FF, 0xFF00FF00}},    // red, green, blue
  };
  for (const Case& c : cases) {
    ClearTarget(target, 0xFF000000);
    DDBatchBegin(c.sortMode);
    for (DDSURFACEDATA* sd : c.registered) EXPECT_EQ(c.sortMode != 0 ? 1 : 0, DDBatchAddTexture(sd));
    queue();
    // Reading the pixels ends the scene but does not flush the batch, so black here shows that the
    // quads are held back.
    EXPECT_EQ(std::vector<uint32_t>(3, 0xFF000000), Pixels(target)) << "nothing is drawn before the flush";
    EXPECT_EQ(1, DDBatchFlush());
    EXPECT_EQ(c.expected, Pixels(target)) << c.sortMode << " " << c.registered.size();
  }
  EXPECT_EQ(0, DDBatchAddTexture(red)) << "no batch open";
  EXPECT_EQ(1, DDBlt(target, 1, 0, 1, 1, red, 0, 0, 0));
  EXPECT_EQ(0xFFFF0000u, Pixels(target)[1]) << "drawn at once again";
}

// Keyed copies over one another, stretched or not, cut by the target's edge, leave the same pixels
// drawn in one batch in queue order as drawn at once: the stage draws its objects and its effects
// so.
TEST_F(Direct3DBlitTest, KeyedCopiesInABatchLeaveWhatTheyLeaveDrawnAtOnce) {
  DDSURFACEDATA* target = Blank(12, 9);
  // Later copies overlap earlier ones, so a changed order can show. The copy at (9, 7) has only 3
  // of its 4 columns and 2 of its 3 rows on the 12 x 9 target.
  const auto draw = [&] {
    DDBlt(target, 0, 0, 4, 3, &m_Sprite, 0, 0, 1);
    DDBlt(target, 2, 1, 4, 3, &m_Sprite, 0, 0, 1);
    DDBltStretch(target, 1, 2, 8, 6, &m_Sprite, 0, 0, 4, 3, 1);
    DDBlt(target, 9, 7, 4, 3, &m_Sprite, 0, 0, 1);
    DDBlt(target, 3, 3, 3, 2, &m_Sprite, 1, 1, 1);
  };
  draw();
  const std::vector<uint32_t> once = Pixels(target);
  // Without this check two untouched targets would compare equal below.
  EXPECT_NE(std::vector<uint32_t>(12 * 9, 0xFF202020), once) << "the copies draw";
  ClearTarget(target, 0xFF202020);
  DDBatchBegin(0);
  draw();
  EXPECT_EQ(1, DDBatchFlush());
  EXPECT_EQ(once, Pixels(target));
}

// What an open batch holds is never lost: a batch begun inside it draws it first, and a pause
// draws it at once, lets the scope's copies through in their order and opens the batch again
// with its sort mode and its registered sources.
TEST_F(Direct3DBlitTest, AnOpenBatchKeepsItsQuadsThroughABatchOrAPauseInsideIt) {
  DDSURFACEDATA* red = Blank(1, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0xFFFF0000);
  DDSURFACEDATA* green = Blank(1, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF00FF00);
  DDSURFACEDATA* target = Blank(3, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF000000);
  constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

  DDBatchBegin(0);
  DDBlt(target, 0, 0, 1, 1, red, 0, 0, 0);
  DDBatchBegin(0);
  // The inner batch has not been flushed yet, so the red pixel can only come from the second
  // DDBatchBegin.
  EXPECT_EQ((std::vector<uint32_t>{kRed, kBlack, kBlack}), Pixels(target)) << "drawn before the inner batch";
  DDBlt(target, 1, 0, 1, 1, green, 0, 0, 0);
  EXPECT_EQ(1, DDBatchFlush());
  EXPECT_EQ((std::vector<uint32_t>{kRed, kGreen, kBlack}), Pixels(target));

  ClearTarget(target, kBlack);
  DDBatchBegin(1);
  EXPECT_EQ(1, DDBatchAddTexture(green));
  DDBlt(target, 0, 0, 1, 1, green, 0, 0, 0);
  {
    // The pause works by scope: it begins where the object is made, and the batch opens again
    // where the object ends. It needs a name, since a temporary would end within its own
    // statement.
    const cScopedBatchPause pause;
    EXPECT_EQ((std::vector<uint32_t>{kGreen, kBlack, kBlack}), Pixels(target)) << "drawn when the pause began";
    DDBlt(target, 1, 0, 1, 1, red, 0, 0, 0);
    EXPECT_EQ((std::vector<uint32_t>{kGreen, kRed, kBlack}), Pixels(target)) << "drawn at once in the pause";
  }
  // Green before red in the queue: the sorted batch draws the unregistered red first.
  DDBlt(target, 2, 0, 1, 1, green, 0, 0, 0);
  // Both quads land on pixel 2. In queue order red would end on top; green on top after the flush
  // shows that mode 1 and the registration of green both came back.
  DDBlt(target, 2, 0, 1, 1, red, 0, 0, 0);
  EXPECT_EQ(kBlack, Pixels(target)[2]) << "queued again after the pause";
  EXPECT_EQ(1, DDBatchFlush());
  EXPECT_EQ((std::vector<uint32_t>{kGreen, kRed, kGreen}), Pixels(target));

  {
    const cScopedBatchPause nothingOpen;
    DDBlt(target, 2, 0, 1, 1, red, 0, 0, 0);
  }
  EXPECT_EQ(kRed, Pixels(target)[2]);
  EXPECT_EQ(0, DDBatchAddTexture(red)) << "a pause opens no batch that was not open";
}

TEST_F(Direct3DBlitTest, GlyphSheetTextAndTheFrameRateDisplay) {
  std::string path = m_Dir.File("font.bmp");
  ASSERT_TRUE(test::WriteBmp24(path, 128, 256, GlyphSheetPixels()));
  DDSURFACEDATA sheet = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sheet, path.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  DDSURFACEDATA* target = Blank(64, 48, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF000000);
  // Both lines begin at x 2: A at (2, 1), B at (10, 1), then 0xA6 at (2, 17) and 0xC0 at (10, 17).
  // Where char is signed these last two are negative values, and they must still find their cells.
  EXPECT_EQ(1, DDDrawText(target, 2, 1, 8, 16, &sheet, "AB\n\xA6\xC0"));
  EXPECT_EQ(1, DDDrawTextF(target, 40, 1, 8, 16, &sheet, "%d", 7));
  std::vector<uint32_t> pixels = Pixels(target);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 64 + x)] & 0xFFFFFF; };
  EXPECT_EQ(CellColour(1, 4), at(2, 1));
  EXPECT_EQ(CellColour(1, 4), at(9, 16));
  EXPECT_EQ(CellColour(2, 4), at(10, 1));
  EXPECT_EQ(CellColour(6, 0), at(2, 17)) << "half-width katakana share the sheet";
  EXPECT_EQ(CellColour(0, 8), at(10, 32));
  EXPECT_EQ(CellColour(7, 3), at(40, 1));
  EXPECT_EQ(0u, at(1, 1));
  EXPECT_EQ(0u, at(18, 1)) << "two characters on the first line";

  // The frame pacing draws its figures onto the back buffer with this text.
  ResetFrameTiming();
  // PaceFrame writes its own text with the same sheet. The pixel (3, 20) must lie in an F, byte
  // 0x46: column 6, row 4.
  ASSERT_EQ(1, PaceFrame(60, 1, &sheet));
  EXPECT_EQ(CellColour(6, 4), PixelAt(&BackBufferSD, 3, 20, 0xFFFFFF)) << "F";
  DDReleaseSurface(&sheet);
}

TEST_F(Direct3DBlitTest, FillsAreClippedAndBlendByTheirAlpha) {
  DDSURFACEDATA* target = Blank(6, 4, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF000000);
  DDFillRect(target, -2, 1, 4, 2, 0xFF336699);
  DDFillRect(target, 0, 0, 6, 4, 0x00FFFFFF);  // alpha 0 changes nothing
  // Palette entries are filled as opaque colours although their fourth byte is 0, so entry 5 comes
  // out as 0xFF123456.
  BasePalette[5] = {0x12, 0x34, 0x56, 0};
  DDPalFill(target, 5, 0, 1, 1, 5);
  // The log is on only around the one call that must report. Index 300 lies outside the 256
  // palette entries: it is logged and taken as colour 0, whose alpha 0 leaves the target
  // unchanged.
  std::string ec = EnableErrorLog();
  DDPalClear(target, 300);  // colour 0: nothing visible
  InitErrorLog(0, "");
  EXPECT_EQ("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 300", test::ReadLines(ec).back());
  // White at alpha 128 over black gives about 128 in each channel, and Near leaves room for the
  // device's rounding. Pixel (5, 3) is index 3 * 6 + 5 = 23.
  DDFillRect(target, 5, 3, 1, 1, 0x80FFFFFF);
  std::vector<uint32_t> pixels = Pixels(target);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool filled = x < 2 && y >= 1 && y < 3;
      EXPECT_EQ(filled ? 0xFF336699u : 0xFF000000u, pixels[static_cast<size_t>(y * 6 + x)]) << x << "," << y;
    }
  EXPECT_EQ(0xFF123456u, pixels[5]);
  EXPECT_TRUE(Near(0xFF808080, pixels[23]));
}

TEST_F(Direct3DBlitTest, TheFillBatchDrawsAtItsFlush) {
  DDSURFACEDATA* target = Blank(6, 4, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF000000);
  DDFillBatchBegin();
  DDFillRect(target, 2, 0, 2, 1, 0xFF00FF00);
  DDFillRect(target, 3, 3, 9, 9, 0xFF0000FF);
  EXPECT_EQ(0xFF000000u, PixelAt(target, 2, 0));
  DDFillBatchFlush();
  std::vector<uint32_t> pixels = Pixels(target);
  EXPECT_EQ(0xFF00FF00u, pixels[2] | 0xFF000000u);
  EXPECT_EQ(0xFF00FF00u, pixels[3] | 0xFF000000u);
  EXPECT_EQ(0xFF0000FFu, pixels[3 * 6 + 4] | 0xFF000000u);
}

TEST_F(Direct3DBlitTest, FillsOfKeyedAndSystemMemorySurfaces) {
  // A colour-keyed target is cleared to transparent by its transparent colour form.
  DDSURFACEDATA* keyed = Blank(4, 1, 1);
  // Blank does not clear a keyed target: its untouched pixels hold the opaque key colour, as the
  // last two expected values show. Both fill calls, by colour and by palette index, must leave a
  // wholly zero pixel.
  DDFillRect(keyed, 0, 0, 1, 1, 0);
  DDPalFill(keyed, 1, 0, 1, 1, 0);
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0xFF000000u | kKey, 0xFF000000u | kKey}), Pixels(keyed));

  // System-memory textures take the colour value itself.
  DDSURFACEDATA* system = Blank(3, 2, 0, DTMEMORYTYPE_SYSTEM);
  // Nothing is blended here: the clear that follows replaces this zero and its alpha 0x80 is
  // stored as given.
  DDFillRect(system, 0, 0, 3, 2, 0);
  DDClear(system, 0x80123456);
  EXPECT_EQ(std::vector<uint32_t>(6, 0x80123456), Pixels(system));
}

// Palette entry 3 is blue.
std::vector<PALETTEENTRY> BluePalette() {
  std::vector<PALETTEENTRY> palette(256, PALETTEENTRY{});
  palette[3] = {0, 0, 255, 0};
  return palette;
}

TEST_F(Direct3DBlitTest, TheTintQuadMixesOpaqueTexelsTowardTheColour) {
  std::vector<PALETTEENTRY> palette = BluePalette();
  // Level 1 mixes about half of blue into each opaque texel; transparent texels leave the
  // target.
  DDSURFACEDATA* target = Blank(4, 3, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF000000);
  // The index 3 + 256 selects entry 3 again, as only its low byte counts.
  EXPECT_TRUE(DDBltTint(target, 0, 0, 4, 3, &m_Sprite, 0, 0, 1, palette.data(), BlendTable, 3 + 256, 1));
  EXPECT_TRUE(DDBltTint(target, 0, 0, 4, 3, &m_Sprite, 0, 0, 1, palette.data(), BlendTable, 3, 0))
      << "level 0: nothing";
  std::vector<uint32_t> pixels = Pixels(target);
  EXPECT_EQ(0xFF000000u, pixels[0]);
  EXPECT_TRUE(Near(0xFF80007F, pixels[1])) << "red";
  EXPECT_TRUE(Near(0xFF00807F, pixels[2])) << "green";
}

TEST_F(Direct3DBlitTest, TranslucentQuadsCopyShowNothingOrHalf) {
  // Alpha 0 copies, 255 shows nothing, 128 half and half.
  DDSURFACEDATA* over = Blank(4, 3, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF0000FF);
  EXPECT_TRUE(DDBltAlpha(over, 0, 0, 2, 1, &m_Sprite, 0, 0, 1, BlendTable, 0));
  // This repeats the first copy with alpha 255, so its red texel at pixel 3 must leave the blue
  // there.
  EXPECT_TRUE(DDBltAlpha(over, 2, 0, 2, 1, &m_Sprite, 0, 0, 1, BlendTable, 255));
  EXPECT_TRUE(DDBltAlphaRect(over, 0, 1, 2, 1, &m_Sprite, 1, 0, 1, BlendTable));
  DWORD alphaOp = 0;
  lpDevice->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp);
  EXPECT_EQ(static_cast<DWORD>(D3DTOP_SELECTARG1), alphaOp) << "set back after the quad";
  std::vector<uint32_t> pixels = Pixels(over);
  EXPECT_EQ(0xFF0000FFu, pixels[0]) << "transparent texel";
  EXPECT_EQ(0xFFFF0000u, pixels[1]);
  EXPECT_EQ(0xFF0000FFu, pixels[3]);
  EXPECT_TRUE(Near(0xFF800080, pixels[4])) << "red over blue";
}

TEST_F(Direct3DBlitTest, ThePixelPathTintsAndBlendsExactly) {
  std::vector<PALETTEENTRY> palette = BluePalette();
  // A system-memory destination.
  DDSURFACEDATA* system = Blank(4, 3, 0, DTMEMORYTYPE_SYSTEM);
  DDFillRect(system, 0, 0, 4, 3, 0xFF000000);
  // The 32-bit arithmetic needs no blend table, so null is passed. Red toward blue gives 255 / 2 =
  // 127 in both channels, compared exactly here, while the quads are compared with Near.
  EXPECT_TRUE(DDBltTint(system, 0, 0, 4, 2, &m_Sprite, 0, 0, 1, palette.data(), nullptr, 3, 1));
  // Alpha 0 gives half and half on this path, while the quad path copies at 0.
  EXPECT_TRUE(DDBltAlpha(system, 0, 2, 2, 1, &m_Sprite, 1, 0, 1, nullptr, 0));
  std::vector<uint32_t> pixels = Pixels(system);
  EXPECT_EQ(0xFF000000u, pixels[0]);
  EXPECT_EQ(0xFF7F007Fu, pixels[1]);
  EXPECT_EQ(0xFF007F7Fu, pixels[2]);
  EXPECT_EQ(0xFF7F0000u, pixels[8]) << "red over black, half and half";
}

TEST_F(Direct3DBlitTest, TheLensMagnifiesADiscAndClearsAroundIt) {
  // A 9 x 9 source of distinct colours.
  std::vector<uint32_t> numbered;
  // The channels are i, 2i and 3i; 81 * 3 = 243 fits in a byte, so no carry mixes them and the 81
  // colours all differ.
  for (uint32_t i = 1; i <= 81; ++i) numbered.push_back(i * 0x010203);
  std::string path = m_Dir.File("numbered.bmp");
  ASSERT_TRUE(test::WriteBmp24(path, 9, 9, numbered));
  DDSURFACEDATA source = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&source, path.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));

  DDSURFACEDATA* target = Blank(9, 9, 0, DTMEMORYTYPE_VIDEO_RT, 0xFF111111);
  EXPECT_FALSE(DDBltLens(target, 4, 4, 0, 0, &source, 4, 4, 1, 1)) << "radius 0";
  EXPECT_TRUE(DDBltLens(target, 4, 4, 3, 0, &source, 4, 4, 1, 1));
  std::vector<uint32_t> pixels = Pixels(target);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 9 + x)]; };
  // With depth 0 the disc inside the rim shows a single source pixel, (4, 4), index 4 * 9 + 4 =
  // 40.
  EXPECT_EQ(0xFF000000u | numbered[40], at(5, 5)) << "the centre's pixel";
  EXPECT_EQ(0xFF000000u | numbered[4 * 9 + 1], at(1, 4)) << "the rim";
  // (1, 1) lies in the bounding square, but its squared distance 9 + 9 = 18 is beyond the 9 of the
  // rim. (0, 0) lies outside the square and keeps its colour.
  EXPECT_EQ(0u, at(1, 1)) << "cleared outside the disc";
  EXPECT_EQ(0xFF111111u, at(0, 0));
  DDReleaseSurface(&source);
}

TEST_F(Direct3DBlitTest, RotationByZeroPlacesThePivotAlikeOnBothPaths) {
  // Both targets start at zero, so the whole pictures can be compared, skipped pixels included.
  DDSURFACEDATA* quad = Blank(8, 8, 0, DTMEMORYTYPE_VIDEO_RT, 0);
  DDSURFACEDATA* system = Blank(8, 8, 0, DTMEMORYTYPE_SYSTEM);
  DDClear(system, 0);
  EXPECT_TRUE(DDBltEffect(quad, 4, 4, 4, 3, 2, 1, 0, &m_Sprite, 0, 0, 1));
  EXPECT_TRUE(DDBltEffect(system, 4, 4, 4, 3, 2, 1, 0, &m_Sprite, 0, 0, 1));
  std::vector<uint32_t> pixels = Pixels(quad);
  EXPECT_EQ(pixels, Pixels(system));
  EXPECT_EQ(0xFFFF0000u, pixels[3 * 8 + 3]) << "sprite (1, 0) at (4 - 2 + 1, 4 - 1)";
}

TEST_F(Direct3DBlitTest, AQuarterTurnOnThePixelPathPutsRightOfThePivotBelowIt) {
  DDSURFACEDATA* system = Blank(8, 8, 0, DTMEMORYTYPE_SYSTEM);
  DDClear(system, 0);
  EXPECT_TRUE(DDBltEffect(system, 4, 4, 4, 3, 2, 1, 90, &m_Sprite, 0, 0, 1));
  std::vector<uint32_t> pixels = Pixels(system);
  EXPECT_EQ(0xFF000000u | kSprite[1 * 4 + 3], pixels[5 * 8 + 4]);
  EXPECT_EQ(0xFF000000u | kSprite[1 * 4 + 2], pixels[4 * 8 + 4]) << "the pivot";
  EXPECT_EQ(0xFF000000u | kSprite[0 * 4 + 2], pixels[4 * 8 + 5]) << "above the pivot lands right of it";
}

// Only DirectDraw reads blend tables, and only a whole one: a file of any other length is refused
// with a report-log line and the table read before stays.
TEST_F(Direct3DBlitTest, BlendTablesAreReadOnlyInDirectDrawAndOnlyWhole) {
  std::string path = m_Dir.File("hbt00.dat");
  std::vector<uint8_t> whole(kBlendTableBytes);
  // The pattern starts with 3, so its first byte already differs from the initial ones of `table`
  // and from the 0xEE of the refused files.
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<uint8_t>(i * 7 + 3);
  ASSERT_TRUE(test::WriteFileBytes(path, whole));
  std::vector<BYTE> table(kBlendTableBytes, 1);
  // The sprite is released before DDReleaseAll, after which the table is read as in DirectDraw
  // mode.
  DDReleaseSurface(&m_Sprite);
  EXPECT_TRUE(LoadBlendTable(table.data(), path.c_str()));
  EXPECT_EQ(1, table[0]) << "Direct3D reads nothing";
  DDReleaseAll();
  EXPECT_TRUE(LoadBlendTable(table.data(), path.c_str()));
  EXPECT_EQ(whole, table);

  struct Case {
    const char* what;
    size_t size;
    const char* logged;
  };
  // One byte past the limit is enough to refuse the longer file, so its line names the limit and
  // not the real length.
  const Case cases[] = {{"empty", 0, "0 bytes"},
                        {"cut", 10, "10 bytes"},
                        {"one byte short", kBlendTableBytes - 1, "65535 bytes"},
                        {"one byte more", kBlendTableBytes + 1, "more than 65536 bytes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cut = m_Dir.File("cut.dat");
    ASSERT_TRUE(test::WriteFileBytes(cut, std::vector<uint8_t>(c.size, 0xEE)));
    EXPECT_FALSE(LoadBlendTable(table.data(), cut.c_str()));
    // The whole table is compared, so a partly copied file would show even though the call
    // returned false.
    EXPECT_EQ(whole, table) << "the previous table is kept";
    const std::vector<std::string> lines = test::ReadLines(m_Report);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string::npos, lines.back().find(cut + " refused: " + c.logged)) << lines.back();
  }
  EXPECT_FALSE(LoadBlendTable(table.data(), m_Dir.File("missing.dat").c_str()));
  EXPECT_EQ(whole, table);
}

// The DirectDraw side: a copy returns DD_OK, which is 0, on success, where the Direct3D side
// returns 1. Pixels are compared without their top byte, and no scene is ended before the read.
class DirectDrawBlitTest : public SpriteDisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenWithSprite(false);
    // This is set before the target is created: the clipping test expects a fresh target, not
    // cleared by the test, to show this grey. DDPalClear with index 0 gives the same colour again
    // in tests that draw twice.
    BasePalette[0] = {0x20, 0x20, 0x20, 0};
    ASSERT_TRUE(DDCreateSurface(&m_Target, 8, 6, 0, 1, 0, 0, 0));
  }
  void TearDown() override {
    DDReleaseSurface(&m_Sprite);
    DDReleaseSurface(&m_Target);
    DisplayTest::TearDown();
  }
  std::vector<uint32_t> Target() { return test::ReadPixels(&m_Target, 0xFFFFFF); }
  uint32_t At(int x, int y) { return Target().at(static_cast<size_t>(y * 8 + x)); }
  DDSURFACEDATA m_Target = {};
};

TEST_F(DirectDrawBlitTest, CopiesAreClippedAndKeepTheKey) {
  EXPECT_EQ(DD_OK, DDBlt(&m_Target, -1, 1, 4, 3, &m_Sprite, 0, 0, 1));
  std::vector<uint32_t> pixels = Target();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      uint32_t expected = 0x202020;
      if (x < 3 && y >= 1 && y < 4) {
        const uint32_t s = kSprite[static_cast<size_t>((y - 1) * 4 + x + 1)];
        if (s != kKey) expected = s;
      }
      EXPECT_EQ(expected, pixels[static_cast<size_t>(y * 8 + x)]) << x << "," << y;
    }
}

TEST_F(DirectDrawBlitTest, StretchedCopies) {
  // An opaque copy keeps the key colour as a plain pixel, so the sprite's file values are expected
  // unchanged.
  EXPECT_EQ(DD_OK, DDBltStretch(&m_Target, 0, 0, 8, 6, &m_Sprite, 0, 0, 4, 3, 0));
  std::vector<uint32_t> pixels = Target();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(kSprite[static_cast<size_t>(y / 2 * 4 + x / 2)], pixels[static_cast<size_t>(y * 8 + x)]) << x << y;
}

TEST_F(DirectDrawBlitTest, FillsAreClipped) {
  DDPalClear(&m_Target, 0);
  BasePalette[7] = {1, 2, 3, 0};
  // Columns -3 .. 1 and rows 4 .. 12 leave x 0 .. 1 and y 4 .. 5. The next fill asks for rows -1
  // .. 0 and columns 7 .. 10 and leaves the single pixel (7, 0).
  DDPalFill(&m_Target, -3, 4, 5, 9, 7);
  DDFillRect(&m_Target, 7, -1, 4, 2, 0x445566);
  std::vector<uint32_t> pixels = Target();
  EXPECT_EQ(0x010203u, pixels[5 * 8 + 1]);
  EXPECT_EQ(0x202020u, pixels[5 * 8 + 2]) << "the palette fill ends at x 2";
  EXPECT_EQ(0x445566u, pixels[7]);
  EXPECT_NE(0x445566u, pixels[8 + 7]) << "only row 0";
}

TEST_F(DirectDrawBlitTest, WithoutBatchesCopiesAreDrawnAtOnce) {
  DDBatchBegin(1);
  EXPECT_EQ(0, DDBatchAddTexture(&m_Sprite));
  DDPalClear(&m_Target, 0);
  // Sprite pixel (1, 0) is red. It is on the target before the flush, which returns 0 because no
  // batch was opened.
  DDBlt(&m_Target, 0, 0, 1, 1, &m_Sprite, 1, 0, 0);
  EXPECT_EQ(0xFF0000u, At(0, 0));
  EXPECT_EQ(0, DDBatchFlush());
}

TEST_F(DirectDrawBlitTest, TintAndTranslucencyOnLockedPixels) {
  std::vector<PALETTEENTRY> palette = BluePalette();
  EXPECT_TRUE(DDBltTint(&m_Target, 0, 0, 4, 3, &m_Sprite, 0, 0, 1, palette.data(), BlendTable, 3, 2));
  EXPECT_EQ(0x202020u, At(0, 0)) << "the transparent value";
  // Each step halves the way to blue: red goes 255, 127, 63 = 0x3F and blue 0, 127, 191 = 0xBF.
  EXPECT_EQ(0x3F00BFu, At(1, 0)) << "red, two steps toward blue";
  DDPalClear(&m_Target, 0);
  // The alpha 0 passed here does not make a plain copy as it does with Direct3D quads: red becomes
  // (255 + 32) / 2 = 143 = 0x8F.
  EXPECT_TRUE(DDBltAlpha(&m_Target, 0, 0, 4, 3, &m_Sprite, 0, 0, 1, BlendTable, 0));
  EXPECT_EQ(0x202020u, At(0, 0));
  EXPECT_EQ(0x8F1010u, At(1, 0)) << "red over grey, half and half";
}

TEST_F(DirectDrawBlitTest, LensAndQuarterTurnOnLockedPixels) {
  DDPalClear(&m_Target, 0);
  // Transparency and clearing are both passed as 0, yet the key texel at the centre is skipped.
  // The rim pixel (4, 2) is two right of the centre and reads sprite (1 + 2, 1).
  EXPECT_TRUE(DDBltLens(&m_Target, 2, 2, 2, 0, &m_Sprite, 1, 1, 0, 0));
  EXPECT_EQ(0x202020u, At(2, 2)) << "the centre sample is the transparent value";
  EXPECT_EQ(kSprite[1 * 4 + 3], At(4, 2)) << "the rim samples itself";

  DDPalClear(&m_Target, 0);
  EXPECT_TRUE(DDBltEffect(&m_Target, 4, 4, 4, 3, 2, 1, 90, &m_Sprite, 0, 0, 1));
  EXPECT_EQ(kSprite[1 * 4 + 3], At(4, 5));
  EXPECT_EQ(kSprite[0 * 4 + 2], At(5, 4));
}

TEST_F(DirectDrawBlitTest, GlyphTextDrawsThroughDDBltAndGivesZero) {
  std::string path = m_Dir.File("font.bmp");
  ASSERT_TRUE(test::WriteBmp24(path, 128, 256, GlyphSheetPixels()));
  DDSURFACEDATA sheet = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sheet, path.c_str(), 1, 32, 1, 0, 0, 0, 0, 0, 0));
  DDSURFACEDATA page = {};
  ASSERT_TRUE(DDCreateSurface(&page, 32, 32, 0, 1, 0, 0, 0));
  // B starts the second line at (0, 16), so pixel (7, 16) is the last one in the top row of its
  // cell.
  EXPECT_EQ(0, DDDrawText(&page, 0, 0, 8, 16, &sheet, "A\nB"));
  std::vector<uint32_t> pixels = test::ReadPixels(&page, 0xFFFFFF);
  EXPECT_EQ(CellColour(1, 4), pixels[0]);
  EXPECT_EQ(CellColour(2, 4), pixels[16 * 32 + 7]);
  DDReleaseSurface(&page);
  DDReleaseSurface(&sheet);
}

}  // namespace
