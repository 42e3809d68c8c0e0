// Dialogs and controls for the dialog tests: a control that records what its dialog calls, and
// a concrete dialog over the test template that runs a test script inside its modal loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogTestIds.h"
#include "TestSupport.h"
#include "foundation/Control.h"
#include "foundation/Dialog.h"
#include "foundation/EditStrCtrl.h"

namespace test {

class RecordingControl : public cControl {
 public:
  struct Key {
    WPARAM key;
    int ctrlHeld;
  };
  RecordingControl(int type, int id) : cControl(type) { m_wId = static_cast<WORD>(id); }
  void OnChange() override { calls.push_back("change"); }
  void OnKillFocus() override { calls.push_back("killfocus"); }
  void OnRedrawOff() override {
    calls.push_back("redrawoff");
    if (m_hWnd) SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
  }
  void Redraw() override { calls.push_back("redraw"); }
  void DataToCtrl() override { calls.push_back("datatoctrl"); }
  void CtrlToData() override { calls.push_back("ctrltodata"); }
  int OnNotify(WPARAM, LPARAM) override {
    calls.push_back("notify");
    return notifyResult;
  }
  int OnScroll(WPARAM wParam, LPARAM) override {
    scrollCodes.push_back(LOWORD(wParam));
    return 0;
  }
  void OnKeyDown(WPARAM key, LPARAM, int ctrlHeld) override { keys.push_back({key, ctrlHeld}); }
  bool SawKey(WPARAM key, int ctrlHeld = -1) const {
    for (const Key& k : keys)
      if (k.key == key && (ctrlHeld < 0 || k.ctrlHeld == ctrlHeld)) return true;
    return false;
  }

  std::vector<std::string> calls;
  std::vector<int> scrollCodes;
  std::vector<Key> keys;
  int notifyResult = 0;
};

// A combo box bound to a selection index.
class BoundComboCtrl : public cControl {
 public:
  BoundComboCtrl() : cControl(kCtrlComboBox) {}
  void DataToCtrl() override { SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(*value), 0); }
  void CtrlToData() override { *value = static_cast<int>(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
  int* value = nullptr;
};

// The test template as a concrete dialog. The script runs once, from a message posted at the
// end of the initialisation, inside the running dialog; it ends the dialog when it is done.
class TestDialog : public cDialog {
 public:
  TestDialog() {
    s_lpInstance = this;
    m_lpStaticProc = &TestDialog::StaticProc;
    Init(IDD_TEST_DIALOG, nullptr, 0, nullptr);
    SetLayout(0, 0, 100, 100, 640, 480, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  }
  ~TestDialog() override {
    if (s_lpInstance == this) s_lpInstance = nullptr;
  }

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    if (beforeInit) beforeInit(m_hWnd);
    cDialog::OnInitDialog(wParam, lParam);
    ++initCalls;
    cEditStrDesc desc;
    desc.id = IDC_TEST_TEXT;
    desc.lpStr = &text;
    edit.Attach(this, desc);
    AddCtrl(&edit);
    for (const char* item : {"zero", "one", "two"})
      SendDlgItemMessageA(m_hWnd, IDC_TEST_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    combo.value = &choice;
    combo.Attach(this, IDC_TEST_COMBO);
    AddCtrl(&combo);
    list.Attach(this, IDC_TEST_LIST);
    AddCtrl(&list);
    DataToCtrls();
    list.calls.clear();
    m_bInitialised = 1;
    PostMessageA(m_hWnd, WM_APP, 0, 0);
  }
  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    if ((id == IDOK || id == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) End(id);
  }
  void OnPaint() override { ++paints; }
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = WndProc(hWnd, message, wParam, lParam);
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_APP) {
      if (script) {
        auto run = std::move(script);
        script = nullptr;
        run(*this);
      }
      return TRUE;
    }
    return result;
  }

  // Dispatches the thread's messages as the modal loop does, for `ms` milliseconds or until
  // `done` holds; returns whether `done` held.
  bool PumpUntil(const std::function<bool()>& done, int ms = 3000) { return PumpDialogUntil(m_hWnd, done, ms); }
  void Pump() { PumpUntil(nullptr, 0); }
  // Puts `control` first in the control list: the dialog's notifications reach it before the
  // bound controls of the same item.
  void WatchFirst(cControl* control) { m_CtrlList.insert(m_CtrlList.begin(), control); }

  std::function<void(TestDialog&)> script;
  std::function<void(HWND)> beforeInit;  // runs before the base initialisation
  std::string text = "hello";
  int choice = 1;
  cEditStrCtrl edit;
  BoundComboCtrl combo;
  RecordingControl list{kCtrlListBox, IDC_TEST_LIST};
  int paints = 0;
  int initCalls = 0;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return FALSE;
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  static inline TestDialog* s_lpInstance = nullptr;
};

}  // namespace test
