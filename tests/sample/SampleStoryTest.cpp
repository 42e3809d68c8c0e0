// The sample's story played as a new player plays it, on the runtime's bench with the game's
// scenes run as the frame driver runs them: "はじめから" on the title, the world map walked to each
// world and its stage accepted, each stage played by its key script (SampleScripts.h) to the
// clear, and after the third world back at the title; every attempt from one fixed seed, so that
// each run plays the same story. A change of the sample or of the engine that makes a stage
// unclearable, an item out of reach or a coin block that pays nothing fails here. With
// TARVIX_SHOT_DIR set, the play leaves two pictures of the screen there (docs/).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BitmapWriter.h"
#include "FrontEndBench.h"
#include "SampleBench.h"
#include "SampleScripts.h"
#include "SurfacePixels.h"
#include "foundation/MenuCursor.h"
#include "foundation/ReportLog.h"
#include "game/app/FrameDriver.h"
#include "game/app/FrameDriverEnvironment.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/TitleScene.h"
#include "game/app/WorldMapScene.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/scene/StageScene.h"
#include "model/SystemData.h"
#include "sample/SampleContent.h"

namespace {

constexpr int kDecide = 'Z';
constexpr int kStoryFramesAtMost = 12000;  // the whole story: menus, map walks, three stages
constexpr int32_t kStorySeed = 20260101;    // every attempt's, so that each run plays the same story
const char* const kBoss = "魔王";            // the third world's boss, by its palette name
constexpr int kBurstPictureFrame = 5;       // the frame of the boss's half-second burst pictured

// The frame driver's view with every attempt's seed fixed instead of the clock's.
class cSeededFrameDriver : public cFrameDriverEnvironment {
 public:
  int32_t NewAttemptSeed() override { return kStorySeed; }
};

// What one world's stage saw.
struct cStagePlay {
  int attempts = 0;  // start banners shown
  int32_t seed = 0;  // the last attempt's seed
  int clears = 0;
  int deaths = 0;
  std::map<std::string, int> placed;  // items on the stage at its first frame of play, by name
  std::map<std::string, int> left;    // and when it was cleared (the goal is taken by then)
  int coins = 0;                      // the coin counter (stage variable 1) at the clear
  size_t coinBlocks = 0;              // blocks that pay an item
  std::set<const void*> paidFrom;     // the cells of the coin blocks the hero stood on
  bool bossFell = false;    // the boss seen dying in play (its burst drawn)
  bool bossAtClear = false;  // the boss still on the stage, standing or dying, at the clear
};

// The game's fonts as its start-up makes them (the System data's face, the digit sheets), given
// back when it goes.
class cGameFonts {
 public:
  cGameFonts() {
    std::memcpy(m_Saved, g_FontDefs, sizeof m_Saved);
    for (FONTDEF& def : g_FontDefs)
      CopyInto(def.szFaceName, sizeof def.szFaceName, FontNameTable[g_SystemData.m_nFont]);
    m_bMade = CreateFonts(g_Fonts, g_FontDefs, kGameFonts) &&
              CreateDigitSheets(g_DigitSheets, g_DigitSheetInfo, kGameFonts, g_Fonts, g_FontDefs);
  }
  ~cGameFonts() {
    for (cFont& font : g_Fonts) font.Release();
    std::memcpy(g_FontDefs, m_Saved, sizeof m_Saved);
  }
  cGameFonts(const cGameFonts&) = delete;
  cGameFonts& operator=(const cGameFonts&) = delete;
  bool Made() const { return m_bMade; }

 private:
  FONTDEF m_Saved[kGameFonts];
  bool m_bMade = false;
};

class SampleStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Sample.Open()) << m_Sample.Play().Failure();
    m_pFonts = std::make_unique<cGameFonts>();
    ASSERT_TRUE(m_pFonts->Made());
    test::RunGameScenes(m_Sample.Play(), 10);  // the fade speed the game's start-up sets
    SetPlayEnvironment(&m_Environment);
    g_bActive = 1;  // the player's game has the focus: the stage's waits run
  }
  void TearDown() override {
    g_FrameDriver.DeleteScenes();
    g_bActive = 0;
    m_pFonts.reset();
  }

  // One frame with these keys held.
  void Frame(const std::vector<int>& keys) {
    bench::cKeyStep step;
    step.keys = keys;
    m_Sample.Play().Keys().Clear();
    m_Sample.Play().Keys().Add(step);
    m_Sample.Play().Step(1);
  }

  // The keys a player presses next, by what the screen shows: on the title the cursor to
  // "はじめから" and decide; on the map to the right until a world's question opens, then "yes"; in
  // a stage the key script of its world, and decide on the clear screen. A menu key is pressed
  // every other frame, so that each press is a press of its own.
  std::vector<int> NextKeys(int frame) {
    const bool press = frame % 2 == 0;
    switch (g_FrameDriver.m_nCurrentScene) {
      case kSceneTitle: {
        const auto* title = static_cast<const cTitleScene*>(g_FrameDriver.m_pTitle);
        if (!press || !title || title->m_nState != kTitleChooseEntry) return {};
        const int row = g_MenuCursor.Top()->m_nRow;
        return {title->m_anEntry[row] == kTitleNewStory ? kDecide : VK_DOWN};
      }
      case kSceneWorldMap: {
        const auto* map = static_cast<const cWorldMapScene*>(g_FrameDriver.m_pWorldMap);
        if (!press || !map) return {};
        if (map->m_nState == kWorldMapWalk) return {VK_RIGHT};
        if (map->m_nState == kWorldMapConfirm) return {g_MenuCursor.Top()->m_nRow == 0 ? kDecide : VK_UP};
        return {};
      }
      case kSceneStage: {
        const cStageScene* stage = g_FrameDriver.m_pStage;
        if (!stage || !m_pScript) return {};
        if (stage->m_nState == kStageClear) return press ? std::vector<int>{kDecide} : std::vector<int>{};
        return m_pScript->NextKeys(*stage);
      }
      default:
        return {};
    }
  }

  // What the frame just run showed of the stage of world `world`.
  void Observe(int world) {
    const cStageScene* stage = g_FrameDriver.m_nCurrentScene == kSceneStage ? g_FrameDriver.m_pStage : nullptr;
    const int state = stage ? stage->m_nState : -1;
    cStagePlay& play = m_Plays[world];
    if (state == kStageStartBanner && m_nLastState != kStageStartBanner) {
      if (m_nStartLives < 0) m_nStartLives = m_nFewestLives = g_PlayState.m_nLives;
      ++play.attempts;
      m_pScript = std::make_unique<bench::cSampleScript>(world);
      play.placed.clear();
    }
    if (state == kStagePlay && stage->m_Objects.m_Heroes.size() == 1) {
      if (play.placed.empty()) {
        play.seed = stage->m_nRandomSeed;
        play.placed = ItemsByName(*stage);
        play.coinBlocks = 0;
        for (size_t i = 0; i < g_Stage.m_vBlock.size(); ++i) play.coinBlocks += g_Stage.m_vBlock[i].m_cItemSource != 0;
      }
      const cHero& hero = stage->m_Objects.m_Heroes[0];
      if (hero.m_bDying && !m_bDying) ++play.deaths;
      m_bDying = hero.m_bDying != 0;
      // The cell the hero last landed on (the cell under his feet lasts only within a frame).
      if (!hero.m_bAirborne && hero.m_pLandCell && hero.m_pLandCell->Block().m_cItemSource != 0)
        play.paidFrom.insert(hero.m_pLandCell);
      bool bossDying = false;
      for (const cNpcChara& c : stage->m_Objects.m_Charas) bossDying = bossDying || (c.m_Record.m_strName == kBoss && c.m_bDying);
      play.bossFell = play.bossFell || bossDying;
      TakePictures(world, hero, bossDying);
    }
    if (state == kStageClear && m_nLastState != kStageClear) {
      ++play.clears;
      play.left = ItemsByName(*stage);
      play.coins = stage->m_vnStageVar.size() > sample::kVarCoins ? stage->m_vnStageVar[sample::kVarCoins] : 0;
      for (const cNpcChara& c : stage->m_Objects.m_Charas)
        play.bossAtClear = play.bossAtClear || c.m_Record.m_strName == kBoss;
    }
    m_nLastState = state;
    if (m_nStartLives >= 0) m_nFewestLives = std::min(m_nFewestLives, g_PlayState.m_nLives);
  }

  static std::map<std::string, int> ItemsByName(const cStageScene& stage) {
    std::map<std::string, int> items;
    for (const cItemObject& item : stage.m_Objects.m_Items) ++items[item.m_Item.m_strName];
    return items;
  }

  // With TARVIX_SHOT_DIR set: the second stage once the hero rides the moving block over the pit,
  // and the boss breaking up, a few frames into its burst as it falls.
  void TakePictures(int world, const cHero& hero, bool bossDying) {
    const char* folder = std::getenv("TARVIX_SHOT_DIR");
    if (!folder) return;
    if (world == 2 && !m_bShotStage2 && hero.m_bRiding && hero.m_dX > (73 + kMarginCells) * 32.0) {
      m_bShotStage2 = true;
      SaveScreen(std::string(folder) + "\\sample-stage2.bmp");
    }
    if (world == 3 && bossDying && ++m_nBurstFrames == kBurstPictureFrame) SaveScreen(std::string(folder) + "\\sample-boss.bmp");
  }
  static void SaveScreen(const std::string& path) {
    const std::vector<uint32_t> pixels = test::ReadPixels(&BackBufferSD, 0xFFFFFF);
    EXPECT_TRUE(test::WriteBmp24(path, BackBufferSD.nWidth, BackBufferSD.nHeight, pixels)) << path;
  }

  cSeededFrameDriver m_Environment;
  test::cSampleBench m_Sample;  // puts the runtime's own environment back when it goes
  std::unique_ptr<cGameFonts> m_pFonts;
  std::unique_ptr<bench::cSampleScript> m_pScript;
  std::map<int, cStagePlay> m_Plays;  // by world
  int m_nLastState = -1;
  bool m_bDying = false;
  int m_nStartLives = -1;  // the story's lives when its first stage began
  int m_nFewestLives = 0;
  bool m_bShotStage2 = false;
  int m_nBurstFrames = 0;  // frames of play the boss has been bursting
};

// From the title across the map through worlds 1-3: each stage cleared at its first attempt with
// every item taken (the coins, the 1UP, the hearts, the goal), every coin block stood on and paid,
// the boss defeated, no life lost; the third world's clear leads back to the title.
TEST_F(SampleStoryTest, TheKeyScriptsClearEveryWorldFromTheWorldMap) {
  int frame = 0;
  int world = 0;
  std::vector<int> scenes;  // the scenes in the order they ran
  for (; frame < kStoryFramesAtMost; ++frame) {
    Frame(NextKeys(frame));
    if (scenes.empty() || scenes.back() != g_FrameDriver.m_nCurrentScene) scenes.push_back(g_FrameDriver.m_nCurrentScene);
    if (g_FrameDriver.m_nCurrentScene == kSceneStage) world = g_PlayState.m_nWorldNo;
    if (world > 0) Observe(world);
    if (m_Plays[3].clears > 0 && g_FrameDriver.m_nCurrentScene == kSceneTitle) break;
    ASSERT_NE(kSceneStoryMenu, g_FrameDriver.m_nCurrentScene) << "frame " << frame;
  }
  const cStageScene* stage = g_FrameDriver.m_pStage;
  ASSERT_LT(frame, kStoryFramesAtMost)
      << "world " << world << ": " << (m_pScript && stage ? m_pScript->Where(*stage) : std::string("no stage"))
      << (stage ? ", the attempt's seed " + std::to_string(stage->m_nRandomSeed) : std::string());
  EXPECT_EQ((std::vector<int>{kSceneTitle, kSceneWorldMap, kSceneStage, kSceneWorldMap, kSceneStage, kSceneWorldMap,
                              kSceneStage, kSceneTitle}),
            scenes);

  const std::string coin = "コイン", oneUp = "1UP", heart = "ハート", goal = "ゴール";
  std::map<std::string, int> taken;
  for (int w = 1; w <= sample::kStages; ++w) {
    SCOPED_TRACE(testing::Message() << "world " << w << ", seed " << m_Plays[w].seed);
    const cStagePlay& play = m_Plays[w];
    EXPECT_EQ(1, play.attempts) << "cleared at the first attempt";
    EXPECT_EQ(kStorySeed, play.seed) << "the attempt took the story's seed";
    EXPECT_EQ(1, play.clears);
    EXPECT_EQ(0, play.deaths);
    for (const auto& kind : play.placed) {
      EXPECT_EQ(0, play.left.count(kind.first) ? play.left.at(kind.first) : 0) << "left of " << kind.first;
      taken[kind.first] += kind.second;
    }
    const int placedCoins = play.placed.count(coin) ? play.placed.at(coin) : 0;
    EXPECT_EQ(play.coinBlocks, play.paidFrom.size()) << "every coin block stood on";
    EXPECT_GE(play.coins, placedCoins + static_cast<int>(play.coinBlocks)) << "each coin counted, each coin block paid";
    EXPECT_FALSE(play.bossAtClear) << "the boss has fallen before the clear";
  }
  EXPECT_TRUE(m_Plays[3].bossFell) << "the boss's burst shown before the clear";
  EXPECT_EQ(2u, m_Plays[2].coinBlocks);
  EXPECT_GT(m_Plays[2].coins, m_Plays[2].placed[coin]) << "the coin blocks paid";
  for (const std::string& kind : {coin, oneUp, heart, goal}) EXPECT_GT(taken[kind], 0) << kind;
  EXPECT_EQ(2, taken[goal]) << "a goal in stages 1 and 2; in stage 3 the boss";
  EXPECT_GE(m_nFewestLives, m_nStartLives) << "no life lost";
  EXPECT_EQ(0, m_Sample.Play().CloseMessages());
}

}  // namespace
