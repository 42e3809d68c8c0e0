// Every program-wide object of the game, in the order in which they are built (and, reversed,
// destroyed): framework, threads and input; surfaces and fonts; sound and music; the project's
// data; the stage being played, the options, save slots and rankings.
#include "game/model/GameObjects.h"

#include "game/graphics/Font.h"
#include "game/model/StageLoading.h"

namespace {
// The records below start registered for the current format.
const bool s_RecordFormat = (SetRecordVersion(kRecordVersion, g_bStripCR), true);
}  // namespace

cModelessManager g_ModelessManager;
cGameWindow g_GameWindow;
cThread thGame;
cThread thPause;
cThread thRanking;
cThread thLoad;
cMenuCursor g_MenuCursor;
// Player 1's input state (the runtime's).
std::vector<cInputState> g_InputStates(1);

std::vector<DDSURFACEDATA> g_CharaExcSurfaces;
std::vector<cSysBmpInfo> g_CharaExcInfo;
std::vector<DDSURFACEDATA> g_SwordSurfaces;
std::vector<cSysBmpInfo> g_SwordInfo;
std::vector<DDSURFACEDATA> g_EffectSurfaces;
std::vector<cSysBmpInfo> g_EffectInfo;
std::vector<DDSURFACEDATA> g_SceneSurfaces;
std::vector<cSysBmpInfo> g_SceneInfo;
std::list<DDSURFACEDATA> g_PictureSurfaces;
std::list<cSysBmpInfo> g_PictureInfo;
std::list<DDSURFACEDATA> Off_Msg;
std::list<cSysBmpInfo> Off_MsgDef;
DDSURFACEDATA g_SysSurfaces[kSysSurfaces];
cFont g_Fonts[kGameFonts];
DDSURFACEDATA g_DigitSheets[kGameFonts];
cSysBmpInfo g_SysBmpInfo[kSysSurfaces];
FONTDEF g_FontDefs[kGameFonts];
cSysBmpInfo g_DigitSheetInfo[kGameFonts];
namespace {
const bool s_TablesFilled =
    (FillSysBmpInfo(g_SysBmpInfo), FillFontDefs(g_FontDefs), FillDigitSheetInfo(g_DigitSheetInfo), true);
}  // namespace

std::vector<DSSOUNDDATA> g_SoundSets;
std::vector<DSSOUNDDEF> g_SoundDefs;
cBgmManager g_Bgm;

cEdCommonPalette g_CommonPalette;
cEdSystemData g_SystemData;
cEdDatabase g_Database;
std::vector<AnimeStepList> g_AnimeStepLists;
std::vector<AnimeStepList> g_EffectStepLists;

// The play's random generator and the stage scene while one is played (the runtime's).
cPlayRandom g_PlayRandom;
cStageScene* g_pStageScene = nullptr;

cEdStage g_Stage;
cEdStage g_StageSettings;
std::string g_StagePath;
int g_bResolveStagePath = 0;
int g_bStageLoaded = 0;
cEdWorldMap g_WorldMap;
namespace {
// The records inherit from the project's common palette and from the played stage's palette.
const bool s_PalettesRegistered = (SetPaletteLists(kPaletteCommon, g_CommonPalette.PaletteLists()),
                                   SetPaletteLists(kPaletteStage, g_Stage.PaletteLists()), true);
}  // namespace
cGameOption g_GameOption;
std::vector<cSaveSlotInfo> g_SaveSlotList(kSaveSlots);
cRankingTable g_RankingTable;

namespace {
// Destroyed first: a stage still being read is read to its end before the objects it reads
// into go.
struct cLoaderStop {
  ~cLoaderStop() { StopStageLoader(); }
} s_LoaderStop;
}  // namespace
