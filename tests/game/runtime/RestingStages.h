// The pieces the tests of the resting characters build their stages of, in g_Stage: the ground
// and the hero, piles of the sample's characters and items, turrets that fire, summon, search,
// warp and operate on the status, block characters and giants.
#pragma once

#include <windows.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "PlayBench.h"
#include "RestingPlay.h"
#include "game/app/GameObjects.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "game/runtime/behaviour/StatusOperations.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/world/ScrollAxis.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Move.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "sample/SampleContent.h"

namespace test {

inline cEdChara Placed(int entry, int x, int y) {
  cEdChara chara = g_CommonPalette.m_vChara.at(static_cast<size_t>(entry));
  chara.m_sX = static_cast<int16_t>(x);
  chara.m_sY = static_cast<int16_t>(y);
  chara.m_nHeldItem = -1;
  return chara;
}

// A stage of `width` x `height` cells with ground on its last row, the hero at its left on the
// ground, nothing vanishing off the screen, hits guarding an enemy for a while.
inline void Ground(int width, int height = 15) {
  g_Stage.m_nWidth = width;
  g_Stage.m_nHeight = height;
  g_Stage.m_nHitLevel = 4;
  g_Stage.m_bTimeLimit = 0;
  g_Stage.m_nScrollModeX = g_Stage.m_nScrollModeY = 0;
  g_Stage.m_bNoDamageOffScreen = 0;
  // A hit leaves an enemy guarded for a while: its start counts the guard down.
  g_Stage.m_nEnemyDamageGuard = g_Stage.m_nEnemySameCharaGuard = 20;
  g_Stage.m_vBlock.clear();
  g_Stage.m_vChara.clear();
  g_Stage.m_vItem.clear();
  for (cEdStageVanish& vanish : g_Stage.m_Vanish) vanish.m_bLeft = vanish.m_bRight = vanish.m_bTop = vanish.m_bBottom = 0;
  for (int x = 0; x < width; ++x) {
    cEdBlock ground = g_CommonPalette.m_vBlock.at(sample::kBlockGround);
    ground.m_sX = static_cast<int16_t>(x);
    ground.m_sY = static_cast<int16_t>(height - 1);
    g_Stage.m_vBlock.push_back(ground);
  }
  g_Stage.m_vChara.push_back(Placed(sample::kCharaHero, 2, height - 2));
}

// The hero (the stage's first character) moved to cell (x, y).
inline void HeroAt(int x, int y) {
  g_Stage.m_vChara[0].m_sX = static_cast<int16_t>(x);
  g_Stage.m_vChara[0].m_sY = static_cast<int16_t>(y);
}

// Vanish setting `kind` (kVanishEnemy, ...) takes away what lies `margin` cells beyond the
// screen's side `side` (and what touches the world's edge).
enum Side { kLeftSide, kRightSide, kTopSide, kBottomSide };
inline void VanishBeyond(int kind, Side side, int margin) {
  cEdStageVanish& v = g_Stage.m_Vanish[static_cast<size_t>(kind)];
  (side == kLeftSide ? v.m_bLeft : side == kRightSide ? v.m_bRight : side == kTopSide ? v.m_bTop : v.m_bBottom) = 1;
  (side == kLeftSide     ? v.m_nLeftMargin
   : side == kRightSide  ? v.m_nRightMargin
   : side == kTopSide    ? v.m_nTopMargin
                         : v.m_nBottomMargin) = margin;
}

// The sample's kinds of character on every other column from `x0` to `x1`, five rows from `y0`,
// of faction `faction` (with `hp` HP, when given: they then outlive a hit), each changed by
// `change` when one is given.
inline void Pile(int x0, int x1, int faction, int hp = 0, int y0 = 9, const std::function<void(cEdChara&)>& change = {}) {
  const int kinds[] = {sample::kCharaWalker, sample::kCharaFlier, sample::kCharaTurret, sample::kCharaMover};
  int n = 0;
  for (int x = x0; x <= x1; x += 2) {
    for (int y = y0; y < y0 + 5; ++y) {
      cEdChara chara = Placed(kinds[n++ % 4], x, y);
      chara.m_cFaction = static_cast<char>(faction);
      if (hp) chara.m_nHP = hp;
      if (change) change(chara);
      g_Stage.m_vChara.push_back(chara);
    }
  }
}

// A pile member that stays where it is placed until it acts: in the air it does not fall.
inline void Hovering(cEdChara& chara) { chara.m_cFlying = kFlightPass; }

// A "常時" flow of a wait of `tenths` tenths of a second and then `command`.
inline cEdFlow AfterAWait(int tenths, const cEdCommand& command) {
  cEdCommand wait;
  wait.m_cTable = kTableMove;
  wait.m_cKind = kMoveWait;
  wait.m_sTime = static_cast<int16_t>(tenths);
  cEdFlow flow;
  flow.m_cTrigger = kTriggerAlways;
  flow.m_vCommand = {wait, command};
  return flow;
}

// The hero warps to stage cell (x, y) (ワープ, 目標座標で指定, a cell of the stage).
inline cEdCommand WarpTo(int x, int y) {
  cEdCommand warp;
  warp.m_cTable = kTableMove;
  warp.m_cKind = kMoveWarp;
  CreateMove(warp.m_pMove);
  warp.m_pMove->m_cSetupType = 2;
  warp.m_pMove->m_cTargetType = 1;
  warp.m_pMove->m_sTargetX = static_cast<int16_t>(x);
  warp.m_pMove->m_sTargetY = static_cast<int16_t>(y);
  return warp;
}

// The hero moved by `cells` cells up (ワープ, 目標座標で指定, by an offset): he falls back.
inline cEdCommand HopUp(int cells) {
  cEdCommand warp = WarpTo(0, -cells);
  warp.m_pMove->m_cTargetType = 0;
  return warp;
}

// A flow of "ステージ開始前" that runs `command` (in parallel, as such a flow runs its commands)
// before the stage starts, whether its character acts or not.
inline cEdFlow BeforeTheStage(cEdCommand command) {
  command.m_cParallel = 1;
  cEdFlow flow;
  flow.m_cTrigger = kTriggerBeforeStage;
  flow.m_vCommand = {command};
  return flow;
}

// ステータスの操作: stage variable `index` = `value`.
inline cEdCommand SetStageVariable(int index, int value) {
  cEdCommand set;
  set.m_cTable = kTableMove;
  set.m_cKind = kMoveStatus;
  set.m_vnParam = {1, 1, index, 0, 0, 0, 0, value};
  set.m_vnParam.resize(18, 0);
  return set;
}

// Flying turrets on three edges of the world (in the stage's margin, placed from the stage's
// edge cells with offsets: a character stands half a pixel off the world's left edge at best),
// off the screen and out of their range, that appear once stage variable 0 is 1: they come to
// rest touching the edge in the walk that lets them appear.
inline constexpr int kEdgeCharas = 30;
inline void OnTheWorldsEdges(int width, int height) {
  cEdCond appear;
  appear.m_cKind = kCondStageVar;
  appear.m_sNumber = 0;
  appear.m_nValue = 1;
  appear.m_cCompare = 0;
  cEdChara turret = g_CommonPalette.m_vChara.at(sample::kCharaTurret);
  Hovering(turret);
  const cHitBoxShape box = cNpcChara::HitBox(turret);
  const int worldRight = (width + 2 * kMarginCells) * 32 - 1, worldBottom = (height + 2 * kMarginCells) * 32 - 1;
  const auto edge = [&](int x, int y, int dx, int dy) {
    cEdChara chara = Placed(sample::kCharaTurret, x, y);
    chara.m_cFaction = 0;
    Hovering(chara);
    chara.m_sOffsetX = static_cast<int16_t>(dx);
    chara.m_sOffsetY = static_cast<int16_t>(dy);
    chara.m_vCond = {appear};
    chara.m_bOnceTrue = 1;
    g_Stage.m_vChara.push_back(chara);
  };
  const int top = -(kMarginCells * 32 + box.offsetY);
  const int bottom = worldBottom - ((height - 1 + kMarginCells) * 32 + box.offsetY + box.height - 1);
  // Its right edge half a pixel short of the world's width.
  const int right = worldRight - ((width - 1 + kMarginCells) * 32 + box.offsetX + box.width - 1);
  for (int i = 0; i < kEdgeCharas / 3; ++i) {
    edge(width - 1, 1 + i, right, 0);
    edge(4 + 2 * i, 0, 0, top);
    edge(4 + 2 * i, height - 1, 0, bottom);
  }
}

// The characters that touch an edge of the world.
inline int OnAnEdge() {
  int n = 0;
  for (const cNpcChara& c : StageObjects().m_Charas)
    if (c.m_dX <= 0 || c.m_dY <= 0 || c.m_dRight >= AxisX().m_nWorldSize - 1 || c.m_dBottom >= AxisY().m_nWorldSize - 1)
      ++n;
  return n;
}

// The sample's coins on every other column from `x0` to `x1`, rows 9 to 13, taken once or
// (`always`) each time the hero touches them anew; with `coinToss` each appears only while a
// random 0 or 1 equals common variable 0 (asked every sub-step, a draw from the play's generator).
inline void Coins(int x0, int x1, bool always = false, bool coinToss = false) {
  cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
  if (always) coin.m_cAcquire = kAcquireAlways;
  if (coinToss) coin.m_vCond = bench::CoinTossBlocks(1, 0, 0, 0).front().m_vCond;
  for (int x = x0; x <= x1; x += 2) {
    for (int y = 9; y <= 13; ++y) {
      coin.m_sX = static_cast<int16_t>(x);
      coin.m_sY = static_cast<int16_t>(y);
      g_Stage.m_vItem.push_back(coin);
    }
  }
}

// A character that acts wherever it stands ("全範囲").
inline cEdChara Everywhere(cEdChara chara) {
  chara.m_cActionRange = 3;
  return chara;
}

// A turret of the hero's faction at (x, y) that fires bursts of shots that hurt and live long
// enough to fly far off the screen.
inline cEdChara ShootingTurret(int x, int y) {
  cEdShot shot;
  shot.m_cCount = 24;
  shot.m_cFormation = 4;  // the burst, all round the turret
  shot.m_sSpeed = 60;
  shot.m_bUseLifetime = 1;
  shot.m_sLifetime = 30;
  shot.m_nPower = 1;
  shot.m_bFactionAsUser = 1;
  cEdChara turret = Everywhere(Placed(sample::kCharaTurret, x, y));
  turret.m_cFaction = 0;
  turret.m_cFlying = kFlightPass;
  turret.m_vFlow = {bench::RepeatedFiringFlow(kShotCommandKind, shot)};
  return turret;
}

// A walker of faction `faction` that acts wherever it stands and hurts what it touches (placed in
// a column the pile leaves free, it walks into the pile's characters either way).
inline cEdChara Intruder(int x, int faction) {
  cEdChara walker = Everywhere(Placed(sample::kCharaWalker, x, 13));
  walker.m_cFaction = static_cast<char>(faction);
  walker.m_nBodyPower = 1;
  walker.m_nHP = 1000;
  return walker;
}

// A block character of faction 1 at column `x` on the ground whose flow starts when a character
// rides it ("キャラに乗られている時"), and a walker that acts wherever it stands dropped onto it:
// the landing fires the flow of the block character, which stands off the screen, out of its
// range (found by the walker through the block characters' own index, not by a handle).
inline void RiddenBlockCharacter(int x) {
  cEdCommand wait;
  wait.m_cTable = kTableMove;
  wait.m_cKind = kMoveWait;
  wait.m_sTime = 10;
  cEdFlow ridden;
  ridden.m_cTrigger = kTriggerRiddenByChara;
  ridden.m_vCommand = {wait};
  cEdChara block = Placed(sample::kCharaTurret, x, 13);
  block.m_cFaction = 1;
  block.m_cBlock = 1;
  block.m_vFlow = {ridden};
  g_Stage.m_vChara.push_back(block);
  cEdChara walker = Everywhere(Placed(sample::kCharaWalker, x, 9));
  walker.m_cFaction = 1;
  g_Stage.m_vChara.push_back(walker);
}

// A turret at (x, 13) that summons a copy of itself (stage palette entry 1) onto its own place
// every 0.1 s: the copies double with each firing, all on the screen and acting, up to the bound
// on acting characters.
inline void SummonChain(int x) {
  cEdShot d;
  d.m_cCount = 1;
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_cSummonPalette = 1;
  d.m_sSummonIndex = 1;
  cEdChara turret = Placed(sample::kCharaTurret, x, 13);
  turret.m_vFlow = {bench::RepeatedFiringFlow(kMoveSummonChara, d)};
  g_Stage.m_vPaletteChara = {turret, turret};
  g_Stage.m_vChara.push_back(turret);
}

// A turret of the hero's faction at (x, 6), acting wherever it stands, that every 0.1 s summons
// `count` of stage palette entry 1 (a character with `kind` kMoveSummonChara, an item with
// kMoveSummonItem) 30 cells to its right, off the screen, with a life time of `tenths` tenths of
// a second ("使用時間").
inline cEdChara LifeTimeSummoner(int x, int kind, int count, int tenths) {
  cEdShot d;
  d.m_cCount = static_cast<char>(count);
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_sOffsetX = 30 * 32;
  d.m_bMirrorX = 0;
  d.m_cSummonPalette = 1;
  d.m_sSummonIndex = 1;
  d.m_bUseRange = 1;
  d.m_sRange = static_cast<int16_t>(tenths);
  cEdChara turret = Everywhere(Placed(sample::kCharaTurret, x, 6));
  turret.m_cFaction = 0;
  turret.m_cFlying = kFlightPass;
  turret.m_vFlow = {bench::RepeatedFiringFlow(kind, d)};
  return turret;
}

// A turret of the hero's faction at (x, y) that acts wherever it stands and runs `commands` every
// frame.
inline cEdChara Running(int x, int y, std::vector<cEdCommand> commands) {
  cEdChara turret = Everywhere(Placed(sample::kCharaTurret, x, y));
  turret.m_cFaction = 0;
  turret.m_cFlying = kFlightPass;
  turret.m_vFlow = {bench::AlwaysFlow(std::move(commands))};
  return turret;
}

// A turret at (x, 6) that summons a brick every frame 20 cells to its right and 4 down (into
// the pile's row 10), the summon undone when an enemy stands there with `failIfEnemy`.
inline cEdChara BlockSummoner(int x, bool failIfEnemy) {
  cEdShot d;
  d.m_cCount = 1;
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_sOffsetX = 20 * 32;
  d.m_sOffsetY = 4 * 32;
  d.m_bMirrorX = 0;
  d.m_cBlockSummonType = 0;  // summon
  d.m_bFailIfEnemy = failIfEnemy ? 1 : 0;
  d.m_cSummonPalette = 0;
  d.m_sSummonIndex = sample::kBlockBrick;
  cEdCommand summon = bench::MoveCommand(kMoveSummonBlock);
  summon.m_pShot = std::make_shared<cEdShot>(d);
  return Running(x, 6, {summon});
}

// "ターゲットの設定": the nearest character of `faction` (of every faction with `all`), in `range`
// (0 the ones on the screen first, 1 all, 2 the screen only), itself left out.
inline cEdCommand NearestTarget(int faction, int all, int range) {
  return bench::MoveCommand(kMoveSetTarget, {2, faction, all, range, 1});
}

// "ターゲットの設定" of a faction nobody is of: the target is none from then on.
inline constexpr int kFactionOfNobody = 7;

// "ターゲットの設定": the first character of `faction` (of every faction with `all`) whose
// character ID is `id`, itself left out.
inline cEdCommand TargetById(int faction, int all, int id) {
  return bench::MoveCommand(kMoveSetTarget, {3, faction, all, 0, 1, 0, 0, 0, 1, id});
}

// A condition that the character's target is there (ステータス条件2 of the target: "飛行" not 99),
// which reads the target each time it is asked.
inline cEdCond TargetIsThere() {
  cEdCond cond;
  cond.m_cKind = kCondState;
  cond.m_cSubject = 1;
  cond.m_cIndex = 3;
  cond.m_cCompare = 1;
  cond.m_sNumber = 99;
  return cond;
}

// A flying turret of faction 0 that acts wherever it stands, takes the first character of ID 7
// as its target every frame, and appears while its target is there or stage variable 0 is 0: its
// appearance asks for its target first in every walk.
inline cEdChara TargetReader(int x, int y) {
  cEdChara reader = Running(x, y, {TargetById(0, 1, 7)});
  reader.m_vCond = {TargetIsThere(), bench::VariableEquals(0, 0)};
  reader.m_cJudge = kJudgeAny;
  return reader;
}

// A turret of the hero's faction at (x, y) that acts wherever it stands and, after `tenths`
// tenths of a second, summons stage palette entry `entry` once onto its own place.
inline cEdChara SummonsOnceAfter(int x, int y, int tenths, int entry) {
  cEdShot d;
  d.m_cCount = 1;
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_cSummonPalette = 1;
  d.m_sSummonIndex = static_cast<int16_t>(entry);
  cEdCommand summon = bench::MoveCommand(kMoveSummonChara);
  summon.m_pShot = std::make_shared<cEdShot>(d);
  cEdCommand stay = bench::MoveCommand(kMoveWait);
  stay.m_sTime = 9999;
  cEdChara turret = Running(x, y, {});
  turret.m_vFlow = {AfterAWait(tenths, summon)};
  turret.m_vFlow[0].m_vCommand.push_back(stay);
  return turret;
}

// "ステータスの操作": the system's score raised by `points`.
inline cEdCommand RaiseScore(int points) {
  return bench::MoveCommand(kMoveStatus, {0, 0, 0, 2, kSysFieldScore, kStatusOpAdd, 0, points});
}

// "ステータスの操作": character variable `index` of `subject` (0 itself, 1 its target) raised by
// `value` (set to it with `set`).
inline cEdCommand ChangeCharaVariable(int subject, int index, int value, bool set = false) {
  return bench::MoveCommand(kMoveStatus,
                            {0, 0, index, subject, kFieldCharaVar, set ? kStatusOpSet : kStatusOpAdd, 0, value});
}

// Giants of factions 1 and 2 in a checkerboard off the screen, their bodies over their
// neighbours', whose contact changes nothing (no body power or impact, no flow); the ones from
// column `changing` on changed by `change`.
inline void Giants(int changing = INT_MAX, const std::function<void(cEdChara&)>& change = {}) {
  int n = 0;
  Pile(30, 80, 1, 0, 4, [&n, changing, &change](cEdChara& c) {
    Hovering(c);
    c.m_cGiant = 3;
    c.m_cFaction = static_cast<char>(1 + n++ % 2);
    c.m_nBodyPower = 0;
    c.m_cBodyImpact = 0;
    c.m_vFlow.clear();
    if (c.m_sX >= changing && change) change(c);
  });
}

// Giants of factions 1 and 2 in a checkerboard on columns `x0` to `x1`, their bodies over their
// neighbours', whose bodies hurt with a power of 1 (or push with an impact of 2 alone), with HP
// enough to outlive the hits (with `oneSided` only faction 2's bodies hurt), one in `touching`
// (none for 0) with a flow that the touch of a character starts: after a hit each of a pair is
// guarded against the one that hit it (Ground), and the
// contact of a pair without that flow changes nothing until a guard ends. The guard against
// everything after a hit is half the guard against the one that hit (the stage's setting), so
// that a character hit twice in a sub-step is guarded against the second one for less time than
// the second one is against it.
inline void HurtingGiants(int x0, int x1, bool impact, int touching, bool oneSided = false) {
  g_Stage.m_nEnemyDamageGuard = g_Stage.m_nEnemySameCharaGuard / 2;
  int n = 0;
  Pile(x0, x1, 1, 1000, 4, [&n, impact, touching, oneSided](cEdChara& c) {
    Hovering(c);
    c.m_cGiant = 3;
    c.m_cFaction = static_cast<char>(1 + n % 2);
    const bool hurts = !oneSided || c.m_cFaction == 2;
    c.m_nBodyPower = impact || !hurts ? 0 : 1;
    c.m_cBodyImpact = static_cast<char>(impact && hurts ? 2 : 0);
    c.m_vFlow.clear();
    if (touching > 0 && n % touching == 0) c.m_vFlow = {WhenTouchingACharacter()};
    ++n;
  });
}

// Walkers of faction `faction` without flows on every other column from `x0` to `x1` that act
// wherever they stand ("全範囲"): on the ground (settling: falling within their pixel, a landing
// in every few sub-steps) and, above each, three flying still in the air on rows 11, 9 and 7
// (each sub-step leaves them as they are).
inline void StandingWalkers(int x0, int x1, int faction) {
  for (int x = x0; x <= x1; x += 2) {
    for (const int y : {13, 11, 9, 7}) {
      cEdChara walker = Everywhere(Placed(sample::kCharaWalker, x, y));
      walker.m_cFaction = static_cast<char>(faction);
      walker.m_vFlow.clear();
      if (y != 13) Hovering(walker);
      g_Stage.m_vChara.push_back(walker);
    }
  }
}

// A turret at (x, 6), acting wherever it stands, that every `tenths` tenths switches the ground
// cell `dx` cells to its right ("ブロック召喚", the switch: erased where it holds a block, else
// summoned again), or the cell `dy` rows down from its own.
inline cEdChara GroundSwitcher(int x, int dx, int tenths, int dy = 8) {
  cEdShot d;
  d.m_cCount = 1;
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_sOffsetX = static_cast<int16_t>(dx * 32);
  d.m_sOffsetY = static_cast<int16_t>(dy * 32);  // 8: the ground's row, 14
  d.m_bMirrorX = 0;
  d.m_cBlockSummonType = 2;  // the switch
  d.m_cSummonPalette = 0;
  d.m_sSummonIndex = sample::kBlockGround;
  cEdCommand summon = bench::MoveCommand(kMoveSummonBlock);
  summon.m_pShot = std::make_shared<cEdShot>(d);
  cEdChara turret = Running(x, 6, {});
  turret.m_vFlow = {AfterAWait(tenths, summon)};
  return turret;
}

// A block character of faction 1 at column `x` on row 10 that acts wherever it stands and goes
// back and forth (the sample's mover), over the heads of walkers flying still there.
inline cEdChara MovingBlockCharacter(int x) {
  cEdChara mover = Everywhere(Placed(sample::kCharaMover, x, 10));
  mover.m_cFaction = 1;
  mover.m_cBlock = 1;
  return mover;
}

// A pile member that neither hurts nor is hurt by a body it touches.
inline void Harmless(cEdChara& chara) {
  Hovering(chara);
  chara.m_nBodyPower = 0;
  chara.m_cBodyImpact = 0;
}

}  // namespace test
