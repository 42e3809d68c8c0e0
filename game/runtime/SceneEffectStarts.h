// Where the presentation commands start the effects of a character and of the screen and the
// screen colour. The effect states, their renderers and the colour change come with their own
// parts of the runtime; until then the starts here only record what was asked for.
#pragma once

#include "game/runtime/SceneParts.h"

class cChara;

// The effect state of a character, null while characters carry none.
cEffectState* CharaEffectState(cChara& chara);
