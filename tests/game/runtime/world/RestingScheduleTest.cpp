// The schedule of the resting holders' countdowns: the holders due by the steps done are woken
// earliest first and no others, a holder takes the steps it missed once, and what it was due at
// leaves with it, as a plain list of every holder's counts has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "game/runtime/world/RestingSchedule.h"

namespace {

constexpr int kCounts = 2;

// What the schedule keeps, kept plainly: by slot the count of each at which the holder was last
// brought up to date and the step of each at which it is due (-1: none).
struct cModel {
  int64_t done[kCounts] = {};
  struct cHolder {
    int64_t since[kCounts] = {};
    int64_t due[kCounts] = {-1, -1};
  };
  std::vector<cHolder> holders;

  std::set<std::pair<int64_t, int32_t>> Due(int count) const {
    std::set<std::pair<int64_t, int32_t>> out;
    for (int32_t slot = 0; slot < static_cast<int32_t>(holders.size()); ++slot)
      if (holders[static_cast<size_t>(slot)].due[count] >= 0)
        out.emplace(holders[static_cast<size_t>(slot)].due[count], slot);
    return out;
  }
};

TEST(RestingScheduleTest, WakesTheHoldersDueEarliestFirstAndGivesEachTheStepsItMissed) {
  std::mt19937 random(7);
  const auto draw = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  constexpr int32_t kSlots = 24;
  cRestingSchedule<kCounts> schedule;
  cModel model;
  model.holders.resize(kSlots);
  size_t woken = 0, dropped = 0;
  for (int step = 0; step < 4000; ++step) {
    const int32_t slot = draw(kSlots);
    cModel::cHolder& holder = model.holders[static_cast<size_t>(slot)];
    const int count = draw(kCounts);
    switch (draw(6)) {
      case 0: {  // comes to rest, due in some counts
        schedule.Rest(slot);
        holder = cModel::cHolder();
        std::copy(model.done, model.done + kCounts, holder.since);
        for (int c = 0; c < kCounts; ++c)
          if (draw(3) > 0) {
            const int64_t steps = draw(6);
            schedule.Due(slot, c, steps);
            holder.due[c] = model.done[c] + steps;
          }
        break;
      }
      case 1:
      case 2:
        schedule.Count(count);
        ++model.done[count];
        break;
      case 3: {  // woken due: earliest first; a wake takes the holder out, or leaves its entry
        std::vector<std::pair<int64_t, int32_t>> expected;
        for (const auto& entry : model.Due(count))
          if (entry.first <= model.done[count]) expected.push_back(entry);
        size_t met = 0;
        schedule.WakeDue(count, [&](int32_t due) {
          ASSERT_LT(met, expected.size());
          EXPECT_EQ(expected[met].second, due) << "step " << step;
          ++met;
          cModel::cHolder& wakes = model.holders[static_cast<size_t>(due)];
          if (draw(4) == 0) {  // it no longer rests: its entry is dropped
            wakes.due[count] = -1;
            ++dropped;
            return;
          }
          for (int c = 0; c < kCounts; ++c) {
            EXPECT_EQ(model.done[c] - wakes.since[c], schedule.TakeMissed(due, c)) << "step " << step;
            wakes.since[c] = model.done[c];
          }
          schedule.Unschedule(due);
          std::fill(wakes.due, wakes.due + kCounts, -1);
          ++woken;
        });
        EXPECT_EQ(expected.size(), met) << "step " << step;
        break;
      }
      case 4:  // reached: brought up to date, and counted by the step under way
        if (holder.due[0] < 0 && holder.due[1] < 0) break;
        EXPECT_EQ(model.done[count] - holder.since[count], schedule.TakeMissed(slot, count)) << "step " << step;
        holder.since[count] = model.done[count];
        if (draw(2) == 0) {
          schedule.CountedNow(slot, count);
          ++holder.since[count];
        }
        break;
      case 5:  // stays awake or leaves
        schedule.Unschedule(slot);
        std::fill(holder.due, holder.due + kCounts, -1);
        break;
    }
    std::vector<int32_t> listed, expected;
    schedule.ForEachDue([&listed](int32_t due) { listed.push_back(due); });
    for (int c = 0; c < kCounts; ++c)
      for (const auto& entry : model.Due(c)) expected.push_back(entry.second);
    ASSERT_EQ(expected, listed) << "step " << step;
  }
  EXPECT_GT(woken, 100u);
  EXPECT_GT(dropped, 20u);
}

TEST(RestingScheduleTest, ACountdownGoesDownByTheStepsNoLowerThanTheLeast32BitValue) {
  const struct {
    int32_t value;
    int64_t steps;
    int32_t expected;
  } rows[] = {
      {10, 3, 7},
      {3, 10, -7},
      {INT32_MIN + 2, 5, INT32_MIN},
      {INT32_MAX - 1, INT64_C(1) << 40, INT32_MIN},
      {5, 0, 5},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.expected, CountedDown(row.value, row.steps)) << row.value << " less " << row.steps;
}

}  // namespace
