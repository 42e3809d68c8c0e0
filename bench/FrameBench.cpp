// Runs 600 frames of the game's frame driver in a 640 x 480 window at 32 bits per pixel, in
// Direct3D and in DirectDraw mode, with an empty scene and with a scene that copies one
// full-screen picture into the back buffer, and prints the mean and the worst interval between
// frames and the rate achieved. The driver paces to 60 frames a second (Direct3D: inside the
// present, VSync off; DirectDraw: the frame timer, then the wait for the vertical blank). The
// first 30 frames of each run are not counted.
#include <windows.h>

#include <cstdio>

#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Surface.h"
#include "bench/BenchWindow.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFrames = 600, kWarmUp = 30;

DDSURFACEDATA s_Picture = {};

class cEmptyScene : public cScene {
 public:
  void Run() override { DDClear(&BackBufferSD, lpDTCon ? 0xFF000000u : 0u); }
};

class cBlitScene : public cScene {
 public:
  void Run() override { DDBlt(&BackBufferSD, 0, 0, kWidth, kHeight, &s_Picture, 0, 0, 0); }
};

void Measure(const char* mode, const char* scene, SceneConstructor make) {
  RegisterSceneConstructor(kSceneTitle, make);
  g_FrameDriver.m_nCurrentScene = kSceneTitle;
  for (int i = 0; i < kWarmUp; ++i) g_FrameDriver.Step();  // the scene is made, the device warmed up
  double worst = 0, previous = bench::Now();
  const double start = previous;
  for (int i = 0; i < kFrames; ++i) {
    g_FrameDriver.Step();
    const double now = bench::Now();
    if (now - previous > worst) worst = now - previous;
    previous = now;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  const double total = bench::Now() - start;
  printf("%-10s  %-22s  %8.2f  %8.2f  %8.1f\n", mode, scene, total / kFrames, worst, kFrames * 1000.0 / total);
  fflush(stdout);
  g_FrameDriver.DeleteScenes();
}

bool Run(HWND window, int useDirect3D) {
  const char* mode = useDirect3D ? "Direct3D" : "DirectDraw";
  if (!DDInit(useDirect3D, window, kWidth, kHeight, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0)) {
    printf("%-10s could not be set up\n", mode);
    return false;
  }
  g_bBlitMode = 1;
  if (!DDCreateSurface(&s_Picture, kWidth, kHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
    printf("%-10s could not make the picture\n", mode);
    DDReleaseAll();
    return false;
  }
  DDClear(&s_Picture, lpDTCon ? 0xFF336699u : 0x336699u);
  Measure(mode, "empty scene", [] { return static_cast<cScene*>(new cEmptyScene); });
  Measure(mode, "full-screen blit", [] { return static_cast<cScene*>(new cBlitScene); });
  DDReleaseSurface(&s_Picture);
  DDReleaseAll();
  return true;
}

}  // namespace

int main() {
  HWND window = bench::CreateBenchWindow("TarvixFrameBench", "frame bench");
  if (!window) {
    printf("no window\n");
    return 1;
  }
  g_hGameWnd = window;
  g_FrameDriver.m_nFrameRate = 60;
  g_FrameDriver.m_nFadeSpeed = 10;
  g_IniSettings.ShowFps = 0;
  printf("%d frames of the frame driver, 640 x 480 at 32 bits per pixel, windowed, 60 frames a second\n", kFrames);
  printf("%-10s  %-22s  %8s  %8s  %8s\n", "mode", "scene", "mean ms", "worst ms", "fps");
  const bool d3d = Run(window, 1);
  const bool ddraw = Run(window, 0);
  DestroyWindow(window);
  return d3d && ddraw ? 0 : 1;
}
