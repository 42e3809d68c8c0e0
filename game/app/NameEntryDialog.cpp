/*
 * Lets the player edit a name string that belongs to someone else. The constructor asks
 * NameEntryTarget for the string and ties it to the edit control, OnInitDialog fills the control,
 * and OnCommand writes the text back before ending the dialog.
 */
#include "game/app/NameEntryDialog.h"

#include <new>

#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/SystemIni.h"
#include "game/app/TitleScene.h"
#include "game/graphics/Display.h"
#include "game/runtime/scene/StageScene.h"
#include "resources/GameDialogIds.h"

namespace {

using Instance = cGameDialogInstance<cNameEntryDialog>;

constexpr int kNameChars = 3;

}  // namespace

std::string* NameEntryTarget() {
  // The play mode is the title entry chosen last: the options screen was opened from it.
  if (g_FrameDriver.m_nPlayMode == kTitleOptions) return &g_GameOption.m_strName;
  if (g_pStageScene) return &g_pStageScene->m_strRankName;
  return nullptr;
}

cNameEntryDialog::cNameEntryDialog() : cGameDialog(IDD_GAME_NAME_ENTRY, &g_GameWindow, &g_ModelessManager) {
  Instance::Bind(this);
  SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  m_nInitX = kNameEntryX;
  m_nInitY = kNameEntryY;
  RECT main = {};
  // Full screen keeps the fixed position. With a window at (100, 50) the dialog goes to (340, 270)
  // and the mouse cursor to (420, 335).
  if (g_DDDisplay.bWindowed && g_GameWindow.m_hWnd && GetWindowRect(g_GameWindow.m_hWnd, &main)) {
    m_nInitX += main.left;
    m_nInitY += main.top;
  }
  SetCursorPos(m_nInitX + kNameEntryCursorX, m_nInitY + kNameEntryCursorY);
  if (std::string* name = NameEntryTarget()) {
    m_vNames.resize(1);
    CheckedAt(m_vNames, 0).m_Desc = InitEditStrDesc(IDC_GAME_NAME_EDIT, name, kNameChars, 1);
  }
}

cNameEntryDialog::~cNameEntryDialog() {
  // Ends a dialog window that still exists, so that it does not outlive its object.
  if (m_hWnd && IsWindow(m_hWnd)) End(0);
  Instance::Unbind(this);
}

void cNameEntryDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  if (!m_vNames.empty()) {
    AttachCtrls(this, m_vNames);
    DataToCtrls();
    HWND edit = GetDlgItem(m_hWnd, IDC_GAME_NAME_EDIT);
    SetFocus(edit);
    SetFocus(edit);
    // Selects the whole text, so that the first key typed replaces the old name.
    SendMessageA(edit, EM_SETSEL, 0, 2147483647);
  }
  if (g_IniSettings.English) SetDlgItemTextA(m_hWnd, IDC_GAME_NAME_LABEL, "     Name");
  m_bInitialised = 1;
}

void cNameEntryDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  if (LOWORD(wParam) != IDC_GAME_START || HIWORD(wParam) != BN_CLICKED) return;
  // The text is fetched before End, while the edit control still exists.
  CtrlsToData();
  End(1);
}

void RunNameEntryDialog(HWND) {
  cNameEntryDialog* dialog = new (std::nothrow) cNameEntryDialog;
  if (!dialog) {
    OutOfMemoryClose();
    return;
  }
  dialog->DoModal(0);
  delete dialog;
}
