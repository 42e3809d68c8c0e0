/*
 * Keeps the stage's grid as cells that hold an index into a pool of distinct blocks, so equal
 * blocks are stored once and counted by use. Reset comes first, since it makes entry 0, the empty
 * block that lookups fall back to. A block put into a cell passes through Store, which finds or
 * makes the pool entry, drops the old one and refreshes the fields copied into the cell. Changes
 * made in play and latched conditions are remembered by cell index, and Visit reports them for the
 * state hash.
 */
#include "game/runtime/world/BlockMap.h"

#include <algorithm>
#include <utility>

#include "foundation/CheckedAt.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/world/ScrollAxis.h"

namespace {

// The size a map cell has always been reported with.
constexpr size_t kReportedCellSize = 128;

cEdBlock EmptyBlock() {
  cEdBlock block;
  block.m_sGraphic = 0;
  block.m_cType = kBlockPass;
  block.m_bSummonLock = 0;
  return block;
}

// A hash of what decides whether two blocks are the same (every field but the position).
size_t BlockHash(const cEdBlock& block) {
  size_t h = block.HashRegisteredBytes();
  for (uint8_t flag : block.m_bbInherit) h = (h ^ flag) * 1099511628211ull;
  // Only the number of conditions goes in, so blocks with different conditions can share a hash;
  // SameBlock decides.
  return (h ^ block.m_vCond.size()) * 1099511628211ull;
}

// The blocks are the same: every registered field, the inheritance flags and the conditions.
bool SameBlock(const cEdBlock& a, const cEdBlock& b) {
  return a.SameRegisteredBytes(b) && a.m_bbInherit == b.m_bbInherit && a.m_vCond == b.m_vCond;
}

}  // namespace

// The index in a cell means something only in its own map's pool, so the cell must belong to
// g_pPlayedBlockMap.
const cEdBlock& cMapCell::Block() const { return g_pPlayedBlockMap->BlockOf(*this); }


namespace {

// The storage the last map that went left behind (its contents gone). Never destroyed: a map
// that goes at the program's end may still leave its storage here.
struct cSpareStorage {
  std::vector<cMapCell> cells;
};
cSpareStorage& Spare() {
  static cSpareStorage* spare = new cSpareStorage;
  return *spare;
}

// `mine` takes the other's storage when it holds more, and leaves it its own, emptied.
template <class T>
void TakeLarger(std::vector<T>& mine, std::vector<T>& other) {
  // On equal capacity nothing moves and `mine` keeps its contents.
  if (other.capacity() <= mine.capacity()) return;
  mine.swap(other);
  mine.clear();
  other.clear();
}

}  // namespace

cBlockMap::~cBlockMap() {
  m_vCell.clear();
  TakeLarger(Spare().cells, m_vCell);
}

void cBlockMap::Reset(int cells) {
  TakeLarger(m_vCell, Spare().cells);
  // Entry 0's use count stays 0: Share hands out entries from 1 up, and Release ignores 0.
  m_vBlock.assign(1, EmptyBlock());
  m_vnUses.assign(1, 0);
  m_vnHash.assign(1, 0);
  m_Shared.clear();
  m_nRecent[0] = m_nRecent[1] = 0;
  cMapCell empty;
  // Reads the pool through BlockOf, so entry 0 must exist by now.
  Summarise(empty);
  m_vCell.assign(static_cast<size_t>(cells > 0 ? cells : 0), empty);
  m_vnFree.clear();
  m_vnChanged.clear();
  m_vnLatched.clear();
}

// A block whose m_sGraphic is 0 becomes entry 0, whatever its other fields hold.
void cBlockMap::Store(int index, const cEdBlock& block) {
  cMapCell& cell = Cell(index);
  // Shared before the old entry is let go: a cell given the block it holds keeps its entry.
  const int32_t entry = block.m_sGraphic == 0 ? 0 : Share(block);
  Release(cell.m_nBlock);
  cell.m_nBlock = entry;
  Summarise(cell);
}

// Returns the pool entry equal to `block` with one more use counted, trying the two latest entries
// before the hash. With m_nRecent at {7, 4}, a match on 4 leaves {4, 7}.
int32_t cBlockMap::Share(const cEdBlock& block) {
  for (int32_t& recent : m_nRecent) {
    const size_t e = static_cast<size_t>(recent);
    // A released entry keeps its contents and may still be in m_nRecent; without the use check it
    // would be handed out while also on the free list.
    if (recent <= 0 || m_vnUses[e] == 0 || !SameBlock(m_vBlock[e], block)) continue;
    ++m_vnUses[e];
    std::swap(recent, m_nRecent[0]);
    return m_nRecent[0];
  }
  const size_t hash = BlockHash(block);
  const auto same = m_Shared.equal_range(hash);
  for (auto it = same.first; it != same.second; ++it) {
    if (!SameBlock(m_vBlock[static_cast<size_t>(it->second)], block)) continue;
    ++m_vnUses[static_cast<size_t>(it->second)];
    m_nRecent[1] = m_nRecent[0];
    return m_nRecent[0] = it->second;
  }
  int32_t entry;
  // Released entries are refilled before the pool grows, and the others never move, so the indices
  // held by cells stay valid.
  if (!m_vnFree.empty()) {
    entry = m_vnFree.back();
    m_vnFree.pop_back();
  } else {
    entry = static_cast<int32_t>(m_vBlock.size());
    m_vBlock.emplace_back();
    m_vnUses.push_back(0);
    m_vnHash.push_back(0);
  }
  const size_t e = static_cast<size_t>(entry);
  m_vBlock[e] = block;
  m_vnUses[e] = 1;
  m_vnHash[e] = hash;
  m_Shared.emplace(hash, entry);
  m_nRecent[1] = m_nRecent[0];
  return m_nRecent[0] = entry;
}

void cBlockMap::Release(int32_t entry) {
  if (entry <= 0 || static_cast<size_t>(entry) >= m_vnUses.size()) return;
  const size_t e = static_cast<size_t>(entry);
  if (--m_vnUses[e] > 0) return;
  // The stored hash finds the entry again; others may share that hash, so only the pair naming
  // this entry is erased.
  const auto same = m_Shared.equal_range(m_vnHash[e]);
  for (auto it = same.first; it != same.second; ++it) {
    if (it->second != entry) continue;
    m_Shared.erase(it);
    break;
  }
  m_vnFree.push_back(entry);
}

// Must follow every change of m_nBlock, or the cell's copies describe the old block.
void cBlockMap::Summarise(cMapCell& cell) const {
  const cEdBlock& block = BlockOf(cell);
  cell.m_cType = block.m_cType;
  cell.m_cExemptFaction = block.m_cExemptFaction;
  cell.m_bConds = block.m_vCond.empty() ? 0 : 1;
}

// For placing the stage's own blocks: the latch is cleared and nothing is noted as changed.
void cBlockMap::SetBlock(int index, const cEdBlock& block) {
  Store(index, block);
  Cell(index).m_bLatched = 0;
}

// Leaves the latch alone, so the caller sets it, as PutBlock does.
void cBlockMap::ChangeBlock(int index, const cEdBlock& block) {
  // Only a cell of the map changes (and is remembered for the state hash).
  if (index < 0 || index >= Size()) return;
  Store(index, block);
  // Each cell is listed once, in the order of first change, and stays listed even if its old block
  // is put back.
  if (std::find(m_vnChanged.begin(), m_vnChanged.end(), index) == m_vnChanged.end()) m_vnChanged.push_back(index);
}

cMapCell& cBlockMap::BadCell(int index) {
  ReportBadIndex(index, m_vCell.size(), kReportedCellSize, g_BadIndexClose);
  if (m_vCell.empty()) return checked_detail::Orphan<cMapCell>();
  return m_vCell[0];
}

cMapCell& cBlockMap::CellAt(int cellX, int cellY, const cScrollAxis& axisX) {
  // Coordinates count from the margin's corner. With a pitch shift of 5, cell (3, 2) is 3 + 64 =
  // 67.
  return Cell(cellX + (cellY << axisX.m_nPitchShift));
}

// Gives -1 for null or a cell outside this map's storage, such as the orphan BadCell returns for
// an empty map.
int cBlockMap::IndexOf(const cMapCell* cell) const {
  if (!cell || m_vCell.empty() || cell < m_vCell.data() || cell >= m_vCell.data() + m_vCell.size()) return -1;
  return static_cast<int>(cell - m_vCell.data());
}

const cEdBlock& cBlockMap::BlockOf(const cMapCell& cell) const {
  const int entry = cell.m_nBlock;
  if (entry > 0 && entry < static_cast<int>(m_vBlock.size())) return m_vBlock[static_cast<size_t>(entry)];
  return m_vBlock[0];
}

void cBlockMap::NoteLatched(const cMapCell& cell) {
  const int index = IndexOf(&cell);
  // An index can appear twice, when a cell's latch is cleared by a new block and set again later.
  if (index >= 0) m_vnLatched.push_back(index);
}

void cBlockMap::Visit(cPlayStateVisitor& v) const {
  v.Int("cells", Size());
  VisitValues(v, "m_vnLatched", m_vnLatched);
  for (size_t i = 0; i < m_vnChanged.size(); ++i) {
    cVisitScope scope(v, "m_vnChanged", static_cast<int>(i));
    const int index = m_vnChanged[i];
    // Needs no range check: ChangeBlock lists only indices within the map, and Reset empties the
    // list.
    const cMapCell& cell = m_vCell[static_cast<size_t>(index)];
    const cEdBlock& block = BlockOf(cell);
    v.Int("index", index);
    v.Int("m_bLatched", cell.m_bLatched);
    v.Int("m_sGraphic", block.m_sGraphic);
    v.Int("m_cType", block.m_cType);
    v.Int("m_cExemptFaction", block.m_cExemptFaction);
    v.Int("m_cAction", block.m_cAction);
    v.Int("m_nActionParam", block.m_nActionParam);
    v.Int("m_cItemSource", block.m_cItemSource);
    v.Int("m_sItemIndex", block.m_sItemIndex);
    v.Int("conditions", static_cast<int64_t>(block.m_vCond.size()));
  }
}

int CheckBlockCondition(cMapCell& cell) {
  const cEdBlock& block = cell.Block();
  const uint8_t before = cell.m_bLatched;
  const int result = AppearanceGate(block.m_vCond, block.m_bOnceTrue, cell.m_bLatched, [&] {
    return g_pPlayedBlockMap->Conditions().BlockConditionsHold(block.m_vCond, block.m_cJudge);
  });
  // Only the step from unlatched to latched is noted, so repeated checks of a latched cell add
  // nothing.
  if (!before && cell.m_bLatched) g_pPlayedBlockMap->NoteLatched(cell);
  return result;
}

// Answers without setting the latch or noting the cell; when the gate has nothing to ask, the
// block counts as there.
int PeekBlockCondition(const cMapCell& cell) {
  const cEdBlock& block = cell.Block();
  if (!GateAsks(block.m_vCond, block.m_bOnceTrue, cell.m_bLatched)) return 1;
  return g_pPlayedBlockMap->Conditions().PeekBlockConditions(block.m_vCond, block.m_cJudge);
}
