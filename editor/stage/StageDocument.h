// The editor's editing state of the open stage: which stage file is open, whether it or the
// common palette has unsaved changes, the edit layer and the pen, and the undo history of the
// stage's cell grids. The stage itself is g_Stage; the document never owns stage data.
#pragma once

#include <cstdint>
#include <string>

class cStageDocument {
 public:
  cStageDocument() { Reset(); }

  // The state of a freshly started editor (the stage path and open flag cleared as well).
  void Reset();
  // Rebuilds an empty undo history for `count` entries of a grid of pitch x height cells; every
  // call discards the history before it. Capacity 0 or less disables undo.
  int ResizeUndoHistory(int count, int pitch, int height);
  // Empties the undo and redo stacks.
  void ClearUndo();

  std::string m_strStagePath;  // empty: never saved
  int32_t m_bStageOpen = 0;
  int32_t m_bStageModified = 0;
  int32_t m_bCommonPaletteModified = 0;
  int32_t m_bWorldMapModified = 0;
  int32_t m_nEditLayer = 0;  // 0 blocks, 1 characters, 2 items
  int32_t m_nRestoreLayer = 0;
  int32_t m_nPenMode = 0;
  int32_t m_nToolMode = 0;
  int32_t m_nRightClickMode = 0;
  int32_t m_nUndoCapacity = 0;
  int32_t m_nUndoPitch = 0;
  int32_t m_nUndoHeight = 0;
  int32_t m_nUndoCount = 0;
  int32_t m_nRedoCount = 0;
};

// The editor's one document, one of its program-wide objects (EditorObjects.cpp).
extern cStageDocument& g_StageDocument;
