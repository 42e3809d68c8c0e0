// The game's program-wide objects: built before the program's entry in one fixed order and
// destroyed in the reverse order after it returns. cGameObjects below holds them all as its
// members in that order; the program's one instance of it lives in GameObjects.cpp, which also
// defines the global references (declared in the headers of their kinds, and in
// game/model/GameObjectRefs.h for those without one) every other source uses. The shared
// records, the game's model and its runtime refer to some of them, so GameObjects.cpp belongs to
// the game program and its tests (the game_objects library), never to a library they use.
// Including this header gives every one of them.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "foundation/BgmManager.h"
#include "foundation/MenuCursor.h"
#include "foundation/ModelessManager.h"
#include "foundation/ProgramObjects.h"
#include "foundation/Thread.h"
#include "foundation/WaveSound.h"
#include "game/graphics/Font.h"
#include "game/graphics/Surface.h"
#include "game/model/AnimeTables.h"
#include "game/model/EffectState.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/GameOption.h"
#include "game/model/GameWindow.h"
#include "game/model/Ranking.h"
#include "game/model/SaveData.h"
#include "game/model/SaveSlots.h"
#include "game/model/StageLoading.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

// Every object in the order in which it is built. A new object is one member more, at its place
// in this order, plus its global reference in GameObjects.cpp.
struct cGameObjects {
  // The records below start registered for the current format; the game strips carriage returns.
  cProgramStep m_RecordFormat{"record format", [] { SetRecordVersion(kRecordVersion, 1); }};

  // Framework, threads and input.
  cProgramObject<cModelessManager> m_ModelessManager{"g_ModelessManager"};
  cProgramObject<cGameWindow> m_GameWindow{"g_GameWindow"};
  cProgramObject<cThread> m_Game{"thGame"};
  cProgramObject<cThread> m_Pause{"thPause"};
  cProgramObject<cThread> m_Ranking{"thRanking"};
  cProgramObject<cThread> m_Load{"thLoad"};
  cProgramObject<cMenuCursor> m_MenuCursor{"g_MenuCursor"};
  // Player 1's input state (the runtime's).
  cProgramObject<std::vector<cInputState>> m_InputStates{"g_InputStates", 1};

  // Surfaces and fonts.
  cProgramObject<std::vector<DDSURFACEDATA>> m_CharaExcSurfaces{"g_CharaExcSurfaces"};
  cProgramObject<std::vector<cSysBmpInfo>> m_CharaExcInfo{"g_CharaExcInfo"};
  cProgramObject<std::vector<DDSURFACEDATA>> m_SwordSurfaces{"g_SwordSurfaces"};
  cProgramObject<std::vector<cSysBmpInfo>> m_SwordInfo{"g_SwordInfo"};
  cProgramObject<std::vector<DDSURFACEDATA>> m_EffectSurfaces{"g_EffectSurfaces"};
  cProgramObject<std::vector<cSysBmpInfo>> m_EffectInfo{"g_EffectInfo"};
  cProgramObject<std::vector<DDSURFACEDATA>> m_SceneSurfaces{"g_SceneSurfaces"};
  cProgramObject<std::vector<cSysBmpInfo>> m_SceneInfo{"g_SceneInfo"};
  cProgramObject<std::list<DDSURFACEDATA>> m_PictureSurfaces{"g_PictureSurfaces"};
  cProgramObject<std::list<cSysBmpInfo>> m_PictureInfo{"g_PictureInfo"};
  cProgramObject<std::list<DDSURFACEDATA>> m_MsgSurfaces{"Off_Msg"};
  cProgramObject<std::list<cSysBmpInfo>> m_MsgInfo{"Off_MsgDef"};
  cProgramObject<DDSURFACEDATA[kSysSurfaces]> m_SysSurfaces{"g_SysSurfaces"};
  cProgramObject<cFont[kGameFonts]> m_Fonts{"g_Fonts"};
  cProgramObject<DDSURFACEDATA[kGameFonts]> m_DigitSheets{"g_DigitSheets"};
  cProgramObject<cSysBmpInfo[kSysSurfaces]> m_SysBmpInfo{"g_SysBmpInfo", FillSysBmpInfo};
  cProgramObject<FONTDEF[kGameFonts]> m_FontDefs{"g_FontDefs", FillFontDefs};
  cProgramObject<cSysBmpInfo[kGameFonts]> m_DigitSheetInfo{"g_DigitSheetInfo", FillDigitSheetInfo};

  // Sound and music.
  cProgramObject<std::vector<DSSOUNDDATA>> m_SoundSets{"g_SoundSets"};
  cProgramObject<std::vector<DSSOUNDDEF>> m_SoundDefs{"g_SoundDefs"};
  cProgramObject<cBgmManager> m_Bgm{"g_Bgm"};

  // The project's data. The game reads no project options: the records see their defaults.
  cProgramObject<cEdPrjOption> m_PrjOption{"g_PrjOption"};
  cProgramObject<cEdCommonPalette> m_CommonPalette{"g_CommonPalette"};
  cProgramObject<cEdSystemData> m_SystemData{"g_SystemData"};
  cProgramObject<cEdDatabase> m_Database{"g_Database"};
  cProgramObject<std::vector<AnimeStepList>> m_AnimeStepLists{"g_AnimeStepLists"};
  cProgramObject<std::vector<AnimeStepList>> m_EffectStepLists{"g_EffectStepLists"};
  cProgramObject<std::vector<cEdCharaEffect>> m_CharaEffectListRev{"g_CharaEffectListRev"};
  cProgramObject<std::vector<cEdScrEffect>> m_ScrEffectListRev{"g_ScrEffectListRev"};
  cProgramObject<std::vector<cCharaEffectParams>> m_CharaEffectParams{"g_CharaEffectParams"};
  cProgramObject<std::vector<cCharaEffectParams>> m_CharaEffectParamsRev{"g_CharaEffectParamsRev"};
  cProgramObject<std::vector<cScrEffectParams>> m_ScrEffectParams{"g_ScrEffectParams"};
  cProgramObject<std::vector<cScrEffectParams>> m_ScrEffectParamsRev{"g_ScrEffectParamsRev"};

  // The play's random generator, the play of the stage scene while one is played and its block
  // map (the runtime's).
  cProgramObject<cPlayRandom> m_PlayRandom{"g_PlayRandom"};
  cProgramObject<cStagePlay*> m_pStagePlay{"g_pStagePlay"};
  cProgramObject<cBlockMap*> m_pPlayedBlockMap{"g_pPlayedBlockMap"};

  // The replay buffers: the attempt being recorded or played, and the one before (the runtime's).
  cProgramObject<cReplayRecord> m_ReplayBuffer0{"g_ReplayBuffer0"};
  cProgramObject<cReplayRecord> m_ReplayBuffer1{"g_ReplayBuffer1"};

  // The stage being played and its loader's state, the world map, options, save slots and
  // rankings.
  cProgramObject<cEdStage> m_Stage{"g_Stage"};
  cProgramObject<cEdStage> m_StageSettings{"g_StageSettings"};
  cProgramObject<std::string> m_StagePath{"g_StagePath"};
  cProgramObject<int> m_bResolveStagePath{"g_bResolveStagePath"};
  cProgramObject<int> m_bStageLoaded{"g_bStageLoaded"};
  cProgramObject<cEdWorldMap> m_WorldMap{"g_WorldMap"};
  // The records inherit from the project's common palette and from the played stage's palette
  // (registered while these objects live).
  cProgramObject<cScopedPaletteLists> m_CommonPaletteLists{"common palette registered", kPaletteCommon,
                                                           m_CommonPalette.m_Object.PaletteLists()};
  cProgramObject<cScopedPaletteLists> m_StagePaletteLists{"stage palette registered", kPaletteStage,
                                                          m_Stage.m_Object.PaletteLists()};
  cProgramObject<cSaveData> m_PlayState{"g_PlayState"};
  cProgramObject<cSaveData> m_StartState{"g_StartState"};
  cProgramObject<cSaveData> m_PrevStartState{"g_PrevStartState"};
  cProgramObject<cFileState> m_ChallengeFile{"g_ChallengeFile"};
  cProgramObject<cGameOption> m_GameOption{"g_GameOption"};
  cProgramObject<cFileState> m_OptionFile{"g_OptionFile"};
  cProgramObject<std::vector<cSaveSlotInfo>> m_SaveSlotList{"g_SaveSlotList", kSaveSlots};
  cProgramObject<cRankingTable> m_RankingTable{"g_RankingTable"};

  // Destroyed first: a stage still being read is read to its end before the objects it reads
  // into go.
  cProgramObject<cStageLoaderStop> m_LoaderStop{"stage loader stop"};
};
