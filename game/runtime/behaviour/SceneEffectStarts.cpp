#include "game/runtime/SceneEffectStarts.h"

#include "game/runtime/Chara.h"
#include "game/runtime/PresentationCommands.h"

cEffectState* CharaEffectState(cChara& chara) { return &chara.m_EffectState; }
