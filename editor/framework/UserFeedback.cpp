/*
 * Gathers small helpers for the editor's windows: a quit question, cursor changes, formatted text
 * output and the stepping of a line. They share no state; StepLineTo keeps its progress in the
 * caller's coordinates, so it is called again until it returns true.
 */
#include "editor/framework/UserFeedback.h"

#include <cstdarg>
#include <cstdlib>

#include "foundation/Control.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"

int ConfirmExit(HWND owner) { return MesBoxOwner(owner, "終了しますか？\n", "終了確認", MB_YESNO) == IDYES ? 1 : 0; }

void SetWaitCursor() { SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }

void SetArrowCursor() { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }

void AppendTextF(cControl* control, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  FormatIntoV(text, sizeof text, format, args);
  va_end(args);
  if (control) control->AppendText(text);
}

// From (0, 0) to (4, 2) with step 10, a sub-step is 1 and the error starts at 2. The positions are
// (1, 1), (2, 1), (3, 2) and (4, 2), so it returns true at the fourth sub-step.
bool StepLineTo(double* x, double* y, int targetX, int targetY, double step) {
  const int dx = targetX - static_cast<int>(*x);
  const int dy = targetY - static_cast<int>(*y);
  const double incX = dx >= 0 ? step * 0.1 : step * -0.1;
  const double incY = dy >= 0 ? step * 0.1 : step * -0.1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  // The major axis moves every sub-step, the minor one when the error term reaches the major
  // distance.
  const bool xMajor = adx > ady;
  double* major = xMajor ? x : y;
  double* minor = xMajor ? y : x;
  const double incMajor = xMajor ? incX : incY, incMinor = xMajor ? incY : incX;
  const int dMajor = xMajor ? adx : ady, dMinor = xMajor ? ady : adx;
  int error = dMajor / 2;
  for (int i = 0; i < 10; ++i) {
    error += dMinor;
    if (error >= dMajor) {
      *minor += incMinor;
      error -= dMajor;
    }
    *major += incMajor;
    // Tested after every sub-step, so that a large step ends on the target instead of running past
    // it.
    if (static_cast<int>(*x) == targetX && static_cast<int>(*y) == targetY) return true;
  }
  return false;
}
