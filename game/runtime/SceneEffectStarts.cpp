#include "game/runtime/SceneEffectStarts.h"

#include "editor/model/Command.h"
#include "foundation/CheckedAt.h"
#include "game/runtime/PresentationCommands.h"

cEffectState* CharaEffectState(cChara& /*chara*/) { return nullptr; }

void cEffectState::StartChara(int n, int mode, int /*loop*/) {
  m_nEffect = n;
  m_nValue = mode;
  m_nStep = 0;
}

void cEffectState::StartScreen(int n, int mode, int /*loop*/) {
  m_nEffect = n;
  m_nValue = mode;
  m_nStep = 0;
}

void cScreenColour::Start(const cEdCommand& command) {
  const std::vector<int32_t>& p = command.m_vnParam;
  m_byR = static_cast<uint8_t>(CheckedAt(p, 0));
  m_byG = static_cast<uint8_t>(CheckedAt(p, 1));
  m_byB = static_cast<uint8_t>(CheckedAt(p, 2));
  m_nPercent = CheckedAt(p, 3);
  m_bRestore = CheckedAt(p, 4);
  m_nFrames = CheckedAt(p, 5) * 6;
  m_bFlash = CheckedAt(p, 6);
  m_nFlashCount = CheckedAt(p, 7);
  m_bActive = 1;
  m_nCounter = 0;
}

// The scene's own pause loop comes with the play frame; until then a wait ends at once.
int PauseLoop(cStageScene& /*scene*/) { return 1; }
