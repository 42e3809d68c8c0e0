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

int cModelessManager::TranslateForWindows(MSG* msg) {
  for (cWindow* window : m_WindowList)
    if (TranslateWindowAccelerators(window, msg)) return 1;
  for (cDialog* dialog : m_DialogList)
    if (TranslateWindowAccelerators(dialog, msg)) return 1;

  // A sheet's own keys go to the sheet first: a page's dialog navigation would take Ctrl+Tab as
  // Tab. Everything else goes to the pages first, for the sheet hands a message on to the wide
  // IsDialogMessageW, which misreads the character of an ANSI message (a kana typed into a field).
  const bool pageKey = IsPageNavigationKey(*msg);
  if (pageKey && TranslateForSheets(msg)) return 1;
  for (cWindow* window : m_WindowList)
    if (window->m_hWnd && IsDialogMessageA(window->m_hWnd, msg)) return 1;
  for (cDialog* dialog : m_DialogList)
    if (dialog->m_hWnd && IsDialogMessageA(dialog->m_hWnd, msg)) return 1;
  return !pageKey && TranslateForSheets(msg);
}

int cModelessManager::TranslateForSheets(MSG* msg) {
  for (cModelessSheet* sheet : m_SheetList) {
    const HWND hSheet = sheet->SheetWindow();
    if (hSheet && SendMessageA(hSheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg))) return 1;
  }
  return 0;
}
