#include "foundation/CheckedAt.h"

#include <atomic>

#include "foundation/MainWindow.h"
#include "foundation/ReportLog.h"

BadIndexClose g_BadIndexClose = BadIndexClose::Post;

namespace {
// Starts as the shared close of the main window, so code that runs before a program's start-up
// (and the tests) closes the same way; a program installs its own at start-up.
std::atomic<BadIndexCloseSink> s_CloseSink{&CloseMainWindow};
}  // namespace

BadIndexCloseSink SetBadIndexCloseSink(BadIndexCloseSink sink) { return s_CloseSink.exchange(sink); }

namespace {
void ReportAndClose(const char* format, int index, size_t size, size_t elementSize,
                    BadIndexClose how) {
  char text[kLogTextSize];
  FormatInto(text, sizeof text, format, index, static_cast<int>(size),
             static_cast<int>(elementSize));
  ErrorLogText(text);
  ReportLogText(text);
  CloseForBadIndex(how);
}
}  // namespace

void ReportBadIndex(int index, size_t size, size_t elementSize, BadIndexClose how) {
  ReportAndClose("err V[%d] ( %d , %d )", index, size, elementSize, how);
}

void ReportBadListIndex(int index, size_t size, size_t elementSize, BadIndexClose how) {
  ReportAndClose("err L[%d] ( %d , %d )", index, size, elementSize, how);
}

void CloseForBadIndex(BadIndexClose how) {
  if (BadIndexCloseSink sink = s_CloseSink.load()) sink(how);
}
