// The stage record in the editor: its file, sizes, hit levels, placement rules, upgrades,
// validation and inheritance refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

#include "FieldBytes.h"
#include "StageFixture.h"
#include "TestSupport.h"
#include "model/FieldRange.h"
#include "model/PrjOption.h"
#include "model/StageFile.h"

namespace stage_test {
namespace {

// Checks the stage record along two paths: records built in memory are saved and compared with
// byte images from StageFile, and images from StageFile are loaded and the resulting fields
// compared. Most grid access goes through At, Cell and Occupied, which share one index rule, x +
// (y << m_nShift), so an index is good only for the size the stage has at that moment. Saved files
// land in the fixture's project folder, which is the current folder. PlainProjectDefaults changes
// the global project options and has to run before a save whose bytes are compared, because short
// palettes are padded from them.
template <class T>
T& At(cStageLayer<T>& grid, const cEdStage& stage, int x, int y) {
  // Rows are a power of two apart, 1 << m_nShift, not m_nWidth. In a stage 20 wide the shift is 5,
  // so (1, 2) is 1 + 64 = 65. at() throws past the end of the grid, but an x between the width and
  // the pitch still names a padding cell.
  return grid.at(static_cast<size_t>(x + (y << stage.m_nShift)));
}

// The same index as At without the bounds check, in the form SetCharaAt takes. Work it out after
// any SetSize, which can change the shift.
int Cell(const cEdStage& stage, int x, int y) { return x + (y << stage.m_nShift); }

// (x, y, graphic) of every occupied cell of a grid, inside the stage or not.
template <class T>
std::set<std::tuple<int, int, int>> Occupied(const cEdStage& stage, const cStageLayer<T>& grid) {
  // A set makes the comparison independent of the order in which the cells were filled.
  std::set<std::tuple<int, int, int>> cells;
  // Walks the whole vector, padding columns included, so a record left beyond the width shows up
  // as a column the expected set lacks. The index is split back with mask and shift: 65 at pitch
  // 32 gives 65 & 31 = 1 and 65 >> 5 = 2. The mask works because the pitch is a power of two.
  for (size_t c = 0; c < grid.size(); ++c)
    if (grid[c].m_sGraphic != 0)
      cells.emplace(static_cast<int>(c) & (stage.m_nPitch - 1), static_cast<int>(c) >> stage.m_nShift, grid[c].m_sGraphic);
  return cells;
}

using Cells = std::set<std::tuple<int, int, int>>;

// A default character apart from its graphic and its operation. The operation makes it the hero
// for FindHero and KeepOneHero and is stored as 0.
cEdChara Player(int16_t graphic) {
  cEdChara chara;
  chara.m_sGraphic = graphic;
  chara.m_cOperation = kOperatedByPlayer;
  return chara;
}

// Project defaults that are plain default records, so that padded palettes are default bodies.
void PlainProjectDefaults() {
  // With the untouched options a padded entry carries graphic 1, as the validation test shows, and
  // would differ from the default records the fixture writes.
  g_PrjOption.m_DefBlock = cEdBlock();
  g_PrjOption.m_DefChara = cEdChara();
  g_PrjOption.m_DefItem = cEdItem();
}

// Takes the stage by non-const reference because Save may adjust the record. The check is EXPECT
// because ASSERT cannot be used in a function that returns a value, so after a failed save the
// path is still read.
std::vector<uint8_t> SavedBytes(cEdStage& stage, const std::string& path) {
  EXPECT_EQ(1, stage.Save(path.c_str()));
  return test::ReadFileBytes(path);
}

TEST_F(StageTest, ANewStageIsWrittenByteForByteAndReadBack) {
  cEdStage stage;
  EXPECT_EQ(20, stage.m_nWidth);
  EXPECT_EQ(15, stage.m_nHeight);
  // 20 columns round up to the power of two 32 = 1 << 5. Each row thus has 12 padding cells, and
  // each grid holds 32 * 15 = 480.
  EXPECT_EQ(32, stage.m_nPitch);
  EXPECT_EQ(5, stage.m_nShift);
  EXPECT_EQ(640, stage.m_nPixelWidth);
  EXPECT_EQ(480, stage.m_nPixelHeight);
  EXPECT_EQ(32u * 15, stage.m_vBlock.size());
  EXPECT_EQ(32u * 15, stage.m_vChara.size());
  EXPECT_EQ(32u * 15, stage.m_vItem.size());
  // Entry 0 alone, the empty one; the second entry comes with Validate, as the character palette
  // shows below.
  EXPECT_EQ(1u, stage.m_vPaletteBlock.size());
  EXPECT_EQ(255u, stage.m_vVarName.size());
  ASSERT_EQ(1u, stage.m_vBack.size());
  EXPECT_EQ(1, stage.m_vBack[0].m_bColourFill);
  EXPECT_EQ(16, stage.m_vBack[0].m_nColour);
  EXPECT_EQ(0, stage.m_nSubSteps);  // derived values wait for the first validation
  EXPECT_EQ(0.0, stage.m_dSpeedLimit);

  stage.Validate();
  EXPECT_EQ(2u, stage.m_vPaletteChara.size());
  // These are the values SetHitLevel gives for level 10: ten sub-steps, limit 60, 8 * 10 = 80
  // sub-steps in eight frames. Gravity is divided by the square of the steps, so 0.4 / 100 =
  // 0.004, compared with a rounding tolerance.
  EXPECT_EQ(10, stage.m_nSubSteps);
  EXPECT_EQ(60.0, stage.m_dSpeedLimit);
  EXPECT_EQ(80, stage.m_nSubStepsIn8Frames);
  EXPECT_DOUBLE_EQ(0.004, stage.m_dGravityPerSubStep);

  // The whole file: the fixture builds it from the layout tables, with three variable names.
  PlainProjectDefaults();
  // Validate had already grown the palettes from the old project defaults. Cutting them back to
  // one entry makes the save pad them again, now with plain records, which gives the two default
  // records per palette that StageFileSpec asks for.
  stage.m_vPaletteBlock.resize(1);
  stage.m_vPaletteChara.resize(1);
  stage.m_vPaletteItem.resize(1);
  // A new stage has 255 names, while the fixture's image holds three, with the text in entry 1.
  stage.m_vVarName.assign(3, cEdVarName());
  stage.m_vVarName[1].m_strName = "変数1";
  std::vector<uint8_t> bytes = SavedBytes(stage, "new.stgq_677");
  EXPECT_TRUE(SameBytes(StageFile(StageFileSpec()).Data(), bytes));
  ASSERT_GE(bytes.size(), 8u);
  // The low byte of the scalar count, which follows the four-byte version: 98 entries.
  EXPECT_EQ(98u, bytes[4]);

  cEdStage read;
  // Both stages start from the same defaults, so without this change a load that left the width
  // alone would pass unnoticed.
  read.m_nWidth = 99;
  ASSERT_EQ(1, LoadBytes(read, test::Bytes().Raw(bytes.data(), bytes.size())));
  EXPECT_EQ(1, IsEqualRecord(stage, read));
  EXPECT_EQ("変数1", read.m_vVarName.at(1).m_strName);
}

TEST_F(StageTest, PlacedCellsAreWrittenInRowOrderWithTheirIndicesAndHeldItems) {
  PlainProjectDefaults();
  cEdStage stage;
  stage.m_vVarName.assign(3, cEdVarName());
  stage.m_vVarName[1].m_strName = "変数1";
  // Placed in the reverse of file order: (1, 2) is index 65 and (3, 0) is index 3, and the file
  // must hold index 3 first.
  At(stage.m_vBlock, stage, 1, 2).m_sGraphic = 6;
  At(stage.m_vBlock, stage, 3, 0).m_sGraphic = 5;
  // The graphic is 40 plus the column, which gives 40, 42, 44 and 47 and tells the four items
  // apart.
  for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {4, 1}, {7, 3}}) At(stage.m_vItem, stage, x, y).m_sGraphic = 40 + x;
  At(stage.m_vChara, stage, 4, 1).m_sGraphic = 7;   // holds the third item (two lie before it)
  At(stage.m_vChara, stage, 5, 1).m_sGraphic = 8;   // no item on its cell
  At(stage.m_vChara, stage, 7, 3) = Player(9);      // an item on its cell, but a player holds none
  std::vector<uint8_t> bytes = SavedBytes(stage, "placed.stgq_677");

  StageFileSpec desc;
  desc.blocks = {{3, 5, 3, 0}, {1 + 2 * 32, 6, 1, 2}};
  // The last value is the held item's position in the item list, not its cell. Item cells run 0,
  // 2, 36, 103, so the character on cell 36 holds ordinal 2. Cell 37 has no item, and the player
  // on cell 103 holds none although an item lies there; both store -1.
  desc.charas = {{4 + 32, 7, 4, 1, 1, 2}, {5 + 32, 8, 5, 1, 1, -1}, {7 + 3 * 32, 9, 7, 3, 0, -1}};
  desc.items = {{0, 40, 0, 0}, {2, 42, 2, 0}, {4 + 32, 44, 4, 1}, {7 + 3 * 32, 47, 7, 3}};
  EXPECT_TRUE(SameBytes(StageFile(desc).Data(), bytes));
  ASSERT_GE(bytes.size(), 4u);
  // The end marker must be the last four bytes, with nothing written after it.
  EXPECT_EQ(test::Bytes().I32(kStageEndMarker).Data(), std::vector<uint8_t>(bytes.end() - 4, bytes.end()));

  cEdStage read;
  ASSERT_EQ(1, LoadBytes(read, test::Bytes().Raw(bytes.data(), bytes.size())));
  EXPECT_EQ(Occupied(stage, stage.m_vBlock), Occupied(read, read.m_vBlock));
  EXPECT_EQ(Occupied(stage, stage.m_vChara), Occupied(read, read.m_vChara));
  EXPECT_EQ(Occupied(stage, stage.m_vItem), Occupied(read, read.m_vItem));
  // The ordinal comes back from the file; in the stage that was saved it had not been set by hand.
  EXPECT_EQ(2, At(read.m_vChara, read, 4, 1).m_nHeldItem);
  EXPECT_EQ(0, At(read.m_vChara, read, 7, 3).m_cOperation);
}

TEST_F(StageTest, TheEditorPlacesRecordsByTheirCellIndex) {
  StageFileSpec desc;
  // Index 5 + 3 * 32 = 101 is cell (5, 3), while the stored position says (0, 0). Placing by
  // position would put the block in cell 0.
  desc.blocks = {{5 + 3 * 32, 11, 0, 0}};  // stored positions are not looked at
  cEdStage stage;
  ASSERT_EQ(1, LoadBytes(stage, StageFile(desc)));
  EXPECT_EQ(11, At(stage.m_vBlock, stage, 5, 3).m_sGraphic);
  // A cell outside the grid is damage of the file: refused whole, nothing lands in cell 0 and
  // nothing closes the editor; one report line names the file.
  desc.blocks.push_back({100000, 12, 0, 0});
  // Written by hand and loaded by path, not through LoadBytes, because the report has to name this
  // path. The grid has 480 cells, so index 100000 lies far outside.
  std::string path = Write("outside.stgq_677", StageFile(desc));
  EXPECT_EQ(0, stage.Load(path));
  // The stage still has the block from the first load, and graphic 12 has gone nowhere.
  EXPECT_EQ(0, stage.m_vBlock[0].m_sGraphic);
  EXPECT_EQ(11, At(stage.m_vBlock, stage, 5, 3).m_sGraphic);
  EXPECT_EQ(std::string::npos, ReportText().find("err V["));
  EXPECT_NE(std::string::npos, ReportText().find(path));
}

TEST_F(StageTest, PitchAndHitLevelTables) {
  // The pitch is the smallest power of two not below n: 32 stays 32, 33 goes to 64. The shift is
  // its exponent.
  const struct { int n, pitch, shift; } pitches[] = {{1, 1, 0}, {2, 2, 1}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {512, 512, 9}};
  for (const auto& c : pitches) {
    // Neither output can be -1 in a right answer, so one that is not written shows.
    int pitch = -1, shift = -1;
    CalcPitch(pitch, shift, c.n);
    EXPECT_EQ(c.pitch, pitch) << c.n;
    EXPECT_EQ(c.shift, shift) << c.n;
  }
  // Levels 1 to 10 take as many steps as the level, with a limit of 6 per step. Levels 11 to 19
  // keep the limit at 60 but take level - 10 steps, so level 15 has 5. Level 20 takes 20 steps
  // with limit 120.
  const struct { int level, steps; double limit; } levels[] = {
      {1, 1, 6.0}, {9, 9, 54.0}, {10, 10, 60.0}, {11, 1, 60.0}, {15, 5, 60.0}, {19, 9, 60.0}, {20, 20, 120.0}};
  cEdStage stage;
  // Set before the loop because SetHitLevel derives the gravity per sub-step from it: at 5 steps
  // 0.5 / 25 = 0.02.
  stage.m_dGravity = 0.5;
  for (const auto& c : levels) {
    stage.SetHitLevel(c.level);
    EXPECT_EQ(c.level, stage.m_nHitLevel);
    EXPECT_EQ(c.steps, stage.m_nSubSteps) << c.level;
    EXPECT_EQ(6 * c.steps, stage.m_nSubStepsPerTenth) << c.level;
    EXPECT_EQ(8 * c.steps, stage.m_nSubStepsIn8Frames) << c.level;
    EXPECT_EQ(c.steps * c.steps, stage.m_dSubStepsSq) << c.level;
    EXPECT_EQ(c.limit, stage.m_dSpeedLimit) << c.level;
    // Level 10 gives 60 / 10 = 6 per step and level 11 gives 60 / 1 = 60, although both share the
    // same limit.
    EXPECT_EQ(c.limit / c.steps, stage.m_dSpeedLimitPerSubStep) << c.level;
    EXPECT_EQ(0.5 / (c.steps * c.steps), stage.m_dGravityPerSubStep) << c.level;
  }
}

TEST_F(StageTest, SetSizeKeepsTheCellsAtTheirAnchor) {
  cEdStage base;
  // The four corners show what is cut on each side, and the inner cell shows the shift. Graphics
  // are 1 + x + 20 * y, so (19, 14) is 300; the 1 keeps cell (0, 0) from looking empty.
  const std::pair<int, int> marks[] = {{0, 0}, {19, 0}, {0, 14}, {19, 14}, {5, 7}};
  for (auto [x, y] : marks) {
    At(base.m_vBlock, base, x, y).m_sGraphic = static_cast<int16_t>(1 + x + 20 * y);
    At(base.m_vChara, base, x, y).m_sGraphic = static_cast<int16_t>(1 + x + 20 * y);
    At(base.m_vItem, base, x, y).m_sGraphic = static_cast<int16_t>(1 + x + 20 * y);
  }
  // Width, height, horizontal anchor, vertical anchor, expected pitch. Widths 15 and 10 drop the
  // pitch to 16, so even cells that keep their coordinates get a new index.
  const struct { int w, h, ax, ay, pitch; } cases[] = {
      {25, 15, 0, 0, 32}, {25, 15, 1, 0, 32}, {20, 18, 0, 1, 32}, {15, 15, 1, 0, 16}, {15, 12, 0, 0, 16},
      {20, 12, 0, 1, 32}, {40, 40, 1, 1, 64}, {10, 5, 1, 1, 16}};
  for (const auto& c : cases) {
    // Each case starts from the 20 x 15 stage; resizing one after another would add up the cuts.
    cEdStage stage = base;
    ASSERT_EQ(1, stage.SetSize(c.w, c.h, c.ax, c.ay));
    EXPECT_EQ(c.pitch, stage.m_nPitch);
    EXPECT_EQ(c.w * 32, stage.m_nPixelWidth);
    EXPECT_EQ(static_cast<size_t>(c.pitch * c.h), stage.m_vItem.size());
    // Anchor 1 moves every old cell by the change of size, whether the stage grows or shrinks.
    Cells expected;
    for (auto [x, y] : marks) {
      // At 25 wide with anchor 1, column 19 moves to 24. At 15 wide, column 5 moves to 0 and
      // column 0 to -5, which is cut. For 10 x 5 with both anchors the offset is -10, -10, so of
      // the five marks just (19, 14) survives, at (9, 4).
      const int nx = x + (c.ax ? c.w - 20 : 0), ny = y + (c.ay ? c.h - 15 : 0);
      if (nx >= 0 && nx < c.w && ny >= 0 && ny < c.h) expected.emplace(nx, ny, 1 + x + 20 * y);
    }
    const std::string context = std::to_string(c.w) + "x" + std::to_string(c.h) + " anchors " +
                                std::to_string(c.ax) + std::to_string(c.ay);
    EXPECT_EQ(expected, Occupied(stage, stage.m_vBlock)) << context;
    EXPECT_EQ(expected, Occupied(stage, stage.m_vChara)) << context;
    EXPECT_EQ(expected, Occupied(stage, stage.m_vItem)) << context;
  }

  cEdStage stage = base;
  // A zero or negative width or height is refused before anything changes, so the old size and
  // grid remain.
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 10}}) {
    EXPECT_EQ(0, stage.SetSize(w, h, 0, 0));
    EXPECT_EQ(20, stage.m_nWidth);
    EXPECT_EQ(32u * 15, stage.m_vBlock.size());
  }
}

TEST_F(StageTest, AHeroOutsideTheNewSizeIsFirstCopiedToCellZero) {
  for (int anchor : {0, 1}) {
    cEdStage stage;
    // Widened first so that column 22 exists; going back to 20 columns then puts the hero outside
    // the new size.
    stage.SetSize(25, 15, 0, 0);
    At(stage.m_vChara, stage, 22, 3) = Player(9);
    stage.SetSize(20, 15, anchor, 0);
    int x, y;
    stage.FindHero(x, y);
    // Anchor 0 keeps the copy in cell 0 and cuts the old cell; anchor 1 cuts the copy and keeps
    // the old cell, moved five columns to the left.
    EXPECT_EQ(anchor ? std::make_pair(17, 3) : std::make_pair(0, 0), std::make_pair(x, y)) << anchor;
    // Exactly one character is left for either anchor, so neither a second hero nor none can
    // result from the copy.
    EXPECT_EQ(1u, Occupied(stage, stage.m_vChara).size()) << anchor;
  }
}

TEST_F(StageTest, PlacingCharactersKeepsOnePlayer) {
  cEdStage stage;
  // Validation first, so the palette has its entries; the empty one is what a replaced player
  // turns into.
  stage.Validate();
  stage.SetCharaAt(Cell(stage, 2, 2), Player(1));
  cEdChara computer;
  computer.m_sGraphic = 3;
  stage.SetCharaAt(Cell(stage, 5, 5), computer);

  // A second player replaces the first by the palette's empty entry; its operation group is
  // not inherited by the stored copy.
  cEdChara second = Player(2);
  // Every group is marked as inherited. If the operation group stayed marked, a later refresh
  // could take the operation from the source and the hero would stop being a player.
  second.m_bbInherit.assign(kCharaInheritGroups, 1);
  stage.SetCharaAt(Cell(stage, 7, 7), second);
  EXPECT_EQ(0, At(stage.m_vChara, stage, 2, 2).m_sGraphic);
  EXPECT_EQ(0, At(stage.m_vChara, stage, 7, 7).m_bbInherit[kCharaInheritOperation]);
  EXPECT_EQ(1, At(stage.m_vChara, stage, 7, 7).m_bbInherit[kCharaInheritName]);

  // A computer character on the player's cell moves the player to the first empty cell.
  stage.SetCharaAt(Cell(stage, 7, 7), computer);
  int x, y;
  stage.FindHero(x, y);
  EXPECT_EQ(std::make_pair(0, 0), std::make_pair(x, y));
  EXPECT_EQ(2, At(stage.m_vChara, stage, 0, 0).m_sGraphic);

  // A player on the player's cell simply takes it.
  stage.SetCharaAt(Cell(stage, 0, 0), Player(4));
  // Graphic 4 has replaced graphic 2 in cell 0 without moving it elsewhere; the two computer
  // characters are untouched.
  EXPECT_EQ(Cells({{0, 0, 4}, {5, 5, 3}, {7, 7, 3}}), Occupied(stage, stage.m_vChara));

  // Players placed past these rules: the save keeps only the last in row order.
  At(stage.m_vChara, stage, 3, 1) = Player(5);
  // Writing into the grid goes round SetCharaAt, so there are now three players, at indices 0, 35
  // and 297. KeepOneHero leaves the one at 297.
  At(stage.m_vChara, stage, 9, 9) = Player(6);
  stage.KeepOneHero();
  stage.FindHero(x, y);
  EXPECT_EQ(std::make_pair(9, 9), std::make_pair(x, y));
  EXPECT_EQ(Cells({{5, 5, 3}, {7, 7, 3}, {9, 9, 6}}), Occupied(stage, stage.m_vChara));
  At(stage.m_vChara, stage, 9, 9).SetEmpty();
  EXPECT_FALSE(stage.HasHero());
}

TEST_F(StageTest, OlderFilesAreUpgraded) {
  // Stored values that differ from what each upgrade step gives.
  const std::map<int, double> stored = {
      {kSHeroWalkCharaW, 20}, {kSHeroWalkCharaH, 26}, {kSEnemyWalkCharaW, 14}, {kSEnemyWalkCharaH, 22},
      {kSBgmLoop, 0}, {kSShowStatus, 0}, {kSNoWait, 1}, {kSKeepBgm, 1}, {kSShowReady, 1},
      {36, 11}, {37, 12}, {38, 13}, {39, 14}, {48, 0}, {49, 1}, {52, 1}, {56, 2},  // hero's block boxes
      {60, 21}, {61, 22}, {62, 23}, {63, 24}, {70, 0}, {71, 0},                    // enemy's block boxes
      {50, 1}, {51, 1}, {72, 1}, {73, 1}};                                          // positions against characters
  // `below` is the first version whose stored value counts. For m_bBgmLoop with 166, 1, 0, a file
  // of version 165 must give 1 and one of 166 the stored 0.
  struct Step { int32_t cEdStage::*member; int below; int32_t upgraded, kept; };
  // The kept values repeat `stored`, or the memory set in the loop, or the default of a field that
  // is not stored. Below 155 the flying boxes against characters are expected at 20, 26, 14 and
  // 22, the same numbers as the stored walking boxes, while 16, 16, 12 and 16 are the defaults
  // kept from 155 on.
  const Step steps[] = {
      {&cEdStage::m_bBgmLoop, 166, 1, 0},          {&cEdStage::m_bShowStatus, 183, 1, 0},
      {&cEdStage::m_bNoWaitAfterClear, 184, 0, 1}, {&cEdStage::m_bKeepBgm, 199, 0, 1},
      {&cEdStage::m_bShowReady, 225, 0, 1},        {&cEdStage::m_nWheelDirection, 208, 0, 1},  // memory only
      {&cEdStage::m_nHeroWalkBlockW, 200, 16, 11}, {&cEdStage::m_nHeroWalkBlockH, 200, 24, 12},
      {&cEdStage::m_nHeroFlyBlockW, 200, 16, 13},  {&cEdStage::m_nHeroFlyBlockH, 200, 16, 14},
      {&cEdStage::m_nHeroWalkBlockPos, 200, 1, 0}, {&cEdStage::m_nHeroFlyBlockPos, 200, 0, 1},
      {&cEdStage::m_nHeroBlockBoxShow, 200, 0, 1}, {&cEdStage::m_nHeroBlockBoxColour, 200, 5, 2},
      {&cEdStage::m_nEnemyWalkBlockW, 200, 16, 21}, {&cEdStage::m_nEnemyWalkBlockH, 200, 30, 22},
      {&cEdStage::m_nEnemyFlyBlockW, 200, 16, 23},  {&cEdStage::m_nEnemyFlyBlockH, 200, 30, 24},
      {&cEdStage::m_nEnemyWalkBlockPos, 200, 1, 0}, {&cEdStage::m_nEnemyFlyBlockPos, 200, 1, 0},
      {&cEdStage::m_nHeroWalkCharaPos, 155, 0, 1},  {&cEdStage::m_nHeroFlyCharaPos, 155, 0, 1},
      {&cEdStage::m_nEnemyWalkCharaPos, 155, 0, 1}, {&cEdStage::m_nEnemyFlyCharaPos, 155, 0, 1},
      {&cEdStage::m_nHeroFlyCharaW, 155, 20, 16},   {&cEdStage::m_nHeroFlyCharaH, 155, 26, 16},
      {&cEdStage::m_nEnemyFlyCharaW, 155, 14, 12},  {&cEdStage::m_nEnemyFlyCharaH, 155, 22, 16}};
  // The list has the version just below and the version at each step in the table, so a threshold
  // off by one fails. It also straddles 173, where the end marker begins, and 181, where the
  // ranking flags change.
  for (int version : {154, 155, 165, 166, 172, 173, 180, 181, 182, 183, 184, 198, 199, 200, 207, 208, 224, 225, 677}) {
    cEdStage stage;  // what the file may not hold keeps the value in memory before the read
    // Each of these is the opposite of what its upgrade gives, so an upgrade that does not run is
    // noticed even when the file lacks the field.
    stage.m_bShowStatus = 0;
    stage.m_bNoWaitAfterClear = 1;
    stage.m_bKeepBgm = 1;
    stage.m_nWheelDirection = 1;
    stage.m_bShowReady = 1;
    StageFileSpec desc;
    desc.version = version;
    desc.fields = stored;
    // The fixture makes record bodies of the current version, so none go into these older files.
    desc.paletteEntries = 0;
    desc.ranking = version < 160 ? std::vector<int32_t>{1, 1, 1} : std::vector<int32_t>{1, 1, 1, 1, 1};
    ASSERT_EQ(1, LoadBytes(stage, StageFile(desc))) << version;
    for (const auto& step : steps)
      EXPECT_EQ(version < step.below ? step.upgraded : step.kept, stage.*step.member)
          << "version " << version << ", step below " << step.below;
    // Below 181 the last two flags are 0 in both cases: versions 154 and 155 store three flags,
    // and versions such as 165 store five ones of which the last two are cleared.
    EXPECT_EQ(version < 181 ? std::vector<int32_t>({1, 1, 1, 0, 0}) : std::vector<int32_t>({1, 1, 1, 1, 1}),
              stage.m_vRankingFlag)
        << version;
  }
}

TEST_F(StageTest, OutOfRangeSizesLevelsAndFrameRatesAreBroughtIntoRange) {
  // The second half of each row is what must come out. A size of zero or less becomes the default
  // 20 or 15, while one above 512 is cut to 512. Level 500 becomes 19, not 20, and a frame rate of
  // 1000 becomes 120, while 45 is already in range and stays.
  const struct { int w, h, level, fps; int ew, eh, elevel, efps, epitch; } cases[] = {
      {0, 0, 0, 0, 20, 15, 1, 30, 32},
      {100000, -5, 500, 1000, 512, 15, 19, 120, 512},
      {-7, 600, -3, 45, 20, 512, 1, 45, 32},
      {33, 16, 11, 120, 33, 16, 11, 120, 64}};
  for (const auto& c : cases) {
    StageFileSpec desc;
    // The stored pitch 0, shift 40 and pixel width 0 are all unusable, so they have to be worked
    // out again from the repaired width before any cell is placed.
    desc.fields = {{kSWidth, c.w}, {kSHeight, c.h}, {kSHitLevel, c.level}, {kSFrameRate, c.fps},
                   {kSPitch, 0}, {kSShift, 40}, {kSPixelWidth, 0}};
    // Cell 0 exists in every repaired size, so the block must survive the repair.
    desc.blocks = {{0, 3}};
    cEdStage stage;
    ASSERT_EQ(1, LoadBytes(stage, StageFile(desc))) << c.w;
    EXPECT_EQ(c.ew, stage.m_nWidth) << c.w;
    EXPECT_EQ(c.eh, stage.m_nHeight) << c.w;
    EXPECT_EQ(c.elevel, stage.m_nHitLevel) << c.w;
    EXPECT_EQ(c.efps, stage.m_nFrameRate) << c.w;
    EXPECT_EQ(c.epitch, stage.m_nPitch) << c.w;
    EXPECT_EQ(c.ew * 32, stage.m_nPixelWidth) << c.w;
    EXPECT_EQ(static_cast<size_t>(c.epitch * c.eh), stage.m_vBlock.size()) << c.w;
    // Both are quotients by the number of sub-steps; zero steps would give infinity or NaN.
    EXPECT_TRUE(std::isfinite(stage.m_dSpeedLimitPerSubStep) && std::isfinite(stage.m_dGravityPerSubStep)) << c.w;
    EXPECT_EQ(3, stage.m_vBlock[0].m_sGraphic);
  }
}

TEST_F(StageTest, ValidationRepairsLimitsMusicAndShortPalettes) {
  // The options for new palette entries are lists indexed by this slot, here the one for blocks of
  // a new stage.
  const int slot = cEdPrjOption::DefInheritSlot(InheritNewStageEntry, cPaletteSizes::kBlocks);
  g_PrjOption.m_nDefInheritPalette[slot] = kPaletteCommon;
  g_PrjOption.m_bbDefInheritCheck[slot] = Flags(kBlockInheritGroups, 1);
  g_PrjOption.m_DefBlock.m_strName = "既定";
  Blocks(kPaletteCommon)[1].m_strName = "コモン";
  Blocks(kPaletteCommon)[1].m_sGraphic = 77;

  cEdStage stage;
  stage.m_nScrollMinX = 5, stage.m_nScrollMaxX = 25, stage.m_nScrollMinY = 3, stage.m_nScrollMaxY = 20;
  // The first index past the end of the music list, the smallest one that validation has to
  // reject.
  stage.m_nBgm = static_cast<int32_t>(g_Database.m_vBgm.size());
  stage.Validate();
  // Minimums are capped at 0 and maximums at the last column or row: 5 becomes 0, 25 becomes 20 -
  // 1 = 19 and 20 becomes 15 - 1 = 14.
  EXPECT_EQ(0, stage.m_nScrollMinX);
  EXPECT_EQ(19, stage.m_nScrollMaxX);
  EXPECT_EQ(0, stage.m_nScrollMinY);
  EXPECT_EQ(14, stage.m_nScrollMaxY);
  EXPECT_EQ(0, stage.m_nBgm);
  // Entry 1 starts from the project's default block and links to common entry 1 as the options say.
  ASSERT_EQ(2u, stage.m_vPaletteBlock.size());
  const cEdBlock& entry = stage.m_vPaletteBlock[1];
  EXPECT_EQ(kPaletteCommon, entry.m_cInheritSource);
  EXPECT_EQ(1, entry.m_sInheritIndex);
  EXPECT_EQ(Flags(kBlockInheritGroups, 1), entry.m_bbInherit);
  // The default block's name is overwritten because all groups inherit, so the link is resolved
  // during validation and not left for a later refresh.
  EXPECT_EQ("コモン", entry.m_strName);
  EXPECT_EQ(77, entry.m_sGraphic);
  // No link was set up for characters and items, so their new entries keep their own graphic and
  // have no source.
  for (int16_t graphic : {stage.m_vPaletteChara[1].m_sGraphic, stage.m_vPaletteItem[1].m_sGraphic}) EXPECT_EQ(1, graphic);
  EXPECT_EQ(kPaletteNone, stage.m_vPaletteChara[1].m_cInheritSource);

  // Nothing raises a limit; a valid music index stays.
  stage.m_nScrollMinX = -3;
  stage.m_nBgm = 1;
  stage.Validate();
  EXPECT_EQ(-3, stage.m_nScrollMinX);
  EXPECT_EQ(1, stage.m_nBgm);
}

TEST_F(StageTest, RefreshingInheritanceTakesPaletteEntriesBeforeCells) {
  cEdStage stage;
  stage.Validate();
  // Resized before references are taken into the palette, since a later resize could move the
  // entries and leave `entry` dangling.
  stage.m_vPaletteBlock.resize(3);
  cEdBlock& entry = stage.m_vPaletteBlock[2];
  entry.m_sGraphic = 1;
  entry.m_cInheritSource = kPaletteCommon;
  entry.m_sInheritIndex = 3;
  entry.m_bbInherit[kBlockInheritGraphic] = 1;
  // The cell links to stage entry 2, which links to common entry 3, so a change in the common
  // palette needs two steps to reach the cell.
  cEdBlock& cell = At(stage.m_vBlock, stage, 4, 4);
  cell.m_sGraphic = 1;
  cell.m_cInheritSource = kPaletteStage;
  cell.m_sInheritIndex = 2;
  cell.m_bbInherit[kBlockInheritGraphic] = 1;

  Blocks(kPaletteCommon)[3].m_sGraphic = 55;
  stage.RefreshPlacedBlockInherit();  // the cells alone: the entry still has its old graphic
  EXPECT_EQ(1, cell.m_sGraphic);
  // Both steps happen in this one call. Refreshing the cells first would copy the entry's old
  // graphic 1, and the cell would stay one refresh behind.
  stage.RefreshBlockInherit();
  EXPECT_EQ(55, entry.m_sGraphic);
  EXPECT_EQ(55, cell.m_sGraphic);
}

TEST_F(StageTest, CopySettingsTakesEverythingButCellsAndPalette) {
  cEdStage source;
  // A different size from the target's 20 x 15, so that the copied size can be seen.
  source.SetSize(40, 20, 0, 0);
  source.m_strName = "森";
  source.m_nTimeLimit = 321;
  source.m_vBack.resize(3);
  source.m_vVarName.assign(2, cEdVarName("x"));
  source.m_Vanish[kVanishItem].Set(1, 0, 1, 0, 5, 6, 7, 8);
  source.m_vRankingFlag = {0, 1, 0, 1, 0};
  // With 0 the target keeps its own grids and palettes; with 1 they are emptied.
  for (int release : {0, 1}) {
    cEdStage target;
    At(target.m_vBlock, target, 1, 1).m_sGraphic = 4;
    target.CopySettings(source, release);
    EXPECT_EQ(1, IsEqualRecord(source, target));
    EXPECT_EQ("森", target.m_strName);
    EXPECT_EQ(40, target.m_nWidth);
    EXPECT_EQ(3u, target.m_vBack.size());
    EXPECT_EQ("x", target.m_vVarName.at(1).m_strName);
    EXPECT_EQ(1, IsEqualRecord(source.m_Vanish[kVanishItem], target.m_Vanish[kVanishItem]));
    EXPECT_EQ(source.m_vRankingFlag, target.m_vRankingFlag);
    // With release 0 the target says 40 x 20 but still has its old 480 cells, where that size
    // would need 64 * 20 = 1280. At does not fit the grids in that state.
    EXPECT_EQ(release ? 0u : 32u * 15, target.m_vBlock.size());
    EXPECT_EQ(release ? 0u : 1u, target.m_vPaletteChara.size());
  }
}

// The editor reads a stage whose placed record holds a value it never writes as the game does:
// the value brought into its range, and written back so; a command of no kind refuses the file.
TEST_F(StageTest, ValuesOutOfRangeAreBroughtIntoRangeAndSavedSo) {
  cEdStage stage;
  stage.SetDefault();
  stage.SetSize(24, 16, 0, 0);
  cEdChara enemy;
  enemy.m_sGraphic = 1;
  // One flow with one command gives the command kind a byte in the file to change.
  enemy.m_vFlow.resize(1);
  enemy.m_vFlow[0].m_vCommand.resize(1);
  enemy.m_vFlow[0].m_vCommand[0].m_cKind = kMoveWait;
  stage.SetCharaAt(Cell(stage, 3, 4), enemy);
  stage.SetCharaAt(Cell(stage, 1, 4), Player(1));
  // Takes the stage as a parameter, so the same accessor serves the moved copies and the stages
  // read back.
  auto placed = [](cEdStage& s) -> cEdChara& { return At(s.m_vChara, s, 3, 4); };
  // `width` is the field's size in bytes in the file, and `get` and `set` reach the same field in
  // memory.
  struct Case {
    const char* what;
    std::function<int(cEdChara&)> get;
    std::function<void(cEdChara&, int)> set;
    size_t width;
    int64_t bad;
    int expected;  // -1: the file is refused
  } cases[] = {
      {"faction 8", [](cEdChara& c) { return int{c.m_cFaction}; }, [](cEdChara& c, int v) { c.m_cFaction = static_cast<char>(v); }, 1, 8, 7},
      {"group -1", [](cEdChara& c) { return int{c.m_sGroup}; }, [](cEdChara& c, int v) { c.m_sGroup = static_cast<int16_t>(v); }, 2, -1, 0},
      {"giant 127", [](cEdChara& c) { return int{c.m_cGiant}; }, [](cEdChara& c, int v) { c.m_cGiant = static_cast<char>(v); }, 1, 127, 10},
      {"command kind 37", [](cEdChara& c) { return int{c.m_vFlow[0].m_vCommand[0].m_cKind}; },
       [](cEdChara& c, int v) { c.m_vFlow[0].m_vCommand[0].m_cKind = static_cast<char>(v); }, 1, 37, -1},
  };
  const std::string path = "data\\stgq\\ranges.stgq_677";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lambda gives the whole saved file with the field moved by `step` from its valid value.
    // The bad value is put into the bytes instead of the record, because a save would bring it
    // into range first.
    const std::vector<uint8_t> bytes = test::BytesWithField(
        [&](int step) {
          // Works on a copy, so each call starts from the valid stage.
          cEdStage moved = stage;
          c.set(placed(moved), c.get(placed(moved)) + step);
          // A failed save gives an empty vector, which the ASSERT below the call turns into a
          // failure.
          return moved.Save(path) ? test::ReadFileBytes(path) : std::vector<uint8_t>{};
        },
        c.width, c.bad);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(test::WriteFileBytes(path, bytes));
    cEdStage read;
    if (c.expected < 0) {
      EXPECT_EQ(0, read.Load(path));
      continue;
    }
    ASSERT_EQ(1, read.Load(path));
    EXPECT_EQ(c.expected, c.get(placed(read))) << "as the editor read it";
    ASSERT_EQ(1, read.Save(path));
    // Made after the save and before the second load, so the count speaks for that load alone.
    // Zero means the repaired value went to the file, not just to memory.
    const cRangeTally tally;
    cEdStage again;
    ASSERT_EQ(1, again.Load(path));
    EXPECT_EQ(0, tally.Count()) << "saved in range: " << tally.First();
    EXPECT_EQ(c.expected, c.get(placed(again)));
  }
}

}  // namespace
}  // namespace stage_test
