/*
 * Builds a stage in g_Stage and plays it with a timer round each frame. ClearPileStage has to come
 * first, since it empties the lists that PlaceTurretsAndHero appends to, and PlacePile leaves the
 * placing itself to its callback. PlayPileStage comes last, once the stage is filled. The small
 * builders return records by value, so changing one leaves the common palette as it was.
 */
#include "bench/PileStage.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "PlayBench.h"
#include "bench/BenchWindow.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StageObject.h"
#include "game/runtime/scene/StageScene.h"
#include "model/CommandVocabulary.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "sample/SampleContent.h"

namespace bench {

cEdCommand Command(int kind, std::vector<int32_t> params, const cEdShot* shot) {
  cEdCommand command = MoveCommand(kind, std::move(params));
  // The command gets its own copy, so the caller's shot may be a local or be changed afterwards.
  if (shot) command.m_pShot = std::make_shared<cEdShot>(*shot);
  return command;
}

cEdChara PaletteChara(int entry) {
  // at() throws for an entry outside the palette, a negative one included, as the cast makes it
  // huge.
  cEdChara chara = g_CommonPalette.m_vChara.at(static_cast<size_t>(entry));
  chara.m_nHeldItem = -1;
  chara.m_cCloneCount = 0;
  return chara;
}

cEdChara At(cEdChara chara, int x, int y) {
  chara.m_sX = static_cast<int16_t>(x);
  chara.m_sY = static_cast<int16_t>(y);
  return chara;
}

// With faction 2, kTrajAimNearest gets the parameters 0, 2, 2 and any other trajectory 0, 999, 2.
cEdShot HarmlessBurst(int trajectory, int faction) {
  cEdShot shot;
  shot.m_cCount = 10;
  shot.m_cFormation = 4;  // the burst, all round the firer
  shot.m_sGraphic = sample::kShotEnemy;
  shot.m_sSpeed = 20;
  shot.m_cSize = 1;
  shot.m_bUseLifetime = 1;
  shot.m_sLifetime = 10;  // 1 s
  shot.m_bFactionAsUser = 1;
  shot.m_cTrajectory = static_cast<char>(trajectory);
  shot.m_sTrajectoryParam[0] = 0;  // from the start
  // The faction an aim at the nearest reads, or the end of a homing: the end of the shot's life.
  shot.m_sTrajectoryParam[1] = static_cast<int16_t>(trajectory == kTrajAimNearest ? faction : 999);
  shot.m_sTrajectoryParam[2] = static_cast<int16_t>(faction);  // the faction of a homing on the nearest
  shot.m_nPower = 0;
  return shot;
}

std::vector<cEdFlow> FlipFlows(int index) {
  std::vector<cEdFlow> flows;
  for (const int from : {0, 1}) {
    // ステータスの操作: stage variable `index` = 1 - from.
    cEdFlow flow = AlwaysFlow({Command(kMoveStatus, {1, 1, index, 0, 0, 0, 0, 1 - from})});
    flow.m_vCond = {VariableEquals(index, from)};
    flows.push_back(flow);
  }
  return flows;
}

void ClearPileStage() {
  g_Stage.m_nWidth = g_Stage.m_nHeight = kPileStageSize;
  g_Stage.m_nHitLevel = 10;
  g_Stage.m_bTimeLimit = 0;
  g_Stage.m_nScrollModeX = g_Stage.m_nScrollModeY = 0;
  g_Stage.m_bNoDamageOffScreen = 0;
  for (cEdStageVanish& vanish : g_Stage.m_Vanish) vanish.m_bLeft = vanish.m_bRight = vanish.m_bTop = vanish.m_bBottom = 0;
  g_Stage.m_vBlock.clear();
  g_Stage.m_vChara.clear();
  g_Stage.m_vItem.clear();
  g_Stage.m_vPaletteChara.clear();
  g_Stage.m_vPaletteItem.clear();
  for (int x = 0; x < 4; ++x) {
    cEdBlock ground = g_CommonPalette.m_vBlock.at(sample::kBlockGround);
    ground.m_sX = static_cast<int16_t>(x);
    ground.m_sY = 8;
    g_Stage.m_vBlock.push_back(ground);
  }
}

void PlaceTurretsAndHero(int count, const std::function<std::vector<cEdFlow>(int n)>& flows) {
  for (int n = 0; n < count; ++n) {
    // Fifteen to a row: n = 17 stands at column 6, row 4. A count above 30 goes on into row 5 and
    // below.
    cEdChara turret = At(PaletteChara(sample::kCharaTurret), 4 + n % 15, 3 + n / 15);
    turret.m_cFlying = kFlightPass;
    turret.m_cFaction = 1;
    turret.m_vFlow = flows(n);
    g_Stage.m_vChara.push_back(turret);
  }
  g_Stage.m_vChara.push_back(At(PaletteChara(sample::kCharaHero), 2, 7));
}

void PlacePile(size_t count, const std::function<void(int x, int y)>& place) {
  size_t placed = 0;
  for (int y = 0; y < kPileStageSize && placed < count; ++y)
    for (int x = 0; x < kPileStageSize && placed < count; ++x)
      if (x >= 32 || y >= 24) {
        place(x, y);
        ++placed;
      }
  // Only a larger count gets here: 261 378 puts two more on (511, 0) and (511, 1), on top of those
  // already there.
  for (int y = 0; placed < count; y = (y + 1) % kPileStageSize, ++placed) place(kPileStageSize - 1, y);
}

void PlayPileStage(cPlayBench& play, const std::function<void(cStageScene& scene, double ms)>& frame,
                   const std::function<void()>& run) {
  cStageScene scene;
  g_pStageScene = &scene;
  if (!PrepareBenchScene(scene)) printf("the per-stage surfaces could not be loaded\n");
  scene.SetStage(0, 1);
  scene.m_nState = kStagePlay;
  play.Keys().Clear();
  play.KeepHashes(false);
  play.SetFrame([&] {
    const double start = Now();
    scene.Run();
    // Taken before the requests are cleared and `frame` runs, so neither counts in the time.
    const double ms = Now() - start;
    play.Requests().Clear();
    frame(scene, ms);
  });
  run();
  play.KeepHashes(true);
  // The frame function refers to this call's scene and `frame`, so it must be dropped before they
  // go; the same holds for g_pStageScene.
  play.SetFrame(nullptr);
  g_pStageScene = nullptr;
}

}  // namespace bench
