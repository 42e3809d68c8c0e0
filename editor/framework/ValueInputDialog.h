// The value box (dialog 101): asks for one whole number within the caller's range, such as the
// entry count "データ数" (1 … 999) of the palette windows and the database lists. The range is
// shown beside the number ("1～99"); a number typed past its maximum shows the maximum, the spin
// never leaves it. OK takes only a number within the range: an empty box, a lone "-" or a number
// below the minimum is refused with a box naming the range, and the box stays open with the
// caller's value untouched (an entry count is never taken as 1 from a box left empty).
#pragma once

#include <windows.h>

#include "editor/framework/EditValCtrl.h"
#include "editor/framework/InputBox.h"
#include "foundation/CtrlGroup.h"

class cControl;
class cModelessManager;

class cValueInputDialog : public cInputBox {
 public:
  cValueInputDialog(cWindow* parent, cModelessManager* manager, int* value, int minimum, int maximum,
                    const char* title, const cPlacement& placement);
  ~cValueInputDialog() override;

  int* m_lpValue;
  int m_nMin;
  int m_nMax;
  cCtrlGroup<cEditValCtrl<int>> m_Value;  // edit 1003 with up-down 1011

 protected:
  void AttachInput() override;
  // Leaving the edit for OK must not bring a number below the range up to its minimum: OK
  // judges the number as typed.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A number within the range is stored; anything else is refused with a word (0).
  int StoreInput() override;
};

// The live value box (null when none).
extern cValueInputDialog* g_pValueInputDialog;

// Asks for a number in minimum … maximum, the box at the screen point x, y. 1 on OK (the number
// stored in *value), 0 on Cancel or close (*value unchanged).
int InputValueAt(cWindow* parent, cModelessManager* manager, int* value, int minimum, int maximum, const char* title,
                 int x, int y);
// The same, the box on the anchor control (centred on it with `centre` 1).
int InputValue(cWindow* parent, cModelessManager* manager, int* value, int minimum, int maximum, const char* title,
               const cControl* anchor, int centre);
