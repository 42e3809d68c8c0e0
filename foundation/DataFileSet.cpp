#include "foundation/DataFileSet.h"

#include <windows.h>

#include "foundation/DataFileShared.h"
#include "foundation/ReportLog.h"
#include "foundation/SetFiles.h"
#include "foundation/SetLock.h"
#include "foundation/SetRecord.h"
#include "foundation/WholeFile.h"

using namespace data_file_shared;
using namespace data_file_set;

namespace {

// Copies the content of `target` into a new temporary beside it, flushed to the disk; its path
// goes to `copy` (empty when none was made), its identity to `identity`, its size and hash to
// `content`.
bool CopyAside(const std::string& target, std::string& copy, FileIdentity& identity, Content& content) {
  copy.clear();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(target.c_str(), bytes) || !ReserveTemporary(target, copy)) return false;
  content = ContentOfBytes(bytes);
  return WriteFlushed(copy, [&bytes](const FileIdentity&) { return bytes; }, &identity);
}

// Takes the copy of a target's old content that a failed set could not put back out of the
// temporaries that a start and a save remove: moved, else copied, to a new "<target>.~old" and
// eight hex digits, whose path goes to `copy`. False, with the copy where it was, when neither
// can be done.
bool KeepCopyAsOld(const std::string& target, std::string& copy) {
  std::string old;
  if (!ReserveTemporary(target, old, kOldMark)) return false;
  if (!ReplaceTarget(copy, old) && !CopyFileA(copy.c_str(), old.c_str(), FALSE)) {
    DeleteFileA(old.c_str());
    return false;
  }
  copy = old;
  return true;
}

}  // namespace

// Where a test's fault on a file of the set (cScopedSaveFault) acts in its commit: the replace of
// that file fails (steps Replace, PutBack, Keep and KillInPutBack), and with it the roll-back's
// putting back (PutBack, Keep) and keeping aside (Keep) of the old contents; or the commit ends
// there as a killed program's would, just before that file's replace (Kill), just after it
// (KillAfter), or, its replace failed, just after the roll-back's first target (KillInPutBack).
// The files of a shipped program's sets carry no fault.
class cCommitFaults {
 public:
  explicit cCommitFaults(const std::vector<cDataFileSet::Member>& members) : m_Members(members) {}
  bool EndsBefore(size_t member) const { return At(member, SaveFaultStep::Kill); }
  bool EndsAfter(size_t member) const { return At(member, SaveFaultStep::KillAfter); }
  bool FailsReplace(size_t member) const { return m_Members[member].fault.FailsReplace(); }
  bool FailsPutBack(size_t failed) const {
    return At(failed, SaveFaultStep::PutBack) || At(failed, SaveFaultStep::Keep);
  }
  bool FailsKeep(size_t failed) const { return At(failed, SaveFaultStep::Keep); }
  bool EndsInPutBack(size_t failed) const { return At(failed, SaveFaultStep::KillInPutBack); }

 private:
  bool At(size_t member, SaveFaultStep step) const {
    return member < m_Members.size() && m_Members[member].fault.At(step);
  }
  const std::vector<cDataFileSet::Member>& m_Members;
};

cDataFileSet::~cDataFileSet() {
  DetachSetFiles(this);
  RemoveTemporaries();
}

FILE* cDataFileSet::Open(const char* path) {
  m_Members.push_back(Member{path ? path : "", "", false, cSaveFault(), 0});
  FILE* f = OpenSetSave(path, this, m_Members.size() - 1, m_Members.back().temp);
  if (!f) m_Members.back().error = LastSaveFailure().error;
  return f;
}

void cDataFileSet::RemoveTemporaries() {
  for (Member& member : m_Members) {
    if (!member.temp.empty()) DeleteFileA(member.temp.c_str());
    member.temp.clear();
  }
}

// What the steps of a commit share.
struct cDataFileSet::CommitState {
  CommitState(const std::vector<Member>& members, std::vector<std::string>* failed, std::vector<std::string>* kept)
      : faults(members), failedPaths(failed), keptPaths(kept), replaced(members.size(), false),
        failedAt(members.size()) {
    record.files.resize(members.size());
  }
  const cCommitFaults faults;
  std::vector<std::string>* failedPaths;
  std::vector<std::string>* keptPaths;
  bool whole = true;            // no file of the set has failed so far
  SetRecord record;             // the set's record: a file for each member, in their order
  bool ownRecordThere = false;  // what stood in the record's place is a record a save wrote
  bool recorded = false;        // the set's record is in its place
  std::vector<bool> replaced;   // the targets replaced so far
  size_t failedAt;              // the member whose replace failed (the members' count when none did)
};

int cDataFileSet::Commit(std::vector<std::string>* failedPaths, std::vector<std::string>* keptPaths) {
  DetachSetFiles(this);
  ForgetLastCommit();
  CommitState commit(m_Members, failedPaths, keptPaths);
  const cSetLock lock(m_Record);  // held to the end of the commit
  NameTargetsThatCannotBeSaved(commit, lock);
  CheckLock(commit, lock);
  // Before the first replace, what a failed set or a kill needs to be undone or finished.
  if (commit.whole) CarryKeptRecord(commit);
  if (commit.whole) CopyOldContentsAside(commit);
  if (commit.whole) WriteRecord(commit);
  if (commit.whole && !ReplaceTargets(commit)) {
    m_Members.clear();  // ended as a killed program's commit: every file stays as it is
    return 0;
  }
  // The record stays until the roll-back is done: a kill in the roll-back leaves it for the next
  // start, which undoes the rest.
  if (!commit.whole && !PutBackOldContents(commit)) {
    m_Members.clear();  // ended as a killed program's commit: every file stays as it is
    return 0;
  }
  if (commit.recorded) SettleRecord(commit);
  RemoveLeftovers(commit);
  m_Members.clear();
  return commit.whole ? 1 : 0;
}

void cDataFileSet::ForgetLastCommit() {
  m_bOtherSaving = false;
  m_Stuck.clear();
  m_Failures.clear();
  m_Unreplaceable.clear();
  m_Unremoved.clear();
}

// `error`: the system's error of the step that failed; what stands at the path is looked at now.
void cDataFileSet::Fail(CommitState& commit, const std::string& path, uint32_t error) {
  commit.whole = false;
  if (commit.failedPaths) commit.failedPaths->push_back(path);
  m_Failures.push_back(cSaveFailure{path, FindSaveObstacle(path, error), error});
}

// Every target whose temporary is not whole or that cannot be replaced now fails the set.
void cDataFileSet::NameTargetsThatCannotBeSaved(CommitState& commit, const cSetLock& lock) {
  for (const Member& member : m_Members) {
    // Every target that cannot be replaced now is named before anything is written: looked at
    // under the lock, as a program that read the set under it (a start) has let its files go. A set
    // another program is using is its save's: that alone is told.
    const bool replaceable = lock.Busy() || CanBeReplaced(member.target);
    if (!replaceable) {
      ReportLog("Write failed %s : it cannot be replaced now (another program holds it open, it is read-only, or it "
                "is a folder)",
                member.target.c_str());
      m_Unreplaceable.push_back(member.target);
    }
    if (!member.whole || !replaceable) Fail(commit, member.target, member.error);
  }
}

// A set whose lock is not held fails: another program is saving it, something the user must take
// away stands in the lock's place, or no lock file can be made.
void cDataFileSet::CheckLock(CommitState& commit, const cSetLock& lock) {
  if (commit.whole && lock.Busy()) {
    ReportLog("Write failed %s : another program is using the set", m_Record.c_str());
    m_bOtherSaving = true;
    commit.whole = false;
  } else if (commit.whole && lock.Blocked()) {
    ReportLog("Write failed %s : %s stands in the place of the set's lock and can be neither used nor removed",
              m_Record.c_str(), lock.Path().c_str());
    m_Stuck.push_back(lock.Path());
    commit.whole = false;
  } else if (commit.whole && !lock.Held()) {
    ReportLog("Write failed %s : the set's lock %s could not be made (%lu)", m_Record.c_str(), lock.Path().c_str(),
              lock.Error());
    Fail(commit, lock.Path(), lock.Error());
  }
}

// What stands in the record's place (a record an earlier start kept) goes into this save's
// record, to be put back unless every target is replaced; what no save can carry fails the set.
void cDataFileSet::CarryKeptRecord(CommitState& commit) {
  std::vector<std::string> targets, own;
  for (const Member& member : m_Members) {
    targets.push_back(member.target);
    own.push_back(member.temp);
  }
  if (TakeKeptRecord(m_Record, commit.record, commit.ownRecordThere, EmptyRecordIsNothing(targets, own)) ==
      InPlace::Stuck) {
    ReportLog("Write failed %s : what stands in the place of the set's record is not a record a save can carry",
              m_Record.c_str());
    m_Stuck.push_back(m_Record);
    commit.whole = false;
  }
}

// Each file of the record: the size and hash of its new content (its temporary read back), and a
// copy aside of its old content, so that a replace that fails can be undone.
void cDataFileSet::CopyOldContentsAside(CommitState& commit) {
  for (size_t i = 0; commit.whole && i < m_Members.size(); ++i) {
    const Member& member = m_Members[i];
    SetRecordFile& file = commit.record.files[i];
    file.target = member.target;
    file.temp = member.temp;
    std::vector<uint8_t> written;
    if (!ReadWholeFile(member.temp.c_str(), written) || !IdentityOf(member.temp, file.tempId)) {
      const DWORD error = GetLastError();
      ReportLog("Write failed %s : its temporary could not be read back (%lu)", member.target.c_str(), error);
      Fail(commit, member.target, error);
      break;
    }
    file.next = ContentOfBytes(written);
    if (NothingAt(member.target)) continue;  // an empty file there too: no old content to keep
    if (!CopyAside(member.target, file.copy, file.copyId, file.old)) {
      const DWORD error = GetLastError();
      ReportLog("Write failed %s : its old content could not be kept aside (%lu)", member.target.c_str(), error);
      if (!file.copy.empty()) DeleteFileA(file.copy.c_str());
      file.copy.clear();
      Fail(commit, member.target, error);
    }
  }
}

// The record of the set in its place, so that a save cut off by a kill can be finished or undone.
void cDataFileSet::WriteRecord(CommitState& commit) {
  commit.recorded = WriteSetRecord(m_Record, commit.record, commit.ownRecordThere);
  if (!commit.recorded) {
    const DWORD error = GetLastError();
    ReportLog("Write failed %s : the record of the set could not be written (%lu)", m_Record.c_str(), error);
    Fail(commit, m_Record, error);
  }
}

// Each target takes its temporary's content, in the set's order, up to the first that fails.
bool cDataFileSet::ReplaceTargets(CommitState& commit) {
  const cCommitFaults& faults = commit.faults;
  for (size_t i = 0; commit.whole && i < m_Members.size(); ++i) {
    Member& member = m_Members[i];
    if (faults.EndsBefore(i)) return false;
    if (faults.FailsReplace(i) || !ReplaceTarget(member.temp, member.target)) {
      // A test's failed replace stands for a rename the target's permissions refuse (access denied).
      const DWORD error = faults.FailsReplace(i) ? ERROR_ACCESS_DENIED : GetLastError();
      ReportLog("Write failed %s (%lu)", member.target.c_str(), error);
      commit.failedAt = i;
      Fail(commit, member.target, error);
      break;
    }
    member.temp.clear();
    commit.replaced[i] = true;
    if (faults.EndsAfter(i)) return false;
  }
  return true;
}

// The roll-back of a failed set. Every target replaced so far gets its old content back (or goes,
// when it had none). An old content that cannot be put back stays in its copy, which the log
// names; a target that had none and cannot be removed holds the new content, and is named.
// False when a test's fault ended the commit there, as a killed program's ends (cCommitFaults).
bool cDataFileSet::PutBackOldContents(CommitState& commit) {
  const cCommitFaults& faults = commit.faults;
  for (size_t i = 0; i < commit.record.files.size(); ++i) {
    if (!commit.replaced[i]) continue;
    std::string& copy = commit.record.files[i].copy;
    const std::string& target = m_Members[i].target;
    const bool back = !faults.FailsPutBack(commit.failedAt) &&
                      (copy.empty() ? DeleteFileA(target.c_str()) != 0 : ReplaceTarget(copy, target));
    // A test's failed putting back stands for another program that opened the target just then.
    const DWORD error = back ? 0 : faults.FailsPutBack(commit.failedAt) ? ERROR_SHARING_VIOLATION : GetLastError();
    if (back) {
      copy.clear();
    } else if (copy.empty()) {
      ReportLog("Write failed %s : it had no content before the save and could not be removed again (%lu); it holds "
                "the new content",
                target.c_str(), error);
      m_Unremoved.push_back(cSaveFailure{target, FindSaveObstacle(target, error), error});
    } else {
      if (!faults.FailsKeep(commit.failedAt) && KeepCopyAsOld(target, copy))
        ReportLog("Write failed %s : its old content could not be put back (%lu); it is kept in %s", target.c_str(),
                  error, copy.c_str());
      else
        ReportLog(
            "Write failed %s : its old content could not be put back (%lu); it is kept in %s until the next "
            "start or the next save of %s removes it",
            target.c_str(), error, copy.c_str(), target.c_str());
      if (commit.keptPaths) commit.keptPaths->push_back(copy);
    }
    if (faults.EndsInPutBack(commit.failedAt)) return false;
  }
  return true;
}

// The record goes once every target holds its new content, or its old one again; a record an
// earlier start kept goes back in its place unless every target holds its new content.
void cDataFileSet::SettleRecord(CommitState& commit) {
  if (commit.whole || commit.record.kept == KeptRecord::None) {
    if (!DeleteFileA(m_Record.c_str()))
      ReportLog("The record %s of a finished save could not be removed (%lu)", m_Record.c_str(), GetLastError());
  } else if (!PutBackKeptRecord(m_Record, commit.record)) {
    ReportLog(
        "The record %s that an earlier start kept could not be put back in its place (%lu); it stays inside this "
        "save's record, which the next start takes up",
        m_Record.c_str(), GetLastError());
  }
}

// The copies of old contents no target needs back, the set's temporaries, and, once every target
// holds this save's content, what earlier saves left beside the targets and the record.
void cDataFileSet::RemoveLeftovers(CommitState& commit) {
  const std::vector<SetRecordFile>& files = commit.record.files;
  for (size_t i = 0; i < files.size(); ++i)
    if (!files[i].copy.empty() && (commit.whole || !commit.replaced[i])) DeleteFileA(files[i].copy.c_str());
  RemoveTemporaries();
  if (commit.whole) {
    // Every target holds this save's content: what earlier saves left beside them (and what a start
    // kept of them) is of no more use.
    for (const Member& member : m_Members) RemoveTemporariesBeside(member.target);
    RemoveTemporariesBeside(m_Record);
  }
}
