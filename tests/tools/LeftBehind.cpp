// A Windows program that only waits (the seconds given, 60 by default): the program a run leaves
// behind in the test of tools/test's end check.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  Sleep(static_cast<DWORD>(seconds) * 1000);
  return 0;
}
