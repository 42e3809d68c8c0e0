// Where the presentation commands find a character's effect state.
#pragma once

#include "game/model/EffectState.h"

class cChara;

// The effect state of a character.
cEffectState* CharaEffectState(cChara& chara);
