#include "foundation/Record.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <typeinfo>
#include <utility>

#include "foundation/DataFileSet.h"
#include "foundation/DataFileShared.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "foundation/WholeFile.h"

using namespace data_file_shared;

int g_nCurrentVersion = 0;
thread_local int g_nFileVersion = 0;
int g_bStripCR = 0;

void SetRecordVersion(int version, int stripCR) {
  g_nCurrentVersion = version;
  g_bStripCR = stripCR;
}

namespace data_file_shared {

const char kTempMark[] = ".~tvx";
// A set keeps the old content of its targets in temporaries of the save pattern while it commits,
// so a save that never finished leaves nothing that a start does not remove. A copy that could not
// be put back is renamed "<target>.~old" and eight hex digits: no start and no save removes one,
// for it is the only one left of that content.
const char kOldMark[] = ".~old";

// A name of the save pattern: "<name>.~tvx" and eight hex digits, with a name before it.
bool IsTemporaryName(const char* name) {
  const size_t length = strlen(name), tail = strlen(kTempMark) + kTempDigits;
  if (length <= tail || strncmp(name + length - tail, kTempMark, strlen(kTempMark)) != 0) return false;
  for (const char* digit = name + length - kTempDigits; *digit; ++digit)
    if (!isxdigit(static_cast<unsigned char>(*digit))) return false;
  return true;
}

// Reserves a new temporary name beside `target` (the file is created empty, so that two saves
// never share one); its path goes to `temp`.
bool ReserveTemporary(const std::string& target, std::string& temp, const char* mark) {
  static std::atomic<uint32_t> s_Serial{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const uint32_t serial = (GetCurrentProcessId() << 16) ^ (GetTickCount() << 4) ^ s_Serial.fetch_add(1);
    char digits[16];
    snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(serial));
    temp = target + mark + digits;
    if (temp.size() >= MAX_PATH) return false;
    HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return false;
    }
    CloseHandle(h);
    return true;
  }
  return false;
}

bool ReplaceTarget(const std::string& temp, const std::string& target) {
  return MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool RemoveName(const std::string& path) {
  std::string fresh;
  if (!ReserveTemporary(path, fresh)) return false;
  if (!MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    DeleteFileA(fresh.c_str());
    SetLastError(error);
    return false;
  }
  return DeleteFileA(path.c_str()) != 0;
}

uint64_t HashBytes(uint64_t h, const void* p, size_t n) {
  const unsigned char* bytes = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

}  // namespace data_file_shared

// ---------------------------------------------------------------------------------------------
// Open data files and their state.

namespace {

constexpr size_t kStringBufferSize = 5120;

struct DataFile {
  FILE* file = nullptr;
  bool writing = false;
  bool failed = false;
  bool unread = false;  // reading: the file opened, but its bytes could not be read
  int version = 0;
  uint64_t size = 0;           // reading: the file's length
  uint64_t position = 0;       // reading: where the next read starts
  std::vector<uint8_t> bytes;  // reading: the whole file
  std::string path;            // the file read, or the target a write replaces
  std::string temp;            // writing: the temporary file that becomes the target
  const cRecord* top = nullptr;  // reading: the record cRecord::Load reads the whole file into
  cDataFileSet* set = nullptr;   // writing: the set whose Commit replaces the target
  size_t member = 0;             // writing: the file's place in that set
  cSaveFault fault;              // writing: a test's fault on this save
  uint32_t error = 0;            // writing: the system's error of a write that failed
};

// Why this thread's last single save that failed did not go through (LastSaveFailure).
thread_local cSaveFailure t_LastSaveFailure;

void NoteSaveFailure(const std::string& path, uint32_t error) {
  t_LastSaveFailure = cSaveFailure{path, FindSaveObstacle(path, error), error};
}

// What this thread's last read found (LastReadOutcome).
thread_local ReadOutcome t_LastRead = ReadOutcome::Missing;

// A path that could not be opened: nothing there, or a file (or folder) that refused the read.
ReadOutcome UnopenedOutcome(const char* path) {
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return ReadOutcome::Unreadable;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadOutcome::Missing
                                                                        : ReadOutcome::Unreadable;
}

// The entries of the open files. A thread keeps the entry it used last (most reads go to one
// file), checked against the count of closes so that an entry is never used after its close.
std::mutex s_FilesMutex;
std::vector<std::unique_ptr<DataFile>> s_Files;
std::atomic<uint32_t> s_Closes{0};

struct LastUsed {
  FILE* file;
  DataFile* entry;
  uint32_t closes;
};
thread_local LastUsed t_LastUsed = {nullptr, nullptr, 0};

// The entry of a file opened here; null for any other FILE*.
DataFile* Entry(FILE* f) {
  if (!f) return nullptr;
  const uint32_t closes = s_Closes.load(std::memory_order_acquire);
  if (t_LastUsed.file == f && t_LastUsed.closes == closes) return t_LastUsed.entry;
  std::lock_guard<std::mutex> lock(s_FilesMutex);
  for (auto& d : s_Files)
    if (d->file == f) {
      t_LastUsed = {f, d.get(), closes};
      return d.get();
    }
  return nullptr;
}

DataFile* AddEntry(std::unique_ptr<DataFile> d) {
  std::lock_guard<std::mutex> lock(s_FilesMutex);
  s_Files.push_back(std::move(d));
  return s_Files.back().get();
}

std::unique_ptr<DataFile> TakeEntry(FILE* f) {
  std::unique_ptr<DataFile> taken;
  std::lock_guard<std::mutex> lock(s_FilesMutex);
  for (auto it = s_Files.begin(); it != s_Files.end(); ++it)
    if ((*it)->file == f) {
      taken = std::move(*it);
      s_Files.erase(it);
      break;
    }
  s_Closes.fetch_add(1, std::memory_order_release);
  return taken;
}

bool PathFits(const char* path) { return path && strlen(path) < kPathSize; }

// Removes the files of `folder` (empty or ending in a separator) that `pattern` finds and whose
// names are of the save pattern and as long as `nameLength` (0: any length); a file that cannot
// be removed (a save holds it open) stays. The number removed.
int RemoveTemporaries(const std::string& folder, const std::string& pattern, size_t nameLength) {
  if (folder.size() + pattern.size() >= kPathSize) return 0;
  // The names first: each removal makes a temporary of its own in the folder (RemoveName).
  std::vector<std::string> found;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!IsTemporaryName(data.cFileName) || (nameLength != 0 && strlen(data.cFileName) != nameLength)) continue;
    found.push_back(folder + data.cFileName);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  int removed = 0;
  for (const std::string& left : found) {
    if (!RemoveName(left)) continue;
    ReportLog("Removed %s left by an unfinished save", left.c_str());
    ++removed;
  }
  return removed;
}

// Creates a new temporary beside `target`; its path goes to `temp`.
FILE* CreateTemporary(const std::string& target, std::string& temp) {
  if (!ReserveTemporary(target, temp)) return nullptr;
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) DeleteFileA(temp.c_str());
  return f;
}

// A test's save fault: the save numbered `save` since its installation fails at `step`.
struct SaveFault {
  bool installed = false;
  SaveFaultStep step = SaveFaultStep::Create;
  int save = 0;
  int opened = 0;  // saves opened since the installation
};
std::mutex s_FaultMutex;
SaveFault s_Fault;

// Whether a target may be replaced: a read-only file or a folder of that name never is.
bool IsReplaceable(const std::string& target) {
  const DWORD attributes = GetFileAttributesA(target.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}


}  // namespace

bool DataFileFailed(FILE* f) {
  const DataFile* d = Entry(f);
  return !d || d->failed;
}

int DataFileVersion(FILE* f) {
  const DataFile* d = Entry(f);
  return d ? d->version : 0;
}

void MarkDataFileDamaged(FILE* f, const char* why) {
  DataFile* d = Entry(f);
  if (!d || d->failed) return;
  d->failed = true;
  ReportLog("%s %s : %s", d->writing ? "Write failed" : "Damaged data file", d->path.c_str(), why ? why : "");
}

bool CheckDataFileRange(FILE* f, const char* field, int64_t value, int64_t low, int64_t high) {
  if (value >= low && value <= high) return true;
  char why[160];
  FormatInto(why, sizeof why, "%s %lld outside %lld-%lld", field, static_cast<long long>(value),
             static_cast<long long>(low), static_cast<long long>(high));
  MarkDataFileDamaged(f, why);
  return false;
}

uint64_t DataFileBytesLeft(FILE* f) {
  const DataFile* d = Entry(f);
  if (!d || d->writing) return 0;
  return d->position >= d->size ? 0 : d->size - d->position;
}

bool IsDataFileTopRecord(FILE* f, const cRecord* record) {
  const DataFile* d = Entry(f);
  return d && !d->writing && record && d->top == record;
}

bool CheckTopRecordEnd(FILE* f, const cRecord* record) {
  if (DataFileFailed(f)) return false;
  if (IsDataFileTopRecord(f, record) && DataFileBytesLeft(f) != 0) MarkDataFileDamaged(f, "bytes after the content");
  return !DataFileFailed(f);
}

// Reads `n` bytes from an entry known to be open for reading and not damaged.
static bool ReadFromEntry(FILE* f, DataFile& d, void* p, size_t n) {
  if (n > d.size - d.position) {
    MarkDataFileDamaged(f, "the file ends early");
    return false;
  }
  memcpy(p, d.bytes.data() + d.position, n);
  d.position += n;
  return true;
}

bool ReadRaw(FILE* f, void* p, size_t n) {
  DataFile* d = Entry(f);
  if (!d || d->failed || d->writing) return false;
  if (n == 0) return true;
  return ReadFromEntry(f, *d, p, n);
}

bool WriteRaw(FILE* f, const void* p, size_t n) {
  DataFile* d = Entry(f);
  if (!d || d->failed || !d->writing) return false;
  if (n == 0) return true;
  if (d->fault.FailsWrite() || fwrite(p, 1, n, f) != n) {
    // A test's failed write stands for the commonest: no room left on the disk.
    d->error = d->fault.FailsWrite() ? ERROR_DISK_FULL : WriteError();
    MarkDataFileDamaged(f, "write error");
    return false;
  }
  return true;
}

bool ReadU32(FILE* f, uint32_t& value) {
  uint32_t v = 0;
  if (!ReadRaw(f, &v, sizeof v)) return false;
  value = v;
  return true;
}

bool WriteU32(FILE* f, uint32_t value) { return WriteRaw(f, &value, sizeof value); }

bool ReadCount(FILE* f, size_t minBytes, uint32_t& count, uint32_t most) {
  count = 0;
  uint32_t n = 0;
  if (!ReadU32(f, n)) return false;
  if (minBytes != 0 && static_cast<uint64_t>(n) * minBytes > DataFileBytesLeft(f)) {
    MarkDataFileDamaged(f, "a count larger than the rest of the file");
    return false;
  }
  if (n > most) {
    MarkDataFileDamaged(f, "more entries than the list may hold");
    return false;
  }
  count = n;
  return true;
}

bool ReadString(FILE* f, std::string& s) {
  uint32_t length = 0;
  if (!ReadU32(f, length)) return false;
  if (length <= 1) {
    s.clear();
    return true;
  }
  if (length > DataFileBytesLeft(f)) {
    MarkDataFileDamaged(f, "a string longer than the rest of the file");
    return false;
  }
  std::string text(length, '\0');
  if (!ReadRaw(f, &text[0], length)) return false;
  text.resize(strnlen(text.data(), length));
  if (g_bStripCR) text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  s = std::move(text);
  return true;
}

bool WriteString(FILE* f, std::string& s) {
  // Through the 5120-byte text buffer: cut at the first zero byte, and a longer text is cut at
  // the last whole character that fits.
  size_t length = strnlen(s.c_str(), s.size());
  if (length >= kStringBufferSize) length = CharBoundaryBefore(s.c_str(), kStringBufferSize - 1);
  if (length != s.size()) s.resize(length);
  if (!WriteU32(f, static_cast<uint32_t>(s.size() + 1))) return false;
  return s.empty() || WriteRaw(f, s.c_str(), s.size() + 1);
}

bool ReadStringVector(FILE* f, std::vector<std::string>& v, uint32_t most) {
  uint32_t count = 0;
  if (!ReadCount(f, sizeof(uint32_t), count, most)) return false;
  std::vector<std::string> items(count);
  for (auto& s : items)
    if (!ReadString(f, s)) return false;
  v.swap(items);
  return true;
}

bool WriteStringVector(FILE* f, std::vector<std::string>& v) {
  if (!WriteU32(f, static_cast<uint32_t>(v.size()))) return false;
  for (auto& s : v)
    if (!WriteString(f, s)) return false;
  return true;
}

FILE* OpenDataFileRead(const char* path) {
  if (!path || !*path) path = "err";
  if (!PathFits(path)) {
    t_LastRead = ReadOutcome::Unreadable;
    return nullptr;
  }
  char name[kPathSize];
  CopyInto(name, sizeof name, path);
  FILE* f = fopen(name, "rb");
  if (!f) {
    t_LastRead = UnopenedOutcome(name);
    return nullptr;
  }
  t_LastRead = ReadOutcome::Read;
  auto d = std::make_unique<DataFile>();
  d->file = f;
  d->path = name;
  // The whole file at once: the records are parsed from memory.
  d->failed = !ReadWholeFile(f, d->bytes);
  d->size = d->bytes.size();
  const bool unreadable = d->failed;
  AddEntry(std::move(d));
  if (unreadable) {
    DataFile* entry = Entry(f);
    entry->failed = false;
    entry->unread = true;
    MarkDataFileDamaged(f, "read error");
  }
  uint32_t version = 0;
  if (ReadU32(f, version)) {
    DataFile* entry = Entry(f);
    entry->version = static_cast<int>(version);
    g_nFileVersion = static_cast<int>(version);
    // A newer program's file: its fields and lists are not the ones this program knows. A version
    // no program of these files writes is damage.
    if (version > static_cast<uint32_t>(kLastFormatVersion)) {
      char why[64];
      FormatInto(why, sizeof why, "format version %u, which no program writes", static_cast<unsigned>(version));
      MarkDataFileDamaged(f, why);
    } else if (version > static_cast<uint32_t>(kRecordVersion)) {
      entry->failed = true;
      ReportLog("Data file %s refused: format version %u is newer than this program's %d", entry->path.c_str(),
                static_cast<unsigned>(version), kRecordVersion);
    }
  }
  return f;
}

// Opens the temporary of a save; the entry belongs to `set` when one is given.
static FILE* OpenSave(const char* path, cDataFileSet* set, size_t member) {
  if (!path || !*path || !PathFits(path)) return nullptr;
  const cSaveFault fault = cSaveFault::Take();
  if (fault.FailsCreate()) {
    NoteSaveFailure(path, ERROR_DISK_FULL);
    return nullptr;
  }
  // The temporary stands beside the target, so the final move is a rename. What earlier saves
  // left beside a target of a set goes only once the set went through (its Commit): a start may
  // have kept it there.
  if (!set) RemoveTemporariesBeside(path);
  std::string temp;
  FILE* f = CreateTemporary(path, temp);
  if (!f) {
    NoteSaveFailure(path, errno == ENOSPC ? ERROR_DISK_FULL : GetLastError());
    return nullptr;
  }
  auto d = std::make_unique<DataFile>();
  d->file = f;
  d->writing = true;
  d->version = g_nCurrentVersion;
  d->path = path;
  d->temp = temp;
  d->set = set;
  d->member = member;
  d->fault = fault;
  AddEntry(std::move(d));
  WriteU32(f, static_cast<uint32_t>(g_nCurrentVersion));
  return f;
}

FILE* OpenDataFileWrite(const char* path) { return OpenSave(path, nullptr, 0); }

FILE* data_file_shared::OpenSetSave(const char* path, cDataFileSet* set, size_t member, std::string& temp) {
  FILE* f = OpenSave(path, set, member);
  if (f) temp = Entry(f)->temp;
  return f;
}

void data_file_shared::DetachSetFiles(const cDataFileSet* set) {
  std::lock_guard<std::mutex> lock(s_FilesMutex);
  for (auto& d : s_Files)
    if (d->set == set) {
      d->set = nullptr;
      d->failed = true;
    }
}

int CloseDataFile(FILE* f) {
  if (!f) return 0;
  std::unique_ptr<DataFile> d = TakeEntry(f);
  if (!d) return fclose(f) == 0;
  if (!d->writing) {
    fclose(f);
    t_LastRead = d->unread ? ReadOutcome::Unreadable : d->failed ? ReadOutcome::Damaged : ReadOutcome::Read;
    if (!d->failed && d->position != d->size) {
      ReportLog("Damaged data file %s : %llu bytes after its content", d->path.c_str(),
                static_cast<unsigned long long>(d->size - d->position));
      t_LastRead = ReadOutcome::Damaged;
      return 0;
    }
    return d->failed ? 0 : 1;
  }
  bool ok = !d->failed;
  uint32_t& error = d->error;
  // Every byte on the disk before the rename: a power cut never leaves an empty target.
  if (fflush(f) != 0 || ferror(f)) {
    if (ok) error = WriteError();
    ok = false;
  }
  if (ok && (_commit(_fileno(f)) != 0 || d->fault.FailsFlush())) {
    error = d->fault.FailsFlush() ? ERROR_DISK_FULL : WriteError();
    ok = false;
  }
  if (fclose(f) != 0) {
    if (ok) error = WriteError();
    ok = false;
  }
  if (ok && !IsReplaceable(d->path)) ok = false;
  if (ok && d->set) {
    // The set's Commit replaces the target, together with the others.
    cDataFileSet::Member& member = d->set->m_Members[d->member];
    member.whole = true;
    member.fault = d->fault;
    return 1;
  }
  if (ok && (d->fault.FailsReplace() || !ReplaceTarget(d->temp, d->path))) {
    // A test's failed replace stands for a rename the target's permissions refuse (access denied).
    error = d->fault.FailsReplace() ? ERROR_ACCESS_DENIED : GetLastError();
    ok = false;
  }
  if (!ok) {
    DeleteFileA(d->temp.c_str());
    if (d->set) {
      d->set->m_Members[d->member].temp.clear();
      d->set->m_Members[d->member].error = error;
    }
    NoteSaveFailure(d->path, error);
    ReportLog("Write failed %s", d->path.c_str());
  }
  return ok ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Stale temporaries, test faults.

cSaveFailure LastSaveFailure() { return t_LastSaveFailure; }

ReadOutcome LastReadOutcome() { return t_LastRead; }

void NoteUnreadTarget(const std::string& path) {
  t_LastSaveFailure =
      cSaveFailure{path, HeldOpenElsewhere(path) ? SaveObstacle::Held : SaveObstacle::Unreadable, 0};
}

int data_file_shared::RemoveTemporariesBeside(const std::string& target) {
  const size_t slash = target.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = target.substr(folder.size());
  return RemoveTemporaries(folder, name + kTempMark + "*", name.size() + strlen(kTempMark) + kTempDigits);
}

std::string SaveTemporaryTarget(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  if (!IsTemporaryName(path.c_str() + (slash == std::string::npos ? 0 : slash + 1))) return std::string();
  return path.substr(0, path.size() - strlen(kTempMark) - kTempDigits);
}

int RemoveStaleTemporaries(const char* const* folders) {
  int removed = 0;
  for (const char* const* folder = folders; folder && *folder; ++folder) {
    std::string prefix = *folder;
    if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/') prefix += '\\';
    removed += RemoveTemporaries(prefix, std::string("*") + kTempMark + "*", 0);
  }
  return removed;
}

cScopedSaveFault::cScopedSaveFault(SaveFaultStep step, int save) {
  std::lock_guard<std::mutex> lock(s_FaultMutex);
  s_Fault = SaveFault{true, step, save, 0};
}

cScopedSaveFault::~cScopedSaveFault() {
  std::lock_guard<std::mutex> lock(s_FaultMutex);
  s_Fault = SaveFault{};
}

cSaveFault cSaveFault::Take() {
  cSaveFault fault;
  std::lock_guard<std::mutex> lock(s_FaultMutex);
  if (!s_Fault.installed || s_Fault.opened++ != s_Fault.save) return fault;
  fault.m_bSet = true;
  fault.m_Step = s_Fault.step;
  return fault;
}

// ---------------------------------------------------------------------------------------------
// cRecord.

cRecord& cRecord::operator=(const cRecord& source) {
  if (this == &source) return *this;
  source.RegisterFieldsConst(g_nCurrentVersion);
  ReleaseFieldList();
  return *this;
}

// Field tables live only while an operation uses them: a project holds records by the hundred
// thousand (the cells of a stage and their undo copies), and a table is larger than most records.
// Released tables keep their storage in a small pool of the thread, so registering costs no
// allocation in the steady state.
namespace {
struct TablePool {
  std::vector<std::vector<RECFIELD>> fields;
  std::vector<std::vector<RECSTRING>> strings;
};
// Each thread's pool lives in a fiber-local slot whose callback frees it when the thread ends. (A
// thread_local object with a destructor is not safe here: on threads started with _beginthreadex
// its clean-up at thread end can leave the threading runtime's key lock taken, and the program
// then hangs at exit.)
void WINAPI FreePool(void* pool) { delete static_cast<TablePool*>(pool); }
TablePool& Pool() {
  static const DWORD slot = FlsAlloc(FreePool);
  if (slot == FLS_OUT_OF_INDEXES) {
    // No slot left: one pool per thread, left behind when the thread ends.
    static thread_local TablePool* kept = nullptr;
    if (!kept) kept = new TablePool;
    return *kept;
  }
  auto* pool = static_cast<TablePool*>(FlsGetValue(slot));
  if (!pool) {
    pool = new TablePool;
    FlsSetValue(slot, pool);
  }
  return *pool;
}
constexpr size_t kPooledTables = 32;

template <class T>
void TakeFromPool(std::vector<T>& table, std::vector<std::vector<T>>& pool, size_t reserve) {
  if (!pool.empty()) {
    table.swap(pool.back());
    pool.pop_back();
  } else {
    table.reserve(reserve);
  }
}

template <class T>
void GiveToPool(std::vector<T>& table, std::vector<std::vector<T>>& pool) {
  if (table.capacity() == 0) return;
  table.clear();
  if (pool.size() < kPooledTables) pool.push_back(std::move(table));
  std::vector<T>().swap(table);
}
}  // namespace

void cRecord::ClearFieldList() {
  m_Fields.clear();
  m_Strings.clear();
}

void cRecord::ReleaseFieldList() const {
  if (m_Fields.capacity() == 0 && m_Strings.capacity() == 0) return;
  TablePool& pool = Pool();
  GiveToPool(m_Fields, pool.fields);
  GiveToPool(m_Strings, pool.strings);
}

void cRecord::AddField(void* member, int count, int size) {
  if (count <= 0) return;
  if (m_Fields.capacity() == 0) TakeFromPool(m_Fields, Pool().fields, 64);
  m_Fields.push_back(RECFIELD{this, member, static_cast<uint32_t>(count), static_cast<int8_t>(size)});
}

void cRecord::RegChar(char* member, int count) { AddField(member, count, 1); }
void cRecord::RegByte(unsigned char* member, int count) { AddField(member, count, 1); }
void cRecord::RegShort(int16_t* member, int count) { AddField(member, count, 2); }
void cRecord::RegShort(uint16_t* member, int count) { AddField(member, count, 2); }
void cRecord::RegInt(int32_t* member, int count) { AddField(member, count, 4); }
void cRecord::RegInt(uint32_t* member, int count) { AddField(member, count, 4); }
void cRecord::RegDouble(double* member, int count) { AddField(member, count, 8); }

void cRecord::RegString(std::string* member, int count) {
  if (m_Strings.capacity() == 0) TakeFromPool(m_Strings, Pool().strings, 16);
  for (int i = 0; i < count; ++i) m_Strings.push_back(RECSTRING{this, member + i});
}

// ---------------------------------------------------------------------------------------------
// Shared tables of the classes with a fixed layout.

struct cRecord::FixedTable {
  struct Field {
    size_t offset;
    size_t bytes;  // size x count
  };
  std::vector<Field> fields;
  std::vector<size_t> strings;  // offsets of the std::string members
  // The bytes of the fields by offset, the ranges that meet joined: what Clear zeroes (a record
  // of a hundred small fields is a few ranges).
  std::vector<Field> cleared;
};

namespace {
using TableKey = std::pair<const std::type_info*, int>;
std::mutex s_TablesMutex;
// Built once, kept to the end of the process (null: the class's members are not all inside it).
std::map<TableKey, const void*>* s_Tables = nullptr;
// The tables a thread used last, looked up without the lock.
struct CachedTable {
  const std::type_info* type;
  int version;
  const void* table;
};
constexpr int kCachedTables = 8;
thread_local CachedTable t_Tables[kCachedTables] = {};
thread_local int t_NextCached = 0;
}  // namespace

const cRecord::FixedTable* cRecord::SharedTable(int version) const {
  const size_t objectSize = FixedLayoutSize();
  if (objectSize == 0) return nullptr;
  const std::type_info* type = &typeid(*this);
  CachedTable* cache = t_Tables;
  for (int i = 0; i < kCachedTables; ++i)
    if (cache[i].type == type && cache[i].version == version) return static_cast<const FixedTable*>(cache[i].table);
  const TableKey key{type, version};
  const void* found = nullptr;
  bool known = false;
  {
    std::lock_guard<std::mutex> lock(s_TablesMutex);
    if (!s_Tables) s_Tables = new std::map<TableKey, const void*>;
    auto it = s_Tables->find(key);
    if (it != s_Tables->end()) {
      found = it->second;
      known = true;
    }
  }
  if (!known) {
    // Registered once on this object; every member must lie inside it.
    auto table = std::make_unique<FixedTable>();
    const char* base = reinterpret_cast<const char*>(this);
    bool inside = true;
    auto offsetOf = [&](const void* member, size_t bytes) {
      const char* p = static_cast<const char*>(member);
      if (p < base || p + bytes > base + objectSize) inside = false;
      return static_cast<size_t>(p - base);
    };
    const_cast<cRecord*>(this)->RegisterFields(version);
    for (const auto& e : m_Fields) {
      const size_t bytes = static_cast<size_t>(e.size) * e.count;
      table->fields.push_back({offsetOf(e.member, bytes), bytes});
    }
    for (const auto& e : m_Strings) table->strings.push_back(offsetOf(e.member, sizeof(std::string)));
    ReleaseFieldList();
    table->cleared = table->fields;
    std::sort(table->cleared.begin(), table->cleared.end(),
              [](const FixedTable::Field& x, const FixedTable::Field& y) { return x.offset < y.offset; });
    std::vector<FixedTable::Field> joined;
    for (const FixedTable::Field& field : table->cleared) {
      if (!joined.empty() && field.offset <= joined.back().offset + joined.back().bytes)
        joined.back().bytes = std::max(joined.back().bytes, field.offset + field.bytes - joined.back().offset);
      else
        joined.push_back(field);
    }
    table->cleared = std::move(joined);
    std::lock_guard<std::mutex> lock(s_TablesMutex);
    auto it = s_Tables->find(key);
    if (it == s_Tables->end()) {
      if (!inside) ReportLog("Record table of %s kept per object: a member lies outside it", type->name());
      it = s_Tables->emplace(key, inside ? table.release() : nullptr).first;
    }
    found = it->second;
  }
  cache[t_NextCached] = {type, version, found};
  t_NextCached = (t_NextCached + 1) % kCachedTables;
  return static_cast<const FixedTable*>(found);
}

namespace {

// The n bytes at a and b are the same (the usual widths compared in place, without a call).
template <class T>
bool SameAs(const char* a, const char* b) {
  T x, y;
  memcpy(&x, a, sizeof x);
  memcpy(&y, b, sizeof y);
  return x == y;
}
bool SameBytes(const char* a, const char* b, size_t n) {
  switch (n) {
    case 1: return *a == *b;
    case 2: return SameAs<uint16_t>(a, b);
    case 4: return SameAs<uint32_t>(a, b);
    case 8: return SameAs<uint64_t>(a, b);
    default: return memcmp(a, b, n) == 0;
  }
}

}  // namespace

bool cRecord::SameRegisteredBytes(const cRecord& other) const {
  if (this == &other) return true;
  if (typeid(*this) != typeid(other)) return false;
  const FixedTable* table = SharedTable(g_nCurrentVersion);
  if (!table) return false;
  const char* a = reinterpret_cast<const char*>(this);
  const char* b = reinterpret_cast<const char*>(&other);
  for (const auto& field : table->fields)
    if (!SameBytes(a + field.offset, b + field.offset, field.bytes)) return false;
  for (size_t offset : table->strings)
    if (*reinterpret_cast<const std::string*>(a + offset) != *reinterpret_cast<const std::string*>(b + offset))
      return false;
  return true;
}

size_t cRecord::HashRegisteredBytes() const {
  const FixedTable* table = SharedTable(g_nCurrentVersion);
  if (!table) return 0;
  // FNV-1a over the registered bytes, then the strings.
  uint64_t h = kHashStart;
  auto mix = [&h](const char* p, size_t n) { h = HashBytes(h, p, n); };
  const char* base = reinterpret_cast<const char*>(this);
  for (const auto& field : table->fields) mix(base + field.offset, field.bytes);
  for (size_t offset : table->strings) {
    const std::string& text = *reinterpret_cast<const std::string*>(base + offset);
    mix(text.data(), text.size());
    mix("", 1);
  }
  return static_cast<size_t>(h);
}

void cRecord::ReadFixed(FILE* f, const FixedTable& table) {
  DataFile* d = Entry(f);
  if (!d || d->failed || d->writing) return;
  char* base = reinterpret_cast<char*>(this);
  uint32_t n = 0;
  if (!ReadFromEntry(f, *d, &n, sizeof n)) return;
  if (n > table.fields.size()) {
    MarkDataFileDamaged(f, "more scalar entries than the record has");
    return;
  }
  for (uint32_t i = 0; i < n; ++i)
    if (!ReadFromEntry(f, *d, base + table.fields[i].offset, table.fields[i].bytes)) return;
  uint32_t m = 0;
  if (!ReadFromEntry(f, *d, &m, sizeof m)) return;
  if (m > table.strings.size()) {
    MarkDataFileDamaged(f, "more strings than the record has");
    return;
  }
  for (uint32_t i = 0; i < m; ++i)
    if (!ReadString(f, *reinterpret_cast<std::string*>(base + table.strings[i]))) return;
  // Every string of the table loses its carriage returns, also those the file did not hold.
  if (g_bStripCR)
    for (size_t offset : table.strings) {
      std::string& text = *reinterpret_cast<std::string*>(base + offset);
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    }
}

void cRecord::WriteFixed(FILE* f, const FixedTable& table) {
  // One write for the scalars: the count and the entries in registration order.
  const char* base = reinterpret_cast<const char*>(this);
  char buffer[1024];
  size_t used = 0;
  auto flush = [&] {
    WriteRaw(f, buffer, used);
    used = 0;
  };
  auto put = [&](const void* p, size_t n) {
    if (n > sizeof buffer) {
      flush();
      WriteRaw(f, p, n);
      return;
    }
    if (used + n > sizeof buffer) flush();
    memcpy(buffer + used, p, n);
    used += n;
  };
  const uint32_t n = static_cast<uint32_t>(table.fields.size());
  put(&n, sizeof n);
  for (const auto& field : table.fields) put(base + field.offset, field.bytes);
  flush();
  WriteU32(f, static_cast<uint32_t>(table.strings.size()));
  for (size_t offset : table.strings) WriteString(f, *reinterpret_cast<std::string*>(const_cast<char*>(base) + offset));
}

RECFIELD& cRecord::FieldAt(int i) { return CheckedAtPost(m_Fields, i); }
RECSTRING& cRecord::StringAt(int i) { return CheckedAtPost(m_Strings, i); }
const RECFIELD& cRecord::FieldAt(int i) const { return CheckedAtPost(const_cast<std::vector<RECFIELD>&>(m_Fields), i); }
const RECSTRING& cRecord::StringAt(int i) const {
  return CheckedAtPost(const_cast<std::vector<RECSTRING>&>(m_Strings), i);
}

// One registered entry of two records: every element by value.
static bool IsEqualField(const RECFIELD& a, const RECFIELD& b) {
  if (a.size != b.size || a.count != b.count) return false;
  for (uint32_t i = 0; i < a.count; ++i) {
    const char* pa = static_cast<const char*>(a.member) + static_cast<size_t>(a.size) * i;
    const char* pb = static_cast<const char*>(b.member) + static_cast<size_t>(b.size) * i;
    if (a.size == 8) {
      double da, db;
      memcpy(&da, pa, sizeof da);
      memcpy(&db, pb, sizeof db);
      if (!(da == db)) return false;
    } else if (memcmp(pa, pb, static_cast<size_t>(a.size)) != 0) {
      return false;
    }
  }
  return true;
}

static int CompareRegistered(const cRecord& a, const cRecord& b) {
  if (a.FieldCount() != b.FieldCount()) return 0;
  for (int i = 0; i < a.FieldCount(); ++i)
    if (!IsEqualField(a.FieldAt(i), b.FieldAt(i))) return 0;
  static const std::string kEmpty;
  int strings = std::max(a.StringCount(), b.StringCount());
  for (int i = 0; i < strings; ++i) {
    const std::string* sa = i < a.StringCount() ? a.StringAt(i).member : nullptr;
    const std::string* sb = i < b.StringCount() ? b.StringAt(i).member : nullptr;
    if ((sa ? *sa : kEmpty) != (sb ? *sb : kEmpty)) return 0;
  }
  return 1;
}

int IsEqualRecord(const cRecord& a, const cRecord& b) {
  a.RegisterFieldsConst(g_nCurrentVersion);
  b.RegisterFieldsConst(g_nCurrentVersion);
  // The tables are bookkeeping, not the records' values: registering changes no member.
  const_cast<cRecord&>(a).RegisterFields(g_nCurrentVersion);
  const_cast<cRecord&>(b).RegisterFields(g_nCurrentVersion);
  int equal = CompareRegistered(a, b);
  a.ReleaseFieldList();
  b.ReleaseFieldList();
  return equal;
}

void cRecord::Clear() {
  if (const FixedTable* table = SharedTable(g_nCurrentVersion)) {
    char* base = reinterpret_cast<char*>(this);
    for (const auto& field : table->cleared) memset(base + field.offset, 0, field.bytes);
    for (size_t offset : table->strings) reinterpret_cast<std::string*>(base + offset)->clear();
    return;
  }
  RegisterFields(g_nCurrentVersion);
  for (int i = 0; i < FieldCount(); ++i) {
    RECFIELD& e = FieldAt(i);
    memset(e.member, 0, static_cast<size_t>(e.size) * e.count);
  }
  for (int i = 0; i < StringCount(); ++i) StringAt(i).member->clear();
  ReleaseFieldList();
}

void cRecord::CopyFields(cRecord& source) {
  if (&source == this) return;
  RegisterFields(g_nCurrentVersion);
  source.RegisterFields(g_nCurrentVersion);
  int fields = std::min(FieldCount(), source.FieldCount());
  for (int i = 0; i < fields; ++i) {
    RECFIELD& to = FieldAt(i);
    RECFIELD& from = source.FieldAt(i);
    if (to.size == from.size && to.count == from.count)
      memcpy(to.member, from.member, static_cast<size_t>(to.size) * to.count);
  }
  int strings = std::min(StringCount(), source.StringCount());
  for (int i = 0; i < strings; ++i) *StringAt(i).member = *source.StringAt(i).member;
  ReleaseFieldList();
  source.ReleaseFieldList();
}

// Removes every carriage return from every string a table describes.
static void StripTableCR(const std::vector<RECSTRING>& strings) {
  for (const auto& s : strings) s.member->erase(std::remove(s.member->begin(), s.member->end(), '\r'), s.member->end());
}

void cRecord::StripCR() {
  RegisterFields(g_nCurrentVersion);
  StripTableCR(m_Strings);
  ReleaseFieldList();
}

// A count past the table is damage of that file (one report line names it); the rest of the
// file is not read and the program goes on.
static bool CountFitsTable(FILE* f, uint32_t count, size_t tableSize, const char* what) {
  if (count <= tableSize) return true;
  MarkDataFileDamaged(f, what);
  return false;
}

void cRecord::Read(FILE* f) {
  // The record reads with its own file's version; the global mirrors it for the classes' code.
  g_nFileVersion = DataFileVersion(f);
  if (const FixedTable* table = SharedTable(g_nFileVersion)) {
    ReadFixed(f, *table);
    return;
  }
  RegisterFields(g_nFileVersion);
  uint32_t n = 0;
  if (ReadU32(f, n) && CountFitsTable(f, n, m_Fields.size(), "more scalar entries than the record has")) {
    for (int i = 0; i < static_cast<int>(n); ++i) {
      RECFIELD& e = FieldAt(i);
      if (!ReadRaw(f, e.member, static_cast<size_t>(e.size) * e.count)) break;
    }
    ReadStrings(f);
  }
  ReleaseFieldList();
}

void cRecord::ReadStrings(FILE* f) {
  uint32_t m = 0;
  if (!ReadU32(f, m)) return;
  if (!CountFitsTable(f, m, m_Strings.size(), "more strings than the record has")) return;
  for (int i = 0; i < static_cast<int>(m); ++i)
    if (!ReadString(f, *StringAt(i).member)) return;
  // Every string of the table loses its carriage returns, also those the file did not hold.
  if (g_bStripCR) StripTableCR(m_Strings);
}

void cRecord::Write(FILE* f) {
  if (const FixedTable* table = SharedTable(g_nCurrentVersion)) {
    WriteFixed(f, *table);
    return;
  }
  RegisterFields(g_nCurrentVersion);
  WriteU32(f, static_cast<uint32_t>(m_Fields.size()));
  for (int i = 0; i < FieldCount(); ++i) {
    RECFIELD& e = FieldAt(i);
    WriteRaw(f, e.member, static_cast<size_t>(e.size) * e.count);
  }
  WriteStrings(f);
  ReleaseFieldList();
}

void cRecord::WriteStrings(FILE* f) {
  WriteU32(f, static_cast<uint32_t>(m_Strings.size()));
  for (int i = 0; i < StringCount(); ++i) WriteString(f, *StringAt(i).member);
}

int cRecord::Load(const char* path) {
  cDataFile file(OpenDataFileRead(path));
  if (!file) return 0;
  if (DataFile* d = Entry(file.Get())) d->top = this;
  Read(file.Get());
  return file.Close();
}

int cRecord::LoadNewest(const char* basePath, const char* stem) {
  char path[kPathSize];
  if (!FindNewestVersionFile(path, basePath, stem)) {
    t_LastRead = ReadOutcome::Missing;
    return 0;
  }
  return Load(path);
}

int cRecord::Save(const char* path) {
  cDataFile file(OpenDataFileWrite(path));
  if (!file) return 0;
  Write(file.Get());
  return file.Close();
}
