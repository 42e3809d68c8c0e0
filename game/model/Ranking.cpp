/*
 * Keeps a stage's rankings as nested records: a table of genres, each a sorted list of results.
 * Reading and writing go down this nesting in the same order, and reading also brings older or
 * shorter files to the full shape. LoadForStage and SaveForStage tie a table to the file that
 * BuildRankingPath names, and the table's m_File remembers how the last load went.
 */
#include "game/model/Ranking.h"

#include <cstring>

#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "model/ProjectPaths.h"

namespace {

constexpr int kOldRankingVersion = 180;  // files up to it hold three genres, all ascending
// Indexed by genre; only genre 2, the clear time, ranks smaller values first.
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
  // Entries already present keep their content. The table's Clear gets empty ones by assigning new
  // genres.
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

// Collects the genres in a local list that replaces m_vGenres only at the end, once it has been
// checked and filled up.
void cRankingTable::Read(FILE* f) {
  cRecord::Read(f);
  std::vector<cRankingGenre> genres;
  if (!ReadRecords(f, genres)) return;
  const bool old = g_nFileVersion <= kOldRankingVersion;
  // What no save of this program writes: more genres or places than a ranking has, flags other
  // than 0 and 1.
  if (!old) CheckDataFileRange(f, "genre count", static_cast<int64_t>(genres.size()), 0, kRankingGenreCount);
  for (const cRankingGenre& genre : genres) {
    CheckDataFileRange(f, "place count", static_cast<int64_t>(genre.m_vEntries.size()), 0, kRankingEntries);
    CheckDataFileRange(f, "descending flag", genre.m_bDescending, 0, 1);
    for (const cRankingEntry& entry : genre.m_vEntries) CheckDataFileRange(f, "used flag", entry.m_bUsed, 0, 1);
  }
  if (!CheckTopRecordEnd(f, this)) return;
  if (old && genres.size() > kRankingGenreCount) genres.resize(kRankingGenreCount);
  while (genres.size() < kRankingGenreCount) {
    genres.emplace_back();
    // The index is that of the genre just added: when the fourth is appended, size() - 1 is 3.
    if (!old) genres.back().m_bDescending = kGenreDescending[genres.size() - 1];
  }
  // Both places exist by now, since the loop above has filled the list to five.
  if (old) genres[3].m_bDescending = genres[4].m_bDescending = 1;
  for (auto& genre : genres)
    if (genre.m_vEntries.size() < kRankingEntries) genre.m_vEntries.resize(kRankingEntries);
  m_vGenres.swap(genres);
}

void cRankingTable::Write(FILE* f) {
  cRecord::Write(f);
  WriteRecords(f, m_vGenres);
}

// Relies on used entries being sorted and standing before the empty ones. In a descending list of
// 500, 300, 300 and then empty slots, 400 gets place 1 and another 300 gets place 3, because equal
// values do not beat each other.
int cRankingGenre::FindInsertPos(int value) const {
  for (size_t i = 0; i < m_vEntries.size(); ++i) {
    const cRankingEntry& entry = m_vEntries[i];
    if (!entry.m_bUsed) return static_cast<int>(i);
    if (m_bDescending ? value > entry.m_nValue : value < entry.m_nValue) return static_cast<int>(i);
  }
  return -1;
}

void cRankingGenre::Insert(const std::string& name, int value) {
  const int pos = FindInsertPos(value);
  cRankingEntry entry;
  entry.m_bUsed = 1;
  entry.m_strName = name;
  entry.m_nValue = value;
  if (!m_vEntries.empty() && pos >= 0 && static_cast<size_t>(pos) < m_vEntries.size())
    m_vEntries.insert(m_vEntries.begin() + pos, entry);
  else
    m_vEntries.push_back(entry);
  // When the value does not enter, it was appended last and is removed again here. One entry has
  // always just been added, so the list is never empty at this point.
  m_vEntries.pop_back();
}

int BuildRankingPath(char* path, int gameKind, const char* stageBase) {
  if (gameKind < 0 || gameKind > 2 || !stageBase) return 0;
  // Checked before the copy so that the name fits whole, with its terminator.
  if (std::strlen(stageBase) >= kPathSize) return 0;
  char name[kPathSize];
  CopyInto(name, sizeof name, stageBase);
  PathToFileName(name);
  // The path table must hold the story, challenge and free folders next to each other in this
  // order.
  const char* folder = g_PathTable[kPathRankingStory + gameKind];
  const char* kind = g_astrFileKinds[kKindRanking];
  if (std::strlen(folder) + std::strlen(name) + std::strlen(kind) >= kPathSize) return 0;
  FormatInto(path, kPathSize, "%s%s%s", folder, name, kind);
  return 1;
}

int cRankingTable::LoadForStage(cRankingTable& table, int gameKind, const char* stageBase) {
  char path[kPathSize];
  if (!BuildRankingPath(path, gameKind, stageBase)) {
    table.m_File.Reset();
    table.Clear();
    return 0;
  }
  // A damaged file may have left part of its content in the table: only a whole read counts.
  const bool held = table.m_File.Holds(path);
  cRankingTable read;
  if (table.m_File.Load(read, path)) {
    // Only the genres are exchanged; the file state stays with the caller's table.
    table.m_vGenres.swap(read.m_vGenres);
    return 1;
  }
  // A table read from this file before still shows what it held.
  if (held && table.m_File.Outcome() == ReadOutcome::Unreadable) {
    table.m_File.KeepEarlier();
    return 0;
  }
  table.Clear();
  return 0;
}

// A missing ranking path returns 0 without a log line; only a save that was tried and did not
// succeed is reported.
int cRankingTable::SaveForStage(cRankingTable& table, int gameKind, const char* stageBase) {
  char path[kPathSize];
  if (!BuildRankingPath(path, gameKind, stageBase)) return 0;
  if (table.m_File.Save(table, path)) return 1;
  ReportLog("Ranking file %s not saved", path);
  return 0;
}
