/*
 * Holds one player's input state and stores its key-repeat values; the other functions have empty
 * bodies, so calling them changes nothing.
 */
#include "game/app/RuntimeStandIn.h"

std::vector<cInputState> g_InputStates(1);

void cInputState::SetKeyRepeat(int delay, int interval) {
  m_nRepeatDelay = delay;
  m_nRepeatInterval = interval;
}

void cInputState::SetDefaultJoyButtons() {}
void cInputState::ApplyKeyRepeat() {}
void cInputState::LatchButtons(uint16_t) {}
void cInputState::PollConfigured(std::vector<cInputState>&, int, int) {}
void cInputState::PollDefault(cInputState&, int, int, int) {}

void PrepareStageEffectLists() {}
