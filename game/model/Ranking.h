// The ranking of one stage for one play kind: five genres (score, remaining time, clear time,
// remaining HP, remaining SP) of twenty results each, best first. The game holds the ranking of
// the stage being chosen or played in g_RankingTable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"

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
};

// One ranking file: no registered fields, the genres follow.
class cRankingTable : public cRecord {
 public:
  std::vector<cRankingGenre> m_vGenres;

  // Five cleared genres, descending except genre 2 (clear time: smaller first).
  cRankingTable();
  void RegisterFields(int version) override;
  // Files up to version 180 are brought to five genres with genres 3 and 4 descending. A table
  // read with fewer than five genres or a genre with fewer than twenty entries is filled up, so
  // that every genre and place the game shows exists.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  void Clear();
};

// One of the game's program-wide objects (GameObjects.cpp).
extern cRankingTable& g_RankingTable;
