#include "editor/framework/FreeMemory.h"

#include <windows.h>

uint64_t GetFreeMemory() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullAvailPhys;
}
