// The project's ten databases: one list of records per database, each stored in a file of its
// own under data\database\. A database number anywhere in the project is a position in one of
// these lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFileSet.h"
#include "foundation/Record.h"
#include "foundation/SetStart.h"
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
// The record of a save of the ten files, there only while the save replaces them
// (cDataFileSet): "data\database\Database.~set".
extern const char kDatabaseSaveRecord[];
// The folder of the ten files and of their record: "data\database".
extern const char kDatabaseFolder[];

// At each program's start, before any file of data\database\ is read, a cSetStart on the ten
// files (made by MakeDatabaseStart and kept until the databases are read): it finishes a save of
// the ten files that a killed program left half done, or, when one of its new contents is
// missing, gives every file its old content back (never while every new content is there). A
// record naming anything but the ten files and the temporaries its save made is refused, and a
// start that cannot settle the save removes nothing there.
std::unique_ptr<cSetStart> MakeDatabaseStart();
// What an unsettled start has to tell (empty for a settled one): that the databases may be a mix
// of a save's old and new contents, why (the files that kept the start from settling it, each with
// what keeps it: cSetStart::Blocking), what the user can safely do (close the program that holds
// a file, take off a read-only attribute or a folder, and start again, where that would settle the
// save or, after a start that stopped partway, try it again; when the databases `loaded`, a save
// of them keeps what is loaded and ends the mix: in the game's build, a save in the editor; a
// program whose databases did not load ends, and its box offers no save), and what was kept in
// data\database\; and what no save or start removes there, for the user to take away (named
// once: when a save cannot go past it, the box says so and, when the databases loaded, that the
// save ends the mix once it is taken away). A start that found the set's lock held by another
// program: only that, and to start again once that program is done.
std::string DatabaseStartText(const cSetStart& start, bool loaded = true);
// The databases at a program's start: the database start (MakeDatabaseStart), with the editor
// (`sweep`) the temporaries that earlier saves left in data\database\ removed when it settled the
// set, the ten files read (cEdDatabase::LoadAll into g_Database), and the set's lock let go before
// any box. Then the boxes: when the files loaded, the start's text (DatabaseStartText) in a box
// "データベース" when it has one; when one failed, the loader's box naming it, except after a
// start that has something to tell: then one box says both (the start's text without the save,
// which the program that ends here cannot make) and ends with `failureText`, the
// program's own words for a start that cannot go on, and `failureShown` is set (the caller shows
// no box of its own). A start that found the set's lock held by another program (which may be
// saving the files) reads none of them: its text alone is an error box, `failureShown` and
// `busy` are set, and the result is 0. 1 when the ten files loaded.
int LoadDatabasesAtStart(bool sweep, const char* failureText, bool* failureShown, bool* busy = nullptr);

// What a database save that failed has to tell (cEdDatabase::SaveAll).
struct cDatabaseSaveFailure {
  // Every list file not saved, in list order (the record's or the lock's path last when that
  // could not be written).
  std::vector<std::string> failed;
  // Those of them that could not be replaced then: another program held them open, or they were
  // read-only or folders.
  std::vector<std::string> unreplaceable;
  // Each of `failed`, in its order, with what kept it from being saved (cDataFileSet::Failures).
  std::vector<cSaveFailure> causes;
  // Where the old content of a file replaced before the failure stays, when it could not be put back.
  std::vector<std::string> kept;
  // The files that had no content before the save (none there, or an empty file), replaced before
  // the failure, that could not be removed again: they hold the new content. Each with what kept it
  // (cDataFileSet::Unremoved).
  std::vector<cSaveFailure> unremoved;
  // What stands in the place of the set's record or lock and no save can go past, for the user to
  // take away (nothing was written).
  std::vector<std::string> stuck;
  // Another program held the set's lock for as long as a save waits (nothing was written).
  bool otherSaving = false;
};
// The box of a failed database save: that another program is using the databases; or what to
// take away by hand; or that the databases were not saved and every file is as it was before the
// save (but those whose old content could not be put back, and those that had none and could not
// be removed again), every file not saved with what kept it (held open, read-only, a folder in its
// place, no room on the disk, its permissions), what the user can do before saving again, where
// old contents that could not be put back stay, and which files that had none hold the new
// content, with what kept each from being removed.
std::string DatabaseSaveFailureText(const cDatabaseSaveFailure& failure);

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

  // Loads the ten files in list order, each into a copy of its list; the lists are taken over
  // together once all ten were read whole. A file that does not open or is damaged (newer than
  // the program included) is reported in a box naming it and ends the load with 0: every list
  // keeps what it held. 1 when all ten loaded. With `failedPath` no box is shown: the path of the
  // file that failed goes there, for the caller to say.
  int LoadAll(std::string* failedPath = nullptr);
  // Writes the ten files as one set: each to a temporary file first, and the files are replaced
  // only when all ten temporaries are whole (cDataFileSet), with the set's record
  // (kDatabaseSaveRecord) written before the first replace and removed after the last, so that
  // a save cut off by a kill is finished or undone at the next start. When one cannot be
  // written, every file keeps what it held: every path that failed goes to the report log and to
  // `failure` (those that could not be replaced, held open by another program, read-only or
  // folders, are named before anything is written). A file whose old content could not be put
  // back holds the new one, and the copy that keeps the old content goes to the report log and to
  // `failure`; so does a file that had no content before the save and could not be removed again.
  // When another program held the set's lock for as long as a save waits (it was using the
  // databases), nothing was written and `failure` says so (no path failed). When what stands in
  // the place of the set's record or lock is no record a save can carry (cDataFileSet::Stuck),
  // nothing was written and its path goes to `failure`, for the user to take away. 1 when all ten
  // were written.
  int SaveAll(cDatabaseSaveFailure* failure = nullptr);

  // Entry 0 of CharaEffect and of ScrEffect stands for no effect: kind 0. A list without entries
  // gets that entry back (a file may store none).
  void FixEffectKinds();
  // Total display time of sword type n: the sum of its positions' times, held at 9999.
  int16_t GetSwordTime(int16_t n);

  // Calls f(list, path) for each list in list order.
  template <class F>
  void ForEachList(F&& f) {
    ForEachMember([&](auto member, const char* path) { f(this->*member, path); });
  }

 private:
  // Calls f(pointer to the list member, path) for each list in list order.
  template <class F>
  static void ForEachMember(F&& f) {
    f(&cEdDatabase::m_vAnimeSet, DatabaseFiles[kDbAnimeSet]);
    f(&cEdDatabase::m_vAnime, DatabaseFiles[kDbAnime]);
    f(&cEdDatabase::m_vCharaExcBmp, DatabaseFiles[kDbCharaExcBmp]);
    f(&cEdDatabase::m_vSwordType, DatabaseFiles[kDbSwordType]);
    f(&cEdDatabase::m_vEffect, DatabaseFiles[kDbEffect]);
    f(&cEdDatabase::m_vCharaEffect, DatabaseFiles[kDbCharaEffect]);
    f(&cEdDatabase::m_vScrEffect, DatabaseFiles[kDbScrEffect]);
    f(&cEdDatabase::m_vPicture, DatabaseFiles[kDbPicture]);
    f(&cEdDatabase::m_vSound, DatabaseFiles[kDbSound]);
    f(&cEdDatabase::m_vBgm, DatabaseFiles[kDbBgm]);
  }
};

// The program's databases.
// Defined by each program among its program-wide objects (editor/app/EditorObjects.cpp,
// game/app/GameObjects.cpp), not by the records.
extern cEdDatabase& g_Database;
