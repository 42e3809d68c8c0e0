/*
 * Builds database files byte by byte for the tests, and stages whole, interrupted and repeated
 * saves of the ten lists. The body builders nest: a frame goes into an animation, four animations
 * into a set, and ListFile puts the version and count in front. The list paths are relative, so
 * which project is read or written depends on the process's current folder, which
 * cScopedCurrentFolder switches for one scope. The save helpers load a database, append an entry
 * to each list and call SaveAll, reporting problems through gtest.
 */
#include "DatabaseFixture.h"

namespace dbtest {

test::Bytes AnimeFrameBody(int32_t pattern, int32_t time, int32_t run) {
  test::Bytes b;
  b.U32(3).I32(pattern).I32(time).I32(run).U32(0);
  return b;
}

test::Bytes AnimeBody(const std::string& name) {
  test::Bytes b;
  b.U32(3).U16(0).U8(1).U16(0).U32(1).Str(name).U32(1).Append(AnimeFrameBody());
  return b;
}

// The word 4 counts the animations appended by the loop, so it must change together with the list
// of names.
test::Bytes AnimeSetBody() {
  test::Bytes b;
  b.U32(3).I32(4).I32(8).I32(0).U32(1).Str("").U32(4);
  for (const char* name : {"立ち", "立ち移動", "飛行", "飛行移動"}) b.Append(AnimeBody(name));
  return b;
}

test::Bytes CharaExcBmpBody() {
  test::Bytes b;
  b.U32(3).I32(0).I32(0).I32(2).U32(2).Str("").Str("");
  return b;
}

// Word counts precede what they count: 3 stands before three strings and 10 before ten integers.
test::Bytes SwordTypeBody() {
  test::Bytes b;
  b.U32(1).I32(0).U32(3).Str("").Str("").Str("").U32(1);
  b.U32(10).I32(0).I32(0).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1).U32(0);
  return b;
}

test::Bytes EffectBody() {
  test::Bytes b;
  b.U32(4).I32(0).I32(32).I32(32).I32(0).U32(2).Str("").Str("").U32(0);
  return b;
}

test::Bytes KindEffectBody(int32_t kind) {
  test::Bytes b;
  b.U32(2).I32(kind).I32(0).I32(0).I32(0).I32(0).I32(0).U32(1).Str("");
  return b;
}

test::Bytes FileEntryBody(const std::string& name, int32_t flag, const std::string& file) {
  test::Bytes b;
  b.U32(1).I32(flag).U32(2).Str(name).Str(file);
  return b;
}

// The count is written as given and not checked against the bodies, so a caller can state a count
// that differs from them.
test::Bytes ListFile(int version, uint32_t count, const test::Bytes& bodies) {
  test::Bytes b;
  b.U32(static_cast<uint32_t>(version)).U32(count).Append(bodies);
  return b;
}

void DatabaseTest::SetUp() {
  SetRecordVersion(kRecordVersion, 0);
  ASSERT_EQ(1, InitReportLog(dir.File("Report.txt").c_str()));
  ASSERT_TRUE(CreateDirectoryA("data", nullptr));
  ASSERT_TRUE(CreateDirectoryA("data\\database", nullptr));
}

// The record version outlives a test, so one that changed it must not pass its setting on to the
// next.
void DatabaseTest::TearDown() { SetRecordVersion(kRecordVersion, 0); }

void DatabaseTest::WriteList(DatabaseList list, const test::Bytes& file) {
  ASSERT_TRUE(test::WriteFileBytes(DatabaseFiles[list], file.Data()));
}

std::vector<uint8_t> DatabaseTest::ReadList(DatabaseList list) { return test::ReadFileBytes(DatabaseFiles[list]); }

std::vector<std::vector<uint8_t>> DatabaseTest::ReadLists() { return ReadDatabaseFiles(); }

namespace {

// The current folder moved to `folder` (left alone when empty) while it lives.
class cScopedCurrentFolder {
 public:
  explicit cScopedCurrentFolder(const std::string& folder) {
    if (folder.empty()) return;
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof previous, previous);
    m_Previous = previous;
    EXPECT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
  }
  // An empty m_Previous means the constructor moved nowhere, so there is nothing to restore.
  ~cScopedCurrentFolder() {
    if (!m_Previous.empty()) {
      EXPECT_TRUE(SetCurrentDirectoryA(m_Previous.c_str()));
    }
  }
  cScopedCurrentFolder(const cScopedCurrentFolder&) = delete;
  cScopedCurrentFolder& operator=(const cScopedCurrentFolder&) = delete;

 private:
  std::string m_Previous;
};

}  // namespace

std::vector<std::vector<uint8_t>> DatabaseTest::SavedLists(const cEdDatabase& db) {
  const std::string folder = dir.File("saved");
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "\\data").c_str(), nullptr);
  CreateDirectoryA((folder + "\\data\\database").c_str(), nullptr);
  cScopedCurrentFolder in(folder);
  // SaveAll runs on a copy because db is const. The return value is read before the guard's
  // destructor runs, so it comes from the saved folder.
  cEdDatabase copy = db;
  EXPECT_EQ(1, copy.SaveAll());
  return ReadLists();
}

std::vector<std::vector<uint8_t>> ReadDatabaseFiles() {
  std::vector<std::vector<uint8_t>> files;
  for (const char* path : DatabaseFiles) files.push_back(test::ReadFileBytes(path));
  return files;
}

std::vector<std::vector<uint8_t>> KillDatabaseSaveAfter(int list, const std::string& folder) {
  return KillDatabaseSave(SaveFaultStep::KillAfter, list, folder);
}

// Saves twice: a whole save yields the expected bytes, then the old files are put back and the
// same entries are saved again under the fault.
std::vector<std::vector<uint8_t>> KillDatabaseSave(SaveFaultStep step, int list, const std::string& folder) {
  cScopedCurrentFolder in(folder);
  const std::vector<std::vector<uint8_t>> old = ReadDatabaseFiles();
  cEdDatabase copy;
  EXPECT_EQ(1, copy.LoadAll());
  copy.ForEachList([](auto& entries, const char*) { entries.emplace_back(); });
  EXPECT_EQ(1, copy.SaveAll());
  const std::vector<std::vector<uint8_t>> written = ReadDatabaseFiles();
  for (int i = 0; i < kDatabaseLists; ++i) {
    // Each file must differ between old and new, or a test could not tell a replaced file from an
    // untouched one.
    EXPECT_NE(old[i], written[i]) << DatabaseFiles[i];
    EXPECT_TRUE(test::WriteFileBytes(DatabaseFiles[i], old[i])) << DatabaseFiles[i];
  }
  // Armed only now, so that the whole save above runs undisturbed.
  cScopedSaveFault fault(step, list);
  EXPECT_EQ(0, copy.SaveAll());
  return written;
}

void KillDatabaseSaveAndDamageItsRecord(const std::string& folder) {
  KillDatabaseSaveAfter(2, folder);
  // The call above has already restored the previous folder, so it must be entered again.
  cScopedCurrentFolder in(folder);
  std::vector<uint8_t> record = test::ReadFileBytes(kDatabaseSaveRecord);
  ASSERT_FALSE(record.empty());
  // XOR with 0x10 flips one bit, so the byte changes whatever it held: 0x00 becomes 0x10.
  record[record.size() - 3] ^= 0x10;
  ASSERT_TRUE(test::WriteFileBytes(kDatabaseSaveRecord, record));
}

int SaveDatabaseAgain(const std::string& folder) {
  cScopedCurrentFolder in(folder);
  cEdDatabase db;
  std::string failed;
  EXPECT_EQ(1, db.LoadAll(&failed)) << failed;
  db.ForEachList([](auto& entries, const char*) { entries.emplace_back(); });
  return db.SaveAll();
}

std::vector<std::string> DatabaseTest::ReportLines() { return test::ReadLines(dir.File("Report.txt")); }

}  // namespace dbtest
