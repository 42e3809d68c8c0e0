// Which program the record classes are compiled into. The game's build reads with a few rules
// of its own; code asks `kGameBuild` (with `if constexpr`, so both branches stay compiled).
#pragma once

#ifdef TARVIX_GAME_BUILD
constexpr bool kGameBuild = true;
#else
constexpr bool kGameBuild = false;
#endif


// The game: 1 when it was started by the editor's test play (its window shown with SW_SHOW), set
// at start-up. Flows marked for test plays only are kept only then.
extern int g_bLaunchedByEditor;
