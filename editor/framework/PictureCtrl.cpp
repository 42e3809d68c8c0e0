/*
 * Pairs a control's window device context with an off-screen bitmap that Present copies to the
 * screen. Attach drops the former pair before making a new one, so it can be repeated; assignment
 * leaves the target with neither until its next Attach.
 */
#include "editor/framework/PictureCtrl.h"

cPictureCtrl& cPictureCtrl::operator=(const cPictureCtrl& other) {
  if (this == &other) return *this;
  ReleaseWindowDC();
  m_Bitmap.Release();
  cControl::operator=(other);
  return *this;
}

void cPictureCtrl::ReleaseWindowDC() {
  // Attach may already have changed m_hWnd, so the context goes back through m_hDCWnd.
  if (m_hWindowDC && m_hDCWnd && IsWindow(m_hDCWnd)) ReleaseDC(m_hDCWnd, m_hWindowDC);
  m_hWindowDC = nullptr;
  m_hDCWnd = nullptr;
}

void cPictureCtrl::Attach(cWindow* dialog, const Desc& desc) {
  cControl::Attach(dialog, desc.id);
  ReleaseWindowDC();
  if (m_hWnd) {
    m_hWindowDC = GetDC(m_hWnd);
    m_hDCWnd = m_hWnd;
  }
  int width = desc.nWidth, height = desc.nHeight;
  // A size of 200 by 0 counts as none: the client area is used.
  if (width && height) {
    if (m_hWnd) SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateRect();
  } else {
    RECT client = {0, 0, 0, 0};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
  }
  m_Bitmap.Release();
  m_Bitmap.Create(width, height, 32, 0);
}

void cPictureCtrl::Present() {
  if (m_hWindowDC && m_Bitmap.m_hDC)
    BitBlt(m_hWindowDC, 0, 0, m_Bitmap.m_nWidth, m_Bitmap.m_nHeight, m_Bitmap.m_hDC, 0, 0, SRCCOPY);
}
