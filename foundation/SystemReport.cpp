/*
 * Gathers facts about the machine and writes them to the report log while the program starts.
 * StartProgramLogs is the way in: it sets up the error log, opens the report log, and then lets
 * WriteSystemReport collect system, CPU, memory and disk figures into one text. The helpers ask
 * Windows or the processor anew at each call and keep nothing in between. A report takes about a
 * second, because naming the CPU includes measuring its speed.
 */
#include "foundation/SystemReport.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <cstdio>
#include <cstring>

#include "foundation/Paths.h"
#include "foundation/ReportLog.h"

const char* OSNameOf(unsigned platform, unsigned major, unsigned minor) {
  switch (platform) {
    case 0:
      return "Windows 3.1";
    case 1:
      if (minor == 0) return "Windows 95";
      if (minor == 10) return "Windows 98";
      if (minor == 90) return "Windows Me";
      return "";
    case 2:
      if (major == 3) return "Windows NT 3.51";
      if (major == 4) return "Windows NT 4.0";
      if (major == 5 && minor == 0) return "Windows 2000";
      if (major == 5 && minor == 1) return "Windows XP";
      if (major == 5 && minor == 2) return "Windows XP Professional x64 Edition ?";
      if (major == 6 && minor == 0) return "Windows Vista";
      if (major == 6 && minor == 1) return "Windows 7";
      return "";
    default:
      return "";
  }
}

// Each output pointer may be null: IsOSVersionAtLeast wants just the numbers, WriteSystemReport
// just the text. The returned length is measured on the internal buffer, not on what was copied
// into `text`.
int GetOSName(char* text, int* major, int* minor, size_t textSize) {
  OSVERSIONINFOA info;
  memset(&info, 0, sizeof info);
  // GetVersionExA reads this size to learn which structure it was given, so it must be set before
  // the call.
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExA(&info);
  int pairMajor, pairMinor;
  switch (info.dwPlatformId) {
    case 0: pairMajor = 1; pairMinor = 0; break;
    case 1: pairMajor = 1; pairMinor = static_cast<int>(info.dwMinorVersion); break;
    case 2: pairMajor = static_cast<int>(info.dwMajorVersion); pairMinor = static_cast<int>(info.dwMinorVersion); break;
    default: pairMajor = 5; pairMinor = 1; break;
  }
  if (major) *major = pairMajor;
  if (minor) *minor = pairMinor;
  char buffer[512];
  FormatInto(buffer, sizeof buffer, "%s %s PID %d Build %d",
             OSNameOf(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion), info.szCSDVersion,
             static_cast<int>(info.dwPlatformId), static_cast<int>(info.dwBuildNumber));
  if (text && textSize) CopyInto(text, textSize, buffer);
  return static_cast<int>(strlen(buffer));
}

int IsOSVersionAtLeast(int major, int minor) {
  int m = 0, n = 0;
  GetOSName(nullptr, &m, &n);
  // The minor number counts only when the majors are equal: 6.1 satisfies a request for 5.2, while
  // 5.1 does not.
  return (m > major || (m == major && n >= minor)) ? 1 : 0;
}

void GetMemoryStatus(MEMORYSTATUS* status) {
  status->dwLength = sizeof(MEMORYSTATUS);
  GlobalMemoryStatus(status);
}

double GetCPUSpeed() {
  LARGE_INTEGER frequency, t0, t1, t2;
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0) return 0;
  QueryPerformanceCounter(&t0);
  // Two readings in a row give the cost of one reading, which is taken off the measured span
  // below.
  QueryPerformanceCounter(&t1);
  uint64_t c0 = __rdtsc();
  DWORD start = GetTickCount();
  // Spins for a second. The unsigned difference stays right when the tick count wraps: from
  // 0xFFFFFF00 to 0x00000100 is 512 ms.
  while (GetTickCount() - start < 1000) {
  }
  QueryPerformanceCounter(&t2);
  uint64_t c1 = __rdtsc();
  int64_t ticks = (t2.QuadPart - t1.QuadPart) - (t1.QuadPart - t0.QuadPart);
  if (ticks <= 0) return 0;
  // Cycles divided by seconds: 3,000,000,000 cycles over 10,000,000 ticks at a frequency of
  // 10,000,000 give 3e9 Hz.
  return static_cast<double>(c1 - c0) / (static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart));
}

void GetCPUName(CPUINFO* info) {
  info->brand[0] = '\0';
  info->vendor[0] = '\0';
  info->clockHz = 0;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d) && a > 0) {
    // CPUID leaf 0 returns the vendor text in the order EBX, EDX, ECX, hence b, d, c.
    memcpy(info->vendor + 0, &b, 4);
    memcpy(info->vendor + 4, &d, 4);
    memcpy(info->vendor + 8, &c, 4);
    info->vendor[12] = '\0';
    unsigned maxExtended = __get_cpuid_max(0x80000000u, nullptr);
    // The brand text takes three leaves of 16 bytes each, so the highest of them must exist;
    // otherwise the brand stays empty.
    if (maxExtended >= 0x80000004u) {
      for (unsigned leaf = 0; leaf < 3; ++leaf) {
        unsigned r[4];
        __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
        memcpy(info->brand + leaf * 16, r, 16);
      }
      info->brand[48] = '\0';
    }
  }
  info->clockHz = GetCPUSpeed();
}

uint32_t GetDiskFreeBytes(const char* root) {
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(root, &available, &total, &free)) return 0;
  // With 3 GB free the result is still 2147483647. A failed query gives 0, the same as a full
  // disk.
  return available.QuadPart > 2147483647ull ? 2147483647u : static_cast<uint32_t>(available.QuadPart);
}

int WriteSystemReport() {
  char os[256];
  GetOSName(os, nullptr, nullptr, sizeof os);
  CPUINFO cpu;
  GetCPUName(&cpu);
  MEMORYSTATUS memory;
  GetMemoryStatus(&memory);
  const double mb = 1048576.0;
  char text[kLogTextSize * 2];
  FormatInto(text, sizeof text,
             "OS : %s\nCPU : %s %s %d\nMem Total : %.3fMB\nMem Free : %3.fMB\nVir Total : %.3fMB\nVir Free : %3.fMB\n"
             "HD Free : %3.fMB\n",
             os, cpu.vendor, cpu.brand, static_cast<int>(cpu.clockHz * 0.000001), memory.dwTotalPhys / mb,
             memory.dwAvailPhys / mb, memory.dwTotalVirtual / mb, memory.dwAvailVirtual / mb,
             GetDiskFreeBytes(nullptr) / mb);
  // Each piece ends with its own line end; the log adds none of its own here.
  size_t length = strlen(text);
  if (length && text[length - 1] == '\n') text[length - 1] = '\0';
  return ReportLogText(text);
}

int StartProgramLogs(const char* errorLogName, const char* reportName) {
  InitErrorLog(0, errorLogName);
  char report[kPathSize];
  CopyInto(report, sizeof report, reportName);
  MakeFullPath(report);
  // Nothing is written to the report log unless it opened. The result of WriteSystemReport does
  // not change the 1 returned below.
  if (!InitReportLog(report)) return 0;
  ReportLog("App : ver %s", "677");
  WriteSystemReport();
  return 1;
}
