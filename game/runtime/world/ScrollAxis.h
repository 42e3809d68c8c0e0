// One scroll axis of the stage (horizontal or vertical): the world pixel shown at the view's
// left (top) edge, the limits it may show, the stage's extent on the axis and its auto-scroll.
#pragma once

#include <cstdint>

#include "game/runtime/play/PlayFields.h"

class cPlayStateVisitor;

constexpr int kCellPixels = 32;
constexpr int kMarginCells = 10;

class cScrollAxis {
 public:
  explicit cScrollAxis(int axis = 0) : m_nAxis(axis), m_nView(axis == 0 ? 640 : 480) {}

  // Holds the position inside the limits; the lower limit wins when the view is larger than
  // the limits allow.
  void Clamp();
  // One logic sub-step of auto-scroll.
  void Advance();
  // Mode non-zero: scroll by `speed` tenths of a pixel per displayed frame, spread over the
  // stage's sub-steps; mode 0: stop.
  void SetAutoScroll(int mode, int speed);
  // The limits from the stage's scroll settings (cells from the stage's own left or top edge).
  void SetLimits(int minCells, int maxCells, int minOn, int maxOn);

  void Visit(cPlayStateVisitor& visitor) const;

  // Every member is play state (PlayFields.h).
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_dPos", &cScrollAxis::m_dPos);
    f(kPlay, "m_bAtLimit", &cScrollAxis::m_bAtLimit);
    f(kPlay, "m_nAxis", &cScrollAxis::m_nAxis);
    f(kPlay, "m_nView", &cScrollAxis::m_nView);
    f(kPlay, "m_nScrollMin", &cScrollAxis::m_nScrollMin);
    f(kPlay, "m_nScrollMax", &cScrollAxis::m_nScrollMax);
    f(kPlay, "m_nAreaMin", &cScrollAxis::m_nAreaMin);
    f(kPlay, "m_nAreaMax", &cScrollAxis::m_nAreaMax);
    f(kPlay, "m_nMarginCells", &cScrollAxis::m_nMarginCells);
    f(kPlay, "m_nWorldSize", &cScrollAxis::m_nWorldSize);
    f(kPlay, "m_nCells", &cScrollAxis::m_nCells);
    f(kPlay, "m_nPitch", &cScrollAxis::m_nPitch);
    f(kPlay, "m_nPitchShift", &cScrollAxis::m_nPitchShift);
    f(kPlay, "m_dAutoSpeed", &cScrollAxis::m_dAutoSpeed);
    f(kPlay, "m_bAutoScroll", &cScrollAxis::m_bAutoScroll);
  }

  double m_dPos = 0;
  int32_t m_bAtLimit = 0;
  int32_t m_nAxis = 0;    // 0 horizontal, 1 vertical
  int32_t m_nView = 640;  // 640 or 480
  int32_t m_nScrollMin = 0;  // the view may show m_nScrollMin .. m_nScrollMax - 1
  int32_t m_nScrollMax = 0;
  int32_t m_nAreaMin = 0;  // the stage proper: 320 .. (size + 10) x 32
  int32_t m_nAreaMax = 0;
  int32_t m_nMarginCells = kMarginCells;
  int32_t m_nWorldSize = 0;  // the stage's pixel size + 640
  int32_t m_nCells = 0;      // size + 20
  int32_t m_nPitch = 0;      // the block map's row pitch (horizontal) or height + 20 (vertical)
  int32_t m_nPitchShift = 0;
  double m_dAutoSpeed = 0;  // per logic sub-step
  int32_t m_bAutoScroll = 0;
};
