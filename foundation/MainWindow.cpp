/*
 * Closes the window held in g_hMainWnd at the request of any thread. CloseMainWindow acts directly
 * on the window's own thread; from another thread it posts kRelayedClose to the relay, a
 * message-only window whose RelayProc runs on the thread that made it. That thread should
 * therefore be the main window's own, since DestroyWindow works only there, and it has to dispatch
 * messages.
 */
#include "foundation/MainWindow.h"

#include <atomic>

HWND g_hMainWnd = nullptr;

namespace {

constexpr UINT kRelayedClose = WM_APP + 0x3C1;
const char kRelayClass[] = "TarvixMainWindowCloseRelay";

HWND s_hRelay = nullptr;
DWORD s_dwRelayThread = 0;
std::atomic<bool> s_bRelayPending{false};
std::atomic<int> s_nProgramCloses{0};

void CloseHere(BadIndexClose how) {
  HWND window = g_hMainWnd;
  if (!window || !IsWindow(window)) return;
  if (how == BadIndexClose::Destroy)
    DestroyWindow(window);
  else
    PostMessageA(window, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK RelayProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRelayedClose) {
    // Cleared before the close, so a request arriving while CloseHere runs is posted anew instead
    // of being merged into this one.
    s_bRelayPending = false;
    CloseHere(wParam == static_cast<WPARAM>(BadIndexClose::Destroy) ? BadIndexClose::Destroy : BadIndexClose::Post);
    return 0;
  }
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

bool OnWindowsThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

}  // namespace

int ProgramCloseRequests() { return s_nProgramCloses.load(); }

void CloseMainWindow(BadIndexClose how) {
  HWND window = g_hMainWnd;
  if (!window) return;
  // Counted before any merging: three requests that end in one relayed close still add 3.
  ++s_nProgramCloses;
  if (OnWindowsThread(window)) {
    CloseHere(how);
    return;
  }
  HWND relay = s_hRelay;
  if (relay && s_dwRelayThread != GetCurrentThreadId()) {
    // A burst of requests (a loop running past a vector) makes one close.
    if (s_bRelayPending.exchange(true)) return;
    if (PostMessageA(relay, kRelayedClose, static_cast<WPARAM>(how), 0)) return;
    // The post failed, so nothing is queued: a flag left set would make later relayed requests
    // return early.
    s_bRelayPending = false;
  }
  // No relay: WM_CLOSE lands in the queue of the window's own thread.
  PostMessageA(window, WM_CLOSE, 0, 0);
}

void PostMainWindowClose() { CloseMainWindow(BadIndexClose::Post); }

void InstallMainWindowClose() {
  RemoveMainWindowClose();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  if (!GetClassInfoA(instance, kRelayClass, &wc)) {
    wc.lpfnWndProc = RelayProc;
    wc.hInstance = instance;
    wc.lpszClassName = kRelayClass;
    RegisterClassA(&wc);
  }
  s_bRelayPending = false;
  s_hRelay = CreateWindowA(kRelayClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  s_dwRelayThread = s_hRelay ? GetCurrentThreadId() : 0;
  SetBadIndexCloseSink(&CloseMainWindow);
}

void RemoveMainWindowClose() {
  if (s_hRelay) DestroyWindow(s_hRelay);
  s_hRelay = nullptr;
  s_dwRelayThread = 0;
  s_bRelayPending = false;
}

bool IsMainWindowCloseRequest(const MSG& msg) {
  // The null test matters: thread messages have a null hwnd, which would equal s_hRelay while no
  // relay exists.
  if (msg.hwnd && msg.hwnd == s_hRelay && msg.message == kRelayedClose) return true;
  return msg.hwnd && msg.hwnd == g_hMainWnd && msg.message == WM_CLOSE;
}
