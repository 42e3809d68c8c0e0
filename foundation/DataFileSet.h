// Several data files saved as one (the ten database lists), the record of such a save, and what a
// program's start does with a record that a killed save left. The save is here (cDataFileSet),
// with the record's layout; the start is in foundation/SetStart.h (cSetStart), the lock in
// foundation/SetLock.h (cSetLock), and the record's reading and writing in foundation/SetRecord.h.
//
// Every target's new content goes to its own temporary first (OpenDataFileWrite's pattern), and
// Commit replaces the targets only when every temporary is whole and no target is one that cannot
// be replaced now (each such is named before anything is written: read-only, a folder, or open in
// another program whatever it shares, for the system renames over no file open elsewhere). A target whose replace fails
// all the same has the targets replaced before it put back (or removed, those that had no old
// content), so a failed set leaves every old file; a target that can be neither put back nor
// removed keeps the new content and is named.
// The temporaries of a set not committed are removed when it ends.
//
// Across a kill as well the set is all or nothing: once every temporary is whole and flushed and
// the old contents are copied aside, a record of the set (its targets, temporaries and copies with
// the size and hash of each new and old content) is written, flushed and renamed into place before
// the first replace, and removed after the last replace (or after a failed set was rolled back).
// A start that finds the record finishes the replaces, or, when a new content is missing (its
// temporary not whole, and its target not holding it), puts the old contents back (cSetStart).
// While every new content is there a start never puts the old ones back: when a file it needs
// cannot be replaced now, it leaves the set as it is and keeps the record.
//
// An empty file at the record's name or at a target's is what a removal cut short between its two
// steps leaves (RemoveName: an empty file renamed over the name, then removed); no save writes an
// empty record or an empty file of a set, so a save and a start take it as nothing there (a start
// removes one at the record's name, and one at a target that did not exist when it undoes). An
// empty record is nothing only while no temporary of a save stands beside the targets: beside them
// it may be what a crash left of a record whose bytes never reached the disk, so a start refuses
// it (Refused: everything kept) and a save carries it as it carries a kept record.
//
// A record that a start kept (it could not settle the save it tells of: refused, unresolved, or
// the lock taken) may be all that can still mend the set. A save never removes it, nor a file
// beside the targets, before its own replaces have all gone through: it carries the bytes of what
// stands in the record's place inside its own record, and puts them back there when it fails. It
// carries only what can be a record (a file whose bytes start with a record's tag); anything else
// there (a folder, any other file, which under Wine may be a link of the host to a file elsewhere)
// it neither reads nor changes: the save fails and names it for the user to take away. Once
// its replaces are done the set holds the save's contents, whatever the kept record told, and the
// save removes the temporaries that earlier saves left beside the targets. A start that finds a
// record carrying a kept one finishes the save and so ends the kept one too, or undoes it, puts the
// kept one back in place and goes on with it as with any record.
//
// A record may only be followed with the files its save made: it holds the identity (volume serial
// and file index) of each temporary and copy its save wrote, and of its own file, and a start
// refuses a record when one of them is another file (a link that leads elsewhere, a copy put in
// its place).
//
// The lock: a commit holds it from before it copies the old contents aside until the record is
// gone; a start takes it before it looks for the record and holds it until it has read the set's
// files: a start never works on, nor reads, a set that another program is saving. It is a handle
// that shares nothing on a lock file beside the record (the record's name with the extension
// ".~lck"), so every spelling of the folder (capitals, a short 8.3 name, another drive letter for
// it) reaches the one lock. What stands at that name is only opened for reading and held (a file a
// killed program left, a read-only one, or what a link there leads to), or a new file is made
// there when nothing is; nothing is written through it, and when the lock goes the name is removed
// as a name (a link, never what it leads to). A folder at that name blocks the lock: a save fails
// at once, and a start goes on without the lock; both name it for the user to take away.
//
// The record's layout (little-endian; a string is stored as the record files store them: u32
// length+1, then the text and a zero byte; an empty one is u32 1 alone, u32 0 is read as empty
// too; each under 260 bytes; an identity is u32 volume serial and u64 file index):
//   4 bytes "TSE2"; the identity of the record's own file;
//   u32 count of files (1 to 64), then for each file in the set's order: three strings, the
//   target, its temporary and the copy of its old content (empty when the target did not exist);
//   the identity of the temporary and of the copy (0 and 0 without a copy); u64 size and u64 hash
//   of the new content, u64 size and u64 hash of the old content (0 and 0 without a copy);
//   u32 what the save found in the record's place: 0 nothing; 1 bytes to be put back as they were;
//   2 a record of this layout that was the file it stood in, put back with the identity of the
//   file it goes into; for 1 and 2, u32 length and the bytes (at most kMostKeptRecordBytes);
//   and last u64 hash of every byte before it. A hash is FNV-1a of 64 bits over the bytes.
// Nothing follows: a record is never larger than kMostSetRecordBytes. A record of the earlier
// layout (tag "TSET", without identities) is refused and kept, as a damaged one is.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/Record.h"

// The largest record: its own part with 64 files and every string at its longest, and a kept one.
constexpr uint64_t kMostSetRecordBytes = 256 * 1024;
// The largest record's own part, and so the most bytes a save can carry of a kept one.
constexpr uint64_t kMostOwnSetRecordBytes = 4 + 12 + 4 + 64 * (3 * (4 + 260) + 2 * 12 + 4 * 8) + 4 + 4 + 8;
constexpr uint64_t kMostKeptRecordBytes = kMostSetRecordBytes - kMostOwnSetRecordBytes;

class cCommitFaults;
class cSetLock;

class cDataFileSet {
 public:
  // `record`: the path of the set's record, beside the targets.
  explicit cDataFileSet(const char* record) : m_Record(record ? record : "") {}
  ~cDataFileSet();
  cDataFileSet(const cDataFileSet&) = delete;
  cDataFileSet& operator=(const cDataFileSet&) = delete;

  // OpenDataFileWrite for one target of the set; CloseDataFile then flushes the temporary and
  // checks that the target can be replaced, but leaves the target alone. Null when the temporary
  // cannot be created (the set then cannot be committed). Nothing beside the target is removed
  // here (Commit does that once the set went through).
  FILE* Open(const char* path);
  // 1 when every target was replaced. 0 when a file of the set failed (it was not created, a
  // write failed, it was not closed, or its target cannot be replaced), the set's lock could not
  // be made, or the set's record could not be written (the disk refused it): every target keeps
  // what it held, and the failed targets, in the order they were opened (the record's or the
  // lock's path last), go to `failedPaths`. 0 as well, with nothing in `failedPaths`, when another
  // program held the set's lock for as long as a commit waits for it (OtherSaving), or when what
  // stands in the place of the set's record or of its lock is for the user to take away (Stuck):
  // every target keeps what it held then too. A record that an earlier start kept goes into the set's
  // own record and back in place unless every target was replaced; once every target was, the
  // temporaries that earlier saves left beside the targets are removed. The old content of each
  // target is copied aside (a temporary of the save pattern) before the first replace; a target
  // replaced before the failure whose old content cannot be put back keeps the new one, and its
  // copy goes to `keptPaths`: renamed "<target>.~old" and eight hex digits, which no start or save
  // removes, or, when it cannot be renamed, left as the temporary (SaveTemporaryTarget) that the
  // next start and the next save of its target remove. A target that had no old content (nothing
  // there, or an empty file) is removed again; when that fails, it keeps the new content and goes
  // to Unremoved.
  int Commit(std::vector<std::string>* failedPaths = nullptr, std::vector<std::string>* keptPaths = nullptr);
  // Whether the last Commit gave up because another program was using the set.
  bool OtherSaving() const { return m_bOtherSaving; }
  // What made the last Commit give up because no save can carry it or go past it, for the user to
  // take away by hand (paths): in the record's place anything but a file that can be a record of a
  // set no larger than a save carries (a read-only one only when it is a record a save wrote), or
  // a folder in the lock's place.
  const std::vector<std::string>& Stuck() const { return m_Stuck; }
  // The targets of the last Commit that could not be replaced then (paths, in `failedPaths` too):
  // another program held them open without letting them be replaced, or they were read-only or
  // folders. Each is named before anything is written, as found once the set's lock is held (a
  // start that read the set under it has let its files go); none while another program was using
  // the set (OtherSaving).
  const std::vector<std::string>& Unreplaceable() const { return m_Unreplaceable; }
  // Each path of the last Commit's `failedPaths`, in that order, with what kept it from being saved
  // (a folder, read-only, held open by another program, no room on the disk; FindSaveObstacle).
  const std::vector<cSaveFailure>& Failures() const { return m_Failures; }
  // The targets of the last Commit that had no old content (nothing there, or an empty file) and
  // were replaced before the failure, but could not be removed again (another program opened the
  // new file without letting it be removed): they hold the new content. Each with what kept it.
  const std::vector<cSaveFailure>& Unremoved() const { return m_Unremoved; }

 private:
  friend int CloseDataFile(FILE* f);
  friend class cCommitFaults;

  struct Member {
    std::string target;
    std::string temp;  // empty once removed or taken over
    bool whole = false;
    cSaveFault fault;    // a test's fault on this file (cScopedSaveFault)
    uint32_t error = 0;  // the system's error of its temporary's failed creation or write
  };
  void RemoveTemporaries();

  // The steps of Commit, in their order, and the state they share.
  struct CommitState;
  void ForgetLastCommit();
  void NameTargetsThatCannotBeSaved(CommitState& commit, const cSetLock& lock);
  void CheckLock(CommitState& commit, const cSetLock& lock);
  void CarryKeptRecord(CommitState& commit);
  void CopyOldContentsAside(CommitState& commit);
  void WriteRecord(CommitState& commit);
  // False when a test's fault ended the commit there, as a killed program's ends (cCommitFaults).
  bool ReplaceTargets(CommitState& commit);
  bool PutBackOldContents(CommitState& commit);
  void SettleRecord(CommitState& commit);
  void RemoveLeftovers(CommitState& commit);
  // A file of the set failed: the set is not whole, and the path is named with what kept it.
  void Fail(CommitState& commit, const std::string& path, uint32_t error);

  std::string m_Record;
  std::vector<Member> m_Members;
  bool m_bOtherSaving = false;
  std::vector<std::string> m_Stuck;
  std::vector<std::string> m_Unreplaceable;
  std::vector<cSaveFailure> m_Failures;
  std::vector<cSaveFailure> m_Unremoved;
};
