/*
 * Moves one axis of the view and holds it inside its limits, which SetLimits only stores: the
 * position meets them at the next Clamp, as Advance runs after every step.
 */
#include "game/runtime/world/ScrollAxis.h"

#include "game/runtime/play/PlayStateHash.h"
#include "model/Stage.h"

void cScrollAxis::Clamp() {
  if (m_nScrollMin > m_dPos) {
    m_dPos = m_nScrollMin;
    m_bAtLimit = 1;
    return;
  }
  if (m_dPos + m_nView < m_nScrollMax) {
    m_bAtLimit = 0;
    return;
  }
  m_dPos = m_nScrollMax - m_nView;
  // With limits 320 to 640 and a view of 640, the subtraction gives 0 and this lifts it to 320.
  if (m_dPos < m_nScrollMin) m_dPos = m_nScrollMin;
  m_bAtLimit = 1;
}

void cScrollAxis::Advance() {
  m_dPos += m_dAutoSpeed;
  Clamp();
}

void cScrollAxis::SetAutoScroll(int mode, int speed) {
  if (!mode) {
    m_dAutoSpeed = 0;
    m_bAutoScroll = 0;
    return;
  }
  // A stage always runs at least one sub-step a frame (a stage record not yet set up has 0).
  const double subSteps = g_Stage.m_dSubSteps >= 1 ? g_Stage.m_dSubSteps : 1.0;
  m_bAutoScroll = 1;
  m_dAutoSpeed = speed * 0.1 / subSteps;
}

void cScrollAxis::SetLimits(int minCells, int maxCells, int minOn, int maxOn) {
  m_nScrollMin = minOn ? m_nAreaMin + minCells * kCellPixels : m_nAreaMin;
  if (maxOn) {
    // The last cell is included: area start 320 and maxCells 19 give 320 + 608 + 32 = 960.
    m_nScrollMax = m_nAreaMin + maxCells * kCellPixels + kCellPixels;
    if (m_nScrollMax < m_nScrollMin) m_nScrollMax = m_nScrollMin;
  } else {
    m_nScrollMax = m_nAreaMax;
  }
}

void cScrollAxis::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }
