#include "foundation/ModelessManager.h"

#include <commctrl.h>

#include <algorithm>

#include "foundation/Dialog.h"
#include "foundation/Window.h"

namespace {
template <class T>
void AddOnce(std::list<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

void cModelessManager::AddWindow(cWindow* window) { AddOnce(m_WindowList, window); }
void cModelessManager::RemoveWindow(cWindow* window) { m_WindowList.remove(window); }
void cModelessManager::AddDialog(cDialog* dialog) { AddOnce(m_DialogList, dialog); }
void cModelessManager::RemoveDialog(cDialog* dialog) { m_DialogList.remove(dialog); }
void cModelessManager::AddSheet(cModelessSheet* sheet) { AddOnce(m_SheetList, sheet); }
void cModelessManager::RemoveSheet(cModelessSheet* sheet) { m_SheetList.remove(sheet); }

void cModelessManager::ShowAll(int show) {
  const int command = show ? SW_SHOW : SW_HIDE;
  for (cWindow* window : m_WindowList)
    if (window->m_hWnd) ShowWindow(window->m_hWnd, command);
  for (cDialog* dialog : m_DialogList) {
    if (!dialog->m_hWnd) continue;
    // A sheet shows one page at a time: the others stay hidden behind the current one.
    if (show && dialog->m_nWindowKind == kWindowKindPage && dialog->m_hOwnerSheet &&
        reinterpret_cast<HWND>(SendMessageA(dialog->m_hOwnerSheet, PSM_GETCURRENTPAGEHWND, 0, 0)) != dialog->m_hWnd)
      continue;
    ShowWindow(dialog->m_hWnd, command);
  }
}

void cModelessManager::EnableAll(int enable) {
  for (cWindow* window : m_WindowList) {
    if (enable)
      window->RemoveStyle(WS_DISABLED);
    else
      window->AddStyle(WS_DISABLED);
  }
  for (cDialog* dialog : m_DialogList) {
    if (!dialog->m_hWnd) continue;
    LONG_PTR style = GetWindowLongPtrA(dialog->m_hWnd, GWL_STYLE);
    style = enable ? (style & ~static_cast<LONG_PTR>(WS_DISABLED)) : (style | WS_DISABLED);
    SetWindowLongPtrA(dialog->m_hWnd, GWL_STYLE, style);
  }
}

namespace {
// The accelerator tables of one registered window, when it is the window in use.
int TranslateWindowAccelerators(cWindow* window, MSG* msg) {
  if (!window->m_hWnd || window->m_vAccelerators.empty() || !window->IsActiveForInput()) return 0;
  for (const cAcceleratorEntry& entry : window->m_vAccelerators) {
    if (!entry.hAccel) continue;
    if (entry.hTarget != window->m_hWnd && GetFocus() != entry.hTarget) continue;
    if (TranslateAcceleratorA(window->m_hWnd, entry.hAccel, msg)) return 1;
  }
  return 0;
}

// Whether the window is the target window or one of its ancestors.
bool Holds(HWND window, HWND target) { return window && target && (window == target || IsChild(window, target)); }

// The keys a sheet moves between its pages with: Ctrl+Tab (with Shift: back), Ctrl+Page Down and
// Ctrl+Page Up.
bool IsPageNavigationKey(const MSG& msg) {
  return msg.message == WM_KEYDOWN && (msg.wParam == VK_TAB || msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR) &&
         GetKeyState(VK_CONTROL) < 0;
}
}  // namespace

bool cModelessManager::DestroyClosedSheets() {
  bool destroyed = false;
  // The destruction takes the sheet out of the list: the walk starts again after each.
  for (bool again = true; again;) {
    again = false;
    for (cModelessSheet* sheet : m_SheetList) {
      const HWND hSheet = sheet->SheetWindow();
      if (hSheet && !SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0)) {
        sheet->DestroyClosed();
        destroyed = again = true;
        break;
      }
    }
  }
  return destroyed;
}

int cModelessManager::PreTranslateMessage(MSG* msg) {
  // A sheet closed since the last message goes first; a message of its windows goes with it.
  const bool toWindow = msg->hwnd && IsWindow(msg->hwnd);
  if (DestroyClosedSheets() && toWindow && !IsWindow(msg->hwnd)) return 1;
  const int consumed = TranslateForWindows(msg);
  // OK and Cancel close a sheet while their message is handled here: the sheet goes at once,
  // not at the next message, which may be long in coming.
  DestroyClosedSheets();
  return consumed;
}

int cModelessManager::TakeDoubleByte(const MSG& msg) {
  if (msg.message != WM_CHAR) return 0;
  const BYTE byte = static_cast<BYTE>(msg.wParam);
  if (m_hLeadByteTarget) {
    const char bytes[2] = {static_cast<char>(m_cLeadByte), static_cast<char>(byte)};
    const bool trail = msg.hwnd == m_hLeadByteTarget;
    m_hLeadByteTarget = nullptr;
    wchar_t character = 0;
    if (trail && MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 2, &character, 1) == 1) {
      MSG whole = msg;
      whole.wParam = character;
      DispatchMessageW(&whole);
      return 1;
    }
  }
  if (!IsDBCSLeadByte(byte)) return 0;
  m_cLeadByte = byte;
  m_hLeadByteTarget = msg.hwnd;
  return 1;
}

int cModelessManager::TranslateForWindows(MSG* msg) {
  // A full-width character, typed or from an input method, comes to an ANSI window as two
  // WM_CHAR, its lead and trail byte. The dialog navigation reads each byte as a character of its
  // own, and so does an edit control under Wine when it is handed the bytes one by one (the lead
  // byte becomes a "・", the trail byte a letter). The lead byte is kept, and with its trail byte
  // the character goes to its window whole as a wide WM_CHAR, which the system gives an ANSI
  // window in the form it reads. No dialog mnemonic or accelerator is a double-byte character.
  if (TakeDoubleByte(*msg)) return 1;
  for (cWindow* window : m_WindowList)
    if (TranslateWindowAccelerators(window, msg)) return 1;
  for (cDialog* dialog : m_DialogList)
    if (TranslateWindowAccelerators(dialog, msg)) return 1;

  // Dialog navigation goes only to the windows that hold the message's window.
  // A sheet's own keys go to the sheet first: a page's dialog navigation would take Ctrl+Tab as
  // Tab. Everything else goes to the pages first, for the sheet hands a message on to the wide
  // IsDialogMessageW, which misreads the character of an ANSI message (a kana typed into a field).
  const bool pageKey = IsPageNavigationKey(*msg);
  if (pageKey && TranslateForSheets(msg)) return 1;
  for (cWindow* window : m_WindowList)
    if (Holds(window->m_hWnd, msg->hwnd) && IsDialogMessageA(window->m_hWnd, msg)) return 1;
  for (cDialog* dialog : m_DialogList)
    if (Holds(dialog->m_hWnd, msg->hwnd) && IsDialogMessageA(dialog->m_hWnd, msg)) return 1;
  return !pageKey && TranslateForSheets(msg);
}

int cModelessManager::TranslateForSheets(MSG* msg) {
  for (cModelessSheet* sheet : m_SheetList) {
    const HWND hSheet = sheet->SheetWindow();
    if (Holds(hSheet, msg->hwnd) && SendMessageA(hSheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg)))
      return 1;
  }
  return 0;
}

bool cModelessManager::PumpMessage(MSG& msg) {
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT || PreTranslateMessage(&msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}
