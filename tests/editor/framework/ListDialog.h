// A page with two record lists, run modally (its script runs inside the running dialog) or
// modeless: it routes its commands as an editor page does (the dialog base, selection changes,
// each list's accelerator and menu commands, then Redraw of every list). The item dialog that
// the lists open from it stands in for a page's element dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "ListTestIds.h"
#include "TestSupport.h"
#include "editor/framework/ListCtrlBase.h"
#include "foundation/Dialog.h"

namespace test {

class ListDialog : public cDialog {
 public:
  explicit ListDialog(WORD templateId = IDD_LIST_TEST) : m_wTemplate(templateId) {
    s_lpInstance = this;
    m_lpStaticProc = &ListDialog::StaticProc;
    Init(templateId, nullptr, 0, nullptr);
    SetLayout(0, 0, 100, 100, 800, 600, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
    m_nInitX = 40;
    m_nInitY = 40;
  }
  ~ListDialog() override {
    if (m_bModeless && m_hWnd) DestroyWindow(m_hWnd);
    if (s_lpInstance == this) s_lpInstance = nullptr;
  }

  // Creates the window modeless and shows it.
  HWND CreateModelessWindow(cModelessManager* manager) {
    m_lpManager = manager;
    m_bModeless = 1;
    CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_wTemplate), nullptr,
                       reinterpret_cast<DLGPROC>(m_lpStaticProc), 0);
    return m_hWnd;
  }

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnInitDialog(wParam, lParam);
    if (attach) attach(*this);
    m_bInitialised = 1;
    if (!m_bModeless) PostMessageA(m_hWnd, WM_APP, 0, 0);
  }
  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    for (cListCtrlBase* list : lists)
      if (list->m_wId == id && HIWORD(wParam) == LBN_SELCHANGE) list->ReadSelection();
    int handled = 0;
    for (cListCtrlBase* list : lists) {
      handled |= list->OnAccelCommand(wParam);
      handled |= list->OnMenuCommand(wParam);
    }
    if (id >= 40000) commands.push_back({id, handled});
    for (cListCtrlBase* list : lists) list->Redraw();
    if ((id == IDOK || id == IDCANCEL) && HIWORD(wParam) == BN_CLICKED && !m_bModeless) End(id);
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
    if (afterMessage) afterMessage(*this, message);
    return result;
  }

  bool PumpUntil(const std::function<bool()>& done, int ms = 3000) { return PumpDialogUntil(m_hWnd, done, ms); }
  void Pump() { PumpUntil(nullptr, 0); }

  struct Command {
    WORD id;
    int handled;  // a list ran it
  };

  std::function<void(ListDialog&)> attach;
  std::function<void(ListDialog&)> script;
  // Called after the dialog's handling of every message (the owner's right-click check).
  std::function<void(ListDialog&, UINT)> afterMessage;
  std::vector<cListCtrlBase*> lists;
  std::vector<Command> commands;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return FALSE;
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  WORD m_wTemplate;
  static inline ListDialog* s_lpInstance = nullptr;
};

// Moves the cursor to the screen point and clicks the right button there, holding it as a hand
// does while the owner handles its messages.
inline void RightClickAt(POINT at, ListDialog& d) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input[3] = {};
  for (INPUT& in : input) in.type = INPUT_MOUSE;
  input[0].mi.dx = static_cast<LONG>((at.x * 65535 + width / 2) / (width - 1));
  input[0].mi.dy = static_cast<LONG>((at.y * 65535 + height / 2) / (height - 1));
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  input[2].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  for (INPUT& in : input) {
    SendInput(1, &in, sizeof(INPUT));
    d.PumpUntil(nullptr, 80);
  }
}

// An item dialog as the lists make it: it records where it was placed and closes itself with
// the answer given.
class ItemDialog : public cDialog {
 public:
  ItemDialog(WORD templateId, cWindow* parent, cModelessManager* manager, cControl* placeOn, int centre) {
    s_lpInstance = this;
    m_lpStaticProc = &ItemDialog::StaticProc;
    Init(templateId, parent, 0, manager);
    SetLayout(0, 0, 50, 30, 800, 600, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
    m_hPlaceOwnerCtrl = placeOn ? placeOn->m_hWnd : nullptr;
    m_bPlaceCentre = centre;
    ++s_nMade;
  }
  ItemDialog(WORD templateId, cWindow* parent, int value, cModelessManager* manager, cControl* placeOn, int centre)
      : ItemDialog(templateId, parent, manager, placeOn, centre) {
    s_nValue = value;
  }
  ~ItemDialog() override {
    if (s_lpInstance == this) s_lpInstance = nullptr;
  }
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnInitDialog(wParam, lParam);
    GetWindowRect(m_hWnd, &s_Placed);
    s_bOthersVisible = s_hWatched ? IsWindowVisible(s_hWatched) : 0;
    PostMessageA(m_hWnd, WM_APP, 0, 0);
  }
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = WndProc(hWnd, message, wParam, lParam);
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_APP) {
      End(s_nAnswer);
      return TRUE;
    }
    return result;
  }

  static inline int s_nAnswer = IDOK;
  static inline int s_nMade = 0;
  static inline int s_nValue = 0;
  static inline RECT s_Placed = {};
  static inline HWND s_hWatched = nullptr;  // a window whose visibility the dialog notes
  static inline BOOL s_bOthersVisible = FALSE;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return FALSE;
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  static inline ItemDialog* s_lpInstance = nullptr;
};

// An item dialog whose object cannot be allocated.
class UnmadeDialog : public ItemDialog {
 public:
  using ItemDialog::ItemDialog;
  static void* operator new(size_t, const std::nothrow_t&) noexcept { return nullptr; }
  static void operator delete(void* p) { ::operator delete(p); }
};

}  // namespace test
