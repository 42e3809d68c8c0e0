#include "foundation/KeyboardHook.h"

#include <imm.h>

#include "foundation/MessageBoxes.h"

namespace {
HHOOK s_hHook = nullptr;
int s_bCtrlHeld = 0;

// What the input method says about the window: no context, a composition under way, or none.
enum class Composition { NoContext, Composing, None };

Composition CompositionOf(HWND window) {
  HIMC context = ImmGetContext(window);
  if (!context) return Composition::NoContext;
  const LONG bytes = ImmGetCompositionStringA(context, GCS_COMPSTR, nullptr, 0);
  ImmReleaseContext(window, context);
  return bytes > 0 ? Composition::Composing : Composition::None;
}

Composition CompositionOrReport(HWND window) {
  const Composition state = CompositionOf(window);
  if (state == Composition::NoContext) DebugErrorBoxF("Err ImmGetContext");
  return state;
}

bool IsComboBox(HWND window) {
  char name[16] = "";
  return window && GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, "ComboBox") == 0;
}
}  // namespace

int cHook::IsDroppedListFocused() {
  // The focus is on the combo box of a drop-down list, or on the edit of a drop-down combo box.
  HWND focus = GetFocus();
  HWND combo = IsComboBox(focus) ? focus : (focus && IsComboBox(GetParent(focus)) ? GetParent(focus) : nullptr);
  return combo && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) ? 1 : 0;
}

int cHook::Install(HWND dialog, int modeless) {
  m_hDialog = dialog;
  m_bModeless = modeless;
  if (dialog) SetPropA(dialog, kHookProperty, this);
  if (!s_hHook) s_hHook = SetWindowsHookExA(WH_KEYBOARD, &KeyboardHookProc, nullptr, GetCurrentThreadId());
  return s_hHook ? 1 : 0;
}

int cHook::IsNavKey(WPARAM key) {
  switch (key) {
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
      return 1;
    default:
      return (key >= VK_F1 && key <= VK_F8) ? 1 : 0;
  }
}

int cHook::IsCtrlHeld() { return s_bCtrlHeld; }

int cHook::IsSystemKey(WPARAM key, LPARAM keyData) {
  if (keyData & (static_cast<LPARAM>(KF_ALTDOWN) << 16)) return 1;
  switch (key) {
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_F10:
      return 1;
    default:
      break;
  }
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  return GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE) ? 1 : 0;
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM key, LPARAM keyData) {
  HWND active = (code >= 0 && code != HC_NOREMOVE) ? GetActiveWindow() : nullptr;
  auto* hook = active ? static_cast<cHook*>(GetPropA(active, kHookProperty)) : nullptr;
  if (hook && hook->m_hDialog == active) {
    const bool released = (keyData & 0x80000000) != 0;
    if (key == VK_CONTROL) s_bCtrlHeld = released ? 0 : 1;
    if (cHook::IsSystemKey(key, keyData)) {
      // The menu's key: a copy would reach the menu loop as a second key of its own.
    } else if (released) {
      // A modeless dialog leaves Ctrl combinations to the accelerators of the message loop.
      if (!(hook->m_bModeless && s_bCtrlHeld)) PostMessageA(active, WM_KEYUP, key, keyData);
    } else {
      bool post = true;
      if ((key == VK_RETURN || key == VK_ESCAPE) && cHook::IsDroppedListFocused()) {
        // An open drop-down list takes Return and Escape to close itself: the dialog's OK or
        // Cancel waits for the next press.
        post = false;
      } else if (key == VK_RETURN) {
        // Return confirms a composition of the input method: it is not the dialog's key then.
        if (CompositionOrReport(active) == Composition::Composing) post = false;
      } else if (key == VK_TAB) {
        post = false;
      } else if (CompositionOrReport(active) == Composition::None && cHook::IsNavKey(key)) {
        PostMessageA(active, kHookKeyMessage, key, keyData);
        post = false;
      }
      if (post && !(hook->m_bModeless && s_bCtrlHeld)) PostMessageA(active, WM_KEYDOWN, key, keyData);
    }
  }
  return CallNextHookEx(s_hHook, code, key, keyData);
}

void UninstallKeyboardHook() {
  if (s_hHook) UnhookWindowsHookEx(s_hHook);
  s_hHook = nullptr;
  s_bCtrlHeld = 0;
}

HHOOK GetKeyboardHook() { return s_hHook; }
