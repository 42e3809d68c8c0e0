/*
 * Answers key and joystick queries from a list of prepared steps, where each poll moves on by one
 * step and the queries until the next poll read that same step.
 */
#include "ScriptedKeySource.h"

#include <algorithm>

namespace bench {

cKeyStep cKeyStep::Keys(std::initializer_list<int> held) {
  cKeyStep step;
  step.keys = held;
  return step;
}

cKeyStep& cKeyStep::Joystick(int number, uint32_t x, uint32_t y, uint32_t buttons) {
  cJoystickReading reading;
  reading.dwX = x;
  reading.dwY = y;
  reading.dwButtons = buttons;
  joysticks[number] = reading;
  return *this;
}

void cScriptedKeySource::Add(const cKeyStep& step, int count) {
  for (int i = 0; i < count; ++i) m_Steps.push_back(step);
}

// The counters go back to 0 with the steps, so a script added afterwards starts at its first step
// on the next poll.
void cScriptedKeySource::Clear() {
  m_Steps.clear();
  m_nPolls = 0;
  m_nJoystickReads = 0;
}

void cScriptedKeySource::BeginPoll() { ++m_nPolls; }

// With 3 steps, polls 1 to 3 give indexes 0 to 2; poll 0 (index -1) and poll 4 (index 3) give
// null.
const cKeyStep* cScriptedKeySource::Current() const {
  const int index = m_nPolls - 1;
  if (index < 0 || index >= static_cast<int>(m_Steps.size())) return nullptr;
  return &m_Steps[static_cast<size_t>(index)];
}

bool cScriptedKeySource::IsKeyDown(int virtualKey) {
  const cKeyStep* step = Current();
  return step && std::find(step->keys.begin(), step->keys.end(), virtualKey) != step->keys.end();
}

bool cScriptedKeySource::ReadJoystick(int joystick, cJoystickReading& reading) {
  ++m_nJoystickReads;
  const cKeyStep* step = Current();
  if (!step) return false;
  const auto found = step->joysticks.find(joystick);
  if (found == step->joysticks.end()) return false;
  reading = found->second;
  return true;
}

}  // namespace bench
