// The user's hand on the pages of a property sheet and on modal dialogs: the editor's message
// loop through the modeless manager's filter, clicks that toggle check boxes as the user does,
// combo selections, list rows clicked and the texts and states of dialog items.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "foundation/ModelessManager.h"

namespace test {

// One step of the editor's loop (the program's own): the next message of the thread, when one
// waits, through the manager's filter and, when the filter leaves it, to its window. Whether
// there was one.
inline bool PumpOneManaged(cModelessManager& manager, MSG& msg) { return manager.PumpMessage(msg); }

// Runs the editor's loop (every message passes the manager's filter) for `ms` milliseconds or
// until `done` holds, asked whenever the queue is empty; whether `done` held (true without one).
inline bool PumpManaged(cModelessManager& manager, const std::function<bool()>& done, int ms = 3000) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  for (;;) {
    MSG msg;
    while (PumpOneManaged(manager, msg)) continue;
    if (done && done()) return true;
    if (static_cast<int>(GetTickCount() - end) >= 0) return done ? done() : true;
    Sleep(5);
  }
}

// The same loop for a test that looks at the moment a message has been handled: `handled` is
// asked after each message, with it, until it holds or `ms` have passed. Whether it held.
inline bool PumpManagedUntil(cModelessManager& manager, const std::function<bool(const MSG&)>& handled, int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  while (static_cast<int>(GetTickCount() - end) < 0) {
    MSG msg;
    if (!PumpOneManaged(manager, msg))
      Sleep(5);
    else if (handled(msg))
      return true;
  }
  return false;
}

inline HWND Item(HWND page, int id) { return GetDlgItem(page, id); }
inline bool Checked(HWND page, int id) { return SendMessageA(Item(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
inline bool Enabled(HWND page, int id) { return IsWindowEnabled(Item(page, id)) != 0; }
inline std::string Text(HWND page, int id) {
  char buffer[512] = "";
  GetDlgItemTextA(page, id, buffer, sizeof buffer);
  return buffer;
}
// The user's click: a check box toggles, the page hears of it.
inline void Click(HWND page, int id) {
  const HWND item = Item(page, id);
  const LONG style = GetWindowLongA(item, GWL_STYLE) & BS_TYPEMASK;
  if (style == BS_AUTOCHECKBOX) SendMessageA(item, BM_SETCHECK, Checked(page, id) ? BST_UNCHECKED : BST_CHECKED, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
}
inline void Select(HWND page, int id, int position) {
  SendMessageA(Item(page, id), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(page, id)));
}
// A click on a row of a list box, as the list box takes it: the row becomes the only selected
// one (LB_SETSEL with the caret and the anchor on it, or LB_SETCURSEL in a list box of one
// selection), then the list box tells its owner (LBN_SELCHANGE). The program's own idea of the
// selection is left to the program.
inline void ClickListRow(HWND owner, int id, int row) {
  const HWND box = Item(owner, id);
  if (GetWindowLongA(box, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
    SendMessageA(box, LB_SETSEL, FALSE, -1);
    SendMessageA(box, LB_SETSEL, TRUE, row);
    SendMessageA(box, LB_SETANCHORINDEX, static_cast<WPARAM>(row), 0);
    SendMessageA(box, LB_SETCARETINDEX, static_cast<WPARAM>(row), 0);
  } else {
    SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  }
  SendMessageA(owner, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}
// Typing replaces the edit's text; the edit reports EN_UPDATE and EN_CHANGE itself.
inline void Type(HWND page, int id, const char* text) { SetDlgItemTextA(page, id, text); }

// Whether a dialog is shown and in front (asked for when it is not yet), with the keyboard on
// its item `id` when one is named: ready for real keys.
inline bool ReadyForKeys(HWND dialog, int id = 0) {
  if (!dialog || !IsWindowVisible(dialog)) return false;
  SetForegroundWindow(dialog);
  return GetForegroundWindow() == dialog && (!id || GetFocus() == GetDlgItem(dialog, id));
}

// Runs a step once, from a thread timer, as soon as `ready` holds: inside the loop of a modal
// dialog that `open` starts. Whether the step ran when ready. With `giveUpMs`, a dialog that is
// not ready by then gets the step all the same (the step then closes whatever it finds, so that
// `open` returns) and the result is false.
class ModalStep {
 public:
  static bool Run(const std::function<bool()>& ready, const std::function<void()>& step,
                  const std::function<void()>& open, int giveUpMs = -1) {
    s_Ready = ready;
    s_Step = step;
    s_bRan = false;
    s_nGiveUp = giveUpMs;
    s_dwStart = GetTickCount();
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &ModalStep::Tick);
    open();
    KillTimer(nullptr, timer);
    s_Ready = nullptr;
    s_Step = nullptr;
    return s_bRan;
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!s_Step || !s_Ready) return;
    const bool ready = s_Ready();
    if (!ready && (s_nGiveUp < 0 || static_cast<int>(GetTickCount() - s_dwStart) < s_nGiveUp)) return;
    KillTimer(nullptr, timer);
    auto step = std::move(s_Step);
    s_Step = nullptr;
    s_bRan = ready;
    step();
  }
  static inline std::function<bool()> s_Ready;
  static inline std::function<void()> s_Step;
  static inline bool s_bRan = false;
  static inline int s_nGiveUp = -1;
  static inline DWORD s_dwStart = 0;
};

}  // namespace test
