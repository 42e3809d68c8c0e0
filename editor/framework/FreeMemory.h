// The physical memory still available, against which the undo histories and the stage resizes
// budget.
#pragma once

#include <cstdint>

uint64_t GetFreeMemory();
