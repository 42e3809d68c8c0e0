// What the boxes of a failed save (and of a start that could not settle a set's save) say of the
// files that could not be saved: why each one (SaveObstacle) and what the user can do.
#pragma once

#include <string>
#include <vector>

#include "foundation/SaveObstacle.h"

// The files one a line, each after a line break, with why in brackets:
// "\ndata\database\Bgm.dat（別のプログラムに開かれています）".
std::string SaveFailureLines(const std::vector<cSaveFailure>& failures);
// What the user can do first about what keeps the files, each thing once, as a clause that
// "から" ends: "そのプログラムを閉じ、読み取り専用を外してから". Empty when nothing is known
// that the user can do.
std::string SaveFailureAdvice(const std::vector<cSaveFailure>& failures);
// The box of a data file's failed save: "<path> の保存に失敗しました！", why, that the file is as it
// was before the save, and what to do before saving again.
std::string SaveFailureText(const cSaveFailure& failure);
// The same for the save of `path` that just failed on this thread: the save's own failure
// (LastSaveFailure) when it was that file's, else what stands at the path now.
std::string SaveFailureText(const std::string& path);
