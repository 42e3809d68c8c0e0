// Files of every kind of the data model as the format's writer made them (tests/data/records):
// they load and save back to the very same bytes; cut or with a byte changed they are refused
// without harm (the record in memory untouched, no close of the program) or load what they say.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "CloseCounter.h"
#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/ReportLog.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/StageFile.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

namespace {

// One kind of file: loads a path into a record of its class and saves that record.
struct FileKind {
  const char* fixture;
  std::function<int(const std::string&)> load;  // into the kind's record, kept between calls
  std::function<int(const std::string&)> save;
};

class RecordFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRecordVersion(kRecordVersion, 0);
    InitReportLog(dir.File("report.txt").c_str());
  }
  void TearDown() override { EXPECT_EQ(0, closes.Closes()) << "no file asks the program to close"; }

  // Writes the fixture of a kind to its path and loads it; what the record then holds.
  std::vector<uint8_t> LoadWhole(const FileKind& kind, const std::vector<uint8_t>& whole, const std::string& path);

  test::TempDir dir;
  cScopedBoxAnswerer boxes{IDOK};
  cCloseCounter closes;
};


// The record of each kind lives in the test; load/save work on it.
struct Records {
  cEdStage stage;
  cEdStage stagePalette;
  cEdCommonPalette common;
  cEdSystemData system;
  cEdWorldMap map;
  cEdPrjOption option;

  std::vector<FileKind> Kinds() {
    return {
        {"Stage.stgq_677", [this](const std::string& p) { return stage.Load(p); },
         [this](const std::string& p) { return stage.Save(p); }},
        {"Stage.spltq", [this](const std::string& p) { return stagePalette.LoadPalette(p.c_str()); },
         [this](const std::string& p) { return stagePalette.SavePalette(p.c_str()); }},
        {"CommonPalette.cpltq", [this](const std::string& p) { return common.Load(p); },
         [this](const std::string& p) { return common.Save(p); }},
        {"System.dat", [this](const std::string& p) { return system.Load(p); },
         [this](const std::string& p) { return system.Save(p); }},
        {"WorldMap.dat", [this](const std::string& p) { return map.Load(p); },
         [this](const std::string& p) { return map.Save(p); }},
        {"PrjOption.dat", [this](const std::string& p) { return option.Load(p); },
         [this](const std::string& p) { return option.Save(p); }},
    };
  }
};

std::vector<uint8_t> Fixture(const char* name) { return test::ReadFileBytes(test::DataFile(std::string("records/") + name)); }

// What the record of a kind holds, as the bytes it saves.
std::vector<uint8_t> Saved(const FileKind& kind, const std::string& path) {
  if (!kind.save(path)) return {};
  return test::ReadFileBytes(path);
}

std::vector<uint8_t> RecordFilesTest::LoadWhole(const FileKind& kind, const std::vector<uint8_t>& whole,
                                                const std::string& path) {
  EXPECT_TRUE(test::WriteFileBytes(path, whole));
  EXPECT_EQ(1, kind.load(path)) << kind.fixture;
  return Saved(kind, dir.File("held.dat"));
}

TEST_F(RecordFilesTest, FilesOfTheFormatsWriterLoadAndSaveToTheSameBytes) {
  Records records;
  for (const FileKind& kind : records.Kinds()) {
    const std::vector<uint8_t> bytes = Fixture(kind.fixture);
    ASSERT_FALSE(bytes.empty()) << kind.fixture;
    std::string copy = dir.File(std::string("in_") + kind.fixture);
    ASSERT_TRUE(test::WriteFileBytes(copy, bytes));
    ASSERT_EQ(1, kind.load(copy)) << kind.fixture;
    EXPECT_EQ(bytes, Saved(kind, dir.File(std::string("out_") + kind.fixture))) << kind.fixture;
  }
}

TEST_F(RecordFilesTest, DatabaseListsOfTheFormatsWriterSaveToTheSameBytes) {
  test::TempDir project(true);
  CreateDirectoryA("data", nullptr);
  CreateDirectoryA("data\\database", nullptr);
  std::vector<std::vector<uint8_t>> lists;
  for (int list = 0; list < kDatabaseLists; ++list) {
    std::string path = DatabaseFiles[list];
    lists.push_back(Fixture(("database_" + path.substr(path.rfind('\\') + 1)).c_str()));
    ASSERT_TRUE(test::WriteFileBytes(path, lists.back())) << path;
  }
  cEdDatabase db;
  ASSERT_EQ(1, db.LoadAll());
  for (int list = 0; list < kDatabaseLists; ++list) ASSERT_TRUE(DeleteFileA(DatabaseFiles[list]));
  ASSERT_EQ(1, db.SaveAll());
  for (int list = 0; list < kDatabaseLists; ++list)
    EXPECT_EQ(lists[static_cast<size_t>(list)], test::ReadFileBytes(DatabaseFiles[list])) << DatabaseFiles[list];
}

// Every cut of every file is refused, and the record keeps what it held.
TEST_F(RecordFilesTest, AFileCutAtAnyOffsetIsRefusedAndTheRecordIsUntouched) {
  Records records;
  for (const FileKind& kind : records.Kinds()) {
    const std::vector<uint8_t> whole = Fixture(kind.fixture);
    std::string path = dir.File(kind.fixture);
    const std::vector<uint8_t> held = LoadWhole(kind, whole, path);
    // About 150 cuts spread over the file, and every cut of its last 64 bytes.
    const size_t step = whole.size() / 150 + 1;
    for (size_t length = 0; length < whole.size(); length += (length + 64 >= whole.size() ? 1 : step)) {
      ASSERT_TRUE(test::WriteFileBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length))));
      ASSERT_EQ(0, kind.load(path)) << kind.fixture << " cut at " << length;
    }
    EXPECT_EQ(held, Saved(kind, dir.File("held.dat"))) << kind.fixture;
  }
}

// The placed records, flows and commands a stage holds.
struct StageContent {
  size_t blocks = 0, charas = 0, items = 0, flows = 0, commands = 0;
  bool operator==(const StageContent& o) const {
    return blocks == o.blocks && charas == o.charas && items == o.items && flows == o.flows && commands == o.commands;
  }
};

StageContent ContentOf(const cEdStage& stage) {
  StageContent content;
  for (size_t cell = 0; cell < stage.m_vBlock.size(); ++cell) {
    if (stage.m_vBlock[cell].m_sGraphic) ++content.blocks;
    if (stage.m_vItem[cell].m_sGraphic) ++content.items;
    const cEdChara& chara = stage.m_vChara[cell];
    if (!chara.m_sGraphic) continue;
    ++content.charas;
    content.flows += chara.m_vFlow.size();
    for (const cEdFlow& flow : chara.m_vFlow) content.commands += flow.m_vCommand.size();
  }
  return content;
}

// Each byte of each file set to 0xFF (counts, lengths and cell indices among them): the file is
// refused and the record untouched, or it loads. A stage that loads keeps every placed record,
// flow and command: no damage swallows content and calls it a success.
TEST_F(RecordFilesTest, AByteSetTo0xFFIsRefusedOrLosesNoContent) {
  Records records;
  const std::vector<uint8_t> stageBytes = Fixture("Stage.stgq_677");
  ASSERT_TRUE(test::WriteFileBytes(dir.File("s.stgq_677"), stageBytes));
  ASSERT_EQ(1, records.stage.Load(dir.File("s.stgq_677")));
  const StageContent full = ContentOf(records.stage);
  ASSERT_EQ(3u, full.blocks);  // the fourth lies beyond the width
  ASSERT_EQ(3u, full.charas);
  ASSERT_EQ(2u, full.items);
  for (const FileKind& kind : records.Kinds()) {
    const std::vector<uint8_t> whole = Fixture(kind.fixture);
    std::string path = dir.File(kind.fixture);
    const std::vector<uint8_t> held = LoadWhole(kind, whole, path);
    // About 150 offsets spread over the file (odd steps: every byte of a word gets its turn), and
    // System.dat's offset 1699, a length that once swallowed the bytes after it.
    const size_t step = whole.size() / 150 | 1;
    std::vector<size_t> offsets;
    for (size_t offset = 4; offset < whole.size(); offset += step) offsets.push_back(offset);
    if (std::string(kind.fixture) == "System.dat") offsets.push_back(1699);
    for (size_t offset : offsets) {
      if (whole[offset] == 0xFF) continue;
      std::vector<uint8_t> damaged = whole;
      damaged[offset] = 0xFF;
      ASSERT_TRUE(test::WriteFileBytes(path, damaged));
      if (!kind.load(path)) {
        ASSERT_EQ(held, Saved(kind, dir.File("held.dat"))) << kind.fixture << " offset " << offset;
        continue;
      }
      if (std::string(kind.fixture) == "Stage.stgq_677") {
        EXPECT_TRUE(ContentOf(records.stage) == full) << "offset " << offset;
      }
      ASSERT_TRUE(test::WriteFileBytes(path, whole));
      ASSERT_EQ(1, kind.load(path));
    }
  }
}

// Damage that the reading once took for a whole file: a string length that swallows the bytes
// after it, a byte after the content, and a wrong end marker. Each is refused, the stage keeps
// what it held, and one report-log line names the file.
TEST_F(RecordFilesTest, DamageThatLooksWholeIsRefused) {
  const std::vector<uint8_t> whole = Fixture("Stage.stgq_677");
  // The name of the last placed block ("ブロック名", length 11 with its zero) is read as 255 long.
  const char name[] = "\x83\x75\x83\x8D\x83\x62\x83\x4E\x96\xBC";
  size_t lastName = 0;
  for (size_t i = 0; i + sizeof name < whole.size(); ++i)
    if (memcmp(&whole[i], name, sizeof name) == 0) lastName = i;
  ASSERT_GT(lastName, 4u);
  std::vector<uint8_t> swallowing = whole;
  ASSERT_EQ(11, swallowing[lastName - 4]);
  swallowing[lastName - 4] = 255;
  std::vector<uint8_t> longer = whole;
  longer.insert(longer.end(), {0, 0, 0, 0});
  std::vector<uint8_t> marker = whole;
  ASSERT_GT(marker.size(), 8u);
  marker[marker.size() - 1] = static_cast<uint8_t>(marker[marker.size() - 1] ^ 1);
  std::vector<uint8_t> markerOnly = whole;  // a whole file of another content ending in zeros
  markerOnly.resize(whole.size() - 4);
  markerOnly.insert(markerOnly.end(), {0, 0, 0, 0});
  int expectedLines = 0;
  for (const auto* bytes : {&swallowing, &longer, &marker, &markerOnly}) {
    cEdStage stage;
    ASSERT_TRUE(test::WriteFileBytes(dir.File("ok.stgq_677"), whole));
    ASSERT_EQ(1, stage.Load(dir.File("ok.stgq_677")));
    const StageContent held = ContentOf(stage);
    std::string path = dir.File("damaged.stgq_677");
    ASSERT_TRUE(test::WriteFileBytes(path, *bytes));
    EXPECT_EQ(0, stage.Load(path)) << bytes->size();
    EXPECT_TRUE(ContentOf(stage) == held);
    EXPECT_EQ("試験ステージ", stage.m_strName);
    ++expectedLines;
    const auto lines = test::ReadLines(dir.File("report.txt"));
    ASSERT_EQ(static_cast<size_t>(expectedLines), lines.size());
    EXPECT_NE(std::string::npos, lines.back().find(path)) << lines.back();
  }
}

// A placed record whose cell index lies outside the grid is damage of the file: never read into
// cell 0, never a close of the program.
TEST_F(RecordFilesTest, APlacedCellOutsideTheGridIsDamage) {
  const std::vector<uint8_t> whole = Fixture("Stage.stgq_677");
  cEdStage stage;
  ASSERT_TRUE(test::WriteFileBytes(dir.File("ok.stgq_677"), whole));
  ASSERT_EQ(1, stage.Load(dir.File("ok.stgq_677")));
  // The block layer: count 3, then the first block's cell index 5.
  const int32_t head[] = {3, 5};
  size_t at = 0;
  for (size_t i = 4; i + sizeof head < whole.size() && !at; ++i)
    if (memcmp(&whole[i], head, sizeof head) == 0) at = i + 4;
  ASSERT_NE(0u, at);
  for (int32_t cell : {-1, 24 * 0 + 32 * 16, 0x7FFFFFFF}) {
    std::vector<uint8_t> damaged = whole;
    memcpy(&damaged[at], &cell, 4);
    ASSERT_TRUE(test::WriteFileBytes(dir.File("cell.stgq_677"), damaged));
    EXPECT_EQ(0, stage.Load(dir.File("cell.stgq_677"))) << cell;
    EXPECT_EQ(0, stage.m_vBlock[0].m_sGraphic) << cell;
    EXPECT_EQ(2, stage.m_vBlock[5].m_sGraphic) << cell;
  }
}

// A stage holding only settings (CopySettings with release) answers every question cleanly.
TEST_F(RecordFilesTest, ASettingsOnlyStageAnswersCleanly) {
  cEdStage source;
  ASSERT_TRUE(test::WriteFileBytes(dir.File("ok.stgq_677"), Fixture("Stage.stgq_677")));
  ASSERT_EQ(1, source.Load(dir.File("ok.stgq_677")));
  ASSERT_TRUE(source.HasHero());
  cEdStage settings;
  settings.CopySettings(source, 1);
  EXPECT_EQ(-1, settings.FindHero());
  int x = 0, y = 0;
  settings.FindHero(x, y);
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(x, y));
  EXPECT_FALSE(settings.HasHero());
  cEdChara hero;
  hero.m_sGraphic = 1;
  hero.m_cOperation = kOperatedByPlayer;
  settings.SetCharaAt(3, hero);
  EXPECT_FALSE(settings.HasHero());
  settings.KeepOneHero();
  settings.RefreshPlacedCharaInherit();
  ASSERT_EQ(1, settings.Save(dir.File("settings.stgq_677")));
  cEdStage back;
  ASSERT_EQ(1, back.Load(dir.File("settings.stgq_677")));
  EXPECT_EQ("試験ステージ", back.m_strName);
  EXPECT_FALSE(back.HasHero());
  EXPECT_EQ(0u, ContentOf(back).blocks);
}

}  // namespace
