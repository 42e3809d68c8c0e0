// The play bench's events beside a pile of resting objects on the largest stage: deaths,
// searches for the nearest character and homing shots beside a pile of characters, and a pile of
// items with items summoned beside it (PileBench.cpp).
#pragma once

#include "bench/FlowCommandBench.h"

namespace bench {

class cPlayBench;

// Thirty characters dying every frame beside piles of 0, 25 000, 100 000 resting characters and
// one as large as the stage's bound leaves room for: each pile `frames` frames after a warm-up.
void MeasureDeathsBesidePiles(cPlayBench& play, int frames, const GoalSink& goal);

// Thirty searches for the nearest character every frame beside the same piles.
void MeasureSearchesBesidePiles(cPlayBench& play, int frames, const GoalSink& goal);

// Thirty searches every frame for the first character of a character ID nobody has, beside
// piles of 0 and 100 000.
void MeasureIdSearchesBesidePiles(cPlayBench& play, int frames, const GoalSink& goal);

// Thirty searches for the nearest character every frame that the pile fails: by a character ID
// nobody has beside piles of 0 and 100 000 walkers, and leaving out the block characters beside
// piles of 0 and 100 000 block characters.
void MeasureFilteredSearchesBesidePiles(cPlayBench& play, int frames, const GoalSink& goal);

// Thirty searches every frame for the first character of an ID, leaving out the block characters
// beside a pile of 100 000 block characters of that ID (and none), and the "無敵" 1 ones beside a
// pile of "無敵" 1 characters of that ID; the one each finds stands after the pile.
void MeasureFirstMatchesBesidePiles(cPlayBench& play, int frames, const GoalSink& goal);

// A thousand shots homing on the nearest character beside a pile of 100 000, and across the
// empty stage to the two characters of their faction at its far corners.
void MeasureHomingBesidePile(cPlayBench& play, int frames, const GoalSink& goal);

// A pile of items at the stage's bound; then thirty items summoned every frame beside a pile,
// piling up to that bound and refused at it.
void MeasureItemPiles(cPlayBench& play, int frames, const GoalSink& goal);

// Thirty characters (then items) summoned every frame off the screen with a life time of
// 999.9 s: the frames after 30 and after 3 000.
void MeasureCountdownPiles(cPlayBench& play, int frames, const GoalSink& goal);

// Piles of 10 000 and 100 000 items, and as many characters, whose appearance reads a stage
// variable; 100 000 walkers in one group; 100 000 walkers whose appearance measures their distance
// to the hero or to their target; a stage variable turned every frame beside 100 000 walkers, and
// coins, whose appearance reads it.
void MeasureHolderPiles(cPlayBench& play, int frames, const GoalSink& goal);

// 20 000 giants overlapping their neighbours off the screen, of two factions and of one, with no
// damage off the screen.
void MeasureOverlappingGiants(cPlayBench& play, int frames, const GoalSink& goal);

// 10 000 walkers without flows that act wherever they stand ("全範囲"), each standing on a block
// off the screen, flying still there, and on blocks with the first screen among them.
void MeasureStandingCharas(cPlayBench& play, int frames, const GoalSink& goal);

}  // namespace bench
