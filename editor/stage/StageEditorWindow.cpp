#include "editor/stage/StageEditorWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/app/EditConfig.h"
#include "editor/model/Stage.h"
#include "editor/stage/StageDocument.h"
#include "foundation/MainWindow.h"
#include "foundation/Record.h"
#include "foundation/Text.h"
#include "resources/EditorIds.h"

cStageEditorWindow* g_pStageEditorWindow = nullptr;

namespace {

constexpr int kCell = 32;

BYTE Enabled(bool enabled) { return enabled ? TBSTATE_ENABLED : 0; }

TOOLBUTTON Button(int image, int command, BYTE style, const char* tip) {
  TOOLBUTTON b = {};
  b.button.iBitmap = image;
  b.button.idCommand = command;
  b.button.fsState = TBSTATE_ENABLED;
  b.button.fsStyle = style;
  b.lpTip = tip;
  return b;
}

}  // namespace

cStageEditorWindow::cStageEditorWindow(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager)
    : cDialog(templateId, parent, modeless, manager) {
  g_pStageEditorWindow = this;
  m_lpStaticProc = reinterpret_cast<WNDPROC>(&cStageEditorWindow::StaticProc);
  const cEdWindowPos& pos = g_EditConfig.m_Pos[kPosStageEditor];
  int x = 50, y = 50, width = kStageViewMaxWidth, height = kStageViewMaxHeight;
  if (pos.m_bValid) {
    x = pos.m_nX;
    y = pos.m_nY;
    width = std::clamp(pos.m_nWidth, kStageViewMinWidth, kStageViewMaxWidth);
    height = std::clamp(pos.m_nHeight, kStageViewMinHeight, kStageViewMaxHeight);
  }
  m_nInitX = x;
  m_nInitY = y;
  SetLayout(width, height, kStageViewMinWidth, kStageViewMinHeight, kStageViewMaxWidth, kStageViewMaxHeight,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 1, 1, kStatusBarInArea, 0,
            kScrollHorizontal | kScrollVertical);
}

cStageEditorWindow::~cStageEditorWindow() {
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  if (g_pStageEditorWindow == this) g_pStageEditorWindow = nullptr;
}

INT_PTR CALLBACK cStageEditorWindow::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pStageEditorWindow) return FALSE;
  return g_pStageEditorWindow->OnMessage(hWnd, message, wParam, lParam);
}

void cStageEditorWindow::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  HICON icon = static_cast<HICON>(LoadImageA(m_hInstance, MAKEINTRESOURCEA(IDI_EDITOR), IMAGE_ICON, 16, 16, 0));
  if (icon) SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  UpdateTitle();
  m_hStatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "", m_hWnd, IDC_STAGE_STATUSBAR);
  m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, 0, 0, 0,
                               0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STAGE_TOOLBAR)),
                               m_hInstance, nullptr);
  const TOOLBUTTON standard[] = {
      Button(STD_FILENEW, IDM_NEW_STAGE, TBSTYLE_BUTTON, "新規作成"),
      Button(STD_FILEOPEN, IDM_OPEN_STAGE, TBSTYLE_BUTTON, "開く"),
      Button(STD_FILESAVE, IDM_SAVE_STAGE, TBSTYLE_BUTTON, "上書き保存"),
      Button(0, 0, TBSTYLE_SEP, ""),
      Button(STD_UNDO, IDM_UNDO, TBSTYLE_BUTTON, "元に戻す"),
      Button(STD_REDOW, IDM_REDO, TBSTYLE_BUTTON, "やり直し"),
      Button(0, 0, TBSTYLE_SEP, ""),
  };
  const TOOLBUTTON palettes[] = {
      Button(0, IDM_LAYER_BLOCK_BUTTON, TBSTYLE_CHECKGROUP, "ブロックパレット"),
      Button(1, IDM_LAYER_CHARA_BUTTON, TBSTYLE_CHECKGROUP, "キャラパレット"),
      Button(2, IDM_LAYER_ITEM_BUTTON, TBSTYLE_CHECKGROUP, "アイテムパレット"),
  };
  const TOOLBUTTON separator[] = {Button(0, 0, TBSTYLE_SEP, "")};
  const TOOLBUTTON testPlay[] = {
      Button(0, IDM_TEST_PLAY_BUTTON, TBSTYLE_BUTTON, "テストプレイ"),
      Button(1, IDM_TEST_PLAY_GAME_BUTTON, TBSTYLE_BUTTON, "ゲーム全体のテストプレイ"),
  };
  AddToolButtons(standard, 7);
  AddToolButtonsFromFile(palettes, 3, "e_bmp\\ToolBar_Palette.bmp");
  AddToolButtons(separator, 1);
  AddToolButtonsFromFile(testPlay, 2, "e_bmp\\ToolBar_TestPlay.bmp");
  UpdateMenuState();
  LayoutView();
  if (g_StageDocument.m_bStageOpen) {
    int heroX = -1, heroY = -1;
    g_Stage.FindHero(heroX, heroY);
    if (heroX >= 0 && heroY >= 0) {
      m_nScrollX = std::clamp(heroX - 10, 0, std::max(0, g_Stage.m_nWidth - 20));
      m_nScrollY = std::clamp(heroY - 7, 0, std::max(0, g_Stage.m_nHeight - 15));
      m_HScroll.SetPos(m_nScrollX);
      m_VScroll.SetPos(m_nScrollY);
    }
  }
  AddAccelerator(m_hWnd, IDA_STAGE_EDITOR);
  m_bInitialised = 1;
}

void cStageEditorWindow::UpdateTitle() {
  if (!m_hWnd) return;
  std::string title;
  if (!g_StageDocument.m_strStagePath.empty())
    FormatString(title, "%s  %s", "Tarvix", g_StageDocument.m_strStagePath.c_str());
  else
    FormatString(title, "%s", "Tarvix");
  SetWindowTextA(m_hWnd, title.c_str());
}

void cStageEditorWindow::UpdateMenuState() {
  HMENU menu = GetMenu(m_hWnd);
  const bool open = g_StageDocument.m_bStageOpen != 0;
  static const UINT kWhenOpen[] = {IDM_CLOSE_STAGE,    IDM_SAVE_STAGE_AS,      IDM_SAVE_STAGE,   IDM_UNDO,
                                   IDM_REDO,           IDM_LAYER_BLOCK,        IDM_LAYER_CHARA,  IDM_LAYER_ITEM,
                                   IDM_CLEAR_BLOCKS,   IDM_CLEAR_CHARAS,       IDM_CLEAR_ITEMS,  IDM_STAGE_SETTINGS,
                                   IDM_LOAD_STAGE_PALETTE, IDM_SAVE_STAGE_PALETTE, IDM_STAGE_OPTIONS, IDM_TEST_PLAY};
  if (menu)
    for (UINT id : kWhenOpen) EnableMenuItem(menu, id, MF_BYCOMMAND | (open ? MF_ENABLED : MF_GRAYED));
  if (m_hToolbar) {
    static const int kButtonsWhenOpen[] = {IDM_SAVE_STAGE,         IDM_LAYER_BLOCK_BUTTON, IDM_LAYER_CHARA_BUTTON,
                                           IDM_LAYER_ITEM_BUTTON,  IDM_TEST_PLAY_BUTTON};
    for (int id : kButtonsWhenOpen) SendMessageA(m_hToolbar, TB_SETSTATE, id, Enabled(open));
    const int layerButtons[] = {IDM_LAYER_BLOCK_BUTTON, IDM_LAYER_CHARA_BUTTON, IDM_LAYER_ITEM_BUTTON};
    for (int layer = 0; layer < 3; ++layer)
      if (open && g_StageDocument.m_nEditLayer == layer)
        SendMessageA(m_hToolbar, TB_SETSTATE, layerButtons[layer], TBSTATE_ENABLED | TBSTATE_CHECKED);
    // No undo history yet: both steps are disabled until an edit records one.
    SendMessageA(m_hToolbar, TB_SETSTATE, IDM_UNDO, Enabled(g_StageDocument.m_nUndoCount > 0));
    SendMessageA(m_hToolbar, TB_SETSTATE, IDM_REDO, Enabled(g_StageDocument.m_nRedoCount > 0));
  }
  if (menu) {
    EnableMenuItem(menu, IDM_UNDO, MF_BYCOMMAND | (g_StageDocument.m_nUndoCount > 0 ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, IDM_REDO, MF_BYCOMMAND | (g_StageDocument.m_nRedoCount > 0 ? MF_ENABLED : MF_GRAYED));
    const UINT layers[] = {IDM_LAYER_BLOCK, IDM_LAYER_CHARA, IDM_LAYER_ITEM};
    for (int layer = 0; layer < 3; ++layer)
      CheckMenuItem(menu, layers[layer],
                    MF_BYCOMMAND | (g_StageDocument.m_nEditLayer == layer ? MF_CHECKED : MF_UNCHECKED));
    const cEditConfig& config = g_EditConfig;
    CheckMenuItem(menu, IDM_SHOW_COMMON_PALETTE,
                  MF_BYCOMMAND | (config.m_Pos[kPosCommonBlocks].m_bShown ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, IDM_SHOW_STAGE_PALETTE,
                  MF_BYCOMMAND | (config.m_Pos[kPosStageBlocks].m_bShown ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, IDM_SHOW_GROUP_BAR,
                  MF_BYCOMMAND | (config.m_Pos[kPosCharaGroupBar].m_bShown ? MF_CHECKED : MF_UNCHECKED));
  }
}

void cStageEditorWindow::LayoutView() {
  if (!m_hWnd) return;
  UpdateLayout();
  if (HWND view = GetDlgItem(m_hWnd, IDC_STAGE_VIEW))
    MoveWindow(view, m_nDrawX, m_nDrawY, m_nDrawWidth, m_nDrawHeight, TRUE);
  m_HScroll.SetRange(0, std::max(0, g_Stage.m_nWidth - 1), m_nDrawWidth / kCell);
  m_VScroll.SetRange(0, std::max(0, g_Stage.m_nHeight - 1), m_nDrawHeight / kCell);
  m_nScrollX = m_HScroll.GetPos();
  m_nScrollY = m_VScroll.GetPos();
}

void cStageEditorWindow::CreatePalettes() { ShowPalettes(); }

void cStageEditorWindow::ShowPalettes() { Show(1); }

void cStageEditorWindow::HidePalettes() { Show(0); }

void cStageEditorWindow::OnCommand(WPARAM wParam, LPARAM lParam) { cDialog::OnCommand(wParam, lParam); }

LRESULT cStageEditorWindow::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_SIZE:
      LayoutView();
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      m_nScrollX = m_HScroll.GetPos();
      m_nScrollY = m_VScroll.GetPos();
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        m_bMinimized = 1;
        HidePalettes();
        if (g_hMainWnd) ShowWindow(g_hMainWnd, SW_MINIMIZE);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE: {
      // Closing this window ends the editor.
      End(0);
      if (g_hMainWnd && IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
      return TRUE;
    }
    case WM_DESTROY: {
      RECT r = {};
      GetWindowRect(hWnd, &r);
      g_EditConfig.m_Pos[kPosStageEditor].Set(r.left, r.top, m_nDrawWidth, m_nDrawHeight);
      g_EditConfig.Save(kEditConfigFile);
      if (g_pStageEditorWindow == this) g_pStageEditorWindow = nullptr;
      return TRUE;
    }
    default:
      return result;
  }
}
