// The grid of shot boxes the hit pass finds touching shots by: a search meets every box of the
// build that touches its box, each once, whatever the boxes' sizes and spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "game/runtime/world/ShotGrid.h"

namespace {

std::vector<uint32_t> Met(const cShotGrid& grid, const cShotGrid::cBox& box) {
  std::vector<uint32_t> met;
  grid.Touching(box, [&](uint32_t id) { met.push_back(id); });
  std::sort(met.begin(), met.end());
  return met;
}

std::vector<uint32_t> Expected(const std::vector<cShotGrid::cBox>& boxes, const cShotGrid::cBox& box) {
  std::vector<uint32_t> met;
  for (const cShotGrid::cBox& b : boxes)
    if (cShotGrid::Touch(box, b)) met.push_back(b.id);
  std::sort(met.begin(), met.end());
  return met;
}

// Boxes of shots of 16 pixels, some of them giant, some of no width (the right edge left of the
// left one), some touching at an edge, and boxes with edges that are no finite number.
cShotGrid::cBox RandomBox(std::mt19937& random, double spread, uint32_t id) {
  std::uniform_real_distribution<double> at(-50, spread);
  const double x = std::floor(at(random)), y = std::floor(at(random));
  double w = 16, h = 16;
  switch (random() % 10) {
    case 0: w = h = 16.0 * (2 + random() % 12); break;  // giant
    case 1: w = 0; break;                                // no width
    case 2: w = 1; h = 400; break;                       // a tall sword
    case 3: w = 16.5; h = 7.25; break;
    default: break;
  }
  return {x, y, x + w - 1, y + h - 1, id};
}

TEST(ShotGridTest, ASearchMeetsEveryBoxThatTouchesItsBoxOnce) {
  struct Case {
    int boxes;
    double spread;
  };
  for (const Case c : {Case{1, 10}, Case{40, 100}, Case{400, 640}, Case{2000, 640}, Case{300, 16000}}) {
    std::mt19937 random(static_cast<unsigned>(c.boxes));
    cShotGrid grid;
    std::vector<cShotGrid::cBox> boxes;
    for (int i = 0; i < c.boxes; ++i) boxes.push_back(RandomBox(random, c.spread, static_cast<uint32_t>(i)));
    grid.Boxes() = boxes;
    grid.Build();
    for (int q = 0; q < 500; ++q) {
      const cShotGrid::cBox box = RandomBox(random, c.spread, 0);
      ASSERT_EQ(Expected(boxes, box), Met(grid, box)) << c.boxes << " boxes over " << c.spread << ", search " << q;
    }
    for (const cShotGrid::cBox& box : boxes) ASSERT_EQ(Expected(boxes, box), Met(grid, box)) << c.boxes;
  }
}

TEST(ShotGridTest, BoxesWithEdgesThatAreNoFiniteNumberAreMetAsTheyTouch) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<cShotGrid::cBox> boxes = {
      {0, 0, 15, 15, 0}, {-inf, 0, inf, 15, 1}, {nan, 0, 15, 15, 2}, {100, 100, 115, 115, 3}, {0, -inf, 15, 15, 4}};
  cShotGrid grid;
  grid.Boxes() = boxes;
  grid.Build();
  for (const cShotGrid::cBox& box :
       {cShotGrid::cBox{10, 10, 20, 20, 0}, cShotGrid::cBox{-inf, -inf, inf, inf, 0}, cShotGrid::cBox{nan, nan, 5, 5, 0},
        cShotGrid::cBox{110, 0, 120, 120, 0}})
    EXPECT_EQ(Expected(boxes, box), Met(grid, box)) << box.left << " " << box.top;
  grid.Boxes().clear();
  grid.Build();
  EXPECT_TRUE(Met(grid, cShotGrid::cBox{0, 0, 10, 10, 0}).empty());
}

}  // namespace
