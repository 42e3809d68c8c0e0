// The stage document without a window: the undo history on a small stage with a free-memory
// figure of the test's own, the memory budget, the layers' saved pattern selections.
#include <gtest/gtest.h>

#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "model/Stage.h"

namespace {

constexpr uint64_t kPlenty = 64ull << 30;

class StageDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bTestPlayBusy = 0;
    g_StageDocument.ClearUndo();
    g_StageDocument.Reset();
    g_Stage.SetDefault();
    g_Stage.SetSize(20, 15, 0, 0);
  }
  void TearDown() override {
    g_bTestPlayBusy = 0;
    g_StageDocument.ClearUndo();
  }
  // A history of `capacity` steps (the stage's undo count).
  void Build(int capacity) {
    g_Stage.m_nUndoCount = capacity;
    g_StageDocument.ResizeUndoHistory(capacity, g_Stage.m_nPitch, g_Stage.m_nHeight);
  }
  static int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }
  static int BlockAt(int cell) {
    const cEdBlock* b = g_Stage.m_vBlock.Find(cell);
    return b ? b->m_sGraphic : 0;
  }
  static int CharaAt(int cell) {
    const cEdChara* c = g_Stage.m_vChara.Find(cell);
    return c ? c->m_sGraphic : 0;
  }
  static int ItemAt(int cell) {
    const cEdItem* i = g_Stage.m_vItem.Find(cell);
    return i ? i->m_sGraphic : 0;
  }
  // An edit of one block as the pens make it: the undo step first.
  static void EditBlock(int cell, int graphic) {
    cStageEditorWindow::RecordUndo(kLayerBlocks);
    g_Stage.m_vBlock.Place(cell).m_sGraphic = static_cast<int16_t>(graphic);
  }
  static void Undo() { g_StageDocument.Undo(cStageDocument::StageGrids()); }
  static void Redo() { g_StageDocument.Redo(cStageDocument::StageGrids()); }

  cScopedFreeMemory m_Memory{kPlenty};
  cStageDocument& m_Doc = g_StageDocument;
};

TEST_F(StageDocumentTest, CapacityZeroKeepsNoStep) {
  Build(0);
  EditBlock(Cell(1, 1), 5);
  EXPECT_EQ(0, m_Doc.m_nUndoCount);
  Undo();
  Redo();
  EXPECT_EQ(5, BlockAt(Cell(1, 1)));
  EXPECT_EQ(0, m_Doc.m_nRedoCount);
}

TEST_F(StageDocumentTest, CapacityThreeKeepsTheNewestThreeSteps) {
  Build(3);
  const int cell = Cell(2, 3);
  for (int edit = 1; edit <= 5; ++edit) EditBlock(cell, edit);
  EXPECT_EQ(3, m_Doc.m_nUndoCount);
  // Three steps back: the state before the third edit.
  const int expected[] = {4, 3, 2};
  for (int step : expected) {
    Undo();
    EXPECT_EQ(step, BlockAt(cell));
  }
  EXPECT_EQ(0, m_Doc.m_nUndoCount);
  EXPECT_EQ(3, m_Doc.m_nRedoCount);
  Undo();
  EXPECT_EQ(2, BlockAt(cell));
  EXPECT_EQ(3, m_Doc.m_nRedoCount);
  // Redo walks forward again, each step going back onto the undo history.
  for (int step : {3, 4, 5}) {
    Redo();
    EXPECT_EQ(step, BlockAt(cell));
  }
  EXPECT_EQ(3, m_Doc.m_nUndoCount);
  EXPECT_EQ(0, m_Doc.m_nRedoCount);
}

TEST_F(StageDocumentTest, ACharacterStepLeavesBlocksAndItemsAlone) {
  Build(3);
  const int cell = Cell(4, 4);
  g_Stage.m_vChara.Place(cell).m_sGraphic = 1;
  cStageEditorWindow::RecordUndo(kLayerCharas);
  g_Stage.m_vChara.Place(cell).m_sGraphic = 2;
  g_Stage.m_vBlock.Place(cell).m_sGraphic = 7;
  g_Stage.m_vItem.Place(cell).m_sGraphic = 8;
  Undo();
  EXPECT_EQ(1, CharaAt(cell));
  EXPECT_EQ(7, BlockAt(cell));
  EXPECT_EQ(8, ItemAt(cell));
  // Only the character layer went onto the redo history.
  ASSERT_EQ(1, m_Doc.m_nRedoCount);
  EXPECT_EQ(kLayerCharas, m_Doc.m_vRedoFlags[0]);
  g_Stage.m_vBlock.Place(cell).m_sGraphic = 9;
  Redo();
  EXPECT_EQ(2, CharaAt(cell));
  EXPECT_EQ(9, BlockAt(cell));
}

TEST_F(StageDocumentTest, AnEditAfterUndoEndsTheRedoHistory) {
  Build(3);
  const int cell = Cell(0, 0);
  EditBlock(cell, 1);
  EditBlock(cell, 2);
  Undo();
  EXPECT_EQ(1, m_Doc.m_nRedoCount);
  EditBlock(cell, 3);
  EXPECT_EQ(0, m_Doc.m_nRedoCount);
  Redo();
  EXPECT_EQ(3, BlockAt(cell));
}

TEST_F(StageDocumentTest, ACellEmptyInTheSnapshotLosesOnlyItsGraphic) {
  Build(2);
  const int cell = Cell(5, 6);
  cStageEditorWindow::RecordUndo(kLayerBlocks);
  cEdBlock& placed = g_Stage.m_vBlock.Place(cell);
  placed.m_sGraphic = 12;
  placed.m_sFrame = 3;
  Undo();
  ASSERT_NE(nullptr, g_Stage.m_vBlock.Find(cell));
  EXPECT_EQ(0, BlockAt(cell));
  EXPECT_EQ(3, g_Stage.m_vBlock.Find(cell)->m_sFrame);
  Redo();
  EXPECT_EQ(12, BlockAt(cell));
}

TEST_F(StageDocumentTest, RestoredCellsTakeUpThePresentPaletteEntries) {
  Build(2);
  g_Stage.m_vPaletteBlock.resize(2);
  g_Stage.m_vPaletteBlock[1].m_sGraphic = 9;
  g_Stage.m_vPaletteBlock[1].m_bFront = 1;
  const int cell = Cell(2, 2);
  cEdBlock& placed = g_Stage.m_vBlock.Place(cell);
  placed.m_sGraphic = 9;
  placed.m_cInheritSource = kPaletteStage;
  placed.m_sInheritIndex = 1;
  placed.m_bbInherit[kBlockInheritFront] = 1;
  placed.m_bFront = 1;  // as inherited
  EditBlock(cell, 0);
  // The palette entry changes while the cell is empty; the undo brings the cell back with it.
  g_Stage.m_vPaletteBlock[1].m_bFront = 0;
  Undo();
  EXPECT_EQ(9, BlockAt(cell));
  EXPECT_EQ(0, g_Stage.m_vBlock.Find(cell)->m_bFront);
}

TEST_F(StageDocumentTest, NoStepIsRecordedDuringATestPlay) {
  Build(3);
  g_bTestPlayBusy = 1;
  EditBlock(Cell(1, 2), 4);
  EXPECT_EQ(0, m_Doc.m_nUndoCount);
}

TEST_F(StageDocumentTest, AHistoryClearedAndNotRebuiltTakesNothing) {
  Build(3);
  const int cell = Cell(3, 3);
  EditBlock(cell, 1);
  m_Doc.ClearUndo();
  EXPECT_TRUE(m_Doc.m_vUndoBlock.empty());
  EXPECT_EQ(3u, m_Doc.m_vUndoFlags.size());  // the flag lists keep their size
  // The stage still asks for three steps, but the stacks are gone.
  m_Doc.m_nRedoCount = 2;
  EditBlock(cell, 2);
  EXPECT_EQ(0, m_Doc.m_nUndoCount);
  EXPECT_EQ(0, m_Doc.m_nRedoCount);
  m_Doc.m_nUndoCount = 1;  // a count left behind finds no stack either
  m_Doc.m_nRedoCount = 1;
  Undo();
  Redo();
  EXPECT_EQ(2, BlockAt(cell));
}

TEST_F(StageDocumentTest, TheMemoryBudgetLowersTheCapacity) {
  g_Stage.SetSize(512, 512, 0, 0);
  const uint64_t size = cStageDocument::GetSnapshotSize(g_Stage.m_nPitch, g_Stage.m_nHeight);
  ASSERT_EQ(512ull * 512 * 2293, size);
  struct Case {
    uint64_t free;
    int asked;
    int kept;
  } cases[] = {
      {size * 3 - 1, 3, 0},  // below three snapshots: undo is off
      {size * 3, 3, 1},
      {size * 5, 3, 2},
      {size * 7, 3, 3},  // enough: the count stays
      {size * 7, 2, 2},  // never raised
      {8ull << 30, 9, 6},  // 9 x 2 snapshots of 512 x 512 cells need more than 32 bits
  };
  for (const Case& c : cases) {
    cScopedFreeMemory memory(c.free);
    g_Stage.m_nUndoCount = c.asked;
    m_Doc.ResizeUndoHistory(c.asked, g_Stage.m_nPitch, g_Stage.m_nHeight);
    EXPECT_EQ(c.kept, g_Stage.m_nUndoCount) << c.free << " bytes, " << c.asked;
    EXPECT_EQ(static_cast<size_t>(c.kept), m_Doc.m_vUndoChara.size());
    EXPECT_EQ(static_cast<size_t>(c.kept), m_Doc.m_vRedoItem.size());
    m_Doc.ClearUndo();
  }
  // Capacity 0 after a lowering: edits keep no step.
  cScopedFreeMemory little(size);
  g_Stage.m_nUndoCount = 3;
  m_Doc.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
  EXPECT_EQ(0, g_Stage.m_nUndoCount);
  EditBlock(Cell(0, 0), 1);
  EXPECT_EQ(0, m_Doc.m_nUndoCount);
}

TEST_F(StageDocumentTest, EachLayerKeepsItsPatternSelection) {
  m_Doc.SetLayer(0);
  m_Doc.m_nSelectEntry = 5;
  m_Doc.m_nPatternWidth = 2;
  m_Doc.m_nPatternHeight = 3;
  m_Doc.m_bCopyValid = 1;
  m_Doc.m_pCopyBlock = std::make_shared<cEdBlock>();
  m_Doc.SetLayer(1);
  EXPECT_EQ(0, m_Doc.m_nSelectEntry);
  EXPECT_EQ(1, m_Doc.m_nPatternWidth);
  EXPECT_EQ(0, m_Doc.m_bCopyValid);
  EXPECT_EQ(nullptr, m_Doc.m_pCopyBlock);
  m_Doc.CycleLayer();
  EXPECT_EQ(2, m_Doc.m_nEditLayer);
  m_Doc.CycleLayer();
  EXPECT_EQ(0, m_Doc.m_nEditLayer);
  EXPECT_EQ(5, m_Doc.m_nSelectEntry);
  EXPECT_EQ(2, m_Doc.m_nPatternWidth);
  EXPECT_EQ(3, m_Doc.m_nPatternHeight);
  // A temporary switch remembers the layer to return to.
  m_Doc.SetLayerTemp(1);
  EXPECT_EQ(1, m_Doc.m_nEditLayer);
  EXPECT_EQ(0, m_Doc.m_nRestoreLayer);
  // The tool mode follows the pen mode (parameter edit draws like the fill).
  const int tools[] = {0, 1, 2, 3, 3};
  for (int mode = 0; mode < 5; ++mode) {
    m_Doc.SetPenMode(mode);
    EXPECT_EQ(tools[mode], m_Doc.m_nToolMode);
  }
}

}  // namespace
