// The game's program-wide objects: built before the program's entry in one fixed order and
// destroyed in the reverse order after it returns (GameObjects.cpp holds them all, so the order
// holds). Including this header gives every one of them.
#pragma once

#include <list>
#include <vector>

#include "editor/model/Database.h"
#include "editor/model/PaletteFiles.h"
#include "editor/model/Stage.h"
#include "editor/model/SystemData.h"
#include "editor/model/WorldMap.h"
#include "foundation/BgmManager.h"
#include "foundation/MenuCursor.h"
#include "foundation/ModelessManager.h"
#include "foundation/Thread.h"
#include "foundation/WaveSound.h"
#include "game/graphics/Surface.h"
#include "game/model/AnimeTables.h"
#include "game/model/GameOption.h"
#include "game/model/GameWindow.h"
#include "game/model/Ranking.h"
#include "game/model/SaveSlots.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/InputState.h"
#include "game/runtime/PlayRandom.h"
#include "game/runtime/StageScene.h"

// Framework and threads.
extern cModelessManager g_ModelessManager;  // manager of the main window and the game's dialogs
extern cThread thGame;     // the game loop
extern cThread thPause;    // the pause and timed-wait loop
extern cThread thRanking;  // the ranking display loop
extern cThread thLoad;     // the stage loader
extern cMenuCursor g_MenuCursor;  // the menu cursor of every screen

// Surface groups of the screens and the stage: the surfaces and, at the same positions, the
// definitions they were made from (kept to make them again after a lost device).
extern std::vector<DDSURFACEDATA> g_CharaExcSurfaces;  // the stage's dedicated character bitmaps
extern std::vector<cSysBmpInfo> g_CharaExcInfo;
extern std::vector<DDSURFACEDATA> g_SwordSurfaces;     // the stage's sword images
extern std::vector<cSysBmpInfo> g_SwordInfo;
extern std::vector<DDSURFACEDATA> g_EffectSurfaces;    // the stage's effect images
extern std::vector<cSysBmpInfo> g_EffectInfo;
extern std::vector<DDSURFACEDATA> g_SceneSurfaces;     // extra surfaces of the menu screens
extern std::vector<cSysBmpInfo> g_SceneInfo;
extern std::list<DDSURFACEDATA> g_PictureSurfaces;     // pictures shown by the picture command
extern std::list<cSysBmpInfo> g_PictureInfo;
extern std::list<DDSURFACEDATA> Off_Msg;               // windows of the message command
extern std::list<cSysBmpInfo> Off_MsgDef;

// Sound and music.
extern std::vector<DSSOUNDDATA> g_SoundSets;  // 0-16 the system sounds, 16 + n sound n of the database
extern std::vector<DSSOUNDDEF> g_SoundDefs;
extern cBgmManager g_Bgm;

// The stage being played: g_Stage (the stage read from its file) and its settings alone, put
// back into g_Stage at every start and restart of the stage.
extern cEdStage g_StageSettings;
