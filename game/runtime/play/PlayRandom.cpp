/*
 * Walks the generator's single state word through its field list.
 */
#include "game/runtime/play/PlayRandom.h"

#include "game/runtime/play/PlayStateHash.h"

void cPlayRandom::Visit(cPlayStateVisitor& visitor) const { VisitFields(visitor, *this); }
