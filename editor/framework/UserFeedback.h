// Small interactions of the editor's windows: the quit question, the wait cursor, text appended
// to a control, and the stepping of the straight-line pen.
#pragma once

#include <windows.h>

class cControl;

// "終了しますか？" (Yes/No, caption "終了確認"); 1 for Yes.
int ConfirmExit(HWND owner);
void SetWaitCursor();
void SetArrowCursor();
// Appends formatted text (at most 1023 bytes, cut when longer) to the control's text.
void AppendTextF(cControl* control, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Advances (x, y) towards the target by at most `step` along the major axis, in ten sub-steps
// of a tenth with a Bresenham error term over the integer distances at the start of the call.
// True as soon as the truncated position equals the target.
bool StepLineTo(double* x, double* y, int targetX, int targetY, double step);
