// Animation sequences: frame tables stepped one tick at a time.
//
// A table is a run of frames {pattern, duration in ticks, lock} closed by a terminator whose
// pattern is negative: -1 holds the last frame, -2 starts the table again, -3 goes on with the
// table named by the terminator's second value; any other negative pattern (the end mark -4)
// stays current and is what Step returns from then on. While a locked frame is current, a
// switch of table that is not forced is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct AnimeStep {
  int32_t m_nPattern = 0;
  int32_t m_nDuration = 0;
  int32_t m_bLocked = 0;
};
// One table, its terminator included.
using AnimeStepList = std::vector<AnimeStep>;

// Terminator patterns.
constexpr int32_t kAnimeHold = -1;
constexpr int32_t kAnimeLoop = -2;
constexpr int32_t kAnimeJump = -3;
constexpr int32_t kAnimeEnd = -4;

class cAnime {
 public:
  // Builds the tables from a null-terminated list of static tables, each a run of int32
  // triples (pattern, duration, lock) ending with its terminator triple; null builds nothing.
  void Build(const int32_t* const* tables);
  // Takes prepared tables (each ending with its terminator).
  void Build(const std::vector<AnimeStepList>& tables);
  void Clear();
  // The editor's animation preview: empties the tables, restarts at table 0, frame 0, tick 0,
  // then takes a copy of the given tables.
  void SetTables(const std::vector<AnimeStepList>& tables);

  // Switches to a table from its first frame; 0 when the current frame is locked and force is 0.
  int Set(int table, int force);
  // As Set, but keeps playing (1) when the table is already the current one.
  int Change(int table, int force);
  // One tick; the pattern of the frame after it (0 without tables).
  int Step();
  // `ticks` ticks, as that many Steps leave the animation, in a time bounded by the tables' ticks
  // (past them the animation goes round a cycle, taken once).
  void StepBy(int64_t ticks);
  // The pattern Step would return, the animation left as it is.
  int PeekStep() const;
  int GetPattern() const;

  int Table() const { return m_nTable; }
  int Frame() const { return m_nFrame; }
  int Tick() const { return m_nTick; }
  const std::vector<AnimeStepList>& Tables() const;

 private:
  const AnimeStep& Current() const;
  // Where one tick from the current position leads.
  struct Position {
    int32_t m_nTable, m_nFrame, m_nTick;
  };
  Position Next() const;
  int PatternAt(const Position& at) const;

  // The tables never change once made, so the animations built from equal tables share one copy
  // of them (thousands of characters of a few kinds step through a few tables, which then stay
  // in the cache); null without tables.
  std::shared_ptr<const std::vector<AnimeStepList>> m_pTables;
  int32_t m_nTable = 0;
  int32_t m_nFrame = 0;
  int32_t m_nTick = 0;
};
