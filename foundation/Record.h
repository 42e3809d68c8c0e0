// Persistent records and the data-file layout.
//
// A record describes its persistent members in two tables (fixed-width scalars and strings),
// rebuilt for a format version by RegisterFields. Reading, writing, clearing and copying work
// from the tables, so one description serves every format version a class ever had.
//
// File layout: u32 version word, then the top-level content. A record body is
//   u32 N, the N scalar entries raw in registration order,
//   u32 M, the M strings (u32 length+1, then the text and a zero byte unless empty),
//   then the derived class's own data (record vectors, raw vectors, optional sub-records).
//
// Reading is bounded: the whole file is read into memory when it opens and parsed from there. A
// short read, a count that the bytes left cannot hold or a count past a table marks the file
// damaged (one report-log line naming it); from then on nothing more is read into any member and
// Load returns 0. A file counts as read whole only when its last byte was read. A file whose
// version word is above the program's format (kRecordVersion) is refused the same way: its layout
// is unknown here; the log calls it a newer program's file up to kLastFormatVersion, damaged
// above. Saving goes through a temporary file beside the target ("<target>.~tvx" and eight hex
// digits), flushed to the disk before it replaces the target; temporaries of that pattern that a
// crash left beside a target are removed by the target's next save (a set's, once the set went
// through), and by a program's start in the folders it saves into (RemoveStaleTemporaries). Sets
// of files saved as one, and the record of their save, are in foundation/DataFileSet.h.
//
// The state of a data file (size, position, damaged flag, format version) lives in an entry that
// OpenDataFileRead/Write create and CloseDataFile removes; a FILE* not opened there has none.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CheckedAt.h"
#include "foundation/SaveObstacle.h"

class cRecord;

// The current format version of every data file.
constexpr int kRecordVersion = 677;
// The highest format version any program of these files can write: the file names carry the
// version in three digits (".stgq_677"). A file whose version word lies above it is damaged, not
// a newer program's.
constexpr int kLastFormatVersion = 999;

extern int g_nCurrentVersion;  // 677 once start-up has set it (0 before)
// Version word of the data file this thread opened last for reading, and the version of the file
// a record of this thread is reading (cRecord::Read sets it from its file). Per thread: a load on a
// worker never sees a version set by another thread.
extern thread_local int g_nFileVersion;
extern int g_bStripCR;         // 1: reading removes carriage returns from strings (the game)

// Sets the current version and the carriage-return strip flag (editor: 677, 0; game: 677, 1).
void SetRecordVersion(int version, int stripCR);

struct RECFIELD {
  cRecord* owner;
  void* member;
  uint32_t count;
  int8_t size;
};

struct RECSTRING {
  cRecord* owner;
  std::string* member;
};

class cRecord {
 public:
  cRecord() = default;
  // The tables describe members of one object only, and only while an operation uses them:
  // every generic operation registers first and releases the tables when it is done. A caller
  // that inspects the tables itself calls RegisterFields first.
  cRecord(const cRecord&) {}
  virtual ~cRecord() = default;

  // Asks the source for its constant registration and copies no member value (derived classes
  // assign their members themselves).
  cRecord& operator=(const cRecord& source);

  virtual void RegisterFieldsConst(int version) const {}
  virtual void RegisterFields(int version) {}
  virtual void Read(FILE* f);
  virtual void Write(FILE* f);

  void ClearFieldList();
  // Gives the tables' storage back: they are rebuilt by the next operation that needs them.
  void ReleaseFieldList() const;
  void Clear();
  void CopyFields(cRecord& source);
  void StripCR();
  void ReadStrings(FILE* f);
  void WriteStrings(FILE* f);

  // 1 when the file opened (and, for reading, was whole; for saving, was written and replaced
  // the target); 0 otherwise.
  int Load(const char* path);
  int Save(const char* path);
  int Load(const std::string& path) { return Load(path.c_str()); }
  int Save(const std::string& path) { return Save(path.c_str()); }
  // Loads the newest numbered version of a file: basePath with its extension replaced by
  // `stem`, then "_999" down to "_000"; the first that exists is loaded. 0, the record
  // untouched, when there is none; 0 as well when that file cannot be read whole.
  int LoadNewest(const char* basePath, const char* stem);
  int LoadNewest(const std::string& basePath, const char* stem) { return LoadNewest(basePath.c_str(), stem); }

  // For a class with a fixed layout (FixedLayoutSize): whether `other`, of the same class, holds
  // the same bytes in every registered scalar and the same registered strings, and a hash of
  // those. A record without a fixed layout is never the same as another (false) and hashes to 0.
  // Bytes, not values: two records the same here read and write alike.
  bool SameRegisteredBytes(const cRecord& other) const;
  size_t HashRegisteredBytes() const;

  RECFIELD& FieldAt(int i);
  RECSTRING& StringAt(int i);
  const RECFIELD& FieldAt(int i) const;
  const RECSTRING& StringAt(int i) const;
  int FieldCount() const { return static_cast<int>(m_Fields.size()); }
  int StringCount() const { return static_cast<int>(m_Strings.size()); }

 protected:
  // A class whose registered members all lie inside the object at fixed places (no static, no
  // heap storage, no count that differs between objects) answers sizeof(*this): its table is then
  // built once per version as offsets and shared by every object, and reading, writing and
  // clearing use it without registering. 0 (the default): the table is registered every time.
  virtual size_t FixedLayoutSize() const { return 0; }

  void RegChar(char* member, int count = 1);
  void RegByte(unsigned char* member, int count = 1);
  void RegShort(int16_t* member, int count = 1);
  void RegShort(uint16_t* member, int count = 1);
  void RegInt(int32_t* member, int count = 1);
  void RegInt(uint32_t* member, int count = 1);
  void RegDouble(double* member, int count = 1);
  void RegString(std::string* member, int count = 1);

 private:
  void AddField(void* member, int count, int size);
  struct FixedTable;
  const FixedTable* SharedTable(int version) const;
  void ReadFixed(FILE* f, const FixedTable& table);
  void WriteFixed(FILE* f, const FixedTable& table);

  mutable std::vector<RECFIELD> m_Fields;
  mutable std::vector<RECSTRING> m_Strings;
};

// Record comparison: 1 when two records of one class hold equal registered values, else 0.
// Scalars are compared entry by entry and element by element (integers by value, doubles by
// value), then the strings (case-sensitive; a string one record lacks counts as empty). Both
// records are registered for the current version for the comparison and released after it, so
// no member value changes.
int IsEqualRecord(const cRecord& a, const cRecord& b);

// ---------------------------------------------------------------------------------------------
// Data files.

// Opens for reading ("rb") and reads the version word into g_nFileVersion. Null or empty path:
// the file "err". A path of 260 bytes or more is refused. Null when it cannot be opened.
FILE* OpenDataFileRead(const char* path);
// Opens a new data file that replaces `path` when CloseDataFile commits it; the version word
// g_nCurrentVersion is written first. Null when it cannot be opened.
FILE* OpenDataFileWrite(const char* path);
// Closes a data file. For a file opened by OpenDataFileWrite: 1 when every write succeeded and
// the target was replaced, else 0 (the target untouched). For a read file: 1 when it was whole.
int CloseDataFile(FILE* f);
// What this thread's last read of a data file (OpenDataFileRead to CloseDataFile, so a cRecord::Load)
// found: the file read whole; nothing at its path; a file there that could not be opened or read
// (another program holds it, a folder stands there, the system refused it); or a file read that is
// not a whole file of this program (damaged, or of a newer format).
enum class ReadOutcome { Read, Missing, Unreadable, Damaged };
ReadOutcome LastReadOutcome();
// Tells LastSaveFailure that a save of `path` was not made because the file there could not be read
// (FileState.h): held open by another program, else unreadable.
void NoteUnreadTarget(const std::string& path);
// Why this thread's last data-file save that failed (OpenDataFileWrite or CloseDataFile, a single
// file's or a set's file) did not go through: its target, what keeps it (FindSaveObstacle, asked
// when it failed) and the system's error. A test's fault fails its step as the system would: a
// temporary not created, a write or a flush that fails with no room on the disk, a replace refused
// as over a file another program holds.
cSaveFailure LastSaveFailure();

// The target of a temporary of the save pattern ("<target>.~tvx" and eight hex digits), which the
// next save of that target and a program's start remove; empty for any other path.
std::string SaveTemporaryTarget(const std::string& path);

// Removes, in each folder of a null-ended list, the temporaries of the save pattern ("<name>.~tvx"
// and eight hex digits) that saves which never finished left there; each removal is one report-log
// line. Only a program that knows no copy of itself can be saving into those folders now (it holds
// its single-instance mutex alone) may call it; a temporary that a save still holds open is left.
// A program deals with the record of its sets' saves first (cSetStart): the temporaries a set's
// record names are its to use or remove, and a folder where it left a save unsettled is not swept.
// The number of temporaries removed.
int RemoveStaleTemporaries(const char* const* folders);

// Tests only: the data-file save numbered `save` (counted from 0 at the fault's installation, in
// the order of OpenDataFileWrite and cDataFileSet::Open) fails at `step`: its temporary is not
// created, its first write fails, its flush to the disk fails, or the rename that replaces the
// target fails; with PutBack that rename fails and so does, in a set, putting back the old
// content of every target replaced before it; with Keep as with PutBack, and those old contents
// cannot be kept in "<target>.~old" copies either. With Kill (in a set only) the commit stops
// just before that target's replace, with KillAfter just after it, as a program killed there
// would, and leaves every file as it stands (the set's record, the copies of the old contents,
// the temporaries of the targets not replaced). With KillInPutBack (in a set only) that target's
// replace fails, and the commit stops so just after its roll-back gave the first target
// replaced before it its old content back (or removed it, when it had none).
// The shipped programs never install one.
enum class SaveFaultStep { Create, Write, Flush, Replace, PutBack, Keep, Kill, KillAfter, KillInPutBack };
class cScopedSaveFault {
 public:
  cScopedSaveFault(SaveFaultStep step, int save);
  ~cScopedSaveFault();
  cScopedSaveFault(const cScopedSaveFault&) = delete;
  cScopedSaveFault& operator=(const cScopedSaveFault&) = delete;
};

// The fault one save carries (none in a shipped program): taken when the save opens, and asked by
// every step of the save, of a single file and of a set's file (its commit through cCommitFaults),
// whether it fails there.
class cSaveFault {
 public:
  // Counts a save being opened: the fault a cScopedSaveFault installed for it, else none.
  static cSaveFault Take();
  bool At(SaveFaultStep step) const { return m_bSet && m_Step == step; }
  bool FailsCreate() const { return At(SaveFaultStep::Create); }
  bool FailsWrite() const { return At(SaveFaultStep::Write); }
  bool FailsFlush() const { return At(SaveFaultStep::Flush); }
  // The rename that replaces the target (PutBack, Keep and KillInPutBack fail it too, and more
  // after it).
  bool FailsReplace() const {
    return At(SaveFaultStep::Replace) || At(SaveFaultStep::PutBack) || At(SaveFaultStep::Keep) ||
           At(SaveFaultStep::KillInPutBack);
  }

 private:
  bool m_bSet = false;
  SaveFaultStep m_Step = SaveFaultStep::Create;
};

// Read/write state of an open data file; a file not opened by OpenDataFileRead/Write counts as
// failed (nothing is read from it or written to it).
bool DataFileFailed(FILE* f);
// The version word of a file opened for reading (g_nCurrentVersion for one opened for writing,
// 0 for an unknown file).
int DataFileVersion(FILE* f);
// Marks a file damaged (a reader that finds impossible content); reported once in the report log.
void MarkDataFileDamaged(FILE* f, const char* why);
// A value read from a file that must lie in low..high: true when it does; otherwise the file is
// marked damaged, the log line naming the field, its value and its range.
bool CheckDataFileRange(FILE* f, const char* field, int64_t value, int64_t low, int64_t high);
// Bytes between the read position and the end of the file (0 for an unknown file).
uint64_t DataFileBytesLeft(FILE* f);
// 1 when `record` is the record cRecord::Load reads the file into: the file holds that record and
// nothing after it. 0 for a record read as part of a larger file (a stage inside a replay file).
bool IsDataFileTopRecord(FILE* f, const cRecord* record);
// A record that stages its read calls this before it takes the content over: when it is the file's
// top record and bytes are left after its content, the file is marked damaged. False when the
// file is damaged.
bool CheckTopRecordEnd(FILE* f, const cRecord* record);

// Closes a data file on every path: holds the FILE* of OpenDataFileRead/Write and closes it when
// it goes out of scope unless Close() was called first.
class cDataFile {
 public:
  explicit cDataFile(FILE* f) : m_pFile(f) {}
  ~cDataFile() {
    if (m_pFile) CloseDataFile(m_pFile);
  }
  cDataFile(const cDataFile&) = delete;
  cDataFile& operator=(const cDataFile&) = delete;
  FILE* Get() const { return m_pFile; }
  explicit operator bool() const { return m_pFile != nullptr; }
  // CloseDataFile's result; 0 when there is no file.
  int Close() {
    FILE* f = m_pFile;
    m_pFile = nullptr;
    return f ? CloseDataFile(f) : 0;
  }

 private:
  FILE* m_pFile;
};

// Raw transfers. A read gives all n bytes or marks the file damaged and leaves `p` untouched;
// once a file is damaged nothing more is read from it.
bool ReadRaw(FILE* f, void* p, size_t n);
bool WriteRaw(FILE* f, const void* p, size_t n);
bool ReadU32(FILE* f, uint32_t& value);
bool WriteU32(FILE* f, uint32_t value);
// Reads a count of elements that each take at least `minBytes` bytes in the file; a count that
// the rest of the file cannot hold, or one above `most`, marks the file damaged and gives false
// (count 0).
bool ReadCount(FILE* f, size_t minBytes, uint32_t& count, uint32_t most = UINT32_MAX);

// One string: u32 length+1, then the text and a zero byte unless empty. Reading takes the text
// up to its first zero byte and removes carriage returns when g_bStripCR is set; writing cuts
// the string at its first zero byte and a text too long for the write buffer at its last whole
// character.
bool ReadString(FILE* f, std::string& s);
bool WriteString(FILE* f, std::string& s);
// Vectors of strings: u32 count, then the strings. A read takes at most `most` strings.
bool ReadStringVector(FILE* f, std::vector<std::string>& v, uint32_t most = UINT32_MAX);
bool WriteStringVector(FILE* f, std::vector<std::string>& v);

// Smallest number of bytes a record body takes in a file (its two counts).
constexpr size_t kMinRecordBytes = 8;
// Room reserved at once for the records of a vector being read; beyond it the vector grows as
// the file delivers records.
constexpr size_t kRecordReserveBytes = 16u << 20;

// Room to reserve for `count` records of T that a file announces: the count, but never more than
// kRecordReserveBytes worth; beyond it the vector grows as the file delivers records.
template <class T>
size_t RecordReserve(uint32_t count) {
  const size_t most = kRecordReserveBytes / sizeof(T) + 1;
  return count < most ? count : most;
}

// Reads u32 count (at most `most`) and that many records, each into a default-constructed one.
// Records are made as they are read, so a damaged count costs no more memory than the records
// the file really holds.
template <class T>
bool ReadRecords(FILE* f, std::vector<T>& v, uint32_t most = UINT32_MAX) {
  uint32_t count = 0;
  if (!ReadCount(f, kMinRecordBytes, count, most)) return false;
  v.clear();
  v.reserve(RecordReserve<T>(count));
  for (uint32_t i = 0; i < count; ++i) {
    v.emplace_back();
    v.back().Read(f);
    if (DataFileFailed(f)) return false;
  }
  return true;
}

template <class T>
bool WriteRecords(FILE* f, std::vector<T>& v) {
  if (!WriteU32(f, static_cast<uint32_t>(v.size()))) return false;
  for (auto& element : v) element.Write(f);
  return !DataFileFailed(f);
}

// Raw vectors of bytes or 32-bit integers (a read takes at most `most` elements).
template <class T>
bool ReadVector(FILE* f, std::vector<T>& v, uint32_t most = UINT32_MAX) {
  static_assert(sizeof(T) == 1 || sizeof(T) == 4, "raw vectors hold bytes or 32-bit integers");
  uint32_t count = 0;
  if (!ReadCount(f, sizeof(T), count, most)) return false;
  // ReadCount has made sure that the file holds the elements: the read cannot fail half-way.
  v.resize(count);
  return count == 0 || ReadRaw(f, v.data(), count * sizeof(T));
}

template <class T>
bool WriteVector(FILE* f, const std::vector<T>& v) {
  static_assert(sizeof(T) == 1 || sizeof(T) == 4, "raw vectors hold bytes or 32-bit integers");
  if (!WriteU32(f, static_cast<uint32_t>(v.size()))) return false;
  return v.empty() || WriteRaw(f, v.data(), v.size() * sizeof(T));
}

// A sub-record held by a shared pointer: u32 presence, then the body when present.
template <class T>
bool ReadOptionalRecord(FILE* f, std::shared_ptr<T>& holder) {
  uint32_t present = 0;
  if (!ReadU32(f, present)) return false;
  holder.reset();
  if (present != 0) {
    holder = std::make_shared<T>();
    holder->Read(f);
  }
  return !DataFileFailed(f);
}

template <class T>
bool WriteOptionalRecord(FILE* f, const std::shared_ptr<T>& holder) {
  if (!WriteU32(f, holder ? 1u : 0u)) return false;
  if (holder) holder->Write(f);
  return !DataFileFailed(f);
}

// Resizes the target to the source's size and assigns element by element.
template <class T>
void AssignVector(std::vector<T>& target, const std::vector<T>& source) {
  if (&target == &source) return;
  target.resize(source.size());
  for (size_t i = 0; i < source.size(); ++i) target[i] = source[i];
}
