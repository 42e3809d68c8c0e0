// The thread keyboard hook that delivers keys to the active framework dialog: navigation keys
// scroll the dialog and key strokes reach every control even while a child has the focus.
#pragma once

#include <windows.h>

// Posted by the hook for a navigation key; the dialog sends itself WM_KEYDOWN with the same
// parameters.
constexpr UINT kHookKeyMessage = 2024;

// The window property under which a dialog's window carries its hook binding.
constexpr const char* kHookProperty = "cHook";

// The hook binding of one dialog.
class cHook {
 public:
  virtual ~cHook() = default;

  // Binds the dialog's window (property "cHook"); the first call of the program installs the
  // hook for the calling thread. 1 when a hook exists afterwards.
  int Install(HWND dialog, int modeless);
  // Space, the arrow keys, Delete and F1 to F8.
  static int IsNavKey(WPARAM key);
  // Set while Ctrl is held (as the hook saw it).
  static int IsCtrlHeld();
  // A key the system takes for the menus, which the hook leaves alone: Alt and every key while
  // it is held (its menu letters, Alt+F4), F10, and every key while a menu is open.
  static int IsSystemKey(WPARAM key, LPARAM keyData);
  // 1 while the focus is on a combo box whose drop-down list is open: Return and Escape close
  // the list then, and are no keys of the dialog.
  static int IsDroppedListFocused();

  HWND m_hDialog = nullptr;
  int m_bModeless = 0;
};

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM key, LPARAM keyData);
// Removes the hook (program shutdown).
void UninstallKeyboardHook();
// The installed hook, or null.
HHOOK GetKeyboardHook();
