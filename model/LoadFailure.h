// The box that tells the user a project file could not be read.
#pragma once

#include <string>

// "<path> の読み込みに失敗しました！" with the advice to copy the file from the "default" folder.
std::string LoadFailureText(const char* path);
// That text in an error box; returns when the box is closed.
void ReportLoadFailure(const char* path);
