/*
 * Reports the available physical memory, or a fixed figure while a cScopedFreeMemory lives.
 */
#include "editor/framework/FreeMemory.h"

#include <windows.h>

namespace {
int s_bFixedFigure = 0;
uint64_t s_nFixedFigure = 0;
}  // namespace

uint64_t GetFreeMemory() {
  if (s_bFixedFigure) return s_nFixedFigure;
  MEMORYSTATUSEX status = {};
  // The call fails unless dwLength holds the structure's size.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullAvailPhys;
}

// Saving the previous pair lets scopes nest, provided they end in reverse order.
cScopedFreeMemory::cScopedFreeMemory(uint64_t bytes) : m_bHadFigure(s_bFixedFigure), m_nPrevious(s_nFixedFigure) {
  s_bFixedFigure = 1;
  s_nFixedFigure = bytes;
}

cScopedFreeMemory::~cScopedFreeMemory() {
  s_bFixedFigure = m_bHadFigure;
  s_nFixedFigure = m_nPrevious;
}
