// The world cut into squares of 128 pixels, 256 a side (32 768 pixels, past the largest world):
// the grid the characters' indexes file their entries by.
#pragma once

constexpr int kWorldSquareShift = 7;
constexpr int kWorldSquareSide = 256;

// The column (row) of the square holding world coordinate `v`; outside the grid (and a position
// that is no number) counts in the edge squares.
inline int WorldSquare(double v) {
  if (!(v >= 0)) return 0;
  if (v >= static_cast<double>(kWorldSquareSide << kWorldSquareShift)) return kWorldSquareSide - 1;
  return static_cast<int>(v) >> kWorldSquareShift;
}
