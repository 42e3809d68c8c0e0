#include "foundation/CalendarTime.h"

bool IsCalendarTime(const SYSTEMTIME& time) {
  // Checked here rather than by SystemTimeToFileTime: Wine's takes 29 February of any year, and a
  // file must mean the same on every system.
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12) return false;
  const bool leap = (time.wYear % 4 == 0 && time.wYear % 100 != 0) || time.wYear % 400 == 0;
  const int days = kDays[time.wMonth - 1] + (time.wMonth == 2 && leap ? 1 : 0);
  return time.wDay >= 1 && time.wDay <= days && time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60 &&
         time.wMilliseconds < 1000;
}
