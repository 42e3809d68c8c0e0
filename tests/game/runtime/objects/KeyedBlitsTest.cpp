// The runs of colour-keyed blits the effects and the pictures draw, on the bench's display in
// both modes and read back: leaving out a blit that a later one of the run repeats draws the
// pixels that every blit of the run draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "TestSupport.h"
#include "game/graphics/BitmapWriter.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Surface.h"
#include "game/graphics/SurfacePixels.h"
#include "game/runtime/objects/KeyedBlits.h"

namespace {

using bench::BenchDisplay;

class KeyedBlitsTest : public ::testing::TestWithParam<BenchDisplay> {
 protected:
  void SetUp() override {
    m_pBench = std::make_unique<bench::cPlayBench>(m_Project, GetParam());
    ASSERT_TRUE(m_pBench->Open()) << m_pBench->Failure();
  }
  void TearDown() override { m_pBench.reset(); }

  bench::cFixtureProject m_Project;
  std::unique_ptr<bench::cPlayBench> m_pBench;
};

// A sheet of two 8 x 8 cells as a picture or an effect file gives it: the transparent colour
// in a frame round each cell, opaque colours inside, and, when `alpha` is not 255, the cells'
// middle rows with that alpha in the file's fourth byte (a 32-bit file; a 24-bit one otherwise).
bool WriteSheet(const std::string& path, uint32_t alpha) {
  std::vector<uint32_t> pixels(16 * 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int cx = x % 8;
      uint32_t p = 0xFF00FF;
      if (cx > 0 && cx < 7 && y > 0 && y < 7) p = x < 8 ? 0x20C040u + static_cast<uint32_t>(y) : 0x4060E0u;
      if (p != 0xFF00FF && (y == 3 || y == 4)) p |= alpha << 24;
      else p |= 0xFF000000u;
      pixels[static_cast<size_t>(y * 16 + x)] = p;
    }
  }
  return alpha == 255 ? test::WriteBmp24(path, 16, 8, pixels) : test::WriteBmp32(path, 16, 8, pixels);
}

cKeyedBlit Cell(DDSURFACEDATA* sheet, int cell, int x, int y, int size) {
  cKeyedBlit b;
  b.source = sheet;
  b.x = x;
  b.y = y;
  b.width = b.height = size;
  b.sourceX = 8 * cell;
  b.sourceW = b.sourceH = 8;
  b.stretch = size != 8;
  return b;
}

TEST_P(KeyedBlitsTest, ARunDrawsWhatEveryBlitOfItDraws) {
  test::TempDir dir;
  DDSURFACEDATA target = {};
  ASSERT_TRUE(DDCreateSurface(&target, 48, 48, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  const auto picture = [&target](const std::vector<cKeyedBlit>& run, bool leaveOut) {
    DDPalFill(&target, 0, 0, 48, 48, 16);
    std::vector<cKeyedBlit> blits = run;
    if (leaveOut)
      DrawKeyedBlits(&target, blits);
    else
      for (const cKeyedBlit& blit : blits) DrawKeyedBlit(&target, blit);
    DDEndScene();
    return test::ReadPixels(&target, 0xFFFFFF);
  };
  for (const uint32_t alpha : {255u, 128u, 0u}) {
    const std::string path = dir.File("sheet" + std::to_string(alpha) + ".bmp");
    ASSERT_TRUE(WriteSheet(path, alpha));
    DDSURFACEDATA sheet = {};
    ASSERT_TRUE(DDCheckResult(DDCreateSurfaceFromFile(&sheet, path.c_str(), 1, g_DDDisplay.nBpp, 0, 0, 0, 0, 0, 0, 0)));
    const cKeyedBlit a = Cell(&sheet, 0, 4, 4, 8), b = Cell(&sheet, 1, 6, 6, 8), big = Cell(&sheet, 0, 10, 10, 24),
                     other = Cell(&sheet, 1, 14, 12, 16);
    const std::vector<std::vector<cKeyedBlit>> runs = {
        {a, a}, {a, b, a}, {big, big, big}, {big, other, big, a, other}, {b, a, big, a, b}};
    // Drawn as the stage draws them, then with a translucent vertex colour whose alpha counts.
    for (const bool translucentVertex : {false, true}) {
      if (translucentVertex) {
        DDSetVertexColor(0x80FFFFFF);
        DDSetAlphaOp(D3DTOP_MODULATE);
      }
      // Only Direct3D draws a file's own alpha or the vertex colour's; the other copies are left out.
      EXPECT_EQ((alpha != 128 && !translucentVertex) || GetParam() == BenchDisplay::DirectDraw,
                DDKeyedCopyIsWhole(&sheet))
          << alpha << " " << translucentVertex;
      for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE("alpha " + std::to_string(alpha) + (translucentVertex ? ", translucent vertex" : "") + ", run " +
                     std::to_string(r));
        const std::vector<uint32_t> all = picture(runs[r], false);
        ASSERT_EQ(48u * 48u, all.size());
        EXPECT_EQ(all, picture(runs[r], true));
      }
      DDResetVertexColor();
      DDResetAlphaOp();
    }
    DDReleaseSurface(&sheet);
  }
  DDReleaseSurface(&target);
}

INSTANTIATE_TEST_SUITE_P(Displays, KeyedBlitsTest, ::testing::Values(BenchDisplay::Direct3D, BenchDisplay::DirectDraw));

}  // namespace
