// Events beside a pile of resting objects. Each row is a 512 x 512 stage (the largest: its bound
// is 262 144 characters and 262 144 items) with the hero on a floor at the left of the first
// screen and thirty flying turrets of faction 1 over him, and a pile placed off the first screen:
// walkers of faction 2 without flows (or coins), one on each cell from the top row down, the
// first screen and a margin around it left free, past the last cell stacked on the far column.
// Nothing vanishes off the screen and there is no time limit. What acts is the turrets and what
// they make; the pile rests.
//  - deaths: each turret summons a walker every frame (a "常時" flow of one "キャラ召喚" without a
//    run time) whose own "常時" flow sets its HP to 0: thirty deaths a frame.
//  - searches: each turret runs "ターゲットの設定" (最も近いキャラ of faction 2, the ones on the
//    screen first, itself left out) every frame; nobody of faction 2 is on the screen, so each
//    search looks at the pile.
//  - by ID: each turret runs "ターゲットの設定" (キャラ(キャラIDで指定) of every faction, itself left
//    out) every frame for character ID 99, which nobody has: each search finds nothing.
//  - filtered searches: the nearest search with "キャラIDで指定" 99, which nobody has, beside a
//    pile of walkers; and with "ブロックキャラを除外" beside a pile of block characters: each search
//    finds nothing its filters pass.
//  - first matches: each turret runs "ターゲットの設定" (キャラ(キャラIDで指定) of faction 2, ID 5,
//    itself left out) every frame, with "ブロックキャラを除外" beside a pile of block characters of
//    ID 5, and with "無敵1を除外" beside a pile of "無敵" 1 walkers of ID 5; one plain walker of ID
//    5 stands at the stage's far corner, after the pile in list order: each search finds it.
//  - homing: ten turrets fire ten shots every 0.1 s that live 1 s and home on the nearest
//    character of faction 2 (harmless): a thousand shots, each searching every sub-step. Beside
//    a pile, and across empty space: faction 2 is two walkers at the far corners of the stage.
//  - items: the pile at the items' bound with nothing acting but the hero; then the turrets each
//    summon a coin every frame without a life time, 640 dots to their right (off the screen),
//    from a pile 3 000 short of the bound: the coins pile up to it and are refused there.
//  - countdowns: each turret summons a walker (or a coin) every frame, 800 dots to its right (off
//    the screen), with a life time of 999.9 s; the frames after 30 and after 3 000 (90 000
//    summoned, resting with their life times counting down).
//  - holders: no turrets; piles of 10 000 and 100 000 coins, and of as many walkers, each with
//    one appearance condition that reads a stage variable (ステージ変数 1 = 0, true throughout);
//    100 000 walkers whose condition reads it false (ステージ変数 1 = 1: none appears); 100 000
//    coins and as many walkers whose condition reads the system (its score at least 0); and
//    100 000 walkers in one group ("グループあり", group 1), none of them within its range;
//    100 000 walkers whose condition measures their distance to the hero ("距離条件", 円): within
//    20 cells of him (false throughout) and outside 5 (true), and within 20 cells of their target,
//    the hero (every character's first) or none (one of a faction nobody is of, taken before the
//    stage starts); and a turret turning stage variable 1 between 0 and 1 every frame beside
//    100 000 walkers, and as many coins, that appear on ステージ変数 1 = 0.
//  - giants: no turrets; 20 000 walkers made giant ("巨大化" 2: each body over its neighbours'),
//    of two factions in a checkerboard, and of one faction, with "画面外ではダメージを受けない" on;
//    and of two factions with damage off the screen, their contact changing nothing (no body
//    power or impact, no flow), and hurting (body power 1, or impact 2) with a guard of 30
//    frames between two hits of a pair.
//  - standing: no turrets; 10 000 walkers without flows whose action range is "全範囲", each
//    standing on a block of its own off the screen (every other row from row 26 down), as many
//    flying there ("飛行", passing through blocks), still in the air, and as many on blocks from
//    row 10 down, the first screen among them.
// Each row: the frames' mean, p95 and worst (a scene frame: its logic and its drawing) after a
// warm-up, the process's committed memory at the start, the middle and the end of the frames,
// and what the row made. Goals: a mean within 16.7 ms, at most 2 MB more over the second half.
#include "bench/PileBench.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "foundation/PassTimers.h"
#include "bench/BenchWindow.h"
#include "bench/PileStage.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/scene/StageScene.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "sample/SampleContent.h"

namespace bench {
namespace {

constexpr int kSize = kPileStageSize;
constexpr size_t kBound = static_cast<size_t>(kSize) * kSize;
constexpr int kTurrets = 30;
constexpr int kWarmUpFrames = 30;
constexpr int kPileFaction = 2;
constexpr double kFrameGoalMs = 16.7;
constexpr double kFlatMemoryMB = 2.0;
// What the rows beside the largest pile leave of the characters' bound: the turrets and what
// they make (a dying walker stays for its death's animation).
constexpr size_t kRoom = 1000;

// The 512 x 512 stage with the hero on a floor at (2, 7) and `flows` given in turn to the first
// `turrets` of the thirty places over him (columns 4 to 18, rows 3 and 4).
void MakeStage(const std::vector<cEdFlow>& flows, int turrets = kTurrets) {
  ClearPileStage();
  PlaceTurretsAndHero(turrets, [&](int n) { return std::vector<cEdFlow>{flows[static_cast<size_t>(n) % flows.size()]}; });
}

cEdChara PileWalker(bool block = false) {
  cEdChara walker = PaletteChara(sample::kCharaWalker);
  walker.m_vFlow.clear();
  walker.m_cFaction = static_cast<char>(kPileFaction);
  walker.m_cBlock = block ? 1 : 0;
  return walker;
}

// A pile of walkers, or of block characters (`block`).
void CharaPile(size_t count, bool block = false) {
  const cEdChara walker = PileWalker(block);
  g_Stage.m_vChara.reserve(g_Stage.m_vChara.size() + count);
  PlacePile(count, [&](int x, int y) { g_Stage.m_vChara.push_back(At(walker, x, y)); });
}

void ItemPile(size_t count) {
  cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
  g_Stage.m_vItem.reserve(count);
  PlacePile(count, [&](int x, int y) {
    coin.m_sX = static_cast<int16_t>(x);
    coin.m_sY = static_cast<int16_t>(y);
    g_Stage.m_vItem.push_back(coin);
  });
}

// The figures of a row's frames.
struct cRowFigures {
  std::vector<double> times;
  double startMB = 0, halfMB = 0, endMB = 0;
};

// Plays the stage g_Stage holds `frames` frames after `warmUp`, no key held; `frame` is called
// after each of the `frames` frames.
cRowFigures PlayRow(cPlayBench& play, int warmUp, int frames, const std::function<void()>& frame = {}) {
  cRowFigures figures;
  bool timing = false;
  PlayPileStage(
      play,
      [&](cStageScene&, double ms) {
        if (!timing) return;
        figures.times.push_back(ms);
        if (frame) frame();
      },
      [&] {
        play.Step(warmUp);
        timing = true;
        figures.startMB = CommittedMB();
        play.Step(frames / 2);
        figures.halfMB = CommittedMB();
        play.Step(frames - frames / 2);
        figures.endMB = CommittedMB();
      });
  return figures;
}

void PrintHeader(const char* title) {
  printf("\n%s; times in ms, memory committed in MB\n", title);
  printf("%-44s %9s %9s %9s %9s %8s %8s %8s  %s\n", "row", "resting", "mean", "p95", "worst", "MB start", "MB half",
         "MB end", "made");
  fflush(stdout);
}

void PrintRow(const std::string& row, size_t resting, const cRowFigures& f, const std::string& made,
              const GoalSink& goal) {
  printf("%-44s %9zu %9.2f %9.2f %9.2f %8.1f %8.1f %8.1f  %s\n", row.c_str(), resting, Mean(f.times),
         Percentile(f.times, 0.95), Percentile(f.times, 1.0), f.startMB, f.halfMB, f.endMB, made.c_str());
  fflush(stdout);
  goal(row + ", mean", Mean(f.times), kFrameGoalMs);
  goal(row + ", MB more over the second half", f.endMB - f.halfMB, kFlatMemoryMB);
}

// The piles of the rows of characters.
std::vector<size_t> CharaPiles() { return {0, 25000, 100000, kBound - kTurrets - kRoom}; }

// Each turret runs `flow` every frame beside each pile of `piles`: rows named `row` and the pile,
// with the turrets whose target is in the pile after the last frame.
// `more`, when given, shapes the stage further after the pile is placed.
void TargetRows(cPlayBench& play, int frames, const GoalSink& goal, const cEdFlow& flow,
                const std::vector<size_t>& piles, const std::string& row, bool blocks = false,
                const std::function<void()>& more = {}) {
  for (size_t pile : piles) {
    MakeStage({flow});
    CharaPile(pile, blocks);
    if (more) more();
    size_t targeting = 0;
    int played = 0;
    const cRowFigures f = PlayRow(play, kWarmUpFrames, frames, [&] {
      // The targets are looked up after the last frame: a handle resolved wakes what it names.
      if (++played < frames) return;
      for (const cNpcChara& c : StageObjects().m_Charas) {
        if (c.m_Record.m_cFaction != 1) break;  // the turrets come first
        const cChara* target = c.Target();
        targeting += target && target->m_nFaction == kPileFaction ? 1 : 0;
      }
    });
    PrintRow(row + std::to_string(pile), pile, f, std::to_string(targeting) + " turrets targeting the pile", goal);
  }
}

}  // namespace

void MeasureDeathsBesidePiles(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("30 characters dying every frame beside a pile of resting characters, 512 x 512");
  cEdShot summon;
  summon.m_cCount = 1;
  summon.m_cFormation = 4;  // the burst: from the turret's centre
  summon.m_cSummonPalette = 1;
  summon.m_sSummonIndex = 1;
  const cEdFlow flow = AlwaysFlow({Command(kMoveSummonChara, {}, &summon)});
  cEdChara dying = PaletteChara(sample::kCharaWalker);
  // ステータスの操作: its own HP (field 1) set to 0.
  dying.m_vFlow = {AlwaysFlow({Command(kMoveStatus, {0, 0, 0, 0, 1, 0, 0, 0})})};
  dying.m_nScore = 1;  // the deaths are counted by the score
  for (size_t pile : CharaPiles()) {
    MakeStage({flow});
    g_Stage.m_vPaletteChara = {cEdChara(), dying};
    CharaPile(pile);
    int32_t score = -1;
    int32_t scored = 0;
    const cRowFigures f = PlayRow(play, kWarmUpFrames, frames, [&] {
      if (score < 0) score = g_PlayState.m_nScore;
      scored = g_PlayState.m_nScore - score;
    });
    char made[64];
    snprintf(made, sizeof(made), "%.1f deaths a frame", static_cast<double>(scored) / std::max(1, frames - 1));
    PrintRow("30 deaths a frame beside " + std::to_string(pile), pile, f, made, goal);
  }
}

void MeasureSearchesBesidePiles(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("30 searches for the nearest character every frame beside a pile of resting characters, 512 x 512");
  // ターゲットの設定: 最も近いキャラ of faction 2, one faction, the ones on the screen first, itself left out.
  const cEdFlow flow = AlwaysFlow({Command(kMoveSetTarget, {2, kPileFaction, 0, 0, 1})});
  TargetRows(play, frames, goal, flow, CharaPiles(), "30 nearest searches a frame beside ");
}

void MeasureIdSearchesBesidePiles(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("30 searches by a character ID nobody has every frame beside a pile of resting characters, 512 x 512");
  // ターゲットの設定: キャラ(キャラIDで指定) of every faction, itself left out, character ID 99.
  const cEdFlow flow = AlwaysFlow({Command(kMoveSetTarget, {3, 0, 1, 0, 1, 0, 0, 0, 1, 99})});
  TargetRows(play, frames, goal, flow, {0, 100000}, "30 searches by ID a frame beside ");
}

void MeasureFilteredSearchesBesidePiles(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("30 nearest searches every frame that the pile's characters fail, 512 x 512");
  // ターゲットの設定: 最も近いキャラ of faction 2, the ones on the screen first, itself left out, by
  // character ID 99; then leaving out the block characters.
  const cEdFlow byId = AlwaysFlow({Command(kMoveSetTarget, {2, kPileFaction, 0, 0, 1, 0, 0, 0, 1, 99})});
  TargetRows(play, frames, goal, byId, {0, 100000}, "30 nearest searches by ID 99 beside ");
  const cEdFlow noBlocks = AlwaysFlow({Command(kMoveSetTarget, {2, kPileFaction, 0, 0, 1, 0, 0, 1, 0, 0})});
  TargetRows(play, frames, goal, noBlocks, {0, 100000}, "30 searches without blocks beside blocks ", true);
}

void MeasureFirstMatchesBesidePiles(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("30 first-match searches by ID every frame past a pile its filters leave out, 512 x 512");
  constexpr int kId = 5;
  // The pile's walkers given ID 5 (and "無敵" 1), and one plain walker of ID 5 at the far corner:
  // the one each search finds.
  const auto pileOfId = [](int invincible) {
    return [invincible] {
      for (size_t n = 0; n < g_Stage.m_vChara.size(); ++n) {
        cEdChara& c = g_Stage.m_vChara[n];
        if (c.m_cFaction != kPileFaction) continue;
        c.m_cCharaId = static_cast<char>(kId);
        c.m_cInvincible = static_cast<char>(invincible);
      }
      cEdChara answer = PileWalker();
      answer.m_cCharaId = static_cast<char>(kId);
      g_Stage.m_vChara.push_back(At(answer, kSize - 1, kSize - 1));
    };
  };
  // ターゲットの設定: キャラ(キャラIDで指定) of faction 2, itself left out, ID 5, leaving out the
  // block characters; then the "無敵" 1 ones.
  const cEdFlow noBlocks = AlwaysFlow({Command(kMoveSetTarget, {3, kPileFaction, 0, 0, 1, 0, 0, 1, 1, kId})});
  TargetRows(play, frames, goal, noBlocks, {0, 100000}, "30 first by ID without blocks beside blocks ", true,
             pileOfId(0));
  const cEdFlow noInvincible1 = AlwaysFlow({Command(kMoveSetTarget, {3, kPileFaction, 0, 0, 1, 1, 0, 0, 1, kId})});
  TargetRows(play, frames, goal, noInvincible1, {0, 100000}, "30 first by ID without 無敵 1 beside 無敵 1 ", false,
             pileOfId(1));
}

namespace {

// Ten turrets firing ten shots every 0.1 s, living 1 s, homing on the nearest of faction 2.
cEdFlow HomingFlow() { return RepeatedFiringFlow(kShotCommandKind, HarmlessBurst(kTrajHomeNearest, kPileFaction)); }

// The stage g_Stage holds, played as a homing row named `row` beside `resting`.
void HomingRow(cPlayBench& play, int frames, const GoalSink& goal, const std::string& row, size_t resting) {
  size_t shots = 0, frameCount = 0;
  // A shot lives a second: the thousand are alive after it.
  const cRowFigures f = PlayRow(play, 60, frames, [&] {
    shots += StageObjects().ShotsAlive();
    ++frameCount;
  });
  PrintRow(row, resting, f, std::to_string(frameCount ? shots / frameCount : 0) + " shots alive a frame", goal);
}

}  // namespace

void MeasureHomingBesidePile(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("1 000 shots homing on the nearest character beside a pile of resting characters, 512 x 512");
  const size_t pile = 100000;
  MakeStage({HomingFlow()}, 10);
  CharaPile(pile);
  HomingRow(play, frames, goal, "1 000 homing shots beside " + std::to_string(pile), pile);
  MakeStage({HomingFlow()}, 10);
  const cEdChara walker = PileWalker();
  g_Stage.m_vChara.push_back(At(walker, kSize - 1, 0));
  g_Stage.m_vChara.push_back(At(walker, 0, kSize - 1));
  HomingRow(play, frames, goal, "1 000 homing shots, two at the far corners", 2);
}

void MeasureItemPiles(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("a pile of resting items, and 30 items summoned every frame beside one, 512 x 512");
  {
    MakeStage({}, 0);
    ItemPile(kBound);
    size_t items = 0;
    const cRowFigures f = PlayRow(play, kWarmUpFrames, frames, [&] { items = StageObjects().ItemsAlive(); });
    PrintRow("a pile of " + std::to_string(kBound) + " items", kBound, f, std::to_string(items) + " items", goal);
  }
  {
    cEdShot summon;
    summon.m_cCount = 1;
    summon.m_cFormation = 4;
    summon.m_cSummonPalette = 0;
    summon.m_sSummonIndex = sample::kPaletteCoin;
    summon.m_sOffsetX = 640;  // off the screen to the right
    summon.m_bUseRange = 0;   // no life time
    const cEdFlow flow = AlwaysFlow({Command(kMoveSummonItem, {}, &summon)});
    MakeStage({flow});
    const size_t pile = kBound - 3000;
    ItemPile(pile);
    size_t half = 0, items = 0;
    int played = 0;
    const cRowFigures f = PlayRow(play, kWarmUpFrames, frames, [&] {
      items = StageObjects().ItemsAlive();
      if (++played == frames / 2) half = items;
    });
    PrintRow("30 item summons a frame beside " + std::to_string(pile), pile, f,
             std::to_string(half) + " items at the middle, " + std::to_string(items) + " at the end", goal);
  }
}

void MeasureCountdownPiles(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("30 summons a frame landing 800 dots off the screen with a life time of 999.9 s, 512 x 512");
  for (const int kind : {kMoveSummonChara, kMoveSummonItem}) {
    cEdShot summon;
    summon.m_cCount = 1;
    summon.m_cFormation = 4;
    summon.m_cSummonPalette = 1;
    summon.m_sSummonIndex = 1;
    summon.m_sOffsetX = 800;  // off the screen to the right
    summon.m_bMirrorX = 0;
    summon.m_bUseRange = 1;
    summon.m_sRange = 9999;  // 999.9 s
    const cEdFlow flow = AlwaysFlow({Command(kind, {}, &summon)});
    const bool charas = kind == kMoveSummonChara;
    for (const int after : {30, 3000}) {
      MakeStage({flow});
      cEdChara walker = PaletteChara(sample::kCharaWalker);
      walker.m_vFlow.clear();
      walker.m_cFaction = static_cast<char>(kPileFaction);
      g_Stage.m_vPaletteChara = {cEdChara(), walker};
      const cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
      g_Stage.m_vPaletteItem = {coin, coin};
      size_t made = 0, resting = 0;
      const cRowFigures f = PlayRow(play, after, frames, [&] {
        const cStageObjects& objects = StageObjects();
        made = charas ? objects.CharasAlive() : objects.ItemsAlive();
        resting = charas ? objects.m_Resting.Charas().Filed() : objects.m_Resting.Items().Filed();
      });
      PrintRow(std::string(charas ? "30 summons" : "30 item summons") + " a frame, after " + std::to_string(after),
               resting, f, std::to_string(made) + (charas ? " characters" : " items"), goal);
    }
  }
}

namespace {

// The stage g_Stage holds, played as a row named `row` beside `pile`: what rests after the last
// frame. TARVIX_BENCH_STAGES: a folder the stage is written into first, to be played in the game
// (named for the row, its spaces and commas as hyphens).
void RestingRow(cPlayBench& play, int frames, const GoalSink& goal, const std::string& row, size_t pile) {
  if (const char* folder = getenv("TARVIX_BENCH_STAGES"); folder && *folder) {
    std::string name;
    for (const char c : row)
      if (c != ',') name += c == ' ' ? '-' : c;
    g_Stage.Save((std::string(folder) + "\\" + name + ".stgq_677").c_str());
  }
  size_t charas = 0, items = 0;
#ifdef TARVIX_PASS_TIMERS
  pass_timers::Take();
#endif
  const cRowFigures f = PlayRow(play, kWarmUpFrames, frames, [&] {
    charas = StageObjects().m_Resting.Charas().Filed();
    items = StageObjects().m_Resting.Items().Filed();
  });
  PrintRow(row, pile, f, std::to_string(charas) + " characters and " + std::to_string(items) + " items resting", goal);
#ifdef TARVIX_PASS_TIMERS
  for (const pass_timers::cPassTime& t : pass_timers::Take())
    if (t.calls > 0) printf("  %-48s %10.2f %10.1f\n", t.name.c_str(), t.ms / (frames + kWarmUpFrames), static_cast<double>(t.calls) / (frames + kWarmUpFrames));
#endif
}

}  // namespace

void MeasureHolderPiles(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("piles off the screen whose appearance reads a stage variable, and a group, 512 x 512");
  for (const size_t pile : {size_t{10000}, size_t{100000}}) {
    MakeStage({}, 0);
    ItemPile(pile);
    for (size_t n = 0; n < g_Stage.m_vItem.size(); ++n) g_Stage.m_vItem[n].m_vCond = {VariableEquals(1, 0)};
    RestingRow(play, frames, goal, std::to_string(pile) + " items asking a stage variable", pile);
  }
  for (const size_t pile : {size_t{10000}, size_t{100000}}) {
    MakeStage({}, 0);
    CharaPile(pile);
    for (size_t n = 0; n < g_Stage.m_vChara.size(); ++n)
      if (g_Stage.m_vChara[n].m_cFaction == kPileFaction) g_Stage.m_vChara[n].m_vCond = {VariableEquals(1, 0)};
    RestingRow(play, frames, goal, std::to_string(pile) + " characters asking a stage variable", pile);
  }
  const size_t pile = 100000;
  MakeStage({}, 0);
  CharaPile(pile);
  for (size_t n = 0; n < g_Stage.m_vChara.size(); ++n)
    if (g_Stage.m_vChara[n].m_cFaction == kPileFaction) g_Stage.m_vChara[n].m_vCond = {VariableEquals(1, 1)};
  RestingRow(play, frames, goal, std::to_string(pile) + " characters asking a stage variable, false", pile);
  // "ステータス条件" of the system: its score (status 3) at least 0.
  cEdCond score;
  score.m_cKind = kCondStatus;
  score.m_cSubject = 2;
  score.m_cIndex = 3;
  score.m_cCompare = 2;
  MakeStage({}, 0);
  ItemPile(pile);
  for (size_t n = 0; n < g_Stage.m_vItem.size(); ++n) g_Stage.m_vItem[n].m_vCond = {score};
  RestingRow(play, frames, goal, std::to_string(pile) + " items asking the system's score", pile);
  MakeStage({}, 0);
  CharaPile(pile);
  for (size_t n = 0; n < g_Stage.m_vChara.size(); ++n)
    if (g_Stage.m_vChara[n].m_cFaction == kPileFaction) g_Stage.m_vChara[n].m_vCond = {score};
  RestingRow(play, frames, goal, std::to_string(pile) + " characters asking the system's score", pile);
  MakeStage({}, 0);
  CharaPile(pile);
  for (size_t n = 0; n < g_Stage.m_vChara.size(); ++n) {
    cEdChara& chara = g_Stage.m_vChara[n];
    if (chara.m_cFaction != kPileFaction) continue;
    chara.m_bGroup = 1;
    chara.m_sGroup = 1;
  }
  RestingRow(play, frames, goal, std::to_string(pile) + " walkers in one group", pile);
  // "距離条件" by the centres, to the hero (subject 0) or to the target (1).
  const auto distance = [](int subject, int cells, int compare) {
    cEdCond cond;
    cond.m_cKind = kCondDistance;
    cond.m_cSubject = static_cast<char>(subject);
    cond.m_cDistShape = 6;
    cond.m_nValue = cells;
    cond.m_cCompare = static_cast<char>(compare);
    return cond;
  };
  struct cDistanceRow {
    const char* name;
    cEdCond cond;
    bool noTarget;
  } const distanceRows[] = {
      {" walkers within 20 of the hero, false", distance(0, 20, 0), false},
      {" walkers outside 5 of the hero, true", distance(0, 5, 1), false},
      {" walkers within 20 of their target, the hero", distance(1, 20, 0), false},
      {" walkers within 20 of their target, none", distance(1, 20, 0), true},
  };
  // ターゲットの設定 of the nearest of a faction nobody is of, before the stage starts.
  cEdCommand untarget = Command(kMoveSetTarget, {2, 7, 0, 1, 1});
  untarget.m_cParallel = 1;
  cEdFlow beforeTheStage;
  beforeTheStage.m_cTrigger = kTriggerBeforeStage;
  beforeTheStage.m_vCommand = {untarget};
  for (const cDistanceRow& row : distanceRows) {
    MakeStage({}, 0);
    CharaPile(pile);
    for (size_t n = 0; n < g_Stage.m_vChara.size(); ++n) {
      cEdChara& chara = g_Stage.m_vChara[n];
      if (chara.m_cFaction != kPileFaction) continue;
      chara.m_vCond = {row.cond};
      if (row.noTarget) chara.m_vFlow = {beforeTheStage};
    }
    RestingRow(play, frames, goal, std::to_string(pile) + row.name, pile);
  }
  // One turret turning stage variable 1 every frame beside a pile that appears while it is 0.
  for (const bool items : {false, true}) {
    ClearPileStage();
    PlaceTurretsAndHero(1, [](int) { return FlipFlows(1); });
    if (items) {
      ItemPile(pile);
      for (size_t n = 0; n < g_Stage.m_vItem.size(); ++n) g_Stage.m_vItem[n].m_vCond = {VariableEquals(1, 0)};
    } else {
      CharaPile(pile);
      for (size_t n = 0; n < g_Stage.m_vChara.size(); ++n)
        if (g_Stage.m_vChara[n].m_cFaction == kPileFaction) g_Stage.m_vChara[n].m_vCond = {VariableEquals(1, 0)};
    }
    RestingRow(play, frames, goal,
               "stage variable 1 turned every frame beside " + std::to_string(pile) + (items ? " coins" : " walkers") +
                   " asking it",
               pile);
  }
}

void MeasureOverlappingGiants(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("giants overlapping off the screen, 512 x 512");
  const size_t pile = 20000;
  // Two factions and one with no damage off the screen; two with damage off the screen, their
  // contact changing nothing.
  for (const int factions : {2, 1, 0}) {
    MakeStage({}, 0);
    g_Stage.m_bNoDamageOffScreen = factions > 0 ? 1 : 0;
    cEdChara giant = PileWalker();
    giant.m_cGiant = 2;
    if (factions == 0) {
      giant.m_nBodyPower = 0;
      giant.m_cBodyImpact = 0;
      giant.m_vFlow.clear();
    }
    PlacePile(pile, [&](int x, int y) {
      giant.m_cFaction = static_cast<char>(kPileFaction + (factions != 1 ? (x + y) % 2 : 0));
      g_Stage.m_vChara.push_back(At(giant, x, y));
    });
    RestingRow(play, frames, goal,
               std::to_string(pile) + (factions == 2   ? " giants of two factions, no damage off the screen"
                                       : factions == 1 ? " giants of one faction, no damage off the screen"
                                                       : " giants of two factions, a contact that changes nothing"),
               pile);
  }
  // Two factions with damage off the screen whose bodies hurt (body power 1, or impact 2 alone):
  // after a hit each of a pair is guarded against the other for the stage's guard (30 frames),
  // and their contact changes nothing until it ends.
  for (const bool impact : {false, true}) {
    MakeStage({}, 0);
    g_Stage.m_bNoDamageOffScreen = 0;
    cEdChara giant = PileWalker();
    giant.m_cGiant = 2;
    giant.m_nHP = 100000;
    giant.m_nBodyPower = impact ? 0 : 1;
    giant.m_cBodyImpact = static_cast<char>(impact ? 2 : 0);
    giant.m_vFlow.clear();
    PlacePile(pile, [&](int x, int y) {
      giant.m_cFaction = static_cast<char>(kPileFaction + (x + y) % 2);
      g_Stage.m_vChara.push_back(At(giant, x, y));
    });
    RestingRow(play, frames, goal,
               std::to_string(pile) + (impact ? " giants of two factions, impact 2, guarded between hits"
                                              : " giants of two factions, body power 1, guarded between hits"),
               pile);
  }
}

void MeasureStandingCharas(cPlayBench& play, int frames, const GoalSink& goal) {
  PrintHeader("walkers acting wherever they stand off the screen, 512 x 512");
  const size_t pile = 10000;
  // Each on a block of its own (every other row from row 26 down), flying in the air there, and
  // on blocks from row 10 down, the first screen among them.
  struct {
    bool flying;
    int top;
    const char* what;
  } const rows[] = {{false, 26, " walkers acting everywhere, standing on blocks"},
                    {true, 26, " walkers acting everywhere, flying still"},
                    {false, 10, " walkers acting everywhere, standing on blocks, the screen among them"}};
  for (const auto& row : rows) {
    const bool flying = row.flying;
    MakeStage({}, 0);
    cEdChara walker = PileWalker();
    walker.m_cActionRange = 3;  // 全範囲
    walker.m_cFlying = static_cast<char>(flying ? kFlightPass : 0);
    cEdBlock floor = g_CommonPalette.m_vBlock.at(sample::kBlockGround);
    size_t placed = 0;
    for (int y = row.top; y + 1 < kSize && placed < pile; y += 2) {
      for (int x = 0; x < kSize && placed < pile; ++x, ++placed) {
        g_Stage.m_vChara.push_back(At(walker, x, y));
        floor.m_sX = static_cast<int16_t>(x);
        floor.m_sY = static_cast<int16_t>(y + 1);
        if (!flying) g_Stage.m_vBlock.push_back(floor);
      }
    }
    RestingRow(play, frames, goal, std::to_string(pile) + row.what, pile);
  }
}

}  // namespace bench
