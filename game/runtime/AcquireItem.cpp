#include "game/runtime/AcquireItem.h"

// Items are taken once the item objects and their commands exist; until then taking one does
// nothing.
int AcquirePaletteItem(int /*source*/, int /*index*/, cChara& /*chara*/) { return 0; }
