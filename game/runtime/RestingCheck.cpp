/*
 * Keeps one reporter, a fault count and a keep-awake switch in a single static state shared by the
 * whole program.
 */
#include "game/runtime/RestingCheck.h"

#include <cstdio>

namespace {

struct cCheckState {
  cRestingCheck::Report report = nullptr;
  size_t faults = 0;
  bool everyoneAwake = false;
};
cCheckState& CheckState() {
  static cCheckState state;
  return state;
}

}  // namespace

// Each installation restarts the count, a null reporter included, so read Faults() first.
void cRestingCheck::Install(Report report) {
  CheckState().report = report;
  CheckState().faults = 0;
}

cRestingCheck::Report cRestingCheck::Installed() { return CheckState().report; }
bool cRestingCheck::Enabled() { return CheckState().report != nullptr; }
void cRestingCheck::KeepEveryoneAwake(bool on) { CheckState().everyoneAwake = on; }
bool cRestingCheck::EveryoneAwake() { return CheckState().everyoneAwake; }

// Counts even with no reporter installed; snprintf cuts the text at 199 characters.
void cRestingCheck::Fault(const char* what, int64_t serial) {
  cCheckState& state = CheckState();
  ++state.faults;
  char text[200];
  std::snprintf(text, sizeof text, "the character of serial %lld: %s", static_cast<long long>(serial), what);
  if (state.report) state.report(text);
}

size_t cRestingCheck::Faults() { return CheckState().faults; }
