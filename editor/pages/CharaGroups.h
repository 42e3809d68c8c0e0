// Which character groups the placed characters of a stage use: the content of the character
// group bar, without a window.
#pragma once

#include <array>

#include "model/Chara.h"
#include "model/StageLayer.h"

// The dialog item of group g's box: 1453 for 0, 1413 + g - 1 for 1 to 40, 1454 + g - 41 for 41
// to 59; 0 for a number outside 0 to 59.
int CharaGroupBoxId(int group);

// Marks the group of every character placed in the layer (a cell whose record has a graphic)
// whose group flag is set. A group number outside 0 to 59 (only from a file) marks nothing.
void MarkUsedGroups(const cStageLayer<cEdChara>& layer, std::array<bool, kCharaGroups>& used);
