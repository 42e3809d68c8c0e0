// What the database tests share: a project folder with data\database\, record bodies built
// field by field, and reading one body of a given format version.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"
#include "model/Database.h"

namespace dbtest {

// The default bodies of the current version, as the layout gives them.
test::Bytes AnimeFrameBody(int32_t pattern = 0, int32_t time = 1, int32_t run = 0);
test::Bytes AnimeBody(const std::string& name);
test::Bytes AnimeSetBody();
test::Bytes CharaExcBmpBody();
test::Bytes SwordTypeBody();
test::Bytes EffectBody();
test::Bytes KindEffectBody(int32_t kind);
test::Bytes FileEntryBody(const std::string& name = "", int32_t flag = 0, const std::string& file = "");

// A list file: version word, count, the bodies.
test::Bytes ListFile(int version, uint32_t count, const test::Bytes& bodies);

// The ten files of the project folder (the current folder), in list order.
std::vector<std::vector<uint8_t>> ReadDatabaseFiles();

// In the project folder `folder` (empty: the current folder): the database is read and one
// default entry appended to every list, and then saved by a save killed just after it replaced
// the file of `list`, which leaves its record and temporaries (the files up to `list` new, the
// others as they were). Returns the ten files a whole save of the changed database writes, in
// list order.
std::vector<std::vector<uint8_t>> KillDatabaseSaveAfter(int list, const std::string& folder = "");
// The same, with the save killed at `step` (SaveFaultStep::Kill: just before the replace of `list`,
// KillAfter: just after it).
std::vector<std::vector<uint8_t>> KillDatabaseSave(SaveFaultStep step, int list, const std::string& folder = "");

// The same, killed after the replace of the third file, and the record it leaves damaged (a byte
// of its hash flipped): a start refuses it.
void KillDatabaseSaveAndDamageItsRecord(const std::string& folder = "");
// In the project folder `folder` (empty: the current folder): the database read as it stands, one
// default entry appended to every list, and saved as the database window saves it (SaveAll). The
// save's result.
int SaveDatabaseAgain(const std::string& folder = "");

// Runs in a fresh project folder (the current folder) with data\database\ and a report log.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void WriteList(DatabaseList list, const test::Bytes& file);
  std::vector<uint8_t> ReadList(DatabaseList list);
  // The ten files of the project folder, in list order.
  std::vector<std::vector<uint8_t>> ReadLists();
  // The ten files a copy of `db` saves, in list order (saved in a folder of their own).
  std::vector<std::vector<uint8_t>> SavedLists(const cEdDatabase& db);
  std::vector<std::string> ReportLines();

  // Reads one record body stored in a file of `version`; the body must be consumed whole.
  template <class T>
  T ReadBody(int version, const test::Bytes& body) {
    test::Bytes file;
    file.U32(static_cast<uint32_t>(version)).Append(body);
    std::string path = dir.File("body.dat");
    EXPECT_TRUE(test::WriteFileBytes(path, file.Data()));
    T record;
    FILE* f = OpenDataFileRead(path.c_str());
    EXPECT_NE(nullptr, f);
    if (!f) return record;
    record.Read(f);
    EXPECT_EQ(0u, DataFileBytesLeft(f)) << "the body's layout for version " << version;
    EXPECT_EQ(1, CloseDataFile(f));
    return record;
  }

  // The body a record writes (the current version).
  template <class T>
  std::vector<uint8_t> BodyOf(T& record) {
    std::string path = dir.File("written.dat");
    EXPECT_EQ(1, record.Save(path.c_str()));
    std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
  }

  test::TempDir dir{true};
};

}  // namespace dbtest
