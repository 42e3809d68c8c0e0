#include "foundation/ButtonLog.h"

namespace {

constexpr uint64_t kHeld = 64;  // edges the history holds
// How long after a press the system's button state is not taken to deny it: the state a thread
// reads may lag the input by a moment (Wine answers from a copy up to 50 ms old).
constexpr DWORD kStateLagMs = 100;

struct History {
  HHOOK hook = nullptr;
  int holders = 0;
  uint64_t next = 1;  // 0 stays free for a reader that has read nothing
  cButtonEdge edges[kHeld];
  int down[2] = {0, 0};  // each button as the history has it
  DWORD noted[2] = {0, 0};  // the time of its last edge
} s_History;

void Note(HWND window, int button, int down) {
  cButtonEdge& edge = s_History.edges[s_History.next % kHeld];
  edge.window = window;
  edge.button = button;
  edge.down = down;
  ++s_History.next;
  s_History.down[button] = down;
  s_History.noted[button] = GetTickCount();
}

LRESULT CALLBACK MouseHookProc(int code, WPARAM message, LPARAM info) {
  // HC_NOREMOVE: a loop that only looked at the message; it is noted when one removes it.
  if (code == HC_ACTION && info) {
    const HWND window = reinterpret_cast<const MOUSEHOOKSTRUCT*>(info)->hwnd;
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONDBLCLK:
        Note(window, kLeftButton, 1);
        break;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        Note(window, kLeftButton, 0);
        break;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
      case WM_NCRBUTTONDOWN:
      case WM_NCRBUTTONDBLCLK:
        Note(window, kRightButton, 1);
        break;
      case WM_RBUTTONUP:
      case WM_NCRBUTTONUP:
        Note(window, kRightButton, 0);
        break;
      default:
        break;
    }
  }
  return CallNextHookEx(nullptr, code, message, info);
}

}  // namespace

cButtonLog::cButtonLog() {
  if (s_History.holders++ == 0)
    s_History.hook = SetWindowsHookExA(WH_MOUSE, &MouseHookProc, nullptr, GetCurrentThreadId());
}

cButtonLog::~cButtonLog() {
  if (--s_History.holders > 0) return;
  if (s_History.hook) UnhookWindowsHookEx(s_History.hook);
  s_History.hook = nullptr;
}

int cButtonLog::IsKept() { return s_History.hook ? 1 : 0; }

uint64_t cButtonLog::Next() { return s_History.next; }

bool cButtonLog::At(uint64_t number, cButtonEdge* edge) {
  if (number >= s_History.next || number + kHeld < s_History.next || number == 0) return false;
  if (edge) *edge = s_History.edges[number % kHeld];
  return true;
}

void cButtonLog::EndPressReleasedOutside(int button, int downNow) {
  if (!IsKept() || downNow || !s_History.down[button]) return;
  if (GetTickCount() - s_History.noted[button] < kStateLagMs) return;
  // A release on its way to a window of the thread is noted when it is taken from the queue.
  if (HIWORD(GetQueueStatus(QS_MOUSEBUTTON)) & QS_MOUSEBUTTON) return;
  Note(nullptr, button, 0);
}

void cButtonReader::Read(HWND window) {
  if (!window || !cButtonLog::IsKept()) return;
  const uint64_t end = cButtonLog::Next();
  if (window != m_hWindow || m_nNext == 0) {
    *this = cButtonReader();
    m_hWindow = window;
    m_nNext = end;
    return;
  }
  // The window is asked once for each new edge (a round trip to the window server).
  for (; m_nNext < end; ++m_nNext) {
    cButtonEdge edge;
    if (!cButtonLog::At(m_nNext, &edge)) continue;  // past what the history holds
    const int b = edge.button;
    const int here = edge.window && (edge.window == window || IsChild(window, edge.window)) ? 1 : 0;
    if (edge.down) {
      m_bPressHere[b] = here;
      if (here) m_bPressed[b] = 1;
      continue;
    }
    if (here || m_bPressHere[b]) m_bReleased[b] = 1;
    if (b == kRightButton && here && m_bPressHere[b]) m_bRightClick = 1;
    m_bPressHere[b] = 0;
  }
}

namespace {
int Take(int& flag) {
  const int value = flag;
  flag = 0;
  return value;
}
}  // namespace

int cButtonReader::TakePressed(int button) { return Take(m_bPressed[button]); }

int cButtonReader::TakeReleased(int button) { return Take(m_bReleased[button]); }

int cButtonReader::TakeRightClick() { return Take(m_bRightClick); }
