// An executable that only carries a string table (its text decides whether the editor takes it
// for the game program) and imports the marker library.
#include <windows.h>

extern "C" __declspec(dllimport) int ProbeMarkerValue();

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ProbeMarkerValue(); }
