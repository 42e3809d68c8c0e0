/*
 * Fills in a move command's speed or duration from its distance, and turns a direction setting
 * into a direction code. DirectionCode resolves settings relative to the character's facing and
 * leaves the input setting to DirectionFromInput.
 */
#include "game/runtime/MoveCommands.h"

#include <cmath>

#include "editor/model/Command.h"
#include "editor/model/Move.h"
#include "game/runtime/Chara.h"

void SolveTimeSpeedDistance(const cChara& chara, cRunningCommand& rc) {
  const cEdMove* move = rc.m_pCommand ? rc.m_pCommand->GetMove() : nullptr;
  if (!move) return;
  // The clone index stretches the distance: 2 with a clone distance of 1 and index 3 gives 5, or
  // 80 once scaled.
  double d = move->m_sDistance + static_cast<double>(chara.m_sCloneIndex) * move->m_sDistanceClone;
  if (move->m_cDistanceUnit != 1) d *= 16;
  if (move->m_cTimingType == 1) {
    rc.m_dSpeed = rc.m_nDuration != 0 ? d / rc.m_nDuration : d;
  } else if (move->m_cTimingType == 2) {
    if (rc.m_dSpeed == 0) {
      rc.m_nDuration = 0;
      return;
    }
    // Sign and fraction are dropped: 50 at speed -4 lasts 12. The cap below keeps the cast to int
    // defined.
    const double steps = std::fabs(std::trunc(d / rc.m_dSpeed));
    rc.m_nDuration = steps < 2147483647.0 ? static_cast<int>(steps) : 2147483647;
  }
}

int DirectionFromInput(int inputDir, int facingRight, int flying) {
  static const int kCodes[9] = {0, kDirCodeLeft, kDirCodeRight, kDirCodeUp, kDirCodeDown,
                                kDirCodeUpLeft, kDirCodeDownLeft, kDirCodeUpRight, kDirCodeDownRight};
  // Values outside the table pass through unchanged.
  if (inputDir < 0 || inputDir > 8) return inputDir;
  int code = inputDir == 0 ? (facingRight ? kDirCodeRight : kDirCodeLeft) : kCodes[inputDir];
  // Without flight a diagonal keeps only its horizontal part.
  if (!flying) {
    if (code == kDirCodeUpLeft || code == kDirCodeDownLeft) code = kDirCodeLeft;
    if (code == kDirCodeUpRight || code == kDirCodeDownRight) code = kDirCodeRight;
  }
  return code;
}

int DirectionCode(const cChara& chara, int direction, int inputDir) {
  const int right = chara.m_bFacingRight;
  switch (direction) {
    case 0: return right ? kDirCodeRight : kDirCodeLeft;   // 前
    case 1: return right ? kDirCodeLeft : kDirCodeRight;   // 後
    case 4: return right ? kDirCodeDown : kDirCodeUp;      // 前Y
    case 5: return right ? kDirCodeUp : kDirCodeDown;      // 後Y
    case kDirCodeInput: return DirectionFromInput(inputDir, right, chara.m_bFlying);
    default: return direction;
  }
}
