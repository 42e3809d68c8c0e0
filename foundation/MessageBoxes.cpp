/*
 * Shows the program's message boxes and requests the main window's close after fatal shortages.
 * The error helpers format their text and end in MesBox or MesBoxOwner. Both count the box and run
 * the hook, then offer it to AnswerBox, next to the full-screen hooks, and last to MessageBoxA.
 */
#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"

#include <atomic>
#include <cstdarg>

#include "foundation/CheckedAt.h"
#include "foundation/DialogSeam.h"
#include "foundation/ReportLog.h"

namespace {
FullScreenBoxHooks s_Hooks;
std::atomic<int> s_nBoxes{0};
std::atomic<void (*)()> s_BeforeBox{nullptr};

void BeforeBox() {
  ++s_nBoxes;
  // The pointer is loaded once into a local, so a hook cleared by another thread between test and
  // call cannot become a null call.
  if (void (*hook)() = s_BeforeBox.load()) hook();
}
}  // namespace

int BoxesShown() { return s_nBoxes.load(); }

void SetBeforeBoxHook(void (*hook)()) { s_BeforeBox = hook; }

void SetFullScreenBoxHooks(const FullScreenBoxHooks& hooks) { s_Hooks = hooks; }

int MesBox(const char* text, const char* caption, UINT type) {
  BeforeBox();
  int answer = 0;
  if (AnswerBox(text, caption, type, answer)) return answer;
  // Both hooks must be set before either is used; until then the plain box below serves.
  if (s_Hooks.isFullScreen && s_Hooks.showBox && s_Hooks.isFullScreen())
    return s_Hooks.showBox(text, caption, type);
  return MessageBoxA(GetActiveWindow(), text, caption, type);
}

int MesBoxOwner(HWND owner, const char* text, const char* caption, UINT type) {
  BeforeBox();
  int answer = 0;
  if (AnswerBox(text, caption, type, answer)) return answer;
  if (s_Hooks.isFullScreen && s_Hooks.showBox && s_Hooks.isFullScreen())
    return s_Hooks.showBox(text, caption, type);
  return MessageBoxA(owner, text, caption, type);
}

int ErrorBoxOwnerF(HWND owner, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  FormatIntoV(text, sizeof text, format, args);
  va_end(args);
  return MesBoxOwner(owner, text, "エラー", MB_OK);
}

int ErrorBox(const char* text) { return MesBox(text, "エラー", MB_OK); }

// Takes a started va_list so that both variadic callers can share it; va_start and va_end stay
// with the caller.
static int ErrorBoxV(const char* format, va_list args) {
  char text[kLogTextSize];
  FormatIntoV(text, sizeof text, format, args);
  return ErrorBox(text);
}

int ErrorBoxF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = ErrorBoxV(format, args);
  va_end(args);
  return result;
}

int DebugErrorBoxF(const char* format, ...) {
  // With the log off the result is 0 and the box is not counted by BoxesShown.
  if (!IsErrorLogOn()) return 0;
  va_list args;
  va_start(args, format);
  int result = ErrorBoxV(format, args);
  va_end(args);
  return result;
}

void OutOfMemoryClose() {
  ErrorBox("メモリが不足しています！");
  // The close is requested only after ErrorBox has returned.
  PostMainWindowClose();
}

void NoResourceClose() {
  DebugErrorBoxF("システムリソース不足です！");
  MessageBeep(MB_OK);
  PostMainWindowClose();
}
