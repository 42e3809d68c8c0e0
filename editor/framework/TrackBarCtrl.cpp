/*
 * Keeps a trackbar, an int field and an optional display edit in step. Attach and DataToCtrl carry
 * the field to the controls, OnScroll carries the position to the display, and CtrlToData alone
 * writes the field.
 */
#include "editor/framework/TrackBarCtrl.h"

#include <commctrl.h>

void cTrackBarCtrl::Attach(cWindow* dialog, const Desc& desc) {
  cControl::Attach(dialog, desc.id);
  m_lpData = desc.lpData;
  m_nMin = desc.nMin;
  m_nMax = desc.nMax;
  m_nPageSize = desc.nPageSize;
  m_nLineSize = desc.nLineSize;
  const int value = m_lpData ? *m_lpData : 0;
  if (m_hWnd) {
    // The range travels as two 16-bit halves, so both ends must fit: 70000 would arrive as 4464.
    SendMessageA(m_hWnd, TBM_SETRANGE, TRUE, MAKELPARAM(m_nMin, m_nMax));
    SendMessageA(m_hWnd, TBM_SETPAGESIZE, 0, m_nPageSize);
    SendMessageA(m_hWnd, TBM_SETLINESIZE, 0, m_nLineSize);
    SendMessageA(m_hWnd, TBM_SETPOS, TRUE, value);
  }
  if (desc.displayId) m_Display.Attach(dialog, InitEditValDesc<int>(desc.displayId, m_lpData, m_nMin, m_nMax, 0, 1));
  SetPos(value);
}

void cTrackBarCtrl::SetPos(int value) {
  if (m_hWnd) SendMessageA(m_hWnd, TBM_SETPOS, TRUE, value);
  if (m_Display.m_hWnd) m_Display.SetValue(value);
}

void cTrackBarCtrl::Enable(int enable) {
  cControl::Enable(enable);
  m_Display.Enable(enable);
}

void cTrackBarCtrl::DataToCtrl() {
  if (m_lpData) SetPos(*m_lpData);
}

void cTrackBarCtrl::CtrlToData() {
  if (m_lpData && m_hWnd) *m_lpData = static_cast<int>(SendMessageA(m_hWnd, TBM_GETPOS, 0, 0));
}

int cTrackBarCtrl::OnScroll(WPARAM, LPARAM lParam) {
  // The position is asked from the trackbar because the message itself carries it only for thumb
  // movements.
  if (m_hWnd && reinterpret_cast<HWND>(lParam) == m_hWnd && m_Display.m_hWnd)
    m_Display.SetValue(static_cast<int>(SendMessageA(m_hWnd, TBM_GETPOS, 0, 0)));
  return 0;
}
