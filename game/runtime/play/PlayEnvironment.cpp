/*
 * Keeps the pointer behind the play's queries of its surroundings, and supplies the default input
 * poll and clock seed.
 */
#include "game/runtime/play/PlayEnvironment.h"

#include <windows.h>
#include <mmsystem.h>

#include "game/runtime/play/InputState.h"

namespace {

cPlayValues s_DefaultValues;
cPlayEnvironment* s_pEnvironment = nullptr;

}  // namespace

cPlayEnvironment& PlayEnvironment() { return s_pEnvironment ? *s_pEnvironment : s_DefaultValues; }

// Only the pointer is kept, so the environment must outlive its installation.
void SetPlayEnvironment(cPlayEnvironment* environment) { s_pEnvironment = environment; }

void cPlayEnvironment::PollInput(std::vector<cInputState>& states) { PollFrameInput(states); }

int32_t cPlayEnvironment::NewAttemptSeed() { return static_cast<int32_t>(timeGetTime()); }
