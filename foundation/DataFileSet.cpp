#include "foundation/DataFileSet.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

#include "foundation/DataFileShared.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/WholeFile.h"

using namespace data_file_shared;

namespace {

// Which file of the disk a name leads to: the volume's serial number and the file's index on it.
struct FileIdentity {
  uint32_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

bool IdentityOfHandle(HANDLE h, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return false;
  identity.volume = info.dwVolumeSerialNumber;
  identity.index = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  return true;
}

// The identity of the file a name leads to (through a link, the file the link leads to: the one a
// read or a rename of the name would reach).
bool IdentityOf(const std::string& path, FileIdentity& identity) {
  HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = IdentityOfHandle(h, identity);
  CloseHandle(h);
  return ok;
}

// Writes into a file (replacing what it holds) the bytes `make` gives for that file's identity,
// and flushes them to the disk; the identity goes to `identity`.
bool WriteFlushed(const std::string& path, const std::function<std::vector<uint8_t>(const FileIdentity&)>& make,
                  FileIdentity* identity = nullptr) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FileIdentity written;
  bool ok = IdentityOfHandle(h, written);
  if (ok) {
    const std::vector<uint8_t> bytes = make(written);
    DWORD count = 0;
    ok = bytes.empty() ||
         (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) && count == bytes.size());
  }
  ok = ok && FlushFileBuffers(h);
  CloseHandle(h);
  if (ok && identity) *identity = written;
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

// Whether nothing stands at a name of a set (its record, a target), or an empty file: what a
// removal cut short between its two steps leaves there (RemoveName: an empty file renamed over
// the name, then removed). No save writes an empty record or an empty file of a set.
bool NothingAt(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  return !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) &&
         data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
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

// Whether a folder of the disk stands at a path (not a link to one).
bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Whether a file that is there could be renamed away now (the temporary or copy a replace moves
// in): it is not read-only and no program holds it open without letting it be removed. True when
// nothing is there.
bool CanBeMoved(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
  HANDLE h = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

// Whether a target that is there could be replaced now (a rename over it): it can be moved, and no
// other program holds it open at all. The system refuses a rename over a file open elsewhere even
// when its holder shares delete, so the target is opened sharing nothing. True when nothing is there.
bool CanBeReplaced(const std::string& path) {
  return CanBeMoved(path) && (!Exists(path) || !HeldOpenElsewhere(path));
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

// ---------------------------------------------------------------------------------------------
// The record of a set's save (its layout in DataFileSet.h).

// One file of a set as its record names it.
struct SetRecordFile {
  std::string target;
  std::string temp;
  std::string copy;      // the copy of the old content; empty when the target did not exist
  FileIdentity tempId;   // the temporary the save wrote
  FileIdentity copyId;   // the copy the save wrote (0 and 0 without one)
  Content next;          // the new content (the temporary's)
  Content old;           // the old content (the copy's)
};

// What a save found in its record's place and carries in its own record.
enum class KeptRecord : uint32_t {
  None = 0,     // nothing was there
  AsItWas = 1,  // bytes put back as they were (a record refused as damaged or of the earlier
                // layout, or one that does not hold its own file's identity)
  Own = 2       // a record of this layout that was the file it stood in: put back with the
                // identity of the file it goes into
};

struct SetRecord {
  FileIdentity self;  // the file the record was written into
  std::vector<SetRecordFile> files;
  KeptRecord kept = KeptRecord::None;
  std::vector<uint8_t> keptBytes;
};

// Why a record's bytes were not taken.
enum class RecordFault { None, Damaged, EarlierLayout };

constexpr char kSetRecordTag[4] = {'T', 'S', 'E', '2'};
constexpr char kEarlierSetRecordTag[4] = {'T', 'S', 'E', 'T'};
constexpr uint32_t kMostSetFiles = 64;
static_assert(kMostOwnSetRecordBytes ==
                  4 + 12 + 4 + kMostSetFiles * (3 * (4 + kPathSize) + 2 * 12 + 4 * 8) + 4 + 4 + 8,
              "the largest record's own part");
static_assert(kMostOwnSetRecordBytes < kMostSetRecordBytes / 4, "room for kept records");
// How long a commit or a start waits for another program's hold of the set's lock (a test's
// cScopedSetLockWait shortens it).
constexpr uint32_t kSetLockWaitMs = 10000;
std::atomic<uint32_t> s_SetLockWaitMs{kSetLockWaitMs};

// An unsigned number of sizeof(T) bytes, little-endian.
template <class T>
void PutNumber(std::vector<uint8_t>& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, const std::string& text) {
  PutNumber(out, static_cast<uint32_t>(text.size() + 1));
  if (!text.empty()) out.insert(out.end(), text.c_str(), text.c_str() + text.size() + 1);
}

void PutIdentity(std::vector<uint8_t>& out, const FileIdentity& identity) {
  PutNumber(out, identity.volume);
  PutNumber(out, identity.index);
}

std::vector<uint8_t> SetRecordBytes(const SetRecord& record) {
  std::vector<uint8_t> out(kSetRecordTag, kSetRecordTag + sizeof kSetRecordTag);
  PutIdentity(out, record.self);
  PutNumber(out, static_cast<uint32_t>(record.files.size()));
  for (const SetRecordFile& file : record.files) {
    PutString(out, file.target);
    PutString(out, file.temp);
    PutString(out, file.copy);
    PutIdentity(out, file.tempId);
    PutIdentity(out, file.copyId);
    for (const Content& content : {file.next, file.old}) {
      PutNumber(out, content.size);
      PutNumber(out, content.hash);
    }
  }
  PutNumber(out, static_cast<uint32_t>(record.kept));
  if (record.kept != KeptRecord::None) {
    PutNumber(out, static_cast<uint32_t>(record.keptBytes.size()));
    out.insert(out.end(), record.keptBytes.begin(), record.keptBytes.end());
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
  bool Identity(FileIdentity& identity) { return Number(identity.volume) && Number(identity.index); }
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
  bool Bytes(std::vector<uint8_t>& bytes, size_t count) {
    if (count > Left()) return false;
    bytes.assign(m_Bytes.begin() + static_cast<ptrdiff_t>(m_At), m_Bytes.begin() + static_cast<ptrdiff_t>(m_At + count));
    m_At += count;
    return true;
  }

 private:
  const std::vector<uint8_t>& m_Bytes;
  size_t m_At = 0;
};

// A set's record from its bytes: None when they are a whole record of the layout.
RecordFault ParseSetRecord(const std::vector<uint8_t>& bytes, SetRecord& record) {
  if (bytes.size() >= sizeof kEarlierSetRecordTag &&
      memcmp(bytes.data(), kEarlierSetRecordTag, sizeof kEarlierSetRecordTag) == 0)
    return RecordFault::EarlierLayout;
  if (bytes.size() < sizeof kSetRecordTag || memcmp(bytes.data(), kSetRecordTag, sizeof kSetRecordTag) != 0)
    return RecordFault::Damaged;
  cSetRecordReader in(bytes);
  uint32_t tag = 0, count = 0;
  if (!in.Number(tag) || !in.Identity(record.self) || !in.Number(count) || count == 0 || count > kMostSetFiles)
    return RecordFault::Damaged;
  record.files.assign(count, SetRecordFile());
  for (SetRecordFile& file : record.files) {
    if (!in.String(file.target) || !in.String(file.temp) || !in.String(file.copy) || !in.Identity(file.tempId) ||
        !in.Identity(file.copyId))
      return RecordFault::Damaged;
    for (Content* content : {&file.next, &file.old})
      if (!in.Number(content->size) || !in.Number(content->hash)) return RecordFault::Damaged;
  }
  uint32_t kept = 0;
  if (!in.Number(kept) || kept > static_cast<uint32_t>(KeptRecord::Own)) return RecordFault::Damaged;
  record.kept = static_cast<KeptRecord>(kept);
  if (record.kept != KeptRecord::None) {
    uint32_t length = 0;
    if (!in.Number(length) || length > kMostKeptRecordBytes || !in.Bytes(record.keptBytes, length))
      return RecordFault::Damaged;
  }
  const size_t body = in.At();
  uint64_t hash = 0;
  return in.Number(hash) && in.Left() == 0 && hash == HashBytes(kHashStart, bytes.data(), body) ? RecordFault::None
                                                                                                 : RecordFault::Damaged;
}

// Whether `path` is a temporary of the save pattern beside `target`.
bool IsTemporaryOf(const std::string& path, const std::string& target) {
  return path.size() == target.size() + strlen(kTempMark) + kTempDigits &&
         path.compare(0, target.size(), target) == 0 && IsTemporaryName(path.c_str());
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

// Whether an empty file at the name of a set's record is nothing there: what a removal of a record
// cut short left (RemoveName), which no save writes and no later start needs. That holds only
// while no temporary of a save (but the caller's own, `own`) stands beside the targets: beside
// them it may be what a crash left of a record whose bytes never reached the disk, and the
// temporaries may be all that can still mend the set.
bool EmptyRecordIsNothing(const std::vector<std::string>& targets, const std::vector<std::string>& own = {}) {
  std::vector<std::string> temporaries;
  for (const std::string& target : targets) AddTemporariesBeside(target, temporaries);
  return std::all_of(temporaries.begin(), temporaries.end(), [&own](const std::string& temp) {
    return std::find(own.begin(), own.end(), temp) != own.end();
  });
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

// Writes a set's record file: the bytes `make` gives for the identity of the file they go into,
// written whole and flushed beside its place, then renamed into place (over what stands there: a
// rename replaces a link, never what it leads to). `ownRecord`: what stands there is a record a
// save wrote (it holds its own file's identity); when the rename cannot go over it because it is
// read-only (Windows), its attribute is cleared and the rename tried again. Nothing else is ever
// changed through the name: under Wine the rename goes over a read-only file, so nothing is
// changed through a host link there (which Wine shows as a plain file) either.
bool WriteRecordFile(const std::string& path, const std::function<std::vector<uint8_t>(const FileIdentity&)>& make,
                     bool ownRecord) {
  std::string temp;
  if (!ReserveTemporary(path, temp)) return false;
  const bool flushed = WriteFlushed(temp, make);
  bool written = flushed && ReplaceTarget(temp, path);
  if (flushed && !written && ownRecord) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesA(path.c_str());
    written = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
              !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
              SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) && ReplaceTarget(temp, path);
    if (!written) SetLastError(error);
  }
  if (written) return true;
  const DWORD error = GetLastError();
  DeleteFileA(temp.c_str());
  SetLastError(error);
  return false;
}

bool WriteSetRecord(const std::string& path, SetRecord& record, bool ownRecordThere) {
  return WriteRecordFile(
      path,
      [&record](const FileIdentity& identity) {
        record.self = identity;
        return SetRecordBytes(record);
      },
      ownRecordThere);
}

// Puts the record a save carries back in its place (over the save's own record, or the record
// that carried it, which a start found to be its own file).
bool PutBackKeptRecord(const std::string& path, const SetRecord& carrier) {
  return WriteRecordFile(
      path,
      [&carrier](const FileIdentity& identity) {
        SetRecord kept;
        if (carrier.kept != KeptRecord::Own || ParseSetRecord(carrier.keptBytes, kept) != RecordFault::None)
          return carrier.keptBytes;
        kept.self = identity;
        return SetRecordBytes(kept);
      },
      true);
}

// The first bytes of a file (fewer when it is shorter); empty when it cannot be read.
std::vector<uint8_t> FirstBytes(const std::string& path, size_t count) {
  std::vector<uint8_t> bytes(count);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD read = 0;
  if (h == INVALID_HANDLE_VALUE || !ReadFile(h, bytes.data(), static_cast<DWORD>(count), &read, nullptr)) read = 0;
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  bytes.resize(read);
  return bytes;
}

// What stands in a record's place as a save finds it.
enum class InPlace {
  Nothing,  // nothing is there
  Carried,  // a record (or what is left of one) that the save carries inside its own
  Stuck     // what no save carries and no start removes: for the user to take away
};

// What stands in a record's place, for a save to carry inside its own record. Carried: a file
// that can be a record of a set (its bytes start with the tag of this layout or of the earlier
// one), no larger than a save carries, and, when it is read-only, one that holds its own file's
// identity (a record a save wrote: `ownRecord`, whose read-only attribute the save may clear); a
// record of this layout that holds its own file's identity is carried as Own, anything else as
// its bytes. Stuck, with nothing of it read past its first bytes: a folder, a link Windows shows,
// a larger file, a read-only one of another file, and any other file (under Wine a link of the
// host shows as a plain file, and the file it leads to may be anyone's). An empty file is Nothing
// when `emptyIsNothing` (EmptyRecordIsNothing), else it is carried as it is (no bytes).
InPlace TakeKeptRecord(const std::string& path, SetRecord& record, bool& ownRecord, bool emptyIsNothing) {
  record.kept = KeptRecord::None;
  record.keptBytes.clear();
  ownRecord = false;
  switch (KindOf(path)) {
    case PathKind::Missing:
      return InPlace::Nothing;
    case PathKind::Other:
      return InPlace::Stuck;
    case PathKind::Plain:
      break;
  }
  // An empty file is what a removal of a record cut short leaves (NothingAt): no record to carry,
  // unless temporaries of a save beside the targets make it what is left of a record a crash cut.
  if (NothingAt(path)) {
    if (emptyIsNothing) return InPlace::Nothing;
    record.kept = KeptRecord::AsItWas;
    return InPlace::Carried;
  }
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow) > kMostKeptRecordBytes)
    return InPlace::Stuck;
  // The tag, and the identity a record of this layout holds of its own file.
  const std::vector<uint8_t> start = FirstBytes(path, sizeof kSetRecordTag + 12);
  const bool tagged = start.size() >= sizeof kSetRecordTag && memcmp(start.data(), kSetRecordTag, 4) == 0;
  if (!tagged && (start.size() < sizeof kEarlierSetRecordTag || memcmp(start.data(), kEarlierSetRecordTag, 4) != 0))
    return InPlace::Stuck;
  FileIdentity identity, held;
  if (!IdentityOf(path, identity)) return InPlace::Stuck;
  cSetRecordReader in(start);
  uint32_t tag = 0;
  ownRecord = tagged && in.Number(tag) && in.Identity(held) && held == identity;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) && !ownRecord) return InPlace::Stuck;
  if (!ReadWholeFile(path.c_str(), record.keptBytes, kMostKeptRecordBytes)) {
    record.keptBytes.clear();
    ownRecord = false;
    return InPlace::Stuck;
  }
  SetRecord kept;
  const bool own = ownRecord && ParseSetRecord(record.keptBytes, kept) == RecordFault::None && kept.self == identity;
  record.kept = own ? KeptRecord::Own : KeptRecord::AsItWas;
  return InPlace::Carried;
}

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

// The path of a set's lock file: the record's, its extension ".~lck".
std::string LockPathOf(const std::string& record) {
  const size_t slash = record.find_last_of("\\/:");
  const size_t dot = record.find_last_of('.');
  const size_t stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : record.size();
  return record.substr(0, stem) + ".~lck";
}

}  // namespace

// The lock of a set's save: a handle that shares nothing on the set's lock file (LockPathOf), held
// by a commit while it copies the old contents aside, writes the record and replaces the targets,
// and by a start from before it looks for the record until it has read the set's files. Sharing
// is judged by the file, so every spelling of its folder meets the same lock.
//
// Nothing is ever opened at the lock's name in a way that changes what stands there: a file there
// (one a killed program left, a read-only one, or under Wine a link of the host, which shows as a
// plain file) is opened for reading and held as it is; when nothing is there a new file is made
// (CREATE_NEW, which makes no file through a link). What can be neither opened nor held (a link
// leading nowhere) is removed as a name (RemoveName: the link, never what it leads to) and the
// lock taken again; what cannot be removed either (a folder) is Blocked at once, for the user to
// take away, not waited for. When its last holder lets the lock go, what stands at the name goes
// the same way (RemoveName, which leaves it to another program that holds it by then).
//
// A thread that holds the lock takes it again at once (a commit within a start), whatever the
// spelling it names it by: the held locks are known by their file's identity. A lock is let go
// by the object that took it, on whatever thread that object ends.
class cSetLock {
 public:
  enum class State { Held, Busy, Unavailable, Blocked };

  explicit cSetLock(const std::string& record) : m_Path(LockPathOf(record)) {
    const DWORD start = GetTickCount();
    for (;;) {
      // The link itself on Windows; Wine follows a host link, and what it leads to is only read.
      HANDLE h = CreateFileA(m_Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                             nullptr);
      if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
        h = CreateFileA(m_Path.c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
          // No file can be made here (no folder, or one where nothing can be written): no lock
          // that another program holds either.
          m_Error = GetLastError();
          return;
        }
      }
      if (h != INVALID_HANDLE_VALUE) {
        Hold(h);
        return;
      }
      m_Error = GetLastError();
      if (m_Error == ERROR_PATH_NOT_FOUND) return;
      bool removed = false;
      if (m_Error == ERROR_SHARING_VIOLATION) {
        // Held: by this thread under another spelling, or by another holder to wait for.
        if (TakeAgain()) return;
      } else {
        // What stands there cannot be opened (a folder, a link leading nowhere, a file on its way
        // out), or another program made the file just now. A held lock file is never removed here.
        const DWORD attributes = GetFileAttributesA(m_Path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
          m_State = State::Blocked;
          return;
        }
        removed = RemoveName(m_Path);
      }
      if (GetTickCount() - start >= s_SetLockWaitMs.load()) {
        m_State = m_Error == ERROR_SHARING_VIOLATION ? State::Busy : State::Blocked;
        return;
      }
      if (!removed) Sleep(20);
    }
  }
  ~cSetLock() {
    if (!Held()) return;
    std::string last;
    {
      std::lock_guard<std::mutex> guard(s_HeldMutex);
      for (auto it = s_Held.begin(); it != s_Held.end(); ++it)
        if (it->handle == m_Handle) {
          if (--it->count == 0) {
            CloseHandle(it->handle);
            last = it->path;
            s_Held.erase(it);
          }
          break;
        }
    }
    if (!last.empty()) RemoveName(last);
  }
  cSetLock(const cSetLock&) = delete;
  cSetLock& operator=(const cSetLock&) = delete;

  bool Held() const { return m_State == State::Held; }
  // Another program held it for as long as a commit or a start waits.
  bool Busy() const { return m_State == State::Busy; }
  // What stands at the lock's name can be neither held nor removed (a folder): no program can
  // take the lock until the user takes it away.
  bool Blocked() const { return m_State == State::Blocked; }
  // Neither held, busy nor blocked: no file can be made at its place (the system's error).
  DWORD Error() const { return m_Error; }
  const std::string& Path() const { return m_Path; }

 private:
  // The locks the threads of this program hold (a thread's own are taken again, not waited for).
  struct HeldLock {
    FileIdentity file;
    DWORD thread;
    HANDLE handle;
    int count;
    std::string path;  // as its first taker named it
  };
  static std::mutex s_HeldMutex;
  static std::vector<HeldLock> s_Held;

  void Hold(HANDLE h) {
    FileIdentity file;
    IdentityOfHandle(h, file);
    m_State = State::Held;
    m_Handle = h;
    std::lock_guard<std::mutex> guard(s_HeldMutex);
    s_Held.push_back(HeldLock{file, GetCurrentThreadId(), h, 1, m_Path});
  }

  // Whether this thread holds the lock whose file stands at the lock's name (however spelled).
  bool TakeAgain() {
    const DWORD thread = GetCurrentThreadId();
    {
      std::lock_guard<std::mutex> guard(s_HeldMutex);
      if (std::none_of(s_Held.begin(), s_Held.end(), [thread](const HeldLock& held) { return held.thread == thread; }))
        return false;
    }
    // Its attributes only: no holder's sharing keeps them from being read.
    HANDLE h = CreateFileA(m_Path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    FileIdentity file;
    const bool known = IdentityOfHandle(h, file);
    CloseHandle(h);
    std::lock_guard<std::mutex> guard(s_HeldMutex);
    for (HeldLock& held : s_Held)
      if (known && held.thread == thread && held.file == file) {
        ++held.count;
        m_State = State::Held;
        m_Handle = held.handle;
        return true;
      }
    return false;
  }

  std::string m_Path;
  State m_State = State::Unavailable;
  DWORD m_Error = 0;
  HANDLE m_Handle = INVALID_HANDLE_VALUE;
};

std::mutex cSetLock::s_HeldMutex;
std::vector<cSetLock::HeldLock> cSetLock::s_Held;

// Where a test's fault on a file of the set (cScopedSaveFault) acts in its commit: the replace of
// that file fails (steps Replace, PutBack and Keep), and with it the roll-back's putting back
// (PutBack, Keep) and keeping aside (Keep) of the old contents; or the commit ends there as a
// killed program's would, just before that file's replace (Kill) or just after it (KillAfter). The
// files of a shipped program's sets carry no fault.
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

 private:
  bool At(size_t member, SaveFaultStep step) const {
    return member < m_Members.size() && m_Members[member].fault.At(step);
  }
  const std::vector<cDataFileSet::Member>& m_Members;
};

// ---------------------------------------------------------------------------------------------
// Saving a set.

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
  if (!commit.whole) PutBackOldContents(commit);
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
void cDataFileSet::PutBackOldContents(CommitState& commit) {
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
  }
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

// ---------------------------------------------------------------------------------------------
// A program's start on a set.

namespace {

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

cScopedSetLockWait::cScopedSetLockWait(uint32_t ms) : m_Before(s_SetLockWaitMs.exchange(ms)) {}

cScopedSetLockWait::~cScopedSetLockWait() { s_SetLockWaitMs = m_Before; }
