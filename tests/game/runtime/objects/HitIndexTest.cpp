// The hit pass's index of a faction list by position: each build takes again the areas that
// changed since the last one, and walks the list again whenever a character came or went, so a
// search finds the characters where they are, in list order.
#include <gtest/gtest.h>

#include <vector>

#include "StageFixture.h"
#include "game/runtime/objects/HitIndex.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/StageObjects.h"

namespace {

cNpcChara& Add(cStageObjects& objects, double x) {
  cNpcChara c;
  c.m_nFaction = 1;
  c.m_HitBody = cHitRect{x, 100, x + 31, 131};
  return objects.AddChara(c);
}

// The characters of list 1 whose area of `kind` touches `box`, in list order.
std::vector<cChara*> Found(cAreaIndex& index, cStageObjects& objects, const cHitRect& box,
                           cRestingCharas::AreaKind kind = cRestingCharas::kBodyArea) {
  index.Build(objects, 1, kind);
  std::vector<cCharaHandle> handles;
  index.Touching(objects, box, handles);
  std::vector<cChara*> found;
  for (const cCharaHandle& handle : handles) found.push_back(objects.Resolve(handle));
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

  // The list stays; an area moves (and the owner is told, as a move tells it).
  c.m_HitBody = cHitRect{110, 100, 141, 131};
  objects.AreasMoved(c.m_Self);
  EXPECT_EQ((std::vector<cChara*>{&b, &c}), Found(index, objects, around100));

  // A character comes: it is met after the others.
  cNpcChara& d = Add(objects, 95);
  EXPECT_EQ((std::vector<cChara*>{&b, &c, &d}), Found(index, objects, around100));

  // One goes: the others keep their order.
  objects.RemoveChara(b);
  EXPECT_EQ((std::vector<cChara*>{&c, &d}), Found(index, objects, around100));
  EXPECT_EQ(std::vector<cChara*>{&a}, Found(index, objects, cHitRect{0, 100, 10, 110}));
}

class HitIndexOnStageTest : public test::StageFixture {};

// On a stage a character's moves tell the owner that its areas changed: builds between which
// some characters move and the others stand find each where it is, the body and the area shots
// hit alike, and a character that leaves is found no more.
TEST_F(HitIndexOnStageTest, BuildsFindTheCharactersTheirMovesTookAndTheOthersWhereTheyStand) {
  cStageObjects& objects = m_pScene->m_Objects;
  const auto add = [&objects](double x) -> cNpcChara& {
    cNpcChara c;
    c.m_nFaction = 1;
    c.m_rcBody[2] = c.m_rcBody[3] = 32;
    c.m_ShotArea.Set(0, 0, 32, 32);
    Place(c, x, 400);
    return objects.AddChara(c);
  };
  cNpcChara& a = add(400);
  cNpcChara& b = add(600);
  cNpcChara& c = add(800);
  const cHitRect near600{590, 410, 640, 420}, near800{790, 410, 840, 420};
  const cRestingCharas::AreaKind Body = cRestingCharas::kBodyArea, shotAreaOf = cRestingCharas::kShotArea;
  cAreaIndex bodies, shotAreas;
  const auto found = [&](cAreaIndex& index, cRestingCharas::AreaKind area, const cHitRect& box) {
    return Found(index, objects, box, area);
  };
  EXPECT_EQ(std::vector<cChara*>{&b}, found(bodies, Body, near600));
  EXPECT_EQ(std::vector<cChara*>{&b}, found(shotAreas, shotAreaOf, near600));

  // `a` moves beside `b` across, `c` down out of reach; `b` stands.
  a.m_dX = 605;
  a.ConfineX(2);
  c.m_dY = 480;
  c.ConfineY(2);
  for (cAreaIndex* index : {&bodies, &shotAreas}) {
    const cRestingCharas::AreaKind area = index == &bodies ? Body : shotAreaOf;
    EXPECT_EQ((std::vector<cChara*>{&a, &b}), found(*index, area, near600));
    EXPECT_TRUE(found(*index, area, near800).empty());
  }

  // Builds with nothing moved in between find the same; then `b` leaves.
  EXPECT_EQ((std::vector<cChara*>{&a, &b}), found(bodies, Body, near600));
  objects.RemoveChara(b);
  EXPECT_EQ(std::vector<cChara*>{&a}, found(bodies, Body, near600));
  EXPECT_EQ(std::vector<cChara*>{&a}, found(shotAreas, shotAreaOf, near600));
}

}  // namespace
