// What the game's two dialogs (the start-up choice and the name entry) share: the class's one
// live instance reached from its static dialog procedure, and the message answer. Both run
// modally; only their buttons and the close box end them.
#pragma once

#include <windows.h>

#include "foundation/Dialog.h"

class cGameDialog : public cDialog {
 public:
  cGameDialog(WORD templateId, cWindow* parent, cModelessManager* manager);

  // WndProc first; WM_DESTROY answers 1, WM_CLOSE ends the dialog with 0 and answers 1, any other
  // message answers 1 when WndProc handled it.
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override {}
};

// The one live instance of a game dialog class D and its static dialog procedure.
template <class D>
struct cGameDialogInstance {
  static inline D* s_lpInstance = nullptr;
  static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, message, wParam, lParam) : FALSE;
  }
  static void Bind(D* dialog) {
    s_lpInstance = dialog;
    dialog->m_lpStaticProc = &DialogProc;
  }
  static void Unbind(const D* dialog) {
    if (s_lpInstance == dialog) s_lpInstance = nullptr;
  }
};
