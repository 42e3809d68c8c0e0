// Story mode's world map without a window: the page in force, the hero's steps, the lives a story
// stage starts with.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/WorldMapRules.h"
#include "game/model/SaveData.h"
#include "game/runtime/play/InputState.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

namespace {

cSaveData State() {
  cSaveData s;
  s.m_vnWorldClear.assign(1000, 0);
  s.m_vnCommonVar.assign(256, 0);
  s.m_nTotalScore = 0;
  return s;
}

cEdWorldEventPage Page(int type, int world = 0) {
  cEdWorldEventPage p;
  p.m_nType = type;
  p.m_nWorld = world;
  p.m_bPassUncleared = 0;
  p.m_nNeedWorld = 0;
  p.m_nCondVar = 0;
  p.m_nNeedScore = 0;
  return p;
}

TEST(WorldMapRulesTest, ThePageInForceIsTheFirstWhoseConditionsHold) {
  struct Case {
    const char* name;
    int needWorld, var, op, value, needScore;
    bool holds;
  };
  const Case cases[] = {
      {"no condition", 0, 0, 0, 0, 0, true},
      {"world 5 not cleared", 5, 0, 0, 0, 0, false},
      {"world 6 cleared", 6, 0, 0, 0, 0, true},
      {"= holds", 0, 3, 0, 7, 0, true},
      {"= fails", 0, 3, 0, 8, 0, false},
      {"not-equal holds", 0, 3, 1, 8, 0, true},
      {"at-least holds at equal", 0, 3, 2, 7, 0, true},
      {"at-most fails", 0, 3, 3, 6, 0, false},
      {"> fails at equal", 0, 3, 4, 7, 0, false},
      {"< holds", 0, 3, 5, 8, 0, true},
      {"an invalid code fails", 0, 3, 6, 7, 0, false},
      {"score reached", 0, 0, 0, 0, 500, true},
      {"score not reached", 0, 0, 0, 0, 501, false},
  };
  cSaveData state = State();
  state.m_vnWorldClear[6] = 1;
  state.m_vnCommonVar[3] = 7;
  state.m_nTotalScore = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cEdWorldEvent event;
    event.m_vPages = {Page(kWorldEventWorld, 1), Page(kWorldEventRoad)};
    cEdWorldEventPage& first = event.m_vPages[0];
    first.m_nNeedWorld = c.needWorld;
    first.m_nCondVar = c.var;
    first.m_nCondOp = c.op;
    first.m_nCondValue = c.value;
    first.m_nNeedScore = c.needScore;
    EXPECT_EQ(c.holds ? &event.m_vPages[0] : &event.m_vPages[1], ActivePage(&event, state));
    event.m_vPages.resize(1);
    EXPECT_EQ(c.holds ? &event.m_vPages[0] : nullptr, ActivePage(&event, state)) << "no page: no event";
  }
  EXPECT_EQ(nullptr, ActivePage(nullptr, state));
}

TEST(WorldMapRulesTest, ClearedAndPassableWorlds) {
  cSaveData state = State();
  state.m_vnWorldClear[2] = 1;
  cEdWorldEventPage open = Page(kWorldEventWorld, 3);
  open.m_bPassUncleared = 1;
  const cEdWorldEventPage closed = Page(kWorldEventWorld, 3), cleared = Page(kWorldEventWorld, 2);
  state.m_vnWorldClear[0] = 1;  // world 0 counts as cleared from the start
  const cEdWorldEventPage none = Page(kWorldEventWorld, 0);
  EXPECT_EQ(0, IsPassable(&closed, state));
  EXPECT_EQ(1, IsPassable(&open, state));
  EXPECT_EQ(1, IsPassable(&cleared, state));
  EXPECT_EQ(1, IsWorldCleared(&cleared, state));
  EXPECT_EQ(1, IsWorldCleared(&none, state));
  EXPECT_EQ(0, IsPassable(nullptr, state));
}

TEST(WorldMapRulesTest, StepsAgainstWallsRoadsImpassableChipsAndTheEdges) {
  cEdWorldMap map;
  map.SetSize(5, 4);
  map.m_vChips.assign(2, cEdMapChip());
  map.m_vChips[0].m_bImpassable = 0;
  map.m_vChips[1].m_bImpassable = 1;
  map.ChipAt(2, 1) = 1;  // impassable, a road on it
  map.ChipAt(1, 2) = 1;  // impassable, nothing on it
  map.ChipAt(3, 2) = 1;  // impassable, an event without a page in force
  cEdWorldEvent wall, road, hidden;
  wall.m_nX = 1, wall.m_nY = 0, wall.m_vPages = {Page(kWorldEventWall)};
  road.m_nX = 2, road.m_nY = 1, road.m_vPages = {Page(kWorldEventRoad)};
  hidden.m_nX = 3, hidden.m_nY = 2, hidden.m_vPages = {Page(kWorldEventRoad)};
  hidden.m_vPages[0].m_nNeedWorld = 9;
  map.m_vEvents = {wall, road, hidden};
  const cSaveData state = State();
  struct Case {
    int x, y, facing, dir;
    int toX, toY, toFacing;
    bool refused;
  };
  const Case cases[] = {
      {2, 0, kMapFacingDown, kDirLeft, 2, 0, kMapFacingLeft, true},             // the wall
      {2, 0, kMapFacingDown, kDirDown, 2, 1, kMapFacingDown, false},            // the road over a bad chip
      {1, 1, kMapFacingUp, kDirDown, 1, 1, kMapFacingDown, true},               // the bad chip
      {3, 1, kMapFacingUp, kDirDown, 3, 1, kMapFacingDown, true},               // no page: the chip decides
      {0, 0, kMapFacingDown, kDirLeft, 0, 0, kMapFacingLeft, false},            // the edge turns him
      {4, 3, kMapFacingDown, kDirRight | kDirDown, 4, 3, kMapFacingRight, false},
      {0, 3, kMapFacingDown, kDirLeft | kDirRight | kDirUp, 0, 3, kMapFacingLeft, false},  // left first
      {0, 3, kMapFacingDown, kDirRight | kDirUp, 1, 3, kMapFacingRight, false},
      {0, 3, kMapFacingLeft, 0, 0, 3, kMapFacingLeft, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " dir " << c.dir);
    const cMapStep step = StepOnMap(map, state, c.x, c.y, c.facing, c.dir);
    EXPECT_EQ(c.toX, step.x);
    EXPECT_EQ(c.toY, step.y);
    EXPECT_EQ(c.toFacing, step.facing);
    EXPECT_EQ(c.refused, step.refused);
    EXPECT_EQ(c.dir != 0, step.stepped);
  }
}

TEST(WorldMapRulesTest, StoryLivesSharedUnlimitedOrNot) {
  cEdSystemData system;
  system.m_nnLives.assign(3, 0);
  system.m_nnUnlimitedLives.assign(3, 0);
  system.m_nnLives[0] = 5;
  cSaveData state = State();
  state.m_nLives = 2;
  system.m_bStoryShareLives = 0;
  EXPECT_EQ(5, StoryStartLives(system, state));
  system.m_bStoryShareLives = 1;
  EXPECT_EQ(3, StoryStartLives(system, state));
  system.m_nnUnlimitedLives[0] = 1;
  EXPECT_EQ(999999, StoryStartLives(system, state));
}

TEST(WorldMapRulesTest, TheViewStaysInsideTheMapAtEachEdgeAndCentresASmallMap) {
  // A 20-cell view that keeps the hero 9 cells from its start where it can.
  const struct {
    int hero, map, start;
  } cases[] = {
      {0, 50, 0},    // at the left (top) edge: the map's first cell at the screen's edge
      {5, 50, 0},
      {9, 50, 0},
      {10, 50, 1},   // from here on the hero stays in the middle
      {25, 50, 16},
      {40, 50, 30},  // the map's last cell at the screen's other edge
      {49, 50, 30},
      {3, 20, 0},    // a map exactly the view's size never scrolls
      {19, 20, 0},
      {0, 12, -4},   // a smaller map sits in the middle, wherever the hero stands
      {11, 12, -4},
      {0, 1, -9},
  };
  for (const auto& c : cases) {
    const int start = MapViewStart(c.hero, c.map, 20, 9);
    EXPECT_EQ(c.start, start) << "hero " << c.hero << " map " << c.map;
    EXPECT_GE(c.hero, start) << "the hero in the view";
    EXPECT_LT(c.hero, start + 20) << "the hero in the view";
    if (c.map >= 20) {
      EXPECT_GE(start, 0) << "nothing before the map's first cell";
      EXPECT_LE(start + 20, c.map) << "nothing after its last";
    }
  }
}

}  // namespace
