// A scroll bar bound to a dialog: either a scroll-bar control of the dialog or the standard
// bar of a target window. The control is subclassed so that a right click shows no menu.
#pragma once

#include <windows.h>

#include "foundation/Control.h"

struct cScrollDesc {
  int id = 0;
  HWND hTarget = nullptr;  // null: the control itself is the scroll bar
  int nBar = SB_VERT;      // SB_HORZ or SB_VERT of the target window
  int nValue = 0;          // kept for the editor's framework
  int nMin = 0;
  int nMax = 0;
  int nPage = 0;
  int bRedraw = 1;
};

class cScrollCtrl : public cControl {
 public:
  cScrollCtrl() : cControl(kCtrlScrollBar) {}
  ~cScrollCtrl() override;

  // Binds the control, sets range and page, and subclasses the control.
  void Attach(cWindow* dialog, const cScrollDesc& desc);
  // A new range and page (stored in the descriptor).
  void SetRange(int min, int max, int page);
  int GetPos() const;
  void SetPos(int pos);
  // Moves the position by `delta` (the bar keeps it inside its range); the new position.
  int Scroll(int delta);
  void SetPage(int page);

  cScrollDesc m_Desc;
  WNDPROC m_lpPrevProc = nullptr;

 private:
  HWND BarWindow() const { return m_Desc.hTarget ? m_Desc.hTarget : m_hWnd; }
  int BarKind() const { return m_Desc.hTarget ? m_Desc.nBar : SB_CTL; }
  void Unsubclass();
  friend LRESULT CALLBACK ScrollSubclassProc(HWND, UINT, WPARAM, LPARAM);
};

// The window property under which a subclassed scroll bar finds its object.
constexpr const char* kScrollCtrlProperty = "CTRL_SCROLL_CLASS";

// Swallows WM_RBUTTONUP (no context menu); restores the control on WM_DESTROY.
LRESULT CALLBACK ScrollSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
