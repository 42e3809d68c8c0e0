// The references through which the game's model and runtime reach the program-wide objects that
// have no header of their own kind: the threads, the menu cursor, the surface groups of the
// screens and the stage, the sounds and music, and the played stage's settings. The objects
// themselves are members of cGameObjects (game/app/GameObjects.h), which the game program and
// its tests link.
#pragma once

#include <list>
#include <vector>

#include "foundation/BgmManager.h"
#include "foundation/MenuCursor.h"
#include "foundation/ModelessManager.h"
#include "foundation/Thread.h"
#include "foundation/WaveSound.h"
#include "game/graphics/Surface.h"
#include "game/model/SystemBitmaps.h"
#include "model/Stage.h"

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
