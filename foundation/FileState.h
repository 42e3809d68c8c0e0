// What a program knows of a file it reads and later writes back whole (a ranking, the challenge
// progress, a story slot, the options, the editor's settings): what its last load found there, and
// so what a save may do with it. A file that exists and could not be read is never written over as
// if it were empty:
// - while the last load could not read a file that is there (another program holds it, the system
//   refused it), a save writes nothing over it and fails as a save over a held file does
//   (LastSaveFailure: held, else unreadable), whatever the record still holds of an earlier read;
//   the caller reads the file again when it needs it and adds what it has to add to what it reads
//   then;
// - a damaged file (or one of a newer format) is copied beside its name ("<target>.~bad" and eight
//   hex digits, which no start or save removes) by the first save that replaces it, and the report
//   log names both; a save that fails takes its copy away again (the damaged file stays in its
//   place), and one that cannot be copied is not written over;
// - a missing file is new and empty.
#pragma once

#include <string>

#include "foundation/Record.h"

class cFileState {
 public:
  // Loads `record` from `path` (cRecord::Load) and notes what the load found.
  int Load(cRecord& record, const std::string& path);
  const std::string& Path() const { return m_strPath; }
  // The record holds what the file at `path` held at the last load or save that had it whole (or
  // the file was missing then).
  bool Holds(const std::string& path) const { return m_bHolds && path == m_strPath; }
  // After a load that could not read the file, by a caller that kept the record as it was and
  // held before (Holds): the record still holds that content (to be shown), though a save writes
  // nothing until a load reads the file again.
  void KeepEarlier() { m_bHolds = true; }
  // What the last load of Path found (Read after a save).
  ReadOutcome Outcome() const { return m_Outcome; }
  // The last load of Path could not read the file that stands there: a save writes nothing there
  // until a load reads it.
  bool Unread() const { return m_Outcome == ReadOutcome::Unreadable; }
  // Saves `record` to `path` (cRecord::Save). For the path of this state nothing is written while
  // Unread, and a damaged file is copied aside first; any other path is saved as it is. 1 when the
  // file was written whole: the state then holds that path's content.
  int Save(cRecord& record, const std::string& path);
  // Forgets every file: the state of a record that holds none.
  void Reset();

 private:
  // Copies the damaged file at Path aside (its copy's path to `kept`, empty when nothing was
  // copied); false when one is there that cannot be copied.
  bool CopyDamaged(std::string& kept);

  std::string m_strPath;
  ReadOutcome m_Outcome = ReadOutcome::Missing;
  bool m_bHolds = false;  // the record holds what Path held (Holds)
};

// Takes into `into` every registered field (scalars and strings) in which `changed` differs from
// `base`: what a program changed of a record since it stood as `base`, put over a content read
// later. The three are records of one class.
void TakeChangedFields(cRecord& into, cRecord& changed, cRecord& base);
