/*
 * Holds what the menu scenes share: input preparation, fades, menu rows and extra surfaces. The
 * fade functions do one step per call, so a scene's state handler calls them every frame until
 * they finish.
 */
#include "game/app/FrontEndScene.h"

#include "foundation/CheckedAt.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Palette.h"
#include "game/graphics/PaletteEffects.h"
#include "game/graphics/Surface.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/MainRequests.h"

void cFrontEndScene::Run() {
  // Repeat and latching change the shared input state, so they have to come before the scene's
  // handler reads it.
  cInputState& input = CheckedAt(g_InputStates, 0);
  input.ApplyKeyRepeat();
  input.LatchButtons(m_nButtonMask);
  cScene::Run();
}

namespace {

constexpr unsigned kClearColour = 16;

double FadeSpeed() { return static_cast<double>(g_FrameDriver.m_nFadeSpeed); }

}  // namespace

bool FadeInStep() { return DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, FadeSpeed(), BasePalette, 0) != 0; }

void FadeOutToRequestedScene(int ownId) {
  // Nothing below runs until the fade is complete, so the old scene stays current throughout.
  if (!DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, FadeSpeed(), BasePalette, 0)) return;
  DDPalClear(&BackBufferSD, kClearColour);
  g_MenuCursor.Reset();
  g_FrameDriver.m_nPreviousScene = ownId;
  g_FrameDriver.m_nCurrentScene = g_FrameDriver.m_nRequestedScene;
}

int ShownMenuRows(const std::vector<cEdMenuItem>& menu, int* rows, int maxRows) {
  int count = 0;
  for (size_t e = 0; e < menu.size() && count < maxRows; ++e) {
    if (menu[e].m_bShow) rows[count++] = static_cast<int>(e);
  }
  // The array needs room for one row even if maxRows is 0. Menu flags 0, 1, 1 give rows 1 and 2.
  if (count == 0) rows[count++] = 0;
  return count;
}

void ReleaseSceneSurfaces() {
  DDReleaseSurfaceVector(g_SceneSurfaces);
  g_SceneSurfaces.clear();
  g_SceneInfo.clear();
}

DDSURFACEDATA* CreateSceneSurface(int w, int h, int colourKey) {
  // The list is emptied first so that front() below is the new surface; pointers from an earlier
  // call are no longer valid.
  ReleaseSceneSurfaces();
  if (!DDCreateSurfaceInVector(g_SceneSurfaces, g_SceneInfo, w, h, colourKey, 0, 0, 0)) {
    RequestMainWindowClose();
    return nullptr;
  }
  return &g_SceneSurfaces.front();
}
