// The report log and the error-check log.
//
// The report log (Report_Game.txt / Report_Editor.txt) is recreated at every start and opened
// and closed for every line, so its content survives a crash up to the last completed line.
// The error-check log (EC_Game.txt / EC_Editor.txt) is a switchable second log; both programs
// leave it off, and then it is never created.
//
// Which channel serves what (both programs keep to this):
// - Report log: what a user's report must show. The program's set-up (device kind, formats,
//   paths), every fatal error (bad index, out of memory), and every failure of the display
//   device, of a surface lock and of the recovery after a device loss, once per kind
//   (ReportFailureOnce), so that a failure repeated every frame neither floods the log nor is
//   lost.
// - Error-check log: the developer's trace. Every step and every repetition of a failure, the
//   thread exit steps, window messages; off in shipped programs.
// - Box: what the user must answer or know now: a file that cannot be read, a stage without a
//   player, a display that cannot be made (foundation/MessageBoxes.h; the tests answer them
//   through foundation/DialogSeam.h).
// - Close: a fatal error the program cannot continue after. It is written to the report log
//   first and then handed to the main window's thread (foundation/MainWindow.h), whichever
//   thread found it; the window closes through its normal close path (the editor's own bad
//   indexes destroy it at once).
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstddef>

// Formatted texts of the logs and boxes are cut to this many bytes including the zero.
constexpr size_t kLogTextSize = 1024;
constexpr size_t kPathSize = 260;

// Creates or empties the report log and remembers its path; 0 when it cannot be created.
int InitReportLog(const char* path);
// Appends the formatted text and a line end; 0 when the log cannot be opened.
int ReportLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As ReportLog, and the same text to the error-check log.
int ReportLogEC(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As ReportLogEC, then the text in an error box (only when the report log could be written).
int ReportLogBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A failure of the device, a lock or a recovery: the text to the error-check log every time,
// and to the report log the first time its format is met since InitReportLog.
int ReportFailureOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends a finished text (no formatting) as one report-log line.
int ReportLogText(const char* text);
// The report log's full path ("" before InitReportLog).
const char* ReportLogPath();

void InitErrorLog(int enable, const char* path);
int ErrorLogText(const char* text);
int ErrorLogMessage(const char* text);
int ErrorLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ErrorLogClose(HWND window, const char* format, ...) __attribute__((format(printf, 2, 3)));
// 1 while the error-check log is switched on.
int IsErrorLogOn();

// Bounded formatting into a fixed buffer: always terminated, cut when too long.
void FormatInto(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void FormatIntoV(char* buffer, size_t size, const char* format, va_list args);
// Bounded copy: always terminated; returns 0 when the text had to be cut.
int CopyInto(char* buffer, size_t size, const char* text);
