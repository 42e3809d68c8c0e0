// Program-wide state of the game program.
#pragma once

// g_bLaunchedByEditor: 1 when the editor's test play started the game (it shows its window with
// SW_SHOW); the records read it, so it lives with them.
#include "editor/model/BuildFlavour.h"
