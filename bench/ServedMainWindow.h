// The game's main window served on a thread of its own, for the play benches whose frames hand
// requests (sounds, music) to it as the game thread does.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "PlayBench.h"
#include "TestSupport.h"
#include "bench/BenchWindow.h"
#include "foundation/WaveSound.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMusic.h"
#include "game/app/GameObjects.h"
#include "game/app/GameStartup.h"
#include "game/app/MainWindow.h"
#include "game/model/GameOption.h"
#include "game/runtime/play/MainRequests.h"

namespace bench {

// The game's main window on a thread of its own, as the program has it: its window procedure,
// its message loop (a wait of up to 1 ms after each message) and DirectSound on the window with the
// project's sounds loaded as the start-up loads them. While it lives the play's requests go to
// it through the shipped request sink, as the game thread's do; it counts the sound requests it
// serves and the sounds in them.
class cServedMainWindow {
 public:
  explicit cServedMainWindow(cPlayBench& play) : m_Play(play) {
    if (!test::CopyFolder(test::ProgramFolder() + "\\..\\project\\wave", "wave")) printf("the sounds could not be copied\n");
    if (!test::CopyFolder(test::ProgramFolder() + "\\..\\project\\bgm", "bgm")) printf("the music could not be copied\n");
    s_pServed = this;
    m_Ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_Thread = std::thread([this] { Serve(); });
    WaitForSingleObject(m_Ready, INFINITE);
    m_hPreviousMain = g_hMainWnd;
    g_hMainWnd = m_hWnd;
    SetRequestSink(nullptr);
  }
  ~cServedMainWindow() {
    PostThreadMessageA(m_nThreadId, WM_QUIT, 0, 0);
    m_Thread.join();
    CloseHandle(m_Ready);
    g_hMainWnd = m_hPreviousMain;
    SetRequestSink(&m_Play.Requests());
    s_pServed = nullptr;
  }
  cServedMainWindow(const cServedMainWindow&) = delete;
  cServedMainWindow& operator=(const cServedMainWindow&) = delete;

  bool Open() const { return m_hWnd != nullptr; }
  bool SoundStarted() const { return m_bSound; }
  bool MusicStarted() const { return m_bMusic; }
  HWND Window() const { return m_hWnd; }
  long long Requests() const { return m_nRequests; }
  long long Sounds() const { return m_nSounds; }
  // The music requests served (request 1030, and the hand-overs of frames that asked for music)
  // and the main thread's time in them, milliseconds: a music start is most of it.
  long long MusicRequests() const { return m_nMusicRequests; }
  double MusicMs() const { return m_dMusicMs; }

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRequestSound || message == kRequestFrameSounds) {
      ++s_pServed->m_nRequests;
      s_pServed->m_nSounds += message == kRequestSound ? 1 : static_cast<long long>(wParam);
    }
    const bool music = message == kRequestBgm ||
                       (message == kRequestFrameSounds && reinterpret_cast<const cFrameHandOver*>(lParam)->musicAt >= 0);
    const double start = Now();
    const LRESULT result = MainWndProc(hWnd, message, wParam, lParam);
    if (music) {
      s_pServed->m_dMusicMs = s_pServed->m_dMusicMs + (Now() - start);
      ++s_pServed->m_nMusicRequests;
    }
    return result;
  }
  void Serve() {
    m_nThreadId = GetCurrentThreadId();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TarvixBenchMainWindow";
    RegisterClassA(&wc);
    m_hWnd = CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, wc.hInstance, nullptr);
    g_bActive = 1;
    m_bSound = m_hWnd && DS_Init(m_hWnd, 22050, 8, 1);
    MakeSoundDefinitions();
    DS_LoadSoundSets(&g_SoundSets, &g_SoundDefs, 0);
    // The music as the start-up sets it up with music on (Vox.dll beside the program).
    g_GameOption.m_bBgm = 1;
    StartGameMusic();
    m_bMusic = g_Bgm.IsReady() != 0;
    SetEvent(m_Ready);
    if (m_hWnd) RunMainMessageLoop();
    g_Bgm.UnInit();
    DS_UnInit();
    if (m_hWnd) DestroyWindow(m_hWnd);
  }

  static inline cServedMainWindow* s_pServed = nullptr;
  cPlayBench& m_Play;
  HANDLE m_Ready = nullptr;
  std::thread m_Thread;
  DWORD m_nThreadId = 0;
  HWND m_hWnd = nullptr;
  HWND m_hPreviousMain = nullptr;
  bool m_bSound = false;
  bool m_bMusic = false;
  std::atomic<long long> m_nRequests{0};
  std::atomic<long long> m_nSounds{0};
  std::atomic<long long> m_nMusicRequests{0};
  std::atomic<double> m_dMusicMs{0};
};

}  // namespace bench
