// What the character behaviour page shows of a flow without a window: the flow's row, a key
// condition's row, the note under the trigger and whether the trigger lets a group be chosen.
#pragma once

#include <string>

#include "model/Condition.h"
#include "model/Flow.h"

// A flow's row after its number: "×%d %s %s" with the command count, the group and the ID label.
void FormatFlowLine(std::string& text, int index, cEdFlow* flow);

// A key condition's row: "1～∞ ： " (no upper limit) or "%d～%d ： ", then every pressed key's
// label, joined by the judge type's joiner ("+", "･", "/"), with one trailing blank.
void FormatKeyCondLine(std::string& text, int index, cEdKeyCond* keyCond);

// The note under the trigger combo: which commands a flow of this trigger may run (" " when all).
const char* FlowTriggerNote(int trigger);

// Only a flow that runs always (常時) belongs to a group; any other trigger shows "-".
bool TriggerAllowsGroup(int trigger);
