/*
 * Holds the editing state of the open stage and moves cell grids between the stage and two
 * histories of fixed capacity. ResizeUndoHistory has to build the stacks first; until then
 * PushSnapshot and Restore do nothing. Undo and Redo are the same Restore with the stacks
 * exchanged: the present state goes onto the other history, entry 0 is copied into the stage, and
 * the spent entry is rotated behind the valid ones for reuse. The copies walk g_Stage's current
 * size, so a history must be built for that size.
 */
#include "editor/stage/StageDocument.h"

#include <algorithm>

#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/stage/StageEditorWindow.h"
#include "foundation/MessageBoxes.h"
#include "model/GridPitch.h"
#include "model/Stage.h"

namespace {

// The cell range a copy or an inheritance pass walks: the stage's width and height.
template <class Fn>
void ForEachStageCell(Fn fn) {
  // Rows lie 1 << shift cells apart, which can be more than the width; the columns past the width
  // are not visited. With shift 7, the cell at x 5, y 2 is 5 + 256 = 261.
  const int width = g_Stage.m_nWidth, height = g_Stage.m_nHeight, shift = g_Stage.m_nShift;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) fn(x + (y << shift));
}

template <class T>
void CopyLayer(cStageLayer<T>& dest, const cStageLayer<T>& source) {
  ForEachStageCell([&](int cell) {
    const T* from = source.Find(cell);
    // A graphic of 0 means an empty cell, even when a record exists for it.
    if (from && from->m_sGraphic != 0) {
      if (dest.IsCell(cell)) dest.Place(cell) = *from;
    } else if (T* to = dest.Find(cell)) {
      // Needed because history entries are reused: a cell left from an older snapshot would
      // otherwise reappear on undo. A cell without a record needs no clearing and gets none.
      to->m_sGraphic = 0;
    }
  });
}

template <class T>
void ReapplyLayer(cStageLayer<T>& grid) {
  ForEachStageCell([&](int cell) {
    T* record = grid.Find(cell);
    if (record && record->m_sGraphic != 0) record->ApplyInheritance();
  });
}

// Entries 0 .. last - 1 move one place towards the end; entry `last` comes to the front.
template <class V>
void ShiftDown(V& v, size_t last) {
  // With last = 2, A B C D becomes C A B D. `last` must be a valid index.
  std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(last), v.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// Entries 1 .. count - 1 move one place towards the front; entry 0 goes to count - 1.
template <class V>
void ShiftUp(V& v, size_t count) {
  // With count = 3, A B C D becomes B C A D. The count must be at least 1, which Restore ensures
  // by returning early at 0.
  std::rotate(v.begin(), v.begin() + 1, v.begin() + static_cast<std::ptrdiff_t>(count));
}

// The pointers refer to the slot i, not to a particular snapshot, so they are taken after any
// shift and must not outlive a resize of the stacks.
cStageGrids EntryGrids(cSnapshotStacks stacks, size_t i) {
  return {&(*stacks.block)[i], &(*stacks.chara)[i], &(*stacks.item)[i]};
}

}  // namespace

cStageDocument::cStageDocument() { Reset(); }

void cStageDocument::Reset() {
  m_bStageOpen = 0;
  m_bStageModified = 0;
  m_bCommonPaletteModified = 0;
  m_bWorldMapModified = 0;
  m_nEditLayer = m_nRestoreLayer = 0;
  m_nPenMode = m_nToolMode = m_nRightClickMode = 0;
  m_nSelectPalette = 0;
  m_nSelectEntry = 0;
  m_nAreaStartX = m_nAreaStartY = -1;
  m_nPatternWidth = m_nPatternHeight = 1;
  m_bDragging = 0;
  m_pEditBlock = nullptr;
  m_pEditChara = nullptr;
  m_pEditItem = nullptr;
  m_pBlockDataWindow = nullptr;
  m_pCharaDataWindow = nullptr;
  m_pItemDataWindow = nullptr;
  ResetSelection();
  // A pattern holds width x height records, so the 1 x 1 set above needs exactly one default
  // record per layer.
  m_vBlockPattern.assign(1, cEdBlock());
  m_vCharaPattern.assign(1, cEdChara());
  m_vItemPattern.assign(1, cEdItem());
  m_strStagePath.clear();
}

void cStageDocument::SetLayer(int layer) {
  m_nRestoreLayer = layer;
  ApplyLayer(layer);
}

void cStageDocument::SetLayerTemp(int layer) {
  // The current layer has to be noted before ApplyLayer replaces it: from layer 0, SetLayerTemp(1)
  // edits 1 and remembers 0.
  m_nRestoreLayer = m_nEditLayer;
  ApplyLayer(layer);
}

void cStageDocument::ApplyLayer(int layer) {
  // An unknown layer leaves the edit layer as it is and merely drops the copied entry.
  if (layer < 0 || layer > 2) {
    ResetSelection();
    return;
  }
  // The selection is exchanged only on a real change; choosing the current layer again keeps its
  // entry and pattern size.
  if (layer != m_nEditLayer && m_nEditLayer >= 0 && m_nEditLayer <= 2) {
    m_SavedSel[m_nEditLayer] = {m_nSelectEntry, m_nPatternWidth, m_nPatternHeight};
    const cPatternSel& next = m_SavedSel[layer];
    m_nSelectEntry = next.m_nEntry;
    m_nPatternWidth = next.m_nWidth;
    m_nPatternHeight = next.m_nHeight;
  }
  m_nEditLayer = layer;
  if (g_pStageEditorWindow) g_pStageEditorWindow->OnLayerChanged();
  // Setting the same pen mode again derives the tool mode afresh, which ends an active area
  // selection (tool mode 5).
  SetPenMode(m_nPenMode);
  ResetSelection();
}

void cStageDocument::CycleLayer() { SetLayer(m_nEditLayer >= 2 ? 0 : m_nEditLayer + 1); }

void cStageDocument::SetPenMode(int mode) {
  m_nPenMode = mode;
  // Fill and parameter edit share tool mode 3. A pen mode outside 0 to 4 is stored but leaves the
  // tool mode unchanged.
  static const int kToolModes[] = {0, 1, 2, 3, 3};
  if (mode >= 0 && mode <= 4) m_nToolMode = kToolModes[mode];
}

void cStageDocument::SetRightClickMode(int mode) {
  m_nRightClickMode = mode;
  ResetSelection();
}

void cStageDocument::ResetSelection() {
  m_bCopyValid = 0;
  m_bCopyCut = 0;
  m_pCopyBlock.reset();
  m_pCopyChara.reset();
  m_pCopyItem.reset();
}

uint64_t cStageDocument::GetSnapshotSize(int width, int height) {
  int32_t pitch = 0, shift = 0;
  CalcPitch(pitch, shift, width);
  if (height < 0) height = 0;
  // Multiplied in 64 bits so that large grids do not overflow: pitch 128 and height 100 give 128 x
  // 100 x 2293 = 29,350,400 bytes.
  return static_cast<uint64_t>(pitch) * static_cast<uint64_t>(height) * kSnapshotCellBytes;
}

int cStageDocument::UndoCapacity() { return g_Stage.m_nUndoCount; }

cStageGrids cStageDocument::StageGrids() { return {&g_Stage.m_vBlock, &g_Stage.m_vChara, &g_Stage.m_vItem}; }

bool cStageDocument::IsBuilt(cSnapshotStacks stacks, const std::vector<int32_t>& flagList, int capacity) {
  // Both callers have ruled out a capacity of 0 or less; a negative one would turn into a huge
  // size here.
  const size_t n = static_cast<size_t>(capacity);
  return stacks.block->size() >= n && stacks.chara->size() >= n && stacks.item->size() >= n && flagList.size() >= n;
}

int cStageDocument::PushSnapshot(int flags, cSnapshotStacks stacks, const cStageGrids& source, int32_t& count,
                                 std::vector<int32_t>& flagList) {
  const int capacity = UndoCapacity();
  // The result is 1 here as well, so a caller cannot tell from it whether a snapshot was stored.
  if (capacity <= 0 || g_bTestPlayBusy) return 1;
  // A history released by ClearUndo and not rebuilt takes nothing.
  if (!IsBuilt(stacks, flagList, capacity)) return 1;
  // The capacity is read from the stage at each push and may have dropped since the count was last
  // set.
  if (count < 0) count = 0;
  if (count > capacity) count = capacity;
  // Entries 0 .. n - 1 move one place on (the stacks' grids change places, none is copied); the
  // entry past them, or the oldest of a full stack, becomes entry 0 and takes the new snapshot.
  const size_t last = static_cast<size_t>(std::min(count, capacity - 1));
  ShiftDown(*stacks.block, last);
  ShiftDown(*stacks.chara, last);
  ShiftDown(*stacks.item, last);
  ShiftDown(flagList, last);
  // The flags must stay with their entry: layers not copied still hold cells from the slot's
  // earlier use, and Restore leaves them out by these bits.
  flagList[0] = flags;
  CopyLayers(EntryGrids(stacks, 0), source, flags);
  if (count < capacity) ++count;
  return 1;
}

void cStageDocument::Restore(const cStageGrids& stage, cSnapshotStacks from, std::vector<int32_t>& fromFlags,
                             int32_t& fromCount, cSnapshotStacks to, std::vector<int32_t>& toFlags,
                             int32_t& toCount) {
  const int capacity = UndoCapacity();
  if (capacity <= 0 || fromCount <= 0) return;
  if (!IsBuilt(from, fromFlags, capacity)) return;
  if (fromCount > capacity) fromCount = capacity;
  const int flags = fromFlags[0];
  // The present cells have to be saved before the next line overwrites them, and under the same
  // flags, so that the opposite step can bring back exactly these layers.
  PushSnapshot(flags, to, stage, toCount, toFlags);
  CopyLayers(stage, EntryGrids(from, 0), flags);
  ReapplyInheritance(stage, flags);
  // The count still includes the spent entry: of three entries A B C, A moves behind B and C, and
  // the count then drops to 2.
  const size_t n = static_cast<size_t>(fromCount);
  ShiftUp(*from.block, n);
  ShiftUp(*from.chara, n);
  ShiftUp(*from.item, n);
  ShiftUp(fromFlags, n);
  --fromCount;
}

void cStageDocument::Undo(const cStageGrids& stage) {
  Restore(stage, UndoStacks(), m_vUndoFlags, m_nUndoCount, RedoStacks(), m_vRedoFlags, m_nRedoCount);
}

void cStageDocument::Redo(const cStageGrids& stage) {
  Restore(stage, RedoStacks(), m_vRedoFlags, m_nRedoCount, UndoStacks(), m_vUndoFlags, m_nUndoCount);
}

void cStageDocument::ClearUndo() {
  // Swapping with an empty vector gives the storage back, which clear() would not do. The flag
  // lists keep their length, but IsBuilt fails on the empty stacks.
  std::vector<cBlockGrid>().swap(m_vUndoBlock);
  std::vector<cCharaGrid>().swap(m_vUndoChara);
  std::vector<cItemGrid>().swap(m_vUndoItem);
  std::vector<cBlockGrid>().swap(m_vRedoBlock);
  std::vector<cCharaGrid>().swap(m_vRedoChara);
  std::vector<cItemGrid>().swap(m_vRedoItem);
  m_nUndoCount = 0;
  m_nRedoCount = 0;
  m_nHistoryPitch = 0;
  m_nHistoryHeight = 0;
}

void cStageDocument::ResizeUndoHistory(int count, int pitch, int height) {
  // Released before the free memory is measured, so the old history's memory can serve the new
  // one.
  ClearUndo();
  if (count <= 0) return;
  // The budget: one snapshot besides two full stacks (undo and redo), in 64 bits.
  const uint64_t size = GetSnapshotSize(pitch, height);
  const uint64_t free = GetFreeMemory();
  // Ten steps at 30 MB each need 30 + 600 = 630 MB. With 330 MB free, (330 - 30) / 60 = 5 steps
  // fit.
  if (size > 0 && free < size + size * static_cast<uint64_t>(count) * 2) {
    const uint64_t fits = free > size ? (free - size) / (2 * size) : 0;
    count = static_cast<int>(std::min<uint64_t>(fits, static_cast<uint64_t>(count)));
    // The lowered count must reach the stage, because UndoCapacity reads it there; IsBuilt would
    // otherwise find too few entries and the history would stay idle.
    g_Stage.m_nUndoCount = count;
    DebugErrorBoxF("元に戻せる回数を %d回 に強制変更！", count);
    if (count <= 0) return;
  }
  const size_t entries = static_cast<size_t>(count);
  const size_t cells = static_cast<size_t>(std::max(pitch, 0)) * static_cast<size_t>(std::max(height, 0));
  for (auto* stacks : {&m_vUndoBlock, &m_vRedoBlock}) {
    stacks->resize(entries);
    for (cBlockGrid& grid : *stacks) grid.SetGridForm(true), grid.ResetGrid(cells);
  }
  for (auto* stacks : {&m_vUndoChara, &m_vRedoChara}) {
    stacks->resize(entries);
    for (cCharaGrid& grid : *stacks) grid.SetGridForm(true), grid.ResetGrid(cells);
  }
  for (auto* stacks : {&m_vUndoItem, &m_vRedoItem}) {
    stacks->resize(entries);
    for (cItemGrid& grid : *stacks) grid.SetGridForm(true), grid.ResetGrid(cells);
  }
  // Entries kept from an earlier build may hold old flags, but both counts are 0 and PushSnapshot
  // writes an entry's flags before Restore reads them.
  m_vUndoFlags.resize(entries, 0);
  m_vRedoFlags.resize(entries, 0);
  m_nHistoryPitch = pitch;
  m_nHistoryHeight = height;
}

// Wants the exact number of entries, where IsBuilt accepts more. The grid size does not matter
// when no entries are asked for.
bool cStageDocument::HistoryBuiltFor(int count, int pitch, int height) const {
  const size_t n = static_cast<size_t>(std::max(count, 0));
  for (size_t size : {m_vUndoBlock.size(), m_vUndoChara.size(), m_vUndoItem.size(), m_vRedoBlock.size(),
                      m_vRedoChara.size(), m_vRedoItem.size()})
    if (size != n) return false;
  return n == 0 || (m_nHistoryPitch == pitch && m_nHistoryHeight == height);
}

uint64_t cStageDocument::HistoryBytes() const {
  // Counting the block stacks is enough: the three layers have equally long stacks, and the size
  // per cell already covers all three. Ten steps make 20 entries.
  const uint64_t entries = m_vUndoBlock.size() + m_vRedoBlock.size();
  return entries * GetSnapshotSize(m_nHistoryPitch, m_nHistoryHeight);
}

void cStageDocument::CopyLayers(const cStageGrids& dest, const cStageGrids& source, int flags) {
  if ((flags & kLayerBlocks) && dest.block && source.block) CopyLayer(*dest.block, *source.block);
  if ((flags & kLayerCharas) && dest.chara && source.chara) CopyLayer(*dest.chara, *source.chara);
  if ((flags & kLayerItems) && dest.item && source.item) CopyLayer(*dest.item, *source.item);
}

void cStageDocument::ReapplyInheritance(const cStageGrids& grids, int flags) {
  if ((flags & kLayerBlocks) && grids.block) ReapplyLayer(*grids.block);
  if ((flags & kLayerCharas) && grids.chara) ReapplyLayer(*grids.chara);
  if ((flags & kLayerItems) && grids.item) ReapplyLayer(*grids.item);
}
