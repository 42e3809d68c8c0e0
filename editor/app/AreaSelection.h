// The area selection the stage and world-map editors share: a list of cell rectangles, the one
// being edited, and whether a selection exists.
#pragma once

#include <cstdint>
#include <vector>

struct cAreaRect {
  int32_t m_nLeft = 0;
  int32_t m_nTop = 0;
  int32_t m_nRight = 0;
  int32_t m_nBottom = 0;
};

class cAreaSelection {
 public:
  cAreaSelection() { Reset(); }
  // One rectangle of zeros, current; no selection.
  void Reset();
  // The rectangle at the index (checked: a bad index is reported and closes the editor).
  cAreaRect& At(int index);

  cAreaRect* m_pCurrent = nullptr;
  int32_t m_bActive = 0;
  std::vector<cAreaRect> m_Rects;
};

// The editor's one selection, one of its program-wide objects (EditorObjects.cpp).
extern cAreaSelection& g_AreaSelection;
