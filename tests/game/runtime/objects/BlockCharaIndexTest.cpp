// The index of the block characters by position: a search while the boxes are kept meets the
// block characters whose box touches, in list order, as a walk of the whole list does, through
// moves, removals and additions; outside that span it gives all of them in list order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <list>
#include <vector>

#include "game/runtime/objects/BlockCharaIndex.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/StageObjects.h"

namespace {

// A small generator of its own, so that the cases do not depend on the play's.
struct cCases {
  uint32_t state = 12345;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  }
  double In(double low, double high) { return low + (high - low) * (Next() % 100000) / 100000.0; }
};

cHitRect BoxOf(const cNpcChara& c) { return cHitRect{c.m_dX, c.m_dY, c.m_dRight, c.m_dBottom}; }

// Somewhere in the world, sometimes outside the index's grid, sometimes wider than a square of
// it, now and then turned inside out (its right before its left).
void PlaceSomewhere(cNpcChara& c, cCases& cases) {
  c.m_dX = cases.In(-400, 34000);
  c.m_dY = cases.In(-400, 34000);
  const double w = cases.Next() % 8 == 0 ? cases.In(100, 600) : cases.In(0, 64);
  const double h = cases.Next() % 8 == 0 ? cases.In(100, 600) : cases.In(0, 64);
  c.m_dRight = c.m_dX + (cases.Next() % 50 == 0 ? -w : w);
  c.m_dBottom = c.m_dY + h;
}

struct cIndexed {
  cNpcChara* chara;
  int64_t order;
  int32_t entry;
};

// Every search of `queries` boxes meets exactly the block characters a walk of `indexed` (in
// list order) finds touching, in that order.
void ExpectSearchesAsTheWalk(cBlockCharaIndex& index, const std::vector<cIndexed>& indexed, cCases& cases,
                             int queries) {
  for (int q = 0; q < queries; ++q) {
    cNpcChara probe;
    PlaceSomewhere(probe, cases);
    const cHitRect box = BoxOf(probe);
    std::vector<cNpcChara*> walked;
    for (const cIndexed& entry : indexed)
      if (box.Overlaps(BoxOf(*entry.chara))) walked.push_back(entry.chara);
    std::vector<cNpcChara*> searched;
    for (cNpcChara* found : index.Touching(box))
      if (box.Overlaps(BoxOf(*found))) searched.push_back(found);
    ASSERT_EQ(walked, searched) << "query " << q << " at " << box.left << "," << box.top;
  }
}

TEST(BlockCharaIndexTest, ASearchMeetsWhatTheWalkMeetsInListOrderThroughMovesRemovalsAndAdditions) {
  cCases cases;
  std::list<cNpcChara> charas;
  std::vector<cIndexed> indexed;  // in list order
  cBlockCharaIndex index;
  // The places in list order (the stage's registration serials) run past 2^31, as those of a long
  // attempt under heavy fire do.
  int64_t order = (int64_t{1} << 31) - 200;
  const auto add = [&] {
    charas.emplace_back();
    PlaceSomewhere(charas.back(), cases);
    const int32_t entry = index.Add(charas.back(), order);
    indexed.push_back({&charas.back(), order++, entry});
  };
  for (int i = 0; i < 400; ++i) add();
  index.Keep(true);
  ExpectSearchesAsTheWalk(index, indexed, cases, 1500);

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // Half of them move, some a little, some far; each box is taken again where it moved.
    for (cIndexed& entry : indexed) {
      if (cases.Next() % 2) continue;
      cNpcChara& c = *entry.chara;
      if (cases.Next() % 4) {
        const double dx = cases.In(-40, 40), dy = cases.In(-40, 40);
        c.m_dX += dx;
        c.m_dRight += dx;
        c.m_dY += dy;
        c.m_dBottom += dy;
      } else {
        PlaceSomewhere(c, cases);
      }
      index.Update(entry.entry);
    }
    // A fifth leave (their entries are taken again by the newcomers, which come last).
    for (size_t i = 0; i < indexed.size();) {
      if (cases.Next() % 5 == 0) {
        index.Remove(indexed[i].entry);
        indexed.erase(indexed.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    for (int i = 0; i < 60; ++i) add();
    EXPECT_EQ(indexed.size(), index.Size());
    ExpectSearchesAsTheWalk(index, indexed, cases, 800);
  }

  // A position that is no number touches nothing and is found by no search.
  cNpcChara& lost = *indexed.front().chara;
  lost.m_dX = lost.m_dRight = std::nan("");
  index.Update(indexed.front().entry);
  ExpectSearchesAsTheWalk(index, indexed, cases, 200);

  // Outside the span of kept boxes a search gives every block character in list order.
  index.Keep(false);
  std::vector<cNpcChara*> all;
  for (const cIndexed& entry : indexed) all.push_back(entry.chara);
  EXPECT_EQ(all, index.Touching(cHitRect{0, 0, 0, 0}));
}

// Many block characters piled on a few squares (a square lists its first entries in place, the
// rest apart): searches meet what the walk meets while they move among those squares, leave in
// any order and come again.
TEST(BlockCharaIndexTest, ACrowdedSquareKeepsEveryEntryThroughMovesRemovalsAndAdditions) {
  cCases cases;
  std::list<cNpcChara> charas;
  std::vector<cIndexed> indexed;  // in list order
  cBlockCharaIndex index;
  int64_t order = 0;
  const auto placeNear = [&cases](cNpcChara& c) {
    c.m_dX = cases.In(200, 500);
    c.m_dY = cases.In(200, 500);
    c.m_dRight = c.m_dX + cases.In(0, 64);
    c.m_dBottom = c.m_dY + cases.In(0, 64);
  };
  const auto add = [&] {
    charas.emplace_back();
    placeNear(charas.back());
    const int32_t entry = index.Add(charas.back(), order);
    indexed.push_back({&charas.back(), order++, entry});
  };
  for (int i = 0; i < 60; ++i) add();
  index.Keep(true);
  const auto searchNear = [&](int queries) {
    for (int q = 0; q < queries; ++q) {
      cNpcChara probe;
      placeNear(probe);
      const cHitRect box = BoxOf(probe);
      std::vector<cNpcChara*> walked, searched;
      for (const cIndexed& entry : indexed)
        if (box.Overlaps(BoxOf(*entry.chara))) walked.push_back(entry.chara);
      for (cNpcChara* found : index.Touching(box))
        if (box.Overlaps(BoxOf(*found))) searched.push_back(found);
      ASSERT_EQ(walked, searched) << "query " << q;
    }
  };
  searchNear(300);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    for (cIndexed& entry : indexed) {
      if (cases.Next() % 2) continue;
      placeNear(*entry.chara);
      index.Update(entry.entry);
    }
    // Round 3 empties the pile all but one, the others leave a third.
    for (size_t i = 0; i < indexed.size();) {
      if (round == 3 ? i > 0 : cases.Next() % 3 == 0) {
        index.Remove(indexed[i].entry);
        indexed.erase(indexed.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    searchNear(200);
    for (int i = 0; i < 25; ++i) add();
    EXPECT_EQ(indexed.size(), index.Size());
    searchNear(300);
  }
}

// The owner keeps the index as characters come and go; a frame's logic takes every box again
// at its start, so a character moved between frames is found where it stands.
TEST(BlockCharaIndexTest, TheOwnerKeepsTheIndexAndAFrameTakesEveryBoxAgain) {
  cStageObjects objects;
  std::vector<cNpcChara*> blocks;
  for (int i = 0; i < 300; ++i) {
    cNpcChara c;
    c.m_nFaction = 1;
    c.m_Record.m_cBlock = i % 3 != 0 ? 1 : 0;
    c.m_dX = 40.0 * i;
    c.m_dRight = c.m_dX + 31;
    c.m_dY = 100;
    c.m_dBottom = 131;
    cNpcChara& added = objects.AddChara(c);
    if (added.m_Record.m_cBlock) blocks.push_back(&added);
  }
  // Every other block character leaves, from the first on: the rest stay in list order.
  std::vector<cNpcChara*> staying;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % 2 == 0)
      objects.RemoveChara(*blocks[i]);
    else
      staying.push_back(blocks[i]);
  }
  EXPECT_EQ(staying, objects.BlockCharasTouching(cHitRect{0, 0, 0, 0}));

  cNpcChara& moved = *staying.back();
  moved.m_dX = 5;
  moved.m_dRight = 36;
  {
    cStageObjects::cBlockCharaFrame frame(objects);
    const cHitRect box{0, 110, 10, 120};
    std::vector<cNpcChara*> touching;
    for (cNpcChara* c : objects.BlockCharasTouching(box))
      if (box.Overlaps(BoxOf(*c))) touching.push_back(c);
    EXPECT_EQ(std::vector<cNpcChara*>{&moved}, touching);
  }
  objects.Clear();
  EXPECT_TRUE(objects.BlockCharasTouching(cHitRect{0, 0, 0, 0}).empty());
}

}  // namespace
