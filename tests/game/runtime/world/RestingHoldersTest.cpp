// What an appearance condition list of a resting holder reads, and the gates of the lists.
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

using test::CharaVariableIs;
using test::ScrollModeXIs;
using test::StatusIs;

// What a condition list reads of its holder decides how its resting holders wait: a list every
// holder answers alike is a gate judged once a walk, one of the holder's own state alone needs
// none, one whose answer differs by holder but comes of what a walk can watch (the holder beside
// what all read, in conditions apart; where a hero stands against it: its distance to the hero, or
// to a target that is a hero) is a gate that asks its holders each when that changes, and one that
// reads more (a random number, a target that is not a hero, one condition of the holder and of
// what all read) keeps its holders awake. A holder without a target reads nothing of it. An
// item's conditions read the first player: all but a random number is alike for every item.
TEST(RestingHoldersTest, AListIsSharedOwnEachOrMoreByWhatItReads) {
  using R = cRestingHolders;
  cEdCond random = StatusIs(0, kFieldHp, 2, 0);
  random.m_cSource = 1;
  cEdCond targetsHp = StatusIs(0, kFieldHp, 2, 0);
  targetsHp.m_cSource = 2;
  targetsHp.m_cRightSubject = 1;
  targetsHp.m_cRightIndex = kFieldHp;
  cEdCond systemsScore = StatusIs(0, kFieldHp, 2, 0);
  systemsScore.m_cSource = 2;
  systemsScore.m_cRightSubject = 2;
  systemsScore.m_cRightIndex = kSysFieldScore;
  cEdCond variableOperand = StatusIs(0, 0, 0, 5);
  variableOperand.m_cOperandType = 1;
  cEdCond ownFacing;
  ownFacing.m_cKind = kCondSituation;
  ownFacing.m_cIndex = 1;
  cEdCond targetsFacing = ownFacing;
  targetsFacing.m_cSubject = 1;
  cEdCond distance;
  distance.m_cKind = kCondDistance;
  distance.m_nValue = 5;
  cEdCond targetsDistance = distance;
  targetsDistance.m_cSubject = 1;
  // A character's list by its target: none, the first hero, another character.
  const cHolderTarget none{cHolderTarget::kNoTarget, -1}, hero{cHolderTarget::kHeroTarget, 0},
      other{cHolderTarget::kOtherTarget, -1};
  struct cCase {
    const char* name;
    std::vector<cEdCond> list;
    R::Reads chara[3];  // without a target, targeting the hero, targeting another
    R::Reads item;
  };
  const R::Reads S = R::kReadsShared, O = R::kReadsOwn, E = R::kReadsEach, M = R::kReadsMore;
  const cCase cases[] = {
      {"nothing", {}, {S, S, S}, S},
      {"a stage and a common variable", {bench::VariableEquals(1, 0), bench::VariableEquals(2, 0, true)}, {S, S, S}, S},
      {"the system's score", {StatusIs(2, kSysFieldScore, 2, 0)}, {S, S, S}, S},
      {"the scroll mode", {ScrollModeXIs(0)}, {S, S, S}, S},
      {"a variable as the left operand", {variableOperand}, {S, S, S}, S},
      {"its own variable", {CharaVariableIs(0, 0)}, {O, O, O}, S},
      {"its own HP and facing", {StatusIs(0, kFieldHp, 2, 3), ownFacing}, {O, O, O}, S},
      {"its own HP against the system's score", {systemsScore}, {M, M, M}, S},
      {"its own variable and a stage variable", {CharaVariableIs(0, 0), bench::VariableEquals(1, 0)}, {E, E, E}, S},
      {"its own HP against its target's", {targetsHp}, {O, M, M}, S},
      {"its target's facing", {targetsFacing}, {S, M, M}, S},
      {"its distance to the hero", {distance}, {E, E, E}, S},
      {"its distance to the hero and a stage variable", {distance, bench::VariableEquals(1, 0)}, {E, E, E}, S},
      {"its distance to its target", {targetsDistance}, {O, E, M}, S},
      {"its distance to its target and its own variable", {targetsDistance, CharaVariableIs(0, 0)}, {O, E, M}, S},
      {"a random number", {random}, {M, M, M}, M},
      {"a stage variable and a random number", {bench::VariableEquals(1, 0), random}, {M, M, M}, M},
      {"its distance to the hero and a random number", {distance, random}, {M, M, M}, M},
  };
  cRestingHolders holders;
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    const cHolderTarget targets[3] = {none, hero, other};
    for (int t = 0; t < 3; ++t) EXPECT_EQ(c.chara[t], R::ReadsOf(c.list, false, targets[t])) << "target " << t;
    EXPECT_EQ(c.item, R::ReadsOf(c.list, true));
    // A gate for a list that asks something and whose holders wait on a gate, the same for the
    // same list, apart by judge type, by holder kind and, for a list that reads the target, by
    // target.
    for (int t = 0; t < 4; ++t) {
      const bool item = t == 3;
      const cHolderTarget target = item ? other : targets[t];
      const R::Reads reads = item ? c.item : c.chara[t];
      const bool gated = !c.list.empty() && (reads == R::kReadsShared || reads == R::kReadsEach);
      const int32_t gate = holders.GateOf(c.list, kJudgeAll, item, target);
      EXPECT_EQ(gated, gate >= 0) << "target " << t;
      EXPECT_EQ(gate, holders.GateOf(c.list, kJudgeAll, item, target));
      if (gated) {
        EXPECT_NE(gate, holders.GateOf(c.list, kJudgeAny, item, target));
        EXPECT_NE(gate, holders.GateOf(c.list, kJudgeAll, !item, target));
      }
    }
  }
  // Without a target and targeting the hero, one list is two gates.
  EXPECT_NE(holders.GateOf({targetsDistance}, kJudgeAll, false, none), holders.GateOf({targetsDistance}, kJudgeAll, false, hero));
}

// A gate whose holders answer each asks them again only when what they read may have changed: a
// move of a hero's place (where his screen rectangle stands in the world) asks the holders whose
// region (DistanceReach) holds where it stood or where it stands, his death, his going or coming
// asks every holder that measures him, a scroll the ones that appear (the searches read their
// screen rectangles, which the asking takes), and a condition that every holder answers alike asks
// every holder of its list when its answer turns. A holder whose answer turned leaves the gate's
// holders.
TEST(RestingHoldersTest, AGateOfListsAnsweredByEachHolderAsksWhomWhatTheyReadMayHaveChanged) {
  cEdCond within;  // within 2 cells (32 dots) of the hero, by the centres
  within.m_cKind = kCondDistance;
  within.m_cDistShape = 6;
  within.m_nValue = 2;
  within.m_cCompare = 0;
  const cHolderTarget hero{cHolderTarget::kHeroTarget, 0};
  cRestingHolders holders;
  const int32_t gate = holders.GateOf({within}, kJudgeAll, false, hero);
  const int32_t mixed = holders.GateOf({CharaVariableIs(0, 0), bench::VariableEquals(1, 0)}, kJudgeAll, false, hero);
  ASSERT_GE(gate, 0);
  ASSERT_GE(mixed, 0);
  // Holders of the first list, 32 x 32 at (0, 0), (1000, 0) and (0, 1000), and one at (2000, 2000)
  // that appears; one of the second.
  holders.FileChara(0, gate, false, -1, cHolderPlace{0, 0, 32, 32, true});
  holders.FileChara(1, gate, false, -1, cHolderPlace{1000, 0, 32, 32, true});
  holders.FileChara(2, gate, false, -1, cHolderPlace{0, 1000, 32, 32, true});
  holders.FileChara(3, mixed, false, -1, cHolderPlace{500, 500, 32, 32, true});
  holders.FileChara(4, gate, true, -1, cHolderPlace{2000, 2000, 32, 32, true});
  int variable = 0, appearing = -1;  // what the alike condition reads; the holder that now appears
  std::vector<int32_t> asked;
  const cRestingHolders::Judge judge = [&](const std::vector<cEdCond>& list, int, int32_t slot) {
    if (list.size() == 1 && list[0].m_cKind == kCondStageVar) return variable == 0 ? 1 : 0;
    asked.push_back(slot);
    return slot == appearing || slot == 4 ? 1 : 0;
  };
  // The hero's place as a 16 x 16 box at (x, y), the scroll at (scroll, 0).
  struct cWalk {
    const char* what;
    int x, y, scroll = 0;
    bool there = true;
    uint64_t generation = 1;
    int variable = 0, appearing = -1;
    std::vector<int32_t> asked;
    std::vector<int32_t> turned = {};
  };
  const cWalk walks[] = {
      {"the first walk", 500, 500, 0, true, 1, 0, -1, {0, 1, 2, 3, 4}},
      {"nothing changed", 500, 500, 0, true, 1, 0, -1, {}},
      {"the hero comes beside the first", 20, 20, 0, true, 1, 0, -1, {0}},
      {"and goes away from it", 500, 500, 0, true, 1, 0, -1, {0}},
      {"he moves where none measures him", 600, 640, 0, true, 1, 0, -1, {}},
      {"the screen scrolls", 600, 640, 8, true, 1, 0, -1, {4}},
      {"the screen stays", 600, 640, 8, true, 1, 0, -1, {}},
      {"he dies", 600, 640, 8, true, 2, 0, -1, {0, 1, 2, 4}},
      {"he is gone", 600, 640, 8, false, 2, 0, -1, {0, 1, 2, 4}},
      {"he is back", 600, 640, 8, true, 2, 0, -1, {0, 1, 2, 4}},
      {"what every holder reads alike turns", 600, 640, 8, true, 2, 1, -1, {3}},
      {"and stays", 600, 640, 8, true, 2, 1, -1, {}},
      {"the hero comes beside the second, which appears", 1010, 10, 8, true, 2, 1, 1, {1}, {1}},
      {"the screen scrolls again: the second has left the gate", 1010, 10, 0, true, 2, 1, -1, {4}},
  };
  for (const cWalk& w : walks) {
    SCOPED_TRACE(w.what);
    cRestingHolders::cWalkPlaces places;
    places.scroll[0] = w.scroll;
    places.heroes[0].there = w.there;
    places.heroes[0].generation = w.generation;
    const int32_t box[4] = {w.x, w.y, w.x + 16, w.y + 16};
    std::copy(box, box + 4, places.heroes[0].box);
    variable = w.variable;
    appearing = w.appearing;
    asked.clear();
    std::vector<cRestingHolders::cTurned> turned;
    std::vector<int32_t> measured;
    holders.JudgeCharas(judge, judge, places, turned, measured);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(w.asked, asked);
    std::vector<int32_t> turnedSlots;
    for (const cRestingHolders::cTurned& t : turned) {
      turnedSlots.push_back(t.slot);
      EXPECT_EQ(gate, t.gate);
    }
    EXPECT_EQ(w.turned, turnedSlots);
  }
}

// Two lists share a gate only when their conditions are equal records: a list that differs from
// a shared one in any one field its record registers (each changed in turn, as a file could hold
// it) is another gate, or asks otherwise and has none; an equal list made apart shares it.
TEST(RestingHoldersTest, ListsShareAGateOnlyWhenTheirConditionsAreEqualRecords) {
  const std::vector<cEdCond> list = {bench::VariableEquals(1, 1), StatusIs(2, kSysFieldScore, 3, 40)};
  cRestingHolders holders;
  const int32_t gate = holders.GateOf(list, kJudgeAll, false);
  ASSERT_GE(gate, 0);
  EXPECT_EQ(gate, holders.GateOf(std::vector<cEdCond>(list), kJudgeAll, false));
  for (size_t n = 0; n < list.size(); ++n) {
    cEdCond changed = list[n];
    changed.RegisterFields(kRecordVersion);
    const int fields = changed.FieldCount();
    changed.ReleaseFieldList();
    ASSERT_GT(fields, 10);
    for (int i = 0; i < fields; ++i) {
      std::vector<cEdCond> other = list;
      other[n].RegisterFields(kRecordVersion);
      const RECFIELD field = other[n].FieldAt(i);
      // The field's first byte one more (a comparison 0 becomes 1, variable 1 becomes 2, ...).
      ++*static_cast<unsigned char*>(field.member);
      other[n].ReleaseFieldList();
      ASSERT_FALSE(other[n] == list[n]) << "condition " << n << ", field " << i;
      EXPECT_NE(gate, holders.GateOf(other, kJudgeAll, false)) << "condition " << n << ", field " << i;
    }
  }
}

}  // namespace
