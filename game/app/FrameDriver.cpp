/*
 * Runs the game frame by frame and owns the scene objects, of which SwitchScene keeps at most the
 * current one. A scene asks for a change by setting m_nCurrentScene; the next Step deletes the old
 * scene and makes the new one, so no scene is deleted inside its own Run. Drawing goes to the back
 * buffer and EndFrame presents it by Direct3D, blit or flip. The work time of each present is
 * carried into the next frame's figure. The DirectDraw paths also restore lost surfaces before
 * anything is drawn.
 */
#include "game/app/FrameDriver.h"

#include <ddraw.h>
#include <mmsystem.h>

#include <algorithm>

#include "foundation/FrameTiming.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Font.h"

// Static storage zeroes this object, as the class has no initialisers: the scene pointers start
// null and the frame rate stays 0 until it is set.
cFrameDriver g_FrameDriver;
int g_bBlitMode = 0;
cFpsRing g_FpsRing;

namespace {

constexpr int kScreenWidth = 640;

// Constant-initialised to null before any dynamic initialiser runs, so registering from another
// file's static initialiser is not wiped out later.
SceneConstructor s_Constructors[kScenes] = {};

// Deletion order of SwitchScene.
constexpr int kDeleteOrder[kScenes] = {kSceneTitle, kSceneStoryMenu, kSceneWorldMap, kSceneStageSelect, kSceneStage,
                                       kSceneOptions};

bool HasDirectDrawOnly() { return lpDDCon && !lpDTCon; }

IDirectDrawSurface7* SurfaceOf(DDSURFACEDATA& sd) { return sd.lpDD ? sd.lpDD->lpSurface : nullptr; }

bool IsLost(DDSURFACEDATA& sd) {
  IDirectDrawSurface7* s = SurfaceOf(sd);
  return s && s->IsLost() == DDERR_SURFACELOST;
}

// Stops at the first surface that fails and leaves the rest of the group untouched.
template <class Group>
bool RestoreGroup(Group& group) {
  for (DDSURFACEDATA& sd : group) {
    if (!RestoreSurface(sd)) return false;
  }
  return true;
}

// Above 60 frames a second a wait for the vertical blank or a flip could hold the stage to the
// monitor's rate, so PresentFrame avoids both.
bool StageRunsAbove60() { return g_FrameDriver.m_pStage && g_FrameDriver.m_nFrameRate > 60; }

}  // namespace

void RegisterSceneConstructor(int id, SceneConstructor constructor) {
  if (id >= 0 && id < kScenes) s_Constructors[id] = constructor;
}

SceneConstructor FindSceneConstructor(int id) { return id >= 0 && id < kScenes ? s_Constructors[id] : nullptr; }

// The average changes once in 16 calls, which keeps the shown figure steady. The shift divides by
// 16 and rounds down: times adding up to 95 give 5.
void cFpsRing::Add(uint32_t time) {
  m_Times[m_nNext] = time;
  if (++m_nNext >= 16) {
    m_nNext = 0;
    uint32_t sum = 0;
    for (uint32_t t : m_Times) sum += t;
    m_nAverage = sum >> 4;
  }
}

// The stage has no slot here because m_pStage is a cStageScene*, which cannot be addressed as a
// cScene*; callers handle kSceneStage separately.
cScene** cFrameDriver::Slot(int id) {
  switch (id) {
    case kSceneTitle: return &m_pTitle;
    case kSceneWorldMap: return &m_pWorldMap;
    case kSceneStoryMenu: return &m_pStoryMenu;
    case kSceneStageSelect: return &m_pStageSelect;
    case kSceneOptions: return &m_pOptions;
    default: return nullptr;
  }
}

cScene* cFrameDriver::SceneOf(int id) const {
  switch (id) {
    case kSceneTitle: return m_pTitle;
    case kSceneWorldMap: return m_pWorldMap;
    case kSceneStoryMenu: return m_pStoryMenu;
    case kSceneStageSelect: return m_pStageSelect;
    case kSceneStage: return m_pStage;
    case kSceneOptions: return m_pOptions;
    default: return nullptr;
  }
}

// The other scenes are deleted before the new one is constructed, so two scenes never exist
// together after this loop. An existing scene of the same id is kept with its state, which makes
// the call in every Step cheap.
void cFrameDriver::SwitchScene(int id) {
  for (int other : kDeleteOrder) {
    if (other == id) continue;
    if (other == kSceneStage) {
      if (m_pStage) {
        delete m_pStage;
        m_pStage = nullptr;
        // g_pStageScene mirrors m_pStage and has to be cleared with it, or it would point to a
        // deleted stage.
        g_pStageScene = nullptr;
      }
    } else if (cScene** slot = Slot(other); *slot) {
      delete *slot;
      *slot = nullptr;
    }
  }
  if (id < 0 || id >= kScenes) return;
  if (SceneOf(id)) return;
  SceneConstructor construct = FindSceneConstructor(id);
  if (!construct) return;
  cScene* scene = construct();
  // The slot stays null after a failed construction, so SceneOf returns null and Step runs no
  // scene.
  if (!scene) {
    OutOfMemoryClose();
    return;
  }
  if (id == kSceneStage) {
    m_pStage = static_cast<cStageScene*>(scene);
    g_pStageScene = m_pStage;
  } else {
    *Slot(id) = scene;
  }
}

void cFrameDriver::DeleteScenes() {
  for (cScene** slot : {&m_pTitle, &m_pWorldMap, &m_pStoryMenu, &m_pStageSelect, &m_pOptions}) {
    delete *slot;
    *slot = nullptr;
  }
  delete m_pStage;
  m_pStage = nullptr;
  g_pStageScene = nullptr;
}

int cFrameDriver::Step() {
  BeginFrame();
  // Restoring comes before the scene runs, so that its drawing does not go to lost surfaces.
  if (lpDDCon && !RestoreLostSurfaces()) return 0;
  PollInput(g_InputStates);
  SwitchScene(m_nCurrentScene);
  if (cScene* scene = SceneOf(m_nCurrentScene)) scene->Run();
  EndFrame();
  return 1;
}

void cFrameDriver::BeginFrame() {
  WaitForFrame();
  // The timer restarts after the pacing sleep, which keeps that sleep out of the frame's work
  // time.
  ResetFrameTimer();
}

void cFrameDriver::EndFrame() {
  ShowFrameRate();
  Present();
}

void cFrameDriver::ShowFrameRate() {
  // Counted before the ShowFps test, so frames are counted even while the display is off.
  const uint32_t fps = CountFps(1);
  // This frame has not been presented yet, so the present work added here is the previous frame's.
  const uint32_t work = GetFrameTime(1) + m_nPresentWork;
  if (g_IniSettings.ShowFps == 0) return;
  g_FpsRing.Add(work);
  if (!lpDTCon && !lpDDCon) return;
  char text[64];
  FormatInto(text, sizeof text, "FPS%2d(%2d)", static_cast<int>(fps), static_cast<int>(g_FpsRing.m_nAverage));
  const bool small = g_IniSettings.ShowFps == 2;
  cFont& font = g_Fonts[small ? kFontSmall : kFont16];
  // A longer figure moves the text left from its place, so that none of it is cut off.
  const int width = static_cast<int>(font.MeasureText(text).cx);
  // In the 16 font a text 145 wide just fits at 495; one 160 wide is drawn at 480.
  const int x = std::min(small ? 549 : 495, kScreenWidth - width);
  if (small)
    font.Draw(&BackBufferSD, x, 469, text);
  else
    font.DrawBox(&BackBufferSD, x, 463, 0, 0, text, 0);
}

void WaitForFrame() {
  if (!HasDirectDrawOnly()) return;
  while (!IsFrameTime(g_FrameDriver.m_nFrameRate)) Sleep(1);
}

void cFrameDriver::Present() {
  const DWORD start = timeGetTime();
  DWORD wait = 0;
  PresentFrame(&wait);
  // The unsigned subtraction stays right when timeGetTime wraps round. A present of 20 ms that
  // waited 12 counts as 8.
  m_nPresentWork = timeGetTime() - start - wait;
}

// lpDTCon is tested first, so Direct3D takes precedence over the DirectDraw paths. The caller sets
// the wait to 0 beforehand, and paths that measure none leave it so.
void cFrameDriver::PresentFrame(DWORD* wait) {
  if (lpDTCon) {
    const int presented = DDPresent(m_nFrameRate, 0, nullptr);
    *wait = DDLastPresentWait();
    // SendMessage returns only after the window procedure has handled the request, so the next
    // frame starts after that.
    if (!presented) SendMessageA(g_hGameWnd, kRequestRestore, 0, 0);
    return;
  }
  if (!lpDDCon) return;
  IDirectDrawSurface7* primary = SurfaceOf(PrimarySD);
  IDirectDrawSurface7* back = SurfaceOf(BackBufferSD);
  if (!primary || !back) return;
  if (g_DDDisplay.bWindowed) {
    if (!StageRunsAbove60() && lpDD) {
      const DWORD waitStart = timeGetTime();
      lpDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
      *wait = timeGetTime() - waitStart;
    }
    // The copy into the window is queued like every other copy of the frame: the next frame's
    // drawing follows it in order, and the game thread does not wait for the device's thread
    // to hand it back, which on a busy machine cost more than the frame's own work.
    DDQueueBlt(primary, &g_DDDisplay.rcClient, back, nullptr, 0, nullptr);
  } else if (g_bBlitMode || StageRunsAbove60()) {
    RECT whole = {0, 0, 640, 480};
    DDQueueBlt(primary, &whole, back, &whole, 0, nullptr);
  } else {
    primary->Flip(nullptr, DDFLIP_WAIT);
  }
}

bool RestoreSurface(DDSURFACEDATA& sd) {
  IDirectDrawSurface7* s = SurfaceOf(sd);
  if (!s || s->IsLost() != DDERR_SURFACELOST) return true;
  s->Restore();
  // Restore gives a surface its memory back but not its picture, so kind 0 is loaded again from
  // its bitmap.
  if (sd.nMemoryKind == 0) {
    sd.bLost = 1;
    if (!DDReloadBitmap(&sd, g_DDDisplay.nBpp)) return false;
  }
  return true;
}

int cFrameDriver::RestoreLostSurfaces() {
  if (lpDTCon) return 1;
  // The primary surface stands for all: while it is not lost, the other groups are not looked at.
  if (!IsLost(PrimarySD)) return 1;
  if (!DDRestore()) return 0;
  if (!RestoreGroup(g_CharaExcSurfaces) || !RestoreGroup(g_EffectSurfaces) || !RestoreGroup(g_SwordSurfaces) ||
      !RestoreGroup(g_PictureSurfaces) || !RestoreGroup(g_SceneSurfaces) || !RestoreGroup(Off_Msg))
    return 0;
  for (int i = 0; i < kGameFonts; ++i) {
    DDSURFACEDATA& sheet = g_DigitSheets[i];
    // Digit sheets are drawn from their fonts, not loaded from a bitmap, so they are redrawn here
    // instead of going through RestoreSurface.
    if (IsLost(sheet)) SurfaceOf(sheet)->Restore();
    if (SurfaceOf(sheet) && sheet.nMemoryKind == 0) DrawDigitSheet(&sheet, &g_Fonts[i]);
  }
  if (!Off_Msg.empty())
    ErrorLog("if ( !RestoreSurface(Off_Msg) ) Off_Msg[0].bLost = %d", Off_Msg.front().bLost);
  return 1;
}

void cFrameDriver::PollInput(std::vector<cInputState>& states) {
  PollFrameInput(states);
}
