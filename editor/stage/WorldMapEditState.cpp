/*
 * Keeps the world map editor's mode, tool, pen pattern and history between user actions. A change
 * to the map is preceded by RecordStep, which stores whole copies of the chip grid and the placed
 * events. Undo and Redo both go through Step, which trades the live state for the newest stored
 * one and puts the live state on the opposite lists. The grid list and the event list of a
 * direction grow and shrink together, so entries at the same position belong to the same state.
 */
#include "editor/stage/WorldMapEditState.h"

#include "editor/framework/FreeMemory.h"

cWorldMapEditState g_WorldMapEditState;

// The pattern storage has its full 150 x 200 cells from the start, so Pattern() can index it
// without growing it.
cWorldMapEditState::cWorldMapEditState() : m_Pattern(static_cast<size_t>(kPatternRows) * kPatternColumns, 0) {
  m_CurrentTemplate.SetDefault();
  m_Clipboard.SetDefault();
}

void cWorldMapEditState::Reset(const cEdWorldMap& map) {
  m_lpSelectedEvent = nullptr;
  m_nMode = kWorldMapChips;
  m_nTool = 0;
  m_bPickActive = 0;
  m_bClipboardValid = 0;
  // The choice may be -1 or lie past the end of the template list, so both ends are tested before
  // the copy.
  if (!map.m_vEvents.empty() && m_nPaletteIndex >= 0 &&
      static_cast<size_t>(m_nPaletteIndex) < map.m_vTemplates.size())
    m_CurrentTemplate = map.m_vTemplates[static_cast<size_t>(m_nPaletteIndex)];
  ClearHistory();
}

int cWorldMapEditState::SetMode(int mode) {
  if (mode != kWorldMapChips && mode != kWorldMapEvents) return 0;
  const int changed = mode != m_nMode;
  if (changed) {
    // The old mode's tool and pick flag are stored before the new mode's are loaded over them.
    cModeSettings& old = m_ModeSettings[m_nMode == kWorldMapEvents ? 1 : 0];
    old.nTool = m_nTool;
    old.bPickActive = m_bPickActive;
    const cModeSettings& next = m_ModeSettings[mode];
    m_nTool = next.nTool;
    m_bPickActive = next.bPickActive;
  }
  m_nMode = mode;
  return changed;
}

void cWorldMapEditState::SetTool(int tool) {
  m_nTool = tool;
  // Selecting tool 0 again is enough to end a pick; CompletePick relies on this when it passes the
  // current tool.
  if (tool == 0) m_bPickActive = 0;
}

void cWorldMapEditState::SetSinglePattern(int kind) {
  Pattern(0, 0) = kind;
  m_nPatternWidth = 1;
  m_nPatternHeight = 1;
}

uint64_t cWorldMapEditState::GetSnapshotSize(const std::vector<int32_t>& grid,
                                             const std::vector<cEdWorldEvent>& events) {
  uint64_t bytes = 4ull * grid.size();
  // A grid of 100 cells and one event with two pages count as 400 + 76 + 32 = 508 bytes.
  for (const cEdWorldEvent& event : events) bytes += 76 + 16ull * event.m_vPages.size();
  return bytes;
}

int cWorldMapEditState::PushSnapshot(std::deque<std::vector<int32_t>>& grids,
                                     std::deque<std::vector<cEdWorldEvent>>& events,
                                     const std::vector<int32_t>& grid, const std::vector<cEdWorldEvent>& placed) {
  if (GetFreeMemory() <= GetSnapshotSize(grid, placed)) {
    ClearHistory();
    return 0;
  }
  // Room is made before the append: with three entries stored, the oldest goes and the list is
  // back at three afterwards.
  while (grids.size() >= kWorldMapHistorySteps) {
    grids.pop_front();
    events.pop_front();
  }
  grids.push_back(grid);
  events.push_back(placed);
  return 1;
}

int cWorldMapEditState::RecordStep(const std::vector<int32_t>& grid, const std::vector<cEdWorldEvent>& placed) {
  const int stored = PushSnapshot(m_UndoGrids, m_UndoEvents, grid, placed);
  // The redo states followed from the state now being changed, so they go even when the snapshot
  // could not be stored.
  m_RedoGrids.clear();
  m_RedoEvents.clear();
  return stored;
}

void cWorldMapEditState::Step(std::deque<std::vector<int32_t>>& fromGrids,
                              std::deque<std::vector<cEdWorldEvent>>& fromEvents,
                              std::deque<std::vector<int32_t>>& toGrids,
                              std::deque<std::vector<cEdWorldEvent>>& toEvents, std::vector<int32_t>& grid,
                              std::vector<cEdWorldEvent>& placed) {
  if (fromGrids.empty()) return;
  // The live state must be copied to the other direction first, because the moves below overwrite
  // it.
  PushSnapshot(toGrids, toEvents, grid, placed);
  // The memory check may have emptied the history: the map stays as it is then.
  if (fromGrids.empty()) return;
  grid = std::move(fromGrids.back());
  placed = std::move(fromEvents.back());
  fromGrids.pop_back();
  fromEvents.pop_back();
  // The pointer led into the event list just replaced.
  m_lpSelectedEvent = nullptr;
}

void cWorldMapEditState::Undo(std::vector<int32_t>& grid, std::vector<cEdWorldEvent>& placed) {
  Step(m_UndoGrids, m_UndoEvents, m_RedoGrids, m_RedoEvents, grid, placed);
}

void cWorldMapEditState::Redo(std::vector<int32_t>& grid, std::vector<cEdWorldEvent>& placed) {
  Step(m_RedoGrids, m_RedoEvents, m_UndoGrids, m_UndoEvents, grid, placed);
}

void cWorldMapEditState::ClearHistory() {
  m_UndoGrids.clear();
  m_UndoEvents.clear();
  m_RedoGrids.clear();
  m_RedoEvents.clear();
}
