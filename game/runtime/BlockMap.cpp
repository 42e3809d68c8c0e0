/*
 * Holds the stage's blocks as light cells that index a pool of full block records, and answers
 * whether blocks, characters and items meet their conditions. Pool entry 0 is the empty block
 * shared by all empty cells; entries given up go on a free list. Each cell also keeps a short
 * summary of its block, which Store renews at every change. Changed and latched cells are listed
 * by index, so that Visit can report the state without walking the whole map. Reset has to come
 * first, as it creates entry 0.
 */
#include "game/runtime/BlockMap.h"

#include <algorithm>

#include "foundation/CheckedAt.h"
#include "game/runtime/Chara.h"
#include "game/runtime/FlowConditions.h"
#include "game/runtime/Hero.h"
#include "game/runtime/PlayStateHash.h"
#include "game/runtime/ScrollAxis.h"
#include "game/runtime/StageScene.h"
#include "model/Item.h"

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

// No conditions means yes. The latch is set by every success, but it skips later evaluation only
// with `once`; without `once` the conditions are judged afresh at each call.
int Gate(const std::vector<cEdCond>& conds, int judge, int once, uint8_t& latch, cChara* subject) {
  if (conds.empty()) return 1;
  if (once && latch) return 1;
  if (!EvaluateConditionList(conds, judge, subject)) return 0;
  latch = 1;
  return 1;
}

}  // namespace

const cEdBlock& cMapCell::Block() const { return StageObjects().m_BlockMap.BlockOf(*this); }


namespace {

// The storage the last map that went left behind (its contents gone). Never destroyed: a map
// that goes at the program's end may still leave its storage here.
struct cSpareStorage {
  std::vector<cMapCell> cells;
  std::vector<cEdBlock> blocks;
};
cSpareStorage& Spare() {
  static cSpareStorage* spare = new cSpareStorage;
  return *spare;
}

// `mine` takes the other's storage when it holds more, and leaves it its own, emptied.
template <class T>
void TakeLarger(std::vector<T>& mine, std::vector<T>& other) {
  if (other.capacity() <= mine.capacity()) return;
  mine.swap(other);
  // Clearing ends the elements but keeps the capacity, which is what is being passed on.
  mine.clear();
  other.clear();
}

}  // namespace

// The contents go first, so only bare storage is handed over. The spare keeps the larger of the
// two buffers, and the smaller is freed with the map.
cBlockMap::~cBlockMap() {
  m_vCell.clear();
  m_vBlock.clear();
  TakeLarger(Spare().cells, m_vCell);
  TakeLarger(Spare().blocks, m_vBlock);
}

void cBlockMap::Reset(int cells) {
  TakeLarger(m_vCell, Spare().cells);
  TakeLarger(m_vBlock, Spare().blocks);
  // Entry 0 must exist before Summarise runs below, because BlockOf falls back to it.
  m_vBlock.assign(1, EmptyBlock());
  cMapCell empty;
  Summarise(empty);
  // All cells start as copies of one summarised empty cell; a negative count gives an empty map.
  m_vCell.assign(static_cast<size_t>(cells > 0 ? cells : 0), empty);
  // These lists hold indexes into the old pool and the old cells, which mean nothing after the
  // refill.
  m_vnFree.clear();
  m_vnChanged.clear();
  m_vnLatched.clear();
}

void cBlockMap::Store(int index, const cEdBlock& block) {
  cMapCell& cell = Cell(index);
  // Graphic 0 means no block, whatever the other fields say: the cell goes back to shared entry 0
  // and its own entry is freed for reuse. Entry 0 itself must never reach the free list, or a
  // later block would overwrite what all empty cells read.
  if (block.m_sGraphic == 0) {
    if (cell.m_nBlock != 0) m_vnFree.push_back(cell.m_nBlock);
    cell.m_nBlock = 0;
    Summarise(cell);
    return;
  }
  // A cell that already has its own entry overwrites it in place. Otherwise the entry freed last
  // is taken first, and the pool grows only when none is free.
  if (cell.m_nBlock == 0) {
    if (!m_vnFree.empty()) {
      cell.m_nBlock = m_vnFree.back();
      m_vnFree.pop_back();
    } else {
      cell.m_nBlock = static_cast<int32_t>(m_vBlock.size());
      m_vBlock.emplace_back();
    }
  }
  m_vBlock[static_cast<size_t>(cell.m_nBlock)] = block;
  Summarise(cell);
}

// The summary is a copy, so it must be renewed whenever the cell's entry number or that entry's
// contents change.
void cBlockMap::Summarise(cMapCell& cell) const {
  const cEdBlock& block = BlockOf(cell);
  cell.m_cType = block.m_cType;
  cell.m_cExemptFaction = block.m_cExemptFaction;
  cell.m_bConds = block.m_vCond.empty() ? 0 : 1;
}

// Unlike ChangeBlock, this clears the latch and does not list the cell as changed.
void cBlockMap::SetBlock(int index, const cEdBlock& block) {
  Store(index, block);
  Cell(index).m_bLatched = 0;
}

void cBlockMap::ChangeBlock(int index, const cEdBlock& block) {
  // Only a cell of the map changes (and is remembered for the state hash).
  if (index < 0 || index >= Size()) return;
  Store(index, block);
  // Each index is listed once, in order of first change; the latch stays as it was.
  if (std::find(m_vnChanged.begin(), m_vnChanged.end(), index) == m_vnChanged.end()) m_vnChanged.push_back(index);
}

// The caller always gets a cell to refer to: the first one after the report, or a stand-alone one
// when the map is empty.
cMapCell& cBlockMap::BadCell(int index) {
  ReportBadIndex(index, m_vCell.size(), kReportedCellSize, g_BadIndexClose);
  if (m_vCell.empty()) return checked_detail::Orphan<cMapCell>();
  return m_vCell[0];
}

// The row is multiplied by a power of two: with a pitch shift of 5, cell (3, 2) is index 3 + 64 =
// 67.
cMapCell& cBlockMap::CellAt(int cellX, int cellY) { return Cell(cellX + (cellY << AxisX().m_nPitchShift)); }

// Null and cells outside this map's storage give -1, so Visit can report a character's cell
// pointers without testing them first.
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
  if (index >= 0) m_vnLatched.push_back(index);
}

void cBlockMap::Visit(cPlayStateVisitor& v) const {
  v.Int("cells", Size());
  VisitValues(v, "m_vnLatched", m_vnLatched);
  // Changed cells are visited in order of change, so the same blocks changed in another order read
  // differently. Of the conditions only the count is reported.
  for (size_t i = 0; i < m_vnChanged.size(); ++i) {
    cVisitScope scope(v, "m_vnChanged", static_cast<int>(i));
    const int index = m_vnChanged[i];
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
  // The old latch value is kept so that the cell is noted only when the latch goes from 0 to 1,
  // not at every later success.
  const uint8_t before = cell.m_bLatched;
  const int result = Gate(block.m_vCond, block.m_cJudge, block.m_bOnceTrue, cell.m_bLatched, FirstPlayer());
  if (!before && cell.m_bLatched) StageObjects().m_BlockMap.NoteLatched(cell);
  return result;
}

// Gives the answer CheckBlockCondition would, but sets no latch and notes no cell, so asking does
// not alter later results.
int PeekBlockCondition(const cMapCell& cell) {
  const cEdBlock& block = cell.Block();
  if (block.m_vCond.empty() || (block.m_bOnceTrue && cell.m_bLatched)) return 1;
  // A distance condition places the hero's screen rectangle: it is put back.
  cHero* hero = FirstPlayer();
  int32_t rect[4] = {0, 0, 0, 0};
  if (hero) std::copy(hero->m_rcScreen, hero->m_rcScreen + 4, rect);
  const int result = EvaluateConditionList(block.m_vCond, block.m_cJudge, hero);
  if (hero) std::copy(rect, rect + 4, hero->m_rcScreen);
  return result;
}

// The character is judged against its own conditions as their subject, while blocks and items are
// judged with the first player.
int CheckCharaAppearance(cChara& chara) {
  return Gate(chara.m_Record.m_vCond, chara.m_Record.m_cJudge, chara.m_Record.m_bOnceTrue, chara.m_bAppearLatched,
              &chara);
}

int CheckItemAppearance(cStageObject& item, const cEdItem& record) {
  return Gate(record.m_vCond, record.m_cJudge, record.m_bOnceTrue, item.m_bAppearLatched, FirstPlayer());
}
