// The resting characters by the centre of their graphic on the screen, by faction list: the
// searches for the nearest character (CharaSearch.h) take the resting ones from here, square by
// square outward from the point they search from, instead of reading every character of a list.
//
// The centre is the one the searches measure from (cStageObject::ScreenCentreX and Y): the
// character's screen rectangle as its last update left it (its drawing, a move). While the
// character rests nothing updates it, so its entry holds until it is woken. Squares of 128
// pixels, 256 a side, cover centres from -16 384 to 16 383 (a screen rectangle is a world
// position less the scroll); a centre outside counts in the edge squares.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/world/WorldSquares.h"

class cRestingCentres {
 public:
  struct cEntry {
    cCharaHandle handle;
    int32_t x = 0, y = 0;
  };

  void Clear();
  void File(int list, const cCharaHandle& handle, int32_t x, int32_t y);
  void Unfile(int32_t slot);

  // Calls `visit` with the entries of list `list`, square by square in rings outward from the
  // one holding (x, y), passing over a square none of whose centres can lie within `within()`
  // of the point (the sum of the distances along the axes), and stopping when no square left
  // can: `within` is what the caller has found so far (infinity before it found anything).
  template <class Visit, class Within>
  void Around(int list, double x, double y, Visit&& visit, Within&& within) const;

 private:
  static constexpr int kShift = kWorldSquareShift;
  static constexpr int kSide = kWorldSquareSide;
  static constexpr int kOrigin = kSide << (kShift - 1);  // the centre 0 lies in the middle
  struct cPlace {
    int32_t list = -1;
    int32_t square = -1;
    int32_t at = -1;
  };
  struct cListGrid {
    std::vector<std::vector<cEntry>> squares;  // kSide x kSide, made on its first entry
    size_t filed = 0;
    // The squares that have held entries lie within these (they only grow until Clear).
    int minX = kSide, maxX = -1, minY = kSide, maxY = -1;
  };
  static int Square(double v) { return WorldSquare(v + kOrigin); }
  // The distance from `v` to the nearest centre square `s` may hold along its axis (the edge
  // squares reach on without end).
  static double Gap(double v, int s) {
    const double from = static_cast<double>(s << kShift) - kOrigin, to = from + ((1 << kShift) - 1);
    if (s > 0 && v < from) return from - v;
    if (s < kSide - 1 && v > to) return v - to;
    return 0;
  }

  std::vector<cListGrid> m_Lists;  // by faction list
  std::vector<cPlace> m_vPlaces;   // by slot
};

template <class Visit, class Within>
void cRestingCentres::Around(int list, double x, double y, Visit&& visit, Within&& within) const {
  if (list < 0 || static_cast<size_t>(list) >= m_Lists.size()) return;
  const cListGrid& grid = m_Lists[static_cast<size_t>(list)];
  if (grid.filed == 0) return;
  const int px = Square(x), py = Square(y);
  const int rings = std::max({px - grid.minX, grid.maxX - px, py - grid.minY, grid.maxY - py});
  const auto square = [&](int sx, int sy) {
    const std::vector<cEntry>& entries = grid.squares[static_cast<size_t>(sx + sy * kSide)];
    if (entries.empty() || Gap(x, sx) + Gap(y, sy) > within()) return;
    for (const cEntry& entry : entries) visit(entry);
  };
  for (int r = 0; r <= rings; ++r) {
    // Every square of ring r lies r squares away along one axis at least.
    if (r > 0 && static_cast<double>((r - 1) << kShift) > within()) return;
    // The ring's rows and columns within the squares that have held entries.
    const int x0 = std::max(px - r, grid.minX), x1 = std::min(px + r, grid.maxX);
    const int y0 = std::max(py - r + 1, grid.minY), y1 = std::min(py + r - 1, grid.maxY);
    for (const int sy : {py - r, py + r}) {
      if (sy >= grid.minY && sy <= grid.maxY)
        for (int sx = x0; sx <= x1; ++sx) square(sx, sy);
      if (r == 0) break;
    }
    for (const int sx : {px - r, px + r}) {
      if (r == 0 || sx < grid.minX || sx > grid.maxX) continue;
      for (int sy = y0; sy <= y1; ++sy) square(sx, sy);
    }
  }
}
