// Where the presentation commands find a character's effect state.
#pragma once

#include "game/runtime/scene/SceneParts.h"

class cChara;

// The effect state of a character.
cEffectState* CharaEffectState(cChara& chara);
