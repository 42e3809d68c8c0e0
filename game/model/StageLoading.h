// Loading a stage file for play: the file is found (optionally the newest numbered version of a
// base name), refused when damaged, read into g_Stage on the loader thread thLoad while the
// calling thread keeps its messages moving, refused without a player character, and its settings
// are copied for the restarts of the stage.
#pragma once

#include <string>

#include "foundation/Thread.h"
#include "model/Stage.h"

extern std::string& g_StagePath;      // the file being loaded, relative to the current folder
extern int& g_bResolveStagePath;      // the resolve argument of the current load
extern int& g_bStageLoaded;           // set by the loader thread when the file was read whole

// 1 when the stage is in g_Stage (and, with settingsOut, its settings, backgrounds, variable
// names, vanish groups and ranking flags in *settingsOut, whose placed and palette lists are
// emptied); 0 on any failure. Each failure but a quit is one error box and one report-log line
// (RefusePlayFile), and the program goes on: the caller stays where the player was.
// - resolveNewest set and no <base>.stgq_NNN exists: "ステージファイル %s が読み込めません！";
// - a damaged file: "ステージファイル %s が破損しています！", g_Stage untouched;
// - a file that cannot be read: "ステージファイル %s の読み込みに失敗しました！";
// - WM_QUIT reaching the calling thread: the loader is let finish its read (never stopped in the
//   middle of it), the quit is posted again for the caller's own loop;
// - no player character: "主人公が配置されていないのでプレイできません！".
// Messages of the calling thread are dispatched while the file is read.
int StartStageFromFile(const char* path, int resolveNewest, cEdStage* settingsOut);

// The loader thread's procedure: reads g_StagePath into g_Stage.
unsigned __stdcall LoadStageOnLoaderThread(void* argument);

// Ends the loader thread when one runs: asks it to stop and waits until its read is over. The
// way every caller stops thLoad (a read is never cut off: a thread killed while it holds the
// heap would leave the program locked).
void StopStageLoader();

// Stops the loader when it goes (the game's object destroyed first, so a read ends before the
// objects it reads into).
struct cStageLoaderStop {
  cStageLoaderStop() = default;
  ~cStageLoaderStop() { StopStageLoader(); }
  cStageLoaderStop(const cStageLoaderStop&) = delete;
  cStageLoaderStop& operator=(const cStageLoaderStop&) = delete;
};
