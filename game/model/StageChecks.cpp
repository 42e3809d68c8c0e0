/*
 * Chooses the file to play and refuses one that cannot be played, with the same text in the report
 * log and an error box. The checks return 0 after a refusal, so the caller must stop there.
 */
#include "game/model/StageChecks.h"

#include <windows.h>

#include <cstdarg>

#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "model/Stage.h"
#include "model/StageFile.h"

int ResolveStagePath(std::string& chosen, const char* path, int resolve) {
  if (resolve) return FindNewestVersionFileStr(chosen, path ? path : "", kStageFileStem);
  // The path goes in as an argument, so a percent sign in it is not taken as a format.
  FormatString(chosen, "%s", path ? path : "");
  return 1;
}

void RefusePlayFile(const char* format, ...) {
  std::string text;
  va_list args;
  va_start(args, format);
  AppendFormatV(text, format, args);
  va_end(args);
  ReportLogText(text.c_str());
  ErrorBox(text.c_str());
}

int CheckStageEndMarker(const char* path) {
  if (CheckStageFileState(path) != StageFileState::kDamaged) return 1;
  RefusePlayFile("ステージファイル %s が破損しています！", path);
  return 0;
}

int CheckStageHero(const cEdStage& stage) {
  if (stage.HasHero()) return 1;
  RefusePlayFile("主人公が配置されていないのでプレイできません！");
  return 0;
}
