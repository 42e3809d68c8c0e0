// Random stages made of the pieces the resting rules touch, each played with resting characters
// and items and with every one kept awake (cRestingCheck::KeepEveryoneAwake): the same state hash
// on every frame, and with the hash taken only every 30 frames (the hash brings the resting
// countdowns up to date, so a countdown a wake leaves behind shows only where no hash came
// before). A stage that plays apart is made smaller, a piece at a time, while it still does; the
// failure names the seed and what is left of the stage.
//
// The fixed seeds run with the tests. More by hand (docs/testing.md):
//   TARVIX_RESTING_SEEDS=1000:200 tools/wine-test build/bin/runtime_tests.exe
//     --gtest_filter=RestingAgainstAwakeTest.*  (one line)
// plays the 200 seeds from 1000 on (a seed alone: TARVIX_RESTING_SEEDS=1234).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "RestingPlay.h"
#include "RestingStages.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "game/runtime/behaviour/StatusOperations.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Move.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "sample/SampleContent.h"

namespace {

using namespace test;

// The seeds' own numbers (not the play's generator, which each play seeds itself).
class cSeedDraws {
 public:
  explicit cSeedDraws(uint32_t seed) : m_nState(seed * 2654435761u + 0x9e3779b9u) { Next(); }
  uint32_t Next() {
    m_nState ^= m_nState << 13;
    m_nState ^= m_nState >> 17;
    m_nState ^= m_nState << 5;
    return m_nState;
  }
  // A whole number from `low` to `high`.
  int In(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1)); }
  bool OneIn(int n) { return In(1, n) == 1; }

 private:
  uint32_t m_nState;
};

// An appearance condition of any kind, with the comparisons and subjects a maker may give it: the
// variables are 1 and 2 (the ones the flippers turn), the values 0 and 1.
cEdCond AnyCondition(cSeedDraws& d) {
  cEdCond cond;
  switch (d.In(1, 7)) {
    case kCondCommonVar:
    case kCondStageVar:
      cond = bench::VariableEquals(d.In(1, 2), d.In(0, 1), d.OneIn(4));
      cond.m_cCompare = static_cast<char>(d.OneIn(3) ? d.In(0, 5) : d.In(0, 1));
      break;
    case kCondCharaVar:
      cond = CharaVariableIs(d.In(0, 1), d.In(0, 1));
      cond.m_cCompare = static_cast<char>(d.In(0, 1));
      break;
    case kCondStatus: {
      const int subject = d.In(0, 2);
      cond = StatusIs(subject, subject == 2 ? int{kSysFieldScore} : int{kFieldHp}, d.In(0, 5), d.In(0, 30));
      cond.m_cSource = static_cast<char>(d.OneIn(3) ? d.In(0, 3) : 0);
      cond.m_nRandMin = 0;
      cond.m_nRandMax = 1;
      cond.m_cRightSubject = static_cast<char>(d.In(0, 2));
      cond.m_cRightIndex = static_cast<char>(cond.m_cRightSubject == 2 ? int{kSysFieldScore} : int{kFieldHp});
      cond.m_cRightScope = 1;
      cond.m_sRightNumber = static_cast<int16_t>(d.In(1, 2));
      if (d.OneIn(4)) cond.m_cOperandType = 1;  // a variable on the left
      cond.m_cVarScope = 1;
      cond.m_sNumber = static_cast<int16_t>(d.In(1, 2));
      break;
    }
    case kCondState:
      if (d.OneIn(2)) {
        cond = ScrollModeXIs(d.In(0, 1));
      } else {
        cond = TargetIsThere();
        cond.m_cSubject = static_cast<char>(d.In(0, 1));
        cond.m_cIndex = static_cast<char>(d.In(1, 6));
        cond.m_sNumber = static_cast<int16_t>(d.In(0, 2));
      }
      cond.m_cCompare = static_cast<char>(d.In(0, 1));
      break;
    case kCondSituation:
      cond.m_cKind = kCondSituation;
      cond.m_cSubject = static_cast<char>(d.In(0, 1));
      cond.m_cIndex = static_cast<char>(d.In(0, 3));
      cond.m_cCompare = static_cast<char>(d.In(0, 1));
      break;
    default:
      cond.m_cKind = kCondDistance;
      cond.m_cSubject = static_cast<char>(d.In(0, 1));
      cond.m_nValue = d.In(1, 30);
      cond.m_cDistShape = static_cast<char>(d.In(0, 6));
      cond.m_cCompare = static_cast<char>(d.In(0, 1));
      break;
  }
  return cond;
}

std::vector<cEdCond> AnyConditions(cSeedDraws& d) {
  std::vector<cEdCond> list;
  for (int n = d.In(1, 2); n > 0; --n) list.push_back(AnyCondition(d));
  return list;
}

// A "常時" flow that sets stage variable `index` to 1 and back to 0, each after `tenths` tenths
// of a second.
cEdFlow Flipping(int index, int tenths) {
  cEdCommand wait = bench::MoveCommand(kMoveWait);
  wait.m_sTime = static_cast<int16_t>(tenths);
  return bench::AlwaysFlow({wait, SetStageVariable(index, 1), wait, SetStageVariable(index, 0)});
}

// One piece of a stage, made from its own draws: a stage made again of fewer pieces keeps what
// each of the others is. `make` adds it to g_Stage (the ground and the hero are there).
struct cPiece {
  std::string what;
  std::function<void()> make;
};

// A turret near the hero that flips stage variable `index` (Flipping).
cPiece Flipper(int index, int tenths) {
  return {"a turret that flips stage variable " + std::to_string(index) + " every " + std::to_string(tenths) + " tenths",
          [=] {
            cEdChara flipper = Running(3, 6, {});
            flipper.m_vFlow = {Flipping(index, tenths)};
            g_Stage.m_vChara.push_back(flipper);
          }};
}

// A condition as text: its kind and the fields that say what it reads and how it compares.
std::string Text(const cEdCond& c) {
  return "(kind " + std::to_string(c.m_cKind) + " subject " + std::to_string(c.m_cSubject) + " index " +
         std::to_string(c.m_cIndex) + " number " + std::to_string(c.m_sNumber) + " compare " +
         std::to_string(c.m_cCompare) + " value " + std::to_string(c.m_nValue) + ")";
}

// A member of group `group` near the hero, in its range, that appears while stage variable
// `index` is 1: each time it appears the walk sets its group's flag.
cEdChara GroupMemberNearTheHero(int group, int index) {
  cEdChara member = Placed(sample::kCharaTurret, 8, 6);
  Hovering(member);
  member.m_bGroup = 1;
  member.m_sGroup = static_cast<int16_t>(group);
  member.m_vCond = {bench::VariableEquals(index, 1)};
  return member;
}

// A pile of the sample's characters off the screen, each changed as the piece's draws say: its
// appearance asks nothing, a variable of the few the stage's turrets flip (lists that differ in a
// field alone), conditions of any kind, or both; in a group (with a member near the hero), giants,
// harmless, with a flow of a touch, targeting the hero, nobody, another member or an intruder,
// acting where its rows are on the screen.
// The faction of the intruders a pile's members target: no other piece is of it.
constexpr int kIntruderFaction = 6;

cPiece AnyPile(cSeedDraws& d, int width) {
  const int x0 = d.In(20, width - 12), x1 = std::min(width - 2, x0 + d.In(2, 14));
  const int faction = d.In(1, 3), hp = d.OneIn(2) ? 5 : 0, asks = d.In(0, 3);
  const bool group = d.OneIn(3), member = d.OneIn(2), giant = d.OneIn(4), hover = d.OneIn(2), touch = d.OneIn(4);
  const bool harmless = d.OneIn(2), anyJudge = d.OneIn(3), once = d.OneIn(5), mixed = d.OneIn(3);
  const int groupNo = d.In(0, 2), memberVariable = d.In(1, 2);
  cSeedDraws own(d.Next());
  std::vector<cEdCond> list;
  if (asks & 1) {
    cEdCond variable = bench::VariableEquals(own.In(1, 2), own.In(0, 1), own.OneIn(4));
    variable.m_cCompare = static_cast<char>(own.In(0, 1));
    list.push_back(variable);
  }
  if (asks & 2) {
    const std::vector<cEdCond> more = AnyConditions(own);
    list.insert(list.end(), more.begin(), more.end());
  }
  std::string what = "a pile of faction " + std::to_string(faction) + " on columns " + std::to_string(x0) + " to " +
                     std::to_string(x1);
  if (!list.empty()) what += anyJudge ? ", appearing when any of" : ", appearing when all of";
  for (const cEdCond& c : list) what += " " + Text(c);
  if (!list.empty() && mixed) what += " (or, for some, a condition of their own)";
  if (!list.empty() && once) what += ", once held for ever";
  if (group) what += ", in group " + std::to_string(groupNo);
  if (group && member) what += " with a member near the hero appearing by stage variable " + std::to_string(memberVariable);
  if (giant) what += ", giants";
  if (touch) what += ", with a flow of a touch";
  if (harmless) what += ", harmless";
  const uint32_t seed = d.Next();
  // Whom its members target: the hero (every character's first target), nobody, another member,
  // or an intruder walking into the pile, taken before the stage starts (a target its conditions
  // read is the hero's place, none at all, or a character's, standing or moving).
  cSeedDraws more(seed ^ 0x5bd1e995u);
  const int whom = more.In(0, 4);
  if (whom == 2) what += ", targeting nobody";
  if (whom == 3) what += ", each targeting another";
  if (whom == 4) what += ", targeting an intruder of faction 6 that walks into it";
  // Its action range: 画面内, or Y座標のみ画面内 (its rows are on the screen: it acts as it appears).
  const bool rowsOnly = more.OneIn(4);
  if (rowsOnly) what += ", acting where its rows are on the screen";
  return {what, [=] {
            cSeedDraws each(seed);
            int n = 0;
            Pile(x0, x1, faction, hp, hover ? 4 : 9, [&](cEdChara& c) {
              if (hover) Hovering(c);
              if (rowsOnly) c.m_cActionRange = 2;
              c.m_vCond = list;
              if (!list.empty() && mixed && each.OneIn(2)) c.m_vCond = {AnyCondition(each)};
              c.m_cJudge = static_cast<char>(anyJudge ? kJudgeAny : kJudgeAll);
              c.m_bOnceTrue = once ? 1 : 0;
              if (group) {
                c.m_bGroup = 1;
                c.m_sGroup = static_cast<int16_t>(groupNo);
              }
              if (giant) {
                c.m_cGiant = 3;
                c.m_cFaction = static_cast<char>(faction + n++ % 2);
              }
              if (harmless) Harmless(c);
              if (touch) c.m_vFlow = {WhenTouchingACharacter()};
              if (whom == 2) c.m_vFlow.push_back(BeforeTheStage(NearestTarget(kFactionOfNobody, 0, 1)));
              if (whom == 3) c.m_vFlow.push_back(BeforeTheStage(NearestTarget(c.m_cFaction, 0, 1)));
              if (whom == 4) c.m_vFlow.push_back(BeforeTheStage(NearestTarget(kIntruderFaction, 0, 1)));
            });
            if (whom == 4) g_Stage.m_vChara.push_back(Intruder(x0 - 2, kIntruderFaction));
            if (group && member) g_Stage.m_vChara.push_back(GroupMemberNearTheHero(groupNo, memberVariable));
          }};
}

// The other pieces: coins, turrets that flip variables, search, operate, summon with life
// times, shoot, walk into a pile, block characters, a member of a group on the screen, the hero's
// warps, hops and flows.
cPiece AnyOtherPiece(cSeedDraws& d, int width) {
  const int x = d.In(4, width - 4), kind = d.In(0, 11);
  const int a = d.In(1, 2), b = d.In(0, 3), tenths = d.In(3, 20), id = d.In(0, 7);
  const uint32_t seed = d.Next();
  switch (kind) {
    case 0:
      return {"coins from column " + std::to_string(x), [=] {
                cSeedDraws own(seed);
                const size_t first = g_Stage.m_vItem.size();
                Coins(std::max(4, x - 6), std::min(width - 2, x + 6), own.OneIn(2), own.OneIn(4));
                const bool conds = own.OneIn(2);
                for (size_t n = first; n < g_Stage.m_vItem.size() && conds; ++n) g_Stage.m_vItem[n].m_vCond = AnyConditions(own);
              }};
    case 1:
      return Flipper(a, tenths);
    case 2:
      return {"the hero's score raised every " + std::to_string(tenths) + " tenths",
              [=] { g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(tenths, RaiseScore(10))); }};
    case 3:
      return {"a searcher of the nearest of faction " + std::to_string(b) + " that changes its variable",
              [=] {
                cEdChara searcher = Running(x, 6, {NearestTarget(b, a == 1 ? 1 : 0, a == 1 ? 1 : 0)});
                searcher.m_vFlow = {AfterAWait(tenths, NearestTarget(b, 0, 1))};
                searcher.m_vFlow[0].m_vCommand.push_back(ChangeCharaVariable(1, 0, 1, a == 1));
                g_Stage.m_vChara.push_back(searcher);
              }};
    case 4:
      return {"a searcher of the first of faction " + std::to_string(b) + " by ID",
              [=] { g_Stage.m_vChara.push_back(Running(x, 6, {TargetById(b, a == 1 ? 1 : 0, id)})); }};
    case 5:
      return {"a summoner of characters with a life time of " + std::to_string(tenths) + " tenths", [=] {
                cSeedDraws own(seed);
                cEdChara summoned = Placed(own.OneIn(2) ? sample::kCharaWalker : sample::kCharaFlier, 0, 0);
                if (own.OneIn(2)) summoned.m_vCond = AnyConditions(own);
                if (own.OneIn(2)) Harmless(summoned);
                summoned.m_cFaction = static_cast<char>(own.In(0, 2));
                g_Stage.m_vPaletteChara = {summoned, summoned};
                g_Stage.m_vChara.push_back(LifeTimeSummoner(x, kMoveSummonChara, own.In(1, 8), tenths));
              }};
    case 6:
      return {"a summoner of items with a life time of " + std::to_string(tenths) + " tenths", [=] {
                cSeedDraws own(seed);
                cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
                g_Stage.m_vPaletteItem = {coin, coin};
                g_Stage.m_vChara.push_back(LifeTimeSummoner(x, kMoveSummonItem, own.In(1, 8), tenths));
              }};
    case 7:
      return {"a shooting turret at column " + std::to_string(x), [=] { g_Stage.m_vChara.push_back(ShootingTurret(x, 6)); }};
    case 8:
      return {"an intruder of faction " + std::to_string(b) + " at column " + std::to_string(x),
              [=] { g_Stage.m_vChara.push_back(Intruder(x, b)); }};
    case 9:
      if (a == 1) return {"a ridden block character at column " + std::to_string(x), [=] { RiddenBlockCharacter(x); }};
      return {"a summoner of blocks at column " + std::to_string(x), [=] {
                g_Stage.m_vChara.push_back(BlockSummoner(x, b % 2 == 0));
              }};
    case 10:
      return {"the hero warps to column " + std::to_string(x) + " after " + std::to_string(tenths) + " tenths",
              [=] { g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(tenths, WarpTo(x, 9))); }};
    default:
      // Up and down where he stands, the screen still: the places measured from him move alone.
      return {"the hero hops " + std::to_string(b + 1) + " cells every " + std::to_string(tenths) + " tenths",
              [=] { g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(tenths, HopUp(b + 1))); }};
  }
}

// Giants of two factions whose bodies hurt (power 1) or push (impact 2), guarded between hits,
// some with a flow of a touch (HurtingGiants).
cPiece GuardedGiants(cSeedDraws& d, int width) {
  const int x = d.In(20, width - 4), impact = d.In(0, 1), touching = d.In(0, 3), oneSided = d.In(0, 1);
  const bool appearing = d.OneIn(2);
  return {std::string("giants of two factions from column ") + std::to_string(x) +
              (impact ? " whose bodies push (impact 2)" : " whose bodies hurt (power 1)") +
              (oneSided ? ", faction 2's alone" : "") + ", guarded between hits" +
              (touching > 0 ? ", one in " + std::to_string(touching + 1) + " with a flow of a touch" : "") +
              (appearing ? ", appearing while stage variable 1 is 0" : ""),
          [=] {
            const size_t first = g_Stage.m_vChara.size();
            HurtingGiants(std::max(20, x - 8), std::min(width - 2, x + 8), impact != 0, touching > 0 ? touching + 1 : 0,
                          oneSided != 0);
            // All appear in one walk when a flipper turns the variable back: they come to rest
            // touching in it, each pair before the hit pass has met it.
            for (size_t n = first; n < g_Stage.m_vChara.size() && appearing; ++n)
              g_Stage.m_vChara[n].m_vCond = {bench::VariableEquals(1, 0)};
          }};
}

// Walkers of 全範囲 standing on the ground off the screen and flying above it (StandingWalkers),
// with turrets that switch the ground under some of them or the cell of a flying one, or a block
// character that moves over them.
cPiece StillWalkers(cSeedDraws& d, int width) {
  const int x0 = d.In(22, width - 10), x1 = std::min(width - 2, x0 + d.In(2, 20)), faction = d.In(1, 3);
  const int switchers = d.In(0, 2), tenths = d.In(3, 15), mover = d.In(0, 2);
  std::string what = "walkers of faction " + std::to_string(faction) + " acting wherever they stand on columns " +
                     std::to_string(x0) + " to " + std::to_string(x1);
  if (switchers > 0) what += ", " + std::to_string(switchers) + " turrets switching the ground under them (and the cell of one flying) every " +
                             std::to_string(tenths) + " tenths";
  if (mover == 1) what += ", a block character moving over them";
  // Drawn from what is drawn already (the draws of the pieces after it stay what they were).
  const bool turretsAfter = switchers > 0 && (x0 + x1 + tenths) % 2 == 1;
  if (turretsAfter) what += ", the turrets after them in list order";
  return {what, [=] {
            // The turrets before the walkers in list order: a walker they wake acts after them in
            // the same pass; after them: it has had its step of the pass when it is woken.
            const auto turrets = [&] {
              for (int n = 0; n < switchers; ++n) {
                // From column 4 on, a cell under a walker: the turret's offset reaches it.
                const int under = x0 + 2 * n * ((x1 - x0) / 4 + 1);
                if (under <= x1) g_Stage.m_vChara.push_back(GroundSwitcher(4 + n, under - 4 - n, tenths + n, n == 0 ? 8 : 5));
              }
            };
            if (!turretsAfter) turrets();
            StandingWalkers(x0, x1, faction);
            if (turretsAfter) turrets();
            if (mover == 1) g_Stage.m_vChara.push_back(MovingBlockCharacter(x0));
          }};
}

// A stage of seed `seed`: its size, the keys held, its hit level (1: one sub-step a frame, so
// that the hash of every frame is the hash of every sub-step), and its pieces.
struct cStage {
  uint32_t seed = 0;
  int width = 60;
  bool right = false;
  int hitLevel = 4;
  std::vector<cPiece> pieces;
  std::function<void()> Make() const {
    return [this] {
      Ground(width);
      g_Stage.m_nHitLevel = hitLevel;
      g_Stage.m_vPaletteChara.clear();
      g_Stage.m_vPaletteItem.clear();
      g_Stage.m_bNoDamageOffScreen = seed % 5 == 0 ? 1 : 0;
      for (const cPiece& piece : pieces) piece.make();
    };
  }
  std::string Text() const {
    std::string text = "seed " + std::to_string(seed) + ": " + std::to_string(width) + " columns, the hero " +
                       (right ? "running right" : "standing") + ", hit level " + std::to_string(hitLevel);
    for (const cPiece& piece : pieces) text += "\n  " + piece.what;
    return text;
  }
};

cStage StageOfSeed(uint32_t seed) {
  cSeedDraws d(seed);
  cStage stage;
  stage.seed = seed;
  stage.width = d.In(50, 110);
  stage.right = d.OneIn(2);
  for (int index = 1; index <= 2; ++index) {
    if (d.OneIn(3)) continue;
    stage.pieces.push_back(Flipper(index, d.In(3, 12)));
  }
  for (int n = d.In(2, 4); n > 0; --n) stage.pieces.push_back(AnyPile(d, stage.width));
  for (int n = d.In(2, 6); n > 0; --n) stage.pieces.push_back(AnyOtherPiece(d, stage.width));
  if (d.OneIn(2)) stage.pieces.push_back(GuardedGiants(d, stage.width));
  if (d.OneIn(2)) stage.pieces.push_back(StillWalkers(d, stage.width));
  stage.hitLevel = d.OneIn(4) ? 1 : 4;
  return stage;
}

constexpr int kFrames = 180;
constexpr int kHashEvery = 30;

// The faults the walk check reports during a play (RestingCheck.h), kept instead of failing the
// test at once: a stage that the check faults plays apart too.
std::vector<std::string>& CheckReports() {
  static std::vector<std::string> reports;
  return reports;
}

// How the stage plays apart, or empty when it plays alike.
std::string Difference(cRestingPlay& play, const cStage& stage) {
  const std::vector<int> keys = stage.right ? std::vector<int>{VK_RIGHT} : std::vector<int>{};
  CheckReports().clear();
  const cRestingCheck::Report installed = cRestingCheck::Installed();
  cRestingCheck::Install([](const char* what) { CheckReports().push_back(what); });
  cWoken woken, walked, sparse;
  const std::vector<uint64_t> resting = play.Attempt(stage.Make(), keys, kFrames, true, woken);
  const std::vector<uint64_t> everyone = play.Attempt(stage.Make(), keys, kFrames, false, walked);
  const std::vector<uint64_t> seldom = play.Attempt(stage.Make(), keys, kFrames, true, sparse, kHashEvery);
  cRestingCheck::Install(installed);
  if (!CheckReports().empty()) return "the walk check: " + CheckReports().front();
  if (everyone.size() != resting.size()) return "the plays have different lengths";
  for (size_t frame = 0; frame < resting.size(); ++frame)
    if (everyone[frame] != resting[frame]) return "frame " + std::to_string(frame + 1) + " hashed every frame";
  for (size_t n = 0; n < seldom.size(); ++n) {
    const size_t frame = std::min((n + 1) * kHashEvery, everyone.size());
    if (everyone[frame - 1] != seldom[n])
      return "frame " + std::to_string(frame) + " hashed every " + std::to_string(kHashEvery) + " frames";
  }
  return {};
}

// The first field of the play state that differs, in the first frame that does, played with
// resting characters and with every one awake.
std::string FirstFieldApart(cRestingPlay& play, const cStage& stage) {
  const std::vector<int> keys = stage.right ? std::vector<int>{VK_RIGHT} : std::vector<int>{};
  cWoken woken;
  std::vector<cPlayStateDump> resting, everyone;
  play.Attempt(stage.Make(), keys, kFrames, true, woken, 1, &resting);
  play.Attempt(stage.Make(), keys, kFrames, false, woken, 1, &everyone);
  for (size_t frame = 0; frame < resting.size() && frame < everyone.size(); ++frame) {
    const std::string first = FirstDifference(everyone[frame], resting[frame]);
    if (first.empty()) continue;
    std::string text = "frame " + std::to_string(frame + 1) + ", with everyone awake against resting: " + first;
    const cPlayStateDump& a = everyone[frame];
    const cPlayStateDump& b = resting[frame];
    for (size_t n = 0, shown = 0; n < a.size() && n < b.size() && shown < 12; ++n) {
      if (a[n].name == b[n].name && a[n].value == b[n].value) continue;
      text += "\n    " + a[n].name + " " + a[n].value + " | " + b[n].name + " " + b[n].value;
      ++shown;
    }
    return text;
  }
  return "no field of the play state differs";
}

// The seeds to play: TARVIX_RESTING_SEEDS ("first:count" or one seed), else the fixed ones, 1 to
// 16, 88 (a list on the distance to the target that latches while the screen scrolls), 101 (a
// pair of bodies of which only one side is guarded against the other), 1009 (a list whose answer
// a flipped variable before its distance condition tells, so that its asking stops taking the
// screen rectangle while the screen scrolls) and 1442 (summoned characters whose life time has
// run to 0 as the hero dies, which no start counts down then).
std::vector<uint32_t> Seeds() {
  const char* given = std::getenv("TARVIX_RESTING_SEEDS");
  if (!given || !*given) {
    std::vector<uint32_t> fixed;
    for (uint32_t seed = 1; seed <= 16; ++seed) fixed.push_back(seed);
    fixed.push_back(88);
    fixed.push_back(101);
    fixed.push_back(1009);
    fixed.push_back(1442);
    return fixed;
  }
  const std::string text = given;
  const size_t colon = text.find(':');
  const uint32_t first = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
  const uint32_t count =
      colon == std::string::npos ? 1 : static_cast<uint32_t>(std::strtoul(text.c_str() + colon + 1, nullptr, 10));
  std::vector<uint32_t> seeds;
  for (uint32_t n = 0; n < count; ++n) seeds.push_back(first + n);
  return seeds;
}

TEST(RestingAgainstAwakeTest, RandomStagesPlayAsTheyPlayWithEveryoneAwake) {
  cRestingPlay play;
  ASSERT_TRUE(play.Open()) << play.Play().Failure();
  for (const uint32_t seed : Seeds()) {
    cStage stage = StageOfSeed(seed);
    std::string difference = Difference(play, stage);
    if (difference.empty()) continue;
    // The smallest stage that still plays apart: each piece left out in turn while it does.
    for (size_t n = stage.pieces.size(); n-- > 0;) {
      cStage fewer = stage;
      fewer.pieces.erase(fewer.pieces.begin() + static_cast<std::ptrdiff_t>(n));
      const std::string still = Difference(play, fewer);
      if (still.empty()) continue;
      stage = fewer;
      difference = still;
    }
    ADD_FAILURE() << "plays apart with everyone awake (" << difference << "); the smallest stage of " << stage.Text()
                  << "\n" << FirstFieldApart(play, stage);
  }
}

}  // namespace
