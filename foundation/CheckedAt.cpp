#include "foundation/CheckedAt.h"

#include "foundation/ReportLog.h"

HWND g_hMainWnd = nullptr;
BadIndexClose g_BadIndexClose = BadIndexClose::Post;

void ReportBadIndex(int index, size_t size, size_t elementSize, BadIndexClose how) {
  char text[kLogTextSize];
  FormatInto(text, sizeof text, "err V[%d] ( %d , %d )", index, static_cast<int>(size),
             static_cast<int>(elementSize));
  ErrorLogText(text);
  ReportLogText(text);
  if (how == BadIndexClose::Destroy)
    DestroyWindow(g_hMainWnd);
  else
    PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
}

void ReportBadListIndex(int index, size_t size, size_t elementSize, BadIndexClose how) {
  char text[kLogTextSize];
  FormatInto(text, sizeof text, "err L[%d] ( %d , %d )", index, static_cast<int>(size),
             static_cast<int>(elementSize));
  ErrorLogText(text);
  ReportLogText(text);
  CloseForBadIndex(how);
}

void CloseForBadIndex(BadIndexClose how) {
  if (how == BadIndexClose::Destroy)
    DestroyWindow(g_hMainWnd);
  else
    PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
}
