#include "foundation/PassTimers.h"

#ifdef TARVIX_PASS_TIMERS

#include <windows.h>

#include <cstring>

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

}  // namespace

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
  return times;
}

}  // namespace pass_timers

#endif
