/*
 * Finds the characters whose boxes touch a given box by filing each one under the squares of a
 * grid that its box covers. Add, Remove and Update keep the entries and the grid in step, and
 * Touching looks only at the squares under the asked box. While m_bKept is off, boxes may be out
 * of date, so Touching hands back every character instead. Results come sorted by the order given
 * to Add, whatever the grid's internal arrangement.
 */
#include "game/runtime/objects/BlockCharaIndex.h"

#include <algorithm>

#include "game/runtime/objects/NpcChara.h"

namespace {

cHitRect BoxOf(const cNpcChara& c) { return cHitRect{c.m_dX, c.m_dY, c.m_dRight, c.m_dBottom}; }

// Compares exactly, so even the smallest move counts as a change.
bool SameBox(const cHitRect& a, const cHitRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void cBlockCharaIndex::Clear() {
  // Takes each entry out of its squares rather than dropping the grid, which stays allocated with
  // its counts back at 0. Ids handed out before are void afterwards, as numbering restarts at 0.
  for (int32_t id = 0; id < static_cast<int32_t>(m_Entries.size()); ++id)
    if (m_Entries[static_cast<size_t>(id)].chara) Leave(id, m_Entries[static_cast<size_t>(id)]);
  m_Entries.clear();
  m_vnFree.clear();
  m_All.clear();
  m_bAllCurrent = false;
}

// Copies the character's present box and derives its squares. If the entry is already filed, its
// old squares must be saved first, because Leave needs them.
void cBlockCharaIndex::Take(Entry& entry) {
  entry.box = BoxOf(*entry.chara);
  entry.x0 = static_cast<uint8_t>(Square(entry.box.left));
  entry.x1 = static_cast<uint8_t>(Square(entry.box.right));
  entry.y0 = static_cast<uint8_t>(Square(entry.box.top));
  entry.y1 = static_cast<uint8_t>(Square(entry.box.bottom));
  // A box whose right or bottom lies before its left or top reaches no square past its corner.
  if (entry.x1 < entry.x0) entry.x1 = entry.x0;
  if (entry.y1 < entry.y0) entry.y1 = entry.y0;
}

void cBlockCharaIndex::Enter(int32_t id, const Entry& entry) {
  // The grid is allocated with the first entry, so an index that is never filled costs no grid.
  if (m_Squares.empty()) m_Squares.resize(static_cast<size_t>(kSide) * kSide);
  for (int y = entry.y0; y <= entry.y1; ++y) {
    for (int x = entry.x0; x <= entry.x1; ++x) {
      const int32_t at = x + y * kSide;
      SquareList& square = m_Squares[static_cast<size_t>(at)];
      // The first kInPlace ids lie in the square itself, later ones in m_More under the square's
      // number. A count above kInPlace therefore means that m_More has a list for it.
      if (square.count < kInPlace)
        square.first[square.count] = id;
      else
        m_More[at].push_back(id);
      ++square.count;
    }
  }
}

// `entry` must hold the same squares that Enter was given, or ids stay behind in squares no longer
// visited.
void cBlockCharaIndex::Leave(int32_t id, const Entry& entry) {
  for (int y = entry.y0; y <= entry.y1; ++y) {
    for (int x = entry.x0; x <= entry.x1; ++x) {
      const int32_t at = x + y * kSide;
      SquareList& square = m_Squares[static_cast<size_t>(at)];
      // The entry's place takes the square's last entry.
      int32_t* place = std::find(square.first, square.first + std::min(square.count, kInPlace), id);
      std::vector<int32_t>* more = nullptr;
      if (square.count > kInPlace) {
        more = &m_More[at];
        if (place == square.first + kInPlace) {
          const auto found = std::find(more->begin(), more->end(), id);
          if (found == more->end()) continue;
          place = &*found;
        }
      } else if (place == square.first + square.count) {
        continue;
      }
      // The last id comes from the overflow list if there is one, so the places in the square stay
      // full while overflow exists. An emptied list is erased to keep to that rule.
      if (more) {
        *place = more->back();
        more->pop_back();
        if (more->empty()) m_More.erase(at);
      } else {
        *place = square.first[square.count - 1];
      }
      --square.count;
    }
  }
}

// Keeps a pointer, so the character must be removed before it is destroyed. The id stays valid
// until Remove, after which a later Add may reuse it.
int32_t cBlockCharaIndex::Add(cNpcChara& chara, int64_t order) {
  int32_t id;
  if (!m_vnFree.empty()) {
    id = m_vnFree.back();
    m_vnFree.pop_back();
  } else {
    id = static_cast<int32_t>(m_Entries.size());
    m_Entries.emplace_back();
  }
  // Taken only after emplace_back, which may move the entries.
  Entry& entry = m_Entries[static_cast<size_t>(id)];
  entry.chara = &chara;
  entry.order = order;
  Take(entry);
  Enter(id, entry);
  m_bAllCurrent = false;
  return id;
}

void cBlockCharaIndex::Remove(int32_t id) {
  // An entry already removed has no character, so a second Remove cannot put its id on the free
  // list twice.
  if (id < 0 || static_cast<size_t>(id) >= m_Entries.size() || !m_Entries[static_cast<size_t>(id)].chara) return;
  Leave(id, m_Entries[static_cast<size_t>(id)]);
  m_Entries[static_cast<size_t>(id)] = Entry();
  m_vnFree.push_back(id);
  m_bAllCurrent = false;
}

void cBlockCharaIndex::Update(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= m_Entries.size()) return;
  Entry& entry = m_Entries[static_cast<size_t>(id)];
  if (!entry.chara || SameBox(entry.box, BoxOf(*entry.chara))) return;
  const Entry before = entry;
  Take(entry);
  // Most small moves stay within the same squares; the stored box is already renewed by Take, so
  // the grid needs no work.
  if (entry.x0 == before.x0 && entry.x1 == before.x1 && entry.y0 == before.y0 && entry.y1 == before.y1) return;
  Leave(id, before);
  Enter(id, entry);
}

void cBlockCharaIndex::Keep(bool keep) {
  // Boxes may have moved unnoticed while not kept, so all are refreshed before Touching relies on
  // the grid again.
  if (keep)
    for (int32_t id = 0; id < static_cast<int32_t>(m_Entries.size()); ++id) Update(id);
  m_bKept = keep;
}

void cBlockCharaIndex::SortInOrder(std::vector<int32_t>& ids) const {
  std::sort(ids.begin(), ids.end(), [this](int32_t a, int32_t b) {
    return m_Entries[static_cast<size_t>(a)].order < m_Entries[static_cast<size_t>(b)].order;
  });
}

void cBlockCharaIndex::AllInOrder() {
  // Moves do not affect this list; only Add, Remove and Clear make it out of date.
  if (m_bAllCurrent) return;
  m_vnFound.clear();
  for (int32_t id = 0; id < static_cast<int32_t>(m_Entries.size()); ++id)
    if (m_Entries[static_cast<size_t>(id)].chara) m_vnFound.push_back(id);
  SortInOrder(m_vnFound);
  m_All.clear();
  for (int32_t id : m_vnFound) m_All.push_back(m_Entries[static_cast<size_t>(id)].chara);
  m_bAllCurrent = true;
}

// The result is a member list that later calls may rewrite, so use it before calling again. When
// not kept it is unfiltered, and the caller has to test the boxes itself.
const std::vector<cNpcChara*>& cBlockCharaIndex::Touching(const cHitRect& box) {
  if (!m_bKept) {
    AllInOrder();
    return m_All;
  }
  m_vnFound.clear();
  m_Found.clear();
  if (m_Squares.empty()) return m_Found;
  const int x0 = Square(box.left), y0 = Square(box.top);
  // An asked box with right before left or bottom before top is cut to its first square, as in
  // Take.
  const int x1 = std::max(x0, Square(box.right)), y1 = std::max(y0, Square(box.bottom));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const SquareList& square = m_Squares[static_cast<size_t>(x + y * kSide)];
      if (square.count == 0) continue;
      for (int i = 0; i < std::min(square.count, kInPlace); ++i)
        if (box.Overlaps(m_Entries[static_cast<size_t>(square.first[i])].box)) m_vnFound.push_back(square.first[i]);
      if (square.count <= kInPlace) continue;
      for (int32_t id : m_More.find(x + y * kSide)->second)
        if (box.Overlaps(m_Entries[static_cast<size_t>(id)].box)) m_vnFound.push_back(id);
    }
  }
  if (m_vnFound.size() > 1) {
    SortInOrder(m_vnFound);
    // A character across 2 by 2 squares can be found four times. Sorting brings the copies
    // together for unique, provided that no two entries share an order.
    m_vnFound.erase(std::unique(m_vnFound.begin(), m_vnFound.end()), m_vnFound.end());
  }
  for (int32_t id : m_vnFound) m_Found.push_back(m_Entries[static_cast<size_t>(id)].chara);
  return m_Found;
}
