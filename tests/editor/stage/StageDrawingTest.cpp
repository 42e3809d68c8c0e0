// The pens and the area operations of the stage editor on small stages, without a window: what
// each pen writes for a given pattern and drag, the fill, the area copy, clear and facing
// reversal, and the D key as one undo step.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageDrawing.h"
#include "editor/stage/StageEditorWindow.h"
#include "model/Stage.h"

namespace {

namespace draw = stage_drawing;

int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }
int BlockAt(int x, int y) {
  const cEdBlock* b = g_Stage.m_vBlock.Find(Cell(x, y));
  return b ? b->m_sGraphic : 0;
}
int CharaAt(int x, int y) {
  const cEdChara* c = g_Stage.m_vChara.Find(Cell(x, y));
  return c ? c->m_sGraphic : 0;
}
int ItemAt(int x, int y) {
  const cEdItem* i = g_Stage.m_vItem.Find(Cell(x, y));
  return i ? i->m_sGraphic : 0;
}

template <class T>
T Record(int graphic) {
  T record;
  record.SetDefault();
  record.m_sGraphic = static_cast<int16_t>(graphic);
  return record;
}

class StageDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bTestPlayBusy = 0;
    g_StageDocument.ClearUndo();
    g_StageDocument.Reset();
    Resize(20, 15);
  }
  void TearDown() override { g_StageDocument.ClearUndo(); }
  static void Resize(int width, int height) {
    g_Stage.SetDefault();
    g_Stage.SetSize(width, height, 0, 0);
  }
  // A w x h block pattern whose element (px, py) has graphic 1 + px + 10 * py.
  static void BlockPattern(int w, int h) {
    cStageDocument& doc = g_StageDocument;
    doc.m_nEditLayer = 0;
    doc.m_nPatternWidth = w;
    doc.m_nPatternHeight = h;
    doc.m_vBlockPattern.clear();
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) doc.m_vBlockPattern.push_back(Record<cEdBlock>(1 + px + 10 * py));
  }
  static int Occupied() {
    int count = 0;
    for (int y = 0; y < g_Stage.m_nHeight; ++y)
      for (int x = 0; x < g_Stage.m_nWidth; ++x) count += BlockAt(x, y) != 0;
    return count;
  }

  cScopedFreeMemory m_Memory{64ull << 30};
};

TEST_F(StageDrawingTest, PensWriteTheirPatternWithinTheStage) {
  struct cCell {
    int x, y, graphic;
  };
  struct cCase {
    const char* name;
    int width, height, patternW, patternH;
    std::function<void()> draw;
    int written;  // occupied cells afterwards
    std::vector<cCell> cells;
  };
  const cCase cases[] = {
      // Two cells from the right edge only two of the three columns fit.
      {"stamp at the edge", 20, 15, 3, 2, [] { draw::Stamp(18, 4, false); }, 4,
       {{18, 4, 1}, {19, 4, 2}, {18, 5, 11}, {19, 5, 12}}},
      {"stamp at the bottom corner", 20, 15, 3, 2, [] { draw::Stamp(19, 14, false); }, 1, {{19, 14, 1}}},
      // The pattern is tiled from the top-left corner, whichever corner the drag began at.
      {"rectangle dragged up and left", 20, 15, 2, 2, [] { draw::Rect(5, 5, 2, 3, false); }, 12,
       {{2, 3, 1}, {3, 3, 2}, {4, 3, 1}, {5, 3, 2}, {2, 4, 11}, {3, 4, 12}, {2, 5, 1}, {5, 5, 2}}},
      {"rectangle over the edge", 20, 15, 2, 2, [] { draw::Rect(18, 13, 25, 20, false); }, 4,
       {{18, 13, 1}, {19, 13, 2}, {18, 14, 11}, {19, 14, 12}}},
      // A line uses the first pattern row only and stops after 200 cells.
      {"long line", 512, 15, 3, 2, [] { draw::Line(0, 0, 300, 0, false); }, 200,
       {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 1}, {199, 0, 2}, {200, 0, 0}}},
      {"diagonal line", 20, 15, 1, 1, [] { draw::Line(0, 0, 4, 2, false); }, 5, {{0, 0, 1}, {4, 2, 1}, {5, 2, 0}}},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    Resize(c.width, c.height);
    BlockPattern(c.patternW, c.patternH);
    c.draw();
    EXPECT_EQ(c.written, Occupied());
    for (const cCell& cell : c.cells) EXPECT_EQ(cell.graphic, BlockAt(cell.x, cell.y)) << cell.x << "," << cell.y;
  }
}

TEST_F(StageDrawingTest, ShiftStampsEveryLayerWhosePatternHoldsTheElement) {
  BlockPattern(2, 1);
  cStageDocument& doc = g_StageDocument;
  doc.m_vCharaPattern = {Record<cEdChara>(5), Record<cEdChara>(6)};
  doc.m_vItemPattern = {Record<cEdItem>(7)};  // element 1 missing: left alone
  draw::Stamp(3, 3, true);
  EXPECT_EQ(1, BlockAt(3, 3));
  EXPECT_EQ(6, CharaAt(4, 3));
  EXPECT_EQ(7, ItemAt(3, 3));
  EXPECT_EQ(0, ItemAt(4, 3));
  // Without Shift only the edit layer.
  draw::Stamp(8, 3, false);
  EXPECT_EQ(1, BlockAt(8, 3));
  EXPECT_EQ(0, CharaAt(8, 3));
}

TEST_F(StageDrawingTest, FillKeepsThePatternAlignedToTheStartCell) {
  // A wall at column 10 bounds the region.
  for (int y = 0; y < 15; ++y) g_Stage.m_vBlock.Place(Cell(10, y)) = Record<cEdBlock>(99);
  BlockPattern(2, 2);
  ASSERT_TRUE(draw::Fill(3, 4));
  EXPECT_EQ(1, BlockAt(3, 4));
  EXPECT_EQ(2, BlockAt(4, 4));
  EXPECT_EQ(2, BlockAt(2, 4));  // one to the left wraps to the last column
  EXPECT_EQ(11, BlockAt(3, 5));
  EXPECT_EQ(11, BlockAt(3, 3));
  EXPECT_EQ(2, BlockAt(0, 0));  // offset (-3, -4)
  EXPECT_EQ(99, BlockAt(10, 0));
  EXPECT_EQ(0, BlockAt(11, 0));
  EXPECT_EQ(10 * 15 + 15, Occupied());
  // Filling a region already equal to the pattern ends and changes nothing.
  BlockPattern(1, 1);
  ASSERT_TRUE(draw::Fill(11, 0));
  ASSERT_TRUE(draw::Fill(11, 0));
  EXPECT_EQ(1, BlockAt(19, 14));
}

TEST_F(StageDrawingTest, FillLeavesOnePlayerCharacter) {
  cEdChara hero = Record<cEdChara>(3);
  hero.m_cOperation = kOperatedByPlayer;
  cStageDocument& doc = g_StageDocument;
  doc.m_nEditLayer = 1;
  doc.m_nPatternWidth = 2;
  doc.m_nPatternHeight = 1;
  doc.m_vCharaPattern = {hero, Record<cEdChara>(4)};
  ASSERT_TRUE(draw::Fill(0, 0));
  int heroes = 0, lastX = -1, lastY = -1;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) {
      const cEdChara* c = g_Stage.m_vChara.Find(Cell(x, y));
      if (c && c->m_sGraphic && c->m_cOperation == kOperatedByPlayer) {
        ++heroes;
        lastX = x;
        lastY = y;
      }
    }
  EXPECT_EQ(1, heroes);
  EXPECT_EQ(18, lastX);  // the last one in row order
  EXPECT_EQ(14, lastY);
  EXPECT_EQ(4, CharaAt(19, 14));
}

TEST_F(StageDrawingTest, FillTakesAnEmptiedRegionWhole) {
  g_Stage.m_nUndoCount = 2;
  g_StageDocument.ResizeUndoHistory(2, g_Stage.m_nPitch, g_Stage.m_nHeight);
  cStageEditorWindow::RecordUndo(kLayerBlocks);
  // Blocks with a field of their own, emptied by the undo: they keep the field, lose the graphic.
  for (int x = 0; x < 5; ++x) {
    cEdBlock block = Record<cEdBlock>(8);
    block.m_sFrame = 3;
    g_Stage.m_vBlock.Place(Cell(x, 2)) = block;
  }
  g_StageDocument.Undo(cStageDocument::StageGrids());
  ASSERT_EQ(0, BlockAt(0, 2));
  BlockPattern(1, 1);
  ASSERT_TRUE(draw::Fill(0, 0));
  EXPECT_EQ(20 * 15, Occupied());
}

TEST_F(StageDrawingTest, FillReachesAWideOpenRegion) {
  // Far beyond what a fill cut at a nesting depth would reach.
  Resize(512, 40);
  BlockPattern(3, 2);
  ASSERT_TRUE(draw::Fill(256, 20));
  EXPECT_EQ(512 * 40, Occupied());
  EXPECT_EQ(1, BlockAt(256, 20));
  EXPECT_EQ(1 + 2 + 10, BlockAt(0, 19));  // offset (-256, -1): column 2 of 3, row 1 of 2
}

TEST_F(StageDrawingTest, ShiftAreaCopyFillsTheThreeBuffers) {
  g_Stage.m_vBlock.Place(Cell(2, 2)) = Record<cEdBlock>(1);
  g_Stage.m_vChara.Place(Cell(3, 3)) = Record<cEdChara>(2);
  g_Stage.m_vItem.Place(Cell(2, 3)) = Record<cEdItem>(3);
  cStageDocument& doc = g_StageDocument;
  draw::CopyArea(3, 3, 2, 2, true);
  EXPECT_EQ(2, doc.m_nPatternWidth);
  EXPECT_EQ(2, doc.m_nPatternHeight);
  ASSERT_EQ(4u, doc.m_vBlockPattern.size());
  ASSERT_EQ(4u, doc.m_vCharaPattern.size());
  ASSERT_EQ(4u, doc.m_vItemPattern.size());
  EXPECT_EQ(1, doc.m_vBlockPattern[0].m_sGraphic);
  EXPECT_EQ(2, doc.m_vCharaPattern[3].m_sGraphic);
  EXPECT_EQ(3, doc.m_vItemPattern[2].m_sGraphic);
  // The copy stamped with Shift writes all three layers.
  draw::Stamp(10, 10, true);
  EXPECT_EQ(1, BlockAt(10, 10));
  EXPECT_EQ(2, CharaAt(11, 11));
  EXPECT_EQ(3, ItemAt(10, 11));
  // An area over the edge keeps default records beyond it; without Shift only the edit layer.
  draw::CopyArea(19, 14, 20, 15, false);
  EXPECT_EQ(4u, doc.m_vBlockPattern.size());
  EXPECT_EQ(0, doc.m_vBlockPattern[3].m_sGraphic);
  EXPECT_EQ(2, doc.m_vCharaPattern[3].m_sGraphic);
}

TEST_F(StageDrawingTest, ReverseLeavesInheritedFacing) {
  cEdChara own = Record<cEdChara>(2);
  cEdChara inherited = Record<cEdChara>(2);
  inherited.m_bbInherit[kCharaInheritFaceRight] = 1;
  g_Stage.m_vChara.Place(Cell(1, 1)) = own;
  g_Stage.m_vChara.Place(Cell(2, 1)) = inherited;
  g_StageDocument.m_nEditLayer = 0;
  draw::ReverseFacing(0, 0, 5, 5, false);  // the block layer: nothing
  EXPECT_EQ(0, g_Stage.m_vChara.Find(Cell(1, 1))->m_cFaceRight);
  g_StageDocument.m_nEditLayer = 1;
  draw::ReverseFacing(0, 0, 5, 5, false);
  EXPECT_EQ(1, g_Stage.m_vChara.Find(Cell(1, 1))->m_cFaceRight);
  EXPECT_EQ(0, g_Stage.m_vChara.Find(Cell(2, 1))->m_cFaceRight);
}

TEST_F(StageDrawingTest, CutKeyIsOneUndoStep) {
  g_Stage.m_nUndoCount = 3;
  g_StageDocument.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
  g_Stage.m_vBlock.Place(Cell(4, 4)) = Record<cEdBlock>(6);
  g_Stage.m_vBlock.Place(Cell(5, 5)) = Record<cEdBlock>(7);
  cStageEditorWindow window(104, nullptr, 1, nullptr);
  cStageDocument& doc = g_StageDocument;
  doc.m_bStageOpen = 1;
  doc.m_nToolMode = 5;
  doc.m_nAreaStartX = 4;
  doc.m_nAreaStartY = 4;
  window.m_nCursorX = 5;
  window.m_nCursorY = 5;
  ASSERT_EQ(1, window.OnAreaKey('D'));
  EXPECT_EQ(1, doc.m_nUndoCount);
  EXPECT_EQ(0, BlockAt(4, 4));
  EXPECT_EQ(0, BlockAt(5, 5));
  ASSERT_EQ(4u, doc.m_vBlockPattern.size());
  EXPECT_EQ(7, doc.m_vBlockPattern[3].m_sGraphic);
  EXPECT_EQ(0, doc.m_nToolMode);  // the cut ends the selection
  EXPECT_EQ(0, window.OnAreaKey('Q'));
  doc.Undo(cStageDocument::StageGrids());
  EXPECT_EQ(6, BlockAt(4, 4));
  EXPECT_EQ(7, BlockAt(5, 5));
}

TEST_F(StageDrawingTest, PlacedCellSearchOrder) {
  g_Stage.m_vChara.Place(Cell(1, 1)) = Record<cEdChara>(2);
  g_Stage.m_vItem.Place(Cell(1, 1)) = Record<cEdItem>(3);
  g_Stage.m_vBlock.Place(Cell(2, 2)) = Record<cEdBlock>(1);
  g_Stage.m_vItem.Place(Cell(2, 2)) = Record<cEdItem>(3);
  EXPECT_EQ(1, draw::LayerToEdit(1, 1, 0));
  EXPECT_EQ(2, draw::LayerToEdit(1, 1, 2));
  EXPECT_EQ(2, draw::LayerToEdit(2, 2, 1));  // from characters: items before blocks
  EXPECT_EQ(0, draw::LayerToEdit(2, 2, 0));
  EXPECT_EQ(-1, draw::LayerToEdit(3, 3, 0));
  EXPECT_EQ(-1, draw::LayerToEdit(20, 3, 0));
}

}  // namespace
