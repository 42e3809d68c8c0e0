// The game's program-wide objects: built in their fixed order with the record format set first,
// destroyed in the reverse order, and the palettes they register given back when they go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramObjectsOrder.h"
#include "game/app/GameObjects.h"

namespace {

const std::vector<std::string> kGameOrder = {
    "record format",
    // Framework, threads and input.
    "g_ModelessManager", "g_GameWindow", "thGame", "thPause", "thRanking", "thLoad", "g_MenuCursor", "g_InputStates",
    // Surfaces and fonts.
    "g_CharaExcSurfaces", "g_CharaExcInfo", "g_SwordSurfaces", "g_SwordInfo", "g_EffectSurfaces",
    "g_EffectInfo", "g_SceneSurfaces", "g_SceneInfo", "g_PictureSurfaces", "g_PictureInfo", "Off_Msg",
    "Off_MsgDef", "g_SysSurfaces", "g_Fonts", "g_DigitSheets", "g_SysBmpInfo", "g_FontDefs",
    "g_DigitSheetInfo",
    // Sound and music.
    "g_SoundSets", "g_SoundDefs", "g_Bgm",
    // The project's data.
    "g_PrjOption", "g_CommonPalette", "g_SystemData", "g_Database", "g_AnimeStepLists",
    "g_EffectStepLists", "g_CharaEffectListRev", "g_ScrEffectListRev", "g_CharaEffectParams",
    "g_CharaEffectParamsRev", "g_ScrEffectParams", "g_ScrEffectParamsRev",
    // The play's generator and scene.
    "g_PlayRandom", "g_pStagePlay", "g_pPlayedBlockMap",
    // The replay buffers.
    "g_ReplayBuffer0", "g_ReplayBuffer1",
    // The stage being played, the world map, options, save slots and rankings.
    "g_Stage", "g_StageSettings", "g_StagePath", "g_bResolveStagePath", "g_bStageLoaded", "g_WorldMap",
    "common palette registered", "stage palette registered", "g_PlayState", "g_StartState",
    "g_PrevStartState", "g_ChallengeFile", "g_GameOption", "g_OptionFile",
    "g_SaveSlotList",
    "g_RankingTable",
    // Goes first: a stage being read is read to its end before the objects it reads into go.
    "stage loader stop"};

TEST(GameObjectsOrderTest, BuiltInOrderAfterTheRecordFormatAndDestroyedInReverse) {
  test::ProgramObjectsOrder order(1);
  auto objects = std::make_unique<cGameObjects>();
  order.ExpectBuilt(kGameOrder, 1);
  EXPECT_TRUE(order.Names(false).empty());

  // While they live, the records inherit from these objects' palettes.
  EXPECT_EQ(&objects->m_CommonPalette.m_Object.m_vBlock, GetPaletteLists(kPaletteCommon).blocks);
  EXPECT_EQ(&objects->m_Stage.m_Object.m_vPaletteItem, GetPaletteLists(kPaletteStage).items);
  // Tables whose contents are their defaults are filled as they are built.
  EXPECT_STREQ("bmp\\Title.bmp", objects->m_SysBmpInfo.m_Object[47].szFileName);
  EXPECT_EQ(static_cast<size_t>(kSaveSlots), objects->m_SaveSlotList.m_Object.size());

  objects.reset();
  order.ExpectDestroyed(kGameOrder);
  // The program's own palettes are registered again.
  EXPECT_EQ(&g_CommonPalette.m_vBlock, GetPaletteLists(kPaletteCommon).blocks);
  EXPECT_EQ(&g_Stage.m_vPaletteItem, GetPaletteLists(kPaletteStage).items);
}

}  // namespace
