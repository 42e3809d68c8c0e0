// The one-line texts of commands in the editor's command lists.
//
// A line reads: time part, " ◆ ", the kind's name, " ◆", then the kind's details, e.g.
// "P-30 ◆ ウエイト ◆". One renderer per kind appends the line of a command to a text; it reads the
// command and the project's tables (labels, databases, palettes, variable names) and changes
// nothing. Drawing a list line never fails: an index outside its table or list gives an empty
// name, a parameter the command does not hold reads 0, and texts of any length are kept whole,
// on one line (a message's line breaks and other control characters show as blanks).
#pragma once

#include <cstdarg>
#include <string>

#include "foundation/Text.h"
#include "model/Command.h"
#include "model/CommandVocabulary.h"

// Appends the line of `command` to `out`; never clears `out`.
using CommandLineRenderer = void (*)(std::string& out, const cEdCommand& command);

// The renderers of the character behaviour page, by MoveCommandKind (entry 0 empty).
extern const CommandLineRenderer MoveCommandRenderers[kMoveKindCount];
// The renderers of an item's effect commands, by FlowCommandKind: entry 0 empty, entry 1 the
// flow change, entries 2-21 the renderers of movement kinds 17-36.
extern const CommandLineRenderer FlowCommandRenderers[kFlowKindCount];

// The text a list shows for `command`: `out` is emptied, then the renderer of the command's kind
// in `renderers` (a table of `count` entries) appends the line. A kind without a renderer
// leaves the text empty.
void CommandListText(std::string& out, const cEdCommand& command, const CommandLineRenderer* renderers, int count);
template <int N>
void CommandListText(std::string& out, const cEdCommand& command, const CommandLineRenderer (&renderers)[N]) {
  CommandListText(out, command, renderers, N);
}

// Building blocks of the renderers.

// "P-%d" when the command runs in parallel (flag 1), else "%d"; the value taken as 16-bit signed.
void AppendTimeText(std::string& out, const cEdCommand& command, int value);
// The formatted text, preceded by "P-" when the command runs in parallel.
void AppendParallelText(std::string& out, const cEdCommand& command, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// " ◆".
void AppendSeparator(std::string& out);
// " ◆", then a blank and the kind's name from the command's own kind table.
void AppendKindName(std::string& out, const cEdCommand& command);

// Estimated seconds of a straight-type move given by speed and distance: the distance in dots
// (distance x 16 for half blocks, unit 0; the distance itself for dots, unit 1) over speed / 10,
// divided by 6. 0.0 when the speed is 0.
double EstimateMoveTime(int speed, int distance, int unit);
// Estimated seconds of a circle move given by its angle step: (end - start) / speed x 10 / 6;
// negative when the end angle is below the start. 0.0 when the speed is 0.
double EstimateCircleTime(int endAngle, int startAngle, int speed);

