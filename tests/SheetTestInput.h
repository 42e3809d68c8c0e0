// The user's hand on the pages of a property sheet and on modal dialogs: the editor's message
// loop through the modeless manager's filter, clicks that toggle check boxes as the user does,
// combo selections and the texts and states of dialog items.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "foundation/ModelessManager.h"

namespace test {

// Runs the editor's loop (every message passes the manager's filter) for `ms` milliseconds or
// until `done` holds; whether `done` held (true without one).
inline bool PumpManaged(cModelessManager& manager, const std::function<bool()>& done, int ms = 3000) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (manager.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done && done()) return true;
    if (static_cast<int>(GetTickCount() - end) >= 0) return done ? done() : true;
    Sleep(5);
  }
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
// Typing replaces the edit's text; the edit reports EN_UPDATE and EN_CHANGE itself.
inline void Type(HWND page, int id, const char* text) { SetDlgItemTextA(page, id, text); }

}  // namespace test
