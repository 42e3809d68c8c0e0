// The game's report of its display: mode, depth, video memory and, in Direct3D mode, the DirectX
// diagnostics of every display device.
#pragma once

#include <string>

// Appends the display description to the report log; 0 when the log cannot be opened.
int WriteDisplayReport(int detail);
// Direct3D mode: the diagnostics report appended to `out`; 1 once COM could be initialised.
int WriteD3DReport(std::string& out, int detail);
// The DDI version of the first display device: 0 when COM is unavailable, 99999 when the
// version cannot be read.
int GetDDIVersion();
// DirectDraw: free and total video memory in whole megabytes (both 0 in Direct3D mode).
void GetVideoMemoryMB(int* freeMB, int* totalMB);

// Tests stand in for the display driver: a version GetDDIVersion reports from now on, or -1 to
// ask the system again.
void SetDDIVersionOverride(int version);
