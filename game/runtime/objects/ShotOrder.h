// The shots on the stage in list order, for the walks that visit every shot, and the same by
// faction list, each with its faction list and whether it has "ショットに当たると消滅", or a gap (a
// null shot) where one left the stage since the gaps were last closed (CloseGaps, at the frame's
// fixed points: cStageObjects::ReleaseRemoved). The shots lie apart in memory: a walk of this
// array asks for the shots some places ahead, which a walk of the list cannot. A shot added
// meanwhile is at the end; an entry stays where it is until the gaps are closed. The entry holds
// the shot's slot too, so that closing the gaps reads no shot. A shot's places in the orders are
// its owner's to keep (Add gives them, CloseGaps tells where they move).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/CheckedAt.h"

class cShotObject;

class cShotOrder {
 public:
  struct cEntry {
    cShotObject* shot;
    int32_t slot;
    int16_t list;
    bool vanishByShot;
  };

  // Orders for `lists` faction lists.
  explicit cShotOrder(size_t lists) : m_ByList(lists), m_vnShotsIn(lists), m_vnVanishingIn(lists) {}

  void Clear();
  // The shot `shot` of slot `slot` joins the end of the order and of faction list `list`'s:
  // where it stands in them.
  void Add(cShotObject* shot, int32_t slot, int list, bool vanishByShot, size_t& order, size_t& listOrder) {
    order = m_All.size();
    m_All.push_back(cEntry{shot, slot, static_cast<int16_t>(list), vanishByShot});
    std::vector<cEntry>& listed = m_ByList[static_cast<size_t>(list)];
    listOrder = listed.size();
    listed.push_back(m_All.back());
    ++m_vnShotsIn[static_cast<size_t>(list)];
    if (vanishByShot) ++m_vnVanishingIn[static_cast<size_t>(list)];
  }
  // The shot at `order` and at `listOrder` of list `list` leaves: a gap stands in its places.
  void Remove(size_t order, size_t listOrder, int list) {
    cEntry& entry = m_All[order];
    --m_vnShotsIn[static_cast<size_t>(list)];
    if (entry.vanishByShot) --m_vnVanishingIn[static_cast<size_t>(list)];
    entry.shot = nullptr;
    m_ByList[static_cast<size_t>(list)][listOrder].shot = nullptr;
    ++m_nGaps;
  }
  bool HasGaps() const { return m_nGaps > 0; }
  // The gaps are closed, the order of the shots kept: `placed(slot, order)` and
  // `listPlaced(slot, listOrder)` are told where each shot that moved stands now.
  template <class Placed, class ListPlaced>
  void CloseGaps(Placed&& placed, ListPlaced&& listPlaced);

  // The shots in list order, and those of faction list `list` (gaps and all): a pass that tests
  // the shots of one list meets them alone.
  const std::vector<cEntry>& All() const { return m_All; }
  const std::vector<cEntry>& Of(int list) const { return CheckedAt(m_ByList, list); }
  // A count of the times the places in the orders were made anew (cleared, the gaps closed):
  // while it stays, a place names the same shot, or its gap.
  uint64_t PlacesVersion() const { return m_nPlacesVersion; }
  // The shots on the stage in faction list `list`, and of them the ones with
  // "ショットに当たると消滅" (which a shot's detail holds from its firing on).
  size_t ShotsIn(int list) const { return CheckedAt(m_vnShotsIn, list); }
  size_t VanishingIn(int list) const { return CheckedAt(m_vnVanishingIn, list); }

 private:
  std::vector<cEntry> m_All;
  size_t m_nGaps = 0;
  std::vector<std::vector<cEntry>> m_ByList;
  uint64_t m_nPlacesVersion = 0;
  std::vector<size_t> m_vnShotsIn;
  std::vector<size_t> m_vnVanishingIn;
};

template <class Placed, class ListPlaced>
void cShotOrder::CloseGaps(Placed&& placed, ListPlaced&& listPlaced) {
  const auto close = [](std::vector<cEntry>& order, auto& moved) {
    // The entries before the first gap keep their places.
    size_t kept = 0;
    while (kept < order.size() && order[kept].shot) ++kept;
    for (size_t at = kept; at < order.size(); ++at) {
      const cEntry& entry = order[at];
      if (!entry.shot) continue;
      moved(entry.slot, kept);
      order[kept++] = entry;
    }
    order.resize(kept);
  };
  close(m_All, placed);
  for (std::vector<cEntry>& listed : m_ByList) close(listed, listPlaced);
  m_nGaps = 0;
  ++m_nPlacesVersion;
}
