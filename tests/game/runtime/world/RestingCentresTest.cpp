// The resting characters by their centres: a search meets the nearest entries its filters pass
// (list, kind, character ID) as a walk of every filed entry finds them, ties to the first filed,
// through files and unfiles that empty and reuse regions; what its filters fail and the empty
// space between costs it no entry and a few nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "game/runtime/world/RestingCentres.h"

namespace {

struct cFiled {
  int list = -1, id = 0, kind = 0;
  int32_t x = 0, y = 0;
  int64_t serial = 0;
  bool filed = false;
};

struct cFound {
  int32_t slot = -1;
  double distance = std::numeric_limits<double>::infinity();
  size_t visited = 0, failing = 0;  // entries met, and of them ones the filters fail
};

bool Passes(const cFiled& f, int list, bool byId, int id, unsigned kinds) {
  return f.filed && f.list == list && (!byId || f.id == id) && (kinds & (1u << f.kind));
}

double Distance(const cFiled& f, double x, double y) { return std::fabs(f.x - x) + std::fabs(f.y - y); }

// The nearest by the index, ties to the least serial.
cFound Search(const cRestingCentres& centres, const std::vector<cFiled>& slots, int list, bool byId, int id,
              unsigned kinds, double x, double y) {
  cFound found;
  int64_t serial = 0;
  centres.Around(
      list, byId, id, kinds, x, y,
      [&](const cRestingCentres::cEntry& e) {
        ++found.visited;
        const cFiled& f = slots[static_cast<size_t>(e.handle.m_nSlot)];
        EXPECT_EQ(f.serial, e.handle.m_nSerial);
        EXPECT_EQ(f.x, e.x);
        if (!Passes(f, list, byId, id, kinds)) {
          ++found.failing;
          return;
        }
        const double d = Distance(f, x, y);
        if (found.slot >= 0 && (d > found.distance || (d == found.distance && f.serial > serial))) return;
        found.slot = e.handle.m_nSlot;
        found.distance = d;
        serial = f.serial;
      },
      [&] { return found.distance; });
  return found;
}

// The same by a walk of every filed entry.
int32_t Walk(const std::vector<cFiled>& slots, int list, bool byId, int id, unsigned kinds, double x, double y) {
  int32_t best = -1;
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    const cFiled& f = slots[slot];
    if (!Passes(f, list, byId, id, kinds)) continue;
    if (best < 0) {
      best = static_cast<int32_t>(slot);
      continue;
    }
    const cFiled& b = slots[static_cast<size_t>(best)];
    const double d = Distance(f, x, y), bd = Distance(b, x, y);
    if (d < bd || (d == bd && f.serial < b.serial)) best = static_cast<int32_t>(slot);
  }
  return best;
}

void File(cRestingCentres& centres, std::vector<cFiled>& slots, size_t slot, cFiled f, int64_t& serial) {
  f.serial = serial++;
  f.filed = true;
  slots[slot] = f;
  centres.File(f.list, cCharaHandle{static_cast<int32_t>(slot), f.serial}, f.x, f.y, f.id, f.kind);
}

// Entries in three lists, clustered and spread, stacked on shared places, beyond the grid's reach
// on every side, of every kind and a few IDs (a char's values at both ends among them), filed,
// unfiled and filed again elsewhere (regions emptied and taken again) between rounds of searches
// from points near and far, with every filter: each search finds what the walk finds, and meets
// no entry its list, kinds or ID fail.
TEST(RestingCentresTest, TheNearestAFilteredSearchMeetsIsTheOneAWalkOfEveryEntryFinds) {
  std::mt19937 random(122);
  cRestingCentres centres;
  std::vector<cFiled> slots(1500);
  int64_t serial = 1;
  const int ids[] = {0, 1, 2, 99, -128, 127};
  const auto place = [&]() {
    cFiled f;
    f.list = static_cast<int>(random() % 3);
    f.id = ids[random() % 6];
    f.kind = static_cast<int>(random() % cRestingCentres::kKinds);
    switch (random() % 6) {
      case 0:  // stacked on a few places
        f.x = 1000 + static_cast<int32_t>(random() % 4) * 64;
        f.y = 300;
        break;
      case 1:  // beyond the grid
        f.x = static_cast<int32_t>(random() % 2 ? 40000 + random() % 100000 : -40000 - random() % 100000);
        f.y = static_cast<int32_t>(random() % 40000) - 20000;
        break;
      case 2:  // a cluster
        f.x = 5000 + static_cast<int32_t>(random() % 700);
        f.y = -3000 + static_cast<int32_t>(random() % 500);
        break;
      default:  // spread over the world
        f.x = static_cast<int32_t>(random() % 33000) - 16500;
        f.y = static_cast<int32_t>(random() % 33000) - 16500;
    }
    return f;
  };
  for (size_t slot = 0; slot < slots.size(); ++slot)
    if (random() % 4) File(centres, slots, slot, place(), serial);
  struct cFilter {
    bool byId;
    int id;
    unsigned kinds;
  };
  const cFilter filters[] = {{false, 0, cRestingCentres::kEveryKind},
                             {false, 0, 0x07},  // no block character
                             {false, 0, 0x1b},  // no "無敵" 2
                             {false, 0, 0x09},  // neither "無敵" 1 nor 2
                             {false, 0, 0x20},  // block characters of "無敵" 2 alone
                             {false, 0, 0},
                             {true, 1, cRestingCentres::kEveryKind},
                             {true, 99, 0x07},
                             {true, -128, 0x1b},
                             {true, 127, 0x38},
                             {true, 5, cRestingCentres::kEveryKind},  // an ID nobody has
                             {true, 300, cRestingCentres::kEveryKind}};  // no char's value
  int found = 0, absent = 0;
  for (int round = 0; round < 4; ++round) {
    std::vector<std::pair<double, double>> points = {{-1e6, 0}, {1e6, 0}, {0, -1e6}, {0, 1e6}, {1100, 300},
                                                     {5300, -2700}, {0.5, 0.5}, {-16384, 16383}};
    for (int k = 0; k < 40; ++k) {
      const cFiled& f = slots[random() % slots.size()];
      points.push_back({f.x, f.y});
      points.push_back({f.x + 63.5, f.y - 17.0});
    }
    for (const auto& point : points) {
      for (int list = -1; list <= 3; ++list) {
        for (const cFilter& filter : filters) {
          const cFound index =
              Search(centres, slots, list, filter.byId, filter.id, filter.kinds, point.first, point.second);
          const int32_t walked = Walk(slots, list, filter.byId, filter.id, filter.kinds, point.first, point.second);
          ASSERT_EQ(walked, index.slot) << "round " << round << " at (" << point.first << ", " << point.second
                                        << "), list " << list << ", filter " << (&filter - filters);
          ASSERT_EQ(0u, index.failing) << "met an entry its filters fail";
          (walked >= 0 ? found : absent) += 1;
        }
      }
    }
    // A third of the entries leave, some come back elsewhere, some slots filed anew.
    for (size_t slot = 0; slot < slots.size(); ++slot) {
      const unsigned r = random() % 6;
      if (r < 2 && slots[slot].filed) {
        centres.Unfile(static_cast<int32_t>(slot));
        slots[slot].filed = false;
      }
      if (r == 1 || r == 2) File(centres, slots, slot, place(), serial);
    }
  }
  EXPECT_GT(found, 1000);
  EXPECT_GT(absent, 1000);
  // Every entry unfiled: nothing is found, and a search takes the roots alone.
  for (size_t slot = 0; slot < slots.size(); ++slot) centres.Unfile(static_cast<int32_t>(slot));
  for (cFiled& f : slots) f.filed = false;
  EXPECT_EQ(-1, Search(centres, slots, 1, false, 0, cRestingCentres::kEveryKind, 0, 0).slot);
  EXPECT_LE(centres.NodesTaken(), static_cast<size_t>(cRestingCentres::kKinds));
}

// What a search costs: a pile of 100 000 entries that its kind or its ID fail costs it no entry
// and a node or so, and two entries at the far corners of the largest stage, with the pile between
// them of another kind, cost a few nodes a level, not the squares between.
TEST(RestingCentresTest, WhatTheFiltersFailAndEmptySpaceCostASearchAFewNodes) {
  cRestingCentres centres;
  std::vector<cFiled> slots(100002);
  int64_t serial = 1;
  const int block = cRestingCentres::Kind(true, 0), walker = cRestingCentres::Kind(false, 0);
  size_t slot = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 500; ++x) {
      cFiled f;
      f.list = 2;
      f.id = 3;
      f.kind = block;
      f.x = 1024 + x * 32;
      f.y = 800 + y * 32;
      File(centres, slots, slot++, f, serial);
    }
  const unsigned noBlocks = cRestingCentres::kEveryKind & ~(1u << block);
  cFound f = Search(centres, slots, 2, false, 0, noBlocks, 320, 240);
  EXPECT_EQ(-1, f.slot);
  EXPECT_EQ(0u, f.visited);
  EXPECT_LE(centres.NodesTaken(), 2u);
  f = Search(centres, slots, 2, true, 99, cRestingCentres::kEveryKind, 320, 240);
  EXPECT_EQ(-1, f.slot);
  EXPECT_EQ(0u, f.visited);
  EXPECT_LE(centres.NodesTaken(), 1u);
  // Two walkers at the far corners of 512 x 512 cells.
  for (const auto& corner : {std::pair<int32_t, int32_t>{511 * 32 + 16, 16}, {511 * 32 + 16, 511 * 32 + 16}}) {
    cFiled c;
    c.list = 2;
    c.id = 3;
    c.kind = walker;
    c.x = corner.first - 8192;  // centres on the screen less a scroll of 8192
    c.y = corner.second - 8192;
    File(centres, slots, slot++, c, serial);
  }
  f = Search(centres, slots, 2, false, 0, noBlocks, 320 - 8192, 240 - 8192);
  EXPECT_EQ(100000, f.slot);
  EXPECT_EQ(1u, f.visited);
  EXPECT_LE(centres.NodesTaken(), 4u * 9);
  f = Search(centres, slots, 2, true, 3, noBlocks, 320 - 8192, 512 * 32 - 8192);
  EXPECT_EQ(100001, f.slot);
  EXPECT_LE(f.visited, 2u);
  EXPECT_LE(centres.NodesTaken(), 4u * 9);
  // The nearest of the pile itself costs what lies nearer than it, not the pile.
  f = Search(centres, slots, 2, false, 0, cRestingCentres::kEveryKind, 320, 240);
  EXPECT_EQ(0, f.slot);
  EXPECT_LE(f.visited, 64u);
}

}  // namespace
