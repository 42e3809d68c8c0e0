// A concrete dialog over the bound-controls template: the test attaches its holders in the
// initialisation and runs its script inside the running dialog, as a page does.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "ControlsTestIds.h"
#include "TestSupport.h"
#include "foundation/Dialog.h"

namespace test {

class ControlsDialog : public cDialog {
 public:
  ControlsDialog() {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    s_lpInstance = this;
    m_lpStaticProc = &ControlsDialog::StaticProc;
    Init(IDD_CONTROLS_TEST, nullptr, 0, nullptr);
    SetLayout(0, 0, 100, 100, 800, 600, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
    m_nInitX = 40;
    m_nInitY = 40;
  }
  ~ControlsDialog() override {
    if (s_lpInstance == this) s_lpInstance = nullptr;
  }

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnInitDialog(wParam, lParam);
    if (attach) attach(*this);
    DataToCtrls();
    m_bInitialised = 1;
    PostMessageA(m_hWnd, WM_APP, 0, 0);
  }
  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    if ((id == IDOK || id == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) End(id);
  }
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = WndProc(hWnd, message, wParam, lParam);
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_APP) {
      if (script) {
        auto run = std::move(script);
        script = nullptr;
        run(*this);
      }
      if (m_hWnd) End(IDOK);
      return TRUE;
    }
    return result;
  }
  // Forgets the registered controls (a test that binds one item several times).
  void ClearCtrls() { m_CtrlList.clear(); }

  // Dispatches the thread's messages for `ms` milliseconds or until `done` holds.
  bool PumpUntil(const std::function<bool()>& done, int ms = 3000) { return PumpDialogUntil(m_hWnd, done, ms); }
  void Pump() { PumpUntil(nullptr, 0); }
  std::string ItemText(int id) const {
    char buffer[256] = "";
    GetDlgItemTextA(m_hWnd, id, buffer, sizeof buffer);
    return buffer;
  }

  std::function<void(ControlsDialog&)> attach;
  std::function<void(ControlsDialog&)> script;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return FALSE;
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  static inline ControlsDialog* s_lpInstance = nullptr;
};

}  // namespace test
