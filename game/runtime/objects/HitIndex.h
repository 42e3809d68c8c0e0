// The characters of one faction list by one of their areas: the hit pass finds the characters an
// area touches by position and visits them in list order, so that the pairs are met as a walk of
// the whole list would meet them.
//
// An index reads only the characters of its list that do not rest (the heroes, the ones awake,
// the ones woken or come since the last walk): it keeps them by the left edge of their area, and
// between builds, while they stay the same characters, reads again only the areas the owner was
// told have changed since the last build (cStageObjects::AreasMoved) and sorts the last order
// again from where it was. The resting ones it takes from the owner's index of them as they stand
// there (RestingCharas.h), which is how they stood at the build: a pile of characters standing
// still costs a build nothing.
//
// The index names its characters by handles: one that left the stage while the pass ran (a wait
// of its death flows drew a death to its end) is found no more. List order is the order of the
// registration serials (a faction list gains its characters as they are registered, the heroes
// first).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/runtime/world/HitRect.h"
#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/world/RestingCharas.h"
#include "game/runtime/world/ShotGrid.h"

class cChara;
class cStageObjects;

class cAreaIndex {
 public:
  // Faction list `list` by its characters' area of `kind` (the body, or the area shots hit).
  void Build(cStageObjects& objects, int list, cRestingCharas::AreaKind kind);
  // The characters whose area touched `box` at the build, in list order.
  void Touching(const cStageObjects& objects, const cHitRect& box, std::vector<cCharaHandle>& out);
  // The characters of the build that do not rest, in list order, and their areas then.
  const std::vector<cCharaHandle>& Unresting() const { return m_Charas; }
  const std::vector<cHitRect>& UnrestingAreas() const { return m_Rects; }
  // The area stamp of the last build.
  uint64_t Built() const { return m_nStamp; }

 private:
  static constexpr size_t kLookAhead = 8;
  struct Entry {
    double left;
    int index;
  };
  static bool Before(const Entry& a, const Entry& b) { return a.left < b.left || (a.left == b.left && a.index < b.index); }
  // An insertion sort: about one step an entry for an order that is nearly right.
  void SortAgain();

  int m_nList = -1;
  cRestingCharas::AreaKind m_nKind = cRestingCharas::kBodyArea;
  std::vector<cCharaHandle> m_Charas;
  // The owner's counts of the changes of what rests and of the lists when m_Charas was taken:
  // while they stay, the characters that do not rest are the same.
  uint64_t m_nRestingVersion = 0;
  uint64_t m_nListsVersion = 0;
  std::vector<cHitRect> m_Rects;
  std::vector<Entry> m_ByLeft;
  double m_dMaxWidth = 0;
  // The owner's area stamp of the last build.
  uint64_t m_nStamp = 0;
  std::vector<int> m_vnFound;
  std::vector<cCharaHandle> m_Resting;
};

// The hit pass's indexes, kept between passes so that a pass allocates nothing once the lists
// have been seen and each index starts from its last order: one per faction for the areas shots
// hit, one for the bodies, the characters found, and the characters of a list a pass meets; for
// the shots against the characters, the grid of the shots of one list (by their places in its
// order), the places of the ones that may touch a list's characters, and the count of the
// entries of the shots' orders the last pass walked (each shot once: a test reads it); for the
// shots against shots, the grid of the shots of one list and the pairs that touch (the places of
// the two shots in their lists' orders).
struct cHitIndexes {
  cAreaIndex m_Shots[8];
  cAreaIndex m_Bodies[8];
  std::vector<cCharaHandle> m_Found;
  std::vector<cCharaHandle> m_Met;
  cShotGrid m_ListShots;
  std::vector<uint32_t> m_vnShotPlaces;
  size_t m_nShotsWalked = 0;
  cShotGrid m_ShotGrid;
  std::vector<std::pair<uint32_t, uint32_t>> m_ShotPairs;
};
