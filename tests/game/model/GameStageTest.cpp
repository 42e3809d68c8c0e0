// The game program's rules for stage and palette files: placed records kept in file order,
// carriage returns stripped, short palettes padded with plain records, the replay form of a
// stage, and the check of a stage file's end marker before play.
#include <gtest/gtest.h>

#include <windows.h>

#include "StageFixture.h"
#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/MainWindow.h"
#include "foundation/WindowFixture.h"
#include "game/model/StageChecks.h"
#include "model/PaletteFiles.h"
#include "model/StageFile.h"

namespace stage_test {
namespace {

class GameStageTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    SetRecordVersion(kRecordVersion, 1);
  }
};

// A 40-wide stage with placed records whose cell indices say nothing about where they are.
StageFileSpec PlayedStage() {
  StageFileSpec desc;
  desc.fields = {{kSWidth, 40}, {kSPitch, 64}, {kSShift, 6}, {kSPixelWidth, 1280}};
  desc.blocks = {{999999, 5, 3, 0}, {-1, 6, 1, 2}};
  desc.charas = {{7, 7, 4, 1, 0}};
  desc.items = {{0, 0, 2, 2}};
  return desc;
}

TEST_F(GameStageTest, TheGameReadsTheEditorsFileWithItsOwnRules) {
  StageFileSpec desc = PlayedStage();
  desc.name = "森\r\nの奥";
  desc.paletteEntries = 1;
  cEdStage stage;
  ASSERT_EQ(1, LoadBytes(stage, StageFile(desc)));
  EXPECT_EQ("森\nの奥", stage.m_strName);
  EXPECT_EQ(40, stage.m_nWidth);
  EXPECT_EQ(64, stage.m_nPitch);
  ASSERT_EQ(2u, stage.m_vBlock.size());
  EXPECT_EQ(5, stage.m_vBlock[0].m_sGraphic);
  EXPECT_EQ(3, stage.m_vBlock[0].m_sX);
  EXPECT_EQ(6, stage.m_vBlock[1].m_sGraphic);
  EXPECT_EQ(2, stage.m_vBlock[1].m_sY);
  ASSERT_EQ(1u, stage.m_vItem.size());  // kept whole, as the file holds it
  EXPECT_EQ(0, stage.m_vItem[0].m_sGraphic);
  int x, y;
  stage.FindHero(x, y);
  EXPECT_EQ(std::make_pair(4, 1), std::make_pair(x, y));
  // Short palettes get plain records, not the project's default records.
  ASSERT_EQ(2u, stage.m_vPaletteBlock.size());
  EXPECT_EQ(0, stage.m_vPaletteBlock[1].m_sGraphic);
  EXPECT_EQ(0, stage.m_vPaletteChara[1].m_sInheritIndex);
}

TEST_F(GameStageTest, ReplaysHoldTheStageInItsCompactForm) {
  cEdStage stage;
  ASSERT_EQ(1, LoadBytes(stage, StageFile(PlayedStage())));
  ASSERT_EQ(1, stage.Save("replay.stage"));
  // Every placed list whole, every record after the cell index 0, nothing recomputed.
  StageFileSpec compact = PlayedStage();
  for (auto* list : {&compact.blocks, &compact.charas, &compact.items})
    for (auto& placed : *list) placed.cell = 0;
  EXPECT_TRUE(SameBytes(StageFile(compact).Data(), test::ReadFileBytes("replay.stage")));

  // The second form: the settings of another stage, the lists of this one.
  StageFileSpec other;
  other.name = "別";
  other.fields = {{15, 99}};
  cEdStage settings;
  ASSERT_EQ(1, LoadBytes(settings, StageFile(other)));
  FILE* f = OpenDataFileWrite("replay2.stage");
  ASSERT_NE(nullptr, f);
  stage.WriteStageCopy(f, settings);
  ASSERT_EQ(1, CloseDataFile(f));
  compact.name = other.name;
  compact.fields = other.fields;
  EXPECT_TRUE(SameBytes(StageFile(compact).Data(), test::ReadFileBytes("replay2.stage")));
}

// A stage file of the format's writer, read by the game and written in the replay form, gives the
// bytes the game wrote before (tests/data/records).
TEST_F(GameStageTest, TheReplayFormOfAStageKeepsItsBytes) {
  cEdStage stage;
  ASSERT_EQ(1, stage.Load(test::DataFile("records/Stage.stgq_677")));
  EXPECT_EQ(3u, stage.m_vBlock.size());  // a fourth block lay beyond the stage's width
  std::string path = project.File("copy.game");
  FILE* f = OpenDataFileWrite(path.c_str());
  ASSERT_NE(nullptr, f);
  stage.WriteStageCopy(f, stage);
  ASSERT_EQ(1, CloseDataFile(f));
  EXPECT_TRUE(SameBytes(test::ReadFileBytes(test::DataFile("records/StageCopy.game")), test::ReadFileBytes(path)));
}

TEST_F(GameStageTest, ANewGameStageHasNoSizeAndKeepsItsVariableNames) {
  cEdStage stage;
  EXPECT_EQ(0, stage.m_nWidth);
  EXPECT_EQ(0, stage.m_nPitch);
  EXPECT_EQ(0, stage.m_nPixelWidth);
  EXPECT_TRUE(stage.m_vBlock.empty());
  EXPECT_EQ(60, stage.m_nFrameRate);
  EXPECT_EQ(1u, stage.m_vPaletteItem.size());
  stage.m_vVarName.assign(3, cEdVarName("v"));
  stage.SetDefault();
  EXPECT_EQ(3u, stage.m_vVarName.size());
}

TEST_F(GameStageTest, TheCommonPaletteIsPaddedWithPlainRecords) {
  test::Bytes file;
  file.U32(677).U32(0).U32(0);
  file.U32(1).Append(BlockBody(0)).U32(1).Append(CharaBody(0)).U32(1).Append(ItemBody(0));
  Write("data\\CommonPalette.cpltq", file);
  cEdCommonPalette palette;
  ASSERT_EQ(1, palette.Load(kCommonPaletteFile));
  ASSERT_EQ(2u, palette.m_vBlock.size());
  ASSERT_EQ(2u, palette.m_vChara.size());
  ASSERT_EQ(2u, palette.m_vItem.size());
  EXPECT_EQ(0, palette.m_vBlock[1].m_sGraphic);
  EXPECT_EQ(0, palette.m_vChara[1].m_sGraphic);
  EXPECT_EQ(0, palette.m_vItem[1].m_sGraphic);
}

// A damaged file is refused with its box; the program goes on (the player goes back where the
// stage was chosen).
TEST_F(GameStageTest, ADamagedStageFileStopsTheStart) {
  test::MainWindowStandIn window;
  g_hMainWnd = window.Handle();
  const char* const path = "data\\stgq\\forest.stgq_677";
  auto stage = [](int version, int32_t marker) {
    StageFileSpec desc;
    desc.version = version;
    desc.marker = marker;
    return StageFile(desc);
  };
  const struct { const char* what; test::Bytes file; bool write; int result; } cases[] = {
      {"missing", {}, false, 1},
      {"version 173, marker unchecked", stage(173, 5), true, 1},
      {"version 174, intact", stage(174, kStageEndMarker), true, 1},
      {"version 677, damaged", stage(677, 5), true, 0},
  };
  for (const auto& c : cases) {
    DeleteFileA(path);
    if (c.write) Write(path, c.file);
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(c.result, CheckStageEndMarker(path)) << c.what;
    EXPECT_EQ(c.result ? 0 : 1, boxes.Count()) << c.what;
    EXPECT_EQ(0, window.TakeCloseRequests()) << c.what << ": the program goes on";
    if (c.write) {
      EXPECT_EQ(c.file.Data(), test::ReadFileBytes(path)) << c.what;
    }
    if (!c.result) {
      EXPECT_EQ("ステージファイル data\\stgq\\forest.stgq_677 が破損しています！", boxes.LastText());
    }
  }
  g_hMainWnd = nullptr;

  std::string chosen;
  Write("data\\stgq\\forest.stgq_100", stage(677, kStageEndMarker));
  ASSERT_EQ(1, ResolveStagePath(chosen, "data\\stgq\\forest.stgq", 1));
  EXPECT_EQ(path, chosen);
  EXPECT_EQ(0, ResolveStagePath(chosen, "data\\stgq\\none.stgq", 1));
  ASSERT_EQ(1, ResolveStagePath(chosen, "elsewhere.dat", 0));
  EXPECT_EQ("elsewhere.dat", chosen);
}

}  // namespace
}  // namespace stage_test
