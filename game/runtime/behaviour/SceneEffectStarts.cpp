/*
 * Lends out the effect state held inside the character, never null.
 */
#include "game/runtime/behaviour/SceneEffectStarts.h"

#include "game/runtime/objects/Chara.h"
#include "game/runtime/behaviour/PresentationCommands.h"

cEffectState* CharaEffectState(cChara& chara) { return &chara.m_EffectState; }
