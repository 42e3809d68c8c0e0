#include "foundation/DataFileSet.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "foundation/DataFileShared.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"

using namespace data_file_shared;

namespace {

// The whole content of a file; false when it cannot be read or is larger than `most` bytes (it is
// not read then).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t most = 0x7FFFFFFE) {
  HANDLE h =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart >= 0 &&
            static_cast<uint64_t>(size.QuadPart) <= std::min<uint64_t>(most, 0x7FFFFFFE);
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes.empty() ||
         (ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size());
  }
  CloseHandle(h);
  return ok;
}

// Writes `bytes` into a file (replacing what it holds) and flushes them to the disk.
bool WriteFlushed(const std::string& path, const std::vector<uint8_t>& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = bytes.empty() || (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                              written == bytes.size());
  ok = ok && FlushFileBuffers(h);
  CloseHandle(h);
  return ok;
}

// The size and hash of a file's bytes, by which a start tells the contents of a set's files apart.
struct Content {
  uint64_t size = 0;
  uint64_t hash = 0;
  bool operator==(const Content& other) const { return size == other.size && hash == other.hash; }
};

Content ContentOfBytes(const std::vector<uint8_t>& bytes) {
  return Content{bytes.size(), HashBytes(kHashStart, bytes.data(), bytes.size())};
}

// Whether a file can be read and holds `content`.
bool Holds(const std::string& path, const Content& content) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(path, bytes) && ContentOfBytes(bytes) == content;
}

// The kind of a path that a record names or that stands in a record's place.
enum class PathKind {
  Missing,  // nothing there
  Plain,    // a regular file of the disk
  Other     // a folder, a link, a device or anything else that is not a regular file
};

PathKind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing : PathKind::Other;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
    return PathKind::Other;
  // The link itself, never what it leads to.
  HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION ? PathKind::Plain : PathKind::Other;
  const bool disk = GetFileType(h) == FILE_TYPE_DISK;
  CloseHandle(h);
  return disk ? PathKind::Plain : PathKind::Other;
}

// Whether a file that is there could be renamed away or replaced now: it is not read-only and no
// program holds it open without letting it be removed. True when nothing is there.
bool CanBeReplaced(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
  HANDLE h = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

// Removes a file, a read-only one too.
bool RemoveFile(const std::string& path) {
  if (DeleteFileA(path.c_str())) return true;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  return SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) && DeleteFileA(path.c_str());
}

// One file of a set as its record names it.
struct SetRecordFile {
  std::string target;
  std::string temp;
  std::string copy;  // the copy of the old content; empty when the target did not exist
  Content next;      // the new content (the temporary's)
  Content old;       // the old content (the copy's)
};

constexpr char kSetRecordTag[4] = {'T', 'S', 'E', 'T'};
constexpr uint32_t kMostSetFiles = 64;
static_assert(kMostSetRecordBytes == 4 + 4 + kMostSetFiles * (3 * (4 + kPathSize) + 4 * 8) + 8,
              "the largest record of the layout");
// How long a commit or a start waits for another program's commit of the same set.
constexpr DWORD kSetLockWaitMs = 10000;

// An unsigned number of sizeof(T) bytes, little-endian.
template <class T>
void PutNumber(std::vector<uint8_t>& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, const std::string& text) {
  PutNumber(out, static_cast<uint32_t>(text.size() + 1));
  if (!text.empty()) out.insert(out.end(), text.c_str(), text.c_str() + text.size() + 1);
}

std::vector<uint8_t> SetRecordBytes(const std::vector<SetRecordFile>& files) {
  std::vector<uint8_t> out(kSetRecordTag, kSetRecordTag + sizeof kSetRecordTag);
  PutNumber(out, static_cast<uint32_t>(files.size()));
  for (const SetRecordFile& file : files) {
    PutString(out, file.target);
    PutString(out, file.temp);
    PutString(out, file.copy);
    for (const Content& content : {file.next, file.old}) {
      PutNumber(out, content.size);
      PutNumber(out, content.hash);
    }
  }
  PutNumber(out, HashBytes(kHashStart, out.data(), out.size()));
  return out;
}

// Reads the bytes of a set's record, never past their end.
class cSetRecordReader {
 public:
  explicit cSetRecordReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}
  size_t Left() const { return m_Bytes.size() - m_At; }
  size_t At() const { return m_At; }
  // An unsigned number of sizeof(T) bytes, little-endian.
  template <class T>
  bool Number(T& value) {
    if (Left() < sizeof(T)) return false;
    value = 0;
    for (size_t i = sizeof(T); i-- > 0;) value = static_cast<T>((value << 8) | m_Bytes[m_At + i]);
    m_At += sizeof(T);
    return true;
  }
  // A path: at most kPathSize - 1 bytes, none of them zero, and the zero after them.
  bool String(std::string& text) {
    uint32_t length = 0;
    if (!Number(length)) return false;
    if (length <= 1) {
      text.clear();
      return true;
    }
    if (length > kPathSize || length > Left()) return false;
    const char* start = reinterpret_cast<const char*>(m_Bytes.data() + m_At);
    if (strnlen(start, length) != length - 1) return false;
    text.assign(start, length - 1);
    m_At += length;
    return true;
  }

 private:
  const std::vector<uint8_t>& m_Bytes;
  size_t m_At = 0;
};

// A set's record from its bytes; false when they are not a whole record of the layout.
bool ParseSetRecord(const std::vector<uint8_t>& bytes, std::vector<SetRecordFile>& files) {
  if (bytes.size() < sizeof kSetRecordTag || memcmp(bytes.data(), kSetRecordTag, sizeof kSetRecordTag) != 0)
    return false;
  cSetRecordReader in(bytes);
  uint32_t tag = 0, count = 0;
  if (!in.Number(tag) || !in.Number(count) || count == 0 || count > kMostSetFiles) return false;
  files.assign(count, SetRecordFile());
  for (SetRecordFile& file : files) {
    if (!in.String(file.target) || !in.String(file.temp) || !in.String(file.copy)) return false;
    for (Content* content : {&file.next, &file.old})
      if (!in.Number(content->size) || !in.Number(content->hash)) return false;
  }
  const size_t body = in.At();
  uint64_t hash = 0;
  return in.Number(hash) && in.Left() == 0 && hash == HashBytes(kHashStart, bytes.data(), body);
}

// Whether `path` is a temporary of the save pattern beside `target`.
bool IsTemporaryOf(const std::string& path, const std::string& target) {
  return path.size() == target.size() + strlen(kTempMark) + kTempDigits &&
         path.compare(0, target.size(), target) == 0 && IsTemporaryName(path.c_str());
}

// Whether a record names only the set's own files: every target one of `targets` exactly, every
// temporary and copy a temporary of the save pattern beside its target, no file twice, and every
// named file that is there a regular file (no folder, link or device).
bool NamesOnlyItsFiles(const std::vector<SetRecordFile>& files, const std::vector<std::string>& targets) {
  std::vector<std::string> named;
  for (const SetRecordFile& file : files) {
    if (std::find(targets.begin(), targets.end(), file.target) == targets.end()) return false;
    if (!IsTemporaryOf(file.temp, file.target)) return false;
    if (!file.copy.empty() && !IsTemporaryOf(file.copy, file.target)) return false;
    for (const std::string* path : {&file.target, &file.temp, &file.copy}) {
      if (path->empty()) continue;
      if (KindOf(*path) == PathKind::Other) return false;
      std::string folded = *path;  // names differing in case are one file
      for (char& c : folded) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      named.push_back(folded);
    }
  }
  std::sort(named.begin(), named.end());
  return std::adjacent_find(named.begin(), named.end()) == named.end();
}

// Writes a set's record whole and flushed beside its place, then renames it into place (over a
// record an earlier start left, a read-only one too).
bool WriteSetRecord(const std::string& record, const std::vector<SetRecordFile>& files) {
  std::string temp;
  if (!ReserveTemporary(record, temp)) return false;
  const DWORD attributes = GetFileAttributesA(record.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
      !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    SetFileAttributesA(record.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (WriteFlushed(temp, SetRecordBytes(files)) && ReplaceTarget(temp, record)) return true;
  DeleteFileA(temp.c_str());
  return false;
}

// Copies the content of `target` into a new temporary beside it, flushed to the disk; its path
// goes to `copy` (empty when none was made), its size and hash to `content`.
bool CopyAside(const std::string& target, std::string& copy, Content& content) {
  copy.clear();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(target, bytes) || !ReserveTemporary(target, copy)) return false;
  content = ContentOfBytes(bytes);
  return WriteFlushed(copy, bytes);
}

}  // namespace

// The lock of a set's save: a mutex named after the full path of the set's record, held by a
// commit while it copies the old contents aside, writes the record and replaces the targets, and
// by a start from before it looks for the record until it has read the set's files. A mutex its
// holder left by ending counts as taken.
class cSetLock {
 public:
  explicit cSetLock(const std::string& record) {
    char full[kPathSize];
    const DWORD length = GetFullPathNameA(record.c_str(), sizeof full, full, nullptr);
    const std::string path = length > 0 && length < sizeof full ? std::string(full, length) : record;
    char name[64];
    snprintf(name, sizeof name, "Tarvix.SetSave.%016llx",
             static_cast<unsigned long long>(HashBytes(kHashStart, path.data(), path.size())));
    m_hMutex = CreateMutexA(nullptr, FALSE, name);
    if (!m_hMutex) return;
    const DWORD wait = WaitForSingleObject(m_hMutex, kSetLockWaitMs);
    m_bHeld = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  ~cSetLock() {
    if (m_bHeld) ReleaseMutex(m_hMutex);
    if (m_hMutex) CloseHandle(m_hMutex);
  }
  cSetLock(const cSetLock&) = delete;
  cSetLock& operator=(const cSetLock&) = delete;
  bool Held() const { return m_bHeld; }

 private:
  HANDLE m_hMutex = nullptr;
  bool m_bHeld = false;
};

// ---------------------------------------------------------------------------------------------
// Saving a set.

cDataFileSet::~cDataFileSet() {
  DetachSetFiles(this);
  RemoveTemporaries();
}

FILE* cDataFileSet::Open(const char* path) {
  m_Members.push_back(Member{path ? path : "", "", false, false, false, false, false, false});
  return OpenSetSave(path, this, m_Members.size() - 1, m_Members.back().temp);
}

void cDataFileSet::RemoveTemporaries() {
  for (Member& member : m_Members) {
    if (!member.temp.empty()) DeleteFileA(member.temp.c_str());
    member.temp.clear();
  }
}

int cDataFileSet::Commit(std::vector<std::string>* failedPaths, std::vector<std::string>* keptPaths) {
  DetachSetFiles(this);
  m_bOtherSaving = false;
  bool whole = true;
  auto fail = [&](const std::string& path) {
    whole = false;
    if (failedPaths) failedPaths->push_back(path);
  };
  for (const Member& member : m_Members)
    if (!member.whole) fail(member.target);
  const cSetLock lock(m_Record);
  if (whole && !lock.Held()) {
    ReportLog("Write failed %s : another program is saving the set", m_Record.c_str());
    m_bOtherSaving = true;
    whole = false;
  }
  // The old content of each target aside first, so that a replace that fails can be undone, and
  // the record of the set, so that a save cut off by a kill can be finished or undone.
  std::vector<SetRecordFile> files(m_Members.size());
  for (size_t i = 0; whole && i < m_Members.size(); ++i) {
    const Member& member = m_Members[i];
    SetRecordFile& file = files[i];
    file.target = member.target;
    file.temp = member.temp;
    std::vector<uint8_t> written;
    if (!ReadWholeFile(member.temp, written)) {
      ReportLog("Write failed %s : its temporary could not be read back (%lu)", member.target.c_str(), GetLastError());
      fail(member.target);
      break;
    }
    file.next = ContentOfBytes(written);
    if (!Exists(member.target)) continue;
    if (!CopyAside(member.target, file.copy, file.old)) {
      ReportLog("Write failed %s : its old content could not be kept aside (%lu)", member.target.c_str(),
                GetLastError());
      if (!file.copy.empty()) DeleteFileA(file.copy.c_str());
      file.copy.clear();
      fail(member.target);
    }
  }
  const bool recorded = whole && WriteSetRecord(m_Record, files);
  if (whole && !recorded) {
    ReportLog("Write failed %s : the record of the set could not be written (%lu)", m_Record.c_str(), GetLastError());
    fail(m_Record);
  }
  std::vector<bool> replacedTarget(m_Members.size(), false);
  size_t replaced = 0;
  bool failPutBack = false, failKeep = false;  // a test's faults
  for (; whole && replaced < m_Members.size(); ++replaced) {
    Member& member = m_Members[replaced];
    if (member.killed) {
      // A test's end of the program: every file stays as it is.
      m_Members.clear();
      return 0;
    }
    if (member.failReplace || !ReplaceTarget(member.temp, member.target)) {
      ReportLog("Write failed %s", member.target.c_str());
      failPutBack = member.failPutBack;
      failKeep = member.failKeep;
      fail(member.target);
      break;
    }
    member.temp.clear();
    replacedTarget[replaced] = true;
    if (member.killedAfter) {
      m_Members.clear();
      return 0;
    }
  }
  if (!whole) {
    // Every target replaced so far gets its old content back (or goes, when it had none). An old
    // content that cannot be put back stays in its copy, which the log names.
    for (size_t i = 0; i < files.size(); ++i) {
      if (!replacedTarget[i]) continue;
      std::string& copy = files[i].copy;
      const std::string& target = m_Members[i].target;
      const bool back = !failPutBack && (copy.empty() ? DeleteFileA(target.c_str()) != 0 : ReplaceTarget(copy, target));
      const DWORD error = back ? 0 : GetLastError();
      if (back) {
        copy.clear();
      } else if (copy.empty()) {
        ReportLog("Write failed %s : its old content could not be put back (%lu)", target.c_str(), error);
      } else {
        // The copy leaves the temporaries that a start and a save remove: moved, else copied.
        std::string old;
        bool safe = false;
        if (!failKeep && ReserveTemporary(target, old, kOldMark)) {
          safe = ReplaceTarget(copy, old) || CopyFileA(copy.c_str(), old.c_str(), FALSE);
          if (safe)
            copy = old;
          else
            DeleteFileA(old.c_str());
        }
        if (safe)
          ReportLog("Write failed %s : its old content could not be put back (%lu); it is kept in %s", target.c_str(),
                    error, copy.c_str());
        else
          ReportLog(
              "Write failed %s : its old content could not be put back (%lu); it is kept in %s until the next "
              "start or the next save of %s removes it",
              target.c_str(), error, copy.c_str(), target.c_str());
        if (keptPaths) keptPaths->push_back(copy);
      }
    }
  }
  // The record goes once every target holds its new content, or its old one again.
  if (recorded && !DeleteFileA(m_Record.c_str()))
    ReportLog("The record %s of a finished save could not be removed (%lu)", m_Record.c_str(), GetLastError());
  for (size_t i = 0; i < files.size(); ++i)
    if (!files[i].copy.empty() && (whole || !replacedTarget[i])) DeleteFileA(files[i].copy.c_str());
  RemoveTemporaries();
  m_Members.clear();
  return whole ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// A program's start on a set.

namespace {

// Reads a set's record, never more than its layout allows; false when it is not a regular file,
// is larger, or cannot be read.
bool ReadSetRecord(const std::string& record, std::vector<uint8_t>& bytes) {
  if (KindOf(record) != PathKind::Plain) return false;
  return ReadWholeFile(record, bytes, kMostSetRecordBytes);
}

// The temporaries of the save pattern beside `target` (paths).
void AddTemporariesBeside(const std::string& target, std::vector<std::string>& paths) {
  const size_t slash = target.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((target + kTempMark + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string path = folder + data.cFileName;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryOf(path, target)) paths.push_back(path);
  } while (FindNextFileA(find, &data));
  FindClose(find);
}

// Finishes or undoes the save a record tells of; the outcome (Finished, Undone or Unresolved).
// Nothing is touched unless the way taken can be gone to its end as things stand.
InterruptedSet FollowSetRecord(const std::string& record, const std::vector<SetRecordFile>& files) {
  auto holdsNew = [](const SetRecordFile& file) { return Holds(file.target, file.next); };
  auto holdsOld = [](const SetRecordFile& file) {
    return file.copy.empty() ? !Exists(file.target) : Holds(file.target, file.old);
  };
  // Forward when every target holds its new content or can take it from a whole temporary.
  auto canFinish = [&](const SetRecordFile& file) {
    return holdsNew(file) ||
           (Holds(file.temp, file.next) && CanBeReplaced(file.temp) && CanBeReplaced(file.target));
  };
  // Back when every target holds its old content or can have it back: from a whole copy, or, for
  // a target that did not exist, by removing the new one.
  auto canUndo = [&](const SetRecordFile& file) {
    if (holdsOld(file)) return true;
    if (file.copy.empty()) return holdsNew(file) && CanBeReplaced(file.target);
    return Holds(file.copy, file.old) && CanBeReplaced(file.copy) && CanBeReplaced(file.target);
  };
  InterruptedSet result = InterruptedSet::Unresolved;
  if (std::all_of(files.begin(), files.end(), canFinish)) {
    result = InterruptedSet::Finished;
    for (const SetRecordFile& file : files)
      if (!holdsNew(file) && !ReplaceTarget(file.temp, file.target)) {
        ReportLog("%s could not be replaced (%lu)", file.target.c_str(), GetLastError());
        result = InterruptedSet::Unresolved;
        break;
      }
  }
  if (result != InterruptedSet::Finished && std::all_of(files.begin(), files.end(), canUndo)) {
    result = InterruptedSet::Undone;
    for (const SetRecordFile& file : files) {
      if (holdsOld(file)) continue;
      if (!(file.copy.empty() ? DeleteFileA(file.target.c_str()) != 0 : ReplaceTarget(file.copy, file.target))) {
        ReportLog("%s could not be given its old content back (%lu)", file.target.c_str(), GetLastError());
        result = InterruptedSet::Unresolved;
      }
    }
  }
  if (result == InterruptedSet::Unresolved) {
    ReportLog(
        "%s : the save a program left half done could be neither finished nor undone; its files, its record and "
        "its temporaries stay as they are for a later save of the set or a later start",
        record.c_str());
    return result;
  }
  for (const SetRecordFile& file : files)
    for (const std::string* path : {&file.temp, &file.copy})
      if (!path->empty()) DeleteFileA(path->c_str());
  ReportLog("%s : the save a program left half done was %s; every file of the set holds its %s content", record.c_str(),
            result == InterruptedSet::Finished ? "finished" : "undone",
            result == InterruptedSet::Finished ? "new" : "old");
  return result;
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
  if (!m_Lock->Held()) {
    ReportLog("%s left alone: another program is saving its set", m_Record.c_str());
    m_Result = InterruptedSet::Busy;
  } else {
    Settle(names);
  }
  if (!Unsettled()) return;
  if (Exists(m_Record)) m_Kept.push_back(m_Record);
  for (const std::string& target : names) AddTemporariesBeside(target, m_Kept);
  // A folder in the record's place: no save can write its record, and no start removes it.
  const DWORD attributes = GetFileAttributesA(m_Record.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) m_Stuck.push_back(m_Record);
}

void cSetStart::Settle(const std::vector<std::string>& targets) {
  if (KindOf(m_Record) == PathKind::Missing) return;
  std::vector<uint8_t> bytes;
  std::vector<SetRecordFile> files;
  if (!ReadSetRecord(m_Record, bytes) || !ParseSetRecord(bytes, files) || !NamesOnlyItsFiles(files, targets)) {
    ReportLog(
        "Refused %s : the record of a save is damaged or names a file that is not the set's own; nothing it names "
        "was touched, and it stays with the temporaries beside the set's files",
        m_Record.c_str());
    m_Result = InterruptedSet::Refused;
    return;
  }
  m_Result = FollowSetRecord(m_Record, files);
  if (m_Result == InterruptedSet::Unresolved) return;
  if (!RemoveFile(m_Record)) {
    ReportLog("The record %s of a settled save could not be removed (%lu)", m_Record.c_str(), GetLastError());
    m_Stuck.push_back(m_Record);
  }
}

cSetStart::~cSetStart() = default;

void cSetStart::Release() { m_Lock.reset(); }

InterruptedSet FinishInterruptedSet(const char* record, const char* const* targets, size_t count) {
  return cSetStart(record, targets, count).Result();
}
