// Toolbar buttons and their tooltips.
#include <windows.h>
#include <commctrl.h>

#include "foundation/Window.h"

namespace {

constexpr const char* kToolbarTipProperty = "TOOLBAR_TIP";

// Adds the buttons one at a time, their images moved past the images added before.
void AddButtons(cWindow& window, const TOOLBUTTON* buttons, int count, int firstImage, bool skipSeparators) {
  for (int i = 0; i < count; ++i) {
    TBBUTTON button = buttons[i].button;
    if (!(skipSeparators && (button.fsStyle & TBSTYLE_SEP))) button.iBitmap += firstImage;
    SendMessageA(window.m_hToolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    window.AddToolTip(&buttons[i], -1);
  }
}

// The one tooltip window of a toolbar, made with its first tool. A tool subclasses the toolbar
// for its tooltip window, and a toolbar takes that subclass once: the tooltip window of a later
// button would take it from the earlier ones, whose tips would then never show.
HWND ToolbarTipWindow(HWND toolbar, HWND owner, HINSTANCE instance) {
  if (HWND tip = static_cast<HWND>(GetPropA(toolbar, kToolbarTipProperty))) return tip;
  HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, owner, nullptr, instance, nullptr);
  if (tip) SetPropA(toolbar, kToolbarTipProperty, tip);
  return tip;
}

}  // namespace

void cWindow::AddToolButtons(const TOOLBUTTON* buttons, int count) {
  if (!m_hToolbar || !buttons) return;
  SendMessageA(m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP standard = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
  const int first = static_cast<int>(SendMessageA(m_hToolbar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&standard)));
  AddButtons(*this, buttons, count, first < 0 ? 0 : first, true);
}

void cWindow::AddToolButtonsFromFile(const TOOLBUTTON* buttons, int count, const char* bitmapPath) {
  if (!m_hToolbar || !buttons || count <= 0) return;
  HANDLE strip = LoadImageA(nullptr, bitmapPath, IMAGE_BITMAP, 16 * count, 15, LR_SHARED | LR_LOADFROMFILE);
  if (!strip) return;
  SendMessageA(m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP images = {nullptr, reinterpret_cast<UINT_PTR>(strip)};
  const int first =
      static_cast<int>(SendMessageA(m_hToolbar, TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&images)));
  AddButtons(*this, buttons, count, first < 0 ? 0 : first, false);
}

void cWindow::AddToolTip(const TOOLBUTTON* button, int index) {
  if (!m_hToolbar || !button) return;
  if (index < 0) index = static_cast<int>(SendMessageA(m_hToolbar, TB_BUTTONCOUNT, 0, 0)) - 1;
  if (index < 0) return;
  HWND tip = ToolbarTipWindow(m_hToolbar, m_hWnd, m_hInstance);
  if (!tip) return;
  TOOLINFOA tool = {};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = m_hToolbar;
  tool.uId = static_cast<UINT_PTR>(index);
  SendMessageA(m_hToolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tool.rect));
  tool.lpszText = const_cast<char*>(button->lpTip ? button->lpTip : "");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}
