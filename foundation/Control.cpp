/*
 * Wraps the Win32 calls for one dialog item behind a window handle that Attach looks up and most
 * other methods test first, so a control without a window ignores changes and answers queries with
 * a default. Positions are cached and only as fresh as the last UpdateRect.
 */
#include "foundation/Control.h"

#include "foundation/Text.h"
#include "foundation/Window.h"

void cControl::Enable(int enable) {
  if (m_hWnd) EnableWindow(m_hWnd, enable ? TRUE : FALSE);
}

// An id the dialog lacks leaves the handle null, and UpdateRect then returns early, keeping the
// earlier coordinates.
void cControl::Attach(cWindow* dialog, int id) {
  m_lpOwner = dialog;
  m_hDlg = dialog ? dialog->m_hWnd : nullptr;
  m_wId = static_cast<WORD>(id);
  m_strTip.clear();
  m_hWnd = m_hDlg ? GetDlgItem(m_hDlg, id) : nullptr;
  UpdateRect();
}

void cControl::UpdateRect() {
  if (!m_hWnd) return;
  RECT r;
  if (!GetWindowRect(m_hWnd, &r)) return;
  m_nScreenX = r.left;
  m_nScreenY = r.top;
  if (!m_lpOwner) return;
  int ownerX = 0, ownerY = 0;
  m_lpOwner->GetWindowPos(&ownerX, &ownerY);
  // With the control at screen x 130, the owner at 100 and a left frame of 8, the client x is 22.
  m_nClientX = m_nScreenX - ownerX - m_lpOwner->m_nFrameLeft;
  m_nClientY = m_nScreenY - ownerY - m_lpOwner->m_nFrameTop;
}

void cControl::SetSize(int width, int height) {
  if (!m_hWnd) return;
  // SetWindowPos also moves the window here, so a stale client position would shift the control.
  UpdateRect();
  SetWindowPos(m_hWnd, nullptr, m_nClientX, m_nClientY, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void cControl::SetText(const char* text) {
  if (m_hWnd) SetWindowTextA(m_hWnd, text ? text : "");
}

// Owner, dialog handle, type and cached positions stay this object's own, so SetTextString still
// addresses its own dialog.
void cControl::CopyFrom(const cControl& other) {
  m_hWnd = other.m_hWnd;
  m_wId = other.m_wId;
  m_strTip = other.m_strTip;
}

void cControl::ClearStyle(DWORD bits) {
  if (!m_hWnd) return;
  const LONG_PTR style = GetWindowLongPtrA(m_hWnd, GWL_STYLE);
  SetWindowLongPtrA(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(bits));
}

void cControl::Show(int show) {
  if (m_hWnd) ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

int cControl::ContainsPoint(const POINT* screen) const {
  RECT r;
  if (!m_hWnd || !screen || !GetWindowRect(m_hWnd, &r)) return 0;
  return screen->x >= r.left && screen->x <= r.right && screen->y >= r.top && screen->y <= r.bottom ? 1 : 0;
}

int cControl::HasStyle(DWORD bits) const {
  if (!m_hWnd) return 0;
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE));
  return (style & bits) == bits ? 1 : 0;
}

// Without a window HasStyle gives 0, so this answers 1.
int cControl::IsEnabled() const { return HasStyle(WS_DISABLED) ? 0 : 1; }

void cControl::GetText(std::string& text) const {
  char buffer[1024] = "";
  if (m_hWnd) GetWindowTextA(m_hWnd, buffer, sizeof buffer);
  text = buffer;
}

void cControl::AppendText(const char* text) {
  std::string current;
  GetText(current);
  current += text ? text : "";
  SetText(current.c_str());
}

void cControl::SetTextString(const std::string& text) { SetDlgItemString(m_hDlg, m_wId, text); }

void cControl::SetCheck(int state) {
  if (m_hWnd) SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

int cControl::GetCheck() const {
  return m_hWnd ? static_cast<int>(SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)) : 0;
}
