#include "foundation/ModelessManager.h"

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

void cModelessManager::ShowAll(int show) {
  const int command = show ? SW_SHOW : SW_HIDE;
  for (cWindow* window : m_WindowList)
    if (window->m_hWnd) ShowWindow(window->m_hWnd, command);
  for (cDialog* dialog : m_DialogList)
    if (dialog->m_hWnd) ShowWindow(dialog->m_hWnd, command);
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
