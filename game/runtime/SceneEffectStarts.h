// Where the presentation commands find a character's effect state, and the scene's pause loop
// that their waits run (until the scene's own pause state is built, a wait ends at once).
#pragma once

#include "game/runtime/SceneParts.h"

class cChara;

// The effect state of a character.
cEffectState* CharaEffectState(cChara& chara);
