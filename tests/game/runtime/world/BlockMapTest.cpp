// The block map keeps one record for the cells whose blocks are the same: a cell reads the block
// it was given, a change of one cell leaves the others as they were, and a record no cell uses
// any more serves the next different block.
#include <gtest/gtest.h>

#include "game/runtime/world/BlockMap.h"
#include "model/Block.h"
#include "model/Condition.h"

namespace {

cEdBlock Brick() {
  cEdBlock block;
  block.m_sGraphic = 3;
  block.m_cType = kBlockSolid;
  block.m_strName = "レンガ";
  return block;
}

cEdBlock At(cEdBlock block, int x, int y) {
  block.m_sX = static_cast<int16_t>(x);
  block.m_sY = static_cast<int16_t>(y);
  return block;
}

TEST(BlockMapTest, CellsWithTheSameBlockShareOneRecordWhateverTheirPositions) {
  cBlockMap map;
  map.Reset(64);
  for (int i = 0; i < 40; ++i) map.SetBlock(i, At(Brick(), i, i / 8));
  EXPECT_EQ(2, map.BlockRecords()) << "the empty block and one brick";
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(3, map.BlockOf(map.Cell(i)).m_sGraphic) << i;
    EXPECT_EQ(kBlockSolid, map.BlockOf(map.Cell(i)).m_cType) << i;
  }
  EXPECT_EQ(0, map.BlockOf(map.Cell(40)).m_sGraphic);
}

TEST(BlockMapTest, BlocksThatDifferInAnyFieldAreKeptApart) {
  struct Change {
    const char* what;
    void (*apply)(cEdBlock&);
  };
  const Change changes[] = {
      {"name", [](cEdBlock& b) { b.m_strName = "石"; }},
      {"type", [](cEdBlock& b) { b.m_cType = kBlockDeadly; }},
      {"exempt faction", [](cEdBlock& b) { b.m_cExemptFaction = 2; }},
      {"action parameter", [](cEdBlock& b) { b.m_nActionParam = 150; }},
      {"summon lock", [](cEdBlock& b) { b.m_bSummonLock = 1; }},
      {"inheritance flag", [](cEdBlock& b) { b.m_bbInherit[kBlockInheritType] = 1; }},
      {"a condition", [](cEdBlock& b) {
         b.m_vCond.resize(1);
         b.m_vCond[0].m_cKind = kCondCommonVar;
       }},
  };
  cBlockMap map;
  map.Reset(64);
  map.SetBlock(0, Brick());
  int cell = 1;
  for (const Change& change : changes) {
    cEdBlock block = Brick();
    change.apply(block);
    map.SetBlock(cell, block);
    EXPECT_EQ(cell + 2, map.BlockRecords()) << change.what;
    ++cell;
  }
  const cEdBlock& plain = map.BlockOf(map.Cell(0));
  EXPECT_TRUE(plain == Brick()) << "the first cell's block is untouched";
  cell = 1;
  for (const Change& change : changes) {
    cEdBlock block = Brick();
    change.apply(block);
    EXPECT_TRUE(map.BlockOf(map.Cell(cell)) == block) << change.what;
    ++cell;
  }
}

TEST(BlockMapTest, AChangedCellLeavesTheCellsThatSharedItsBlock) {
  cBlockMap map;
  map.Reset(64);
  for (int i = 0; i < 3; ++i) map.SetBlock(i, Brick());
  cEdBlock spring = Brick();
  spring.m_cAction = kBlockActionJump;
  spring.m_nActionParam = 8;

  map.ChangeBlock(1, spring);
  EXPECT_EQ(kBlockActionNone, map.BlockOf(map.Cell(0)).m_cAction);
  EXPECT_EQ(kBlockActionJump, map.BlockOf(map.Cell(1)).m_cAction);
  EXPECT_EQ(kBlockActionNone, map.BlockOf(map.Cell(2)).m_cAction);
  EXPECT_EQ(3, map.BlockRecords());

  // The brick again: cell 1 shares the bricks' record; the spring's record is free and serves
  // the next different block.
  map.ChangeBlock(1, Brick());
  cEdBlock deadly = Brick();
  deadly.m_cType = kBlockDeadly;
  map.ChangeBlock(2, deadly);
  EXPECT_EQ(3, map.BlockRecords());
  EXPECT_EQ(kBlockSolid, map.BlockOf(map.Cell(0)).m_cType);
  EXPECT_EQ(kBlockSolid, map.BlockOf(map.Cell(1)).m_cType);
  EXPECT_EQ(kBlockActionNone, map.BlockOf(map.Cell(1)).m_cAction);
  EXPECT_EQ(kBlockDeadly, map.BlockOf(map.Cell(2)).m_cType);

  // Emptied cells free the record; an empty block reads as no block.
  cEdBlock empty;
  empty.m_sGraphic = 0;
  for (int i = 0; i < 3; ++i) map.ChangeBlock(i, empty);
  map.SetBlock(5, spring);
  map.SetBlock(6, deadly);
  EXPECT_EQ(3, map.BlockRecords());
  EXPECT_EQ(0, map.BlockOf(map.Cell(0)).m_sGraphic);
  EXPECT_EQ(kBlockPass, map.BlockOf(map.Cell(0)).m_cType);
  EXPECT_EQ(kBlockActionJump, map.BlockOf(map.Cell(5)).m_cAction);
  EXPECT_EQ(kBlockDeadly, map.BlockOf(map.Cell(6)).m_cType);
}

}  // namespace
