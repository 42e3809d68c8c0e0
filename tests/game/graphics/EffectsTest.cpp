// The palette-free colour operations, the fades, the mosaic and the blur and the screen effects
// on a real display in both modes, read back from the surfaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "SurfacePixels.h"
#include "game/graphics/ColourWash.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Filter.h"
#include "game/graphics/Palette.h"
#include "game/graphics/PaletteEffects.h"
#include "game/graphics/ScreenEffects.h"

namespace {

using test::Near;

uint32_t At(DDSURFACEDATA* sd, int x, int y) {
  DDEndScene();
  return test::ReadPixels(sd, 0xFFFFFF).at(static_cast<size_t>(y * sd->nWidth + x));
}

class EffectsTest : public test::DisplayTest {
 protected:
  void TearDown() override {
    for (DDSURFACEDATA* sd : m_Made) {
      DDReleaseSurface(sd);
      delete sd;
    }
    DisplayTest::TearDown();
  }
  DDSURFACEDATA* Surface(int w, int h, int memoryType, int memoryKind = 0) {
    DDSURFACEDATA* sd = new DDSURFACEDATA();
    m_Made.push_back(sd);
    EXPECT_TRUE(DDCreateSurface(sd, w, h, 0, memoryKind, memoryType, 0, 0));
    return sd;
  }
  void Fill(DDSURFACEDATA* sd, uint32_t rgb) {
    DDFillRect(sd, 0, 0, sd->nWidth, sd->nHeight, lpDTCon ? 0xFF000000u | rgb : rgb);
  }
  static std::vector<int> Ends(int zeros) {
    std::vector<int> v(static_cast<size_t>(zeros), 0);
    v.push_back(1);
    return v;
  }
  std::vector<DDSURFACEDATA*> m_Made;
};

TEST_F(EffectsTest, DirectDrawFadesFromTheSnapshot) {
  ASSERT_TRUE(OpenDirectDraw());
  std::string ec = EnableErrorLog();
  Fill(&DDWorkSD, 0x102030);
  EXPECT_EQ(1, DDFade_UnPal(&BackBufferSD, 128, 200, 100, 50, &DDWorkSD));
  EXPECT_EQ(0x6C4231u, At(&BackBufferSD, 5, 5));
  // A source smaller than the destination only changes its own area.
  DDSURFACEDATA* small = Surface(10, 10, 0, 1);
  Fill(small, 0x00FF00);
  EXPECT_EQ(1, DDFade_UnPal(&BackBufferSD, 256, 0, 0, 0, small));
  EXPECT_EQ(0x00FF00u, At(&BackBufferSD, 5, 5));
  EXPECT_EQ(0x6C4231u, At(&BackBufferSD, 20, 20));
  // The wash belongs to Direct3D.
  EXPECT_EQ(1, DDChangeColorRect(&BackBufferSD, 0, 0, 640, 480, 0, 255, 0, 0));
  EXPECT_EQ(0u, test::ReadLines(ec).back().find("DDrawでは DDChangeColor("));

  // Fade-out, step 10: nine frames on the way, the tenth reports the end; the picture goes from
  // the snapshot taken on the first frame to black.
  Fill(&BackBufferSD, 0x808080);
  std::vector<int> results;
  for (int i = 0; i < 10; ++i) {
    results.push_back(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 10.0, BasePalette, 0));
    if (i == 0) {
      EXPECT_EQ(0x808080u, At(&BackBufferSD, 100, 100));
    } else if (i == 8) {
      EXPECT_EQ(0x161616u, At(&BackBufferSD, 100, 100));  // sin(10) x 256 = 44
    }
  }
  EXPECT_EQ(Ends(9), results);
  EXPECT_EQ(0u, At(&BackBufferSD, 100, 100));
  // Fade-in, step 30, from a new picture: black, 31, 55, then the picture and the end.
  Fill(&BackBufferSD, 0x404040);
  const uint32_t steps[] = {0x000000, 0x1F1F1F, 0x373737, 0x404040};
  results.clear();
  for (uint32_t expected : steps) {
    results.push_back(DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, 30.0, BasePalette, 0));
    EXPECT_EQ(expected, At(&BackBufferSD, 100, 100));
  }
  EXPECT_EQ(Ends(3), results);
  // A reset jumps to the end at once.
  EXPECT_EQ(1, DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 10.0, BasePalette, 1));
  EXPECT_EQ(0u, At(&BackBufferSD, 100, 100));
}

TEST_F(EffectsTest, Direct3DWashesAndFades) {
  ASSERT_TRUE(OpenDirect3D());
  std::string ec = EnableErrorLog();
  EXPECT_EQ(1, DDFade_UnPal(&BackBufferSD, 128, 0, 0, 0, &WorkSD));
  EXPECT_EQ("D3DではDDFade_UnPalは未対応", test::ReadLines(ec).back());
  // The rectangle does not limit the wash: the whole back buffer takes the colour.
  test::ClearTarget(&BackBufferSD, 0xFF0000FF);
  EXPECT_EQ(1, DDChangeColorRect(&BackBufferSD, 100, 100, 10, 10, 0, 255, 0, 0));
  EXPECT_EQ(0xFF0000u, At(&BackBufferSD, 0, 0));
  EXPECT_EQ(0xFF0000u, At(&BackBufferSD, 639, 479));
  // Half transparency over blue; 255 leaves the picture.
  test::ClearTarget(&BackBufferSD, 0xFF0000FF);
  DDChangeColorRect(&BackBufferSD, 0, 0, 640, 480, 128, 255, 0, 0);
  EXPECT_TRUE(Near(0x7F0080, At(&BackBufferSD, 320, 240)));
  DDChangeColorRect(&BackBufferSD, 0, 0, 640, 480, 255, 0, 255, 0);
  EXPECT_TRUE(Near(0x7F0080, At(&BackBufferSD, 320, 240)));
  // A source with a texture is modulated by the colour.
  DDSURFACEDATA* white = Surface(8, 8, DTMEMORYTYPE_VIDEO_RT);
  DDSURFACEDATA* target = Surface(8, 8, DTMEMORYTYPE_VIDEO_RT);
  test::ClearTarget(white, 0xFFFFFFFF);
  test::ClearTarget(target, 0xFF000000);
  DDChangeColor(target, 0, 0, 8, 8, white, 0, 255, 128, 0);
  EXPECT_TRUE(Near(0xFF8000, At(target, 7, 7)));

  // Fade-out, step 10: a black quad growing opaque over the back buffer.
  test::ClearTarget(&BackBufferSD, 0xFF808080);
  std::vector<int> results;
  for (int i = 0; i < 10; ++i) {
    results.push_back(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 10.0, BasePalette, 0));
    if (i == 0) {
      EXPECT_EQ(0x808080u, At(&BackBufferSD, 5, 5)) << "the full picture first";
    }
  }
  EXPECT_EQ(Ends(9), results);
  EXPECT_EQ(0u, At(&BackBufferSD, 5, 5));
  // Completed, the fade starts over from the full picture.
  test::ClearTarget(&BackBufferSD, 0xFF808080);
  EXPECT_EQ(0, DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 10.0, BasePalette, 0));
  EXPECT_EQ(0x808080u, At(&BackBufferSD, 5, 5));
}

// The mosaic and the blur through locked surfaces of each mode: averages of 2 x 2 cells, the
// blur's 2 x 2 box at the bottom-right pixel.
void CheckFilters(DDSURFACEDATA* src, DDSURFACEDATA* dst, uint32_t opaque) {
  ASSERT_TRUE(test::WritePixels(src, {opaque | 0x000010, opaque | 0x000020, opaque | 0x100000, opaque | 0x200000,
                                      opaque | 0x000030, opaque | 0x000044, opaque | 0x300000, opaque | 0x440000,
                                      opaque | 0x001000, opaque | 0x002000, opaque | 0x000000, opaque | 0x000000,
                                      opaque | 0x003000, opaque | 0x004400, opaque | 0x000000, opaque | 0x000000}));
  EXPECT_TRUE(DDMosaic(dst, 0, 0, 4, 4, 2, src, 0, 0, 0));
  EXPECT_EQ(0x000029u, At(dst, 1, 0));
  EXPECT_EQ(0x290000u, At(dst, 3, 1));
  EXPECT_EQ(0x002900u, At(dst, 0, 3));
  EXPECT_EQ(0u, At(dst, 2, 2));
  EXPECT_TRUE(DDBlur(dst, 0, 0, 2, 2, 1, 1, src, 0, 0, 0));
  EXPECT_EQ(0x000010u, At(dst, 0, 0));
  EXPECT_EQ(0x000029u, At(dst, 1, 1));
  EXPECT_TRUE(DDBlur(dst, 0, 0, 2, 2, 0, 1, src, 0, 0, 0)) << "no reach";
}

TEST_F(EffectsTest, DirectDrawMosaicAndBlur) {
  ASSERT_TRUE(OpenDirectDraw());
  CheckFilters(Surface(4, 4, 0, 1), Surface(4, 4, 0, 1), 0);
}

TEST_F(EffectsTest, Direct3DMosaicAndBlur) {
  ASSERT_TRUE(OpenDirect3D());
  CheckFilters(Surface(4, 4, DTMEMORYTYPE_SYSTEM), Surface(4, 4, DTMEMORYTYPE_VIDEO_RT), 0xFF000000);
}

TEST_F(EffectsTest, FramesShiftsAndSqueezesThroughTheBlits) {
  ASSERT_TRUE(OpenDirect3D());
  BasePalette[2] = {0, 255, 0, 0};
  test::ClearTarget(&BackBufferSD, 0xFF000000);
  // A frame 2 pixels thick around (10, 10, 20, 10).
  DDDrawFrame(&BackBufferSD, 10, 10, 20, 10, 2, 2);
  EXPECT_EQ(0x00FF00u, At(&BackBufferSD, 10, 10));
  EXPECT_EQ(0x00FF00u, At(&BackBufferSD, 29, 19));
  EXPECT_EQ(0u, At(&BackBufferSD, 12, 12));
  EXPECT_EQ(0u, At(&BackBufferSD, 30, 10));
  // A source of four coloured columns, shifted in bands of 2 columns by 1 pixel.
  DDSURFACEDATA* src = Surface(4, 4, DTMEMORYTYPE_VIDEO_RT);
  DDSURFACEDATA* dst = Surface(8, 8, DTMEMORYTYPE_VIDEO_RT);
  std::vector<uint32_t> columns;
  for (int y = 0; y < 4; ++y)
    for (uint32_t c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}) columns.push_back(c);
  test::ClearTarget(src, 0xFF000000);
  ASSERT_TRUE(test::WritePixels(src, columns));
  test::ClearTarget(dst, 0xFF000000);
  DDShiftEffect(dst, 2, 2, 4, 4, 2, 1, src, 0, 0, 0, 1);
  EXPECT_EQ(0xFF0000u, At(dst, 2, 3)) << "band 0 down";
  EXPECT_EQ(0u, At(dst, 2, 2));
  EXPECT_EQ(0x0000FFu, At(dst, 4, 1)) << "band 1 up";
  EXPECT_EQ(0u, At(dst, 4, 5));
  // The squeeze at counter 1 puts the whole source into the area inset by one column.
  test::ClearTarget(dst, 0xFF000000);
  EXPECT_EQ(1, DDInterleave(dst, 0, 0, 8, 4, src, 0, 0, src, 0, 0, 4, 4, 0, 1, 0));
  EXPECT_EQ(0u, At(dst, 0, 0));
  EXPECT_EQ(0xFF0000u, At(dst, 1, 0));
  EXPECT_EQ(0xFFFFFFu, At(dst, 6, 0));
  EXPECT_EQ(0u, At(dst, 7, 0));
  EXPECT_EQ(2, DDInterleave(dst, 0, 0, 8, 4, src, 0, 0, src, 0, 0, 4, 4, 0, 1, 3)) << "mode 3: mode - 1";
  // The quarters pushed one pixel apart.
  test::ClearTarget(dst, 0xFF000000);
  DDBltQuarters(dst, 2, 2, 4, 4, src, 0, 0, 1, 0);
  EXPECT_EQ(0xFF0000u, At(dst, 1, 1));
  EXPECT_EQ(0x0000FFu, At(dst, 5, 1));
  EXPECT_EQ(0u, At(dst, 3, 1));
}

}  // namespace
