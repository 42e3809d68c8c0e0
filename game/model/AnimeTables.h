// The run-time animation tables built once at start-up from the databases: one step list per
// animation record and one per effect record, in the form the animation player steps through.
#pragma once

#include <vector>

#include "foundation/Anime.h"

// Entry i belongs to animation record i / effect record i of g_Database.
extern std::vector<AnimeStepList>& g_AnimeStepLists;
extern std::vector<AnimeStepList>& g_EffectStepLists;

// Per frame a step {pattern, display time x 6 frames, locked}, then the closing step. Animation
// and effect 0 loop (closing step {-2, 0, 1}), have no duration and are locked throughout; the
// others end with {-4, 0, 0}. An animation's steps are locked from its first frame that runs
// a command on; effect steps are never locked.
void BuildAnimeStepLists(std::vector<AnimeStepList>& out);
void BuildEffectStepLists(std::vector<AnimeStepList>& out);

// The play's tables, once at start-up after the databases are read: first the stage's own
// character-effect and screen-effect lists made equal to the database's (PrepareEffectLists: the
// copies the backward templates point into, so these are the lists the play reads), then the
// animation and effect step lists and the effect templates built from them.
void BuildPlayTables();
