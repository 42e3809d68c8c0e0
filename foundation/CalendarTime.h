// Dates and times of the system's clock as the player's files store them (SYSTEMTIME).
#pragma once

#include <windows.h>

// Whether `time` is a date and time the system's clock can hold (what SystemTimeToFileTime takes
// on Windows): year 1601-30827, month 1-12, a day of that month (29 February in leap years only),
// hour, minute, second and millisecond within their ranges. The day of the week is not looked at.
bool IsCalendarTime(const SYSTEMTIME& time);
