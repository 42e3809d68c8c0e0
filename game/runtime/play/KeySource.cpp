/*
 * Holds the pointer through which key and joystick reads reach the installed source or the real
 * devices.
 */
#include "game/runtime/play/KeySource.h"

namespace {

class cRealKeySource : public cKeySource {
 public:
  bool IsKeyDown(int virtualKey) override { return IsKeyHeldNow(virtualKey); }
  bool ReadJoystick(int joystick, cJoystickReading& reading) override { return ReadJoystickNow(joystick, reading); }
};

cRealKeySource s_RealKeys;
cKeySource* s_pKeySource = &s_RealKeys;

}  // namespace

cKeySource& KeySource() { return *s_pKeySource; }

// Only the pointer is kept, so the source must outlive its use.
void SetKeySource(cKeySource* source) { s_pKeySource = source ? source : &s_RealKeys; }
