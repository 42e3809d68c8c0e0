// The direction codes of the movement details, and the offset of a distance in one: the
// characters' command velocities (MoveVelocity.cpp) and the movement commands read them.
#pragma once

// Direction codes.
enum DirectionCodes {
  kDirCodeLeft = 2,
  kDirCodeRight = 3,
  kDirCodeUp = 6,
  kDirCodeDown = 7,
  kDirCodeUpLeft = 8,
  kDirCodeDownLeft = 9,
  kDirCodeUpRight = 10,
  kDirCodeDownRight = 11,
  kDirCodeInput = 12,  // the movement detail's "入力方向"
};

// The offset of `d` in a direction code: d on one axis, d/√2 on both for a diagonal; none for
// any other code.
void DirectionOffset(int code, double d, double& dx, double& dy);
