/*
 * Polls Windows for key and joystick state, keeping nothing between calls.
 */
#include "foundation/DeviceInput.h"

#include <windows.h>
#include <mmsystem.h>

// The mask drops the low bit, which can report an earlier press.
bool IsKeyHeldNow(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool ReadJoystickNow(int joystick, cJoystickReading& reading) {
  if (joystick < 0 || joystick > 15) return false;
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  // On failure `reading` keeps its old values.
  if (joyGetPosEx(static_cast<UINT>(JOYSTICKID1 + joystick), &info) != JOYERR_NOERROR) return false;
  reading.dwX = info.dwXpos;
  reading.dwY = info.dwYpos;
  reading.dwButtons = info.dwButtons;
  return true;
}
