// The game's program-wide objects: built before the program's entry in one fixed order and
// destroyed in the reverse order after it returns. cGameObjects below holds them all as its
// members in that order; the program's one instance of it lives in GameObjects.cpp, which also
// defines the global references (declared here and in the headers of their kinds) every other
// source uses. The shared records refer to some of them, so GameObjects.cpp belongs to the game
// program and its tests (the game_objects library), never to the records' own library.
// Including this header gives every one of them.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "editor/model/Database.h"
#include "editor/model/PaletteFiles.h"
#include "editor/model/PrjOption.h"
#include "editor/model/Stage.h"
#include "editor/model/SystemData.h"
#include "editor/model/WorldMap.h"
#include "foundation/BgmManager.h"
#include "foundation/MenuCursor.h"
#include "foundation/ModelessManager.h"
#include "foundation/ProgramObjects.h"
#include "foundation/Thread.h"
#include "foundation/WaveSound.h"
#include "game/graphics/Font.h"
#include "game/graphics/Surface.h"
#include "game/model/AnimeTables.h"
#include "game/model/GameOption.h"
#include "game/model/SaveData.h"
#include "game/model/GameWindow.h"
#include "game/model/Ranking.h"
#include "game/model/SaveData.h"
#include "game/model/SaveSlots.h"
#include "game/model/StageLoading.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/BlockMap.h"
#include "game/runtime/Hero.h"
#include "game/runtime/InputState.h"
#include "game/runtime/ItemObject.h"
#include "game/runtime/NpcChara.h"
#include "game/runtime/PlayRandom.h"
#include "game/runtime/ReplayRecord.h"
#include "game/runtime/StageScene.h"

// Framework and threads.
extern cModelessManager& g_ModelessManager;  // manager of the main window and the game's dialogs
extern cThread& thGame;     // the game loop
extern cThread& thPause;    // the pause and timed-wait loop
extern cThread& thRanking;  // the ranking display loop
extern cThread& thLoad;     // the stage loader
extern cMenuCursor& g_MenuCursor;  // the menu cursor of every screen

// Surface groups of the screens and the stage: the surfaces and, at the same positions, the
// definitions they were made from (kept to make them again after a lost device).
extern std::vector<DDSURFACEDATA>& g_CharaExcSurfaces;  // the stage's dedicated character bitmaps
extern std::vector<cSysBmpInfo>& g_CharaExcInfo;
extern std::vector<DDSURFACEDATA>& g_SwordSurfaces;     // the stage's sword images
extern std::vector<cSysBmpInfo>& g_SwordInfo;
extern std::vector<DDSURFACEDATA>& g_EffectSurfaces;    // the stage's effect images
extern std::vector<cSysBmpInfo>& g_EffectInfo;
extern std::vector<DDSURFACEDATA>& g_SceneSurfaces;     // extra surfaces of the menu screens
extern std::vector<cSysBmpInfo>& g_SceneInfo;
extern std::list<DDSURFACEDATA>& g_PictureSurfaces;     // pictures shown by the picture command
extern std::list<cSysBmpInfo>& g_PictureInfo;
extern std::list<DDSURFACEDATA>& Off_Msg;               // windows of the message command
extern std::list<cSysBmpInfo>& Off_MsgDef;

// Sound and music.
extern std::vector<DSSOUNDDATA>& g_SoundSets;  // 0-16 the system sounds, 16 + n sound n of the database
extern std::vector<DSSOUNDDEF>& g_SoundDefs;
extern cBgmManager& g_Bgm;

// The stage being played: g_Stage (the stage read from its file) and its settings alone, put
// back into g_Stage at every start and restart of the stage.
extern cEdStage& g_StageSettings;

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

  // The play's random generator and the stage scene while one is played (the runtime's).
  cProgramObject<cPlayRandom> m_PlayRandom{"g_PlayRandom"};
  cProgramObject<cStageScene*> m_pStageScene{"g_pStageScene"};

  // The replay buffers: the attempt being recorded or played, and the one before (the runtime's).
  cProgramObject<cReplayRecord> m_ReplayBuffer0{"g_ReplayBuffer0"};
  cProgramObject<cReplayRecord> m_ReplayBuffer1{"g_ReplayBuffer1"};

  // The stage's heroes, block map, characters and items (the runtime's).
  cProgramObject<std::vector<cHero>> m_Player{"Player"};
  cProgramObject<cBlockMap> m_BlockMap{"g_BlockMap"};
  cProgramObject<std::list<cNpcChara>> m_CharaList{"g_CharaList"};
  cProgramObject<std::list<cItemObject>> m_ItemList{"g_ItemList"};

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
  cProgramObject<cGameOption> m_GameOption{"g_GameOption"};
  cProgramObject<std::vector<cSaveSlotInfo>> m_SaveSlotList{"g_SaveSlotList", kSaveSlots};
  cProgramObject<cRankingTable> m_RankingTable{"g_RankingTable"};

  // Destroyed first: a stage still being read is read to its end before the objects it reads
  // into go.
  cProgramObject<cStageLoaderStop> m_LoaderStop{"stage loader stop"};
};
