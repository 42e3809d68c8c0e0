/*
 * Runs a test's queued steps from a repeating thread timer and offers small helpers that read or
 * set dialog controls. The timer callback finds the current script through a file-level pointer
 * and runs the front step once its condition holds, at most one step a tick. Ticks arrive only
 * while the thread dispatches messages, so the steps advance inside a modal dialog's own loop.
 */
#include "ModalScript.h"

#include <vector>

namespace behaviour_test {

namespace {
ModalScript* s_lpScript = nullptr;
constexpr DWORD kStallMs = 30000;  // with margin for a busy machine

BOOL CALLBACK CloseDialog(HWND hWnd, LPARAM) {
  char name[16] = "";
  GetClassNameA(hWnd, name, sizeof name);
  if (std::string(name) == "#32770") PostMessageA(hWnd, WM_CLOSE, 0, 0);
  return TRUE;
}
}  // namespace

ModalScript::ModalScript() {
  s_lpScript = this;
  m_dwStart = GetTickCount();
  m_nTimer = SetTimer(nullptr, 0, 20, &ModalScript::Tick);
}

ModalScript::~ModalScript() {
  KillTimer(nullptr, m_nTimer);
  // A newer script may have taken over the pointer, so only the script that still holds it clears
  // it.
  if (s_lpScript == this) s_lpScript = nullptr;
}

ModalScript& ModalScript::When(std::function<bool()> ready, std::function<void()> act) {
  m_Steps.emplace_back(std::move(ready), std::move(act));
  return *this;
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  ModalScript* script = s_lpScript;
  // A finished script waits for nothing: it never stalls (its object may live on while the test
  // goes on with slow steps of its own).
  if (!script || script->m_Steps.empty()) return;
  // The time counts from construction, so all steps share it. The unsigned difference stays right
  // when the tick count wraps.
  if (GetTickCount() - script->m_dwStart > kStallMs) {
    script->m_bStalled = true;
    script->m_Steps.clear();
    EnumThreadWindows(GetCurrentThreadId(), &CloseDialog, 0);
    return;
  }
  if (!script->m_Steps.front().first()) return;
  // The step leaves the queue before it runs, because its action may dispatch messages and so
  // re-enter Tick, which must then find the next step in front.
  auto act = std::move(script->m_Steps.front().second);
  script->m_Steps.pop_front();
  act();
}

void PostClick(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Choose(HWND dialog, int id, int position) {
  const HWND combo = GetDlgItem(dialog, id);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  // CB_SETCURSEL does not notify the parent, so the change is sent by hand.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void SetText(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }

std::string Text(HWND dialog, int id) {
  char buffer[256] = "";
  GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
  return buffer;
}

std::string ComboLabel(HWND dialog, int id, int position) {
  char buffer[256] = "";
  if (SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(buffer)) ==
      CB_ERR)
    return "<none>";
  return buffer;
}

int ComboCount(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0)); }
int ComboSel(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

}  // namespace behaviour_test
