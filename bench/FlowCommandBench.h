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

// A storm of shots: thirty turrets beside the hero, each with a "常時" flow of one shot command
// that fires ten shots aimed at him (speed 40, a spread of 10 degrees each, power 1, the spark as
// the hit effect) every frame, 300 shots a frame; the hero's HP 999 999, the shots that miss him
// vanishing off the screen. `frames` frames (at most 600) after a warm-up: the frame's mean, p95
// and worst, the shots alive, the memory at the start, the middle and the end, the play's hash at
// the end, and the last frame drawn again as it stands (the drawing alone). Then the crossfire:
// the same with every second turret of faction 2, whose shots vanish on a shot's touch
// ("ショットに当たると消滅"), and the turrets not hit by shots, at most 120 frames.
void MeasureShotStorm(cPlayBench& play, int frames, const GoalSink& goal);

}  // namespace bench
