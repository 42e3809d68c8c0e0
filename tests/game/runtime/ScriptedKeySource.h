// A key source that plays a script: one step per poll, each step the keys held and the joysticks
// present with their readings. Before the first poll and after the last step nothing is held and
// no joystick answers.
#pragma once

#include <initializer_list>
#include <map>
#include <vector>

#include "game/runtime/play/KeySource.h"

namespace bench {

struct cKeyStep {
  std::vector<int> keys;                          // virtual keys held
  std::map<int, cJoystickReading> joysticks;      // joysticks that answer, by number

  static cKeyStep Keys(std::initializer_list<int> held);
  // Joystick `number` at (x, y) with `buttons` (the keys of this step stay).
  cKeyStep& Joystick(int number, uint32_t x, uint32_t y, uint32_t buttons = 0);
};

class cScriptedKeySource : public cKeySource {
 public:
  // Appends `step` `count` times.
  void Add(const cKeyStep& step, int count = 1);
  void Clear();

  void BeginPoll() override;
  bool IsKeyDown(int virtualKey) override;
  bool ReadJoystick(int joystick, cJoystickReading& reading) override;

  int Polls() const { return m_nPolls; }
  int JoystickReads() const { return m_nJoystickReads; }

 private:
  const cKeyStep* Current() const;

  std::vector<cKeyStep> m_Steps;
  int m_nPolls = 0;  // the step in use is m_nPolls - 1
  int m_nJoystickReads = 0;
};

}  // namespace bench
