// The keyboard and the joysticks as they are at this moment (no message queue involved): the
// game reads them once a frame.
#pragma once

#include <cstdint>

// A joystick's position on its two axes (0-65535, centre about 32767) and its button bits.
struct cJoystickReading {
  uint32_t dwX = 32767;
  uint32_t dwY = 32767;
  uint32_t dwButtons = 0;
};

// 1 while the key with this virtual-key code is held down.
bool IsKeyHeldNow(int virtualKey);
// Reads joystick `joystick` (0-15); false when it is not connected or cannot be read.
bool ReadJoystickNow(int joystick, cJoystickReading& reading);
