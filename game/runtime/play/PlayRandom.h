// The play's one random generator. Every random draw of a play (status value sources, the
// code's rand(a, b), firing spread, hit-spark jitter) takes from it on the thread that runs the
// play, and the stage set-up seeds it once per attempt (a replay with its recorded seed), so an
// attempt replays exactly. It is the C library's formula, kept apart from the C library's own
// generator so that nothing else in the program can disturb the sequence.
#pragma once

#include <cstdint>

#include "game/runtime/play/PlayFields.h"

class cPlayStateVisitor;

class cPlayRandom {
 public:
  static constexpr int kMax = 32767;

  void Seed(uint32_t seed) { m_nState = seed; }
  // The next value, 0 to 32767: state = state x 214013 + 2531011, bits 16-30 of the state.
  int Next() {
    m_nState = m_nState * 214013u + 2531011u;
    return static_cast<int>((m_nState >> 16) & 0x7fff);
  }
  uint32_t State() const { return m_nState; }
  void Visit(cPlayStateVisitor& visitor) const;

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_nState", &cPlayRandom::m_nState);
  }

 private:
  uint32_t m_nState = 1;
};

extern cPlayRandom& g_PlayRandom;

// The play's generator as it was when this was made, put back when it goes: a look at what the
// play would draw (the drawing asks the blocks' conditions as the advance after it will) leaves
// the sequence to the play.
class cPlayRandomKeep {
 public:
  cPlayRandomKeep() : m_nState(g_PlayRandom.State()) {}
  ~cPlayRandomKeep() { g_PlayRandom.Seed(m_nState); }
  cPlayRandomKeep(const cPlayRandomKeep&) = delete;
  cPlayRandomKeep& operator=(const cPlayRandomKeep&) = delete;

 private:
  uint32_t m_nState;
};
