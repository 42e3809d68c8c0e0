#include "game/runtime/PlayRandom.h"

#include "game/runtime/PlayStateHash.h"

void cPlayRandom::Visit(cPlayStateVisitor& visitor) const { VisitFields(visitor, *this); }
