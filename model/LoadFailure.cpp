#include "model/LoadFailure.h"

#include "foundation/MessageBoxes.h"

void ReportLoadFailure(const char* path) {
  ErrorBoxF(
      "%s の読み込みに失敗しました！\nこのファイルが存在しない場合は「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。",
      path ? path : "");
}
