/*
 * Shows the new-stage choices and, on OK, hands over to CreateNewStage. The controls are bound to
 * fields of g_EditConfig: OnInitDialog fills them from there, and OK must write them back with
 * CtrlsToData first, because CreateNewStage takes none of the choices as arguments and reads the
 * configuration itself. RunNewStageDialog keeps the dialog on the stack for one modal run and
 * returns the value given to End.
 */
#include "editor/stage/NewStageDialog.h"

#include <string>

#include "editor/framework/FileChoice.h"
#include "editor/framework/InputBox.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/NewStage.h"
#include "foundation/Paths.h"
#include "resources/StageDialogIds.h"

cNewStageDialog::cNewStageDialog(cWindow* parent, cModelessManager* manager)
    : cDialog(IDD_NEW_STAGE, parent, 0, manager) {
  cInstanceProc<cNewStageDialog>::Bind(this);
  m_Template.m_Desc = InitEditStrDesc(IDC_NEW_STAGE_TEMPLATE, &g_EditConfig.m_strNewStageTemplate, MAX_PATH, 0);
  m_PaletteFile.m_Desc =
      InitEditStrDesc(IDC_NEW_STAGE_PALETTE_FILE, &g_EditConfig.m_strNewStagePaletteFile, MAX_PATH, 0);
  m_Palette.m_Desc = InitComboDesc<int32_t>(IDC_NEW_STAGE_PALETTE, &g_EditConfig.m_nNewStagePalette,
                                            g_NewStagePaletteLabels, 0);
  m_TemplateBrowse.m_Desc = InitButtonDesc(IDC_NEW_STAGE_TEMPLATE_BROWSE);
  m_PaletteBrowse.m_Desc = InitButtonDesc(IDC_NEW_STAGE_PALETTE_BROWSE);
}

cNewStageDialog::~cNewStageDialog() { cInstanceProc<cNewStageDialog>::Unbind(this); }

void cNewStageDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachListCtrl(this, m_Template);
  AttachListCtrl(this, m_PaletteFile);
  AttachListCtrl(this, m_Palette);
  AttachListCtrl(this, m_TemplateBrowse);
  AttachListCtrl(this, m_PaletteBrowse);
  DataToCtrls();
  UpdateEnables();
  m_bInitialised = 1;
}

void cNewStageDialog::UpdateEnables() {
  // The choice is read from the combo, since the configuration may still hold the previous one
  // until OK. A value outside the four choices leaves the enables as they are.
  const int choice = m_Palette.m_Ctrl.GetSelData();
  if (choice < NewStageKeepPalette || choice > NewStagePaletteFile) return;
  const int enable = choice == NewStagePaletteFile ? 1 : 0;
  m_PaletteFile.m_Ctrl.Enable(enable);
  m_PaletteBrowse.m_Ctrl.Enable(enable);
}

void cNewStageDialog::Browse(cEditStrCtrl& edit, const char* folder, const char* title, const char* description,
                             const char* pattern, const char* extension) {
  // The filter is a list of strings closed by an extra null, such as "PaletteFile ( *.pltq
  // )\0*.pltq\0\0". The nulls are pushed one by one because appending a C string stops at its
  // first null.
  std::string filter = description;
  filter.push_back('\0');
  filter += pattern;
  filter.push_back('\0');
  filter.push_back('\0');
  if (ChooseFileIntoBox(m_hWnd, {folder, title, filter.c_str(), extension}, edit)) edit.CtrlToData();
}

void cNewStageDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_NEW_STAGE_TEMPLATE_BROWSE:
      Browse(m_Template.m_Ctrl, "data\\stgq\\", "ステージの選択", "StageFile ( *.stgq_* )", "*.stgq_*", "stgq_*");
      break;
    case IDC_NEW_STAGE_PALETTE_BROWSE:
      Browse(m_PaletteFile.m_Ctrl, "data\\pltq\\", "ステージパレットの選択", "PaletteFile ( *.pltq )", "*.pltq",
             "pltq");
      break;
    case IDCANCEL:
    case 1001:
      End(0);
      return;
    case IDOK:
    case 1000: {
      CtrlsToData();
      const cWindow* anchor = m_lpParentClass ? m_lpParentClass : this;
      // The result of the creation ends the dialog either way, so a refused or failed creation
      // also closes it, with 0.
      End(CreateNewStage(m_lpParentClass, m_lpManager, anchor));
      return;
    }
    default:
      break;
  }
  // Notifications can arrive while OnInitDialog is still filling the controls; the enables wait
  // until that is done.
  if (m_bInitialised) UpdateEnables();
}

LRESULT cNewStageDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_CLOSE) {
    End(0);
    return TRUE;
  }
  return message == WM_INITDIALOG ? TRUE : result;
}

int RunNewStageDialog(cWindow* parent, cModelessManager* manager) {
  cNewStageDialog dialog(parent, manager);
  return dialog.DoModal(kModalDisableOthers);
}
