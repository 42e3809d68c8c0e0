/*
 * Asks for a whole number within a range. InputValueAt and InputValue differ only in placement and
 * meet in RunValueBox, which gives RunInputBox the factory of the box. AttachInput ties the edit
 * to the caller's int and shows the range; StoreInput then checks the typed text before anything
 * is written, and a refusal leaves the box open.
 */
#include "editor/framework/ValueInputDialog.h"

#include "foundation/MessageBoxes.h"
#include "foundation/Text.h"
#include "resources/SharedDialogIds.h"

cValueInputDialog* g_pValueInputDialog = nullptr;

cValueInputDialog::cValueInputDialog(cWindow* parent, cModelessManager* manager, int* value, int minimum,
                                     int maximum, const char* title, const cPlacement& placement)
    : cInputBox(IDD_VALUE_INPUT, parent, manager, title, placement),
      m_lpValue(value),
      m_nMin(minimum),
      m_nMax(maximum) {
  cInstanceProc<cValueInputDialog>::Bind(this);
  m_Value.m_Desc = InitEditValDesc<int>(IDC_INPUT_EDIT, value, minimum, maximum, IDC_INPUT_SPIN, 1);
}

cValueInputDialog::~cValueInputDialog() { cInstanceProc<cValueInputDialog>::Unbind(this); }

void cValueInputDialog::AttachInput() {
  m_Value.m_Ctrl.Attach(this, m_Value.m_Desc);
  AddCtrl(&m_Value.m_Ctrl);
  // The range beside the number: a typed number beyond it is held at its end, and the box says
  // where that end is.
  std::string range;
  FormatString(range, "%d～%d", m_nMin, m_nMax);
  SetDlgItemTextA(m_hWnd, IDC_INPUT_RANGE, range.c_str());
}

void cValueInputDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // With a range of 10 to 99, a typed 5 would otherwise become 10 as the focus moves to OK, and
  // StoreInput would accept a number the user never entered.
  if (LOWORD(wParam) == IDC_INPUT_EDIT && HIWORD(wParam) == EN_KILLFOCUS) return;
  cInputBox::OnCommand(wParam, lParam);
}

// The check has to come before CtrlsToData, which writes the caller's int; returning 0 on refusal
// skips that write.
int cValueInputDialog::StoreInput() {
  cEditValCtrl<int>& edit = m_Value.m_Ctrl;
  if (!edit.HoldsNumberInRange()) {
    // Return pressed in the box would press OK a second time through the hook's copy.
    DropKeyDownCopy(VK_RETURN);
    std::string text;
    FormatString(text, "%d～%d の数を入力してください。", m_nMin, m_nMax);
    MesBoxOwner(m_hWnd, text.c_str(), m_strTitle.c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (edit.m_hWnd) {
      SetFocus(edit.m_hWnd);
      // Selects the whole text, so the next typing replaces the refused entry.
      SendMessageA(edit.m_hWnd, EM_SETSEL, 0, -1);
    }
    return 0;
  }
  CtrlsToData();
  return 1;
}

namespace {
// The value pointer is kept by the box, so the caller's int must stay alive until this returns.
int RunValueBox(cWindow* parent, cModelessManager* manager, int* value, int minimum, int maximum, const char* title,
                const cPlacement& placement) {
  return RunInputBox(g_pValueInputDialog, [&] {
    return new (std::nothrow) cValueInputDialog(parent, manager, value, minimum, maximum, title, placement);
  });
}
}  // namespace

int InputValueAt(cWindow* parent, cModelessManager* manager, int* value, int minimum, int maximum, const char* title,
                 int x, int y) {
  return RunValueBox(parent, manager, value, minimum, maximum, title, cPlacement::AtPoint(x, y));
}

int InputValue(cWindow* parent, cModelessManager* manager, int* value, int minimum, int maximum, const char* title,
               const cControl* anchor, int centre) {
  return RunValueBox(parent, manager, value, minimum, maximum, title, cPlacement::OnControl(anchor, centre));
}
