// Per-pass timers for finding where a frame's time goes. They exist only in a build configured
// with -DTARVIX_PASS_TIMERS=ON (a build of its own, for the benches: docs/performance.md); in every
// other build PASS_TIMER is nothing at all and the programs run exactly the code they ship.
//
//   void cStageScene::Draw(...) {
//     PASS_TIMER("draw: backgrounds");   // from here to the end of the enclosing block
//     ...
//
// A timer adds the time from its line to the end of its block to the pass of that name (a string
// literal); a pass timed inside another is counted in both. A pass that ends before its block
// does is opened and closed by name:
//
//     PASS_TIMER_START(objects, "draw: objects in their Z layers");
//     ...
//     PASS_TIMER_STOP(objects);
//
// A pass run once for each of thousands of objects a frame is timed in parts, where reading the
// timers' clock (QueryPerformanceCounter: tens of nanoseconds under Wine) at every part would weigh
// more than some parts: a run of parts reads the processor's time-stamp counter, a few nanoseconds,
// once a part, and adds the time since the part before (or the run's start) to the part's pass.
// The parts are printed with the passes; their calls are the objects that reached each part.
//
//     for (...) {
//       PASS_PARTS(one);                             // the run's start
//       ...
//       PASS_PART(one, "logic: other characters: flows");    // from the start to here
//       ...
//       PASS_PART(one, "logic: other characters: moves");    // from the part before to here
//
// Used by one thread at a time.
#pragma once

#ifdef TARVIX_PASS_TIMERS

#include <x86intrin.h>

#include <string>
#include <vector>

namespace pass_timers {

class cScope {
 public:
  explicit cScope(const char* name);
  ~cScope() { Stop(); }
  // Ends the pass now (once; the end of the block then adds nothing).
  void Stop();
  cScope(const cScope&) = delete;
  cScope& operator=(const cScope&) = delete;

 private:
  const char* m_pName;
  long long m_nStart;
  bool m_bStopped = false;
};

// The time of each pass since the last call, in the order the passes were first met; the passes
// not met since then have 0 calls. Starts the next count.
struct cPassTime {
  std::string name;
  double ms = 0;
  int calls = 0;
};
std::vector<cPassTime> Take();

// A part of a run (PASS_PART), found by its name once at each place that adds to it.
struct cPart {
  const char* name;
  unsigned long long ticks;
  int calls;
};
cPart& PartNamed(const char* name);

// One object's run of parts.
class cParts {
 public:
  cParts() : m_nLast(__rdtsc()) {}
  void Add(cPart& part) {
    const unsigned long long now = __rdtsc();
    part.ticks += now - m_nLast;
    ++part.calls;
    m_nLast = now;
  }

 private:
  unsigned long long m_nLast;
};

}  // namespace pass_timers

#define PASS_TIMER_JOIN2(a, b) a##b
#define PASS_TIMER_JOIN(a, b) PASS_TIMER_JOIN2(a, b)
#define PASS_TIMER(name) const ::pass_timers::cScope PASS_TIMER_JOIN(passTimer_, __LINE__)(name)
#define PASS_TIMER_START(id, name) ::pass_timers::cScope passTimer_##id(name)
#define PASS_TIMER_STOP(id) passTimer_##id.Stop()
#define PASS_PARTS(id) ::pass_timers::cParts passParts_##id
#define PASS_PART(id, name)                                                         \
  do {                                                                              \
    static ::pass_timers::cPart& passPart_ = ::pass_timers::PartNamed(name);        \
    passParts_##id.Add(passPart_);                                                  \
  } while (0)

#else

#define PASS_TIMER(name) static_cast<void>(0)
#define PASS_TIMER_START(id, name) static_cast<void>(0)
#define PASS_TIMER_STOP(id) static_cast<void>(0)
#define PASS_PARTS(id) static_cast<void>(0)
#define PASS_PART(id, name) static_cast<void>(0)

#endif
