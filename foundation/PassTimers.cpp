#include "foundation/PassTimers.h"

#ifdef TARVIX_PASS_TIMERS

#include <windows.h>

#include <cstring>
#include <deque>

namespace pass_timers {
namespace {

struct cPass {
  const char* name;
  long long ticks;
  int calls;
};

// Few passes: a list searched by name (the same text in two places is one pass).
std::vector<cPass>& Passes() {
  static std::vector<cPass> passes;
  return passes;
}

long long Ticks() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

// The parts, each in one place for as long as the program runs (PASS_PART keeps a reference).
std::deque<cPart>& Parts() {
  static std::deque<cPart> parts;
  return parts;
}

// The time-stamp counter and the timers' clock when the first part was named: the counter's rate
// is taken over the whole span from there.
struct cCalibration {
  unsigned long long counter = 0;
  long long ticks = 0;
};
cCalibration& Calibration() {
  static cCalibration at;
  return at;
}

}  // namespace

cPart& PartNamed(const char* name) {
  std::deque<cPart>& parts = Parts();
  if (parts.empty()) Calibration() = cCalibration{__rdtsc(), Ticks()};
  for (cPart& p : parts)
    if (strcmp(p.name, name) == 0) return p;
  parts.push_back({name, 0, 0});
  return parts.back();
}

cScope::cScope(const char* name) : m_pName(name), m_nStart(Ticks()) {}

void cScope::Stop() {
  if (m_bStopped) return;
  m_bStopped = true;
  const long long elapsed = Ticks() - m_nStart;
  for (cPass& p : Passes()) {
    if (p.name != m_pName && strcmp(p.name, m_pName) != 0) continue;
    p.ticks += elapsed;
    ++p.calls;
    return;
  }
  Passes().push_back({m_pName, elapsed, 1});
}

std::vector<cPassTime> Take() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<cPassTime> times;
  for (cPass& p : Passes()) {
    times.push_back({p.name, static_cast<double>(p.ticks) * 1000.0 / static_cast<double>(frequency.QuadPart), p.calls});
    p.ticks = 0;
    p.calls = 0;
  }
  const cCalibration& at = Calibration();
  const double seconds = static_cast<double>(Ticks() - at.ticks) / static_cast<double>(frequency.QuadPart);
  const double perMs = seconds > 0 ? static_cast<double>(__rdtsc() - at.counter) / seconds / 1000.0 : 0;
  for (cPart& p : Parts()) {
    times.push_back({p.name, perMs > 0 ? static_cast<double>(p.ticks) / perMs : 0, p.calls});
    p.ticks = 0;
    p.calls = 0;
  }
  return times;
}

}  // namespace pass_timers

#endif
