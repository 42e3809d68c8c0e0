// The largest stage of the play bench's rows beside a pile (PileBench.cpp, CombinationSweep.cpp):
// the hero on a floor at the left of the first screen, turrets over him, and a pile placed off the
// first screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/Chara.h"
#include "model/Command.h"
#include "model/Flow.h"
#include "model/Shot.h"

class cStageScene;

namespace bench {

class cPlayBench;

// The stage's side in cells.
constexpr int kPileStageSize = 512;

// A command of movement kind `kind` with `params` (those not given 0) and `shot`, when given, as
// its detail.
cEdCommand Command(int kind, std::vector<int32_t> params, const cEdShot* shot = nullptr);

// The common palette's character `entry`, carrying no item and without clones.
cEdChara PaletteChara(int entry);

// `chara` placed at cell (x, y).
cEdChara At(cEdChara chara, int x, int y);

// Ten harmless shots all round the firer (the burst), of its faction, speed 20, living 1 s, along
// `trajectory` from their start to their end, aiming at or homing on the nearest of `faction`
// where the trajectory names the nearest.
cEdShot HarmlessBurst(int trajectory, int faction);

// Two "常時" flows that turn stage variable `index` between 0 and 1 every frame: one sets it to 1
// while it is 0, the other to 0 while it is 1 (a flow is examined once a frame, before either
// runs).
std::vector<cEdFlow> FlipFlows(int index);

// g_Stage made the largest stage (512 x 512) at 10 logic sub-steps, without a time limit, a scroll
// or the "画面外ではダメージを受けない" setting, nothing vanishing off the screen, its stage
// palettes empty and nothing placed but the hero's floor: four ground blocks on row 8.
void ClearPileStage();

// `count` flying turrets of faction 1 over the hero (columns 4 to 18, rows 3 and 4), the `n`th with
// the flows `flows(n)`, then the hero at (2, 7).
void PlaceTurretsAndHero(int count, const std::function<std::vector<cEdFlow>(int n)>& flows);

// Calls place(x, y) for the cells of a pile of `count`, in order: every cell off the first screen
// and its margin from the top row down, then the far column again and again.
void PlacePile(size_t count, const std::function<void(int x, int y)>& place);

// Plays the stage g_Stage holds in a scene set up as the bench's scenes are, no key held and no
// hash taken between frames: `run` drives the frames (play.Step), and each frame calls `frame`
// with the scene and the time of its Run in ms, after the frame's requests are cleared.
void PlayPileStage(cPlayBench& play, const std::function<void(cStageScene& scene, double ms)>& frame,
                   const std::function<void()>& run);

}  // namespace bench
