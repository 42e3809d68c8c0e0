// Row strides of cell grids: a grid of width n is stored with rows of the smallest power of two
// not below n, so a cell (x, y) is at (y << shift) + x.
#pragma once

#include <cstdint>

// The smallest power of two not below n and its base-2 logarithm (n = 1 gives 1 and 0; n below 1
// gives 1 and 0 as well).
void CalcPitch(int32_t& pitch, int32_t& shift, int32_t n);
