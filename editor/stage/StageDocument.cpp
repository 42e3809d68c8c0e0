#include "editor/stage/StageDocument.h"

void cStageDocument::Reset() {
  m_strStagePath.clear();
  m_bStageOpen = 0;
  m_bStageModified = 0;
  m_bCommonPaletteModified = 0;
  m_bWorldMapModified = 0;
  m_nEditLayer = m_nRestoreLayer = 0;
  m_nPenMode = m_nToolMode = m_nRightClickMode = 0;
}

void cStageDocument::ClearUndo() {
  m_nUndoCount = 0;
  m_nRedoCount = 0;
}

int cStageDocument::ResizeUndoHistory(int count, int pitch, int height) {
  ClearUndo();
  m_nUndoCapacity = count > 0 ? count : 0;
  m_nUndoPitch = pitch;
  m_nUndoHeight = height;
  return 1;
}
