// The frame driver: one frame of the game per Step (pace, repair lost DirectDraw surfaces, poll
// player 1, make the current scene exist, run it, measure and show the frame rate, present).
// The pause and ranking loops of the stage run their nested frames themselves, while the game
// thread waits for them: BeginFrame, RestoreLostSurfaces, PollInput, their drawing and EndFrame,
// so the frame rate is counted and shown through a key wait as on every other frame.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "game/runtime/scene/Scene.h"

enum SceneId { kSceneTitle = 0, kSceneWorldMap = 1, kSceneStoryMenu = 2, kSceneStageSelect = 3, kSceneStage = 4,
               kSceneOptions = 5, kScenes = 6 };

// Scenes are made by the constructor registered for their id (each scene registers its own);
// an id without one runs nothing.
using SceneConstructor = cScene* (*)();
void RegisterSceneConstructor(int id, SceneConstructor constructor);
SceneConstructor FindSceneConstructor(int id);

struct DDSURFACEDATA;
class cInputState;
class cStageScene;

class cFrameDriver {
 public:
  // 1 after a frame; 0 when lost DirectDraw surfaces cannot be restored (the program closes).
  int Step();
  // Deletes every scene but the one of `id`, then makes that one exist (ids outside 0-5: none).
  void SwitchScene(int id);
  // The start of a frame: pacing, then the frame-work timer restarts.
  void BeginFrame();
  // The end of a frame: the frame counted and, with ShowFps, its rate shown; then the present.
  void EndFrame();
  // The present, its work kept for the next frame's figure (its waits for the frame's time or
  // the vertical blank left out): what the display does of the frame's drawing (Direct3D's
  // device and its thread) is done there.
  void Present();
  int RestoreLostSurfaces();
  // Player 1's poll of the frame (the runtime's: by the key configuration or the default mapping).
  void PollInput(std::vector<cInputState>& states);
  // The scene of an id (null when it does not exist).
  cScene* SceneOf(int id) const;
  // Deletes the six scenes in field order.
  void DeleteScenes();

  cScene* m_pTitle;
  cScene* m_pWorldMap;
  cScene* m_pStoryMenu;
  cScene* m_pStageSelect;
  cScene* m_pOptions;
  cStageScene* m_pStage;
  int m_nCurrentScene;    // SceneId
  int m_nRequestedScene;  // set by a scene before its fade-out
  int m_nPreviousScene;   // set by a scene's fade-out to its own id
  int m_nPlayMode;
  int m_nGameKind;
  int m_nStageSelectCursor;
  int m_nStageSelectTop;
  int m_bRanking;         // the current mode keeps rankings
  int m_nFrameRate;
  int m_nFadeSpeed;

 private:
  cScene** Slot(int id);
  // The frame-work figure: the frame's work since BeginFrame and the last present's work, so
  // that all of a frame's work is counted, its waits not. With ShowFps, the frame rate and the
  // mean of that figure drawn at the screen's lower right, the text kept whole inside the
  // screen however long its figures are.
  void ShowFrameRate();
  // The present itself; `wait` gets the ms it waited.
  void PresentFrame(DWORD* wait);
  uint32_t m_nPresentWork;  // ms of the last present's work
};

extern cFrameDriver g_FrameDriver;
// DirectDraw presents by a blit instead of a flip (set at start-up).
extern int g_bBlitMode;

// The frame-rate display: the last 16 frame-work times and their average, recomputed whenever
// the ring wraps.
struct cFpsRing {
  uint32_t m_Times[16];
  int m_nNext;
  uint32_t m_nAverage;
  void Add(uint32_t time);
};
extern cFpsRing g_FpsRing;

// DirectDraw pacing: sleeps in 1 ms steps until the frame is due (nothing in Direct3D mode).
void WaitForFrame();
// A lost DirectDraw surface restored (and a video-memory one reloaded); true when fine.
bool RestoreSurface(DDSURFACEDATA& surface);
