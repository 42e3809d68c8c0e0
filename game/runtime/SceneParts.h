// The objects the stage scene keeps that the parts of the play still to come define in full:
// until each has its own file, the smallest form the scene can hold and destroy. Each class
// leaves this file for its own when its part is built.
#pragma once

#include <cstdint>

class cChara;           // characters, the hero among them (held by pointer only)
class cRunningFlow;     // a character's running flow (pointer only)
class cRunningCommand;  // a running command of a flow (pointer only)

// A message, game wait, message-kind picture or extra-life display.
class cDisplayObject {};
// A running effect.
class cEffectInstance {};
// A shown picture.
class cPictureObject {};

// The running screen effect (effect number, values, step, two ints).
struct cEffectState {
  int32_t m_nEffect = 0;
  int32_t m_nValue = 0;
  int32_t m_nValue2 = 0;
  int32_t m_nStep = 0;
  int32_t m_nA = 0;
  int32_t m_nB = 0;
};

// The screen-colour change started by the colour command.
struct cScreenColour {
  int32_t m_bApplied = 0;
  uint8_t m_byR = 0, m_byG = 0, m_byB = 0;
  int32_t m_nPercent = 0;
  int32_t m_bRestore = 0;
  int32_t m_nFrames = 0;
  int32_t m_bFlash = 0;
  int32_t m_nFlashCount = 0;
  int32_t m_bActive = 0;
  int32_t m_nCounter = 0;
  int32_t m_nFlashDone = 0;
  int32_t m_nLevel = 255;  // 255 leaves the screen unchanged
  uint8_t m_byOldR = 0, m_byOldG = 0, m_byOldB = 0;
  int32_t m_nOldPercent = 0;
  int32_t m_nOldLevel = 255;
};
