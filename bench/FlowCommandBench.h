// The play bench's sweep of the commands: every kind of flow command and of item command run
// every frame by thirty characters, and the summon chain on the largest stage (FlowCommandBench.cpp).
#pragma once

#include <functional>
#include <string>

namespace bench {

class cPlayBench;

// Where a figure with a goal goes (the bench's table of goals): its name, the figure, the goal.
using GoalSink = std::function<void(const std::string& figure, double value, double goal)>;

// The memory the process has committed, MB.
double CommittedMB();

// Each kind in turn on a stage of its own, `frames` frames after a warm-up: a row of the mean and
// worst frame (from one frame's start to the next, the present included) and the memory the
// process holds at the start, the middle and the end; then the goals of every row.
void MeasureCommandKinds(cPlayBench& play, int frames, const GoalSink& goal);

// The summon chain of two characters on the largest stage: thirty turrets whose "常時" flow
// summons the other kind, whose flow summons the first; the frames as the characters grow to the
// stage's bound and `frames` frames at it.
void MeasureSummonChain(cPlayBench& play, int frames, const GoalSink& goal);

}  // namespace bench
