// Flow triggers, conditions and key sequences: when FireTrigger starts a flow.
#include <gtest/gtest.h>

#include <vector>

#include "FlowFixture.h"
#include "game/model/SaveData.h"
#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/behaviour/KeyConditions.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/world/DistanceShapes.h"
#include "game/runtime/world/ScrollAxis.h"
#include "model/SystemData.h"

namespace {

using FlowTriggerTest = test::FlowFixture;

// Button masks carry one bit per button, so button n is 1 << n and values can be combined with a
// bitwise or.
constexpr uint16_t kZ = 1;  // button 0
constexpr uint16_t kX = 2;  // button 1

// Builds a condition that holds while the common variable at index equals value, since comparison
// 0 is equality. The index is narrowed to 16 bits.
cEdCond CommonVarIs(int index, int value) {
  cEdCond cond;
  cond.m_cKind = kCondCommonVar;
  cond.m_sNumber = static_cast<int16_t>(index);
  cond.m_cCompare = 0;
  cond.m_nValue = value;
  return cond;
}

// The single wait of length 0 lets the flow end in the sub-step that starts it. A flow still
// running could hide whether it may start a second time in the same frame.
cEdFlow Instant(int trigger = kTriggerAlways) { return test::FlowFixture::Flow(trigger, {test::FlowFixture::Command(kMoveWait, 0)}); }

// Both passes expect one start from a frame of three sub-steps. They differ when the conditions
// become true after the first sub-step: with the switch off the flow has had its one check for
// that frame.
TEST_F(FlowTriggerTest, AnAlwaysFlowIsExaminedOncePerFrameUnlessTheRepeatSwitchIsOn) {
  cEdFlow flow = Instant();
  flow.m_vCond.push_back(CommonVarIs(0, 1));
  Build({flow});
  g_PlayState.m_vnCommonVar.assign(kCommonVars, 0);

  for (int repeat = 0; repeat < 2; ++repeat) {
    SCOPED_TRACE(repeat);
    g_SystemData.m_bCompatFlowCheck = repeat;
    g_PlayState.m_vnCommonVar[0] = 1;
    // Started in the first sub-step and finished there: not started again in this frame.
    EXPECT_EQ(1, Frame(0, 0, 3));
    // Conditions false in the first sub-step, true from the second.
    m_Chara.ClearFlowFrameFlags();
    // The sub-steps are run one at a time from here so that the variable can change between them
    // within one frame.
    g_PlayState.m_vnCommonVar[0] = 0;
    EXPECT_EQ(0, SubStep());
    g_PlayState.m_vnCommonVar[0] = 1;
    EXPECT_EQ(repeat, SubStep());
    // With the switch on, the flow already started in the second sub-step, so even repeated
    // checking gives no second start per frame.
    EXPECT_EQ(0, SubStep());
  }
}

// The variable goes 0, 7, 0 while the flow waits for 7. The last frame tells the passes apart:
// with m_bOnceTrue set the flow starts again although its condition is false by then.
TEST_F(FlowTriggerTest, TheOnceLatchKeepsTheConditionsTrue) {
  g_PlayState.m_vnCommonVar.assign(kCommonVars, 0);
  for (int once = 0; once < 2; ++once) {
    SCOPED_TRACE(once);
    cEdFlow flow = Instant();
    flow.m_vCond.push_back(CommonVarIs(5, 7));
    flow.m_bOnceTrue = static_cast<uint8_t>(once);
    Build({flow});
    g_PlayState.m_vnCommonVar[5] = 0;
    EXPECT_EQ(0, Frame());
    g_PlayState.m_vnCommonVar[5] = 7;
    EXPECT_EQ(1, Frame());
    // The latch is recorded in both passes. The flow's own m_bOnceTrue decides whether a later
    // check makes use of it.
    EXPECT_EQ(1, m_Chara.m_RunningFlows[0].m_bCondLatched);
    g_PlayState.m_vnCommonVar[5] = 0;
    EXPECT_EQ(once, Frame());
  }
}

// An empty list gives 1 for "all" and 0 for "any" or an unknown judge. Starting a flow must
// therefore not rest on that answer alone, or a flow set to "any" with no conditions would never
// fire.
TEST_F(FlowTriggerTest, AnEmptyAnyListIsFalseButAFlowWithoutConditionsFires) {
  EXPECT_EQ(0, EvaluateConditionList({}, kJudgeAny, &m_Chara));
  EXPECT_EQ(1, EvaluateConditionList({}, kJudgeAll, &m_Chara));
  EXPECT_EQ(0, EvaluateConditionList({}, 2, &m_Chara));
  cEdFlow flow = Instant();
  flow.m_cJudge = kJudgeAny;
  Build({flow, Instant(kTriggerDamaged)});
  EXPECT_EQ(1, Frame());
  EXPECT_EQ(0, m_Chara.m_RunningFlows[1].m_bStartedThisFrame);  // another trigger
  // Firing the trigger directly starts the second flow but does not carry out its commands, so
  // even this zero-length flow is still running at the next check.
  FireTrigger(m_Chara, kTriggerDamaged);
  EXPECT_EQ(1, m_Chara.m_RunningFlows[1].m_bRunning);
}

// Each row fills one condition and gives the expected answer. Comparisons 0 to 5 are =, !=, >=,
// <=, > and <, while state and situation rows use 1 as negation. A missing target or unknown
// selector gives 0 even when negated, so "not" never turns an unanswerable question into a true
// one.
TEST_F(FlowTriggerTest, VariableAndStatusConditions) {
  g_PlayState.m_vnCommonVar.assign(kCommonVars, 0);
  g_PlayState.m_vnCommonVar[3] = 10;
  m_Chara.m_vnVar[2] = -4;
  m_Chara.m_Record.m_cFixedFacing = 1;
  m_Chara.m_bFacingRight = 0;
  struct Case {
    // Subject 0 is the character itself and 1 is its target. Index selects the status, state or
    // situation, and number is the variable's index or the state's wanted value.
    int kind, subject, index, number, compare, value, expected;
  } cases[] = {
      {kCondCommonVar, 0, 0, 3, 2, 10, 1},   // 10 >= 10
      {kCondCommonVar, 0, 0, 3, 4, 10, 0},   // 10 > 10
      {kCondCommonVar, 0, 0, 3, 6, 10, 0},   // unknown comparison
      {kCondCharaVar, 0, 0, 2, 5, 0, 1},     // -4 < 0
      {kCondStatus, 0, 1, 0, 3, 10, 1},      // HP 10 <= 10
      {kCondStatus, 0, 1, 0, 2, 11, 0},      // HP 10 >= 11
      {kCondStatus, 1, 1, 0, 3, 10, 0},      // no target
      {kCondState, 0, 2, 1, 0, 0, 1},        // 向き固定 = 1
      {kCondState, 0, 2, 1, 1, 0, 0},        // 向き固定 != 1
      {kCondState, 0, 0, 0, 0, 0, 0},        // 消滅
      {kCondState, 1, 2, 0, 0, 0, 0},        // no target
      {kCondState, 1, 2, 0, 1, 0, 0},        // no target, でない
      {kCondSituation, 0, 0, 0, 0, 0, 1},    // facing left
      {kCondSituation, 0, 1, 0, 1, 0, 1},    // not facing right
      {kCondSituation, 1, 0, 0, 0, 0, 0},    // no target
      {kCondSituation, 0, 9, 0, 1, 0, 0},    // unknown selector
      {9, 0, 0, 0, 0, 0, 0},                 // unknown kind
      // Indexes outside their tables (hand-made files only): never met, whatever entry 0 holds.
      {kCondCommonVar, 0, 0, kCommonVars, 0, 0, 0},
      {kCondCommonVar, 0, 0, -1, 0, 0, 0},
      {kCondCharaVar, 0, 0, 300, 0, 0, 0},
  };
  // Rows with subject 1 depend on there being no target.
  m_Chara.SetTarget(nullptr);
  for (const Case& c : cases) {
    cEdCond cond;
    cond.m_cKind = static_cast<char>(c.kind);
    cond.m_cSubject = static_cast<char>(c.subject);
    cond.m_cIndex = static_cast<char>(c.index);
    cond.m_sNumber = static_cast<int16_t>(c.number);
    cond.m_cCompare = static_cast<char>(c.compare);
    cond.m_nValue = c.value;
    EXPECT_EQ(c.expected, EvaluateOneCondition(cond, &m_Chara)) << c.kind << " " << c.subject << " " << c.index;
  }
}

// Distances count in steps of 16 dots from the box edge. Facing right with distance 1, the front
// shape runs from the centre 116 to 100 + 32 + 16 = 148 inclusive, so 148 holds and 149 does not;
// facing left it runs from 84 to 116. The circle is measured from the centre: 132 is 16 dots away
// and holds, 133 does not.
TEST_F(FlowTriggerTest, DistanceRanges) {
  // The character's box is 100..131 on the screen (centre 116); the hero is one pixel wide.
  m_Chara.m_nGfxOffsetX = m_Chara.m_nGfxOffsetY = 0;
  m_Chara.m_nGfxWidth = m_Chara.m_nGfxHeight = 32;
  // Adding the scroll position to 100 puts the box at screen position 100 wherever the scene is
  // scrolled.
  m_Chara.m_dX = m_pScene->m_ScrollX.m_dPos + 100;
  m_Chara.m_dY = m_pScene->m_ScrollY.m_dPos + 100;
  cHero& hero = StageObjects().m_Heroes[0];
  hero.m_nGfxOffsetX = hero.m_nGfxOffsetY = 0;
  hero.m_nGfxWidth = hero.m_nGfxHeight = 1;
  struct Case {
    // Comparison 0 asks for inside and 1 for outside. At distance 0 the front shape shrinks to the
    // centre column, while shape 0 still spans the whole box, 100 to 132.
    int mode, distance, facingRight, heroX, heroY, compare, expected;
  } cases[] = {
      {1, 0, 1, 116, 116, 0, 1}, {1, 0, 1, 115, 116, 0, 0}, {1, 0, 1, 117, 116, 0, 0},  // 前 at 0
      {1, 0, 0, 116, 116, 0, 1}, {1, 0, 0, 117, 116, 0, 0},
      {0, 0, 1, 100, 0, 0, 1},   {0, 0, 1, 99, 0, 0, 0},    {0, 0, 1, 132, 0, 0, 1},    // 横 at 0
      {1, 1, 1, 148, 0, 0, 1},   {1, 1, 1, 149, 0, 0, 0},   {1, 1, 1, 115, 0, 0, 0},    // 前 16
      {1, 1, 0, 84, 0, 0, 1},    {1, 1, 0, 117, 0, 0, 0},
      {2, 1, 1, 84, 0, 0, 1},    {2, 1, 1, 117, 0, 0, 0},                            // 後 16
      {4, 1, 1, 0, 148, 0, 1},   {4, 1, 1, 0, 149, 0, 0},                            // 前Y 16
      {6, 1, 1, 116, 132, 0, 1}, {6, 1, 1, 116, 133, 0, 0}, {6, 1, 1, 116, 133, 1, 1},  // 円
      {6, 1, 1, 116, 133, 2, 0}, {7, 1, 1, 116, 116, 0, 0}, {7, 1, 1, 116, 116, 1, 1},
  };
  for (const Case& c : cases) {
    m_Chara.m_bFacingRight = c.facingRight;
    // Equal left and right edges, and equal top and bottom edges, reduce the hero to a single
    // point.
    hero.m_rcScreen[0] = hero.m_rcScreen[2] = c.heroX;
    hero.m_rcScreen[1] = hero.m_rcScreen[3] = c.heroY;
    cEdCond cond;
    cond.m_cKind = kCondDistance;
    cond.m_cSubject = 0;
    cond.m_cDistShape = static_cast<char>(c.mode);
    cond.m_nValue = c.distance;
    cond.m_cCompare = static_cast<char>(c.compare);
    EXPECT_EQ(c.expected, CheckDistanceCondition(m_Chara, cond))
        << c.mode << " d" << c.distance << " r" << c.facingRight << " " << c.heroX << "," << c.heroY;
  }
  cEdCond target;
  target.m_cKind = kCondDistance;
  target.m_cSubject = 1;
  // Comparison 1 would hold for someone far away, yet with no target the answer has to be 0.
  target.m_cCompare = 1;
  m_Chara.SetTarget(nullptr);
  EXPECT_EQ(0, CheckDistanceCondition(m_Chara, target));
}

// The region of a distance condition (DistanceReach, world/DistanceShapes.h), where the one it
// measures has to stand for it to answer otherwise than from far away: for every shape, facing and
// comparison, distances of no size, negative or beyond the editor's, holders between whole dots,
// insets and sizes of any sign and scroll positions between whole dots, a hero whose place
// (MeasuredBox) lies outside the region gets the answer of a hero far away (the test does not
// hold: "外" holds, everything else does not), and a condition without a region answers so
// wherever he stands.
TEST_F(FlowTriggerTest, AHeroOutsideADistanceConditionsRegionGetsTheAnswerOfOneFarAway) {
  cHero& hero = StageObjects().m_Heroes[0];
  // A fixed seed repeats the same number sequence in each run. It must not be 0, because the
  // shifts and xors below would then yield 0 forever.
  uint32_t state = 12345;
  // Xorshift generator returning a value from low to high, both included. For next(-1, 7) the
  // remainder by 9 is 0 to 8, which shifts to -1 to 7.
  const auto next = [&state](int low, int high) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return low + static_cast<int>(state % static_cast<uint32_t>(high - low + 1));
  };
  // The starting scroll is kept because the loop overwrites it. Building on the current value
  // instead would let the scene drift further with each round.
  const double scrollX = m_pScene->m_ScrollX.m_dPos, scrollY = m_pScene->m_ScrollY.m_dPos;
  int outside = 0, held = 0;
  for (int n = 0; n < 40000; ++n) {
    cEdCond cond;
    cond.m_cKind = kCondDistance;
    cond.m_cSubject = 0;
    cond.m_cDistShape = static_cast<char>(next(-1, 7));
    // The last entry times 16 dots is 2^32, which no longer fits in 32 bits, so it exercises very
    // large reaches.
    const int distances[] = {0, 1, 2, 5, 20, -1, -3, next(0, 40), 0x10000000};
    cond.m_nValue = distances[next(0, 8)];
    // One draw in four picks comparison 2, which is neither inside nor outside; the others split
    // evenly between 0 and 1.
    cond.m_cCompare = static_cast<char>(next(0, 3) == 3 ? 2 : next(0, 1));
    m_pScene->m_ScrollX.m_dPos = scrollX + next(0, 600) + next(0, 3) * 0.25;
    m_pScene->m_ScrollY.m_dPos = scrollY + next(0, 400) + next(0, 3) * 0.25;
    m_Chara.m_bFacingRight = next(0, 1);
    m_Chara.m_nGfxOffsetX = next(-8, 8);
    m_Chara.m_nGfxOffsetY = next(-8, 8);
    // A quarter of the sizes fall between -3 and 3, so empty and negative boxes turn up often
    // among the ordinary ones.
    m_Chara.m_nGfxWidth = next(0, 3) == 0 ? next(-3, 3) : next(1, 96);
    m_Chara.m_nGfxHeight = next(0, 3) == 0 ? next(-3, 3) : next(1, 96);
    m_Chara.m_dX = scrollX + next(-100, 1000) + next(0, 7) * 0.125;
    m_Chara.m_dY = scrollY + next(-100, 800) + next(0, 7) * 0.125;
    for (int i = 0; i < 2; ++i) {
      hero.m_rcScreen[i] = next(-400, 1000);
      // The far edge may lie up to 4 dots before the near one, which also covers inverted
      // rectangles.
      hero.m_rcScreen[i + 2] = hero.m_rcScreen[i] + next(-4, 60);
    }
    hero.m_nGfxOffsetX = next(-20, 20);
    hero.m_nGfxOffsetY = next(-20, 20);
    hero.m_nGfxWidth = next(-4, 64);
    hero.m_nGfxHeight = next(-4, 64);
    const int answer = CheckDistanceCondition(m_Chara, cond);
    const int fromAfar = cond.m_cCompare == 1 ? 1 : 0;
    // Counts the answers where the hero's place made a difference. Without enough of them the test
    // could pass on conditions that never react to him.
    held += answer != fromAfar ? 1 : 0;
    int64_t region[4], place[4];
    // A false return means the condition has no region, so the expectation below applies wherever
    // the hero stands.
    if (DistanceReach(cond, m_Chara.HolderPlace(), region)) {
      MeasuredBox(hero.MeasuredPlace(), static_cast<int32_t>(AxisX().m_dPos), static_cast<int32_t>(AxisY().m_dPos), place);
      // Edges count as part of both boxes, so merely touching is an overlap. Such rounds are
      // skipped because inside the region either answer is allowed.
      if (place[0] <= region[2] && place[2] >= region[0] && place[1] <= region[3] && place[3] >= region[1]) continue;
    }
    ++outside;
    EXPECT_EQ(fromAfar, answer) << "shape " << int{cond.m_cDistShape} << ", distance " << cond.m_nValue << ", compare "
                           << int{cond.m_cCompare} << ", holder at " << m_Chara.m_dX - AxisX().m_dPos << ","
                           << m_Chara.m_dY - AxisY().m_dPos << ", hero at " << hero.m_rcScreen[0] << ","
                           << hero.m_rcScreen[1];
  }
  // Both kinds of case came up often.
  EXPECT_GT(outside, 10000);
  EXPECT_GT(held, 2000);
}

TEST_F(FlowTriggerTest, ComparisonsAndPercentages) {
  // The difference of these extremes wraps to 1 in 32 bits, so judging by the sign of a
  // subtraction would get this wrong. The next check shows that an unknown operator gives 0 even
  // for equal values.
  EXPECT_EQ(1, CompareByOperator(INT32_MIN, INT32_MAX, 5));
  EXPECT_EQ(0, CompareByOperator(1, 1, -1));
  // The product wraps to 32 bits before the division by 100, and halves round away from zero: 3 x
  // 50 = 150 gives 1.5 and then 2, while -3 x 50 gives -2.
  struct Case {
    int32_t a, b, expected;
  } cases[] = {
      {150, 50, 75}, {3, 50, 2},  {-3, 50, -2}, {1, 49, 0}, {-1, 50, -1},
      {65536, 65536, 0},                       // 2^32 wraps to 0
      {INT32_MAX, 2, 0},                       // wraps to -2: -0.02 rounds to 0
      {46341, 46341, -21474790},               // 2147488281 wraps to -2147479015
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, PercentOf(c.a, c.b)) << c.a << " x " << c.b;
}

TEST_F(FlowTriggerTest, OnePressStartsOnceUnlessHoldToRepeat) {
  for (int hold = 0; hold < 2; ++hold) {
    SCOPED_TRACE(hold);
    // A fresh input state keeps the previous pass's presses from counting as history in this one.
    g_InputStates.assign(1, cInputState());
    cEdFlow flow = Instant();
    flow.m_vKeyCond.push_back(Keys({kKeyZ}));
    flow.m_bHoldRepeat = static_cast<uint8_t>(hold);
    Build({flow});
    std::vector<int> starts;
    // The frames are idle, three held, one released, two held. Without hold-to-repeat, starts fall
    // on the first frame of each press; with it, on each held frame.
    for (uint16_t buttons : std::vector<uint16_t>{0, kZ, kZ, kZ, 0, kZ, kZ}) starts.push_back(Frame(0, buttons));
    if (hold) {
      EXPECT_EQ((std::vector<int>{0, 1, 1, 1, 0, 1, 1}), starts);
    } else {
      EXPECT_EQ((std::vector<int>{0, 1, 0, 0, 0, 1, 0}), starts);
    }
  }
}

// Z is held for four frames, released for gap frames, then X is pressed. With a leniency of 3,
// gaps of 0 to 3 still join the two steps and a gap of 4 breaks the sequence.
TEST_F(FlowTriggerTest, TheEaseBridgesGapsBetweenSteps) {
  cEdFlow flow = Instant();
  flow.m_vKeyCond = {Keys({kKeyZ}), Keys({kKeyX})};
  flow.m_cLeniency = 3;
  for (int gap = 0; gap <= 4; ++gap) {
    SCOPED_TRACE(gap);
    g_InputStates.assign(1, cInputState());
    Build({flow});
    for (int i = 0; i < 5; ++i) Frame();
    for (int i = 0; i < 4; ++i) Frame(0, kZ);
    for (int i = 0; i < gap; ++i) Frame();
    EXPECT_EQ(gap <= 3 ? 1 : 0, Frame(0, kX));
  }
}

// The first flow asks for two presses with no release between them, the second spells the release
// out. The compatibility switch decides whether one unbroken press may serve both steps of the
// first.
TEST_F(FlowTriggerTest, OneLongPressSatisfiesTwoPressStepsOnlyWithTheOldMatching) {
  cEdFlow twice = Instant();
  twice.m_vKeyCond = {Keys({kKeyRight}), Keys({kKeyRight})};
  cEdFlow doubleTap = Instant();
  doubleTap.m_vKeyCond = {Keys({kKeyRight}), Keys({kKeyRight}, kKeyReleased), Keys({kKeyRight})};
  for (int old = 0; old < 2; ++old) {
    SCOPED_TRACE(old);
    g_SystemData.m_bCompatKeyCond = old;
    g_InputStates.assign(1, cInputState());
    Build({twice, doubleTap});
    for (int i = 0; i < 10; ++i) Frame();
    // Starts are summed over all 20 frames, so the expected total of 1 with the old matching also
    // rules out repeated starts during the hold.
    int longPress = 0;
    for (int i = 0; i < 20; ++i) longPress += Frame(kDirRight);
    EXPECT_EQ(old, longPress);
    EXPECT_EQ(0, Frame());
    EXPECT_EQ(0, Frame());
    // → released for two frames, then pressed again: both sequences hold (two presses, and
    // press, release, press).
    EXPECT_EQ(2, Frame(kDirRight));
  }
}

// A relative right arrow means forward: the right key when facing right and the left key when
// facing left.
TEST_F(FlowTriggerTest, RelativeArrowsSwapForALeftFacingCharacter) {
  cEdKeyCond forward = Keys({kKeyRight});
  forward.m_cRelative = 1;
  cEdFlow flow = Instant();
  flow.m_vKeyCond = {forward};
  // Left stays held from the second row to the third while the facing changes. Without
  // hold-to-repeat the third row would not be a new press and could not start the flow.
  flow.m_bHoldRepeat = 1;
  Build({flow});
  struct Case {
    int facingRight;
    uint16_t dir;
    int expected;
  } cases[] = {{1, kDirRight, 1}, {1, kDirLeft, 0}, {0, kDirLeft, 1}, {0, kDirRight, 0}};
  for (const Case& c : cases) {
    m_Chara.m_bFacingRight = c.facingRight;
    EXPECT_EQ(c.expected, Frame(c.dir)) << c.facingRight << " " << c.dir;
  }
  // The start records the direction held.
  m_Chara.m_bFacingRight = 1;
  Frame(kDirRight);
  EXPECT_EQ(2, m_Chara.m_RunningFlows[0].m_nInputDir);
}

// With left and Z held, judge 0 needs all listed keys, judge 1 needs any of them, and judge 2 is
// met when a listed key is missing.
TEST_F(FlowTriggerTest, CurrentKeysMatchByJudge) {
  Input(kDirLeft, kZ);
  struct Case {
    int judge;
    std::vector<int> pressed;
    int expected;
  } cases[] = {
      {0, {kKeyLeft, kKeyZ}, 1}, {0, {kKeyLeft, kKeyX}, 0}, {1, {kKeyRight, kKeyZ}, 1},
      {1, {kKeyRight, kKeyX}, 0}, {2, {kKeyLeft, kKeyX}, 1}, {2, {kKeyLeft, kKeyZ}, 0},
  };
  for (const Case& c : cases) {
    cEdKeyCond kc;
    kc.m_cJudge = static_cast<char>(c.judge);
    // Keys not listed keep their default and make no demand, which is why judge 0 can hold with
    // just two entries set.
    for (int k : c.pressed) kc.m_vbKeys[static_cast<size_t>(k)] = kKeyPressed;
    EXPECT_EQ(c.expected, CurrentKeysMatch(g_InputStates[0], kc)) << c.judge;
  }
  // The input set at the top is still in force, and left on its own gives direction index 1.
  EXPECT_EQ(1, CurrentDirectionIndex(m_Chara, g_InputStates[0]));
}

}  // namespace
