// The hit pass's index of a faction list by position: each build takes every area again, and
// walks the list again whenever a character came or went, so a search finds the characters
// where they are, in list order.
#include <gtest/gtest.h>

#include <vector>

#include "game/runtime/HitIndex.h"
#include "game/runtime/NpcChara.h"
#include "game/runtime/StageObjects.h"

namespace {

const cHitRect& Body(const cChara& c) { return c.m_HitBody; }

cNpcChara& Add(cStageObjects& objects, double x) {
  cNpcChara c;
  c.m_nFaction = 1;
  c.m_HitBody = cHitRect{x, 100, x + 31, 131};
  return objects.AddChara(c);
}

// The characters of list 1 whose body touches `box`, in list order.
std::vector<cChara*> Found(cAreaIndex& index, cStageObjects& objects, const cHitRect& box) {
  index.Build(objects, objects.m_CharaByFaction[1], Body);
  std::vector<int> positions;
  index.Touching(box, positions);
  std::vector<cChara*> found;
  for (int position : positions) found.push_back(index.At(objects, position));
  return found;
}

TEST(HitIndexTest, ABuildFindsTheCharactersWhereTheyAreAfterMovesArrivalsAndDepartures) {
  cStageObjects objects;
  cNpcChara& a = Add(objects, 0);
  cNpcChara& b = Add(objects, 100);
  cNpcChara& c = Add(objects, 200);
  cAreaIndex index;
  const cHitRect around100{90, 110, 140, 120};
  EXPECT_EQ(std::vector<cChara*>{&b}, Found(index, objects, around100));

  // The list stays; an area moves.
  c.m_HitBody = cHitRect{110, 100, 141, 131};
  EXPECT_EQ((std::vector<cChara*>{&b, &c}), Found(index, objects, around100));

  // A character comes: it is met after the others.
  cNpcChara& d = Add(objects, 95);
  EXPECT_EQ((std::vector<cChara*>{&b, &c, &d}), Found(index, objects, around100));

  // One goes: the others keep their order.
  objects.RemoveChara(b);
  EXPECT_EQ((std::vector<cChara*>{&c, &d}), Found(index, objects, around100));
  EXPECT_EQ(std::vector<cChara*>{&a}, Found(index, objects, cHitRect{0, 100, 10, 110}));
}

}  // namespace
