// A closed rectangle of world pixels: hit areas and the hit box saved at the start of a step.
#pragma once

class cHitRect {
 public:
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  void Clear() { left = top = right = bottom = 0; }
  // Touching edges overlap.
  bool Overlaps(const cHitRect& other) const {
    return left <= other.right && right >= other.left && top <= other.bottom && bottom >= other.top;
  }
};
