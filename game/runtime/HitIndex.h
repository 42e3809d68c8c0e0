// The characters of one faction list by the left edge of one of their areas: the hit pass finds
// the characters an area touches by position and visits them in list order, so that the pairs
// are met as a walk of the whole list would meet them. Between passes the characters move
// little: while the list holds the same characters, only the areas the owner was told have
// changed since the last build are read again (cStageObjects::AreasMoved), and the last pass's
// order is sorted again from where it was (the order by left edge and list position is one and
// the same either way).
//
// The index names its characters by handles: one that left the stage while the pass ran (a wait
// of its death flows drew a death to its end) is found no more.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "game/runtime/HitRect.h"
#include "game/runtime/ObjectHandle.h"

class cChara;
class cStageObjects;

class cAreaIndex {
 public:
  using AreaOf = const cHitRect& (*)(const cChara&);

  void Build(cStageObjects& objects, const std::list<cCharaHandle>& list, AreaOf area);
  // The list positions of the characters whose area touches `box`, ascending.
  void Touching(const cHitRect& box, std::vector<int>& out) const;
  // The character at a list position while it is on the stage, else null.
  cChara* At(const cStageObjects& objects, int index) const;

 private:
  static constexpr size_t kLookAhead = 8;
  struct Entry {
    double left;
    int index;
  };
  static bool Before(const Entry& a, const Entry& b) { return a.left < b.left || (a.left == b.left && a.index < b.index); }
  // An insertion sort: about one step an entry for an order that is nearly right.
  void SortAgain();

  std::vector<cCharaHandle> m_Charas;
  std::vector<cCharaHandle> m_Previous;
  // The list m_Charas was taken from and the owner's count of list changes then: while both
  // stay, the list is not walked again.
  const std::list<cCharaHandle>* m_pList = nullptr;
  uint64_t m_nListsVersion = 0;
  std::vector<cHitRect> m_Rects;
  std::vector<Entry> m_ByLeft;
  double m_dMaxWidth = 0;
  // The owner's area stamp of the last build, and the area m_Rects holds.
  uint64_t m_nStamp = 0;
  AreaOf m_pArea = nullptr;
};

// The hit pass's indexes, kept between passes so that a pass allocates nothing once the lists
// have been seen and each index starts from its last order: one per faction for the areas shots
// hit, one for the bodies, and the positions found.
struct cHitIndexes {
  cAreaIndex m_Shots[8];
  cAreaIndex m_Bodies[8];
  std::vector<int> m_Found;
};
