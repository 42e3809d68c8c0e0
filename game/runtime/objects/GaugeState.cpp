/*
 * Turns a change of a value into pixels of a 50-pixel bar.
 */
#include "game/runtime/objects/GaugeState.h"

#include "game/runtime/play/PlayStateHash.h"

void cGaugeState::Arm(int value, int maximum, int delta) {
  if (delta == 0 || maximum <= 0) return;
  m_nTimer = 120;
  // The 64-bit product cannot overflow; 30 of 60 gives 25.
  m_nLength = static_cast<int>(static_cast<int64_t>(value) * 50 / maximum);
  m_dDelta = static_cast<double>(delta) * 50 / maximum;
  m_dStep = m_dDelta * (1.0 / 60);
}

void cGaugeState::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }
