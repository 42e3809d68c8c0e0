// The two tests the play asks of a box (world pixels, edges included) against the screen: whether
// the screen reaches it, and whether it lies beyond a line of a vanish setting or touches the
// world's edge. They are written once here for the objects themselves (cStageObject::IsOnScreenAxes
// and ShouldVanish) and for the index of the resting characters, which asks them of the boxes it
// keeps (RestingCharas.h). A box it keeps is the character's widened to whole pixels: the index
// finds every character whose own box the test finds (and may find a few more, which the test
// asked of the character itself then passes over).
#pragma once

// The view's size in pixels.
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

// Whether the screen whose corner is at (x, y) reaches the box on the axes not skipped.
inline bool ScreenReaches(double x, double y, double left, double top, double right, double bottom, bool skipX,
                          bool skipY) {
  if (!skipX && !(right >= x && x + kViewWidth > left)) return false;
  if (!skipY && !(bottom >= y && y + kViewHeight > top)) return false;
  return true;
}

// The lines of a vanish setting where the screen stands (cStageObject's VanishLines): a box lies
// beyond one when its right edge is at or left of `left`, its left edge at or right of `right`,
// its top at or below `bottom`, or its bottom at or above `top`; a line the setting does not ask
// for is a NaN, which no box lies beyond. A box touching an edge of the world (at 0, or at
// `worldRight` and `worldBottom` or past them) counts with the lines.
struct cVanishLines {
  double left, right, top, bottom, worldRight, worldBottom;

  bool Beyond(double boxLeft, double boxTop, double boxRight, double boxBottom) const {
    return boxRight <= left || boxLeft >= right || boxTop >= bottom || boxBottom <= top || boxLeft <= 0 ||
           boxRight >= worldRight || boxTop <= 0 || boxBottom >= worldBottom;
  }
};
