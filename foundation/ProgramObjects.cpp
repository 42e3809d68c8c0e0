/*
 * Forwards build and teardown notices to one optional callback.
 */
#include "foundation/ProgramObjects.h"

namespace {
// Constant-initialised, so it is already valid when objects built before main report.
ProgramObjectTrace s_Trace = nullptr;
}  // namespace

void SetProgramObjectTrace(ProgramObjectTrace trace) { s_Trace = trace; }

void TraceProgramObject(const char* name, bool built) {
  if (s_Trace) s_Trace(name, built);
}
