// Damaged project files: whole files with random damage (cut, bytes changed, counts inflated)
// load or fail, but never crash, hang, read past their end or ask the program to close; a stage
// that fails keeps what it held. The damage is deterministic.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "CloseCounter.h"
#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/ReportLog.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

namespace {

std::vector<uint8_t> Damage(const std::vector<uint8_t>& whole, std::mt19937& rng) {
  std::vector<uint8_t> out = whole;
  if (out.size() <= 8) return out;
  auto at = [&](size_t room) { return static_cast<size_t>(rng() % (out.size() - room)); };
  switch (rng() % 4) {
    case 0:  // cut anywhere after the version word
      out.resize(4 + rng() % (out.size() - 4));
      break;
    case 1:  // a few bytes changed
      for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n) out[at(0)] = static_cast<uint8_t>(rng());
      break;
    default: {  // a word replaced by a count no writer makes
      static const uint32_t words[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010000u, 0x00000100u, 2u, 0u};
      uint32_t word = rng() % 3 == 0 ? static_cast<uint32_t>(rng()) : words[rng() % 7];
      size_t offset = at(4);
      if (rng() % 2) offset &= ~static_cast<size_t>(3);
      memcpy(&out[offset], &word, 4);
      break;
    }
  }
  return out;
}

class DamagedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRecordVersion(kRecordVersion, 0);
    InitReportLog(dir.File("report.txt").c_str());
  }
  void TearDown() override { EXPECT_EQ(0, closes.Closes()) << "a damaged file never closes the program"; }

  // Loads `rounds` damaged copies of the file at `path` with `load`; each load must end.
  void LoadDamagedCopies(const std::string& path, int rounds, unsigned seed,
                         const std::function<void(const std::string&)>& load) {
    const std::vector<uint8_t> whole = test::ReadFileBytes(path);
    ASSERT_GT(whole.size(), 8u) << path;
    std::mt19937 rng(seed);
    std::string copy = dir.File("damaged.dat");
    for (int i = 0; i < rounds; ++i) {
      ASSERT_TRUE(test::WriteFileBytes(copy, Damage(whole, rng)));
      load(copy);
    }
  }

  test::TempDir dir;
  cScopedBoxAnswerer boxes{IDOK};
  cCloseCounter closes;
};

// A stage with every kind of content: placed blocks, items and characters whose flows hold
// conditions, key conditions and commands of every kind with both details and a sub-flow.
cEdStage RichStage() {
  cEdStage stage;
  stage.SetDefault();
  stage.SetSize(24, 16, 0, 0);
  cEdChara chara;
  chara.m_sGraphic = 1;
  chara.m_vFlow.resize(2);
  cEdFlow& flow = chara.m_vFlow[0];
  flow.m_vCond.resize(2);
  flow.m_vKeyCond.resize(1);
  for (int table = kTableMove; table <= kTableFlow; ++table) {
    for (int kind = 0; kind < (table == kTableMove ? int{kMoveKindCount} : int{kFlowKindCount}); ++kind) {
      cEdCommand c;
      c.m_cTable = static_cast<char>(table);
      c.m_cKind = static_cast<char>(kind);
      c.m_pMove = std::make_shared<cEdMove>();
      c.m_pShot = std::make_shared<cEdShot>();
      c.m_strText = "テキスト";
      if (kind == 3) c.m_vFlow.resize(1);
      flow.m_vCommand.push_back(c);
    }
  }
  for (int cell : {3, 40, 77}) stage.SetCharaAt(cell, chara);
  for (int cell : {5, 6, 90}) {
    stage.m_vBlock[static_cast<size_t>(cell)].m_sGraphic = 2;
    stage.m_vItem[static_cast<size_t>(cell + 1)].m_sGraphic = 1;
  }
  return stage;
}

TEST_F(DamagedFilesTest, StageFiles) {
  cEdStage stage = RichStage();
  std::string path = dir.File("s.stgq_677");
  ASSERT_EQ(1, stage.Save(path.c_str()));
  cEdStage whole;
  ASSERT_EQ(1, whole.Load(path.c_str())) << "the undamaged file loads";
  const std::string resaved = dir.File("resaved.stgq_677");
  ASSERT_EQ(1, whole.Save(resaved));
  const std::vector<uint8_t> wholeBytes = test::ReadFileBytes(resaved);
  int refused = 0;
  LoadDamagedCopies(path, 150, 1, [&](const std::string& p) {
    cEdStage r = whole;
    if (r.Load(p.c_str())) return;
    ++refused;
    ASSERT_EQ(1, r.Save(resaved));
    EXPECT_EQ(wholeBytes, test::ReadFileBytes(resaved)) << "a refused file leaves the stage as it was";
  });
  EXPECT_GT(refused, 50) << "random damage is found";
}

// A whole file with bytes after its content is refused, and the record keeps what it held: the
// stage and the common palette, which read their content aside, as the other project files do.
TEST_F(DamagedFilesTest, BytesAfterTheContentRefuseTheFileAndKeepTheRecord) {
  auto withTail = [&](const std::string& path) {
    std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    bytes.insert(bytes.end(), {0x15, 0xCD, 0x5B, 0x07});
    ASSERT_TRUE(test::WriteFileBytes(path, bytes));
  };
  {
    const std::string path = dir.File("tail.stgq_677");
    ASSERT_EQ(1, RichStage().Save(path));
    withTail(path);
    cEdStage stage;
    stage.SetDefault();
    stage.m_strName = "kept";
    const std::string before = dir.File("before.stgq_677"), after = dir.File("after.stgq_677");
    ASSERT_EQ(1, stage.Save(before));
    EXPECT_EQ(0, stage.Load(path));
    EXPECT_EQ("kept", stage.m_strName);
    ASSERT_EQ(1, stage.Save(after));
    EXPECT_EQ(test::ReadFileBytes(before), test::ReadFileBytes(after)) << "the stage is as it was";
  }
  {
    const std::string path = dir.File("tail.cpltq");
    cEdCommonPalette written;
    written.SetDefault();
    written.m_vBlock.resize(5);
    ASSERT_EQ(1, written.Save(path));
    withTail(path);
    cEdCommonPalette palette;
    palette.SetDefault();
    EXPECT_EQ(0, palette.Load(path));
    EXPECT_EQ(1u, palette.m_vBlock.size()) << "the palette is as it was";
  }
}

// A stage inside a larger file (a replay holds one) reads as before: what follows it is the
// next content of that file, not damage.
TEST_F(DamagedFilesTest, AStageInsideALargerFileIsFollowedByTheFilesNextContent) {
  const std::string path = dir.File("holder.dat");
  cEdStage written = RichStage();
  written.m_strName = "inner";
  {
    cDataFile file(OpenDataFileWrite(path.c_str()));
    ASSERT_TRUE(file);
    written.Write(file.Get());
    WriteU32(file.Get(), 0xABCD1234u);
    ASSERT_EQ(1, file.Close());
  }
  cDataFile file(OpenDataFileRead(path.c_str()));
  ASSERT_TRUE(file);
  cEdStage read;
  read.Read(file.Get());
  EXPECT_FALSE(DataFileFailed(file.Get()));
  EXPECT_EQ("inner", read.m_strName);
  uint32_t next = 0;
  EXPECT_TRUE(ReadU32(file.Get(), next));
  EXPECT_EQ(0xABCD1234u, next);
  EXPECT_EQ(1, file.Close());
}

TEST_F(DamagedFilesTest, PaletteSystemWorldMapAndOptionFiles) {
  struct File {
    const char* name;
    std::function<int(const char*)> save;
    std::function<void(const char*)> load;
  } files[] = {
      {"CommonPalette.cpltq", [](const char* p) { cEdCommonPalette r; r.SetDefault(); return r.Save(p); },
       [](const char* p) { cEdCommonPalette r; r.Load(p); }},
      {"System.dat", [](const char* p) { cEdSystemData r; r.SetDefault(); return r.Save(p); },
       [](const char* p) { cEdSystemData r; r.Load(p); }},
      {"WorldMap.dat",
       [](const char* p) {
         cEdWorldMap r;
         r.SetDefault();
         r.SetSize(12, 9);
         return r.Save(p);
       },
       [](const char* p) { cEdWorldMap r; r.Load(p); }},
      {"PrjOption.dat", [](const char* p) { cEdPrjOption r; r.SetDefault(); return r.Save(p); },
       [](const char* p) { cEdPrjOption r; r.Load(p); }},
  };
  unsigned seed = 10;
  for (const File& file : files) {
    std::string path = dir.File(file.name);
    ASSERT_EQ(1, file.save(path.c_str())) << file.name;
    LoadDamagedCopies(path, 150, seed++, [&](const std::string& p) { file.load(p.c_str()); });
  }
}

TEST_F(DamagedFilesTest, DatabaseListFiles) {
  test::TempDir project(true);
  CreateDirectoryA("data", nullptr);
  CreateDirectoryA("data\\database", nullptr);
  cEdDatabase db;
  db.SetDefault();
  ASSERT_EQ(1, db.SaveAll());
  for (int list = 0; list < 10; ++list) {
    std::string path = DatabaseFiles[list];
    const std::vector<uint8_t> whole = test::ReadFileBytes(path);
    std::mt19937 rng(100 + static_cast<unsigned>(list));
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(test::WriteFileBytes(path, Damage(whole, rng)));
      cEdDatabase r;
      r.LoadAll();
    }
    ASSERT_TRUE(test::WriteFileBytes(path, whole));
  }
  cEdDatabase r;
  EXPECT_EQ(1, r.LoadAll()) << "the restored files load again";
}

}  // namespace
