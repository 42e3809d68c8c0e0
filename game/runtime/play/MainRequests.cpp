#include "foundation/MainWindow.h"
#include "game/runtime/play/MainRequests.h"

#include <algorithm>

#include "foundation/CheckedAt.h"

std::atomic<int> g_bNameEntryDone{0};
std::atomic<int> g_bFileRequestDone{0};
std::atomic<int> g_bFileRequestResult{0};
int g_StageBgmNo = 0;
int g_StageBgmLoop = 0;

namespace {

// The requests with a done flag: the sender clears it, sends, and waits until it is set. A
// window that is gone can set nothing, so the wait ends with it (false: not served).
bool WaitUntilDone(HWND window, const std::atomic<int>& done) {
  while (!done.load()) {
    if (!IsWindow(window)) return false;
    Sleep(1);
  }
  return true;
}

class cMainWindowSink : public cRequestSink {
 public:
  int Send(UINT request, WPARAM wParam, LPARAM lParam) override {
    const HWND window = g_hMainWnd;
    std::atomic<int>* done = nullptr;
    if (request == kRequestNameEntry) done = &g_bNameEntryDone;
    if (request >= kRequestOpenStage && request <= kRequestSaveReplay) done = &g_bFileRequestDone;
    if (done) done->store(0);
    SendMessageA(window, request, wParam, lParam);
    if (!done) return 0;
    if (!WaitUntilDone(window, *done)) return 0;
    return done == &g_bFileRequestDone ? g_bFileRequestResult.load() : 0;
  }
  void Close() override {
    if (g_hMainWnd) PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
  }
};

cMainWindowSink s_MainWindow;
cRequestSink* s_pSink = &s_MainWindow;

// The frame's sounds open on this thread (a plain pointer: a thread's object with a destructor
// can hang the thread's end under this runtime).
thread_local cFrameSounds* t_pFrameSounds = nullptr;

}  // namespace

cRequestSink& RequestSink() { return *s_pSink; }

void SetRequestSink(cRequestSink* sink) { s_pSink = sink ? sink : &s_MainWindow; }

int SendMainRequest(UINT request, WPARAM wParam, LPARAM lParam) {
  FlushFrameSounds();
  return RequestSink().Send(request, wParam, lParam);
}

cFrameSounds::cFrameSounds() {
  if (t_pFrameSounds) return;
  t_pFrameSounds = this;
  m_bOpen = true;
}

cFrameSounds::~cFrameSounds() {
  if (!m_bOpen) return;
  Flush();
  t_pFrameSounds = nullptr;
}

void cFrameSounds::Add(int n) {
  if (std::find(m_vnSounds.begin(), m_vnSounds.end(), n) == m_vnSounds.end()) m_vnSounds.push_back(n);
}

void cFrameSounds::Flush() {
  if (m_vnSounds.empty() && m_nMusicAt < 0) return;
  // Emptied first: nothing the sink does can hand the same requests over twice.
  const std::vector<int> sounds = std::move(m_vnSounds);
  m_vnSounds.clear();
  const cFrameHandOver frame{sounds.data(), static_cast<int32_t>(sounds.size()), m_nMusicAt, m_nMusic};
  m_nMusicAt = -1;
  m_nMusic = 0;
  RequestSink().Send(kRequestFrameSounds, static_cast<WPARAM>(sounds.size()), reinterpret_cast<LPARAM>(&frame));
}

void FlushFrameSounds() {
  if (t_pFrameSounds) t_pFrameSounds->Flush();
}

void PlaySystemSound(int n) {
  if (t_pFrameSounds) {
    t_pFrameSounds->Add(n);
    return;
  }
  RequestSink().Send(kRequestSound, static_cast<WPARAM>(n), 0);
}

void PlaySystemSoundOffset(uint16_t n) {
  if (n == 0) return;
  PlaySystemSound(16 + n);
}

void PlayStageBgm(int number, int loop) {
  g_StageBgmLoop = loop;
  if (cFrameSounds* frame = t_pFrameSounds) {
    frame->m_nMusicAt = static_cast<int>(frame->m_vnSounds.size());
    frame->m_nMusic = number;
    return;
  }
  RequestSink().Send(kRequestBgm, kBgmStageMusic, static_cast<LPARAM>(number));
}

int AskedStageBgm() {
  const cFrameSounds* frame = t_pFrameSounds;
  return frame && frame->m_nMusicAt >= 0 ? frame->m_nMusic : g_StageBgmNo;
}

int RequestReplayLoad() { return SendMainRequest(kRequestOpenReplay, 0, 0) ? 1 : 0; }
