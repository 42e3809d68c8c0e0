/*
 * Keeps entries in chained nodes, one grid of squares per list, and answers rectangle queries from
 * the entries' stored copies. File links an entry into the square of its box corner and widens the
 * shared reaches; m_vPlaces then leads from a slot straight to its node, which Unfile, Restate and
 * MoveCentre use. The queries go in two stages: Around or Beyond picks squares that could matter,
 * using the reaches, and a visitor then tests each entry's exact rectangle. Lists whose centres
 * are kept mirror their visible entries into m_Centres, so changes to an entry must go through
 * these methods to keep both in step.
 */
#include "game/runtime/world/RestingCharas.h"

#include <algorithm>

namespace {

// Edges count as touching: a right edge of 50 meets a box whose left is 50.
bool Overlaps(const int32_t a[4], const cHitRect& box) {
  return a[0] <= box.right && a[2] >= box.left && a[1] <= box.bottom && a[3] >= box.top;
}

}  // namespace

// Empties the index but keeps the heads arrays and the node blocks allocated, so the next filings
// reuse them.
void cRestingCharas::Clear() {
  for (cListGrid& grid : m_Lists) {
    // A list that holds nothing has every chain empty already.
    if (grid.filed > 0) std::fill(grid.heads.begin(), grid.heads.end(), -1);
    grid.filed = 0;
    grid.extended = false;
    grid.centres = false;
  }
  // The node count and the free list must be reset together: a node number left in the free list
  // would be handed out a second time once the count climbs back to it.
  m_nNodes = 0;
  m_vnFreeNodes.clear();
  m_vPlaces.clear();
  m_vnWokenAt.clear();
  m_nFiled = 0;
  m_Centres.Clear();
  for (auto& reach : m_nReach) std::fill(reach, reach + 4, 0);
  m_nMaxX = m_nMaxY = 0;
}

// Hidden entries widen the reaches too, which is why Restate can show one later without calling
// this. A box of {100, 50, 163, 99} gives 0, 0, 63, 49; an area whose left is 90 is measured from
// the same corner, so its left reach is 10.
void cRestingCharas::Widen(const cEntry& entry) {
  const int32_t x = entry.box[0], y = entry.box[1];
  const auto widen = [x, y](int32_t reach[4], const int32_t rect[4]) {
    reach[0] = std::max(reach[0], x - rect[0]);
    reach[1] = std::max(reach[1], y - rect[1]);
    reach[2] = std::max(reach[2], rect[2] - x);
    reach[3] = std::max(reach[3], rect[3] - y);
  };
  widen(m_nReach[0], entry.box);
  widen(m_nReach[1 + kBodyArea], entry.area[kBodyArea]);
  widen(m_nReach[1 + kShotArea], entry.area[kShotArea]);
}

// Compares every field of the entry, so a field added to cEntry has to be added here as well.
bool cRestingCharas::cEntry::SameAs(const cEntry& other) const {
  if (!(handle == other.handle) || list != other.list || skipX != other.skipX || skipY != other.skipY ||
      block != other.block || !std::equal(centre, centre + 2, other.centre) || id != other.id ||
      invincible != other.invincible || hidden != other.hidden || !(body == other.body))
    return false;
  return std::equal(box, box + 4, other.box) && std::equal(area[0], area[0] + 4, other.area[0]) &&
         std::equal(area[1], area[1] + 4, other.area[1]);
}

void cRestingCharas::FileCentre(const cEntry& entry) {
  if (entry.hidden) return;
  m_Centres.File(entry.list, entry.handle, entry.centre[0], entry.centre[1], entry.id,
                 cRestingCentres::Kind(entry.block != 0, entry.invincible));
}

// Asking again for a list already kept returns early, so nothing is filed twice. A list that has
// no squares yet only gets its flag set, and File adds the centres as its entries arrive.
void cRestingCharas::KeepCentres(int list) {
  if (!m_bCentres || list < 0) return;
  if (m_Lists.size() <= static_cast<size_t>(list)) m_Lists.resize(static_cast<size_t>(list) + 1);
  cListGrid& grid = m_Lists[static_cast<size_t>(list)];
  if (grid.centres) return;
  grid.centres = true;
  for (int square = 0; square < static_cast<int>(grid.heads.size()); ++square)
    InSquare(grid, square, [this](const cEntry& entry) {
      FileCentre(entry);
      return false;
    });
}

bool cRestingCharas::File(const cEntry& filed) {
  const cEntry entry = filed;  // `filed` may lie in a node that the filing moves
  const int32_t slot = entry.handle.m_nSlot;
  if (slot < 0 || entry.list < 0) return false;
  // A slot holds one entry at most, so an earlier one is taken out first. Its node goes to the
  // free list and is the very one taken below.
  Unfile(slot);
  if (m_Lists.size() <= static_cast<size_t>(entry.list)) m_Lists.resize(static_cast<size_t>(entry.list) + 1);
  cListGrid& grid = m_Lists[static_cast<size_t>(entry.list)];
  if (grid.heads.empty()) grid.heads.assign(static_cast<size_t>(kSide + 1) * (kSide + 1), -1);
  const int x = entry.skipX ? kAny : Square(entry.box[0]);
  const int y = entry.skipY ? kAny : Square(entry.box[1]);
  // kAny stays out of the bounds, because the walks visit that column and row separately; counting
  // it would stretch each walk over the whole grid.
  if (x != kAny) m_nMaxX = std::max(m_nMaxX, x);
  if (y != kAny) m_nMaxY = std::max(m_nMaxY, y);
  const int32_t square = SquareIndex(x, y);
  if (static_cast<size_t>(slot) >= m_vPlaces.size()) {
    m_vPlaces.resize(static_cast<size_t>(slot) + 1);
    m_vnWokenAt.resize(static_cast<size_t>(slot) + 1, 0);
  }
  int32_t at;
  // Freed nodes are used before new ones. A block is added only when the number passes the last
  // one: node 256 is the first of block 1, since 256 >> 8 is 1. After Clear the old blocks are
  // still there and none is added.
  if (!m_vnFreeNodes.empty()) {
    at = m_vnFreeNodes.back();
    m_vnFreeNodes.pop_back();
  } else {
    at = m_nNodes++;
    if (static_cast<size_t>(at >> kNodeShift) >= m_NodeBlocks.size())
      m_NodeBlocks.push_back(std::make_unique<cNode[]>(static_cast<size_t>(kNodeBlock)));
  }
  // The entry goes in at the front of its square's chain, so filing costs the same however long
  // the chain is.
  int32_t& head = grid.heads[static_cast<size_t>(square)];
  cNode& node = Node(at);
  node.entry = entry;
  node.prev = -1;
  node.next = head;
  if (head >= 0) Node(head).prev = at;
  head = at;
  m_vPlaces[static_cast<size_t>(slot)] = cPlace{entry.list, square, at};
  m_vnWokenAt[static_cast<size_t>(slot)] = 0;
  if (grid.centres) FileCentre(entry);
  Widen(entry);
  Extend(grid, entry);
  ++grid.filed;
  ++m_nFiled;
  return true;
}

// The first visible entry replaces the extent instead of being merged with it; otherwise the
// initial zeros would pull the rectangle to the world's origin.
void cRestingCharas::Extend(cListGrid& grid, const cEntry& entry) {
  if (entry.hidden) return;
  for (int kind = 0; kind < 2; ++kind) {
    int32_t* extent = grid.extent[kind];
    const int32_t* area = entry.area[kind];
    // Its edges in either order (an area of no width has its right edge left of its left one).
    const int32_t x0 = std::min(area[0], area[2]), x1 = std::max(area[0], area[2]);
    const int32_t y0 = std::min(area[1], area[3]), y1 = std::max(area[1], area[3]);
    extent[0] = grid.extended ? std::min(extent[0], x0) : x0;
    extent[1] = grid.extended ? std::min(extent[1], y0) : y0;
    extent[2] = grid.extended ? std::max(extent[2], x1) : x1;
    extent[3] = grid.extended ? std::max(extent[3], y1) : y1;
  }
  grid.extended = true;
}

void cRestingCharas::Restate(int32_t slot, uint8_t hidden, const cContactSide& body) {
  const cPlace* place = Place(slot);
  if (!place) return;
  cListGrid& grid = m_Lists[static_cast<size_t>(place->list)];
  cEntry& entry = Node(place->at).entry;
  // The body is stored before the early return, so it is updated even when the visibility stays
  // the same.
  entry.body = body;
  if (entry.hidden == hidden) return;
  entry.hidden = hidden;
  // Hiding leaves the entry in its square and the extent as wide as it was; only the centre is
  // taken out.
  if (hidden) {
    if (m_bCentres) m_Centres.Unfile(slot);
    return;
  }
  if (grid.centres) FileCentre(entry);
  // An entry filed while hidden has not been counted in the extent, so showing it must extend it
  // now.
  Extend(grid, entry);
}

void cRestingCharas::MoveCentre(int32_t slot, int32_t x, int32_t y) {
  const cPlace* place = Place(slot);
  if (!place) return;
  cEntry& entry = Node(place->at).entry;
  if (entry.centre[0] == x && entry.centre[1] == y) return;
  entry.centre[0] = x;
  entry.centre[1] = y;
  // The new centre is already in the entry, so a hidden one, or one in a list not kept yet, is
  // filed at the right spot when FileCentre is next called for it.
  if (entry.hidden || !m_Lists[static_cast<size_t>(place->list)].centres) return;
  m_Centres.Unfile(slot);
  FileCentre(entry);
}

// Unlinks the node through its neighbours without walking the chain. The reaches, the extents and
// the square bounds are not shrunk, so they may be wider than what is left needs.
void cRestingCharas::Unfile(int32_t slot) {
  const cPlace* place = Place(slot);
  if (!place) return;
  cListGrid& grid = m_Lists[static_cast<size_t>(place->list)];
  const cNode& node = Node(place->at);
  if (node.prev >= 0)
    Node(node.prev).next = node.next;
  else
    grid.heads[static_cast<size_t>(place->square)] = node.next;
  if (node.next >= 0) Node(node.next).prev = node.prev;
  m_vnFreeNodes.push_back(place->at);
  if (m_bCentres) m_Centres.Unfile(slot);
  // `place` points at this very element, so it is reset only after its list, square and node have
  // been used.
  m_vPlaces[static_cast<size_t>(slot)] = cPlace();
  m_vnWokenAt[static_cast<size_t>(slot)] = 0;
  --grid.filed;
  --m_nFiled;
}

const cRestingCharas::cEntry* cRestingCharas::EntryOf(int32_t slot) const {
  const cPlace* place = Place(slot);
  return place ? &Node(place->at).entry : nullptr;
}

void cRestingCharas::NoteWoken(int32_t slot, uint64_t stamp) {
  // The first stamp stands until the slot is filed again or taken out; later wakings do not
  // overwrite it.
  if (Place(slot) && m_vnWokenAt[static_cast<size_t>(slot)] == 0) m_vnWokenAt[static_cast<size_t>(slot)] = stamp;
}

// The list's heads must be allocated before this is called with a square; Around ensures it by
// turning away lists with nothing filed.
template <class Visit>
bool cRestingCharas::InSquare(const cListGrid& grid, int square, Visit&& visit) const {
  for (int32_t at = grid.heads[static_cast<size_t>(square)]; at >= 0;) {
    const cNode& node = Node(at);
    if (visit(node.entry)) return true;
    at = node.next;
  }
  return false;
}

template <class Visit>
void cRestingCharas::Around(int list, double x0, double y0, double x1, double y1, const int32_t reach[4],
                            Visit&& visit) const {
  if (list < 0 || static_cast<size_t>(list) >= m_Lists.size() || m_Lists[static_cast<size_t>(list)].filed == 0) return;
  const cListGrid& grid = m_Lists[static_cast<size_t>(list)];
  // Entries lie by their corner, so the search widens by the opposite reach: with x0 = 1000 and a
  // right reach of 300, a box whose corner is at 700 may still touch, and the walk starts at the
  // square of 700. The upper ends are cut to the squares that were ever used.
  const int sx0 = Square(x0 - reach[2]), sx1 = std::min(Square(x1 + reach[0]), m_nMaxX);
  const int sy0 = Square(y0 - reach[3]), sy1 = std::min(Square(y1 + reach[1]), m_nMaxY);
  const auto at = [this, &grid, &visit](int x, int y) { return InSquare(grid, SquareIndex(x, y), visit); };
  for (int y = sy0; y <= sy1; ++y) {
    for (int x = sx0; x <= sx1; ++x)
      if (at(x, y)) return;
    // Entries that skip the x axis lie in this extra column, so they are met whatever the x range
    // is.
    if (at(kAny, y)) return;
  }
  for (int x = sx0; x <= sx1; ++x)
    if (at(x, kAny)) return;
}

void cRestingCharas::InRangeOfScreen(double x, double y, std::vector<cCharaHandle>& out) const {
  const double x1 = x + kViewWidth, y1 = y + kViewHeight;
  for (int list = 0; list < static_cast<int>(m_Lists.size()); ++list) {
    // Hidden entries are reported too, as the screen can still reach them.
    Around(list, x, y, x1, y1, m_nReach[0], [&](const cEntry& e) {
      if (ScreenReaches(x, y, e.box[0], e.box[1], e.box[2], e.box[3], e.skipX != 0, e.skipY != 0))
        out.push_back(e.handle);
      return false;
    });
  }
}

void cRestingCharas::Touching(int list, AreaKind kind, const cHitRect& box, uint64_t built,
                              std::vector<cCharaHandle>& out) const {
  Around(list, box.left, box.top, box.right, box.bottom, m_nReach[1 + kind], [&](const cEntry& e) {
    if (!e.hidden && Overlaps(e.area[kind], box)) {
      const uint64_t woken = WokenAt(e.handle.m_nSlot);
      // With a build stamp of 7, an entry woken at 9 still counts as filed, while one woken at 5
      // or at 7 is left out.
      if (woken == 0 || woken > built) out.push_back(e.handle);
    }
    return false;
  });
}

bool cRestingCharas::AreaExtent(int list, AreaKind kind, cHitRect& out) const {
  // A list that holds only entries filed hidden has no extent yet, so it answers false as an empty
  // one does, and `out` is left untouched.
  if (FiledIn(list) == 0 || !m_Lists[static_cast<size_t>(list)].extended) return false;
  const int32_t* extent = m_Lists[static_cast<size_t>(list)].extent[kind];
  out = cHitRect{static_cast<double>(extent[0]), static_cast<double>(extent[1]), static_cast<double>(extent[2]),
                 static_cast<double>(extent[3])};
  return true;
}

void cRestingCharas::BoxesTouching(const cHitRect& box, std::vector<cCharaHandle>& out) const {
  for (int list = 0; list < static_cast<int>(m_Lists.size()); ++list)
    Around(list, box.left, box.top, box.right, box.bottom, m_nReach[0], [&](const cEntry& e) {
      if (Overlaps(e.box, box)) out.push_back(e.handle);
      return false;
    });
}

bool cRestingCharas::BodyOfOtherListTouches(int list, const cHitRect& body, const cContactSide& side,
                                            PairChanges changes, const void* context) const {
  bool touches = false;
  for (int other = 0; other < static_cast<int>(m_Lists.size()) && !touches; ++other) {
    if (other == list) continue;
    // The first touch answers; the entries left are passed over.
    Around(other, body.left, body.top, body.right, body.bottom, m_nReach[1 + kBodyArea],
           [&](const cEntry& e) {
             // The assignment both records the answer and stops the walk. `changes` comes last, so
             // it is called only for pairs that meet and overlap.
             return touches = BodiesMeet(side, e.body) && Overlaps(e.area[kBodyArea], body) &&
                              (!changes || changes(context, e.handle));
           });
  }
  return touches;
}

void cRestingCharas::Beyond(const cVanishLines& lines, bool blocks, std::vector<cCharaHandle>& out) const {
  if (m_nFiled == 0) return;
  const int32_t* reach = m_nReach[0];
  const int side = 1 << kShift;
  // Whether a square may hold a box beyond a line: its corners lie in the square.
  const auto mayX = [&](int x) {
    if (x == kAny) return true;
    const double from = static_cast<double>(x) * side, to = from + side - 1;
    return x == 0 || from <= lines.left || to >= lines.right || to + reach[2] >= lines.worldRight;
  };
  const auto mayY = [&](int y) {
    if (y == kAny) return true;
    const double from = static_cast<double>(y) * side, to = from + side - 1;
    return y == 0 || from <= lines.top || to >= lines.bottom || to + reach[3] >= lines.worldBottom;
  };
  const cListGrid* grid = nullptr;
  const auto visit = [&](int x, int y) {
    InSquare(*grid, SquareIndex(x, y), [&](const cEntry& e) {
      if ((e.block != 0) == blocks && lines.Beyond(e.box[0], e.box[1], e.box[2], e.box[3])) out.push_back(e.handle);
      return false;
    });
  };
  const auto row = [&](int y) {
    // Being beyond on one axis is enough: a row that may qualify has all its columns visited, and
    // another row only the columns that may qualify themselves. The exact test on each entry
    // decides.
    const bool wholeRow = mayY(y);
    for (int x = 0; x <= m_nMaxX; ++x)
      if (wholeRow || mayX(x)) visit(x, y);
    visit(kAny, y);
  };
  for (const cListGrid& list : m_Lists) {
    if (list.filed == 0) continue;
    grid = &list;
    for (int y = 0; y <= m_nMaxY; ++y) row(y);
    // Entries that skip the y axis lie in this row, including those that skip both axes.
    row(kAny);
  }
}
