// The project's ten databases: one list of records per database, each stored in a file of its
// own under data\database\. A database number anywhere in the project is a position in one of
// these lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/AnimeRecords.h"
#include "model/EffectRecords.h"
#include "model/KindEffects.h"
#include "model/MediaRecords.h"
#include "model/SwordRecords.h"

// The lists in their fixed order (the order of every load and save).
enum DatabaseList {
  kDbAnimeSet,
  kDbAnime,
  kDbCharaExcBmp,
  kDbSwordType,
  kDbEffect,
  kDbCharaEffect,
  kDbScrEffect,
  kDbPicture,
  kDbSound,
  kDbBgm,
  kDatabaseLists
};

// The list files, relative to the project folder, in list order.
extern const char* const DatabaseFiles[kDatabaseLists];

class cEdDatabase : public cRecord {
 public:
  std::vector<cEdAnimeSet> m_vAnimeSet;
  std::vector<cEdAnime> m_vAnime;
  std::vector<cEdCharaExcBmp> m_vCharaExcBmp;
  std::vector<cEdSwordType> m_vSwordType;
  std::vector<cEdEffect> m_vEffect;
  std::vector<cEdCharaEffect> m_vCharaEffect;  // entry 0: no effect
  std::vector<cEdScrEffect> m_vScrEffect;      // entry 0: no effect
  std::vector<cEdPicture> m_vPicture;
  std::vector<cEdSound> m_vSound;
  std::vector<cEdBgm> m_vBgm;

  cEdDatabase();
  // The entries of a new project: one animation set, "なし" and "アクションA" in Anime, one sword
  // type, two default entries in every other list.
  void SetDefault();
  // No fields of its own: the lists are stored in their files, not in a record body.
  void RegisterFields(int version) override;

  // Loads the ten files in list order. A file that does not open or is damaged is reported in a
  // box naming it and ends the load with 0: the lists before it are loaded, it and the lists
  // after it keep what they held. 1 when all ten loaded.
  int LoadAll();
  // Writes the ten files in list order, each through a temporary file that replaces it only when
  // whole. A file that cannot be written keeps what it held: its path goes to the report log
  // and to `failedPaths`, and the other lists are still written. 1 when all ten were written.
  int SaveAll(std::vector<std::string>* failedPaths = nullptr);

  // Entry 0 of CharaEffect and of ScrEffect stands for no effect: kind 0. A list without entries
  // gets that entry back (a file may store none).
  void FixEffectKinds();
  // Total display time of sword type n: the sum of its positions' times, held at 9999.
  int16_t GetSwordTime(int16_t n);

  // Calls f(list, path) for each list in list order.
  template <class F>
  void ForEachList(F&& f) {
    f(m_vAnimeSet, DatabaseFiles[kDbAnimeSet]);
    f(m_vAnime, DatabaseFiles[kDbAnime]);
    f(m_vCharaExcBmp, DatabaseFiles[kDbCharaExcBmp]);
    f(m_vSwordType, DatabaseFiles[kDbSwordType]);
    f(m_vEffect, DatabaseFiles[kDbEffect]);
    f(m_vCharaEffect, DatabaseFiles[kDbCharaEffect]);
    f(m_vScrEffect, DatabaseFiles[kDbScrEffect]);
    f(m_vPicture, DatabaseFiles[kDbPicture]);
    f(m_vSound, DatabaseFiles[kDbSound]);
    f(m_vBgm, DatabaseFiles[kDbBgm]);
  }
};

// The program's databases.
// Defined by each program among its program-wide objects (editor/app/EditorObjects.cpp,
// game/app/GameObjects.cpp), not by the records.
extern cEdDatabase& g_Database;
