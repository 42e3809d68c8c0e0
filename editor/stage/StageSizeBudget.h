// What the stage settings show and check about a stage's size, without a window: how many
// blocks stay hidden beyond each scroll limit, and the memory a resize needs against what the
// undo history may use.
#pragma once

#include <cstdint>

// The blocks hidden beyond the left, right, top and bottom scroll limits of a stage of w x h
// blocks with the limits L, R, T, B (each limit taken at most as far as the size allows).
struct cHiddenWidths {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};
cHiddenWidths HiddenWidths(int width, int height, int limitLeft, int limitRight, int limitTop, int limitBottom);

// The memory of the undo history for a stage of newWidth x newHeight, in bytes: one snapshot,
// the need of one undo step (two snapshots), the limit (a snapshot of the current size plus the
// free memory) and the undo steps that fit the limit. Computed in 64 bits throughout.
struct cResizeBudget {
  uint64_t snapshot = 0;
  uint64_t need = 0;
  uint64_t limit = 0;
  int possible = 0;  // at most INT32_MAX
};
cResizeBudget EstimateResize(int width, int height, int newWidth, int newHeight, uint64_t freeMemory);

// 1 when a resize to newWidth x newHeight may go ahead: shrinking always may, growing in either
// direction only while free memory holds two snapshots of the new size.
int ResizeFits(int width, int height, int newWidth, int newHeight, uint64_t freeMemory);
