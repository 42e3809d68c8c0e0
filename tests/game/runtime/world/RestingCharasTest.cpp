// The characters that rest: the walks of a sub-step pass over them, and what reaches one of them
// (a shot, a character of another faction, the screen, a vanish line) wakes it in time, so that a
// play with resting characters is the play of a walk of every character, frame by frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "RestingPlay.h"
#include "RestingStages.h"
#include "SampleBench.h"
#include "StageSetupFixture.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/behaviour/Expression.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/behaviour/MoveCommands.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/world/RestingCharas.h"
#include "game/runtime/world/RestingHolders.h"
#include "game/runtime/world/ScreenLines.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/scene/StageScene.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "game/runtime/behaviour/StatusOperations.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Move.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "sample/SampleContent.h"


namespace {

using bench::cKeyStep;
using test::CharaVariableIs;
using test::cRestingPlay;
using test::cWoken;
using test::ScrollModeXIs;
using test::StatusIs;
using test::WhenTouchingACharacter;
using namespace test;


const std::vector<int> kRight = {VK_RIGHT}, kLeft = {VK_LEFT}, kStill = {};

// Resting characters left the stage.
bool LeftBehind(const cWoken& w) { return w.left > 0; }

// A stage 90 cells wide and `height` tall for the hero to run right past a pile of his faction
// from row `row`, each changed by `change`, with the left line of vanish setting `kind`.
std::function<void()> PastAPile(int height, int row, int kind, std::function<void(cEdChara&)> change) {
  return [=] {
    Ground(90, height);
    Pile(12, 44, 0, 0, row, change);
    VanishBeyond(kind, kLeftSide, 1);
  };
}


// A stage where a turret summons harmless walkers of the hero's faction with the flows `flows`,
// 50 every 0.1 s, onto a resting pile of faction 1 off the screen.
std::function<void()> SummonsOntoAPile(std::vector<cEdFlow> flows) {
  return [flows] {
    Ground(100);
    Pile(40, 60, 1, 0, 9, Harmless);
    cEdChara summoned = Placed(sample::kCharaWalker, 0, 0);
    Harmless(summoned);
    summoned.m_cFaction = 0;
    summoned.m_vFlow = flows;
    g_Stage.m_vPaletteChara = {summoned, summoned};
    cEdChara summoner = LifeTimeSummoner(10, kMoveSummonChara, 50, 0);
    cEdShot& detail = *summoner.m_vFlow[0].m_vCommand[0].m_pShot;
    detail.m_bUseRange = 0;
    detail.m_sOffsetY = 3 * 32;
    g_Stage.m_vChara.push_back(summoner);
  };
}

struct cRestCase {
  const char* name;
  std::function<void()> make;
  std::vector<int> held;  // the keys held
  int frames;
  // What must have become of resting characters.
  std::function<bool(const cWoken&)> happened;
};

// A stage with resting characters plays as it plays with every character walked: the same state
// in every frame, whatever reaches them.
TEST(RestingCharasTest, APlayWithRestingCharactersIsThePlayOfAWalkOfEveryCharacter) {
  cRestingPlay play;
  ASSERT_TRUE(play.Open()) << play.Play().Failure();
  const cRestCase cases[] = {
      {"the screen scrolls over a pile",
       [] {
         Ground(90);
         Pile(24, 84, 1);
       },
       kRight, 420,
       [](const cWoken& w) { return w.cameIntoPlay > 0; }},
      {"shots fly into a pile off the screen",
       [] {
         Ground(70);
         Pile(30, 60, 1, 5);
         g_Stage.m_vChara.push_back(ShootingTurret(18, 6));
       },
       kStill, 240, [](const cWoken& w) { return w.hurt > 0; }},
      {"a character of a later faction walks into a pile",
       [] {
         Ground(70);
         Pile(34, 56, 1, 5);
         g_Stage.m_vChara.push_back(Intruder(45, 2));
       },
       kStill, 300, [](const cWoken& w) { return w.hurt > 0; }},
      {"a character of an earlier faction walks into a pile",
       [] {
         Ground(70);
         Pile(34, 56, 3, 5);
         g_Stage.m_vChara.push_back(Intruder(45, 2));
       },
       kStill, 300, [](const cWoken& w) { return w.hurt > 0; }},
      {"a pile left behind beyond the left vanish line",
       [] {
         Ground(90);
         Pile(24, 84, 0);  // of the hero's faction: the hero runs through it unharmed
         VanishBeyond(kVanishEnemy, kLeftSide, 1);
       },
       kRight, 420, LeftBehind},
      {"a pile left behind beyond the right vanish line",
       [] {
         Ground(90);
         HeroAt(87, 13);
         Pile(46, 84, 0, 0, 4, Hovering);
         VanishBeyond(kVanishEnemy, kRightSide, 1);
       },
       kLeft, 420, LeftBehind},
      {"the hero falls down a stage taller than the screen, a pile left beyond the top vanish line",
       [] {
         Ground(40, 60);
         HeroAt(2, 1);
         Pile(6, 36, 0, 0, 2, Hovering);
         VanishBeyond(kVanishEnemy, kTopSide, 1);
       },
       kStill, 240, LeftBehind},
      {"the hero warps up a stage taller than the screen, a pile left beyond the bottom vanish line",
       [] {
         Ground(50, 60);
         Pile(6, 46, 0, 0, 52, Hovering);
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(10, WarpTo(2, 1)));
         VanishBeyond(kVanishEnemy, kBottomSide, 1);
       },
       kStill, 120, LeftBehind},
      {"block characters left behind beyond their left vanish line",
       PastAPile(15, 3, kVanishEnemyBlock,
                 [](cEdChara& c) {
                   Hovering(c);
                   c.m_cBlock = 1;
                 }),
       kRight, 360, LeftBehind},
      {"characters in range by their X alone left behind beyond the left vanish line",
       PastAPile(15, 9, kVanishEnemy, [](cEdChara& c) { c.m_cActionRange = 1; }), kRight, 360, LeftBehind},
      {"characters in range by their Y alone, high over the screen, left behind beyond the left vanish line",
       PastAPile(45, 2, kVanishEnemy,
                 [](cEdChara& c) {
                   Hovering(c);
                   c.m_cActionRange = 2;
                 }),
       kRight, 360, LeftBehind},
      {"characters come to rest on the world's edges",
       [] {
         Ground(40);
         Pile(26, 36, 0);
         OnTheWorldsEdges(40, 15);
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(3, SetStageVariable(0, 1)));
         VanishBeyond(kVanishEnemy, kTopSide, 99);  // a line that takes none away: the edges alone do
       },
       kStill, 60,
       [](const cWoken&) {
         return OnAnEdge() == 0 && StageObjects().CharasAlive() == g_Stage.m_vChara.size() - 1 - kEdgeCharas;
       }},
      {"a character lands on a resting block character",
       [] {
         Ground(70);
         Pile(24, 34, 1);
         Pile(56, 66, 1);
         RiddenBlockCharacter(45);
       },
       kStill, 120, [](const cWoken& w) { return w.stirred > 0; }},
      // The nearest of faction 1 rests far beyond a pile of faction 2, and the last turret makes
      // the one it finds vanish ("ステータスの操作2" of the target: 消滅), so the next search
      // finds another.
      {"turrets search for the nearest of a pile every frame",
       [] {
         Ground(90);
         Pile(24, 44, 2);
         Pile(64, 84, 1);
         g_Stage.m_vChara.push_back(Running(4, 6, {NearestTarget(1, 0, 0)}));
         g_Stage.m_vChara.push_back(Running(8, 6, {NearestTarget(1, 0, 1)}));
         g_Stage.m_vChara.push_back(Running(12, 6, {NearestTarget(0, 1, 1)}));
         g_Stage.m_vChara.push_back(Running(16, 6, {NearestTarget(1, 0, 1), bench::MoveCommand(kMoveStatus2, {1, 0, 0})}));
       },
       kRight, 240, [](const cWoken& w) { return w.left > 0; }},
      // The first of ID 3 rests in the pile of faction 1, and the last turret makes the one it
      // finds vanish, so the next search finds another; nobody has ID 99.
      {"turrets search for the first of a character ID every frame",
       [] {
         Ground(90);
         Pile(24, 44, 2);
         Pile(64, 84, 1, 0, 9, [](cEdChara& c) { c.m_cCharaId = 3; });
         g_Stage.m_vChara.push_back(Running(4, 6, {TargetById(1, 0, 3)}));
         g_Stage.m_vChara.push_back(Running(8, 6, {TargetById(0, 1, 99)}));
         g_Stage.m_vChara.push_back(Running(12, 6, {TargetById(0, 1, 3), bench::MoveCommand(kMoveStatus2, {1, 0, 0})}));
       },
       kStill, 120, [](const cWoken& w) { return w.left > 0; }},
      {"shots home on the nearest of a pile",
       [] {
         Ground(70);
         Pile(30, 60, 1, 5);
         cEdChara turret = ShootingTurret(18, 6);
         cEdShot& shot = *turret.m_vFlow[0].m_vCommand[0].m_pShot;
         shot.m_cTrajectory = static_cast<char>(kTrajHomeNearest);
         shot.m_sTrajectoryParam[1] = 999;  // homing for its whole life
         shot.m_sTrajectoryParam[2] = 1;    // on faction 1
         g_Stage.m_vChara.push_back(turret);
       },
       kStill, 240, [](const cWoken& w) { return w.hurt > 0; }},
      // The death sweep after a command took the HP of another character ("ステータスの
      //操作" of the target: its HP, field 1, set to 0).
      {"a command takes the HP of the nearest of a pile every frame",
       [] {
         Ground(70);
         Pile(30, 60, 1);
         g_Stage.m_vChara.push_back(
             Running(4, 6, {NearestTarget(1, 0, 1), bench::MoveCommand(kMoveStatus, {0, 0, 0, 1, 1, 0, 0, 0})}));
       },
       kStill, 240, [](const cWoken& w) { return w.left > 0; }},
      // A block summoned into a cell gives the characters in it their crush grace, or is undone
      // by one of them: the resting ones are found there.
      {"blocks are summoned into the cells of a resting pile",
       [] {
         Ground(70);
         Pile(24, 44, 1);
         g_Stage.m_vChara.push_back(BlockSummoner(14, false));
         g_Stage.m_vChara.push_back(BlockSummoner(16, true));
       },
       kStill, 60,
       [](const cWoken&) {
         const auto brick = [](int x, int y) {
           const int index = (x + kMarginCells) + ((y + kMarginCells) << g_pStageScene->m_ScrollX.m_nPitchShift);
           return StageObjects().m_BlockMap.Cell(index).Block().m_sGraphic != 0;
         };
         return brick(34, 10) && !brick(36, 10);
       }},
      // The items rest as the characters do: the hero runs through coins (taken once), coins
      // he touches anew each time, coins that appear on a coin toss and coins left behind
      // beyond the vanish line.
      {"the hero runs through piles of coins",
       [] {
         Ground(100);
         Pile(74, 96, 1);
         Coins(24, 36);
         Coins(38, 50, true);
         Coins(52, 64, false, true);
         cEdStageVanish& items = g_Stage.m_Vanish[kVanishItem];
         items.m_bLeft = 1;
         items.m_nLeftMargin = 2;
       },
       kRight, 420,
       [](const cWoken& w) { return w.mostItemsResting > 50 && w.fewestItems < 140 && StageObjects().ItemsAlive() < 100; }},
      // A character whose only pending change is a countdown rests, and is woken for the start
      // that ends it: summons with a life time off the screen, which run out resting; summoned
      // items likewise; a pile whose hits leave each one invincible for a while, hit again once
      // its guard ends; a pile that a walker of another faction walks through, each one immune
      // to the walker for longer than its guard.
      {"summons with a life time rest off the screen until it runs out",
       [] {
         Ground(90);
         cEdChara walker = Placed(sample::kCharaWalker, 0, 0);
         walker.m_cCloneCount = 9;
         g_Stage.m_vPaletteChara = {walker, walker};
         g_Stage.m_vChara.push_back(LifeTimeSummoner(10, kMoveSummonChara, 1, 20));
       },
       kStill, 240, [](const cWoken& w) { return w.mostLifeResting > 50 && w.left > 50; }},
      {"summoned items with a life time rest off the screen until it runs out",
       [] {
         Ground(90);
         Pile(40, 60, 1);
         const cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
         g_Stage.m_vPaletteItem = {coin, coin};
         g_Stage.m_vChara.push_back(LifeTimeSummoner(10, kMoveSummonItem, 10, 20));
       },
       kStill, 240, [](const cWoken& w) { return w.mostItemLifeResting > 50 && w.itemsRanOut > 50; }},
      {"a pile hit by shots rests invincible until its guard ends",
       [] {
         Ground(70);
         g_Stage.m_nEnemyDamageGuard = 4;
         Pile(30, 60, 1, 50);
         g_Stage.m_vChara.push_back(ShootingTurret(18, 6));
       },
       kStill, 240, [](const cWoken& w) { return w.mostInvincibleResting > 0 && w.hurt > 0; }},
      {"a walker of another faction walks through a pile that rests immune to it",
       [] {
         Ground(70);
         g_Stage.m_nEnemyDamageGuard = 1;
         g_Stage.m_nEnemySameCharaGuard = 30;
         Pile(34, 56, 1, 50);
         g_Stage.m_vChara.push_back(Intruder(45, 2));
       },
       kStill, 300, [](const cWoken& w) { return w.mostImmuneResting > 0 && w.hurt > 0; }},
      // The bound counts the characters that act, not the ones walked: with every character
      // kept awake the pile would count too, and the chain would stop short.
      {"a summon chain meets the acting bound beside a resting pile",
       [] {
         Ground(100);
         Pile(40, 96, 1);
         SummonChain(10);
       },
       kStill, 90,
       [](const cWoken&) {
         return StageObjects().AwakeSummoned() == kAwakeBound && StageObjects().CharasAlive() > kAwakeBound + 100;
       }},
      // Characters and items whose appearance reads only stage and common variables rest, each
      // list judged once a walk: the hero's flows set stage variable 1 every second and take it
      // back every 1.5 s, and the piles' conditions (all or any of them, some holding once) turn
      // with it.
      {"piles whose appearance reads a stage variable that the hero's flows turn",
       [] {
         Ground(90);
         Pile(24, 44, 1, 0, 9, [](cEdChara& c) { c.m_vCond = {bench::VariableEquals(1, 0)}; });
         Pile(46, 60, 1, 0, 9, [](cEdChara& c) {
           c.m_vCond = {bench::VariableEquals(1, 1), bench::VariableEquals(3, 5, true)};
           c.m_cJudge = kJudgeAny;
         });
         Pile(62, 84, 1, 0, 9, [](cEdChara& c) {
           c.m_vCond = {bench::VariableEquals(1, 1)};
           c.m_bOnceTrue = 1;
         });
         Coins(24, 50);
         for (size_t n = 0; n < g_Stage.m_vItem.size(); ++n) {
           g_Stage.m_vItem[n].m_vCond = {bench::VariableEquals(1, n % 2 ? 0 : 1)};
           g_Stage.m_vItem[n].m_bOnceTrue = n % 3 == 0 ? 1 : 0;
         }
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(10, SetStageVariable(1, 1)));
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(15, SetStageVariable(1, 0)));
       },
       kStill, 300, [](const cWoken& w) { return w.turned > 50 && w.mostItemsResting > 50; }},
      // A group's resting members act once one of them comes within its range: the hero runs
      // right onto the left pile, which the stage lists after the right one. Each member's flow
      // folds its character ID into stage variable 2 (S2 = S2 * 3 % 99991 + ID), so the members act in
      // list order or the play parts.
      {"a group resting off the screen joins a member the screen reaches",
       [] {
         Ground(90);
         int n = 0;
         const auto grouped = [&n](cEdChara& c) {
           c.m_bGroup = 1;
           c.m_sGroup = 3;
           c.m_cCharaId = static_cast<char>(1 + n++ % 90);
           cEdCommand fold = bench::MoveCommand(kMoveCode);
           fold.m_strText = "S2 = S2 * 3 % 99991 + my.cid";
           c.m_vFlow = {bench::AlwaysFlow({fold})};
         };
         Pile(60, 84, 1, 0, 9, grouped);
         Pile(20, 40, 1, 0, 9, grouped);
       },
       kRight, 240,
       [](const cWoken& w) { return w.stirred > 50 && w.cameIntoPlay > 0 && g_pStagePlay->m_vnStageVar.at(2) != 0; }},
      // A resting character woken during the appearance walk by another's appearance condition
      // that reads it as its target: it counts its life time in that start too. Summons of
      // character ID 7 with a life time of 2.0 s land off the screen; a reader placed before
      // them and one summoned after the first few read the first of them every walk.
      {"summons with a life time of 2.0 s read every walk by another's appearance conditions",
       [] {
         Ground(90);
         cEdChara target = Placed(sample::kCharaWalker, 0, 0);
         Hovering(target);
         target.m_cCharaId = 7;
         target.m_cFaction = 1;
         g_Stage.m_vPaletteChara = {target, target, TargetReader(0, 0)};
         Pile(50, 84, 2);
         g_Stage.m_vChara.push_back(TargetReader(6, 4));
         g_Stage.m_vChara.push_back(LifeTimeSummoner(10, kMoveSummonChara, 1, 20));
         g_Stage.m_vChara.push_back(SummonsOnceAfter(14, 4, 5, 2));
       },
       kStill, 240, [](const cWoken& w) { return w.mostLifeResting > 5 && w.left > 5 && w.stirred > 5; }},
      // Summoned items with a life time of 4.0 s on the hero's row off the screen: the screen
      // reaches them as he runs right, and he touches them (taken anew each time: they stay).
      {"summoned items with a life time reached by the screen and touched by the hero",
       [] {
         Ground(90);
         Pile(40, 84, 0, 0, 2, Hovering);
         cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
         coin.m_cAcquire = kAcquireAlways;
         g_Stage.m_vPaletteItem = {coin, coin};
         cEdChara summoner = LifeTimeSummoner(4, kMoveSummonItem, 3, 40);
         cEdShot& detail = *summoner.m_vFlow[0].m_vCommand[0].m_pShot;
         detail.m_sOffsetX = 20 * 32;
         detail.m_sOffsetY = 7 * 32;
         g_Stage.m_vChara.push_back(summoner);
       },
       kRight, 360, [](const cWoken& w) { return w.mostItemLifeResting > 20 && w.fewestItems > 0; }},
      // A summoned character that lands on the resting body of a character of another faction
      // list is met by the hit pass: it stays awake and counts against the bound on awake summons.
      {"summons land on a resting pile of another faction",
       SummonsOntoAPile({WhenTouchingACharacter()}),
       kStill, 180,
       [](const cWoken&) {
         return StageObjects().AwakeSummoned() == kAwakeBound &&
                StageObjects().CharasAlive() < g_Stage.m_vChara.size() + kAwakeBound + 100;
       }},
      // The same summons whose contact with the pile changes nothing (no flow of "キャラに当たった
      // 時", neither body hurts): the hit pass passes the pairs over, and they rest beyond the
      // bound on awake summons, up to the stage's cells.
      {"summons land on a resting pile of another faction, their contact changing nothing",
       SummonsOntoAPile({}),
       kStill, 180,
       [](const cWoken&) {
         return StageObjects().AwakeSummoned() < kAwakeBound &&
                StageObjects().CharasAlive() > g_Stage.m_vChara.size() + kAwakeBound + 100;
       }},
      // Giants of two factions overlapping off the screen, damage everywhere, whose contact
      // changes nothing: they rest touching. The ones from column 70 on have a contact that
      // changes something (a body that pushes without hurting, a flow of "キャラに当たった時"):
      // the hit pass meets them and the ones they touch. A flow keeps them awake; the ones pushed
      // are guarded against the body that pushed them, and the pair rests touching until the
      // guard ends.
      {"giants of two factions overlapping off the screen, their contact changing nothing",
       [] {
         Ground(90);
         Giants();
       },
       kStill, 60, [](const cWoken& w) { return w.mostResting + 10 > StageObjects().CharasAlive(); }},
      {"giants whose contact changes nothing beside giants whose bodies push without hurting",
       [] {
         Ground(90);
         Giants(70, [](cEdChara& c) { c.m_cBodyImpact = 2; });
       },
       kStill, 120,
       [](const cWoken& w) { return w.mostImmuneResting > 10 && w.mostResting + 10 > StageObjects().CharasAlive(); }},
      // Walkers acting wherever they stand off the screen, on the ground and flying above it:
      // each sub-step leaves the flying ones as they are, and they rest in their range. Turrets
      // switch the ground under one and the cell of a flying one (erased, summoned again), a block character
      // goes back and forth over others, and the hero warps among them: each wakes the still
      // ones it reaches, which are pushed or come on the screen, and rest again where they stand
      // still.
      {"walkers of 全範囲 standing still off the screen, the ground switched under them",
       [] {
         Ground(90);
         // The turrets before the walkers in list order: the one they wake acts after them.
         g_Stage.m_vChara.push_back(GroundSwitcher(4, 36 - 4, 7));
         g_Stage.m_vChara.push_back(GroundSwitcher(5, 50 - 5, 11, 5));
         StandingWalkers(30, 70, 1);
         g_Stage.m_vChara.push_back(MovingBlockCharacter(60));
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(20, WarpTo(24, 9)));
       },
       kStill, 180, [](const cWoken& w) { return w.mostResting > 15 && w.stirred > 10; }},
      // Giants of two factions whose bodies hurt: after a hit each of a pair is guarded against
      // the other, and the pair rests touching until the earlier of the guards ends; the guard
      // against everything ends first (HurtingGiants), and a character hit twice in the first
      // sub-step is hit again before the one that hit it second is.
      {"giants of two factions whose bodies hurt, resting guarded between their hits",
       [] {
         Ground(90);
         HurtingGiants(30, 80, false, 0);
       },
       kStill, 120, [](const cWoken& w) { return w.mostImmuneResting > 50 && w.hurt > 50; }},
      {"giants whose contact changes nothing beside giants with a flow of touching a character",
       [] {
         Ground(90);
         Giants(70, [](cEdChara& c) { c.m_vFlow = {WhenTouchingACharacter()}; });
       },
       kStill, 120,
       [](const cWoken& w) {
         return w.mostResting > 80 && StageObjects().m_Resting.Charas().Filed() + 10 < StageObjects().CharasAlive();
       }},
      // A pile whose appearance reads a stage variable that holds false rests not appearing: no
      // shot, walker or search for the nearest meets it, until the hero's flow sets the variable
      // and it appears, to be shot, walked into and searched for.
      {"a pile that does not appear by a stage variable, until the hero's flow sets it",
       [] {
         Ground(90);
         Pile(24, 60, 1, 5, 9, [](cEdChara& c) { c.m_vCond = {bench::VariableEquals(1, 1)}; });
         g_Stage.m_vChara.push_back(Intruder(45, 2));
         g_Stage.m_vChara.push_back(ShootingTurret(18, 6));
         g_Stage.m_vChara.push_back(Running(4, 6, {NearestTarget(1, 0, 1)}));
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(25, SetStageVariable(1, 1)));
       },
       kStill, 240, [](const cWoken& w) { return w.mostHiddenResting > 50 && w.hurt > 0; }},
      // Piles whose appearance reads the system (its score, its horizontal scroll mode) and coins
      // whose appearance reads the hero's variable: the hero's flows raise the score every second
      // and his variable every 0.7 s, and the lists' answers turn with them.
      {"piles whose appearance reads the system and coins that read the hero, turned by the hero's flows",
       [] {
         Ground(90);
         Pile(24, 44, 1, 0, 9, [](cEdChara& c) { c.m_vCond = {StatusIs(2, kSysFieldScore, 2, 30)}; });
         Pile(46, 60, 1, 0, 9, [](cEdChara& c) {
           c.m_vCond = {ScrollModeXIs(0), StatusIs(2, kSysFieldScore, 5, 50)};
         });
         Coins(62, 84);
         for (size_t n = 0; n < g_Stage.m_vItem.size(); ++n) g_Stage.m_vItem[n].m_vCond = {CharaVariableIs(0, n % 3)};
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(10, RaiseScore(10)));
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(7, ChangeCharaVariable(0, 0, 1)));
       },
       kStill, 300, [](const cWoken& w) { return w.turned > 50 && w.mostItemsResting > 50; }},
      // A pile whose appearance reads its own variable and HP: a turret sets the variable of the
      // nearest of the pile every 0.8 s, and shots take their HP; each one changed is woken
      // (through its handle, by the hit) and rests again not appearing.
      {"a pile whose appearance reads its own variable and HP, changed by another's command and by shots",
       [] {
         Ground(90);
         Pile(30, 60, 1, 5, 9, [](cEdChara& c) { c.m_vCond = {CharaVariableIs(0, 0), StatusIs(0, kFieldHp, 2, 3)}; });
         g_Stage.m_vChara.push_back(ShootingTurret(18, 6));
         cEdChara setter = Running(4, 6, {});
         setter.m_vFlow = {AfterAWait(8, NearestTarget(1, 0, 1))};
         setter.m_vFlow[0].m_vCommand.push_back(ChangeCharaVariable(1, 0, 1, true));
         g_Stage.m_vChara.push_back(setter);
       },
       kStill, 240, [](const cWoken& w) { return w.mostHiddenResting > 5 && w.hurt > 0; }},
      // Giants of two factions in a checkerboard, their bodies over their neighbours', off the
      // screen, with "画面外ではダメージを受けない" on: no body off the screen meets another, so
      // they rest.
      {"giants of two factions overlapping off the screen, no damage off the screen",
       [] {
         Ground(90);
         g_Stage.m_bNoDamageOffScreen = 1;
         int n = 0;
         Pile(30, 80, 1, 0, 4, [&n](cEdChara& c) {
           Hovering(c);
           c.m_cGiant = 3;
           c.m_cFaction = static_cast<char>(1 + n++ % 2);
         });
       },
       kStill, 60, [](const cWoken& w) { return w.mostResting + 10 > StageObjects().CharasAlive(); }},
  };
  constexpr int kHashEvery = 30;
  for (const cRestCase& c : cases) {
    SCOPED_TRACE(c.name);
    cWoken woken, walked, sparse;
    const std::vector<uint64_t> resting = play.Attempt(c.make, c.held, c.frames, true, woken);
    const std::vector<uint64_t> everyone = play.Attempt(c.make, c.held, c.frames, false, walked);
    ASSERT_EQ(everyone.size(), resting.size());
    for (size_t frame = 0; frame < resting.size(); ++frame)
      ASSERT_EQ(everyone[frame], resting[frame]) << "frame " << frame + 1;
    // Again with the hash taken only every 30 frames and after the last, as the game takes none.
    const std::vector<uint64_t> seldom = play.Attempt(c.make, c.held, c.frames, true, sparse, kHashEvery);
    for (size_t n = 0; n < seldom.size(); ++n) {
      const size_t frame = std::min((n + 1) * kHashEvery, resting.size());
      ASSERT_EQ(everyone[frame - 1], seldom[n]) << "frame " << frame << ", hashed every " << kHashEvery;
    }
    EXPECT_GT(woken.mostResting, 50u) << "the pile rested";
    EXPECT_EQ(0u, walked.mostResting);
    EXPECT_TRUE(c.happened(woken)) << "came into play " << woken.cameIntoPlay << ", hurt " << woken.hurt
                                   << ", stirred " << woken.stirred << ", turned " << woken.turned
                                   << ", resting at most " << woken.mostResting << ", not appearing "
                                   << woken.mostHiddenResting
                                   << ", left " << woken.left << ", items resting at most "
                                   << woken.mostItemsResting << ", items at the fewest " << woken.fewestItems
                                   << ", resting with a life time " << woken.mostLifeResting << ", invincible "
                                   << woken.mostInvincibleResting << ", immune " << woken.mostImmuneResting
                                   << ", items with a life time " << woken.mostItemLifeResting << ", ran out "
                                   << woken.itemsRanOut;
    EXPECT_EQ(0u, walked.mostItemsResting);
  }
}

}  // namespace
