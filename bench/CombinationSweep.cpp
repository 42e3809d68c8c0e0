// The sweep of what a maker can combine, so that a combination whose cost grows with what the
// stage holds off the screen shows before a user meets it. Each combination is played on the
// largest stage (512 x 512) beside a pile of 0 and of 100 000: the hero on a floor at the left
// of the first screen, thirty flying actors of faction 1 over him when the combination has them
// (each with all the combination's flows), and the pile off the first screen and a margin, one a
// cell from the top row down: walkers of faction 2 without flows, or the sample's coins, shaped
// by the combination, with what else it places. Nothing vanishes off the screen unless the
// combination says so, and there is no time limit. The groups:
//  - target: "ターゲットの設定" every frame, in each mode (the nearest: 画面内優先, 全範囲 and
//    画面内のみ; the first of the list) for faction 2 and for all factions, with each filter
//    (none; 自分を除外; 無敵1, 無敵2 or ブロックキャラを除外; all four) and ID (none; 5, the
//    pile's; 99, nobody's). The pile is of the kinds the filters leave out (in turn when they
//    leave out several), all of ID 5; one plain walker of ID 5 stands at the far corner, last in
//    list order: the answer of every search but the ones by ID 99.
//  - appearance: a pile with one appearance condition, by what it reads (a common or a stage
//    variable; its own variable, HP or "無敵"; the system's score or scroll mode, a random value;
//    whether it is on the screen; its distance to the hero or to its target), true and false, with
//    "一度成立すると、以後無条件で成立" and without; of characters and of items (an item's
//    conditions read the hero: the same reads of the hero, true and false for him); and a stage
//    variable that the first actor turns between 0 and 1 every frame, which the pile's appearance
//    reads.
//  - group: a pile in one group, in sixty, and in one group with a member on the screen.
//  - range: the pile's action range 画面内, X座標のみ画面内, Y座標のみ画面内, 全範囲, and 全範囲
//    flying still in the air.
//  - life: the actors each summon a walker (or a coin) every frame 800 dots off the screen, with
//    a life time of 999.9 s and without.
//  - shots: the actors fire ten harmless shots every 0.1 s, living 1 s, aimed at or homing on the
//    hero, the nearest of faction 2 (homing, and homing on the next nearest) or their target (set
//    every frame to the nearest of faction 2), beside a pile of walkers and of "無敵" 2 ones, with
//    one walker at the far corner.
//  - invincible: a pile of "無敵" 1 or 2 walkers beside the shots homing on the nearest of faction
//    2 (which leave out the "無敵" 2 ones).
//  - bodies: a pile of giants (巨大化 2: each body overlaps its neighbours') of one faction or of
//    two in a checkerboard, with "画面外ではダメージを受けない" on and off, and each kind of what a
//    contact does: body power 1, impact 2 without power, a flow of "キャラに当たった時" (which
//    raises stage variable 3) without either, and nothing; their HP 999 999.
//  - vanish: the stage's vanishing off the screen on for one group at a time (enemies, enemy
//    blocks, items, hero shots, enemy shots) and for all, beside a pile of that group's kind (of
//    walkers for the shots), the actors firing shots straight on.
//  - items: a pile of coins alone.
// What a row prints, for the last logic sub-step of each frame, averaged over the frames: the
// characters the appearance walk visited, the items the item walk visited, what the searches for
// characters looked at (the frame's divided by its sub-steps: the characters, index entries and
// nodes they took) and the shots the hit pass walked; beside them the characters and items awake
// (not resting), the characters acting, the objects on the screen (characters, items and shots)
// and the searches (each asks for one answer); the ratio of the visits to what a sub-step has to
// visit (what acts, is on the screen or is asked for, with the actors and the hero); then the
// frame's mean and p95 in ms (its logic and its drawing, in DirectDraw). A row whose ratio is over
// kVisitRatio or whose mean is over 16.7 ms is marked "over"; the marked rows are listed again at
// the end, with the worst row by time and by ratio. A row whose first frames take more than
// kSlowMs is cut short.
#include "bench/CombinationSweep.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PlayBench.h"
#include "bench/BenchWindow.h"
#include "bench/PileStage.h"
#include "game/runtime/objects/ItemObject.h"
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
constexpr int kActors = 30;
constexpr int kPileFaction = 2;
constexpr int kOtherFaction = 3;
constexpr int kPileId = 5;
constexpr int kWarmUp = 5;
constexpr int kMostFrames = 10;
constexpr double kFrameGoalMs = 16.7;
// The most a frame's passes may visit for each thing acting, on the screen or asked for: a search
// takes up to the four quarters of a node at each of the eight levels of the resting centres'
// trees on its way to its answer.
constexpr double kVisitRatio = 32;
// A row whose frames take longer than this is cut to its first kSlowFrames frames.
constexpr double kSlowMs = 100;
constexpr int kSlowFrames = 3;
const size_t kPiles[] = {0, 100000};

// What a combination places and sets, given to each pile's stage in turn.
struct cCombination {
  std::string group, name;
  std::vector<cEdFlow> actorFlows;  // every actor's flows (none: no actors)
  bool firstActorAlone = false;     // the flows the first actor's alone, the others without any
  bool items = false;               // a pile of coins, else of walkers
  // The pile's `n`th character (or item) at cell (x, y), shaped; then the rest of the stage.
  std::function<void(cEdChara&, size_t n, int x, int y)> chara;
  std::function<void(cEdItem&, size_t n)> item;
  std::function<void()> stage;
};

// A walker of faction 2 and ID 5 without flows.
cEdChara Walker() {
  cEdChara walker = PaletteChara(sample::kCharaWalker);
  walker.m_vFlow.clear();
  walker.m_cFaction = static_cast<char>(kPileFaction);
  walker.m_cCharaId = static_cast<char>(kPileId);
  return walker;
}

void Place(const cEdChara& chara, int x, int y) { g_Stage.m_vChara.push_back(At(chara, x, y)); }

// The stage of `c` with a pile of `pile`.
void MakeStage(const cCombination& c, size_t pile) {
  ClearPileStage();
  PlaceTurretsAndHero(c.actorFlows.empty() ? 0 : kActors, [&c](int n) {
    return c.firstActorAlone && n > 0 ? std::vector<cEdFlow>() : c.actorFlows;
  });
  const cEdChara walker = Walker();
  const cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
  if (c.items)
    g_Stage.m_vItem.reserve(pile);
  else
    g_Stage.m_vChara.reserve(g_Stage.m_vChara.size() + pile);
  size_t n = 0;
  PlacePile(pile, [&](int x, int y) {
    if (c.items) {
      cEdItem item = coin;
      item.m_sX = static_cast<int16_t>(x);
      item.m_sY = static_cast<int16_t>(y);
      if (c.item) c.item(item, n);
      g_Stage.m_vItem.push_back(item);
    } else {
      cEdChara chara = walker;
      if (c.chara) c.chara(chara, n, x, y);
      Place(chara, x, y);
    }
    ++n;
  });
  if (c.stage) c.stage();
}

// A row's figures, summed over its frames.
struct cRowFigures {
  std::vector<double> times;
  double walked = 0, itemsWalked = 0, looks = 0, shotsWalked = 0;
  double awake = 0, acting = 0, onScreen = 0, searches = 0;
  size_t actors = 0;

  double Frames() const { return std::max<double>(1, static_cast<double>(times.size())); }
  double Visited() const { return (walked + itemsWalked + looks + shotsWalked) / Frames(); }
  // What a sub-step has to visit: what acts or is on the screen, an answer for each search, the
  // actors and the hero.
  double Needed() const { return (acting + onScreen + searches) / Frames() + static_cast<double>(actors) + 1; }
  double Ratio() const { return Visited() / Needed(); }
};

// Plays the stage g_Stage holds kWarmUp frames, then `frames` frames counted (kSlowFrames when
// they are slow).
cRowFigures PlayRow(cPlayBench& play, int frames, size_t actors) {
  cRowFigures f;
  f.actors = actors;
  bool counting = false;
  const double subSteps = std::max(1, g_Stage.m_nSubSteps);
  uint64_t searches = 0, looks = 0;  // the counts at the last frame's end
  // A stage set up again in the frame counts from 0.
  const auto since = [](uint64_t now, uint64_t before) { return static_cast<double>(now >= before ? now - before : now); };
  PlayPileStage(
      play,
      [&](cStageScene& scene, double ms) {
        cStageObjects& objects = scene.m_Objects;
        const uint64_t searchesBefore = searches, looksBefore = looks;
        searches = objects.m_nSearches;
        looks = objects.m_nSearchLooks;
        if (!counting) return;
        f.times.push_back(ms);
        cSubStepCharas& step = scene.m_SubStepCharas;
        f.walked += static_cast<double>(step.Visits().size());
        f.itemsWalked += static_cast<double>(objects.m_Resting.ItemVisits().size());
        f.looks += since(looks, looksBefore) / subSteps;
        f.searches += since(searches, searchesBefore) / subSteps;
        f.shotsWalked += static_cast<double>(objects.m_HitIndexes.m_nShotsWalked);
        f.awake += static_cast<double>(objects.CharasAlive() - std::min(objects.CharasAlive(), objects.m_Resting.Charas().Filed()) +
                                       objects.ItemsAlive() - std::min(objects.ItemsAlive(), objects.m_Resting.Items().Filed()));
        f.acting += static_cast<double>(step.ActiveOthers().size() + step.ActiveBlocks().size());
        size_t shown = 0;
        for (const cNpcChara& c : objects.m_Charas) shown += c.m_bOnScreen ? 1 : 0;
        for (const cItemObject& item : objects.m_Items) shown += item.m_bOnScreen ? 1 : 0;
        for (const cShotObject& shot : objects.m_Shots) shown += shot.m_bOnScreen ? 1 : 0;
        f.onScreen += static_cast<double>(shown);
      },
      [&] {
        play.Step(kWarmUp);
        counting = true;
        for (int n = 0; n < frames; ++n) {
          play.Step(1);
          if (n + 1 == kSlowFrames && Mean(f.times) > kSlowMs) break;
        }
      });
  return f;
}

// --- The combinations ---

// "ターゲットの設定" with its parameters.
cEdFlow TargetFlow(int mode, int allFactions, int range, int self, int inv1, int inv2, int blocks, int byId, int id) {
  return AlwaysFlow({Command(kMoveSetTarget, {mode, kPileFaction, allFactions, range, self, inv1, inv2, blocks, byId, id})});
}

void AddTargetCombinations(std::vector<cCombination>& out) {
  struct cMode {
    const char* name;
    int mode, range;
  } const modes[] = {{"nearest, screen first", 2, 0}, {"nearest, everywhere", 2, 1}, {"nearest, screen only", 2, 2},
                     {"first", 3, 0}};
  struct cFilter {
    const char* name;
    int self, inv1, inv2, blocks;
  } const filters[] = {{"no filter", 0, 0, 0, 0},          {"自分を除外", 1, 0, 0, 0}, {"無敵1を除外", 0, 1, 0, 0},
                       {"無敵2を除外", 0, 0, 1, 0},          {"ブロックキャラを除外", 0, 0, 0, 1},
                       {"every filter", 1, 1, 1, 1}};
  struct cId {
    const char* name;
    int byId, id;
  } const ids[] = {{"no ID", 0, 0}, {"ID 5", 1, kPileId}, {"ID 99", 1, 99}};
  for (const cMode& m : modes)
    for (const int all : {0, 1})
      for (const cFilter& f : filters)
        for (const cId& id : ids) {
          cCombination c;
          c.group = "target";
          c.name = std::string(m.name) + (all ? ", all factions, " : ", faction 2, ") + f.name + ", " + id.name;
          c.actorFlows = {TargetFlow(m.mode, all, m.range, f.self, f.inv1, f.inv2, f.blocks, id.byId, id.id)};
          // The kinds the filters leave out, in turn.
          std::vector<std::pair<int, int>> kinds;  // block, "無敵"
          if (f.inv1) kinds.emplace_back(0, 1);
          if (f.inv2) kinds.emplace_back(0, 2);
          if (f.blocks) kinds.emplace_back(1, 0);
          if (kinds.empty()) kinds.emplace_back(0, 0);
          c.chara = [kinds](cEdChara& chara, size_t n, int, int) {
            const std::pair<int, int>& kind = kinds[n % kinds.size()];
            chara.m_cBlock = static_cast<char>(kind.first);
            chara.m_cInvincible = static_cast<char>(kind.second);
          };
          c.stage = [] { Place(Walker(), kSize - 1, kSize - 1); };
          out.push_back(c);
        }
}

// One appearance condition.
cEdCond Condition(int kind, int subject, int index, int number, int value, int compare) {
  cEdCond cond;
  cond.m_cKind = static_cast<char>(kind);
  cond.m_cSubject = static_cast<char>(subject);
  cond.m_cIndex = static_cast<char>(index);
  cond.m_sNumber = static_cast<int16_t>(number);
  cond.m_nValue = value;
  cond.m_cCompare = static_cast<char>(compare);
  return cond;
}

// The condition that holds when `cond` does not (its comparison turned round).
cEdCond Negated(cEdCond cond) {
  const int compare = cond.m_cCompare;
  if (cond.m_cKind == kCondSituation || cond.m_cKind == kCondDistance)
    cond.m_cCompare = static_cast<char>(compare == 0 ? 1 : 0);
  else
    cond.m_cCompare = static_cast<char>(compare == 0 ? 1 : compare == 1 ? 0 : compare == 2 ? 5 : 2);
  return cond;
}

void AddAppearanceCombinations(std::vector<cCombination>& out) {
  // What a condition reads, for a character and for an item (whose conditions read the hero), and
  // the condition that holds for a walker off the screen; for an item, the one that holds for the
  // hero on the screen (turned round where the two differ).
  struct cRead {
    const char* chara;
    const char* item;
    cEdCond holds;
    bool turnedForItems;
  };
  cEdCond random = Condition(kCondStatus, 0, 1, 0, 0, 2);  // HP at least a random 0 to 100
  random.m_cSource = 1;
  random.m_nRandMin = 0;
  random.m_nRandMax = 100;
  const std::vector<cRead> reads = {
      {"a common variable", "a common variable", Condition(kCondCommonVar, 0, 0, 1, 0, 0), false},
      {"a stage variable", "a stage variable", Condition(kCondStageVar, 0, 0, 1, 0, 0), false},
      {"its own variable", "the hero's variable", Condition(kCondCharaVar, 0, 0, 0, 0, 0), false},
      {"its own HP", "the hero's HP", Condition(kCondStatus, 0, 1, 0, 1, 2), false},
      {"the system's score", "the system's score", Condition(kCondStatus, 2, 3, 0, 0, 2), false},
      {"a random value", "a random value", random, false},
      {"its own 無敵", "the hero's 無敵", Condition(kCondState, 0, 4, 0, 0, 0), false},
      {"the scroll mode", "the scroll mode", Condition(kCondState, 2, 0, 0, 0, 0), false},
      {"whether it is on the screen", "whether the hero is on the screen", Condition(kCondSituation, 0, 3, 0, 0, 1),
       true},
      {"its distance to the hero", "the hero's distance to himself", Condition(kCondDistance, 0, 0, 0, 5, 1), true},
      {"its distance to its target", "the hero's distance to his target", Condition(kCondDistance, 1, 0, 0, 5, 1),
       true},
  };
  for (const bool items : {false, true})
    for (const cRead& read : reads)
      for (const bool holds : {true, false})
        for (const int once : {0, 1}) {
          cCombination c;
          c.group = "appearance";
          c.name = std::string(items ? "items, " : "characters, ") + (items ? read.item : read.chara) +
                   (holds ? ", true" : ", false") + (once ? ", 一度成立すると" : "");
          c.items = items;
          const cEdCond cond = holds != (items && read.turnedForItems) ? read.holds : Negated(read.holds);
          if (items) {
            c.item = [cond, once](cEdItem& item, size_t) {
              item.m_vCond = {cond};
              item.m_bOnceTrue = static_cast<uint8_t>(once);
            };
          } else {
            c.chara = [cond, once](cEdChara& chara, size_t, int, int) {
              chara.m_vCond = {cond};
              chara.m_bOnceTrue = static_cast<uint8_t>(once);
            };
          }
          out.push_back(c);
        }
}

// The first actor turning stage variable 1 between 0 and 1 every frame beside a pile that
// appears while it is 0 (every actor turning it would turn it back within the frame).
void AddTurnedVariableCombinations(std::vector<cCombination>& out) {
  for (const bool items : {false, true}) {
    cCombination c;
    c.group = "appearance";
    c.name = std::string(items ? "items" : "characters") + ", a stage variable turned every frame";
    c.items = items;
    c.actorFlows = FlipFlows(1);
    c.firstActorAlone = true;
    const cEdCond cond = Condition(kCondStageVar, 0, 0, 1, 0, 0);
    c.item = [cond](cEdItem& item, size_t) { item.m_vCond = {cond}; };
    c.chara = [cond](cEdChara& chara, size_t, int, int) { chara.m_vCond = {cond}; };
    out.push_back(c);
  }
}

void AddGroupAndRangeCombinations(std::vector<cCombination>& out) {
  {
    cCombination c;
    c.group = "group";
    c.name = "one group";
    c.chara = [](cEdChara& chara, size_t, int, int) {
      chara.m_bGroup = 1;
      chara.m_sGroup = 1;
    };
    out.push_back(c);
    c.name = "sixty groups";
    c.chara = [](cEdChara& chara, size_t n, int, int) {
      chara.m_bGroup = 1;
      chara.m_sGroup = static_cast<int16_t>(n % 60);
    };
    out.push_back(c);
    c.name = "one group, a member on the screen";
    c.chara = [](cEdChara& chara, size_t, int, int) {
      chara.m_bGroup = 1;
      chara.m_sGroup = 1;
    };
    c.stage = [] {
      cEdChara member = Walker();
      member.m_bGroup = 1;
      member.m_sGroup = 1;
      Place(member, 12, 7);
    };
    out.push_back(c);
  }
  const char* const ranges[] = {"画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲"};
  for (int range = 0; range < 4; ++range) {
    cCombination c;
    c.group = "range";
    c.name = std::string("action range ") + ranges[range];
    c.chara = [range](cEdChara& chara, size_t, int, int) { chara.m_cActionRange = static_cast<char>(range); };
    out.push_back(c);
  }
  // The pile acting wherever it stands, flying still in the air: each sub-step leaves it as it is.
  cCombination still;
  still.group = "range";
  still.name = std::string("action range ") + ranges[3] + ", flying still";
  still.chara = [](cEdChara& chara, size_t, int, int) {
    chara.m_cActionRange = 3;
    chara.m_cFlying = kFlightPass;
  };
  out.push_back(still);
}

// A summon of the stage palette's first entry (a walker or a coin), 800 dots to the right.
cEdShot Summon(bool lifeTime) {
  cEdShot summon;
  summon.m_cCount = 1;
  summon.m_cFormation = 4;
  summon.m_cSummonPalette = 1;
  summon.m_sSummonIndex = 1;
  summon.m_sOffsetX = 800;
  summon.m_bMirrorX = 0;
  summon.m_bUseRange = lifeTime ? 1 : 0;
  summon.m_sRange = 9999;  // 999.9 s
  return summon;
}

void AddLifeCombinations(std::vector<cCombination>& out) {
  for (const bool items : {false, true})
    for (const bool lifeTime : {true, false}) {
      cCombination c;
      c.group = "life";
      c.name = std::string(items ? "30 coins" : "30 walkers") + " summoned a frame off the screen" +
               (lifeTime ? ", with a life time" : ", without");
      const cEdShot summon = Summon(lifeTime);
      c.actorFlows = {AlwaysFlow({Command(items ? kMoveSummonItem : kMoveSummonChara, {}, &summon)})};
      c.items = items;
      c.stage = [] {
        g_Stage.m_vPaletteChara = {cEdChara(), Walker()};
        const cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
        g_Stage.m_vPaletteItem = {coin, coin};
      };
      out.push_back(c);
    }
}

// Ten harmless shots every 0.1 s along `trajectory`, at faction 2 where it names the nearest.
cEdFlow Shots(int trajectory) { return RepeatedFiringFlow(kShotCommandKind, HarmlessBurst(trajectory, kPileFaction)); }

void AddShotCombinations(std::vector<cCombination>& out) {
  struct cTrajectory {
    const char* name;
    int trajectory;
  } const trajectories[] = {{"aimed at the hero", kTrajAimHero},
                            {"aimed at the nearest", kTrajAimNearest},
                            {"aimed at the target", kTrajAimTarget},
                            {"homing on the hero", kTrajHomeHero},
                            {"homing on the nearest", kTrajHomeNearest},
                            {"homing on the next nearest", kTrajHomeNearestNext},
                            {"homing on the target", kTrajHomeTarget}};
  for (const cTrajectory& t : trajectories)
    for (const int invincible : {0, 2}) {
      cCombination c;
      c.group = "shots";
      c.name = std::string("10 shots every 0.1 s ") + t.name + (invincible ? ", beside 無敵 2" : ", beside walkers");
      c.actorFlows = {Shots(t.trajectory)};
      if (t.trajectory == kTrajAimTarget || t.trajectory == kTrajHomeTarget)
        c.actorFlows.insert(c.actorFlows.begin(), TargetFlow(2, 0, 0, 1, 0, 0, 0, 0, 0));
      c.chara = [invincible](cEdChara& chara, size_t, int, int) { chara.m_cInvincible = static_cast<char>(invincible); };
      c.stage = [] { Place(Walker(), kSize - 1, kSize - 1); };
      out.push_back(c);
    }
  for (const int invincible : {1, 2}) {
    cCombination c;
    c.group = "invincible";
    c.name = std::string("a pile of 無敵 ") + std::to_string(invincible) + ", shots homing on the nearest";
    c.actorFlows = {Shots(kTrajHomeNearest)};
    c.chara = [invincible](cEdChara& chara, size_t, int, int) { chara.m_cInvincible = static_cast<char>(invincible); };
    out.push_back(c);
  }
}

void AddBodyCombinations(std::vector<cCombination>& out) {
  // What a contact of the pile's bodies does.
  const char* const effects[] = {", body power 1", ", impact 2", ", a flow of touching a character", ", no contact effect"};
  cEdFlow touching;
  touching.m_cTrigger = kTriggerHitChara;
  touching.m_vCommand = {MoveCommand(kMoveStatus, {1, 1, 3, 0, 0, 1, 0, 1})};  // stage variable 3 + 1
  for (const bool two : {true, false})
    for (int effect = 0; effect < 4; ++effect)
      for (const int offScreen : {1, 0}) {
        cCombination c;
        c.group = "bodies";
        c.name = std::string("giants of ") + (two ? "two factions" : "one faction") + effects[effect] +
                 (offScreen ? ", 画面外ではダメージを受けない" : ", damage off the screen");
        c.chara = [two, effect, touching](cEdChara& chara, size_t, int x, int y) {
          chara.m_cGiant = 2;
          chara.m_nHP = 999999;
          chara.m_nBodyPower = effect == 0 ? 1 : 0;
          chara.m_cBodyImpact = static_cast<char>(effect == 1 ? 2 : 0);
          if (effect == 2) chara.m_vFlow = {touching};
          if (two && (x + y) % 2) chara.m_cFaction = static_cast<char>(kOtherFaction);
        };
        c.stage = [offScreen] { g_Stage.m_bNoDamageOffScreen = offScreen; };
        out.push_back(c);
      }
}

void AddVanishCombinations(std::vector<cCombination>& out) {
  const char* const groups[] = {"enemies", "enemy blocks", "items", "hero shots", "enemy shots", "every group"};
  for (int group = 0; group <= kVanishGroups; ++group) {
    cCombination c;
    c.group = "vanish";
    c.name = std::string("vanishing off the screen: ") + groups[group];
    c.items = group == kVanishItem;
    if (group == kVanishEnemyBlock) c.chara = [](cEdChara& chara, size_t, int, int) { chara.m_cBlock = 1; };
    c.actorFlows = {Shots(kTrajStraight)};
    c.stage = [group] {
      for (int g = 0; g < kVanishGroups; ++g)
        if (g == group || group == kVanishGroups) g_Stage.m_Vanish[g].Set(1, 1, 1, 1, 0, 0, 0, 0);
    };
    out.push_back(c);
  }
  cCombination coins;
  coins.group = "items";
  coins.name = "a pile of coins";
  coins.items = true;
  out.push_back(coins);
}

std::vector<cCombination> Combinations() {
  std::vector<cCombination> all;
  AddTargetCombinations(all);
  AddAppearanceCombinations(all);
  AddTurnedVariableCombinations(all);
  AddGroupAndRangeCombinations(all);
  AddLifeCombinations(all);
  AddShotCombinations(all);
  AddBodyCombinations(all);
  AddVanishCombinations(all);
  return all;
}

bool Selected(const std::string& name, const std::string& rows) {
  if (rows.empty()) return true;
  for (size_t from = 0; from <= rows.size();) {
    const size_t to = std::min(rows.find('|', from), rows.size());
    const std::string text = rows.substr(from, to - from);
    if (!text.empty() && name.find(text) != std::string::npos) return true;
    from = to + 1;
  }
  return false;
}

struct cRow {
  std::string name;
  size_t pile;
  cRowFigures figures;
  bool Over() const { return figures.Ratio() > kVisitRatio || Mean(figures.times) > kFrameGoalMs; }
};

void PrintRow(const cRow& row) {
  const cRowFigures& f = row.figures;
  const double n = f.Frames();
  printf("%-90s %7zu %8.0f %6.0f %7.0f %6.0f %8.0f %6.0f %6.0f %8.0f %8.1f %8.2f %8.2f%s\n", row.name.c_str(),
         row.pile, f.walked / n, f.itemsWalked / n, f.looks / n, f.shotsWalked / n, f.awake / n, f.acting / n,
         f.onScreen / n, f.searches / n, f.Ratio(), Mean(f.times), Percentile(f.times, 0.95), row.Over() ? "  over" : "");
  fflush(stdout);
}

void PrintHeader() {
  printf("%-90s %7s %8s %6s %7s %6s %8s %6s %6s %8s %8s %8s %8s\n", "combination", "pile", "walked", "items", "looked",
         "shots", "awake", "acting", "screen", "searches", "ratio", "mean ms", "p95 ms");
}

}  // namespace

void MeasureCombinations(cPlayBench& play, int frames, const std::string& rows, const GoalSink& goal) {
  frames = std::min(frames, kMostFrames);
  printf("\nthe sweep of combinations beside piles of 0 and 100 000, 512 x 512, %d frames after %d: per logic "
         "sub-step (the last of each frame), what the walks and the searches visited against what was awake, "
         "acting, on the screen or an answer\n",
         frames, kWarmUp);
  PrintHeader();
  std::vector<cRow> done;
  for (const cCombination& c : Combinations()) {
    const std::string name = c.group + ": " + c.name;
    if (!Selected(name, rows)) continue;
    for (const size_t pile : kPiles) {
      MakeStage(c, pile);
      cRow row{name, pile, PlayRow(play, frames, c.actorFlows.empty() ? 0 : kActors)};
      PrintRow(row);
      done.push_back(std::move(row));
    }
  }
  if (done.empty()) return;
  printf("\nthe rows over %.0f visits for each thing acting, on the screen or an answer, or over %.1f ms:\n",
         kVisitRatio, kFrameGoalMs);
  PrintHeader();
  for (const cRow& row : done)
    if (row.Over()) PrintRow(row);
  const auto byTime = std::max_element(done.begin(), done.end(), [](const cRow& a, const cRow& b) {
    return Mean(a.figures.times) < Mean(b.figures.times);
  });
  const auto byRatio = std::max_element(done.begin(), done.end(),
                                        [](const cRow& a, const cRow& b) { return a.figures.Ratio() < b.figures.Ratio(); });
  printf("\nthe worst row by time, and by visits:\n");
  PrintHeader();
  PrintRow(*byTime);
  PrintRow(*byRatio);
  goal("the sweep's worst row, mean (" + byTime->name + " beside " + std::to_string(byTime->pile) + ")",
       Mean(byTime->figures.times), kFrameGoalMs);
  goal("the sweep's worst row, visits for each thing acting, on the screen or an answer (" + byRatio->name +
           " beside " + std::to_string(byRatio->pile) + ")",
       byRatio->figures.Ratio(), kVisitRatio);
}

}  // namespace bench
