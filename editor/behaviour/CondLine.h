// What a condition list shows of a condition: the one-line text of each kind, and the names of
// the subjects (whose status a condition tests), which depend on the open data window.
#pragma once

#include <string>
#include <vector>

#include "model/Condition.h"

// Fills `labels` with the subject names of the open data window: a block window and an item
// window (unless a flow is edited from its effect commands) name the hero ("主人公",
// "ターゲット"), a character window and an item's flow the character itself ("自分", "ターゲット");
// `withSystem` adds "システム". No data window: the list stays empty.
void BuildSubjectLabels(std::vector<std::string>& labels, int withSystem);

// The item text of a condition list: the condition's line (empty for kind 0). Every name is
// looked up within its table; a stored number outside it gives an empty name.
void FormatCondLine(std::string& text, int index, cEdCond* cond);
