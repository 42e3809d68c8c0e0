#include "game/app/StartupDialog.h"

#include <new>
#include <string>

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/app/BootSetting.h"
#include "game/app/GameObjects.h"
#include "game/app/StartSteps.h"
#include "game/app/SystemIni.h"
#include "resources/GameDialogIds.h"

namespace {

using Instance = cGameDialogInstance<cStartupDialog>;

// The dialog's top-left corner from the main window's, and the start button's place from it.
constexpr int kOffsetX = 320 - 187;
constexpr int kOffsetY = 240 - 136;
constexpr double kCursorX = 181.9;
constexpr double kCursorY = 198.9;

struct EnglishText {
  int id;
  const char* text;
};
constexpr EnglishText kEnglishTexts[] = {
    {IDC_GAME_MODE_GROUP, "Drawing mode"},
    {IDC_GAME_START, "Start"},
    {IDC_GAME_CANCEL, "Cancel"},
};

}  // namespace

cStartupDialog::cStartupDialog() : cGameDialog(IDD_GAME_STARTUP, &g_GameWindow, &g_ModelessManager) {
  Instance::Bind(this);
  SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  m_nInitX = g_GameWindow.m_nX + kOffsetX;
  m_nInitY = g_GameWindow.m_nY + kOffsetY;
  SetCursorPos(static_cast<int>(m_nInitX + kCursorX), static_cast<int>(m_nInitY + kCursorY));

  m_vRadios.resize(2);
  CheckedAt(m_vRadios, 0).m_Desc = InitRadioDesc(IDC_GAME_DIRECT3D, &g_BootSetting.m_nDrawingMode, 1);
  CheckedAt(m_vRadios, 1).m_Desc = InitRadioDesc(IDC_GAME_DIRECTDRAW, &g_BootSetting.m_nDrawingMode, 0);
  m_vChecks.resize(1);
  CheckedAt(m_vChecks, 0).m_Desc = InitCheckDesc(IDC_GAME_DONT_ASK, &g_BootSetting.m_bDontAsk);
  m_vStatics.resize(1);
  CheckedAt(m_vStatics, 0).m_Desc = InitButtonDesc(IDC_GAME_INI_NOTE);
}

cStartupDialog::~cStartupDialog() {
  if (m_hWnd && IsWindow(m_hWnd)) End(0);
  Instance::Unbind(this);
}

void cStartupDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  SetWindowTextA(m_hWnd, g_SystemData.m_strGameTitle.c_str());
  AttachCtrls(this, m_vRadios);
  AttachCtrls(this, m_vChecks);
  AttachCtrls(this, m_vStatics);
  DataToCtrls();
  if (g_IniSettings.English) {
    for (const EnglishText& t : kEnglishTexts) SetDlgItemTextA(m_hWnd, t.id, t.text);
    if (cStaticCtrl* note = FindCtrl(m_vStatics, IDC_GAME_INI_NOTE))
      note->SetText("Configure the detail settings at \"System.ini\".");
    if (cCheckCtrl<int32_t>* dontAsk = FindCtrl(m_vChecks, IDC_GAME_DONT_ASK))
      dontAsk->SetText("Do not ask this dialog again");
  }
  m_bInitialised = 1;
}

void cStartupDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  if (HIWORD(wParam) != BN_CLICKED) return;
  switch (LOWORD(wParam)) {
    case IDC_GAME_START:
      CtrlsToData();
      // A Boot.dat that could not be read at the start is read again first (the choice holds both
      // of its values); while it cannot be, nothing is written over it. A failed save keeps the
      // choice for this run; the player is told that the next start does not know it.
      if (g_BootFile.Unread()) {
        cBootSetting saved;
        g_BootFile.Load(saved, kBootSettingPath);
      }
      if (!g_BootFile.Save(g_BootSetting, kBootSettingPath)) {
        ReportLog("%s を保存できません", kBootSettingPath);
        if (g_IniSettings.English)
          MesBox((std::string(kBootSettingPath) + " could not be saved!").c_str(), "Error", MB_OK);
        else
          ErrorBoxF("%s の保存に失敗しました！", kBootSettingPath);
      }
      End(1);
      break;
    case IDC_GAME_CANCEL:
      End(0);
      break;
    default:
      break;
  }
}

bool ChooseDrawingDevice(int& direct3D) {
  if (direct3D < 2) return true;
  if (!g_BootFile.Load(g_BootSetting, kBootSettingPath)) g_BootSetting.SetDefault();
  if (g_BootSetting.m_bDontAsk == 0) {
    cStartupDialog* dialog = new (std::nothrow) cStartupDialog;
    if (!dialog) {
      OutOfMemoryClose();
      return false;
    }
    DropKeysTypedAhead();
    const int result = dialog->DoModal(0);
    // A dialog that never came up was not cancelled: the start fails with its box.
    const bool shown = dialog->m_bInitialised != 0;
    delete dialog;
    if (!shown) return false;
    if (result != 1) {
      DeclineStart("The drawing mode was not chosen: the start-up dialog was cancelled");
      return false;
    }
  }
  direct3D = g_BootSetting.m_nDrawingMode == 1 ? 1 : 0;
  return true;
}
