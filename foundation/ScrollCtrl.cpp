/*
 * Drives a scroll-bar control or a target window's standard bar with the same calls, since
 * BarWindow and BarKind pick the window and bar each time. Attach binds the control, pushes range
 * and page, then puts ScrollSubclassProc in front of the control's own procedure. A window
 * property leads from the window back to its object. The property and m_lpPrevProc are undone
 * together, by Unsubclass or on WM_DESTROY, whichever comes first.
 */
#include "foundation/ScrollCtrl.h"

cScrollCtrl::~cScrollCtrl() { Unsubclass(); }

void cScrollCtrl::Attach(cWindow* dialog, const cScrollDesc& desc) {
  // A control bound before (to an earlier window of the dialog) lets that window go first.
  if (m_hWnd && IsWindow(m_hWnd)) Unsubclass();
  cControl::Attach(dialog, desc.id);
  m_Desc = desc;
  SetRange(desc.nMin, desc.nMax, desc.nPage);
  // A target window's bar has its range by now even without a control; only the subclassing needs
  // one.
  if (!m_hWnd) return;
  // Subclassed once per control window: a bar that another object keeps stays with it.
  if (GetPropA(m_hWnd, kScrollCtrlProperty)) return;
  // Set before the procedure is swapped: without the property ScrollSubclassProc finds no object
  // and falls back to DefWindowProcA.
  SetPropA(m_hWnd, kScrollCtrlProperty, this);
  m_lpPrevProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScrollSubclassProc)));
}

void cScrollCtrl::SetRange(int min, int max, int page) {
  m_Desc.nMin = min;
  m_Desc.nMax = max;
  m_Desc.nPage = page;
  HWND bar = BarWindow();
  if (!bar) return;
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMin = min;
  info.nMax = max;
  // nPage is unsigned, so a page of -1 would become 4294967295; m_Desc keeps the value as given.
  info.nPage = static_cast<UINT>(page < 0 ? 0 : page);
  SetScrollInfo(bar, BarKind(), &info, m_Desc.bRedraw ? TRUE : FALSE);
}

int cScrollCtrl::GetPos() const {
  HWND bar = BarWindow();
  if (!bar) return 0;
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  if (!GetScrollInfo(bar, BarKind(), &info)) return 0;
  return info.nPos;
}

void cScrollCtrl::SetPos(int pos) {
  HWND bar = BarWindow();
  if (bar) SetScrollPos(bar, BarKind(), pos, TRUE);
}

int cScrollCtrl::Scroll(int delta) {
  HWND bar = BarWindow();
  if (!bar) return 0;
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  // The bar clamps the sum, hence the read back: with range 0 to 100 and page 10 the last position
  // is 91, so 85 moved by 10 returns 91.
  info.nPos = GetPos() + delta;
  SetScrollInfo(bar, BarKind(), &info, TRUE);
  return GetPos();
}

void cScrollCtrl::SetPage(int page) {
  m_Desc.nPage = page;
  HWND bar = BarWindow();
  if (!bar) return;
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_PAGE;
  info.nPage = static_cast<UINT>(page < 0 ? 0 : page);
  SetScrollInfo(bar, BarKind(), &info, TRUE);
}

void cScrollCtrl::Unsubclass() {
  // Only the object named by the property may restore the procedure; a second call finds no
  // property and does nothing.
  if (!m_hWnd || !IsWindow(m_hWnd) || GetPropA(m_hWnd, kScrollCtrlProperty) != this) return;
  if (m_lpPrevProc) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpPrevProc));
  RemovePropA(m_hWnd, kScrollCtrlProperty);
  m_lpPrevProc = nullptr;
}

LRESULT CALLBACK ScrollSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<cScrollCtrl*>(GetPropA(hWnd, kScrollCtrlProperty));
  WNDPROC previous = self ? self->m_lpPrevProc : nullptr;
  if (!previous) return DefWindowProcA(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_RBUTTONUP:
      return 0;
    // The object lets go before the message is passed on, and `previous` still holds the procedure
    // after the member is cleared.
    case WM_DESTROY:
      SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropA(hWnd, kScrollCtrlProperty);
      self->m_lpPrevProc = nullptr;
      return CallWindowProcA(previous, hWnd, message, wParam, lParam);
    default:
      return CallWindowProcA(previous, hWnd, message, wParam, lParam);
  }
}
