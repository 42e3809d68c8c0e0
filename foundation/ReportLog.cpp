/*
 * Appends formatted text lines to two files, a report log and an error log that can be switched
 * off. Each line opens its file, writes at the end and closes it again, so no handle stays open
 * between lines. InitReportLog has to succeed before report lines are kept; until then they are
 * dropped with a result of 0. Each log has its own mutex, and no function here holds both at once.
 */
#include "foundation/ReportLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "foundation/MessageBoxes.h"

namespace {
char s_ReportPath[kPathSize] = "";
// Several threads write lines; one line is written whole before the next.
std::mutex s_ReportMutex;

struct ErrorLogState {
  int enable = 0;
  char path[kPathSize] = "";
  int written = 0;
} s_ErrorLog;
std::mutex s_ErrorMutex;

// Takes s_ReportMutex itself, so a caller must not already hold it.
int AppendReportLine(const char* text) {
  std::lock_guard<std::mutex> lock(s_ReportMutex);
  if (s_ReportPath[0] == '\0') return 0;
  // "rt+" opens only a file that exists, which is why InitReportLog creates it first.
  FILE* f = fopen(s_ReportPath, "rt+");
  if (!f) return 0;
  fseek(f, 0, SEEK_END);
  fputs(text, f);
  fputs("\n", f);
  fclose(f);
  return 1;
}
}  // namespace

void FormatIntoV(char* buffer, size_t size, const char* format, va_list args) {
  if (size == 0) return;
  int n = vsnprintf(buffer, size, format ? format : "", args);
  if (n < 0) buffer[0] = '\0';
  buffer[size - 1] = '\0';
}

void FormatInto(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatIntoV(buffer, size, format, args);
  va_end(args);
}

// Returns 1 only when the whole text fits with its zero byte: with size 4, "abc" gives 1, while
// "abcd" is stored as "abc" and gives 0.
int CopyInto(char* buffer, size_t size, const char* text) {
  if (size == 0) return 0;
  if (!text) text = "";
  size_t n = strlen(text);
  if (n >= size) {
    memcpy(buffer, text, size - 1);
    buffer[size - 1] = '\0';
    return 0;
  }
  memcpy(buffer, text, n + 1);
  return 1;
}

namespace {
// The failure kinds (their formats) already in the report log. Made on first use and left to
// the process, so a failure reported while the program ends finds it whole.
std::set<std::string>& ReportedKinds() {
  // The set has no lock of its own; both users hold s_ReportMutex while they touch it.
  static auto* kinds = new std::set<std::string>;
  return *kinds;
}
}  // namespace

int InitReportLog(const char* path) {
  std::lock_guard<std::mutex> lock(s_ReportMutex);
  ReportedKinds().clear();
  s_ReportPath[0] = '\0';
  // A path that does not fit is refused, since a cut one would name another file.
  if (!path || !CopyInto(s_ReportPath, sizeof s_ReportPath, path)) {
    s_ReportPath[0] = '\0';
    return 0;
  }
  FILE* f = fopen(s_ReportPath, "wt");
  if (!f) {
    s_ReportPath[0] = '\0';
    return 0;
  }
  fclose(f);
  return 1;
}

const char* ReportLogPath() { return s_ReportPath; }

int ReportLogText(const char* text) { return AppendReportLine(text ? text : ""); }

// The formatted report line, optionally copied to the error-check log and shown in an error box.
static int ReportV(bool toErrorLog, bool box, const char* format, va_list args) {
  char text[kLogTextSize];
  FormatIntoV(text, sizeof text, format, args);
  // When the append fails, the text reaches neither the error log nor the box.
  if (!AppendReportLine(text)) return 0;
  if (toErrorLog) ErrorLogText(text);
  if (box) ErrorBox(text);
  return 1;
}

int ReportLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = ReportV(false, false, format, args);
  va_end(args);
  return result;
}

int ReportLogEC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = ReportV(true, false, format, args);
  va_end(args);
  return result;
}

int ReportLogBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = ReportV(true, true, format, args);
  va_end(args);
  return result;
}

void InitErrorLog(int enable, const char* path) {
  std::lock_guard<std::mutex> lock(s_ErrorMutex);
  s_ErrorLog.enable = enable;
  CopyInto(s_ErrorLog.path, sizeof s_ErrorLog.path, path);
  s_ErrorLog.written = 0;
}

int IsErrorLogOn() { return s_ErrorLog.enable; }

int ErrorLogText(const char* text) {
  std::lock_guard<std::mutex> lock(s_ErrorMutex);
  if (!s_ErrorLog.enable) return 0;
  FILE* f;
  // The first line after InitErrorLog empties the file and later ones append. The flag is set only
  // once the open succeeds, so a failed first open is tried again the same way.
  if (!s_ErrorLog.written) {
    f = fopen(s_ErrorLog.path, "wt");
    if (f) s_ErrorLog.written = 1;
  } else {
    f = fopen(s_ErrorLog.path, "rt+");
    if (f) fseek(f, 0, SEEK_END);
  }
  if (!f) return 0;
  fputs(text ? text : "", f);
  fputs("\n", f);
  fclose(f);
  return 1;
}

int ErrorLogMessage(const char* text) { return ErrorLogText(text); }

int ErrorLog(const char* format, ...) {
  if (!s_ErrorLog.enable) return 0;
  char text[kLogTextSize];
  va_list args;
  va_start(args, format);
  FormatIntoV(text, sizeof text, format, args);
  va_end(args);
  return ErrorLogText(text);
}

void ErrorLogClose(HWND window, const char* format, ...) {
  if (s_ErrorLog.enable) {
    char text[kLogTextSize];
    va_list args;
    va_start(args, format);
    FormatIntoV(text, sizeof text, format, args);
    va_end(args);
    ErrorLogText(text);
  }
  // Posted whether or not the error log is on.
  PostMessageA(window, WM_CLOSE, 0, 0);
}

int ReportFailureOnce(const char* format, ...) {
  char text[kLogTextSize];
  va_list args;
  va_start(args, format);
  FormatIntoV(text, sizeof text, format, args);
  va_end(args);
  ErrorLogText(text);
  {
    std::lock_guard<std::mutex> lock(s_ReportMutex);
    // The key is the format, not the finished text: "bad %s" used for two names gives two
    // error-log lines but one report line. The block ends before AppendReportLine, which locks the
    // same mutex.
    if (!ReportedKinds().insert(format ? format : "").second) return 1;
  }
  return AppendReportLine(text);
}
