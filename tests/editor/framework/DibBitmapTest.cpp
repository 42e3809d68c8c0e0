// The editor's DIB bitmaps: the 256-colour palette's fixed ends, transparency resolved at load,
// files the loader refuses, and mirrored cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "editor/framework/DibBitmap.h"
#include "foundation/DialogSeam.h"

namespace {

// A BMP file with the two headers as given, a colour table of `colours` entries and `rowBytes`
// bytes per row for each of `rows` stored rows (bottom row first).
std::vector<uint8_t> BmpFile(int width, int height, int bpp, uint32_t compression, int colours,
                             const std::vector<std::vector<uint8_t>>& rows) {
  test::Bytes pixels;
  for (const auto& row : rows) pixels.Raw(row.data(), row.size());
  const uint32_t offset = 54 + static_cast<uint32_t>(colours) * 4;
  test::Bytes b;
  b.U8('B').U8('M').U32(offset + static_cast<uint32_t>(pixels.Size())).U32(0).U32(offset);
  b.U32(40).I32(width).I32(height).U16(1).U16(static_cast<uint16_t>(bpp)).U32(compression);
  b.U32(static_cast<uint32_t>(pixels.Size())).I32(0).I32(0).U32(static_cast<uint32_t>(colours)).U32(0);
  for (int i = 0; i < colours; ++i) b.U8(static_cast<uint8_t>(i)).U8(static_cast<uint8_t>(255 - i)).U8(7).U8(0);
  b.Append(pixels);
  return b.Data();
}

// A 24-bit row of pixels given as blue, green, red, padded to four bytes.
std::vector<uint8_t> Row24(const std::vector<uint32_t>& bgr) {
  std::vector<uint8_t> row;
  for (uint32_t p : bgr) {
    row.push_back(static_cast<uint8_t>(p >> 16));
    row.push_back(static_cast<uint8_t>(p >> 8));
    row.push_back(static_cast<uint8_t>(p));
  }
  while (row.size() % 4) row.push_back(0);
  return row;
}

uint32_t PixelAt(const cDibBitmap& b, int x, int y, bool mask = false) {
  GdiFlush();
  const int bytes = b.BitsPerPixel() / 8;
  const uint8_t* p = (mask ? b.MaskRow(y) : b.Row(y)) + x * bytes;
  return bytes == 1 ? p[0] : (p[0] << 16) | (p[1] << 8) | p[2];
}

class DibBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 256; ++i) g_GdiPalette[i] = RGBQUAD{static_cast<BYTE>(i), 10, 20, 0};
    const uint8_t magenta[4] = {255, 0, 255, 0};
    SetTransparentColor(magenta);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = m_Dir.File(name);
    EXPECT_TRUE(test::WriteFileBytes(path, bytes));
    return path;
  }
  test::TempDir m_Dir;
};

TEST_F(DibBitmapTest, EightBitBitmapsShowEntryZeroBlackAndEntry255White) {
  cDibBitmap b;
  ASSERT_EQ(1, b.Create(4, 2, 8, 0));
  RGBQUAD table[256];
  ASSERT_EQ(256u, GetDIBColorTable(b.m_hDC, 0, 256, table));
  EXPECT_EQ(0, table[0].rgbBlue + table[0].rgbGreen + table[0].rgbRed);
  EXPECT_EQ(255 * 3, table[255].rgbBlue + table[255].rgbGreen + table[255].rgbRed);
  EXPECT_EQ(100, table[100].rgbBlue);  // the rest is the program's palette
}

TEST_F(DibBitmapTest, TransparentPixelsOfA24BitFileAreBlackInTheImageAndWhiteInTheMask) {
  const std::string path =
      Write("t.bmp", BmpFile(2, 1, 24, BI_RGB, 0, {Row24({0xFF00FF, 0x123456})}));
  cDibBitmap b;
  ASSERT_EQ(1, b.LoadBmp(path.c_str(), 0, 1, 0, 0));
  EXPECT_EQ(0u, PixelAt(b, 0, 0));
  EXPECT_EQ(0xFFFFFFu, PixelAt(b, 0, 0, true));
  EXPECT_EQ(0x123456u, PixelAt(b, 1, 0));
  EXPECT_EQ(0u, PixelAt(b, 1, 0, true));
}

// The colour is compared blue to blue and red to red: a colour whose red and blue differ is
// found only in its own pixels.
TEST_F(DibBitmapTest, ATransparentColourWithRedUnlikeBlueMatchesOnlyItself) {
  const uint8_t colour[4] = {0x30, 0x20, 0x10, 0};  // blue, green, red
  SetTransparentColor(colour);
  const std::string path =
      Write("c.bmp", BmpFile(2, 1, 24, BI_RGB, 0, {Row24({0x302010, 0x102030})}));
  cDibBitmap b;
  ASSERT_EQ(1, b.LoadBmp(path.c_str(), 0, 1, 0, 0));
  EXPECT_EQ(0xFFFFFFu, PixelAt(b, 0, 0, true));
  EXPECT_EQ(0u, PixelAt(b, 1, 0, true));
  EXPECT_EQ(0x102030u, PixelAt(b, 1, 0));
}

TEST_F(DibBitmapTest, EightBitMasksMarkTheTransparentIndex) {
  const RGBQUAD transparent = g_GdiPalette[3];
  SetTransparentIndex(&transparent);
  const uint8_t opaque[3] = {9, 10, 20};
  SetMaskIndex(opaque);
  const std::string path = Write("m.bmp", BmpFile(4, 1, 8, BI_RGB, 256, {{3, 5, 3, 9}}));
  cDibBitmap b;
  ASSERT_EQ(1, b.LoadBmp(path.c_str(), 0, 1, 0, 0));
  EXPECT_EQ(255u, PixelAt(b, 0, 0, true));
  EXPECT_EQ(9u, PixelAt(b, 1, 0, true));
  EXPECT_EQ(5u, PixelAt(b, 1, 0));
}

TEST_F(DibBitmapTest, FilesTheLoaderCannotTrustAreRefused) {
  const std::vector<uint8_t> row8(4, 1);
  const std::vector<uint8_t> whole8 = BmpFile(4, 1, 8, BI_RGB, 256, {row8});
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
    uint64_t size = 0;  // the file made this long (its headers and rows still good), not read
  } cases[] = {
      {"16 bits", BmpFile(2, 1, 16, BI_RGB, 0, {{0, 0, 0, 0}}), "256色と24bit色以外"},
      {"4 bits", BmpFile(8, 1, 4, BI_RGB, 16, {{0, 0, 0, 0}}), "256色と24bit色以外"},
      {"compressed", BmpFile(4, 1, 8, BI_RLE8, 256, {row8}), "256色と24bit色以外"},
      {"width 0", BmpFile(0, 1, 8, BI_RGB, 256, {row8}), "が読み込めません"},
      {"negative height", BmpFile(4, -1, 8, BI_RGB, 256, {row8}), "が読み込めません"},
      {"rows past the end", BmpFile(4, 3, 8, BI_RGB, 256, {row8}), "が読み込めません"},
      {"headers cut", std::vector<uint8_t>(whole8.begin(), whole8.begin() + 30), "が読み込めません"},
      {"no file", {}, "が読み込めません"},
      {"larger than a bitmap the editor reads", whole8, "が読み込めません", kMostBmpFileBytes + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.bytes.empty() ? m_Dir.File("missing.bmp") : Write("bad.bmp", c.bytes);
    if (c.size) {
      ASSERT_TRUE(test::SetFileSize(path, c.size));
    }
    cScopedBoxAnswerer boxes(IDOK);
    cDibBitmap b;
    EXPECT_EQ(0, b.LoadBmp(path.c_str(), 0, 1, 0, 0));
    EXPECT_EQ(1, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.LastText().find(c.message));
    EXPECT_EQ(nullptr, b.m_hDC);
  }
  cScopedBoxAnswerer boxes(IDOK);
  cDibBitmap b;
  EXPECT_EQ(0, b.LoadBmp(std::string(300, 'a').c_str(), 0, 0, 0, 0));  // never cut to another name
  EXPECT_EQ(1, boxes.Count());
}

TEST_F(DibBitmapTest, MirroredCellsReverseEachStripInPlace) {
  // 64 x 2 pixels: two 32-pixel strips, pixel x holding x (both rows).
  std::vector<uint8_t> row(64);
  for (int x = 0; x < 64; ++x) row[x] = static_cast<uint8_t>(x);
  const std::string path = Write("s.bmp", BmpFile(64, 2, 8, BI_RGB, 256, {row, row}));
  cDibBitmap mirrored;
  ASSERT_EQ(1, mirrored.LoadBmp(path.c_str(), 8, 0, 32, 0));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 64; ++x) EXPECT_EQ(static_cast<uint32_t>((x / 32) * 32 + 31 - x % 32), PixelAt(mirrored, x, y));
  // Rows: the strips of two rows trade places; both: upside down and left to right.
  const std::vector<uint8_t> top(4, 1), bottom(4, 2);
  const std::string rows = Write("r.bmp", BmpFile(4, 2, 8, BI_RGB, 256, {bottom, top}));
  cDibBitmap flipped;
  ASSERT_EQ(1, flipped.LoadBmp(rows.c_str(), 8, 0, 0, 2));
  EXPECT_EQ(2u, PixelAt(flipped, 0, 0));
  EXPECT_EQ(1u, PixelAt(flipped, 3, 1));
  const std::string cell = Write("x.bmp", BmpFile(2, 2, 8, BI_RGB, 256, {{3, 4, 0, 0}, {1, 2, 0, 0}}));
  cDibBitmap both;
  ASSERT_EQ(1, both.LoadBmp(cell.c_str(), 8, 0, 2, 2));
  EXPECT_EQ(4u, PixelAt(both, 0, 0));
  EXPECT_EQ(1u, PixelAt(both, 1, 1));
}

TEST_F(DibBitmapTest, MaskedBltLeavesTheDestinationVisibleThroughTransparentPixels) {
  const std::string path = Write("t.bmp", BmpFile(2, 1, 24, BI_RGB, 0, {Row24({0xFF00FF, 0x123456})}));
  cDibBitmap sprite, canvas;
  ASSERT_EQ(1, sprite.LoadBmp(path.c_str(), 0, 1, 0, 0));
  ASSERT_EQ(1, canvas.Create(2, 1, 24, 0));
  canvas.Clear(RGB(0x11, 0x22, 0x33));
  canvas.Blt(0, 0, 2, 1, &sprite, 0, 0, 0);
  EXPECT_EQ(0x332211u, PixelAt(canvas, 0, 0));
  EXPECT_EQ(0x123456u, PixelAt(canvas, 1, 0));
  canvas.Blt(0, 0, 2, 1, &sprite, 0, 0, 1);  // without the mask: black
  EXPECT_EQ(0u, PixelAt(canvas, 0, 0));
}

TEST_F(DibBitmapTest, FormattedTextIsCutToItsBuffer) {
  cDibBitmap b;
  ASSERT_EQ(1, b.Create(64, 64, 24, 0));
  DrawTextF(&b, 0, 0, "%s", std::string(1000, 'x').c_str());  // no write past 256 bytes
  b.DrawGrid(0, 0, 64, 64, 0, 32, RGB(255, 255, 255));        // a cell size of 0 draws nothing
  EXPECT_EQ(0xFFFFFFu, PixelAt(b, 40, 40));
}

}  // namespace
