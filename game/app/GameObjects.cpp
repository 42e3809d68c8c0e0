// The game's one set of program-wide objects and the global references through which the rest
// of the program reaches them (the order is the member order of cGameObjects).
#include "game/app/GameObjects.h"

namespace {
// An object may use the ones declared above it in the class, both while it is built and while it
// is destroyed. m_StagePaletteLists, for example, takes the palette lists of m_Stage, which stands
// higher and so is built before it and outlives it; moving either member across the other would
// break that.
cGameObjects s_GameObjects;
}  // namespace

// Each reference is bound at compile time (the address of a member of a static object), so it
// is valid before any object is built.
cModelessManager& g_ModelessManager = s_GameObjects.m_ModelessManager.m_Object;
cGameWindow& g_GameWindow = s_GameObjects.m_GameWindow.m_Object;
// StartGameThread in GameMain.cpp starts it with GameLoop and repeats the first message until it
// is accepted, because a thread has no message queue at the moment it starts.
cThread& thGame = s_GameObjects.m_Game.m_Object;
cThread& thPause = s_GameObjects.m_Pause.m_Object;
cThread& thRanking = s_GameObjects.m_Ranking.m_Object;
cThread& thLoad = s_GameObjects.m_Load.m_Object;
cMenuCursor& g_MenuCursor = s_GameObjects.m_MenuCursor.m_Object;
// Constructed with the argument 1, so the loops over it in InitGame set up player 1 alone.
std::vector<cInputState>& g_InputStates = s_GameObjects.m_InputStates.m_Object;

std::vector<DDSURFACEDATA>& g_CharaExcSurfaces = s_GameObjects.m_CharaExcSurfaces.m_Object;
std::vector<cSysBmpInfo>& g_CharaExcInfo = s_GameObjects.m_CharaExcInfo.m_Object;
std::vector<DDSURFACEDATA>& g_SwordSurfaces = s_GameObjects.m_SwordSurfaces.m_Object;
std::vector<cSysBmpInfo>& g_SwordInfo = s_GameObjects.m_SwordInfo.m_Object;
std::vector<DDSURFACEDATA>& g_EffectSurfaces = s_GameObjects.m_EffectSurfaces.m_Object;
std::vector<cSysBmpInfo>& g_EffectInfo = s_GameObjects.m_EffectInfo.m_Object;
std::vector<DDSURFACEDATA>& g_SceneSurfaces = s_GameObjects.m_SceneSurfaces.m_Object;
std::vector<cSysBmpInfo>& g_SceneInfo = s_GameObjects.m_SceneInfo.m_Object;
std::list<DDSURFACEDATA>& g_PictureSurfaces = s_GameObjects.m_PictureSurfaces.m_Object;
std::list<cSysBmpInfo>& g_PictureInfo = s_GameObjects.m_PictureInfo.m_Object;
std::list<DDSURFACEDATA>& Off_Msg = s_GameObjects.m_MsgSurfaces.m_Object;
std::list<cSysBmpInfo>& Off_MsgDef = s_GameObjects.m_MsgInfo.m_Object;
// A reference to the whole array, not a pointer to its first element: the bound stays part of the
// type, so a range-for over the name works. The parentheses are required, since without them the
// line would declare an array of references.
DDSURFACEDATA (&g_SysSurfaces)[kSysSurfaces] = s_GameObjects.m_SysSurfaces.m_Object;
cFont (&g_Fonts)[kGameFonts] = s_GameObjects.m_Fonts.m_Object;
DDSURFACEDATA (&g_DigitSheets)[kGameFonts] = s_GameObjects.m_DigitSheets.m_Object;
// InitDisplayDevice passes this table and g_SysSurfaces to DDInit under the single count
// kSysSurfaces, so the two must keep the same length.
cSysBmpInfo (&g_SysBmpInfo)[kSysSurfaces] = s_GameObjects.m_SysBmpInfo.m_Object;
FONTDEF (&g_FontDefs)[kGameFonts] = s_GameObjects.m_FontDefs.m_Object;
cSysBmpInfo (&g_DigitSheetInfo)[kGameFonts] = s_GameObjects.m_DigitSheetInfo.m_Object;

// MakeSoundDefinitions gives this table and g_SoundDefs the same size, and one index means the
// same sound in both.
std::vector<DSSOUNDDATA>& g_SoundSets = s_GameObjects.m_SoundSets.m_Object;
std::vector<DSSOUNDDEF>& g_SoundDefs = s_GameObjects.m_SoundDefs.m_Object;
cBgmManager& g_Bgm = s_GameObjects.m_Bgm.m_Object;

cEdPrjOption& g_PrjOption = s_GameObjects.m_PrjOption.m_Object;
cEdCommonPalette& g_CommonPalette = s_GameObjects.m_CommonPalette.m_Object;
cEdSystemData& g_SystemData = s_GameObjects.m_SystemData.m_Object;
cEdDatabase& g_Database = s_GameObjects.m_Database.m_Object;
std::vector<AnimeStepList>& g_AnimeStepLists = s_GameObjects.m_AnimeStepLists.m_Object;
std::vector<AnimeStepList>& g_EffectStepLists = s_GameObjects.m_EffectStepLists.m_Object;
std::vector<cEdCharaEffect>& g_CharaEffectListRev = s_GameObjects.m_CharaEffectListRev.m_Object;
std::vector<cEdScrEffect>& g_ScrEffectListRev = s_GameObjects.m_ScrEffectListRev.m_Object;
std::vector<cCharaEffectParams>& g_CharaEffectParams = s_GameObjects.m_CharaEffectParams.m_Object;
std::vector<cCharaEffectParams>& g_CharaEffectParamsRev = s_GameObjects.m_CharaEffectParamsRev.m_Object;
std::vector<cScrEffectParams>& g_ScrEffectParams = s_GameObjects.m_ScrEffectParams.m_Object;
std::vector<cScrEffectParams>& g_ScrEffectParamsRev = s_GameObjects.m_ScrEffectParamsRev.m_Object;
cPlayRandom& g_PlayRandom = s_GameObjects.m_PlayRandom.m_Object;
// A reference to the pointer itself: an assignment through it changes the one member, so every
// source sees the same play, or null. The block map pointer below works the same way.
cStagePlay*& g_pStagePlay = s_GameObjects.m_pStagePlay.m_Object;
cBlockMap*& g_pPlayedBlockMap = s_GameObjects.m_pPlayedBlockMap.m_Object;
cReplayRecord& g_ReplayBuffer0 = s_GameObjects.m_ReplayBuffer0.m_Object;
cReplayRecord& g_ReplayBuffer1 = s_GameObjects.m_ReplayBuffer1.m_Object;

cEdStage& g_Stage = s_GameObjects.m_Stage.m_Object;
cEdStage& g_StageSettings = s_GameObjects.m_StageSettings.m_Object;
std::string& g_StagePath = s_GameObjects.m_StagePath.m_Object;
int& g_bResolveStagePath = s_GameObjects.m_bResolveStagePath.m_Object;
int& g_bStageLoaded = s_GameObjects.m_bStageLoaded.m_Object;
cEdWorldMap& g_WorldMap = s_GameObjects.m_WorldMap.m_Object;
cSaveData& g_PlayState = s_GameObjects.m_PlayState.m_Object;
cSaveData& g_StartState = s_GameObjects.m_StartState.m_Object;
cSaveData& g_PrevStartState = s_GameObjects.m_PrevStartState.m_Object;
cFileState& g_ChallengeFile = s_GameObjects.m_ChallengeFile.m_Object;
// StartGameMusic and DS_LoadSoundSets read it, so InitGame loads the options before music and
// sound start.
cGameOption& g_GameOption = s_GameObjects.m_GameOption.m_Object;
cFileState& g_OptionFile = s_GameObjects.m_OptionFile.m_Object;
std::vector<cSaveSlotInfo>& g_SaveSlotList = s_GameObjects.m_SaveSlotList.m_Object;
cRankingTable& g_RankingTable = s_GameObjects.m_RankingTable.m_Object;
