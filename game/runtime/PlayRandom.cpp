/*
 * Hands the random generator's state to a visitor as one integer.
 */
#include "game/runtime/PlayRandom.h"

#include "game/runtime/PlayStateHash.h"

void cPlayRandom::Visit(cPlayStateVisitor& visitor) const { visitor.Int("state", m_nState); }
