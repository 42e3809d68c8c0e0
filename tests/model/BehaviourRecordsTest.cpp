// Conditions, key conditions, flows, movement and shot details: layouts, defaults, upgrades of
// older files, validation and comparison.
#include <gtest/gtest.h>

#include "BehaviourFixture.h"
#include "model/FieldRange.h"
#include "model/Flow.h"

namespace behaviour_test {
namespace {

using ConditionTest = BehaviourTest;

TEST_F(ConditionTest, DefaultBodiesFollowTheLayout) {
  cEdCond cond;
  EXPECT_EQ(DefaultBody(kCondLayout).Data(), BodyOf(cond));
  EXPECT_EQ(36u, BodyOf(cond).size());

  cEdKeyCond key;
  test::Bytes keyBody = DefaultBody(kKeyCondLayout);
  keyBody.U32(19);
  for (int i = 0; i < 19; ++i) keyBody.U8(0);
  EXPECT_EQ(keyBody.Data(), BodyOf(key));
}

TEST_F(ConditionTest, UpgradesOlderConditions) {
  // Values chosen for the layout, some outside their fields' ranges: kept as the file holds them.
  const cScopedValuesAsRead asRead;
  RunUpgradeTable<cEdCond>(kCondLayout, {
      {677, {}, {}},
      {109, {}, {}},                                      // 12 bytes in 7 entries: the rest stays 0
      {42, {}, {}},                                       // no percent flag: 0
      {159, {{kKind, 5}}, {{kKind, 7}, {kSubject, 0}}},   // kinds from 5 on moved up by 2: a distance
      {160, {{kKind, 6}, {kIndex, 2}, {kCompare, 0}}, {{kCompare, 1}}},  // "on a block" flipped
      {160, {{kKind, 6}, {kIndex, 1}, {kCompare, 0}}, {}},
      {160, {{kKind, 6}, {kIndex, 2}, {kCompare, 1}}, {{kCompare, 0}}},
      {160, {{kKind, 6}, {kIndex, 2}, {kCompare, 3}}, {{kCompare, 2}}},  // bit 0 flips whatever the value
      {161, {{kKind, 6}, {kIndex, 2}, {kCompare, 0}}, {}},
      // A status of 10 read from version 150 moves up at 168 and again at 203.
      {150, {{kKind, 4}, {kOperandType, 0}, {kSubject, 0}, {kIndex, 10}}, {{kIndex, 12}}},
      // Character status indices: +1 from 10 (before 168), +1 from 5 (before 203).
      {159, {{kKind, 4}, {kOperandType, 0}, {kSubject, 0}, {kIndex, 12}}, {{kIndex, 14}}},
      {159, {{kKind, 4}, {kOperandType, 0}, {kSubject, 2}, {kIndex, 12}}, {}},  // a system status stays
      {167, {{kKind, 4}, {kOperandType, 0}, {kSubject, 1}, {kIndex, 10}}, {{kIndex, 12}}},
      {202, {{kKind, 4}, {kOperandType, 0}, {kSubject, 1}, {kIndex, 5}}, {{kIndex, 6}}},
      {202, {{kKind, 4}, {kOperandType, 0}, {kSubject, 1}, {kIndex, -1}}, {}},  // negative never shifts
      {202, {{kKind, 4}, {kOperandType, 1}, {kSubject, 1}, {kIndex, 9}}, {}},   // a variable operand
      {203, {{kKind, 4}, {kOperandType, 0}, {kSubject, 1}, {kIndex, 9}}, {}},
      {167, {{kKind, 4}, {kSource, 2}, {kRightSubject, 0}, {kRightIndex, 11}}, {{kRightIndex, 13}}},
      {202, {{kKind, 4}, {kSource, 2}, {kRightSubject, 2}, {kRightIndex, 4}}, {}},
      {202, {{kKind, 4}, {kSource, 3}, {kRightSubject, 0}, {kRightIndex, 7}}, {}},
      {209, {{kKind, 5}, {kSubject, 0}, {kIndex, 6}}, {{kIndex, 7}}},         // the state table grew at 6
      {209, {{kKind, 5}, {kSubject, 2}, {kIndex, 6}}, {}},
      {210, {{kKind, 5}, {kSubject, 0}, {kIndex, 6}}, {}},
      {656, {{kKind, 7}, {kSubject, 1}}, {{kSubject, 0}}},                      // distance: to the hero
      {657, {{kKind, 7}, {kSubject, 1}}, {}},
  });
  // A kind 6 of those older files moves up to 8 as well, which is no kind: the file is refused.
  cEdCond cond;
  EXPECT_EQ(0, ReadInto(cond, 159, ScalarBody(kCondLayout, 159, [](int f, int e) { return f == kKind ? 6 : Distinct(f, e); })));
}

TEST_F(ConditionTest, KeyStatesKeepTheLengthOfTheFile) {
  // Values chosen for the layout, some outside their fields' ranges: kept as the file holds them.
  const cScopedValuesAsRead asRead;
  for (int length : {0, 3, 19, 25}) {
    test::Bytes body = ScalarBody(kKeyCondLayout, kRecordVersion, Distinct);
    body.U32(static_cast<uint32_t>(length));
    for (int i = 0; i < length; ++i) body.U8(static_cast<uint8_t>(i % 3));
    cEdKeyCond key = ReadBody<cEdKeyCond>(kRecordVersion, body);
    ASSERT_EQ(static_cast<size_t>(length), key.m_vbKeys.size());
    for (int i = 0; i < length; ++i) EXPECT_EQ(i % 3, key.m_vbKeys[static_cast<size_t>(i)]);
    ExpectFields(key, kKeyCondLayout, Distinct, "key condition");
    EXPECT_EQ(body.Data(), BodyOf(key));
  }
}

// A condition read from any older version writes the current layout, and that reads back to
// the same bytes.
TEST_F(ConditionTest, UpgradedConditionsWriteAndReadBackUnchanged) {
  for (int version : {150, 159, 160, 209, 656, 677}) {
    const std::map<int, double> in = {{kKind, 4}, {kOperandType, 0}, {kSubject, 0}, {kIndex, 10}};
    test::Bytes body = ScalarBody(kCondLayout, version, [&](int field, int e) {
      auto it = in.find(field);
      return it != in.end() ? it->second : Distinct(field, e);
    });
    cEdCond read = ReadBody<cEdCond>(version, body);
    const std::vector<uint8_t> written = BodyOf(read);
    cEdCond again = ReadBody<cEdCond>(kRecordVersion, test::Bytes().Raw(written.data(), written.size()));
    EXPECT_TRUE(again == read) << "version " << version;
    EXPECT_EQ(written, BodyOf(again)) << "version " << version;
  }
}

TEST_F(ConditionTest, EqualityLooksAtEveryFieldAndTheKeys) {
  cEdCond cond;
  cond.m_cKind = kCondStatus;
  cond.m_nValue = 10;
  cEdCond copy(cond);
  EXPECT_TRUE(copy == cond);
  copy.m_cDistShape = 1;  // the last field
  EXPECT_FALSE(copy == cond);

  cEdKeyCond key;
  cEdKeyCond other = key;
  EXPECT_TRUE(other == key);
  other.m_vbKeys[kKeyF] = kKeyPressed;
  EXPECT_FALSE(other == key);
  other = key;
  other.m_vbKeys.pop_back();
  EXPECT_FALSE(other == key);
}

// ---------------------------------------------------------------------------------------------
// Flows

using FlowTest = BehaviourTest;

TEST_F(FlowTest, DefaultBodyHasANameAndThreeEmptyLists) {
  cEdFlow flow;
  test::Bytes name = OneString("");
  test::Bytes expected = ScalarBody(kFlowLayout, kRecordVersion, [](int f, int) { return f == kLeniency ? 3 : 0; }, name);
  expected.Append(Zeros(3));
  EXPECT_EQ(expected.Data(), BodyOf(flow));

  flow.m_strName = "メモ";
  flow.m_vCond.resize(1);
  flow.m_vKeyCond.resize(2);
  flow.m_vCommand.resize(1);
  std::vector<uint8_t> bytes = BodyOf(flow);
  cEdFlow back = ReadBody<cEdFlow>(kRecordVersion, test::Bytes().Raw(bytes.data(), bytes.size()));
  EXPECT_TRUE(back == flow);
  EXPECT_EQ("メモ", back.m_strName);
}

TEST_F(FlowTest, UpgradesOlderFlows) {
  // Values chosen for the layout, some outside their fields' ranges: kept as the file holds them.
  const cScopedValuesAsRead asRead;
  auto name = [](int version) { return version >= 676 ? OneString("note") : Zeros(1); };
  RunUpgradeTable<cEdFlow>(kFlowLayout, {
      {677, {}, {}},
      {675, {}, {}},                                               // no name in the file
      {131, {{kTrigger, 11}, {kGroup, 5}}, {{kTrigger, 14}, {kGroup, 0}}},  // +1 above 10, then +2 above 4
      {131, {{kTrigger, 10}}, {{kTrigger, 12}, {kGroup, 0}}},
      {162, {{kTrigger, 3}, {kGroup, 5}}, {{kGroup, 0}}},          // a triggered flow leaves its group
      {162, {{kTrigger, 0}, {kGroup, 5}}, {}},
      {163, {{kTrigger, 5}, {kGroup, 5}}, {{kTrigger, 7}}},
      {164, {{kTrigger, 5}, {kGroup, 5}}, {}},
  }, Zeros(3), name);
  test::Bytes note = OneString("note");
  EXPECT_EQ("note", ReadBody<cEdFlow>(676, ScalarBody(kFlowLayout, 676, Distinct, note).Append(Zeros(3))).m_strName);
  EXPECT_EQ("", ReadBody<cEdFlow>(675, ScalarBody(kFlowLayout, 675, Distinct).Append(Zeros(3))).m_strName);
}

TEST_F(FlowTest, WritingValidatesTheCommandsFirst) {
  cEdFlow flow;
  flow.m_vCommand.resize(1);
  flow.m_vCommand[0].m_cKind = kMoveJump;  // five parameters
  flow.m_vCommand[0].m_vnParam = {1, 2};
  BodyOf(flow);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 0, 0, 0}), flow.m_vCommand[0].m_vnParam);
}

TEST_F(FlowTest, RemovesTestPlayFlowsInOrder) {
  std::vector<cEdFlow> flows(5);
  for (size_t i = 0; i < flows.size(); ++i) flows[i].m_cId = static_cast<char>(i + 1);
  for (size_t i : {0, 2, 3}) flows[i].m_bTestPlayOnly = 1;
  RemoveTestPlayFlows(flows);
  ASSERT_EQ(2u, flows.size());
  EXPECT_EQ(2, flows[0].m_cId);
  EXPECT_EQ(5, flows[1].m_cId);
  std::vector<cEdFlow> none;
  RemoveTestPlayFlows(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(FlowTest, EqualityComparesFieldsNamesAndEveryList) {
  cEdFlow flow;
  flow.m_vCond.resize(2);
  flow.m_vKeyCond.resize(1);
  flow.m_vCommand.resize(1);
  cEdFlow copy(flow);
  EXPECT_TRUE(copy == flow);
  copy.m_strName = "x";  // a string
  EXPECT_FALSE(copy == flow);
  copy = flow;
  copy.m_vCond[1].m_nValue = 1;
  EXPECT_FALSE(copy == flow);
  copy = flow;
  copy.m_vKeyCond.clear();
  EXPECT_FALSE(copy == flow);
  copy = flow;
  copy.m_vCommand[0].m_vnParam.push_back(0);
  EXPECT_FALSE(copy == flow);
}

// ---------------------------------------------------------------------------------------------
// Movement and shot details

using DetailTest = BehaviourTest;

TEST_F(DetailTest, DefaultBodiesFollowTheLayout) {
  std::shared_ptr<cEdMove> move;
  EXPECT_EQ(1, CreateMove(move));
  ASSERT_TRUE(move);
  EXPECT_EQ(DefaultBody(kMoveLayout).Data(), BodyOf(*move));
  EXPECT_EQ(60u, BodyOf(*move).size());

  std::shared_ptr<cEdShot> shot;
  EXPECT_EQ(1, CreateShot(shot));
  ASSERT_TRUE(shot);
  EXPECT_EQ(DefaultBody(kShotLayout).Data(), BodyOf(*shot));
  EXPECT_EQ(101u, BodyOf(*shot).size());

  // A holder gets a fresh detail, releasing the one it held.
  std::shared_ptr<cEdMove> held = move;
  move->m_sSpeed = 99;
  CreateMove(move);
  EXPECT_NE(held, move);
  EXPECT_EQ(10, move->m_sSpeed);
}

TEST_F(DetailTest, UpgradesOlderMovementDetails) {
  enum { kReverse = 5, kKeepFacing = 20, kDistanceUnit = 26, kNoMoveAnime = 32 };
  RunUpgradeTable<cEdMove>(kMoveLayout, {
      {677, {}, {}},
      {162, {}, {}},
      {161, {}, {{kKeepFacing, 0}, {kNoMoveAnime, 0}}},
      {159, {}, {{kKeepFacing, 0}, {kNoMoveAnime, 0}}},
      {158, {}, {{kKeepFacing, 0}, {kNoMoveAnime, 0}, {kDistanceUnit, 0}}},
      {157, {}, {{kKeepFacing, 0}, {kNoMoveAnime, 0}, {kDistanceUnit, 0}, {kReverse, 0}}},  // not the default 1
  });
}

TEST_F(DetailTest, UpgradesOlderShotDetails) {
  // Values chosen for the layout, some outside their fields' ranges: kept as the file holds them.
  const cScopedValuesAsRead asRead;
  enum { kAim = 4, kReverse = 9, kTrajectory = 27, kSync = 29, kPassCharas = 43, kPassBlockCharas = 44, kFailHero = 54,
         kFailEnemy = 55 };
  g_Database.m_vEffect.resize(60);  // the distinct effect value 50 stays valid
  RunUpgradeTable<cEdShot>(kShotLayout, {
      {677, {}, {}},
      {671, {}, {}},
      {670, {}, {{kAim, 0}}},
      {636, {}, {{kAim, 0}}},
      {635, {{kPassCharas, 1}}, {{kAim, 0}, {kPassBlockCharas, 1}}},
      {212, {}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}}},  // no acceleration: 0
      {211, {{kTrajectory, 8}, {kSync, 1}}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}, {kSync, 0}}},
      {211, {{kTrajectory, 6}, {kSync, 0}}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}, {kSync, 1}}},
      {210, {{kTrajectory, 4}}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}, {kSync, 1}}},
      {210, {{kTrajectory, 3}}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}, {kSync, 0}}},
      {197, {}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}, {kSync, 0}}},
      {196, {{kFailHero, 1}}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}, {kSync, 0}, {kFailEnemy, 1}}},
      {158, {}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}, {kSync, 0}, {kFailEnemy, kFailHero}}},
      {157, {}, {{kAim, 0}, {kPassBlockCharas, kPassCharas}, {kSync, 0}, {kFailEnemy, kFailHero}, {kReverse, 0}}},
  });
}

TEST_F(DetailTest, ShotValidationRepairsSizeAndEffect) {
  g_Database.m_vEffect.resize(5);
  struct Case {
    int size, effect;
    int wantSize, wantEffect;
  } cases[] = {{0, 4, 1, 4}, {-3, 5, 1, 0}, {2, -1, 2, 0}, {10, 0, 10, 0}};
  for (const Case& c : cases) {
    cEdShot shot;
    shot.m_cSize = static_cast<char>(c.size);
    shot.m_sEffect = static_cast<int16_t>(c.effect);
    cEdShot read = ReadBody<cEdShot>(kRecordVersion, ScalarBody(kShotLayout, kRecordVersion, [&](int f, int e) {
                                       return f == 25 ? c.size : f == 50 ? c.effect : 0;
                                     }));
    EXPECT_EQ(c.wantSize, read.m_cSize) << c.size;
    EXPECT_EQ(c.wantEffect, read.m_sEffect) << c.effect;
    BodyOf(shot);  // writing validates too
    EXPECT_EQ(c.wantSize, shot.m_cSize) << c.size;
    EXPECT_EQ(c.wantEffect, shot.m_sEffect) << c.effect;
  }
}

TEST_F(DetailTest, EqualityComparesEveryElement) {
  cEdShot a, b;
  EXPECT_TRUE(a == b);
  b.m_sFormationParam[2] = 1;  // the third formation parameter only
  EXPECT_FALSE(a == b);
  b = a;
  b.m_sTrajectoryParam[2] = 1;
  EXPECT_FALSE(a == b);

  cEdMove m, n;
  n.m_dTurnSpeedFactor = 1.1;  // a double
  EXPECT_FALSE(m == n);
  n.m_dTurnSpeedFactor = 1.0;
  EXPECT_TRUE(m == n);
}

}  // namespace
}  // namespace behaviour_test
