#include "game/app/FrontEndScene.h"

#include "foundation/CheckedAt.h"
#include "game/graphics/Surface.h"
#include "game/model/GameObjects.h"
#include "game/runtime/InputState.h"

void cFrontEndScene::Run() {
  cInputState& input = CheckedAt(g_InputStates, 0);
  input.ApplyKeyRepeat();
  input.LatchButtons(m_nButtonMask);
  cScene::Run();
}

int ShownMenuRows(const std::vector<cEdMenuItem>& menu, int* rows, int maxRows) {
  int count = 0;
  for (size_t e = 0; e < menu.size() && count < maxRows; ++e) {
    if (menu[e].m_bShow) rows[count++] = static_cast<int>(e);
  }
  if (count == 0) rows[count++] = 0;
  return count;
}

void ReleaseSceneSurfaces() {
  DDReleaseSurfaceVector(g_SceneSurfaces);
  g_SceneSurfaces.clear();
  g_SceneInfo.clear();
}
