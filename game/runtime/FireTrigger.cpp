#include "game/runtime/FireTrigger.h"

// The flows start once the flow runner exists; until then a trigger starts nothing.
void FireTrigger(cChara& /*chara*/, int /*trigger*/) {}
