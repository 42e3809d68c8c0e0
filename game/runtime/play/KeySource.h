// Where the play reads its keys and joysticks: the input polling of every frame and the direct
// reads of space (pause), F1 and F2 (replay saving) and F3 (ranking registration).
//
// The shipped program reads the real keyboard and joysticks. A test or a benchmark installs a
// scripted source instead, which moves on by one step at every poll, so that the nested pause
// and ranking loops use up steps just as play frames do.
#pragma once

#include "foundation/DeviceInput.h"

class cKeySource {
 public:
  virtual ~cKeySource() = default;
  // A frame's poll begins.
  virtual void BeginPoll() {}
  virtual bool IsKeyDown(int virtualKey) = 0;
  // False when the joystick is absent or cannot be read.
  virtual bool ReadJoystick(int joystick, cJoystickReading& reading) = 0;
};

// The installed source (the real keyboard and joysticks while none is installed).
cKeySource& KeySource();
// Installs a source; null puts the real one back. Install before the play's threads run.
void SetKeySource(cKeySource* source);

// A direct read of a key during play (space, F1, F2, F3).
inline bool IsPlayKeyDown(int virtualKey) { return KeySource().IsKeyDown(virtualKey); }
