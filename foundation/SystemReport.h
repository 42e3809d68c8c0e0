// The machine description written into the report log at every start.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct CPUINFO {
  char brand[256];
  char vendor[256];
  double clockHz;
};

// The first steps of both program entries: the error-check log switched off under its name, the
// report log recreated under `reportName` (a full path of the current folder), "App : ver 677"
// and the system report. 0 when the report log cannot be created (the program then ends).
int StartProgramLogs(const char* errorLogName, const char* reportName);
// Appends OS, CPU, memory and free disk lines; 0 when the report log cannot be opened.
int WriteSystemReport();
// The operating-system text "%s %s PID %d Build %d" and the version pair; returns its length.
int GetOSName(char* text, int* major, int* minor, size_t textSize = 256);
// The name of a version triple (platform, major, minor); "" when the table has none.
const char* OSNameOf(unsigned platform, unsigned major, unsigned minor);
int IsOSVersionAtLeast(int major, int minor);
void GetMemoryStatus(MEMORYSTATUS* status);
void GetCPUName(CPUINFO* info);
double GetCPUSpeed();
// Free bytes for the caller on the drive of `root` (null: the current drive), at most 2147483647.
uint32_t GetDiskFreeBytes(const char* root);
