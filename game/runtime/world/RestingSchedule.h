// The schedule of the resting holders' countdowns: a character or an item that rests keeps its
// countdowns as they were when it came to rest, while its owner (cStageObjects) counts the steps
// that would have counted them down, in `Counts` counts (for the characters the starts of the
// sub-steps and the starts in which the hero lives; for the items the item walks that count the
// life times). By the holder's slot the schedule keeps the count of each at which the holder was
// last brought up to date, and the step of each at which it is due to be woken, ordered by that
// step: before a step runs, the holders due by then are woken (WakeDue), and a holder that is
// reached or woken takes the steps it missed (TakeMissed), which the owner counts its countdowns
// down by. One schedule serves the characters and one the items.
//
// The slots are the owner's: a character's and an item's slots are apart. Filing a holder and
// taking it out cost a look-up of the ordered entries each, and waking the ones due costs the
// ones it wakes: a holder that is not due costs nothing until it is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

template <int Counts>
class cRestingSchedule {
 public:
  void Clear() {
    std::fill(m_nDone, m_nDone + Counts, 0);
    for (std::set<std::pair<int64_t, int32_t>>& due : m_Due) due.clear();
    m_vHolders.clear();
  }

  // One more step of count `count` is done.
  void Count(int count) { ++m_nDone[count]; }

  // The holder of `slot` comes to rest: up to date with every count from here, due at no step.
  // `slots`: the owner's slots, all of which the schedule takes room for at once (a stage's
  // first walk files most of its objects, slot after slot).
  void Rest(int32_t slot, size_t slots = 0) {
    if (m_vHolders.size() < slots) m_vHolders.resize(slots);
    Unschedule(slot);
    cHolder& holder = Holder(slot);
    std::copy(m_nDone, m_nDone + Counts, holder.since);
  }
  // It is woken before the step of count `count` that comes after `steps` more of them.
  void Due(int32_t slot, int count, int64_t steps) {
    cHolder& holder = Holder(slot);
    holder.due[count] = m_nDone[count] + steps;
    m_Due[count].emplace(holder.due[count], slot);
  }
  // The steps of count `count` the holder missed since it was last brought up to date; it is up
  // to date with them from here.
  int64_t TakeMissed(int32_t slot, int count) {
    cHolder& holder = Holder(slot);
    const int64_t missed = m_nDone[count] - holder.since[count];
    holder.since[count] = m_nDone[count];
    return missed;
  }
  // The step of count `count` under way counts the holder itself (the walk visits it): it is up
  // to date with that step as well.
  void CountedNow(int32_t slot, int count) { ++Holder(slot).since[count]; }
  // It is due at no step (it wakes, stays awake or leaves).
  void Unschedule(int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= m_vHolders.size()) return;  // it never came to rest
    cHolder& holder = m_vHolders[static_cast<size_t>(slot)];
    for (int count = 0; count < Counts; ++count) {
      if (holder.due[count] < 0) continue;
      m_Due[count].erase({holder.due[count], slot});
      holder.due[count] = -1;
    }
  }

  // Each holder due by the steps of count `count` done, the earliest first, to `wake(slot)`, which
  // takes it out of the schedule when it wakes it (Unschedule); an entry it leaves is not to be
  // met (every change of rest takes a holder's entries out) and is dropped.
  template <class Wake>
  void WakeDue(int count, Wake&& wake) {
    std::set<std::pair<int64_t, int32_t>>& due = m_Due[count];
    while (!due.empty() && due.begin()->first <= m_nDone[count]) {
      const std::pair<int64_t, int32_t> first = *due.begin();
      wake(first.second);
      if (due.empty() || *due.begin() != first) continue;  // woken: taken out
      due.erase(due.begin());
      m_vHolders[static_cast<size_t>(first.second)].due[count] = -1;
    }
  }
  // Each entry of the schedule, count after count, each count's in the order they are due, to
  // `visit(slot)` (a holder due in several counts is met once in each). Not to change the schedule.
  template <class Visit>
  void ForEachDue(Visit&& visit) const {
    for (const std::set<std::pair<int64_t, int32_t>>& due : m_Due)
      for (const std::pair<int64_t, int32_t>& entry : due) visit(entry.second);
  }

 private:
  // What the schedule keeps of a holder: the count of each at which it was last brought up to
  // date, and the step of each at which it is due (-1: none).
  struct cHolder {
    int64_t since[Counts] = {};
    int64_t due[Counts];
    cHolder() { std::fill(due, due + Counts, -1); }
  };
  // By slot, grown as holders come to rest.
  cHolder& Holder(int32_t slot) {
    if (static_cast<size_t>(slot) >= m_vHolders.size()) m_vHolders.resize(static_cast<size_t>(slot) + 1);
    return m_vHolders[static_cast<size_t>(slot)];
  }

  int64_t m_nDone[Counts] = {};
  std::set<std::pair<int64_t, int32_t>> m_Due[Counts];
  std::vector<cHolder> m_vHolders;
};

// A countdown `value` taken down by `steps`, no lower than the least 32-bit value.
inline int32_t CountedDown(int32_t value, int64_t steps) {
  return static_cast<int32_t>(std::max<int64_t>(value - steps, INT32_MIN));
}
