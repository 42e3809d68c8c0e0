// Drives modal dialogs from inside their loops: steps run from a thread timer, each once its
// condition holds, in order; a step that opens another modal dialog returns at once (its
// commands are posted), so later steps reach the dialog it opened. A script that stalls closes
// every dialog of the thread after a while and says so.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "editor/framework/InputBox.h"

namespace behaviour_test {

class ModalScript {
 public:
  ModalScript();
  ~ModalScript();
  ModalScript& When(std::function<bool()> ready, std::function<void()> act);
  // The dialog's window once it runs initialised (null before).
  template <class D>
  static HWND Live() {
    D* d = cInstanceProc<D>::s_lpInstance;
    return d && d->m_hWnd && d->m_bInitialised && IsWindowVisible(d->m_hWnd) ? d->m_hWnd : nullptr;
  }
  bool Stalled() const { return m_bStalled; }
  bool Finished() const { return m_Steps.empty(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  std::deque<std::pair<std::function<bool()>, std::function<void()>>> m_Steps;
  UINT_PTR m_nTimer = 0;
  DWORD m_dwStart = 0;
  bool m_bStalled = false;
};

// Posts a click of the dialog's button (handled by the dialog's own loop).
void PostClick(HWND dialog, int id);
// Selects the position of a combo and tells the dialog as a user's choice does.
void Choose(HWND dialog, int id, int position);
// Sets an edit's text (the dialog sees the change notifications).
void SetText(HWND dialog, int id, const char* text);
std::string Text(HWND dialog, int id);
std::string ComboLabel(HWND dialog, int id, int position);
int ComboCount(HWND dialog, int id);
int ComboSel(HWND dialog, int id);
bool Enabled(HWND dialog, int id);
// With TARVIX_SHOT_DIR set: the dialog's picture as <dir>\<name>.bmp.
inline void SaveShot(HWND dialog, const char* name) { test::SaveWindowShot(dialog, name); }

}  // namespace behaviour_test
