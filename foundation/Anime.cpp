/*
 * Steps animations through immutable tables that equal animations share. Both Build functions pass
 * their tables to a process-wide registry, which finds an existing copy by hash and content or
 * stores a new one; each animation then keeps just a pointer and its table, frame and tick. Next
 * works out the position one tick ahead without changing anything: Step stores it, PeekStep reads
 * its pattern, and StepBy repeats Step but skips whole cycles. A mutex guards the registry, while
 * an animation's own position has no lock.
 */
#include "foundation/Anime.h"

#include <algorithm>
#include <mutex>

#include "foundation/CheckedAt.h"

namespace {

using AnimeTables = std::vector<AnimeStepList>;

// Mixes each table's length in before its steps, so the same steps split differently between
// tables give a different sequence to hash.
size_t HashTables(const AnimeTables& tables) {
  size_t h = 1469598103934665603ull;
  auto mix = [&h](int32_t v) { h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull; };
  for (const AnimeStepList& table : tables) {
    mix(static_cast<int32_t>(table.size()));
    for (const AnimeStep& step : table) {
      mix(step.m_nPattern);
      mix(step.m_nDuration);
      mix(step.m_bLocked);
    }
  }
  return h;
}

bool SameTables(const AnimeTables& a, const AnimeTables& b) {
  if (a.size() != b.size()) return false;
  for (size_t t = 0; t < a.size(); ++t) {
    if (a[t].size() != b[t].size()) return false;
    for (size_t i = 0; i < a[t].size(); ++i) {
      const AnimeStep &x = a[t][i], &y = b[t][i];
      if (x.m_nPattern != y.m_nPattern || x.m_nDuration != y.m_nDuration || x.m_bLocked != y.m_bLocked) return false;
    }
  }
  return true;
}

// The tables made so far, with their hashes. Tables no animation holds any more are let go when
// the registry has grown past its bound.
class cTableRegistry {
 public:
  // No tables give null, which is the state Step, GetPattern and the others test for.
  std::shared_ptr<const AnimeTables> Share(const AnimeTables& tables) {
    if (tables.empty()) return nullptr;
    const size_t hash = HashTables(tables);
    const std::lock_guard<std::mutex> lock(m_Mutex);
    // The hash only rules entries out quickly; SameTables decides, since different tables can
    // share a hash.
    for (const Entry& entry : m_Entries)
      if (entry.hash == hash && SameTables(*entry.tables, tables)) return entry.tables;
    // A use count of 1 means that only the registry still holds the tables. With 64 entries of
    // which 40 are in use, 24 are dropped and the bound becomes 80, so the sweep does not run
    // again for each new table.
    if (m_Entries.size() >= m_nBound) {
      m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                     [](const Entry& entry) { return entry.tables.use_count() == 1; }),
                      m_Entries.end());
      m_nBound = std::max(kMinBound, m_Entries.size() * 2);
    }
    m_Entries.push_back(Entry{hash, std::make_shared<const AnimeTables>(tables)});
    return m_Entries.back().tables;
  }

 private:
  static constexpr size_t kMinBound = 64;
  struct Entry {
    size_t hash;
    std::shared_ptr<const AnimeTables> tables;
  };
  std::mutex m_Mutex;
  std::vector<Entry> m_Entries;
  size_t m_nBound = kMinBound;
};

cTableRegistry& Registry() {
  // Left to the process: an animation held by a static object may be destroyed after it.
  static cTableRegistry* const registry = new cTableRegistry;
  return *registry;
}

}  // namespace

// Replaces the tables but leaves the position alone; SetTables is the one that also rewinds.
void cAnime::Build(const int32_t* const* tables) {
  AnimeTables built;
  if (tables) {
    for (; *tables; ++tables) {
      const int32_t* source = *tables;
      // Counts up to the first negative pattern, so a source table without a terminator would be
      // read past its end.
      size_t frames = 0;
      while (source[frames * 3] >= 0) ++frames;
      // The extra entry is the terminator, whose duration field carries the target of a jump.
      AnimeStepList table(frames + 1);
      for (size_t i = 0; i <= frames; ++i) {
        table[i].m_nPattern = source[i * 3];
        table[i].m_nDuration = source[i * 3 + 1];
        // Only the low byte of the lock value counts: 256 is stored as 0, unlocked.
        table[i].m_bLocked = source[i * 3 + 2] & 0xFF;
      }
      built.push_back(std::move(table));
    }
  }
  m_pTables = Registry().Share(built);
}

void cAnime::Build(const std::vector<AnimeStepList>& tables) { m_pTables = Registry().Share(tables); }

void cAnime::Clear() { m_pTables.reset(); }

void cAnime::SetTables(const std::vector<AnimeStepList>& tables) {
  Clear();
  m_nTable = m_nFrame = m_nTick = 0;
  Build(tables);
}

const std::vector<AnimeStepList>& cAnime::Tables() const {
  // Never freed, so the returned reference stays valid even while static objects are being
  // destroyed.
  static const AnimeTables* const none = new AnimeTables;
  return m_pTables ? *m_pTables : *none;
}

const AnimeStep& cAnime::Current() const {
  return CheckedAt(CheckedAt(Tables(), m_nTable), m_nFrame);
}

int cAnime::Set(int table, int force) {
  // Without tables there is no current frame to ask for its lock, so the switch is accepted.
  if (!force && m_pTables && Current().m_bLocked) return 0;
  m_nTable = table;
  m_nFrame = 0;
  m_nTick = 0;
  return 1;
}

int cAnime::Change(int table, int force) {
  // Nothing is rewound here, even with force; Set is the way to restart the current table.
  if (table == m_nTable) return 1;
  return Set(table, force);
}

cAnime::Position cAnime::Next() const {
  Position at{m_nTable, m_nFrame, m_nTick};
  const AnimeStepList& table = CheckedAt(Tables(), m_nTable);
  // An end mark (or a table without frames) stays where it is.
  if (Current().m_nPattern < 0 || m_nFrame + 1 >= static_cast<int>(table.size())) return at;
  // A frame of duration 3 is current at ticks 0, 1 and 2, and the third step leaves it. Durations
  // 0 and 1 both last one step.
  if (++at.m_nTick < Current().m_nDuration) return at;
  at.m_nTick = 0;
  ++at.m_nFrame;
  const AnimeStep& next = CheckedAt(table, at.m_nFrame);
  if (next.m_nPattern == kAnimeJump) {
    // The jump lands on the target's first entry without looking at it; a terminator there is not
    // followed but stays current.
    at = Position{next.m_nDuration, 0, 0};
  } else if (next.m_nPattern == kAnimeLoop) {
    at.m_nFrame = 0;
  } else if (next.m_nPattern == kAnimeHold) {
    // Goes back to the last real frame at tick 0, so its duration runs again and again: with the
    // hold mark at index 2, frame 1 is repeated.
    at.m_nFrame = at.m_nFrame > 0 ? at.m_nFrame - 1 : 0;
  }
  // For any other negative pattern the position is the mark itself, where the test at the top
  // keeps it from then on.
  return at;
}

int cAnime::PatternAt(const Position& at) const {
  return CheckedAt(CheckedAt(Tables(), at.m_nTable), at.m_nFrame).m_nPattern;
}

int cAnime::Step() {
  if (!m_pTables) return 0;
  const Position at = Next();
  m_nTable = at.m_nTable;
  m_nFrame = at.m_nFrame;
  m_nTick = at.m_nTick;
  return GetPattern();
}

void cAnime::StepBy(int64_t ticks) {
  if (!m_pTables || ticks <= 0) return;
  // A position is a frame and a tick within its duration, so the tables hold no more positions
  // than ticks (a frame of no duration counting one): after that many ticks the animation is on
  // the cycle it goes round for ever, which is no longer.
  int64_t positions = 0;
  for (const AnimeStepList& table : *m_pTables)
    for (const AnimeStep& step : table) positions += std::max<int64_t>(step.m_nDuration, 1);
  const int64_t lead = std::min(ticks, positions);
  for (int64_t n = 0; n < lead; ++n) Step();
  ticks -= lead;
  if (ticks == 0) return;
  // Example: a looping table with durations 2 and 3 and a mark of duration 0 counts 6 positions.
  // For 100 ticks, 6 are stepped first and 94 remain; the cycle measures 5 and 94 % 5 = 4, so 15
  // Steps do the work of 100. On an end mark the cycle is 1 and nothing remains.
  const Position start{m_nTable, m_nFrame, m_nTick};
  int64_t cycle = 0;
  do {
    Step();
    ++cycle;
  } while (m_nTable != start.m_nTable || m_nFrame != start.m_nFrame || m_nTick != start.m_nTick);
  for (int64_t n = ticks % cycle; n > 0; --n) Step();
}

int cAnime::PeekStep() const {
  if (!m_pTables) return 0;
  return PatternAt(Next());
}

int cAnime::GetPattern() const {
  if (!m_pTables) return 0;
  return Current().m_nPattern;
}
