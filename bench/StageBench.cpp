// Prints how long the editor's stage operations take on a large stage:
//   stage_bench [size]   (default 512: a size x size stage, the largest the editor allows)
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "model/Stage.h"

namespace {

// The counter divided by its frequency gives seconds from an arbitrary origin, so only the
// difference of two calls means anything.
double Seconds() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <class Fn>
void Time(const char* what, Fn fn) {
  // The end time is read while printf's arguments are evaluated, after fn has returned, so the
  // printing is not part of the figure.
  const double start = Seconds();
  fn();
  std::printf("%-28s %8.3f s\n", what, Seconds() - start);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc > 1 ? std::atoi(argv[1]) : kStageMaxSize;
  SetRecordVersion(kRecordVersion, 0);
  char path[MAX_PATH];
  GetTempPathA(sizeof path, path);
  lstrcatA(path, "stage_bench.stgq_677");

  cEdStage stage;
  std::printf("stage %d x %d\n", size, size);
  Time("SetSize (new grids)", [&] { stage.SetSize(size, size, 0, 0); });
  // Every third cell of every second row gets a graphic: at size 512 that is 171 x 256 = 43776
  // cells. With a shift of 9, x 3 and y 2 would give index 3 + 1024 = 1027.
  for (int y = 0; y < size; y += 2)
    for (int x = 0; x < size; x += 3) stage.m_vBlock[static_cast<size_t>(x + (y << stage.m_nShift))].m_sGraphic = 1;
  Time("Validate", [&] { stage.Validate(); });
  Time("Save", [&] { stage.Save(path); });
  // Reads back the file that the Save step has just written, so the two must stay in this order.
  Time("Load", [&] { stage.Load(path); });
  Time("SetSize (keeping cells)", [&] { stage.SetSize(size - 5, size - 5, 1, 1); });
  PROCESS_MEMORY_COUNTERS memory;
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  std::printf("peak working set %zu MB\n", static_cast<size_t>(memory.PeakWorkingSetSize >> 20));
  DeleteFileA(path);
  return 0;
}
