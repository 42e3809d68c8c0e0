// The play bench's sweep of what a maker can combine, beside piles of 0 and 100 000
// (CombinationSweep.cpp).
#pragma once

#include "bench/FlowCommandBench.h"

namespace bench {

class cPlayBench;

// Each combination of settings on the largest stage beside a pile of 0 and one of 100 000, `frames`
// frames (at most 10) after a warm-up: a row of what the frame's passes visited against what was
// awake, acting, on the screen or an answer, and the frame's time; then the rows over their goals
// and the worst row. `rows`, when not empty, runs only the combinations whose names hold one of
// its texts (separated by `|`).
void MeasureCombinations(cPlayBench& play, int frames, const std::string& rows, const GoalSink& goal);

}  // namespace bench
