// A closed rectangle of world pixels: hit areas and the hit box saved at the start of a step.
#pragma once

#include "game/runtime/play/PlayFields.h"

class cHitRect {
 public:
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "left", &cHitRect::left);
    f(kPlay, "top", &cHitRect::top);
    f(kPlay, "right", &cHitRect::right);
    f(kPlay, "bottom", &cHitRect::bottom);
  }

  void Clear() { left = top = right = bottom = 0; }
  // Touching edges overlap.
  bool Overlaps(const cHitRect& other) const {
    return left <= other.right && right >= other.left && top <= other.bottom && bottom >= other.top;
  }
};

// A hit area of a character: where it lies from the hit box's corner and its size (scaled, and
// as the record gives them), and the world rectangle it covers now.
struct cHitArea {
  int offset[4] = {0, 0, 0, 0};  // x offset, y offset, width, height
  int base[4] = {0, 0, 0, 0};
  cHitRect rc;

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "offset", &cHitArea::offset);
    f(kPlay, "base", &cHitArea::base);
    f(kPlay, "rc", &cHitArea::rc);
  }

  void Set(int x, int y, int w, int h) {
    const int v[4] = {x, y, w, h};
    for (int i = 0; i < 4; ++i) offset[i] = base[i] = v[i];
  }
  void Scale(int scale) {
    for (int i = 0; i < 4; ++i) offset[i] = base[i] * scale;
  }
  // From the integer part of the hit box's corner.
  void UpdateX(double x) {
    rc.left = static_cast<int>(x) + offset[0];
    rc.right = rc.left + offset[2] - 1;
  }
  void UpdateY(double y) {
    rc.top = static_cast<int>(y) + offset[1];
    rc.bottom = rc.top + offset[3] - 1;
  }
};
