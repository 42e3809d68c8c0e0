// The sample's stages. Stage 1 is easy: narrow gaps, walkers and coins. Stage 2 adds platforms, spikes,
// a spring, conveyors, coin blocks, a moving block, fliers and a turret. Stage 3 scrolls by
// itself past a sign, a walker and two turrets to the boss. Every stage is fair: the hero's jump
// lifts him a little under two rows, so no ledge stands more than one row above the one before
// it, and every item lies within a jump. The default stage is what a new stage of the project
// starts from.
#include "model/PrjOption.h"
#include "sample/ColourTable.h"
#include "sample/SampleContent.h"
#include "sample/SampleRecords.h"

namespace sample {

namespace {

// Places copies of common palette entries on a stage, linked to them as the editor links a
// common entry placed on the stage.
class cStageLayout {
 public:
  explicit cStageLayout(cEdStage& stage) : m_Stage(stage) {}

  void Blocks(int x0, int x1, int y0, int y1, int entry) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Place(m_Stage.m_vBlock, g_CommonPalette.m_vBlock, x, y, entry, cPaletteSizes::kBlocks);
  }
  // Ground from x0 to x1: a top row at `top` and earth below it to the bottom.
  void Ground(int x0, int x1, int top, int topEntry = kBlockGround, int fillEntry = kBlockDirt) {
    Blocks(x0, x1, top, top, topEntry);
    Blocks(x0, x1, top + 1, m_Stage.m_nHeight - 1, fillEntry);
  }
  void Chara(int x, int y, int entry, bool faceRight = false) {
    cEdChara c = Linked(g_CommonPalette.m_vChara, entry, cPaletteSizes::kCharas);
    c.m_cFaceRight = faceRight ? 1 : 0;
    m_Stage.SetCharaAt(Cell(x, y), c);
  }
  void Item(int x, int y, int entry) { Place(m_Stage.m_vItem, g_CommonPalette.m_vItem, x, y, entry, cPaletteSizes::kItems); }
  void Coins(int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) Item(x, y, kPaletteCoin);
  }
  // Coins along a jump's arc over a gap: row y, the two ends a row lower.
  void Arc(int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) Item(x, x == x0 || x == x1 ? y + 1 : y, kPaletteCoin);
  }

 private:
  int Cell(int x, int y) const { return x + (y << m_Stage.m_nShift); }

  template <class T>
  static T Linked(const std::vector<T>& palette, int entry, cPaletteSizes::Kind kind) {
    T record = palette[static_cast<size_t>(entry)];
    record.m_cInheritSource = kPaletteCommon;
    record.m_sInheritIndex = static_cast<int16_t>(entry);
    record.m_bbInherit = g_PrjOption.DefInheritCheck(InheritCommonPlaced, kind);
    return record;
  }
  template <class T>
  void Place(cStageLayer<T>& layer, const std::vector<T>& palette, int x, int y, int entry, cPaletteSizes::Kind kind) {
    if (x < 0 || y < 0 || x >= m_Stage.m_nWidth || y >= m_Stage.m_nHeight) return;
    layer[static_cast<size_t>(Cell(x, y))] = Linked(palette, entry, kind);
  }

  cEdStage& m_Stage;
};

void Settings(cEdStage& stage, const char* name, int width, int backColour, const char* backBitmap) {
  stage.SetDefault();
  stage.m_strName = name;
  stage.SetSize(width, 15, 0, 0);
  stage.m_nBgm = kBgmStage;
  stage.m_bBgmLoop = 1;
  stage.m_bKeepBgm = 1;
  stage.m_bShowStageNo = 1;
  stage.m_vBack.resize(2);
  stage.m_vBack[0].m_bColourFill = 1;
  stage.m_vBack[0].m_nColour = backColour;
  stage.m_vBack[1].m_bColourFill = 0;
  stage.m_vBack[1].m_strBitmap = backBitmap;
  stage.m_vBack[1].m_dSpeedX = 0.5;
  stage.m_vBack[1].m_dSpeedY = 0.0;
  stage.m_vVarName[kVarCoins].m_strName = "コイン";
  stage.m_vVarName[kVarSignShown].m_strName = "看板を読んだ";
  stage.m_vVarName[kVarBossDefeated].m_strName = "魔王を倒した";
}

void Stage1(cEdStage& stage) {
  Settings(stage, kWorldNames[0], 100, Shade(kSky, 12), kHillsBack);
  stage.m_bTimeLimit = 1;
  stage.m_nTimeLimit = 300;
  cStageLayout l(stage);
  // Gaps of two cells: the hero's jump (a little under two rows high) clears them from anywhere
  // near the edge, the step up onto the higher ground included. No ledge stands more than one row
  // above the ground or ledge before it: the bricks are reached from a brick step.
  l.Ground(0, 19, 13);
  l.Ground(22, 44, 13);
  l.Ground(47, 69, 12);
  l.Ground(72, 99, 13);
  l.Blocks(28, 28, 12, 12, kBlockBrick);
  l.Blocks(30, 33, 11, 11, kBlockBrick);
  l.Blocks(54, 54, 11, 11, kBlockBrick);
  l.Blocks(56, 60, 10, 10, kBlockBrick);
  l.Chara(2, 12, kCharaHero, true);
  l.Chara(7, 12, kCharaSign);
  for (int x : {15, 36, 62, 82}) l.Chara(x, x == 62 ? 11 : 12, kCharaWalker);
  l.Arc(19, 22, 10);
  l.Coins(30, 33, 10);
  l.Arc(44, 47, 10);
  l.Arc(69, 72, 9);
  l.Item(58, 8, kPalette1Up);  // a jump above the bricks
  l.Coins(86, 90, 12);
  l.Item(96, 12, kPaletteGoal);
}

void Stage2(cEdStage& stage) {
  Settings(stage, kWorldNames[1], 120, Shade(kSky, 14), kSkyBack);
  stage.m_bTimeLimit = 1;
  stage.m_nTimeLimit = 300;
  cStageLayout l(stage);
  l.Ground(0, 17, 13);
  // A coin block pays while the hero stands on it: each stands a row above a low bump.
  l.Blocks(10, 10, 12, 12, kBlockBrick);
  l.Blocks(11, 11, 11, 11, kBlockItemBlock);
  l.Blocks(18, 27, 14, 14, kBlockSpike);  // a pit of spikes under the platforms
  l.Blocks(19, 21, 12, 12, kBlockPlatform);
  l.Blocks(24, 26, 11, 11, kBlockPlatform);
  l.Ground(28, 39, 13);
  l.Blocks(33, 33, 12, 12, kBlockSpring);
  l.Blocks(35, 39, 10, 10, kBlockBrick);  // within the spring's leap
  l.Ground(40, 49, 13, kBlockConveyorRight);
  l.Ground(50, 59, 13);
  l.Blocks(52, 52, 12, 12, kBlockBrick);
  l.Blocks(53, 53, 11, 11, kBlockItemBlock);
  l.Ground(60, 65, 13, kBlockConveyorLeft);
  l.Ground(66, 69, 13);  // firm ground to wait for the moving block
  l.Blocks(70, 77, 14, 14, kBlockSpike);
  l.Ground(78, 119, 13);
  l.Blocks(96, 99, 10, 10, kBlockStone);
  l.Chara(2, 12, kCharaHero, true);
  l.Chara(5, 12, kCharaSign);
  l.Chara(70, 12, kCharaMover, true);  // a row above the ground, over the pit
  l.Chara(30, 6, kCharaFlier);
  l.Chara(88, 7, kCharaFlier);
  l.Chara(98, 9, kCharaTurret);
  l.Chara(45, 12, kCharaWalker);
  l.Chara(108, 12, kCharaWalker);
  l.Coins(19, 21, 11);
  l.Coins(24, 26, 10);
  l.Coins(35, 39, 9);
  l.Coins(71, 76, 11);  // over the moving block's way
  l.Item(57, 12, kPaletteHeart);
  l.Item(116, 12, kPaletteGoal);
}

void Stage3(cEdStage& stage) {
  Settings(stage, kWorldNames[2], 80, Shade(kPurple, 2), kCastleBack);
  stage.m_nScrollModeX = 1;  // オートスクロール
  stage.m_nAutoScrollSpeedX = 15;  // half the hero's pace: room to shoot the turrets down on the way
  stage.m_vBack[1].m_dSpeedX = 0.25;
  cStageLayout l(stage);
  l.Ground(0, 24, 13, kBlockStone, kBlockStone);
  l.Blocks(25, 29, 14, 14, kBlockSpike);
  l.Blocks(26, 28, 12, 12, kBlockPlatform);  // within a jump of the ground on either side
  l.Ground(30, 79, 13, kBlockStone, kBlockStone);
  l.Blocks(40, 42, 12, 12, kBlockBrick);
  l.Blocks(48, 49, 12, 12, kBlockBrick);  // a ledge as high as the wall, to shoot its turret from
  l.Blocks(52, 53, 12, 12, kBlockBrick);
  l.Chara(3, 12, kCharaHero, true);
  l.Chara(8, 12, kCharaSign);
  l.Chara(14, 12, kCharaWalker);
  l.Chara(18, 7, kCharaFlier);
  l.Chara(34, 12, kCharaTurret);
  l.Chara(47, 6, kCharaFlier);
  l.Chara(53, 11, kCharaTurret);
  l.Coins(26, 28, 11);
  l.Item(40, 10, kPaletteHeart);  // within the jump onto the bricks
  l.Chara(74, 11, kCharaBoss);
}

}  // namespace

void FillStage(cEdStage& stage, int index) {
  switch (index) {
    case 0: Stage1(stage); break;
    case 1: Stage2(stage); break;
    case 2: Stage3(stage); break;
    default: {
      Settings(stage, "新しいステージ", 20, Shade(kSky, 12), kHillsBack);
      cStageLayout l(stage);
      l.Ground(0, 19, 13);
      l.Chara(2, 12, kCharaHero, true);
      break;
    }
  }
}

}  // namespace sample
