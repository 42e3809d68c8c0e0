// The stage view drawn into its bitmap without a window: the layers of the visible cells over
// plain-coloured sheets, the grid, the guides, and the record drawers' sheet choices.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/RecordIcons.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/StageView.h"
#include "model/Database.h"
#include "model/GraphicSource.h"
#include "model/Stage.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlockColour = RGB(0, 0, 200);
constexpr COLORREF kCharaColour = RGB(200, 0, 0);         // the sheets as drawn
constexpr COLORREF kMirroredColour = RGB(0, 200, 0);      // their mirrored copies
constexpr COLORREF kMirroredFrame5 = RGB(200, 200, 0);    // frame 5 of the mirrored sheet
constexpr COLORREF kItemMiniColour = RGB(0, 120, 120);
constexpr COLORREF kMarkColour = RGB(120, 0, 120);

void Fill(cDibBitmap& bitmap, int x, int y, int w, int h, COLORREF colour) {
  GdiFlush();
  for (int row = y; row < y + h; ++row)
    for (int column = x; column < x + w; ++column) {
      uint8_t* p = bitmap.Row(row) + column * 4;
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
      p[3] = 0;
    }
}

COLORREF Pixel(const cDibBitmap& bitmap, int x, int y) {
  GdiFlush();
  const uint8_t* p = bitmap.Row(y) + x * 4;
  return RGB(p[2], p[1], p[0]);
}

// A plain sheet of one colour (no mask: every pixel is drawn).
void Sheet(int row, int width, int height, COLORREF colour) {
  cDibBitmap& sheet = g_EditorBitmaps.m_Bitmap[row];
  sheet.Release();
  ASSERT_TRUE(sheet.Create(width, height, 32, 0));
  Fill(sheet, 0, 0, width, height, colour);
}

class StageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sheet(kBmpBlock, 320, 480, kBlockColour);
    Sheet(kBmpChara, 640, 480, kCharaColour);
    Sheet(kBmpChara + 1, 640, 480, kMirroredColour);
    Fill(g_EditorBitmaps.m_Bitmap[kBmpChara + 1], 5 * 32, 0, 32, 480, kMirroredFrame5);
    Sheet(kBmpItemMini, 256, 240, kItemMiniColour);
    Sheet(kBmpMark, 256, 480, kMarkColour);
    ASSERT_TRUE(m_View.Create(640, 480, 32, 0));
    g_StageDocument.Reset();
    g_StageDocument.m_bStageOpen = 1;
    g_Stage.SetDefault();
    g_Stage.SetSize(40, 30, 0, 0);
    // The cursor far away: no frame in the picture.
    m_State.cursorX = -10;
    m_State.cursorY = -10;
  }
  void TearDown() override {
    for (int row : {int{kBmpBlock}, int{kBmpChara}, kBmpChara + 1, int{kBmpItemMini}, int{kBmpMark}})
      g_EditorBitmaps.m_Bitmap[row].Release();
    g_StageDocument.m_bStageOpen = 0;
  }
  static int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }
  void Draw() { DrawStageView(m_View, m_State); }

  cDibBitmap m_View;
  cStageViewState m_State;
};

TEST_F(StageViewTest, ScrollLimitGuidesSitAtTheLimitsEdges) {
  g_Stage.m_bLimitLeft = g_Stage.m_bLimitRight = 1;
  g_Stage.m_nScrollMinX = 10;
  g_Stage.m_nScrollMaxX = 10;
  m_State.scrollX = 4;
  Draw();
  const COLORREF green = RGB(32, 255, 64);
  EXPECT_EQ(green, Pixel(m_View, 191, 100));
  EXPECT_EQ(green, Pixel(m_View, 225, 100));
  EXPECT_EQ(kBlack, Pixel(m_View, 190, 100));
  EXPECT_EQ(kBlack, Pixel(m_View, 226, 100));
  EXPECT_EQ(kWhite, Pixel(m_View, 192, 100));  // the grid between them
  // Guides of limits that are off are not drawn.
  g_Stage.m_bLimitRight = 0;
  Draw();
  EXPECT_EQ(kBlack, Pixel(m_View, 225, 100));
}

TEST_F(StageViewTest, CentreGuidesStayFixedInTheView) {
  m_State.scrollX = 7;
  m_State.scrollY = 3;
  Draw();
  const COLORREF centre = RGB(255, 64, 32);
  for (int x : {304, 336}) EXPECT_EQ(centre, Pixel(m_View, x, 100)) << x;
  for (int y : {224, 256}) EXPECT_EQ(centre, Pixel(m_View, 100, y)) << y;
  EXPECT_EQ(centre, Pixel(m_View, 304, 479));
}

TEST_F(StageViewTest, ItemsAreMiniIconsInTheTopRightQuarter) {
  cEdBlock& block = g_Stage.m_vBlock.Place(Cell(1, 1));
  block.m_sGraphic = 1;
  cEdItem& item = g_Stage.m_vItem.Place(Cell(1, 1));
  item.m_sGraphic = 1;
  item.m_cGraphicSource = kGraphicItem;
  Draw();
  EXPECT_EQ(kItemMiniColour, Pixel(m_View, 32 + 24, 32 + 8));  // top-right quarter
  EXPECT_EQ(kBlockColour, Pixel(m_View, 32 + 8, 32 + 8));      // the block beside it stays visible
  EXPECT_EQ(kBlockColour, Pixel(m_View, 32 + 24, 32 + 24));
}

TEST_F(StageViewTest, CharacterGraphicsComeFromTheMirroredSheetWhenFacingRight) {
  // A block with a character graphic at frame 25: frame 5 of the mirrored sheet.
  cEdBlock& block = g_Stage.m_vBlock.Place(Cell(2, 0));
  block.m_sGraphic = 1;
  block.m_cGraphicSource = kGraphicChara;
  block.m_sFrame = 25;
  // Characters: the art faces left; facing right is the mirrored copy.
  cEdChara& left = g_Stage.m_vChara.Place(Cell(4, 0));
  left.m_sGraphic = 1;
  left.m_cGraphicSource = kGraphicChara;
  cEdChara& right = g_Stage.m_vChara.Place(Cell(6, 0));
  right = left;
  right.m_cFaceRight = 1;
  Draw();
  EXPECT_EQ(kMirroredFrame5, Pixel(m_View, 2 * 32 + 10, 10));
  EXPECT_EQ(kCharaColour, Pixel(m_View, 4 * 32 + 10, 10));
  EXPECT_EQ(kMirroredColour, Pixel(m_View, 6 * 32 + 10, 10));
}

TEST_F(StageViewTest, CellsBeyondTheStageStayBlackUnderTheGrid) {
  g_Stage.SetSize(20, 15, 0, 0);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) g_Stage.m_vBlock.Place(Cell(x, y)).m_sGraphic = 1;
  m_State.scrollX = 10;
  m_State.scrollY = 5;
  Draw();
  EXPECT_EQ(kBlockColour, Pixel(m_View, 100, 40));  // column 13, row 6
  EXPECT_EQ(kBlack, Pixel(m_View, 330, 40));        // column 20: past the stage
  EXPECT_EQ(kBlack, Pixel(m_View, 100, 330));       // row 15
  EXPECT_EQ(kWhite, Pixel(m_View, 352, 40));        // the grid goes on
  EXPECT_EQ(kWhite, Pixel(m_View, 100, 352));
}

TEST_F(StageViewTest, GraphicZeroDrawsNotEvenItsOverlay) {
  cDibBitmap icon;
  ASSERT_TRUE(icon.Create(32, 32, 32, 0));
  Fill(icon, 0, 0, 32, 32, kBlack);
  cEdChara chara;
  DrawGraphic(&icon, 0, 0, 1, kGraphicChara, 0, 0, &chara, 1, 3, 0);
  for (int p : {2, 16, 30}) EXPECT_EQ(kBlack, Pixel(icon, p, p));
  // With a graphic the overlay chip is drawn over it, whole or in the mini quarter.
  chara.m_sGraphic = 1;
  DrawGraphic(&icon, 0, 0, 1, kGraphicChara, 1, 0, &chara, 1, 3, 0);
  EXPECT_EQ(kMarkColour, Pixel(icon, 2, 30));
  Fill(icon, 0, 0, 32, 32, kBlack);
  DrawGraphic(&icon, 0, 0, 1, kGraphicChara, 1, 0, &chara, 1, 3, 1);
  EXPECT_EQ(kMarkColour, Pixel(icon, 24, 8));
  EXPECT_EQ(kBlack, Pixel(icon, 8, 24));
}

TEST_F(StageViewTest, ARectangleDragPreviewsThePatternTiledFromItsCorner) {
  cStageDocument& doc = g_StageDocument;
  doc.m_vBlockPattern.assign(2, cEdBlock());
  doc.m_vBlockPattern[0].m_sGraphic = 1;
  doc.m_vBlockPattern[1].m_sGraphic = 1;
  doc.m_vBlockPattern[1].m_cGraphicSource = kGraphicChara;
  doc.m_nPatternWidth = 2;
  doc.SetPenMode(2);
  doc.m_bDragging = 1;
  doc.m_nRectX = 3;  // dragged from (3, 1) back to (1, 1)
  doc.m_nRectY = 1;
  doc.m_nRectWidth = 3;
  doc.m_nRectHeight = 1;
  m_State.cursorX = 1;
  m_State.cursorY = 1;
  m_State.leftDown = 1;
  Draw();
  EXPECT_EQ(kBlockColour, Pixel(m_View, 48, 48));
  EXPECT_EQ(kCharaColour, Pixel(m_View, 80, 48));
  EXPECT_EQ(kBlockColour, Pixel(m_View, 112, 48));
  // The frame around the whole rectangle (a 2-pixel pen on its left edge).
  const COLORREF pen = RGB(255, 0, 128);
  EXPECT_TRUE(Pixel(m_View, 31, 40) == pen || Pixel(m_View, 32, 40) == pen);
  EXPECT_TRUE(Pixel(m_View, 127, 40) == pen || Pixel(m_View, 128, 40) == pen);
  EXPECT_EQ(nullptr, g_Stage.m_vBlock.Find(Cell(1, 1)));  // nothing written
  // Without the button held it is the one-cell cursor frame again.
  m_State.leftDown = 0;
  Draw();
  EXPECT_EQ(kBlack, Pixel(m_View, 48, 48));
}

TEST_F(StageViewTest, NoStageShowsBlackAlone) {
  g_StageDocument.m_bStageOpen = 0;
  g_Stage.m_vBlock.Place(Cell(0, 0)).m_sGraphic = 1;
  Draw();
  EXPECT_EQ(kBlack, Pixel(m_View, 10, 10));
  EXPECT_EQ(kBlack, Pixel(m_View, 32, 10));   // no grid
  EXPECT_EQ(kBlack, Pixel(m_View, 304, 10));  // no guides
}

}  // namespace
