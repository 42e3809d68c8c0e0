// The status condition and the status operation: the operators with their widths and ranges,
// the value sources, the per-cent forms and the follow-ups of a change.
#include "game/runtime/behaviour/StatusOperations.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <vector>

#include "StatusFixture.h"
#include "game/model/SaveData.h"
#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "model/Condition.h"
#include "model/Stage.h"

namespace {

// The parameters of a status operation by name.
struct Op {
  // leftKind 0 writes a character's field and 1 a variable; varKind then picks a common (0) or a
  // stage variable (1). varIndex also numbers the entry when the field is a character variable.
  // subject is 0 for the acting character, 1 for its target and 2 for the game-wide values such as
  // lives, time and scroll speed.
  int leftKind = 0, varKind = 0, varIndex = 0, subject = 0, field = 0, op = 0;
  // source chooses which of the other members count: 0 takes constant, 1 draws between randA and
  // randB, 2 reads valField of valSubject, 3 reads the variable valIndex of kind valVarKind.
  int source = 0, constant = 0, randA = 0, randB = 0, valVarKind = 0, valIndex = 0, valSubject = 0,
      valField = 0;
  // percent turns the value into a share of the left side. For HP and SP hpMode does this instead:
  // 1 takes the share of the maximum, 2 that of the current value. bar shows the gauge, and
  // skipInvincible leaves an invincible character untouched.
  int percent = 0, hpMode = 0, bar = 0, skipInvincible = 0;
};

// The command holds its parameters by position only, so this function is the single place where
// the names in Op are tied to the 18 slots.
cEdCommand StatusCommand(const Op& o) {
  cEdCommand command = test::FlowFixture::Command(kMoveStatus, 0);
  // The order is the contract: the operator is slot 5, the source slot 6, the constant slot 7 and
  // the invincible switch slot 17. A swap here would still compile, as every member is an int, and
  // would make the rows test something else.
  command.m_vnParam = {o.leftKind, o.varKind, o.varIndex, o.subject,    o.field,     o.op,
                       o.source,   o.constant, o.randA,  o.randB,      o.valVarKind, o.valIndex,
                       o.valSubject, o.valField, o.percent, o.hpMode, o.bar, o.skipInvincible};
  return command;
}

// A status operation made by `set` from the defaults (left: the character's field; "＝"
// with a constant).
Op MakeOp(const std::function<void(Op&)>& set) {
  // Each call starts from a fresh Op, so a row names just the members that differ from zero and
  // nothing carries over from one row to the next.
  Op o;
  set(o);
  return o;
}

// A status condition on the character's field `field` ("自分"), compared with a constant.
cEdCond StatusCond(int field, int compare, int constant, int percent = 0) {
  cEdCond cond;
  cond.m_cKind = kCondStatus;
  // Operand type 0 puts a character's field on the left; with type 1 the left side is a variable,
  // numbered by m_sNumber.
  cond.m_cOperandType = 0;
  cond.m_cSubject = 0;
  cond.m_cIndex = static_cast<char>(field);
  cond.m_cSource = 0;
  // The constant is stored at full width. The row that compares a character ID of 44 with 300
  // relies on this: the narrowing to 8 bits has to happen in the evaluation, not here.
  cond.m_nValue = constant;
  cond.m_cCompare = static_cast<char>(compare);
  cond.m_bPercent = static_cast<uint8_t>(percent);
  return cond;
}

// The values are the comparison codes stored in m_cCompare, so the order matters. They run from 0
// to 5, which makes the 6 used in the Conditions test an unknown comparison.
enum { kEq = 0, kNe, kGe, kLe, kGt, kLt };

// Feeds the operators directly, without a command or character: first at 32 bits, then at 8 and
// 16, where both the wrap and the overflow check work at the narrow width.
TEST(StatusOperators, OneTable) {
  struct Case {
    // low and high bound the result after the operator. 50000 x 50000 wraps to -1794967296, yet
    // the wanted result is the upper bound, because two factors of the same sign gave a negative
    // product. 65536 x 65536 wraps to exactly 0, which shows no wrong sign and so stays 0.
    int x, v, op, low, high, want;
  } cases[] = {
      {50000, 50000, kStatusOpMultiply, -999999, 999999, 999999},    // the 32-bit product is negative
      {-50000, 50000, kStatusOpMultiply, -999999, 999999, -999999},  // and positive with signs apart
      {65536, 65536, kStatusOpMultiply, -999999, 999999, 0},         // the product wraps to 0
      {7, 0, kStatusOpDivide, -999999, 999999, 7},
      {7, 0, kStatusOpRemainder, -999999, 999999, 7},
      {-7, 2, kStatusOpDivide, -999999, 999999, -3},
      {-7, 2, kStatusOpRemainder, -999999, 999999, -1},
      {INT_MIN, -1, kStatusOpDivide, INT_MIN, INT_MAX, INT_MIN},     // no trap
      {INT_MIN, -1, kStatusOpRemainder, INT_MIN, INT_MAX, 0},
      {INT_MAX, 1, kStatusOpAdd, INT_MIN, INT_MAX, INT_MIN},         // wraps before the clamp
      {INT_MIN, 1, kStatusOpSubtract, INT_MIN, INT_MAX, INT_MAX},
      {999999, 1, kStatusOpAdd, -999999, 999999, 999999},
      {200, 50, kStatusOpPercent, -999999, 999999, 100},
      {3, 5, kStatusOpSet, -999999, 999999, 5},
      {3000000, 5, 9, -999999, 999999, 999999},                      // an unknown operator only clamps
  };
  for (const Case& c : cases) {
    // The operator changes its first argument in place, so each case works on a copy and the table
    // keeps its start value for the failure message.
    int32_t x = c.x;
    ApplyOperator(x, c.v, c.op, c.low, c.high);
    EXPECT_EQ(c.want, x) << c.x << " op " << c.op << " " << c.v;
  }
  struct NarrowCase {
    // All members are plain ints so that v can exceed the width under test: 300 must arrive whole
    // for the byte operator to cut it to 300 - 256 = 44.
    int x, v, op, low, high, want;
  } bytes[] = {
      {0, 300, kStatusOpSet, 0, 99, 44},            // the low byte of 300
      {10, 2, kStatusOpMultiply, -20, 20, 20},
      {100, 2, kStatusOpMultiply, -128, 127, 127},  // 200 is negative at 8 bits
      {-128, -1, kStatusOpDivide, -128, 127, -128},
      {5, 0, kStatusOpDivide, 0, 99, 5},
  },
    shorts[] = {
      {200, 200, kStatusOpMultiply, 0, 200, 200},   // 40000 is negative at 16 bits
      {0, 65536 + 7, kStatusOpSet, 0, 200, 7},
      {-32768, -1, kStatusOpRemainder, -32768, 32767, 0},
  };
  for (const NarrowCase& c : bytes) {
    int8_t x = static_cast<int8_t>(c.x);
    // Just the left side is narrowed before the call. 100 x 2 shows the check at this width: 200
    // is -56 as a signed byte, so the product of two positive factors looks negative and becomes
    // the upper bound 127.
    ApplyOperatorByte(x, c.v, c.op, c.low, c.high);
    EXPECT_EQ(c.want, x) << "byte " << c.x << " op " << c.op << " " << c.v;
  }
  for (const NarrowCase& c : shorts) {
    int16_t x = static_cast<int16_t>(c.x);
    // The same rule at 16 bits: 200 x 200 = 40000 reads as -25536, so the result is the upper
    // bound 200.
    ApplyOperatorShort(x, c.v, c.op, c.low, c.high);
    EXPECT_EQ(c.want, x) << "short " << c.x << " op " << c.op << " " << c.v;
  }
  // Comparisons narrow as well: the low byte of 300 is 44, so the two count as equal.
  EXPECT_EQ(1, CompareBytes(300, 44, kEq));
  EXPECT_EQ(1, CompareShorts(65536 + 3, 3, kEq));
  // 252 is taken as the signed byte -4 before the share is worked out, hence -2; unsigned it would
  // have been 126.
  EXPECT_EQ(-2, PercentOfByte(256 - 4, 50));
  EXPECT_EQ(5, ClampByte(5, 0, 10));
}

using StatusOperationTest = test::StatusFixture;

// Operations on the left sides, each from the fixture's start state.
TEST_F(StatusOperationTest, LeftSidesRangesAndFollowUps) {
  struct Row {
    const char* what;
    // Prepares the state for the row; nullptr when the start state will do, which the loop checks
    // for.
    std::function<void(test::StatusFixture&)> before;
    Op op;
    // Called without a check, so every row must supply it: calling an empty std::function throws.
    std::function<void(test::StatusFixture&)> after;
  };
  // The lambdas capture nothing and get the running fixture as an argument, so the table can be
  // built before the loop resets the state for each row.
  const std::vector<Row> rows = {
      {"variable 50000 x 50000", [](test::StatusFixture& t) { t.C(3) = 50000; },
       MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 3, o.op = kStatusOpMultiply, o.constant = 50000; }),
       [](test::StatusFixture& t) { EXPECT_EQ(999999, t.C(3)); }},
      {"variable 65536 x 65536", [](test::StatusFixture& t) { t.S(3) = 65536; },
       MakeOp([](Op& o) { o.leftKind = 1, o.varKind = 1, o.varIndex = 3, o.op = kStatusOpMultiply, o.constant = 65536; }),
       [](test::StatusFixture& t) { EXPECT_EQ(0, t.S(3)); }},
      {"variable / 0", [](test::StatusFixture& t) { t.C(3) = 17; },
       MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 3, o.op = kStatusOpDivide; }),
       [](test::StatusFixture& t) { EXPECT_EQ(17, t.C(3)); }},
      {"variable % 0", [](test::StatusFixture& t) { t.C(3) = 17; },
       MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 3, o.op = kStatusOpRemainder; }),
       [](test::StatusFixture& t) { EXPECT_EQ(17, t.C(3)); }},
      {"variable 40 % of itself with the flag", [](test::StatusFixture& t) { t.C(3) = 50; },
       MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 3, o.op = kStatusOpAdd, o.constant = 40, o.percent = 1; }),
       [](test::StatusFixture& t) { EXPECT_EQ(70, t.C(3)); }},
      {"キャラID 300", nullptr, MakeOp([](Op& o) { o.field = kFieldCharaId, o.constant = 300; }),
       [](test::StatusFixture& t) { EXPECT_EQ(44, t.Me().m_Record.m_cCharaId); }},
      {"キャラ変数 of the target", nullptr,
       MakeOp([](Op& o) { o.subject = 1, o.field = kFieldCharaVar, o.varIndex = 4, o.constant = -5; }),
       [](test::StatusFixture& t) { EXPECT_EQ(-5, t.Target().m_vnVar[4]); }},
      {"体当たりの衝撃 -50", nullptr, MakeOp([](Op& o) { o.field = kFieldImpact, o.constant = -50; }),
       [](test::StatusFixture& t) { EXPECT_EQ(-20, t.Me().m_Record.m_cBodyImpact); }},
      {"最大HP 10 on HP 30", [](test::StatusFixture& t) { t.Me().m_nHp = 30; },
       MakeOp([](Op& o) { o.field = kFieldMaxHp, o.constant = 10; }),
       [](test::StatusFixture& t) {
         // The record holds the maximum and m_nHp the current value. Lowering the maximum to 10
         // must pull the current 30 down with it.
         EXPECT_EQ(10, t.Me().m_Record.m_nHP);
         EXPECT_EQ(10, t.Me().m_nHp);
       }},
      {"最大SP 20 on SP 50", nullptr, MakeOp([](Op& o) { o.field = kFieldMaxSp, o.constant = 20; }),
       [](test::StatusFixture& t) { EXPECT_EQ(20, t.Me().m_nSp); }},
      {"HP + 50 of the maximum 200", [](test::StatusFixture& t) {
         // 50 per cent of the maximum 200 is 100, so 50 becomes 150. A share of the current value
         // would give 75.
         t.Me().m_Record.m_nHP = 200;
         t.Me().m_nHp = 50;
       }, MakeOp([](Op& o) { o.field = kFieldHp, o.op = kStatusOpAdd, o.constant = 50, o.hpMode = 1; }),
       [](test::StatusFixture& t) { EXPECT_EQ(150, t.Me().m_nHp); }},
      {"HP + 50 of the maximum 200, cut at the maximum", [](test::StatusFixture& t) {
         // 120 + 100 would be 220, which the character's own maximum cuts to 200.
         t.Me().m_Record.m_nHP = 200;
         t.Me().m_nHp = 120;
       }, MakeOp([](Op& o) { o.field = kFieldHp, o.op = kStatusOpAdd, o.constant = 50, o.hpMode = 1; }),
       [](test::StatusFixture& t) { EXPECT_EQ(200, t.Me().m_nHp); }},
      {"SP - 50 of the current value", [](test::StatusFixture& t) { t.Me().m_nSp = 40; },
       MakeOp([](Op& o) { o.field = kFieldSp, o.op = kStatusOpSubtract, o.constant = 50, o.hpMode = 2, o.bar = 1; }),
       [](test::StatusFixture& t) {
         // Mode 2 takes 50 per cent of the current 40, which is 20, and leaves 40 - 20 = 20.
         EXPECT_EQ(20, t.Me().m_nSp);
         EXPECT_EQ(120, t.Me().m_SpGauge.m_nTimer);  // the bar shows
       }},
      {"残り人数 + 1 while unlimited", [](test::StatusFixture&) { g_PlayState.m_nLives = kUnlimitedLives; },
       MakeOp([](Op& o) { o.subject = 2, o.field = kSysFieldLives, o.op = kStatusOpAdd, o.constant = 1; }),
       [](test::StatusFixture&) { EXPECT_EQ(kUnlimitedLives, g_PlayState.m_nLives); }},
      {"残り人数 + 200", nullptr,
       MakeOp([](Op& o) { o.subject = 2, o.field = kSysFieldLives, o.op = kStatusOpAdd, o.constant = 200; }),
       [](test::StatusFixture&) { EXPECT_EQ(99, g_PlayState.m_nLives); }},
      {"invincible target, the switch on", [](test::StatusFixture& t) { t.Target().m_Record.m_cInvincible = 1; },
       MakeOp([](Op& o) { o.subject = 1, o.field = kFieldHp, o.op = kStatusOpSubtract, o.constant = 30, o.skipInvincible = 1; }),
       [](test::StatusFixture& t) { EXPECT_EQ(100, t.Target().m_nHp); }},
      {"invincible target, the switch off", [](test::StatusFixture& t) { t.Target().m_Record.m_cInvincible = 1; },
       MakeOp([](Op& o) { o.subject = 1, o.field = kFieldHp, o.op = kStatusOpSubtract, o.constant = 30; }),
       [](test::StatusFixture& t) { EXPECT_EQ(70, t.Target().m_nHp); }},
      {"no target", [](test::StatusFixture& t) { t.Me().SetTarget(nullptr); },
       MakeOp([](Op& o) { o.subject = 1, o.field = kFieldHp; }),
       [](test::StatusFixture& t) { EXPECT_EQ(100, t.Me().m_nHp); }},
      {"a source on the missing target does nothing", [](test::StatusFixture& t) { t.Me().SetTarget(nullptr); },
       MakeOp([](Op& o) { o.field = kFieldHp, o.source = 2, o.valSubject = 1, o.valField = kFieldHp; }),
       [](test::StatusFixture& t) { EXPECT_EQ(100, t.Me().m_nHp); }},
      {"視界範囲 of a computer-operated character", nullptr,
       MakeOp([](Op& o) { o.field = kFieldViewRange, o.constant = 3; }),
       [](test::StatusFixture& t) { EXPECT_EQ(0, t.Me().m_Record.m_cSightRange); }},
      {"the time from the target's HP", [](test::StatusFixture& t) { t.Target().m_nHp = 2000; },
       MakeOp([](Op& o) { o.subject = 2, o.field = kSysFieldTime, o.source = 2, o.valSubject = 1, o.valField = kFieldHp; }),
       [](test::StatusFixture& t) { EXPECT_EQ(999, t.Scene().m_nTimeLeft); }},
      {"a variable from the time without a limit", [](test::StatusFixture& t) {
         // As a value source the time reads 0 when there is no limit. The variable starts at 5, so
         // an operation that was skipped would not pass for one that wrote 0.
         t.Scene().m_bNoTimeLimit = 1;
         t.C(1) = 5;
       }, MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 1, o.source = 2, o.valSubject = 2, o.valField = kSysFieldTime; }),
       [](test::StatusFixture& t) { EXPECT_EQ(0, t.C(1)); }},
      {"a variable from another variable", [](test::StatusFixture& t) { t.S(9) = 123; },
       MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 1, o.source = 3, o.valVarKind = 1, o.valIndex = 9; }),
       [](test::StatusFixture& t) { EXPECT_EQ(123, t.C(1)); }},
      // Indexes outside their tables come only from hand-made files: nothing is read or written
      // (entry 0, which a checked access hands back, stays as it was).
      {"common variable 300", [](test::StatusFixture& t) { t.C(0) = 7; },
       MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 300, o.constant = 5; }),
       [](test::StatusFixture& t) { EXPECT_EQ(7, t.C(0)); }},
      {"stage variable -1", [](test::StatusFixture& t) { t.S(0) = 7; },
       MakeOp([](Op& o) { o.leftKind = 1, o.varKind = 1, o.varIndex = -1, o.constant = 5; }),
       [](test::StatusFixture& t) { EXPECT_EQ(7, t.S(0)); }},
      {"キャラ変数 99", [](test::StatusFixture& t) { t.Me().m_vnVar[0] = 7; },
       MakeOp([](Op& o) { o.field = kFieldCharaVar, o.varIndex = 99, o.constant = -5; }),
       [](test::StatusFixture& t) { EXPECT_EQ(7, t.Me().m_vnVar[0]); }},
      {"a variable from stage variable 999", [](test::StatusFixture& t) {
         // Three outcomes can be told apart here: 123 would mean that entry 0 was read, 5 that
         // nothing was written, and the wanted 0 that a bad source index counts as 0 while the
         // operation still runs.
         t.S(0) = 123;
         t.C(1) = 5;
       }, MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 1, o.source = 3, o.valVarKind = 1, o.valIndex = 999; }),
       [](test::StatusFixture& t) { EXPECT_EQ(0, t.C(1)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Rows change the target, the lives and the time limit, so each needs the start state back;
    // without it the row with no target would spoil those after it that read the target.
    ResetState();
    if (row.before) row.before(*this);
    OperateStatus(m_Chara, StatusCommand(row.op));
    row.after(*this);
  }
}

TEST_F(StatusOperationTest, ScrollSpeedFrictionAndSight) {
  // Only the horizontal axis gets mode 1; the vertical one stays at 0 for the second half of the
  // scroll check.
  g_Stage.m_nScrollModeX = 1;
  OperateStatus(m_Chara, StatusCommand(MakeOp([](Op& o) { o.subject = 2, o.field = kSysFieldScrollX, o.constant = 600; })));
  // 600 is cut to the upper bound 480, and the scene's speed is a tenth of the stored number:
  // 48.0.
  EXPECT_EQ(480, g_Stage.m_nAutoScrollSpeedX);
  EXPECT_EQ(1, m_pScene->m_ScrollX.m_bAutoScroll);
  EXPECT_DOUBLE_EQ(48.0, m_pScene->m_ScrollX.m_dAutoSpeed);
  // Mode 0: the axis stops whatever the speed.
  OperateStatus(m_Chara, StatusCommand(MakeOp([](Op& o) { o.subject = 2, o.field = kSysFieldScrollY, o.constant = -100; })));
  // The speed is stored even though the axis does not move, so stage and scene differ here on
  // purpose.
  EXPECT_EQ(-100, g_Stage.m_nAutoScrollSpeedY);
  EXPECT_EQ(0, m_pScene->m_ScrollY.m_bAutoScroll);

  SetSubSteps(2);
  OperateStatus(m_Chara, StatusCommand(MakeOp([](Op& o) { o.field = kFieldStop, o.constant = 50; })));
  EXPECT_EQ(50, m_Chara.m_Record.m_sInertiaStop);
  // With two sub-steps the friction is 50 x 0.01 / 4 = 0.125, while the record keeps the plain 50.
  EXPECT_DOUBLE_EQ(50 * 0.01 / 4, m_Chara.m_dFriction);

  // A static local can be counted up by a lambda without captures, and it outlives the test body
  // in case the builder is called later.
  static int builds = 0;
  // The static keeps its count when the test is repeated in the same process, so it is set back on
  // each run.
  builds = 0;
  SetSightMaskBuilder([] { ++builds; });
  // The hero has to be the acting character: the same operation on a computer-operated one leaves
  // its range at 0, as the table above shows.
  OperateStatus(StageObjects().m_Heroes[0], StatusCommand(MakeOp([](Op& o) { o.field = kFieldViewRange, o.constant = 5; })));
  EXPECT_EQ(5, StageObjects().m_Heroes[0].m_Record.m_cSightRange);
  // The range in the record counts in units of 16: 5 x 16 = 80.
  EXPECT_EQ(80, StageObjects().m_Heroes[0].m_nViewRange);
  EXPECT_EQ(1, builds);
}

// Setting another character's HP to 0 sweeps for the dead; the acting one's own does not.
TEST_F(StatusOperationTest, DeathSweep) {
  // Operator and constant are left at their defaults, so this sets the target's HP to 0.
  OperateStatus(m_Chara, StatusCommand(MakeOp([](Op& o) { o.subject = 1, o.field = kFieldHp; })));
  EXPECT_EQ(0, m_Target.m_nHp);
  EXPECT_EQ(1, m_pScene->m_bDeathSweep);
  // Clears the sweep flag raised above; otherwise the check that the acting character's own HP
  // raises none would fail.
  ResetState();
  OperateStatus(m_Chara, StatusCommand(MakeOp([](Op& o) { o.subject = 0, o.field = kFieldHp; })));
  EXPECT_EQ(0, m_Chara.m_nHp);
  EXPECT_EQ(0, m_pScene->m_bDeathSweep);
  ResetState();
  // The sweep also follows an indirect change: a maximum of 0 drags the current HP down to 0.
  OperateStatus(m_Chara, StatusCommand(MakeOp([](Op& o) { o.subject = 1, o.field = kFieldMaxHp; })));
  EXPECT_EQ(0, m_Target.m_nHp);
  EXPECT_EQ(1, m_pScene->m_bDeathSweep);
}

TEST_F(StatusOperationTest, RandomBoundsInEitherOrder) {
  const cEdCommand command =
      StatusCommand(MakeOp([](Op& o) { o.leftKind = 1, o.varIndex = 1, o.source = 1, o.randA = 10, o.randB = 5; }));
  std::set<int> seen;
  // With six equally likely values, the chance that 300 draws miss one of them is about 1 in
  // 10^23, so the exact comparison of the sets is not a flaky one.
  for (int i = 0; i < 300; ++i) {
    OperateStatus(m_Chara, command);
    seen.insert(C(1));
  }
  // Both bounds can be drawn, although the larger one was given first.
  EXPECT_EQ((std::set<int>{5, 6, 7, 8, 9, 10}), seen);

  cEdCond cond;
  cond.m_cKind = kCondStatus;
  cond.m_cOperandType = 1;
  // The left side is common variable 2, which the loop below sets to each value in turn.
  cond.m_sNumber = 2;
  cond.m_cSource = 1;
  cond.m_nRandMin = 10;
  cond.m_nRandMax = 5;
  cond.m_cCompare = kEq;
  // 4 and 11 lie just outside the range, 5 and 10 are its ends.
  for (int value : {4, 5, 10, 11}) {
    C(2) = value;
    int held = 0;
    // Each evaluation yields 0 or 1 and draws its own random number. A value inside the range
    // therefore holds in some of the 300 rounds, one outside in none.
    for (int i = 0; i < 300; ++i) held += EvaluateCondition(cond, m_Chara);
    if (value < 5 || value > 10) {
      EXPECT_EQ(0, held) << value;
    } else {
      EXPECT_GT(held, 0) << value;
    }
  }
}

// Conditions through the flow engine's evaluation of one condition.
TEST_F(StatusOperationTest, Conditions) {
  struct Row {
    const char* what;
    std::function<void(test::StatusFixture&)> before;
    // Held by value, so a condition built above can serve several rows, as onLives, onTime and
    // targetHp do.
    cEdCond cond;
    int want;
  };
  cEdCond onLives = StatusCond(kSysFieldLives, kGe, 0);
  // StatusCond always sets the acting character; subject 2 makes the index count as a game-wide
  // field instead.
  onLives.m_cSubject = 2;
  cEdCond onTime = StatusCond(kSysFieldTime, kEq, 100);
  onTime.m_cSubject = 2;
  // The acting character's HP starts at 100 too, so the row with no target would give 1 if the
  // condition fell back on the character itself.
  cEdCond targetHp = StatusCond(kFieldHp, kEq, 100);
  targetHp.m_cSubject = 1;
  // The time on the right side reads 0 without a limit, while on the left, in onTime, it still
  // reads the time left, 100. The two rows keep this difference fixed.
  cEdCond fromTime = StatusCond(kFieldHp, kEq, 0);
  fromTime.m_cSource = 2;
  fromTime.m_cRightSubject = 2;
  fromTime.m_cRightIndex = kSysFieldTime;
  cEdCond charaVar = StatusCond(kFieldCharaVar, kEq, 6);
  // For a character variable m_sNumber gives the entry, here m_vnVar[2], as varIndex does in an
  // operation.
  charaVar.m_sNumber = 2;
  const std::vector<Row> rows = {
      {"HP 50 <= 25 % of 200", [](test::StatusFixture& t) {
         // 25 per cent of the maximum 200 is 50, so HP 50 just meets the condition and the 51 of
         // the next row just misses it.
         t.Me().m_Record.m_nHP = 200;
         t.Me().m_nHp = 50;
       }, StatusCond(kFieldHp, kLe, 25, 1), 1},
      {"HP 51 <= 25 % of 200", [](test::StatusFixture& t) {
         t.Me().m_Record.m_nHP = 200;
         t.Me().m_nHp = 51;
       }, StatusCond(kFieldHp, kLe, 25, 1), 0},
      {"防御力 0 <= 25 %: compared with 0", nullptr, StatusCond(kFieldDefence, kLe, 25, 1), 1},
      {"防御力 1 <= 25 %: compared with 0", [](test::StatusFixture& t) { t.Me().m_Record.m_nDefence = 1; },
       StatusCond(kFieldDefence, kLe, 25, 1), 0},
      {"キャラID compared at 8 bits", [](test::StatusFixture& t) { t.Me().m_Record.m_cCharaId = 44; },
       StatusCond(kFieldCharaId, kEq, 300), 1},
      {"マーク番号 compared at 16 bits", [](test::StatusFixture& t) { t.Me().m_Record.m_sMark = 5; },
       StatusCond(kFieldMark, kEq, 65536 + 5), 1},
      {"lives unlimited", [](test::StatusFixture&) { g_PlayState.m_nLives = kUnlimitedLives; }, onLives, 0},
      {"lives 3", nullptr, onLives, 1},
      {"time without a limit reads the time left", [](test::StatusFixture& t) { t.Scene().m_bNoTimeLimit = 1; },
       onTime, 1},
      {"time as a source without a limit reads 0", [](test::StatusFixture& t) {
         t.Scene().m_bNoTimeLimit = 1;
         // HP is set to 0 to equal the 0 that the time gives; at the starting 100 the condition
         // would not hold.
         t.Me().m_nHp = 0;
       }, fromTime, 1},
      {"the target's HP", nullptr, targetHp, 1},
      {"no target", [](test::StatusFixture& t) { t.Me().SetTarget(nullptr); }, targetHp, 0},
      {"視界範囲 of a computer-operated character", nullptr, StatusCond(kFieldViewRange, kEq, 0), 0},
      {"キャラ変数-2", [](test::StatusFixture& t) { t.Me().m_vnVar[2] = 6; }, charaVar, 1},
      {"an unknown comparison", nullptr, StatusCond(kFieldHp, 6, 100), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ResetState();
    if (row.before) row.before(*this);
    // The result is compared as a number, so a condition that holds must give exactly 1, not just
    // something other than 0.
    EXPECT_EQ(row.want, EvaluateOneCondition(row.cond, &m_Chara));
  }
}

}  // namespace
