#include "game/app/FrontEndScene.h"

#include "foundation/CheckedAt.h"
#include "game/model/GameObjects.h"
#include "game/runtime/InputState.h"

void cFrontEndScene::Run() {
  cInputState& input = CheckedAt(g_InputStates, 0);
  input.ApplyKeyRepeat();
  input.LatchButtons(m_nButtonMask);
  cScene::Run();
}
