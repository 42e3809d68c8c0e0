/*
 * Keeps counted trees of squares over the resting characters' centres, each filed character
 * standing in two of them. Filing walks from a root down to a square, adding missing nodes and
 * raising the counts; unfiling walks the same path again from the square recorded for the slot.
 * Nodes and leaves are named by index and reused through free lists.
 */
#include "game/runtime/world/RestingCentres.h"

void cRestingCentres::Clear() {
  m_vnRoots.clear();
  m_Nodes.clear();
  m_vnFreeNodes.clear();
  m_Leaves.clear();
  m_vnFreeLeaves.clear();
  m_vPlaces.clear();
}

int32_t cRestingCentres::NewNode() {
  if (!m_vnFreeNodes.empty()) {
    const int32_t node = m_vnFreeNodes.back();
    m_vnFreeNodes.pop_back();
    // A freed node still holds its old quarters and count, so it is reset before reuse.
    m_Nodes[static_cast<size_t>(node)] = cNode();
    return node;
  }
  m_Nodes.emplace_back();
  return static_cast<int32_t>(m_Nodes.size() - 1);
}

// Follows a single path, so it is right only when the subtree's last entry is going: every other
// quarter along the way is already -1.
void cRestingCentres::FreeChain(int32_t node, int level, int sx, int sy) {
  for (; level > 0; --level) {
    const int32_t next = m_Nodes[static_cast<size_t>(node)].quarter[Quarter(sx, sy, level)];
    m_vnFreeNodes.push_back(node);
    node = next;
  }
  const int32_t leaf = m_Nodes[static_cast<size_t>(node)].quarter[0];
  if (leaf >= 0) {
    m_Leaves[static_cast<size_t>(leaf)].clear();
    m_vnFreeLeaves.push_back(leaf);
  }
  m_vnFreeNodes.push_back(node);
}

void cRestingCentres::File(int list, const cCharaHandle& handle, int32_t x, int32_t y, int id, int kind) {
  const int32_t slot = handle.m_nSlot;
  if (slot < 0 || list < 0 || kind < 0 || kind >= kKinds) return;
  // Must come before the new square is written, since the old entries are found by the old one.
  Unfile(slot);
  if (static_cast<size_t>(slot) >= m_vPlaces.size()) m_vPlaces.resize(static_cast<size_t>(slot) + 1);
  // The first key of the next list is the number of keys up to this one: for list 0, 257 * 6 =
  // 1542.
  const size_t keys = static_cast<size_t>(TreeKey(list + 1, 0, 0));
  if (m_vnRoots.size() < keys) m_vnRoots.resize(keys, -1);
  m_vPlaces[static_cast<size_t>(slot)].square = Square(x) + Square(y) * kSide;
  const cEntry entry{handle, x, y};
  FileIn(TreeKey(list, 0, kind), 0, slot, entry);
  // An id of -1 becomes 255 and so takes ID key 256, the last one.
  FileIn(TreeKey(list, 1 + static_cast<uint8_t>(static_cast<char>(id)), kind), 1, slot, entry);
}

void cRestingCentres::FileIn(int32_t tree, int role, int32_t slot, const cEntry& entry) {
  int32_t& root = m_vnRoots[static_cast<size_t>(tree)];
  if (root < 0) root = NewNode();
  const int sx = Square(entry.x), sy = Square(entry.y);
  int32_t node = root;
  ++m_Nodes[static_cast<size_t>(node)].count;
  for (int level = kLevels; level > 0; --level) {
    const int q = Quarter(sx, sy, level);
    int32_t next = m_Nodes[static_cast<size_t>(node)].quarter[q];
    if (next < 0) {
      next = NewNode();
      // NewNode may move the nodes, so the parent is indexed again here.
      m_Nodes[static_cast<size_t>(node)].quarter[q] = next;
    }
    node = next;
    ++m_Nodes[static_cast<size_t>(node)].count;
  }
  int32_t leaf = m_Nodes[static_cast<size_t>(node)].quarter[0];
  if (leaf < 0) {
    if (!m_vnFreeLeaves.empty()) {
      leaf = m_vnFreeLeaves.back();
      m_vnFreeLeaves.pop_back();
    } else {
      m_Leaves.emplace_back();
      leaf = static_cast<int32_t>(m_Leaves.size() - 1);
    }
    m_Nodes[static_cast<size_t>(node)].quarter[0] = leaf;
  }
  std::vector<cEntry>& entries = m_Leaves[static_cast<size_t>(leaf)];
  cPlaces& places = m_vPlaces[static_cast<size_t>(slot)];
  places.tree[role] = tree;
  places.at[role] = static_cast<int32_t>(entries.size());
  entries.push_back(entry);
}

void cRestingCentres::Unfile(int32_t slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= m_vPlaces.size() || m_vPlaces[static_cast<size_t>(slot)].square < 0)
    return;
  UnfileFrom(0, slot);
  UnfileFrom(1, slot);
  m_vPlaces[static_cast<size_t>(slot)] = cPlaces();
}

void cRestingCentres::UnfileFrom(int role, int32_t slot) {
  const cPlaces places = m_vPlaces[static_cast<size_t>(slot)];
  const int sx = places.square % kSide, sy = places.square / kSide;
  int32_t node = m_vnRoots[static_cast<size_t>(places.tree[role])];
  // The root stays even at count 0; only nodes below it are freed.
  --m_Nodes[static_cast<size_t>(node)].count;
  for (int level = kLevels; level > 0; --level) {
    int32_t& quarter = m_Nodes[static_cast<size_t>(node)].quarter[Quarter(sx, sy, level)];
    const int32_t next = quarter;
    if (--m_Nodes[static_cast<size_t>(next)].count == 0) {
      // Nothing is left below: the chain down to the square goes, its entries with it.
      quarter = -1;
      FreeChain(next, level - 1, sx, sy);
      return;
    }
    node = next;
  }
  std::vector<cEntry>& entries = m_Leaves[static_cast<size_t>(m_Nodes[static_cast<size_t>(node)].quarter[0])];
  const size_t at = static_cast<size_t>(places.at[role]);
  // The last entry fills the gap: removing place 1 of 5 moves entry 4 there, and its character's
  // place becomes 1. Both share the role, as a leaf belongs to one tree.
  if (at + 1 != entries.size()) {
    entries[at] = entries.back();
    m_vPlaces[static_cast<size_t>(entries[at].handle.m_nSlot)].at[role] = static_cast<int32_t>(at);
  }
  entries.pop_back();
}
