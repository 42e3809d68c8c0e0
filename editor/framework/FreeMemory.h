// The physical memory still available, against which the undo histories and the stage resizes
// budget.
#pragma once

#include <cstdint>

uint64_t GetFreeMemory();

// Tests give the budgets a figure of their own instead of the machine's while this lives.
class cScopedFreeMemory {
 public:
  explicit cScopedFreeMemory(uint64_t bytes);
  ~cScopedFreeMemory();
  cScopedFreeMemory(const cScopedFreeMemory&) = delete;
  cScopedFreeMemory& operator=(const cScopedFreeMemory&) = delete;

 private:
  int m_bHadFigure;
  uint64_t m_nPrevious;
};
