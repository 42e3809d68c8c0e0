#include "game/model/StageChecks.h"

#include <windows.h>

#include "foundation/CheckedAt.h"
#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/Text.h"
#include "model/Stage.h"
#include "model/StageFile.h"

int ResolveStagePath(std::string& chosen, const char* path, int resolve) {
  if (resolve) return FindNewestVersionFileStr(chosen, path ? path : "", kStageFileStem);
  FormatString(chosen, "%s", path ? path : "");
  return 1;
}

int CheckStageEndMarker(const char* path) {
  if (CheckStageFileState(path) != StageFileState::kDamaged) return 1;
  ErrorBoxF("ステージファイル %s が破損しています！", path);
  PostMainWindowClose();
  return 0;
}

int CheckStageHero(const cEdStage& stage) {
  if (stage.HasHero()) return 1;
  ErrorBox("主人公が配置されていないのでプレイできません！");
  return 0;
}
