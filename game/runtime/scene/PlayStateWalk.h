// The walk of the whole play state (PlayStateHash.h): the play's generator, the input states, the
// stage scene with its play and every object it holds, and the play's values of the player's
// state.
#pragma once

#include <cstdint>

#include "game/runtime/play/PlayStateHash.h"

// Every part of the play state, in a fixed order.
void VisitPlayState(cPlayStateVisitor& visitor);

uint64_t HashPlayState();

cPlayStateDump DumpPlayState();
