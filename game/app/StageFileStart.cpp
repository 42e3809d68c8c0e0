#include "game/app/StageFileStart.h"

#include <cstring>

#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/app/ModeStart.h"
#include "game/model/StageChecks.h"
#include "game/model/StageLoading.h"
#include "game/runtime/play/ReplayRecord.h"

// Set by the program's start-up before it starts the stage named on its command line.
int g_bStageTestPlay = 0;

int StartStageFile(const char* path, int resolveNewest) {
  if (!path) path = "";
  if (strlen(path) >= kPathSize) {
    ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", path);
    return 0;
  }
  char local[kPathSize];
  CopyInto(local, sizeof local, path);
  if (IsReplayFilePath(local)) {
    // A replay is played through its own request; named as the stage files are.
    MakeRelativePath(local);
    RefusePlayFile("リプレイファイル %s が読み込めません！", local);
    return 0;
  }

  ResetPlayState(g_PlayState);
  if (!StartStageFromFile(local, resolveNewest, &g_StageSettings)) return 0;
  g_PlayState.m_nWorldNo = 1;
  g_PlayState.m_nStageNo = 1;
  if (g_bStageTestPlay) {
    g_PlayState.m_nStartLives = g_PlayState.m_nLives = kUnlimitedLives;
  } else {
    SetModeLives(g_PlayState, kGameFree);
  }
  MakeRelativePath(local);
  g_PlayState.SetStageFile(local);
  if (g_bStageTestPlay) g_PlayState.m_bStageGroup = 0;
  return 1;
}
