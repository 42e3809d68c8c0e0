// The play's requests to the main window: window, dialog, sound and music work happens on the
// main thread, and the game thread (or the pause, ranking or loader thread) asks for it and waits
// until it is done. Every request and every close request of the runtime goes through the
// installed sink: the shipped one sends to the main window, a test's records and answers.
//
// Each request is a hand-off to the main thread, which serves it between the sleeps of its loop
// (a millisecond or two). So the sounds and music of a frame of the stage are not handed off one
// by one: while a cFrameSounds is open on a thread, the sounds that thread asks for are gathered,
// each sound once, with the last music it asks for, and handed to the main window together in one
// request.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

// Requests to the main window (WM_USER + n).
enum MainWndRequest : UINT {
  kRequestNameEntry = 1025,   // the ranking's name entry
  kRequestOpenStage = 1026,
  kRequestOpenReplay = 1027,  // the open dialog, then replay buffer 0 loaded
  kRequestSaveReplay = 1028,  // wParam 0: buffer 0, else buffer 1
  kRequestSound = 1029,       // wParam: the sound list's entry
  kRequestBgm = 1030,         // wParam: the music request kind
  kRequestFrameSounds = 1031,  // wParam: how many sounds; lParam: the frame (const cFrameHandOver*)
  kRequestRestore = 1124,
};
constexpr WPARAM kBgmStageMusic = 4;  // request 1030: lParam the BGM number, 0 stops the music

// What request 1031 hands over: the frame's sounds (entries of the sound list, each to start
// once) and its stage music request, served as request 1030 with kBgmStageMusic and `music`
// would be, after the first `musicAt` sounds (-1: the frame asked for no music).
struct cFrameHandOver {
  const int* sounds;
  int32_t count;
  int32_t musicAt;
  int32_t music;
};

// Set by the main window when it has served a request; cleared by the requester before it sends.
extern std::atomic<int> g_bNameEntryDone;     // 1025
extern std::atomic<int> g_bFileRequestDone;   // 1026, 1027, 1028
extern std::atomic<int> g_bFileRequestResult;  // 1 a file was chosen, 0 the dialog was cancelled
// The stage music: the number last asked for (0 none), written by the main window; the loop
// switch, written by the stage before it asks.
extern int g_StageBgmNo;
extern int g_StageBgmLoop;

class cRequestSink {
 public:
  virtual ~cRequestSink() = default;
  // Asks the main window and returns when the request has been served: the result flag for the
  // file requests (1026-1028), else 0.
  virtual int Send(UINT request, WPARAM wParam, LPARAM lParam) = 0;
  // Asks the main window to close; the close itself happens on the main thread.
  virtual void Close() = 0;
};

// The installed sink (the main window while none is installed).
cRequestSink& RequestSink();
// Installs a sink; null puts the main window back. Install before the play's threads run.
void SetRequestSink(cRequestSink* sink);

// Sends through the installed sink; what the thread's open cFrameSounds holds goes first.
int SendMainRequest(UINT request, WPARAM wParam, LPARAM lParam);
inline void RequestMainWindowClose() { RequestSink().Close(); }

// Entry n of the sound list: 0-16 the System data's sounds. Asked at once (kRequestSound), or
// kept by the thread's open cFrameSounds.
void PlaySystemSound(int n);
// Sound n of the sound database (entry 16 + n of the list); nothing for 0.
void PlaySystemSoundOffset(uint16_t n);

// The sounds and stage music one frame asks for, on the thread that opened it: each entry of the
// sound list is kept once, in the order it was first asked for (the main window starts each once:
// a sound asked for again within the frame would only start its buffer again at the same moment),
// and of the music requests the last one, at its place among the sounds (the earlier ones would
// only start music that the last one replaces at once). All are handed to the main window in one
// request (kRequestFrameSounds) when it closes, or earlier when the thread sends any other
// request or is about to wait for another thread (FlushFrameSounds). A cFrameSounds opened while
// one is open on the thread leaves it to that one.
class cFrameSounds {
 public:
  cFrameSounds();
  ~cFrameSounds();
  cFrameSounds(const cFrameSounds&) = delete;
  cFrameSounds& operator=(const cFrameSounds&) = delete;

 private:
  friend void PlaySystemSound(int n);
  friend void FlushFrameSounds();
  friend void PlayStageBgm(int number, int loop);
  friend int AskedStageBgm();
  void Add(int n);
  void Flush();

  std::vector<int> m_vnSounds;
  int m_nMusicAt = -1;  // the sounds asked for before the music request; -1 none
  int m_nMusic = 0;
  bool m_bOpen = false;
};
// Hands what the thread's open cFrameSounds holds to the main window now (nothing when none is
// open or it holds nothing).
void FlushFrameSounds();
// Keeps the loop switch and asks for stage music `number` (0 stops the music): at once, or kept
// by the thread's open cFrameSounds.
void PlayStageBgm(int number, int loop);
// The stage music last asked for (0 none): the request the thread's open cFrameSounds keeps, else
// g_StageBgmNo.
int AskedStageBgm();

// The replay entry of the title: the main window's open dialog, then the chosen replay loaded
// into replay buffer 0, the stage and the play state. 1 when a replay was chosen and loaded, 0
// when the dialog was cancelled.
int RequestReplayLoad();
