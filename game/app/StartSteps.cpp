#include "game/app/StartSteps.h"

#include <windows.h>

#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"

namespace {

struct StartState {
  const char* step = "";   // the step under way
  int stepBoxes = 0;       // BoxesShown() when it began
  int closes = 0;          // ProgramCloseRequests() at the start
  const char* closedIn = nullptr;  // the step in which the program asked to close
  int closedInBoxes = 0;           // BoxesShown() when that step began
  bool declined = false;
};
StartState s_Start;

constexpr LPARAM kAltDown = 1 << 29;  // a system key's context code: Alt is held

// A close the program asked for is laid to the step under way when it is first seen.
void NoteProgramClose() {
  if (s_Start.closedIn || ProgramCloseRequests() == s_Start.closes) return;
  s_Start.closedIn = s_Start.step;
  s_Start.closedInBoxes = s_Start.stepBoxes;
}

void DropQueuedEnds() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  while (PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
  }
}

}  // namespace

void BeginStartSteps() {
  s_Start = StartState{};
  s_Start.stepBoxes = BoxesShown();
  s_Start.closes = ProgramCloseRequests();
  SetBeforeBoxHook(DropKeysTypedAhead);
}

void EndStartSteps() { SetBeforeBoxHook(nullptr); }

void DropKeysTypedAhead() {
  MSG msg;
  // Presses only: the key-up and character of a press that has acted (on a dialog's button) are
  // left over, not typed ahead.
  int presses = 0;
  HWND closing = nullptr;
  while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) ++presses;
    const bool escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
    const bool altF4 = msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 && (msg.lParam & kAltDown);
    if ((escape || altF4) && msg.hwnd) closing = GetAncestor(msg.hwnd, GA_ROOT);
  }
  if (presses == 0) return;
  ReportLog("Keys typed ahead of a box of the start dropped: %d%s", presses,
            closing ? "; the close among them waits for the start's end" : "");
  if (closing) PostMessageA(closing, WM_CLOSE, 0, 0);
}

void SetStartStep(const char* step) {
  NoteProgramClose();
  s_Start.step = step ? step : "";
  s_Start.stepBoxes = BoxesShown();
}

const char* StartStep() { return s_Start.step; }

void DeclineStart(const char* reportLine) {
  s_Start.declined = true;
  ReportLogText(reportLine);
}

bool StartDeclined() { return s_Start.declined; }

bool StartCloseAsked() {
  NoteProgramClose();
  return s_Start.closedIn != nullptr;
}

int ReportFailedStart() {
  if (s_Start.declined) return 0;
  NoteProgramClose();
  const char* step = s_Start.closedIn ? s_Start.closedIn : s_Start.step;
  const int stepBoxes = s_Start.closedIn ? s_Start.closedInBoxes : s_Start.stepBoxes;
  char text[kLogTextSize];
  FormatInto(text, sizeof text, "ゲームを開始できませんでした！（%s）", step);
  ReportLogText(text);
  if (BoxesShown() != stepBoxes) return 0;
  DropQueuedEnds();
  ErrorBox(text);
  return 1;
}
