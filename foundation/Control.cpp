#include "foundation/Control.h"

#include "foundation/Window.h"

void cControl::Enable(int enable) {
  if (m_hWnd) EnableWindow(m_hWnd, enable ? TRUE : FALSE);
}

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
  m_nClientX = m_nScreenX - ownerX - m_lpOwner->m_nFrameLeft;
  m_nClientY = m_nScreenY - ownerY - m_lpOwner->m_nFrameTop;
}

void cControl::SetSize(int width, int height) {
  if (!m_hWnd) return;
  UpdateRect();
  SetWindowPos(m_hWnd, nullptr, m_nClientX, m_nClientY, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void cControl::SetText(const char* text) {
  if (m_hWnd) SetWindowTextA(m_hWnd, text ? text : "");
}
