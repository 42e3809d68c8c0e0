// The editing state of the world map editor besides the map itself: chip or event mode, the pen
// pattern of chips, the pick from the map, the current event template, the event a popup menu
// acts on, the event clipboard and a short undo and redo history of the chip grid and the
// placed events. One program-wide object; nothing of it is saved.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "model/WorldMap.h"

enum WorldMapEditMode { kWorldMapChips = 0, kWorldMapEvents = 1 };

constexpr int kPatternRows = 150;
constexpr int kPatternColumns = 200;
// Steps of the undo history.
constexpr size_t kWorldMapHistorySteps = 3;

class cWorldMapEditState {
 public:
  // What a mode switch saves of the mode left and restores for the mode entered.
  struct cModeSettings {
    int32_t nTool = 0;
    int32_t bPickActive = 0;
  };

  cWorldMapEditState();

  // The start of an editing run: chip mode, tool 0, no pick, no popup event, the clipboard
  // empty, no history; the current template taken again from the palette's choice while an
  // event is placed and the choice is a template.
  void Reset(const cEdWorldMap& map);
  // 1 when the mode changed (the caller updates its menus, buttons and palettes); other values
  // than 0 and 1 do nothing.
  int SetMode(int mode);
  int ToggleMode() { return SetMode(m_nMode == kWorldMapChips ? kWorldMapEvents : kWorldMapChips); }
  void SetTool(int tool);

  static uint64_t GetSnapshotSize(const std::vector<int32_t>& grid, const std::vector<cEdWorldEvent>& events);
  // Appends a copy of the grid and the events as the newest entry of the lists (the oldest goes
  // beyond three); 0, with every history emptied, when free memory does not exceed the copy.
  int PushSnapshot(std::deque<std::vector<int32_t>>& grids, std::deque<std::vector<cEdWorldEvent>>& events,
                   const std::vector<int32_t>& grid, const std::vector<cEdWorldEvent>& placed);
  // A recorded step: the undo lists take the state, the redo lists are emptied.
  int RecordStep(const std::vector<int32_t>& grid, const std::vector<cEdWorldEvent>& placed);
  void Undo(std::vector<int32_t>& grid, std::vector<cEdWorldEvent>& placed);
  void Redo(std::vector<int32_t>& grid, std::vector<cEdWorldEvent>& placed);
  void ClearHistory();
  bool CanUndo() const { return !m_UndoGrids.empty(); }
  bool CanRedo() const { return !m_RedoGrids.empty(); }
  size_t UndoSteps() const { return m_UndoGrids.size(); }

  // The pen pattern at a cell (rows and columns within the pattern's storage).
  int32_t& Pattern(int row, int column) { return m_Pattern[static_cast<size_t>(row) * kPatternColumns + column]; }
  // A 1 x 1 pattern of one chip kind.
  void SetSinglePattern(int kind);

  int32_t m_nMode = kWorldMapChips;
  int32_t m_nTool = 0;
  int32_t m_bPickActive = 0;
  std::vector<int32_t> m_Pattern;  // kPatternRows x kPatternColumns
  int32_t m_nPatternWidth = 0;
  int32_t m_nPatternHeight = 0;
  int32_t m_nPickStartX = 0;
  int32_t m_nPickStartY = 0;
  int32_t m_bPickInProgress = 0;
  int32_t m_nPaletteIndex = 0;        // chip kind or template; -1: none
  int32_t m_nEventPalettePosition = 0;
  cEdWorldEvent m_CurrentTemplate;
  cEdWorldEvent* m_lpSelectedEvent = nullptr;
  int32_t m_bClipboardValid = 0;
  cEdWorldEvent m_Clipboard;
  cModeSettings m_ModeSettings[2];

 private:
  void Step(std::deque<std::vector<int32_t>>& fromGrids, std::deque<std::vector<cEdWorldEvent>>& fromEvents,
            std::deque<std::vector<int32_t>>& toGrids, std::deque<std::vector<cEdWorldEvent>>& toEvents,
            std::vector<int32_t>& grid, std::vector<cEdWorldEvent>& placed);

  std::deque<std::vector<int32_t>> m_UndoGrids;
  std::deque<std::vector<cEdWorldEvent>> m_UndoEvents;
  std::deque<std::vector<int32_t>> m_RedoGrids;
  std::deque<std::vector<cEdWorldEvent>> m_RedoEvents;
};

extern cWorldMapEditState g_WorldMapEditState;
