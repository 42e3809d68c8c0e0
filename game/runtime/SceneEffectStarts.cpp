#include "game/runtime/SceneEffectStarts.h"

#include "game/runtime/Chara.h"
#include "game/runtime/PresentationCommands.h"

cEffectState* CharaEffectState(cChara& chara) { return &chara.m_EffectState; }

// The scene's own pause loop comes with the play frame; until then a wait ends at once.
int PauseLoop(cStageScene& /*scene*/) { return 1; }
