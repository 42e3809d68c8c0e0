// A library that leaves "loaded.marker" in the current folder as soon as a process loads it: the
// game program probes import it, so a probe that was run (or had its imports loaded) shows.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    HANDLE file = CreateFileA("loaded.marker", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  return TRUE;
}

extern "C" __declspec(dllexport) int ProbeMarkerValue() { return 7; }
