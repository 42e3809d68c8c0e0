// What the distance condition ("距離条件") measures, given once: the range a holder reaches on an
// axis, or the circle round its centre, and what it reads of the one it measures (the hero or the
// holder's target). The evaluator tests a condition with it (CheckDistanceCondition,
// behaviour/FlowConditions.cpp, and cStageObject::RangeReaches), and the resting holders
// (RestingHolders.h) take from it where the one measured has to stand for the condition to hold:
// the answer of a holder that does not move can change only when that one comes into that region
// or leaves it.
//
// Both sides are screen rectangles: the holder's refreshed by the condition at the scroll position
// of the asking, the measured one's as its last refresh left it. The region is given in world
// coordinates (a screen position plus the whole scroll position it was taken at), widened by a dot
// on each side for the holder's rectangle, whose whole dots a fraction of its position may round
// either way.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/Condition.h"

// The shape of a distance condition for a holder facing one way.
struct cDistanceShape {
  // Modes 0-2 ("横", "前", "後") measure along the horizontal axis, 3-5 ("縦", "前Y", "後Y") along
  // the vertical one, 6 ("円") the distance of the two centres; any other mode never holds.
  enum Axis { kHorizontal, kVertical, kCircle, kNoShape };
  Axis axis = kNoShape;
  int32_t distance = 0;           // D: the condition's distance times 16 dots, wrapping at 32 bits
  int32_t behind = 0, ahead = 0;  // how far the range reaches behind the holder and ahead of it
  int symmetric = 0;              // "横" and "縦": with no distance the range is the holder's span
};

inline cDistanceShape DistanceShapeOf(const cEdCond& cond, bool facingRight) {
  cDistanceShape shape;
  shape.distance = static_cast<int32_t>(static_cast<uint32_t>(cond.m_nValue) * 16u);
  const int mode = cond.m_cDistShape;
  if (mode >= 0 && mode <= 5) {
    shape.axis = mode <= 2 ? cDistanceShape::kHorizontal : cDistanceShape::kVertical;
    const int m = mode % 3;
    const int32_t d = shape.distance;
    shape.ahead = m == 0 ? d : m == 1 ? (facingRight ? d : 0) : (facingRight ? 0 : d);
    shape.behind = m == 0 ? d : m == 1 ? (facingRight ? 0 : d) : (facingRight ? d : 0);
    shape.symmetric = m == 0;
  } else if (mode == 6) {
    shape.axis = cDistanceShape::kCircle;
  }
  return shape;
}

// The span [a, b] that a range reaching `behind` and `ahead` covers for a holder at `pos` of
// `size` on its axis: from its centre (pos plus half its size, in whole dots), out to its edge and
// on by the reach on each side that reaches; with `symmetric` and no reach, the holder's own span.
template <class I>
void ReachedSpan(I pos, I size, I behind, I ahead, int symmetric, I& a, I& b) {
  const I h = size >> 1;
  const I c = pos + h;
  a = (behind > 0 ? c - h : c) - behind;
  b = (ahead > 0 ? c + h : c) + ahead;
  if (symmetric && behind == 0 && ahead == 0) {
    a = c - h;
    b = c + h;
  }
}

// What the condition reads of the one it measures: its screen rectangle (left, top, right,
// bottom), the offsets of its graphic, which narrow its span on each side, and the graphic's size,
// whose half places its centre.
struct cMeasuredPlace {
  int32_t rect[4] = {0, 0, 0, 0};
  int32_t inset[2] = {0, 0};
  int32_t size[2] = {0, 0};
};

// The test on an axis (0 horizontal, 1 vertical): the measured one's narrowed span and the span
// [a, b] overlap.
inline int SpanReaches(int32_t a, int32_t b, const cMeasuredPlace& measured, int axis) {
  return a <= measured.rect[axis + 2] - measured.inset[axis] && measured.rect[axis] + measured.inset[axis] <= b;
}

// The test of the circle: the centres' distance within `distance`.
inline int CentresWithin(double dx, double dy, int32_t distance) { return distance >= std::sqrt(dx * dx + dy * dy); }

// --- Where the measured one has to stand (RestingHolders.h) ---

// What the region reads of the holder: the left and top of its graphic in the world (its position
// less its graphic's offsets), the graphic's size and its facing.
struct cHolderPlace {
  double left = 0, top = 0;
  int32_t width = 0, height = 0;
  bool facingRight = false;
};

// The positions, sizes and distances the regions take as they are: beyond these the tests' whole
// numbers might wrap, and a region is the whole world.
constexpr int64_t kPlaceBound = int64_t{1} << 28;

// The box in the world (left, top, right, bottom; INT64_MIN and INT64_MAX where an axis is not
// bounded) that holds everything of the measured one the test reads (the ends of its narrowed
// spans and its centre) while its rectangle stands at whole scroll position (scrollX, scrollY).
inline void MeasuredBox(const cMeasuredPlace& m, int32_t scrollX, int32_t scrollY, int64_t box[4]) {
  const int32_t scroll[2] = {scrollX, scrollY};
  for (int axis = 0; axis < 2; ++axis) {
    const int64_t low = m.rect[axis], high = m.rect[axis + 2], inset = m.inset[axis], size = m.size[axis];
    if (std::max({std::llabs(low), std::llabs(high), std::llabs(inset), std::llabs(size)}) > kPlaceBound) {
      box[axis] = INT64_MIN;
      box[axis + 2] = INT64_MAX;
      continue;
    }
    const int64_t ends[3] = {low + inset, high - inset, low + size / 2};
    box[axis] = *std::min_element(ends, ends + 3) + scroll[axis];
    box[axis + 2] = *std::max_element(ends, ends + 3) + scroll[axis];
  }
}

// Where in the world (as MeasuredBox) what the test reads of the measured one has to lie for
// distance condition `cond` of a holder at `holder` to answer otherwise than it does when the
// measured one is far: false when its answer cannot depend on where the measured one stands (a
// comparison that is always false, a mode that never holds, a circle of a negative radius).
inline bool DistanceReach(const cEdCond& cond, const cHolderPlace& holder, int64_t box[4]) {
  if (cond.m_cCompare != 0 && cond.m_cCompare != 1) return false;
  const cDistanceShape shape = DistanceShapeOf(cond, holder.facingRight);
  if (shape.axis == cDistanceShape::kNoShape || (shape.axis == cDistanceShape::kCircle && shape.distance < 0))
    return false;
  for (int i = 0; i < 4; ++i) box[i] = i < 2 ? INT64_MIN : INT64_MAX;
  const double starts[2] = {holder.left, holder.top};
  const int64_t sizes[2] = {holder.width, holder.height};
  const int64_t d = shape.distance;
  for (int axis = 0; axis < 2; ++axis) {
    const bool measured = shape.axis == cDistanceShape::kCircle || static_cast<int>(shape.axis) == axis;
    if (!measured) continue;
    const double start = starts[axis];
    const int64_t size = sizes[axis];
    if (!(std::fabs(start) <= static_cast<double>(kPlaceBound)) || std::llabs(size) > kPlaceBound ||
        std::llabs(d) > kPlaceBound)
      continue;  // the whole axis
    // The holder's screen position plus the scroll: its position's whole dots either way, and one
    // more for the rounding of the rectangle.
    const int64_t first = static_cast<int64_t>(std::floor(start)) - 1, last = static_cast<int64_t>(std::ceil(start)) + 1;
    if (shape.axis == cDistanceShape::kCircle) {
      box[axis] = first + size / 2 - d - 1;
      box[axis + 2] = last + size / 2 + d + 1;
      continue;
    }
    int64_t a0, b0, a1, b1;
    ReachedSpan<int64_t>(first, size, shape.behind, shape.ahead, shape.symmetric, a0, b0);
    ReachedSpan<int64_t>(last, size, shape.behind, shape.ahead, shape.symmetric, a1, b1);
    box[axis] = std::min({a0, b0, a1, b1});
    box[axis + 2] = std::max({a0, b0, a1, b1});
  }
  return true;
}
