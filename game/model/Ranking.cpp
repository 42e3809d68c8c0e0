#include "game/model/Ranking.h"

namespace {

constexpr int kOldRankingVersion = 180;  // files up to it hold three genres, all ascending
constexpr int32_t kGenreDescending[kRankingGenreCount] = {1, 1, 0, 1, 1};

}  // namespace

cRankingEntry::cRankingEntry() {
  RegisterFields(kRecordVersion);
  cRecord::Clear();
}

void cRankingEntry::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_bUsed);
  RegString(&m_strName);
  RegInt(&m_nValue);
}

cRankingGenre::cRankingGenre() {
  RegisterFields(kRecordVersion);
  Clear();
}

void cRankingGenre::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_bDescending);
}

void cRankingGenre::Clear() {
  cRecord::Clear();
  m_vEntries.resize(kRankingEntries);
}

void cRankingGenre::Read(FILE* f) {
  cRecord::Read(f);
  ReadRecords(f, m_vEntries);
}

void cRankingGenre::Write(FILE* f) {
  cRecord::Write(f);
  WriteRecords(f, m_vEntries);
}

cRankingTable::cRankingTable() {
  RegisterFields(kRecordVersion);
  Clear();
}

void cRankingTable::RegisterFields(int) { ClearFieldList(); }

void cRankingTable::Clear() {
  cRecord::Clear();
  m_vGenres.assign(kRankingGenreCount, cRankingGenre());
  for (int i = 0; i < kRankingGenreCount; ++i) m_vGenres[static_cast<size_t>(i)].m_bDescending = kGenreDescending[i];
}

void cRankingTable::Read(FILE* f) {
  cRecord::Read(f);
  std::vector<cRankingGenre> genres;
  if (!ReadRecords(f, genres)) return;
  const bool old = g_nFileVersion <= kOldRankingVersion;
  if (old && genres.size() > kRankingGenreCount) genres.resize(kRankingGenreCount);
  while (genres.size() < kRankingGenreCount) {
    genres.emplace_back();
    if (!old) genres.back().m_bDescending = kGenreDescending[genres.size() - 1];
  }
  if (old) genres[3].m_bDescending = genres[4].m_bDescending = 1;
  for (auto& genre : genres)
    if (genre.m_vEntries.size() < kRankingEntries) genre.m_vEntries.resize(kRankingEntries);
  m_vGenres.swap(genres);
}

void cRankingTable::Write(FILE* f) {
  cRecord::Write(f);
  WriteRecords(f, m_vGenres);
}
