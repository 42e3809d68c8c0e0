// The ranking of one stage for one play kind: five genres (score, remaining time, clear time,
// remaining HP, remaining SP) of twenty results each, best first. The game holds the ranking of
// the stage being chosen or played in g_RankingTable. The panels that draw a ranking are the
// game program's (game/app/RankingPanel.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/FileState.h"
#include "foundation/Record.h"

struct DDSURFACEDATA;

constexpr int kRankingEntries = 20;
constexpr int kRankingGenreCount = 5;

// One result: used, name, value (the scalar block holds used then value).
class cRankingEntry : public cRecord {
 public:
  int32_t m_bUsed = 0;
  std::string m_strName;
  int32_t m_nValue = 0;

  cRankingEntry();
  void RegisterFields(int version) override;
};

// One genre's list; the descending flag is its only registered field, the entries follow it.
class cRankingGenre : public cRecord {
 public:
  std::vector<cRankingEntry> m_vEntries;
  int32_t m_bDescending = 0;  // 1: larger values first

  // Ascending, twenty cleared entries.
  cRankingGenre();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // The flag cleared; the entries brought to exactly twenty (the first twenty kept).
  void Clear();

  // The place at which a result of `value` would enter: the first empty slot (it takes any
  // value) or the first entry the value beats; an equal value goes after the entries it equals.
  // -1 when it does not enter.
  int FindInsertPos(int value) const;
  // Enters a result at the place FindInsertPos gives now and drops the last entry, so the list
  // keeps its length; a value that does not enter leaves the list as it is.
  void Insert(const std::string& name, int value);
  // The genre panel at (x, y): genre 0-4 chooses the label and the value format; `highlight`
  // is the place marked with the sign, or -1.
  void Draw(DDSURFACEDATA* surface, int x, int y, int genre, int highlight);
};

// One ranking file: no registered fields, the genres follow.
class cRankingTable : public cRecord {
 public:
  std::vector<cRankingGenre> m_vGenres;
  // The ranking file the table was loaded from and what that load found (never written to a file).
  cFileState m_File;

  // Five cleared genres, descending except genre 2 (clear time: smaller first).
  cRankingTable();
  void RegisterFields(int version) override;
  // Files up to version 180 are brought to five genres with genres 3 and 4 descending. A table
  // read with fewer than five genres or a genre with fewer than twenty entries is filled up, so
  // that every genre and place the game shows exists. A file with more genres (from version 181)
  // or places, or a descending or used flag other than 0 and 1, is damaged: no save of this
  // program writes one.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  void Clear();

  // The ranking file of a stage base for a game kind. Loading: 1 when the file was read whole;
  // else (no file, a damaged one, or no ranking path: replays and over-long stage bases) the
  // table is cleared and the result is 0; a file that is there but cannot be read now (another
  // program holds it) leaves a table read from that same file as it was read (else the table is
  // cleared), and the table is not saved over the file until a load reads it (NeedsReading).
  // Saving: 1 when the file was written whole; 0 when there is no ranking path (nothing written),
  // when the table was loaded from the file and could not read it (nothing written), or when the
  // save failed (the old file stays, and the report log says so). A damaged file the table was
  // loaded from is kept aside before the first save that replaces it (cFileState).
  static int LoadForStage(cRankingTable& table, int gameKind, const char* stageBase);
  static int SaveForStage(cRankingTable& table, int gameKind, const char* stageBase);
  // The last load could not read the file: it is read again before a result goes into the table.
  bool NeedsReading() const { return m_File.Outcome() == ReadOutcome::Unreadable; }
  // The genre panel of genre `genre` (cRankingGenre::Draw).
  void Draw(DDSURFACEDATA* surface, int x, int y, int genre, int highlight);
};

// The ranking file of a stage base (which ends with "."): the folder of the game kind (0 story,
// 1 challenge, 2 free), the stage base's file name and "rkg". 0 and nothing written for any
// other kind, a null stage base, or a path that would take 260 characters or more.
int BuildRankingPath(char* path, int gameKind, const char* stageBase);

// One of the game's program-wide objects (GameObjects.cpp).
extern cRankingTable& g_RankingTable;
