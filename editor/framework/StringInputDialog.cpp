/*
 * Lets the user edit one string in a box. The constructor records the caller's string and its
 * limits in the edit's description, AttachInput ties that description to the real control, and
 * InputString gives RunInputBox the factory that makes the box.
 */
#include "editor/framework/StringInputDialog.h"

#include "resources/SharedDialogIds.h"

cStringInputDialog* g_pStringInputDialog = nullptr;

cStringInputDialog::cStringInputDialog(cWindow* parent, cModelessManager* manager, std::string* text, int maxLength,
                                       int limit, const char* title, const cPlacement& placement)
    : cInputBox(IDD_STRING_INPUT, parent, manager, title, placement), m_lpText(text) {
  cInstanceProc<cStringInputDialog>::Bind(this);
  m_Text.m_Desc = InitEditStrDesc(IDC_INPUT_EDIT, text, maxLength, limit);
}

cStringInputDialog::~cStringInputDialog() { cInstanceProc<cStringInputDialog>::Unbind(this); }

// Separate from the constructor because the edit has no window to attach to until the dialog is
// created.
void cStringInputDialog::AttachInput() {
  m_Text.m_Ctrl.Attach(this, m_Text.m_Desc);
  AddCtrl(&m_Text.m_Ctrl);
}

int InputString(cWindow* parent, cModelessManager* manager, std::string* text, int maxLength, int limit,
                const char* title, const cControl* anchor, int centre) {
  const cPlacement placement = cPlacement::OnControl(anchor, centre);
  // The factory captures by reference, so it must run before this function returns; a failed
  // allocation gives null, not an exception.
  return RunInputBox(g_pStringInputDialog, [&] {
    return new (std::nothrow) cStringInputDialog(parent, manager, text, maxLength, limit, title, placement);
  });
}
