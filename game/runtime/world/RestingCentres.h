// The resting characters by the centre of their graphic on the screen, by faction list: the
// searches for the nearest character (CharaSearch.h) take the resting ones from here, nearest
// region first from the point they search from, instead of reading every character of a list.
//
// The centre is the one the searches measure from (cStageObject::ScreenCentreX and Y): the
// character's screen rectangle as its last update left it (its drawing, a move). While the
// character rests nothing updates it, so its entry holds until it is woken. Squares of 128
// pixels, 256 a side, cover centres from -16 384 to 16 383 (a screen rectangle is a world
// position less the scroll); a centre outside counts in the edge squares.
//
// A list keeps its entries in trees by what a search's filters may leave out: one tree for each
// kind of character (a block character or not, by its "無敵": 1, 2 or neither) holding every
// character ID, and one for each kind and character ID. A tree is a hierarchy of squares: its
// root covers the whole grid, each node counts the entries below it and holds its four quarters
// that hold any, down to the squares that hold the entries. A search starts from the roots of the
// trees its filters pass and takes the nodes nearest first (by the distance to the nearest point
// a node covers), so that a region holding no character its filters pass costs nothing, empty
// space costs one node a level, and it stops once the nearest node left lies farther than what
// it has found: it costs the characters nearer than its answer that it can take, times the
// levels (eight).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/world/WorldSquares.h"

class cRestingCentres {
 public:
  struct cEntry {
    cCharaHandle handle;
    int32_t x = 0, y = 0;
  };

  // The kinds of character a search's filters tell apart besides the character ID: a block
  // character or not, by its "無敵" (1, 2, or any other value as none); a bit each in a search's
  // `kinds`.
  static constexpr int kKinds = 6;
  static constexpr unsigned kEveryKind = (1u << kKinds) - 1;
  static int Kind(bool block, int invincible) { return (block ? 3 : 0) + (invincible == 1 || invincible == 2 ? invincible : 0); }

  void Clear();
  // The character of `handle` with its centre at (x, y), of character ID `id` (a char's value)
  // and kind `kind` (Kind).
  void File(int list, const cCharaHandle& handle, int32_t x, int32_t y, int id, int kind);
  void Unfile(int32_t slot);

  // Calls `visit` with the entries of list `list` of the kinds in `kinds` and, when `byId`, of
  // character ID `id`, nearest region first from (x, y), passing over a region none of whose
  // centres can lie within `within()` of the point (the sum of the distances along the axes), and
  // stopping when no region left can: `within` is what the caller has found so far (infinity
  // before it found anything). Not to be called again from `visit`.
  template <class Visit, class Within>
  void Around(int list, bool byId, int id, unsigned kinds, double x, double y, Visit&& visit, Within&& within) const;
  // The nodes the last search took (what it cost besides its entries).
  size_t NodesTaken() const { return m_nTaken; }

 private:
  static constexpr int kShift = kWorldSquareShift;
  static constexpr int kSide = kWorldSquareSide;
  static constexpr int kLevels = 8;  // the root's level: kSide squares a side
  static_assert((1 << kLevels) == kSide, "the root covers the grid");
  static constexpr int kOrigin = kSide << (kShift - 1);  // the centre 0 lies in the middle
  static constexpr int kIdKeys = 1 + 256;  // every ID, then each char value
  // A node of a tree: its entries' count and its quarters (-1: none holds any); at level 0 (a
  // square) `quarter[0]` is its entries in m_Leaves.
  struct cNode {
    int32_t quarter[4] = {-1, -1, -1, -1};
    int32_t count = 0;
  };
  // A filed character's two places: in the tree of its kind with every ID (0) and in the one of
  // its ID (1), each as the tree's key and its entry's place in the square's entries.
  struct cPlaces {
    int32_t tree[2] = {-1, -1};
    int32_t at[2] = {-1, -1};
    int32_t square = -1;
  };
  // A node that a search has yet to take, with the least distance of a centre it may hold.
  struct cOpen {
    double gap;
    int32_t node;
    int32_t level;
    int32_t sx, sy;  // its first square
    bool operator>(const cOpen& o) const { return gap > o.gap; }
  };
  static int Square(double v) { return WorldSquare(v + kOrigin); }
  static int TreeKey(int list, int idKey, int kind) { return (list * kIdKeys + idKey) * kKinds + kind; }
  // The distance from `v` to the nearest centre the squares s0 to s1 may hold along an axis (the
  // edge squares reach on without end).
  static double Gap(double v, int s0, int s1) {
    const double from = static_cast<double>(s0 << kShift) - kOrigin;
    const double to = static_cast<double>((s1 + 1) << kShift) - kOrigin - 1;
    if (s0 > 0 && v < from) return from - v;
    if (s1 < kSide - 1 && v > to) return v - to;
    return 0;
  }
  static int Quarter(int sx, int sy, int level) { return ((sx >> (level - 1)) & 1) | (((sy >> (level - 1)) & 1) << 1); }
  int32_t NewNode();
  // The chain of nodes from `node` at `level` down to its square along (sx, sy) is let go, and
  // the square's entries.
  void FreeChain(int32_t node, int level, int sx, int sy);
  void FileIn(int32_t tree, int role, int32_t slot, const cEntry& entry);
  void UnfileFrom(int role, int32_t slot);

  std::vector<int32_t> m_vnRoots;  // by TreeKey: the root in m_Nodes, -1 none
  std::vector<cNode> m_Nodes;
  std::vector<int32_t> m_vnFreeNodes;
  std::vector<std::vector<cEntry>> m_Leaves;
  std::vector<int32_t> m_vnFreeLeaves;
  std::vector<cPlaces> m_vPlaces;  // by slot
  mutable std::vector<cOpen> m_vOpen;  // a search's nodes to take
  mutable size_t m_nTaken = 0;
};

template <class Visit, class Within>
void cRestingCentres::Around(int list, bool byId, int id, unsigned kinds, double x, double y, Visit&& visit,
                             Within&& within) const {
  m_nTaken = 0;
  if (list < 0 || m_Nodes.empty()) return;
  if (byId && static_cast<int>(static_cast<char>(id)) != id) return;  // no character has it
  const int idKey = byId ? 1 + static_cast<uint8_t>(static_cast<char>(id)) : 0;
  std::vector<cOpen>& open = m_vOpen;
  open.clear();
  const auto offer = [&](int32_t node, int level, int sx, int sy) {
    const int last = (1 << level) - 1;
    const double gap = Gap(x, sx, sx + last) + Gap(y, sy, sy + last);
    if (gap > within()) return;
    open.push_back(cOpen{gap, node, level, sx, sy});
    std::push_heap(open.begin(), open.end(), std::greater<cOpen>());
  };
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!(kinds & (1u << kind))) continue;
    const size_t key = static_cast<size_t>(TreeKey(list, idKey, kind));
    if (key >= m_vnRoots.size()) break;
    const int32_t root = m_vnRoots[key];
    if (root >= 0 && m_Nodes[static_cast<size_t>(root)].count > 0) offer(root, kLevels, 0, 0);
  }
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), std::greater<cOpen>());
    const cOpen at = open.back();
    open.pop_back();
    if (at.gap > within()) break;  // every node left lies as far at least
    ++m_nTaken;
    const cNode& node = m_Nodes[static_cast<size_t>(at.node)];
    if (at.level == 0) {
      for (const cEntry& entry : m_Leaves[static_cast<size_t>(node.quarter[0])]) visit(entry);
      continue;
    }
    const int half = 1 << (at.level - 1);
    for (int q = 0; q < 4; ++q)
      if (node.quarter[q] >= 0) offer(node.quarter[q], at.level - 1, at.sx + (q & 1) * half, at.sy + (q >> 1) * half);
  }
  open.clear();
}
