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
// Used by one thread at a time.
#pragma once

#ifdef TARVIX_PASS_TIMERS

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

}  // namespace pass_timers

#define PASS_TIMER_JOIN2(a, b) a##b
#define PASS_TIMER_JOIN(a, b) PASS_TIMER_JOIN2(a, b)
#define PASS_TIMER(name) const ::pass_timers::cScope PASS_TIMER_JOIN(passTimer_, __LINE__)(name)
#define PASS_TIMER_START(id, name) ::pass_timers::cScope passTimer_##id(name)
#define PASS_TIMER_STOP(id) passTimer_##id.Stop()

#else

#define PASS_TIMER(name) static_cast<void>(0)
#define PASS_TIMER_START(id, name) static_cast<void>(0)
#define PASS_TIMER_STOP(id) static_cast<void>(0)

#endif
