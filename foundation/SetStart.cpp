#include "foundation/SetStart.h"

#include <windows.h>

#include <algorithm>

#include "foundation/DataFileSet.h"
#include "foundation/DataFileShared.h"
#include "foundation/ReportLog.h"
#include "foundation/SaveObstacle.h"
#include "foundation/SetFiles.h"
#include "foundation/SetLock.h"
#include "foundation/SetRecord.h"
#include "foundation/WholeFile.h"

using namespace data_file_shared;
using namespace data_file_set;

namespace {

// Whether a file holds a content, as far as can be told now.
enum class Found {
  No,       // nothing there, a folder, or a file of another size or other bytes
  Unknown,  // a file of its size that cannot be read now (held open by another program, no access)
  Yes
};

// Whether a file holds `content`: its size is compared first (read from the folder, which a
// program that holds the file open does not keep from being read), and no more bytes than the
// content has are read.
Found Holding(const std::string& path, const Content& content) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Found::No : Found::Unknown;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow) != content.size)
    return Found::No;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path.c_str(), bytes, content.size)) return Found::Unknown;
  return ContentOfBytes(bytes) == content ? Found::Yes : Found::No;
}

// Whether a folder of the disk stands at a path (not a link to one).
bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Removes a file as a name (RemoveName: a link there, never what it leads to), a read-only one too.
// Its read-only attribute is cleared only where a rename cannot go over it (Windows, where a link
// shows as one and is refused before): under Wine the rename goes over it, and nothing is changed
// through a host link's name.
bool RemoveFile(const std::string& path) {
  if (RemoveName(path)) return true;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  return SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) && RemoveName(path);
}

// Why a record names a file not the set's own or not the one its save made (null when it names
// only those): every target one of `targets` exactly, every temporary and copy a temporary of the
// save pattern beside its target, no file twice, every named file that is there a regular file (no
// folder, link or device; a folder in a target's place only keeps that target from being
// replaced), and every temporary and copy that is there the file its save wrote.
const char* ForeignFile(const std::vector<SetRecordFile>& files, const std::vector<std::string>& targets) {
  std::vector<std::string> named;
  for (const SetRecordFile& file : files) {
    if (std::find(targets.begin(), targets.end(), file.target) == targets.end()) return "names a file not of the set";
    if (!IsTemporaryOf(file.temp, file.target)) return "names a temporary not of the set";
    if (!file.copy.empty() && !IsTemporaryOf(file.copy, file.target)) return "names a copy not of the set";
    for (const std::string* path : {&file.target, &file.temp, &file.copy}) {
      if (path->empty()) continue;
      const PathKind kind = KindOf(*path);
      if (kind == PathKind::Other && !(path == &file.target && IsFolder(*path)))
        return "names a file that is not a regular file";
      if (kind == PathKind::Plain && path != &file.target) {
        FileIdentity identity;
        if (!IdentityOf(*path, identity) || identity != (path == &file.temp ? file.tempId : file.copyId))
          return "names a file that is not the one its save wrote";
      }
      std::string folded = *path;  // names differing in case are one file
      for (char& c : folded) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      named.push_back(folded);
    }
  }
  std::sort(named.begin(), named.end());
  return std::adjacent_find(named.begin(), named.end()) == named.end() ? nullptr : "names a file twice";
}

// The record in a set's place, read and checked; null when it is fit to be followed, else why it
// is refused.
const char* ReadSetRecord(const std::string& path, const std::vector<std::string>& targets, SetRecord& record) {
  if (KindOf(path) != PathKind::Plain) return "it is not a regular file";
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path.c_str(), bytes, kMostSetRecordBytes))
    return "it cannot be read or is larger than its layout allows";
  switch (ParseSetRecord(bytes, record)) {
    case RecordFault::None:
      break;
    case RecordFault::EarlierLayout:
      return "it is of the earlier layout";
    case RecordFault::Damaged:
      return "it is damaged";
  }
  FileIdentity identity;
  if (!IdentityOf(path, identity) || identity != record.self) return "it is not the file its save wrote";
  return ForeignFile(record.files, targets);
}

struct Followed {
  InterruptedSet result = InterruptedSet::Unresolved;
  bool fileInUse = false;  // unresolved only because a file could not be read or replaced now
  bool partway = false;    // unresolved after it changed files of the set: a replace failed on the way
  std::vector<cSaveFailure> blocking;  // the files that kept it from going its way, and why
};

// One file of a save's record and what it holds, found before anything is touched.
struct FileNow {
  const SetRecordFile* file;
  bool nothing;       // nothing (or an empty file) at the target
  Found newInTarget;  // the new content
  Found newInTemp;
  Found oldInTarget;  // the old content (a target that did not exist: nothing there)
  Found oldInCopy;
};

std::vector<FileNow> FindWhatEachFileHolds(const std::vector<SetRecordFile>& files) {
  std::vector<FileNow> now;
  for (const SetRecordFile& file : files) {
    FileNow state;
    state.file = &file;
    state.nothing = NothingAt(file.target);
    state.newInTarget = Holding(file.target, file.next);
    state.newInTemp = Holding(file.temp, file.next);
    if (file.copy.empty()) {
      state.oldInTarget = state.nothing ? Found::Yes : Found::No;
      state.oldInCopy = Found::No;
    } else {
      state.oldInTarget = Holding(file.target, file.old);
      state.oldInCopy = Holding(file.copy, file.old);
    }
    now.push_back(state);
  }
  return now;
}

// Whether every file passes `test`, looked at in their order up to the first that does not.
template <class Test>
bool EveryFile(const std::vector<FileNow>& now, Test test) {
  return std::all_of(now.begin(), now.end(), test);
}

// Where each way's contents are, or may be (in a file that cannot be read now): the new content
// in its target or a whole temporary; the old content in its target or a whole copy (a target that
// did not exist: the new one to remove).
bool NewContentMayBeThere(const FileNow& f) { return std::max(f.newInTarget, f.newInTemp) != Found::No; }
bool OldContentMayBeThere(const FileNow& f) {
  if (f.file->copy.empty()) return f.nothing || f.newInTarget != Found::No;
  return std::max(f.oldInTarget, f.oldInCopy) != Found::No;
}

// Forward: the target holds its new content or can take it from a whole temporary.
bool CanFinish(const FileNow& f) {
  return f.newInTarget == Found::Yes ||
         (f.newInTemp == Found::Yes && CanBeMoved(f.file->temp) && CanBeReplaced(f.file->target));
}

// Back: the target holds its old content or can have it back: from a whole copy, or, for a target
// that did not exist, by removing the new one.
bool CanUndo(const FileNow& f) {
  if (f.oldInTarget == Found::Yes) return true;
  if (f.file->copy.empty()) return f.newInTarget == Found::Yes && CanBeReplaced(f.file->target);
  return f.oldInCopy == Found::Yes && CanBeMoved(f.file->copy) && CanBeReplaced(f.file->target);
}

// Names a file that keeps the way from being gone, once: what stands there now, else the failed
// step's error; one that cannot be read when nothing else is found.
void AddBlocking(std::vector<cSaveFailure>& blocking, const std::string& path, uint32_t error, bool unreadable) {
  for (const cSaveFailure& known : blocking)
    if (known.path == path) return;
  SaveObstacle obstacle = FindSaveObstacle(path, error);
  if (obstacle == SaveObstacle::Unknown && unreadable) obstacle = SaveObstacle::Unreadable;
  blocking.push_back(cSaveFailure{path, obstacle, error});
}

// Gives every target that does not hold its new content the one of its temporary; the number of
// targets replaced. Unresolved at the first replace that fails.
size_t FinishSave(const std::vector<FileNow>& now, Followed& followed) {
  followed.result = InterruptedSet::Finished;
  size_t changed = 0;
  for (const FileNow& f : now) {
    if (f.newInTarget == Found::Yes) continue;
    if (!ReplaceTarget(f.file->temp, f.file->target)) {
      const DWORD error = GetLastError();
      ReportLog("%s could not be replaced (%lu)", f.file->target.c_str(), error);
      AddBlocking(followed.blocking, f.file->target, error, false);
      followed.result = InterruptedSet::Unresolved;
      break;
    }
    ++changed;
  }
  return changed;
}

// Gives every target that does not hold its old content the one of its copy, or removes it when it
// did not exist before the save; the number of targets changed. Unresolved when one of them fails.
size_t UndoSave(const std::vector<FileNow>& now, Followed& followed) {
  followed.result = InterruptedSet::Undone;
  size_t changed = 0;
  for (const FileNow& f : now) {
    const SetRecordFile& file = *f.file;
    if (f.oldInTarget == Found::Yes) {
      // An empty file where a target that did not exist stood goes too (what is left of it
      // counts as nothing, so it is no failure when it stays).
      if (file.copy.empty() && Exists(file.target)) RemoveName(file.target);
      continue;
    }
    // A target the save made goes as a name: a link of the host there, never the file it leads to.
    if (!(file.copy.empty() ? RemoveName(file.target) : ReplaceTarget(file.copy, file.target))) {
      const DWORD error = GetLastError();
      ReportLog("%s could not be given its old content back (%lu)", file.target.c_str(), error);
      AddBlocking(followed.blocking, file.target, error, false);
      followed.result = InterruptedSet::Unresolved;
    } else {
      ++changed;
    }
  }
  return changed;
}

// What keeps the way (`forward`: finishing, else undoing) from being gone, file by file: a content
// that cannot be read now, a temporary or copy that cannot be moved, a target that cannot be
// replaced.
void NameBlockingFiles(const std::vector<FileNow>& now, bool forward, std::vector<cSaveFailure>& blocking) {
  for (const FileNow& f : now) {
    const SetRecordFile& file = *f.file;
    if (forward ? CanFinish(f) : CanUndo(f)) continue;
    const Found inTarget = forward || file.copy.empty() ? f.newInTarget : f.oldInTarget;
    const Found inOther = forward ? f.newInTemp : file.copy.empty() ? Found::No : f.oldInCopy;
    const std::string& other = forward ? file.temp : file.copy;
    if (inTarget == Found::Unknown) AddBlocking(blocking, file.target, 0, true);
    if (inOther == Found::Unknown) AddBlocking(blocking, other, 0, true);
    const bool movable = inOther == Found::Yes || (!forward && file.copy.empty() && inTarget == Found::Yes);
    if (movable && !other.empty() && !CanBeMoved(other)) AddBlocking(blocking, other, 0, false);
    if (movable && !CanBeReplaced(file.target)) AddBlocking(blocking, file.target, 0, false);
  }
}

void ReportUnresolved(const std::string& record, const Followed& followed) {
  ReportLog(
      "%s : the save a program left half done could be neither finished nor undone (%s); its files, its record "
      "and its temporaries stay as they are now for a later save of the set or a later start",
      record.c_str(),
      followed.partway ? "a replace failed on the way"
      : followed.fileInUse
          ? "a file it needs cannot be read or replaced now: another program holds it open, it is read-only, or a "
            "folder stands in its place"
          : "a content it needs is missing");
}

// The temporaries and the copies of the old contents that a settled save's record names.
void RemoveTemporariesAndCopies(const std::vector<SetRecordFile>& files) {
  for (const SetRecordFile& file : files)
    for (const std::string* path : {&file.temp, &file.copy})
      if (!path->empty()) DeleteFileA(path->c_str());
}

// Finishes or undoes the save a record tells of; the outcome (Finished, Undone or Unresolved).
// Nothing is touched unless the way taken can be gone to its end as things stand. A save is
// undone only when a new content is known to be missing (in neither its target nor a whole
// temporary): while every new content is there, or may be there in a file that cannot be read
// now, it is finished, or, when a file it needs cannot be replaced now (held open by another
// program with any sharing, read-only, a folder in its place), left as it is.
Followed FollowSetRecord(const std::string& record, const std::vector<SetRecordFile>& files) {
  const std::vector<FileNow> now = FindWhatEachFileHolds(files);
  const bool newWhole = EveryFile(now, NewContentMayBeThere);
  Followed followed;
  size_t changed = 0;  // targets replaced or removed on a way that then failed
  if (newWhole && EveryFile(now, CanFinish))
    changed = FinishSave(now, followed);
  else if (!newWhole && EveryFile(now, CanUndo))
    changed = UndoSave(now, followed);
  if (followed.result == InterruptedSet::Unresolved) {
    followed.partway = changed > 0;
    followed.fileInUse = changed == 0 && (newWhole || EveryFile(now, OldContentMayBeThere));
    if (followed.fileInUse) NameBlockingFiles(now, newWhole, followed.blocking);
    ReportUnresolved(record, followed);
    return followed;
  }
  RemoveTemporariesAndCopies(files);
  ReportLog("%s : the save a program left half done was %s; every file of the set holds its %s content", record.c_str(),
            followed.result == InterruptedSet::Finished ? "finished" : "undone",
            followed.result == InterruptedSet::Finished ? "new" : "old");
  return followed;
}

}  // namespace

cSetStart::cSetStart(const char* record, const char* const* targets, size_t count)
    : m_Record(record ? record : "") {
  std::vector<std::string> names;
  for (size_t i = 0; targets && i < count; ++i)
    if (targets[i]) names.push_back(targets[i]);
  if (m_Record.empty()) return;
  // The lock first: a save copies the old contents aside before it writes its record, and a start
  // that looked for the record without the lock could read the set in the middle of a save.
  m_Lock = std::make_unique<cSetLock>(m_Record);
  if (m_Lock->Busy()) {
    ReportLog("%s left alone: another program is using its set", m_Record.c_str());
    m_Result = InterruptedSet::Busy;
  } else {
    // A lock that is blocked (a folder in its place) or cannot be made (no folder, or one where no
    // file can be made) is no lock another program holds: no save can write its record there
    // either. What blocks it is for the user to take away.
    if (m_Lock->Blocked()) {
      ReportLog("%s stands in the place of the lock of a set and can be neither used nor removed; the start goes on "
                "without the lock",
                m_Lock->Path().c_str());
      m_Stuck.push_back(m_Lock->Path());
    } else if (!m_Lock->Held() && m_Lock->Error() != ERROR_PATH_NOT_FOUND) {
      ReportLog("The lock %s of a set could not be made (%lu)", m_Lock->Path().c_str(), m_Lock->Error());
    }
    Settle(names);
  }
  // A set another program is using is its save's: this start neither reads its record nor
  // counts its files as kept.
  if (!Unsettled() || m_Result == InterruptedSet::Busy) return;
  if (Exists(m_Record)) m_Kept.push_back(m_Record);
  for (const std::string& target : names) AddTemporariesBeside(target, m_Kept);
  // In the record's place, what no save can carry (TakeKeptRecord) and so no start or save ever
  // removes.
  SetRecord carried;
  bool ownRecord = false;
  if (TakeKeptRecord(m_Record, carried, ownRecord, EmptyRecordIsNothing(names)) == InPlace::Stuck)
    m_Stuck.push_back(m_Record);
}

void cSetStart::Settle(const std::vector<std::string>& targets) {
  // A record that carries one an earlier start kept puts it back when its save is undone, and the
  // start goes on with that one: each is smaller than the record that carried it.
  while (KindOf(m_Record) != PathKind::Missing) {
    if (NothingAt(m_Record) && !EmptyRecordIsNothing(targets)) {
      // Temporaries of a save stand beside the targets: the empty file may be what a crash left of
      // the record of that save, which may have replaced some targets. It is kept, as a record that
      // cannot be read is.
      ReportLog(
          "Refused %s : it is empty while temporaries of a save stand beside the set's files; the start followed "
          "nothing, and it stays with the temporaries beside the set's files",
          m_Record.c_str());
      m_Result = InterruptedSet::Refused;
      return;
    }
    if (NothingAt(m_Record)) {
      // An empty file that a removal of the record cut short left: no record, and it goes.
      if (RemoveFile(m_Record))
        ReportLog("Removed %s : an empty file that a cut-short removal left", m_Record.c_str());
      else
        ReportLog("%s : an empty file that a cut-short removal left, taken as no record, could not be removed (%lu)",
                  m_Record.c_str(), GetLastError());
      return;
    }
    SetRecord record;
    if (const char* why = ReadSetRecord(m_Record, targets, record)) {
      ReportLog(
          "Refused %s : %s; the start followed nothing it names, and it stays with the temporaries beside the "
          "set's files",
          m_Record.c_str(), why);
      m_Result = InterruptedSet::Refused;
      return;
    }
    const Followed followed = FollowSetRecord(m_Record, record.files);
    m_Result = followed.result;
    m_bFileInUse = followed.fileInUse;
    m_bStoppedPartway = followed.partway;
    m_Blocking = followed.blocking;
    if (m_Result == InterruptedSet::Unresolved) return;
    if (record.kept != KeptRecord::None && m_Result == InterruptedSet::Undone) {
      if (!PutBackKeptRecord(m_Record, record)) {
        const DWORD error = GetLastError();
        m_Blocking.push_back(cSaveFailure{m_Record, FindSaveObstacle(m_Record, error), error});
        SetLastError(error);
        ReportLog(
            "%s : the record an earlier start kept, which this save carried, could not be put back in its place (%lu); "
            "the record stays for a later start",
            m_Record.c_str(), GetLastError());
        m_Result = InterruptedSet::Unresolved;
        m_bStoppedPartway = true;
        return;
      }
      ReportLog("%s : the record an earlier start kept is back in its place and is taken up again", m_Record.c_str());
      continue;
    }
    if (record.kept != KeptRecord::None && m_Result == InterruptedSet::Finished) {
      // The set holds the contents of the save that carried the kept record: what that record kept
      // beside the targets is of no more use.
      for (const SetRecordFile& file : record.files) RemoveTemporariesBeside(file.target);
      RemoveTemporariesBeside(m_Record);
    }
    if (!RemoveFile(m_Record)) {
      ReportLog("The record %s of a settled save could not be removed (%lu)", m_Record.c_str(), GetLastError());
      m_Stuck.push_back(m_Record);
    }
    return;
  }
}

cSetStart::~cSetStart() = default;

void cSetStart::Release() { m_Lock.reset(); }

InterruptedSet FinishInterruptedSet(const char* record, const char* const* targets, size_t count) {
  return cSetStart(record, targets, count).Result();
}
