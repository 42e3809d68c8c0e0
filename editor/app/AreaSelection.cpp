/*
 * Resets the selection, re-aiming m_pCurrent because assign may move the rectangles.
 */
#include "editor/app/AreaSelection.h"

#include "foundation/CheckedAt.h"

void cAreaSelection::Reset() {
  m_Rects.assign(1, cAreaRect{});
  m_pCurrent = &m_Rects[0];
  m_bActive = 0;
}

cAreaRect& cAreaSelection::At(int index) { return CheckedAt(m_Rects, index); }
