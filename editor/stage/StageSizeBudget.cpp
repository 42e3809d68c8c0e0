/*
 * Pure arithmetic on stage sizes: the blocks hidden past the scroll limits, and the undo memory a
 * resize needs, both measured without touching the stage.
 */
#include "editor/stage/StageSizeBudget.h"

#include <algorithm>
#include <cstdint>

#include "editor/stage/StageDocument.h"

cHiddenWidths HiddenWidths(int width, int height, int limitLeft, int limitRight, int limitTop, int limitBottom) {
  // The screen shows 20 x 15 blocks: the left and top limits stop where the last screen starts.
  const int left = std::min(limitLeft, width - 20);
  // With width 100, a right limit of 89 hides 10 blocks; 120 is cut to 99 and hides none.
  const int right = std::min(limitRight, width - 1);
  const int top = std::min(limitTop, height - 15);
  const int bottom = std::min(limitBottom, height - 1);
  return cHiddenWidths{left, width - right - 1, top, height - bottom - 1};
}

cResizeBudget EstimateResize(int width, int height, int newWidth, int newHeight, uint64_t freeMemory) {
  cResizeBudget budget;
  budget.snapshot = cStageDocument::GetSnapshotSize(newWidth, newHeight);
  budget.need = 2 * budget.snapshot;
  budget.limit = cStageDocument::GetSnapshotSize(width, height) + freeMemory;
  // Guards against dividing by zero and unsigned wrap-around. With limit 50 and snapshot 12, (50 -
  // 24) / 12 gives 2 steps.
  if (budget.snapshot > 0 && budget.limit >= budget.need)
    budget.possible = static_cast<int>(std::min<uint64_t>((budget.limit - budget.need) / budget.snapshot, INT32_MAX));
  return budget;
}

int ResizeFits(int width, int height, int newWidth, int newHeight, uint64_t freeMemory) {
  // One growing side is enough to need the memory check, even when the total area shrinks.
  if (newWidth <= width && newHeight <= height) return 1;
  return freeMemory >= 2 * cStageDocument::GetSnapshotSize(newWidth, newHeight) ? 1 : 0;
}
