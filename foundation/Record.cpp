#include "foundation/Record.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"

int g_nCurrentVersion = 0;
int g_nFileVersion = 0;
int g_bStripCR = 0;

void SetRecordVersion(int version, int stripCR) {
  g_nCurrentVersion = version;
  g_bStripCR = stripCR;
}

// ---------------------------------------------------------------------------------------------
// Open data files and their state.

namespace {

constexpr size_t kStringBufferSize = 5120;

struct DataFile {
  FILE* file = nullptr;
  bool writing = false;
  bool failed = false;
  uint64_t size = UINT64_MAX;  // reading: the file's length
  uint64_t position = 0;       // reading: where the next read starts (kept here: ftell is slow)
  std::string path;            // the file read, or the target a write replaces
  std::string temp;            // writing: the temporary file that becomes the target
};

std::mutex s_FilesMutex;
std::vector<DataFile> s_Files;

// The state of an open file; files opened elsewhere get one on first use.
DataFile& StateOf(FILE* f) {
  for (auto& d : s_Files)
    if (d.file == f) return d;
  DataFile d;
  d.file = f;
  long here = ftell(f);
  if (here >= 0) d.position = static_cast<uint64_t>(here);
  if (here >= 0 && fseek(f, 0, SEEK_END) == 0) {
    long end = ftell(f);
    if (end >= 0) d.size = static_cast<uint64_t>(end);
    fseek(f, here, SEEK_SET);
  }
  s_Files.push_back(d);
  return s_Files.back();
}

void Forget(FILE* f) {
  s_Files.erase(std::remove_if(s_Files.begin(), s_Files.end(), [f](const DataFile& d) { return d.file == f; }),
                s_Files.end());
}

bool PathFits(const char* path) { return path && strlen(path) < kPathSize; }

}  // namespace

bool DataFileFailed(FILE* f) {
  if (!f) return true;
  std::lock_guard<std::mutex> lock(s_FilesMutex);
  return StateOf(f).failed;
}

void MarkDataFileDamaged(FILE* f, const char* why) {
  if (!f) return;
  std::string path;
  bool writing = false;
  {
    std::lock_guard<std::mutex> lock(s_FilesMutex);
    DataFile& d = StateOf(f);
    if (d.failed) return;
    d.failed = true;
    path = d.path;
    writing = d.writing;
  }
  ReportLog("%s %s : %s", writing ? "Write failed" : "Damaged data file", path.c_str(), why ? why : "");
}

uint64_t DataFileBytesLeft(FILE* f) {
  std::lock_guard<std::mutex> lock(s_FilesMutex);
  const DataFile& d = StateOf(f);
  if (d.size == UINT64_MAX) return UINT64_MAX;
  return d.position >= d.size ? 0 : d.size - d.position;
}

bool ReadRaw(FILE* f, void* p, size_t n) {
  if (DataFileFailed(f)) return false;
  if (n == 0) return true;
  if (n > DataFileBytesLeft(f)) {
    MarkDataFileDamaged(f, "the file ends early");
    return false;
  }
  if (fread(p, 1, n, f) != n) {
    MarkDataFileDamaged(f, "read error");
    return false;
  }
  std::lock_guard<std::mutex> lock(s_FilesMutex);
  StateOf(f).position += n;
  return true;
}

bool WriteRaw(FILE* f, const void* p, size_t n) {
  if (DataFileFailed(f)) return false;
  if (n == 0) return true;
  if (fwrite(p, 1, n, f) != n) {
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
  if (!PathFits(path)) return nullptr;
  char name[kPathSize];
  CopyInto(name, sizeof name, path);
  FILE* f = fopen(name, "rb");
  if (!f) return nullptr;
  {
    std::lock_guard<std::mutex> lock(s_FilesMutex);
    Forget(f);
    DataFile& d = StateOf(f);
    d.path = name;
  }
  uint32_t version = 0;
  if (ReadU32(f, version)) g_nFileVersion = static_cast<int>(version);
  return f;
}

FILE* OpenDataFileWrite(const char* path) {
  if (!path || !*path || !PathFits(path)) return nullptr;
  // The folder of the target holds the temporary file, so the final move is a rename.
  char folder[kPathSize];
  CopyInto(folder, sizeof folder, path);
  char* slash = LastPathSeparator(folder);
  if (slash)
    slash[1] = '\0';
  else
    CopyInto(folder, sizeof folder, ".");
  char temp[MAX_PATH];
  if (!GetTempFileNameA(folder, "tvx", 0, temp)) return nullptr;
  FILE* f = fopen(temp, "wb");
  if (!f) {
    DeleteFileA(temp);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(s_FilesMutex);
    Forget(f);
    DataFile d;
    d.file = f;
    d.writing = true;
    d.path = path;
    d.temp = temp;
    s_Files.push_back(d);
  }
  WriteU32(f, static_cast<uint32_t>(g_nCurrentVersion));
  return f;
}

int CloseDataFile(FILE* f) {
  if (!f) return 0;
  DataFile d;
  bool known = false;
  {
    std::lock_guard<std::mutex> lock(s_FilesMutex);
    for (auto& s : s_Files)
      if (s.file == f) {
        d = s;
        known = true;
      }
    Forget(f);
  }
  if (!known) return fclose(f) == 0;
  if (!d.writing) {
    fclose(f);
    return d.failed ? 0 : 1;
  }
  bool ok = !d.failed;
  if (fflush(f) != 0 || ferror(f)) ok = false;
  if (fclose(f) != 0) ok = false;
  if (ok) {
    // A read-only target or a folder of that name is never replaced.
    DWORD attributes = GetFileAttributesA(d.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
      ok = false;
  }
  if (ok && !MoveFileExA(d.temp.c_str(), d.path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ok = false;
  if (!ok) {
    DeleteFileA(d.temp.c_str());
    ReportLog("Write failed %s", d.path.c_str());
  }
  return ok ? 1 : 0;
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
  if (table.capacity() != 0) return;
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
  GiveToPool(m_Fields, Pool().fields);
  GiveToPool(m_Strings, Pool().strings);
}

void cRecord::AddField(void* member, int count, int size) {
  if (count <= 0) return;
  TakeFromPool(m_Fields, Pool().fields, 64);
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
  TakeFromPool(m_Strings, Pool().strings, 16);
  for (int i = 0; i < count; ++i) m_Strings.push_back(RECSTRING{this, member + i});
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

// A count past the table: the checked access reports the first entry that does not exist and
// asks the main window to close; the rest of the file is not read.
static bool CountFitsTable(FILE* f, uint32_t count, size_t tableSize, size_t entrySize, const char* what) {
  if (count <= tableSize) return true;
  ReportBadIndex(static_cast<int>(tableSize), tableSize, entrySize, BadIndexClose::Post);
  MarkDataFileDamaged(f, what);
  return false;
}

void cRecord::Read(FILE* f) {
  RegisterFields(g_nFileVersion);
  uint32_t n = 0;
  if (ReadU32(f, n) && CountFitsTable(f, n, m_Fields.size(), sizeof(RECFIELD), "more scalar entries than the record has")) {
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
  if (!CountFitsTable(f, m, m_Strings.size(), sizeof(RECSTRING), "more strings than the record has")) return;
  for (int i = 0; i < static_cast<int>(m); ++i)
    if (!ReadString(f, *StringAt(i).member)) return;
  // Every string of the table loses its carriage returns, also those the file did not hold.
  if (g_bStripCR) StripTableCR(m_Strings);
}

void cRecord::Write(FILE* f) {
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
  FILE* f = OpenDataFileRead(path);
  if (!f) return 0;
  Read(f);
  return CloseDataFile(f);
}

int cRecord::LoadNewest(const char* basePath, const char* stem) {
  char path[kPathSize];
  if (!FindNewestVersionFile(path, basePath, stem)) return 0;
  return Load(path);
}

int cRecord::Save(const char* path) {
  FILE* f = OpenDataFileWrite(path);
  if (!f) return 0;
  Write(f);
  return CloseDataFile(f);
}
