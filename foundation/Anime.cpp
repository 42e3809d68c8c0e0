#include "foundation/Anime.h"

#include "foundation/CheckedAt.h"

void cAnime::Build(const int32_t* const* tables) {
  m_Tables.clear();
  if (!tables) return;
  for (; *tables; ++tables) {
    const int32_t* source = *tables;
    size_t frames = 0;
    while (source[frames * 3] >= 0) ++frames;
    AnimeStepList table(frames + 1);
    for (size_t i = 0; i <= frames; ++i) {
      table[i].m_nPattern = source[i * 3];
      table[i].m_nDuration = source[i * 3 + 1];
      table[i].m_bLocked = source[i * 3 + 2] & 0xFF;
    }
    m_Tables.push_back(std::move(table));
  }
}

void cAnime::Build(const std::vector<AnimeStepList>& tables) { m_Tables = tables; }

void cAnime::Clear() { m_Tables.clear(); }

void cAnime::SetTables(const std::vector<AnimeStepList>& tables) {
  Clear();
  m_nTable = m_nFrame = m_nTick = 0;
  m_Tables = tables;
}

const AnimeStep& cAnime::Current() const {
  return CheckedAt(CheckedAt(m_Tables, m_nTable), m_nFrame);
}

int cAnime::Set(int table, int force) {
  if (!force && !m_Tables.empty() && Current().m_bLocked) return 0;
  m_nTable = table;
  m_nFrame = 0;
  m_nTick = 0;
  return 1;
}

int cAnime::Change(int table, int force) {
  if (table == m_nTable) return 1;
  return Set(table, force);
}

cAnime::Position cAnime::Next() const {
  Position at{m_nTable, m_nFrame, m_nTick};
  const AnimeStepList& table = CheckedAt(m_Tables, m_nTable);
  // An end mark (or a table without frames) stays where it is.
  if (Current().m_nPattern < 0 || m_nFrame + 1 >= static_cast<int>(table.size())) return at;
  if (++at.m_nTick < Current().m_nDuration) return at;
  at.m_nTick = 0;
  ++at.m_nFrame;
  const AnimeStep& next = CheckedAt(table, at.m_nFrame);
  if (next.m_nPattern == kAnimeJump) {
    at = Position{next.m_nDuration, 0, 0};
  } else if (next.m_nPattern == kAnimeLoop) {
    at.m_nFrame = 0;
  } else if (next.m_nPattern == kAnimeHold) {
    at.m_nFrame = at.m_nFrame > 0 ? at.m_nFrame - 1 : 0;
  }
  return at;
}

int cAnime::PatternAt(const Position& at) const {
  return CheckedAt(CheckedAt(m_Tables, at.m_nTable), at.m_nFrame).m_nPattern;
}

int cAnime::Step() {
  if (m_Tables.empty()) return 0;
  const Position at = Next();
  m_nTable = at.m_nTable;
  m_nFrame = at.m_nFrame;
  m_nTick = at.m_nTick;
  return GetPattern();
}

int cAnime::PeekStep() const {
  if (m_Tables.empty()) return 0;
  return PatternAt(Next());
}

int cAnime::GetPattern() const {
  if (m_Tables.empty()) return 0;
  return Current().m_nPattern;
}
