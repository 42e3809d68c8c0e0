// Runs frames of the game's frame driver in a 640 x 480 window at 32 bits per pixel, in Direct3D
// and in DirectDraw mode, with an empty scene and with a scene that copies one full-screen
// picture into the back buffer, the frame rate shown in its box (ShowFps=1, a font of cached
// glyphs), and prints the mean and the worst interval between frames, the rate achieved, the
// time of the frame's steps (the pacing's wait, the scene, the frame rate's box with the present)
// and the processor time of the whole process a frame, in cores. First paced to 60 frames a
// second (Direct3D: inside the present, VSync off; DirectDraw: the frame timer, then the wait
// for the vertical blank and the copy into the window), then unpaced (frame rate 0), each frame
// as soon as the last one is done: that whole frame with its present stands beside the raw
// figure, the same fill and present made by the device calls straight (Direct3D: Clear, an empty
// scene and Present; DirectDraw: the colour fill and the copy into the window, both queued), and
// `share` is the raw figure's time as a part of the driver's. The first 30 frames of each run
// are not counted.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Font.h"
#include "game/graphics/Surface.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/play/InputState.h"
#include "bench/BenchWindow.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kPacedFrames = 600, kUnpacedFrames = 300, kWarmUp = 30;

DDSURFACEDATA s_Picture = {};
double s_SceneMs = 0;  // the scene's time in the frames counted

class cEmptyScene : public cScene {
 public:
  void Run() override {
    const double start = bench::Now();
    DDClear(&BackBufferSD, lpDTCon ? 0xFF000000u : 0u);
    s_SceneMs += bench::Now() - start;
  }
};

class cBlitScene : public cScene {
 public:
  void Run() override {
    const double start = bench::Now();
    DDBlt(&BackBufferSD, 0, 0, kWidth, kHeight, &s_Picture, 0, 0, 0);
    s_SceneMs += bench::Now() - start;
  }
};

double ProcessMs() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

struct cFigures {
  double mean = 0, worst = 0, fps = 0, wait = 0, scene = 0, present = 0, cores = 0;
};

// `frames` frames as cFrameDriver::Step runs them, each step timed: the pacing (BeginFrame), the
// restore, input and scene, then the frame rate's box and the present (EndFrame).
cFigures RunFrames(int frames, bool count) {
  cFigures f;
  double previous = bench::Now();
  const double start = previous, startCpu = ProcessMs();
  s_SceneMs = 0;
  for (int i = 0; i < frames; ++i) {
    const double begin = bench::Now();
    g_FrameDriver.BeginFrame();
    const double paced = bench::Now();
    if (lpDDCon) g_FrameDriver.RestoreLostSurfaces();
    g_FrameDriver.PollInput(g_InputStates);
    g_FrameDriver.SwitchScene(g_FrameDriver.m_nCurrentScene);
    if (cScene* scene = g_FrameDriver.SceneOf(g_FrameDriver.m_nCurrentScene)) scene->Run();
    const double drawn = bench::Now();
    g_FrameDriver.EndFrame();
    const double now = bench::Now();
    f.wait += paced - begin;
    f.present += now - drawn;
    if (now - previous > f.worst) f.worst = now - previous;
    previous = now;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  if (!count) return f;
  const double total = bench::Now() - start;
  f.mean = total / frames;
  f.fps = frames * 1000.0 / total;
  f.wait /= frames;
  f.scene = s_SceneMs / frames;
  f.present /= frames;
  f.cores = (ProcessMs() - startCpu) / total;
  return f;
}

void Print(const char* mode, const char* scene, const cFigures& f) {
  printf("%-10s  %-34s  %8.2f  %8.2f  %7.1f  %7.2f  %7.2f  %8.2f  %6.2f\n", mode, scene, f.mean, f.worst, f.fps, f.wait,
         f.scene, f.present, f.cores);
  fflush(stdout);
}

cFigures Measure(const char* mode, const char* scene, SceneConstructor make, int frameRate, int frames) {
  RegisterSceneConstructor(kSceneTitle, make);
  g_FrameDriver.m_nCurrentScene = kSceneTitle;
  g_FrameDriver.m_nFrameRate = frameRate;
  RunFrames(kWarmUp, false);  // the scene is made, the device warmed up
  const cFigures f = RunFrames(frames, true);
  Print(mode, scene, f);
  g_FrameDriver.DeleteScenes();
  g_FrameDriver.m_nFrameRate = 60;
  return f;
}

// The empty scene's fill and the present made by the device calls straight, unpaced.
cFigures MeasureRaw(const char* mode) {
  IDirectDrawSurface7* primary = PrimarySD.lpDD ? PrimarySD.lpDD->lpSurface : nullptr;
  IDirectDrawSurface7* back = BackBufferSD.lpDD ? BackBufferSD.lpDD->lpSurface : nullptr;
  auto frame = [&] {
    if (lpDevice) {
      lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 0, 0);
      lpDevice->BeginScene();
      lpDevice->EndScene();
      lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    } else if (primary && back) {
      DDBLTFX fx = {};
      fx.dwSize = sizeof fx;
      back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_ASYNC, &fx);
      primary->Blt(&g_DDDisplay.rcClient, back, nullptr, DDBLT_ASYNC, nullptr);
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  };
  for (int i = 0; i < kWarmUp; ++i) frame();
  cFigures f;
  double previous = bench::Now();
  const double start = previous, startCpu = ProcessMs();
  for (int i = 0; i < kUnpacedFrames; ++i) {
    frame();
    const double now = bench::Now();
    if (now - previous > f.worst) f.worst = now - previous;
    previous = now;
  }
  const double total = bench::Now() - start;
  f.mean = total / kUnpacedFrames;
  f.fps = kUnpacedFrames * 1000.0 / total;
  f.present = f.mean;
  f.cores = (ProcessMs() - startCpu) / total;
  Print(mode, "raw: the fill and the present", f);
  return f;
}

// The frame rate's box in the game's 16-dot font, its glyphs cached as System.ini's defaults
// have them.
void MakeFpsFont() {
  FONTDEF def = {};
  strcpy(def.szFaceName, "ＭＳ ゴシック");
  def.nHeight = 16;
  def.nCharPitch = 8;
  def.nLinePitch = 16;
  def.nPalNum = 255;
  def.nWindowSurface = -1;
  def.nLowerSheet = -1;
  def.bCache = 1;
  g_Fonts[kFont16].Create(def);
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
  MakeFpsFont();
  DDClear(&s_Picture, lpDTCon ? 0xFF336699u : 0x336699u);
  auto empty = [] { return static_cast<cScene*>(new cEmptyScene); };
  auto blit = [] { return static_cast<cScene*>(new cBlitScene); };
  Measure(mode, "empty scene", empty, 60, kPacedFrames);
  Measure(mode, "full-screen blit", blit, 60, kPacedFrames);
  const cFigures unpaced = Measure(mode, "unpaced: empty scene", empty, 0, kUnpacedFrames);
  const cFigures raw = MeasureRaw(mode);
  printf("%-10s  share: the raw fill and present %.2f ms of the driver's unpaced frame %.2f ms, %.0f %%\n", mode,
         raw.mean, unpaced.mean, unpaced.mean > 0 ? 100.0 * raw.mean / unpaced.mean : 0.0);
  fflush(stdout);
  g_Fonts[kFont16].Release();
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
  g_IniSettings.ShowFps = 1;
  printf("frames of the frame driver, 640 x 480 at 32 bits per pixel, windowed, the frame rate's box shown; %d frames "
         "paced to 60 a second, %d unpaced; times in ms, the process's processor time in cores\n",
         kPacedFrames, kUnpacedFrames);
  printf("%-10s  %-34s  %8s  %8s  %7s  %7s  %7s  %8s  %6s\n", "mode", "scene", "mean", "worst", "fps", "wait", "scene",
         "present", "cores");
  const bool d3d = Run(window, 1);
  const bool ddraw = Run(window, 0);
  DestroyWindow(window);
  return d3d && ddraw ? 0 : 1;
}
