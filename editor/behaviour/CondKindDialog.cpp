/*
 * Leads from a condition list to the dialog that edits one kind of condition. OnCommand looks the
 * clicked button up in s_aKinds, writes the kind into the condition, runs the opener of that row
 * and ends with its result. For an existing condition OnInitDialog takes the same path by sending
 * the chooser its own button click. The element pointer in m_Params is handed on to the opened
 * dialog, so both work on one condition.
 */
#include "editor/behaviour/CondKindDialog.h"

#include <new>

#include "editor/behaviour/CondHost.h"
#include "editor/behaviour/StatusCondDialog.h"
#include "editor/framework/EditingContext.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/SafeDelete.h"
#include "foundation/MessageBoxes.h"
#include "resources/CondDialogIds.h"

namespace {
constexpr int kCharaLayer = 1;
}  // namespace

template <class D>
int OpenCondDialog(cCondKindDialog& chooser, WORD templateId) {
  const cCondHost host = CurrentCondHost();
  if (host.nKind == kCondHostNone) return 0;
  D* dialog = new (std::nothrow)
      D(templateId, &chooser, chooser.m_Params, chooser.m_lpManager, host.lpCondList, &chooser);
  // The nothrow form of new gives null instead of throwing; the 0 returned then ends the chooser
  // like a cancel.
  if (!dialog) {
    OutOfMemoryClose();
    return 0;
  }
  const int result = dialog->DoModal(0);
  SafeDelete(dialog);
  return result;
}

// The template's body is in this .cpp while the header only declares it, so each dialog type is
// instantiated here for callers that include just the header.
template int OpenCondDialog<cComVarCondDialog>(cCondKindDialog&, WORD);
template int OpenCondDialog<cStgVarCondDialog>(cCondKindDialog&, WORD);
template int OpenCondDialog<cCharaVarCondDialog>(cCondKindDialog&, WORD);
template int OpenCondDialog<cStatusCondDialog>(cCondKindDialog&, WORD);
template int OpenCondDialog<cStatusCond2Dialog>(cCondKindDialog&, WORD);
template int OpenCondDialog<cStatusCond3Dialog>(cCondKindDialog&, WORD);
template int OpenCondDialog<cDistCondDialog>(cCondKindDialog&, WORD);

// The row number is the kind stored in m_cKind, so rows must keep the order of the kind constants.
// Row 0 has no opener; the loops start at 1 and pass it by.
const CondKindEntry cCondKindDialog::s_aKinds[kCondKindCount] = {
    {0, 0, nullptr},
    {IDC_CK_COMVAR, IDD_COMVAR_COND, &OpenCondDialog<cComVarCondDialog>},
    {IDC_CK_STGVAR, IDD_STGVAR_COND, &OpenCondDialog<cStgVarCondDialog>},
    {IDC_CK_CHARAVAR, IDD_CHARAVAR_COND, &OpenCondDialog<cCharaVarCondDialog>},
    {IDC_CK_STATUS, IDD_STATUS_COND, &OpenCondDialog<cStatusCondDialog>},
    {IDC_CK_STATUS2, IDD_STATUS_COND2, &OpenCondDialog<cStatusCond2Dialog>},
    {IDC_CK_STATUS3, IDD_STATUS_COND3, &OpenCondDialog<cStatusCond3Dialog>},
    {IDC_CK_DISTANCE, IDD_DIST_COND, &OpenCondDialog<cDistCondDialog>},
};

cCondKindDialog::cCondKindDialog(WORD templateId, cWindow* parent, cCondParams* params, cModelessManager* manager,
                                 cControl* placeOn, int centre)
    : cDialog(templateId, parent, 0, manager, placeOn, centre) {
  cInstanceProc<cCondKindDialog>::Bind(this);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  if (params) m_Params = *params;
  // Stands in when no condition is given, so that later code can use lpElement without a null
  // test. It is static, hence shared by such choosers and keeping what was last written to it.
  static cEdCond s_Unset;
  if (!m_Params.lpElement) m_Params.lpElement = &s_Unset;
  // There is no button for kind 0, so kind k sits at index k - 1: kind 1 at 0, the last kind at
  // kCondKindCount - 2.
  m_Buttons.resize(kCondKindCount - 1);
  for (int kind = 1; kind < kCondKindCount; ++kind)
    m_Buttons[static_cast<size_t>(kind - 1)].m_Desc = InitButtonDesc(s_aKinds[kind].wButtonId);
}

cCondKindDialog::~cCondKindDialog() { cInstanceProc<cCondKindDialog>::Unbind(this); }

void cCondKindDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachEach(this, m_Buttons, false);
  for (int i = 0; i < kCondKindCount - 1; ++i) m_Buttons[static_cast<size_t>(i)].m_Ctrl.SetText(g_CondKindNames[i + 1]);
  // Distance stays available if the caller allows it or the character layer is being edited;
  // either one is enough.
  if (!m_Params.bAllowDistance && g_EditingContext.EditLayer() != kCharaLayer)
    m_Buttons[kCondDistance - 1].m_Ctrl.Enable(0);
  RefreshCtrls(0);
  // An existing condition goes to its kind's dialog at once. A kind outside the table (a
  // damaged file) is not looked up: the buttons are offered as for a condition of no kind.
  const int kind = m_Params.lpElement->m_cKind;
  // SendMessageA is synchronous: the kind's dialog has run and End has been called by the time it
  // returns.
  if (!m_Params.bNewElement && kind > kCondNone && kind < kCondKindCount)
    SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(s_aKinds[kind].wButtonId, BN_CLICKED), 0);
  m_bInitialised = 1;
}

void cCondKindDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  const WORD id = LOWORD(wParam);
  if (id == IDCANCEL) {
    End(0);
    return;
  }
  for (int kind = 1; kind < kCondKindCount; ++kind) {
    const CondKindEntry& entry = s_aKinds[kind];
    if (entry.wButtonId == 0 || entry.wButtonId != id) continue;
    // Written before the opener runs, so the dialog finds the condition already carrying its kind.
    m_Params.lpElement->m_cKind = static_cast<char>(kind);
    End(entry.lpfnOpen(*this, entry.wTemplateId));
    return;
  }
}

LRESULT cCondKindDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    OnPaint();
    return TRUE;
  }
  if (message == WM_CLOSE) End(0);
  OnPaint();
  return message == WM_CLOSE ? TRUE : result;
}

void cCondKindDialog::OnPaint() {
  if (m_lpParentClass) m_lpParentClass->RedrawList();
}
