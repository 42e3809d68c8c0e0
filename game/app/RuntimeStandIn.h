// Stand-ins for what the stage play run-time provides to the game program: the players' input
// states, the stage scene's quit flag and the per-stage effect lists. Each has the name and form
// the run-time gives it; this file goes when the run-time's own definitions come in.
#pragma once

#include <cstdint>
#include <vector>

#include "game/app/Scene.h"

// One player's input of the current frame.
class cInputState {
 public:
  uint16_t m_wDirection = 0;  // 1 left, 2 right, 4 up, 8 down
  uint16_t m_wButtons = 0;    // bit 0 decide, bit 1 cancel, bits 2 and 3 the third and fourth buttons

  void SetKeyRepeat(int delay, int interval);
  void SetDefaultJoyButtons();
  void ApplyKeyRepeat();
  void LatchButtons(uint16_t mask);
  static void PollConfigured(std::vector<cInputState>& states, int players, int retryFrames);
  static void PollDefault(cInputState& state, int joystick, int sources, int retryFrames);

  int m_nRepeatDelay = 0;
  int m_nRepeatInterval = 0;
};

extern std::vector<cInputState> g_InputStates;

// The stage play scene (scene 4).
class cStageScene : public cScene {
 public:
  int m_bQuit = 0;  // set by the first close request during a pause
};

// The stage's own lists of character effects and screen effects, made equal to the database's
// at start-up, and the run-time tables built from them.
void PrepareStageEffectLists();
