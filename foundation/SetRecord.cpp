#include "foundation/SetRecord.h"

#include <windows.h>

#include <cstring>
#include <functional>

#include "foundation/DataFileSet.h"
#include "foundation/DataFileShared.h"
#include "foundation/ReportLog.h"
#include "foundation/WholeFile.h"

using namespace data_file_shared;

namespace data_file_set {

namespace {

constexpr char kSetRecordTag[4] = {'T', 'S', 'E', '2'};
constexpr char kEarlierSetRecordTag[4] = {'T', 'S', 'E', 'T'};
constexpr uint32_t kMostSetFiles = 64;
static_assert(kMostOwnSetRecordBytes ==
                  4 + 12 + 4 + kMostSetFiles * (3 * (4 + kPathSize) + 2 * 12 + 4 * 8) + 4 + 4 + 8,
              "the largest record's own part");
static_assert(kMostOwnSetRecordBytes < kMostSetRecordBytes / 4, "room for kept records");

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

}  // namespace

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

bool EmptyRecordIsNothing(const std::vector<std::string>& targets, const std::vector<std::string>& own) {
  std::vector<std::string> temporaries;
  for (const std::string& target : targets) AddTemporariesBeside(target, temporaries);
  return std::all_of(temporaries.begin(), temporaries.end(), [&own](const std::string& temp) {
    return std::find(own.begin(), own.end(), temp) != own.end();
  });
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

}  // namespace data_file_set
