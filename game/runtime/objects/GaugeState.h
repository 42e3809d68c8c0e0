// The display state of a character's HP or SP bar: shown for two seconds after a change, the
// changed part shrinking away during the first.
#pragma once

#include <cstdint>

#include "game/runtime/play/PlayFields.h"

class cPlayStateVisitor;

class cGaugeState {
 public:
  int32_t m_nTimer = 0;  // frames left to show; 120 when armed
  double m_dDelta = 0;   // the changed part in pixels, negative for a loss
  double m_dStep = 0;    // m_dDelta / 60
  int32_t m_nLength = 0; // bar length in pixels, 0-50

  // Arms the bar for a change of `delta` that left `value` of `maximum`; a change of 0 (or a
  // maximum of 0) does nothing.
  void Arm(int value, int maximum, int delta);
  void Visit(cPlayStateVisitor& visitor) const;

  // The bar's fields (PlayFields.h). Only the drawing reads the bar. m_nTimer and m_dDelta are
  // presentation: the paused drawing advances them; a replay does not pause. m_dStep and
  // m_nLength change with the HP or SP alone.
  template <class F>
  static void Fields(F&& f) {
    f(kNotPlay, "m_nTimer", &cGaugeState::m_nTimer);  // see above
    f(kNotPlay, "m_dDelta", &cGaugeState::m_dDelta);  // see above
    f(kPlay, "m_dStep", &cGaugeState::m_dStep);
    f(kPlay, "m_nLength", &cGaugeState::m_nLength);
  }

};
