// A program's start on a set of files saved as one (foundation/DataFileSet.h: the set's save and
// the layout of its record): what it does with a record that a killed save left (cSetStart).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SaveObstacle.h"

class cSetLock;

// What a start found of a set's save (cSetStart).
enum class InterruptedSet {
  None,        // no record: no save of the set was cut off
  Finished,    // every temporary was whole: every target now holds its new content
  Undone,      // a new content was missing: every target holds its old content again
  Refused,     // the record was damaged, of the earlier layout, or named a file not the set's own or
               // not the one its save made: nothing was followed
  Unresolved,  // the way the save must go could not be gone (a file it needs cannot be read or
               // replaced now, or a content is missing): the files stay as they are
  Busy         // another program still holds the set's lock: nothing was touched
};

// A program's start on a set of files saved as one, before it reads a file of the set: takes the
// set's lock (waiting as long as a commit does), then finishes the replaces of a save that a
// killed program left, as its record tells, or, when a new content named there is missing (its
// temporary not whole and its target not holding it), gives every target its old content back;
// the temporaries and the copies of the old contents that the record names and the record itself
// are then removed (a read-only record too). While no new content is known to be missing the save
// is never undone: a file it needs that cannot be read or replaced now (held open by another
// program with any sharing, delete sharing too, read-only, a folder in a target's place) leaves it
// Unresolved, with nothing touched. Each
// file of the set is judged by its content (the sizes and hashes in the record), not by its name.
// The lock is held until Release (once the start has read the set's files) or the end of the
// object. A record that carries one an earlier start kept: finished, the temporaries beside the
// targets go with it; undone, the kept one is put back in its place and the start goes on with it.
//
// A record may name only the set's own files: the targets given here, exactly as given (each
// directly in the record's folder), and beside each target its temporary and the copy of its old
// content with the names a save gives them ("<target>.~tvx" and eight hex digits). A record that
// is damaged, of the earlier layout, larger than its layout allows (it is not read then), not a
// regular file, not the file its save wrote (its identity differs), or that names anything else
// (a device, a sub-folder, another file), a target that is a link or a device, or a temporary or
// copy that is a link, not a regular file or not the file its save made (its identity differs), is
// refused: nothing it names is touched. Before it touches a file the start makes sure that the way
// it takes can be gone to its end; when it cannot (a target held open, a content missing), the
// files stay as they are.
// A start that finished or undid the save settles it; a start that refused the record, could not
// resolve the save or did not get the lock (Unsettled) removes nothing: the record and every
// temporary beside the set's files stay for a later save of the set, which carries them until
// its replaces are done, or for a later start that can finish it. Every outcome but None is one
// report-log line.
class cSetStart {
 public:
  // `record`: the path of the set's record; `targets`: the paths of the set's `count` files.
  cSetStart(const char* record, const char* const* targets, size_t count);
  ~cSetStart();
  cSetStart(const cSetStart&) = delete;
  cSetStart& operator=(const cSetStart&) = delete;

  InterruptedSet Result() const { return m_Result; }
  // Refused, Unresolved or Busy: the set's files may be a mix of a save's new and old contents,
  // and nothing a save left beside them may be removed at this start.
  bool Unsettled() const {
    return m_Result == InterruptedSet::Refused || m_Result == InterruptedSet::Unresolved ||
           m_Result == InterruptedSet::Busy;
  }
  // Unresolved only because a file the way needs could not be read or replaced now (another
  // program holds it open, it is read-only, or a folder stands in a target's place): a start after
  // that is no longer so can settle the save.
  bool FileInUse() const { return m_bFileInUse; }
  // Unresolved after the start had begun to change the set's files: a replace (or the putting
  // back of a record a save carried) failed on the way. The record stays; a later start tries
  // again.
  bool StoppedPartway() const { return m_bStoppedPartway; }
  // Unresolved with FileInUse or StoppedPartway: the files that kept the start from going its way
  // (a target that cannot be replaced or read now, a temporary or copy that cannot be moved or
  // read, the replace that failed on the way), each once, with what keeps it (FindSaveObstacle;
  // Unreadable for one that cannot be read and shows nothing else).
  const std::vector<cSaveFailure>& Blocking() const { return m_Blocking; }
  // What an unsettled start kept in the set's folder: the record and the temporaries of the save
  // pattern beside the set's files (paths; empty for a settled start).
  const std::vector<std::string>& Kept() const { return m_Kept; }
  // What no save can carry and no start remove in the record's place (a folder, a file larger than
  // a save carries, a file that cannot be a record, a read-only one that is not a record a save
  // wrote), a folder in the place of the set's lock, or a record of a settled save that could not
  // be removed: for the user to take away.
  const std::vector<std::string>& Stuck() const { return m_Stuck; }
  // The start has read the set's files: the lock goes.
  void Release();

 private:
  void Settle(const std::vector<std::string>& targets);

  std::string m_Record;
  std::unique_ptr<cSetLock> m_Lock;
  InterruptedSet m_Result = InterruptedSet::None;
  bool m_bFileInUse = false;
  bool m_bStoppedPartway = false;
  std::vector<cSaveFailure> m_Blocking;
  std::vector<std::string> m_Kept;
  std::vector<std::string> m_Stuck;
};

// A start on the set and its release at once (cSetStart): the outcome.
InterruptedSet FinishInterruptedSet(const char* record, const char* const* targets, size_t count);
