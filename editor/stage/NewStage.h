// Creating a new stage in place of the open one: from a template stage file (its newest numbered
// version) or the default stage, with a stage palette kept from the template, emptied, copied
// from the common palette with the project's default inheritance, or read from a palette file.
// The choices are the editor configuration's (kept across runs).
#pragma once

#include <string>

class cWindow;
class cModelessManager;

// The stage palette of a new stage.
enum NewStagePalette {
  NewStageKeepPalette = 0,    // "上記ステージのパレットをそのまま使用"
  NewStageEmptyPalette = 1,   // "データなし"
  NewStageCommonPalette = 2,  // "コモンパレットをコピー"
  NewStagePaletteFile = 3,    // "ステージパレットファイルからコピー"
};
// The choices' labels (value = position), ended by an empty string.
extern const char* const g_NewStagePaletteLabels[];

// Creates the stage from g_EditConfig's template, palette choice and palette file. Asks first
// when a stage is open; the progress window stands over `anchor` while the stage is made. A
// missing or unreadable template or palette file is reported and leaves the open stage with a
// working undo history. 1 when the new stage replaced the old one.
int CreateNewStage(cWindow* parent, cModelessManager* manager, const cWindow* anchor);
