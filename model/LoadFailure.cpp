/*
 * Builds and shows the message for an unreadable file; a null path leaves the name blank.
 */
#include "model/LoadFailure.h"

#include "foundation/MessageBoxes.h"

std::string LoadFailureText(const char* path) {
  return std::string(path ? path : "") +
         " の読み込みに失敗しました！\nこのファイルが存在しない場合は「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。";
}

void ReportLoadFailure(const char* path) { ErrorBox(LoadFailureText(path).c_str()); }
