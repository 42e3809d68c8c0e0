/*
 * Turns a direction code into signed x and y offsets, with y growing downwards; kDirCodeInput has
 * no case, so it gives no offset.
 */
#include "game/runtime/objects/DirectionCodes.h"

#include <cmath>

namespace {
const double kInvSqrt2 = 1.0 / std::sqrt(2.0);
}  // namespace

void DirectionOffset(int code, double d, double& dx, double& dy) {
  // For d = 10 this is about 7.07 per axis.
  const double e = d * kInvSqrt2;
  dx = dy = 0;
  switch (code) {
    case kDirCodeLeft: dx = -d; break;
    case kDirCodeRight: dx = d; break;
    case kDirCodeUp: dy = -d; break;
    case kDirCodeDown: dy = d; break;
    case kDirCodeUpLeft: dx = -e; dy = -e; break;
    case kDirCodeDownLeft: dx = -e; dy = e; break;
    case kDirCodeUpRight: dx = e; dy = -e; break;
    case kDirCodeDownRight: dx = e; dy = e; break;
    default: break;
  }
}
