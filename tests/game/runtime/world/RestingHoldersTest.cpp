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
// none, and one that reads more (the target, a distance, a random number, the holder beside what
// all read) keeps its holders awake. An item's conditions read the first player: all but a random
// number is alike for every item.
TEST(RestingHoldersTest, AListIsSharedOwnOrMoreByWhatItReads) {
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
  struct cCase {
    const char* name;
    std::vector<cEdCond> list;
    R::Reads chara, item;
  };
  const cCase cases[] = {
      {"nothing", {}, R::kReadsShared, R::kReadsShared},
      {"a stage and a common variable", {bench::VariableEquals(1, 0), bench::VariableEquals(2, 0, true)}, R::kReadsShared,
       R::kReadsShared},
      {"the system's score", {StatusIs(2, kSysFieldScore, 2, 0)}, R::kReadsShared, R::kReadsShared},
      {"the scroll mode", {ScrollModeXIs(0)}, R::kReadsShared, R::kReadsShared},
      {"a variable as the left operand", {variableOperand}, R::kReadsShared, R::kReadsShared},
      {"its own variable", {CharaVariableIs(0, 0)}, R::kReadsOwn, R::kReadsShared},
      {"its own HP and facing", {StatusIs(0, kFieldHp, 2, 3), ownFacing}, R::kReadsOwn, R::kReadsShared},
      {"its own HP against the system's score", {systemsScore}, R::kReadsMore, R::kReadsShared},
      {"its own variable and a stage variable", {CharaVariableIs(0, 0), bench::VariableEquals(1, 0)}, R::kReadsMore,
       R::kReadsShared},
      {"its own HP against its target's", {targetsHp}, R::kReadsMore, R::kReadsShared},
      {"its target's facing", {targetsFacing}, R::kReadsMore, R::kReadsShared},
      {"its distance to the hero", {distance}, R::kReadsMore, R::kReadsShared},
      {"a random number", {random}, R::kReadsMore, R::kReadsMore},
      {"a stage variable and a random number", {bench::VariableEquals(1, 0), random}, R::kReadsMore, R::kReadsMore},
  };
  cRestingHolders holders;
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.chara, R::ReadsOf(c.list, false));
    EXPECT_EQ(c.item, R::ReadsOf(c.list, true));
    // A gate for a shared list that asks something, the same for the same list, apart by holder kind.
    for (const bool item : {false, true}) {
      const bool gated = !c.list.empty() && (item ? c.item : c.chara) == R::kReadsShared;
      const int32_t gate = holders.GateOf(c.list, kJudgeAll, item);
      EXPECT_EQ(gated, gate >= 0) << (item ? "item" : "character");
      EXPECT_EQ(gate, holders.GateOf(c.list, kJudgeAll, item));
      if (gated) {
        EXPECT_NE(gate, holders.GateOf(c.list, kJudgeAny, item));
        EXPECT_NE(gate, holders.GateOf(c.list, kJudgeAll, !item));
      }
    }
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
