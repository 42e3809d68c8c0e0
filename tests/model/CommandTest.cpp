// Commands: layout, kind tables, upgrades of both tables, validation against the databases and
// palettes, copies with details of their own, and damaged files.
#include <gtest/gtest.h>

#include "BehaviourFixture.h"
#include "model/FieldRange.h"
#include "model/Flow.h"

namespace behaviour_test {
namespace {

// A command body field by field.
struct CommandBytes {
  // The defaults give kind 0 of the movement table with no parameters, an empty text and three
  // zero words, which stand for no movement detail, no shot detail and no sub-flows. A test sets
  // just the parts it is about: move and shot take what Holder returns, flows takes a count word
  // followed by that many flow bodies.
  int table = kTableMove;
  int kind = 0;
  std::vector<int32_t> params;
  int time = 0;
  int sound = 0;
  int anime = 0;
  std::string text;
  test::Bytes move = Zeros(1);
  test::Bytes shot = Zeros(1);
  test::Bytes flows = Zeros(1);

  // The leading 8 counts the scalar entries after it and must change with them. The reader takes
  // the parts in this order: scalars, text, movement holder, shot holder, sub-flows, then the
  // parameter count and the parameters. No version is passed in, so the scalars are the same
  // whichever version a test reads the body as; a holder has to be built for that version by the
  // caller. The seventh entry is 1, its value in a default command.
  test::Bytes Build() const {
    test::Bytes b;
    b.U32(8).U8(static_cast<uint8_t>(table)).U8(static_cast<uint8_t>(kind)).U16(static_cast<uint16_t>(time)).U16(0);
    b.U8(0).U16(static_cast<uint16_t>(sound)).U8(1).U16(static_cast<uint16_t>(anime));
    b.Append(OneString(text)).Append(move).Append(shot).Append(flows);
    b.U32(static_cast<uint32_t>(params.size()));
    for (int32_t p : params) b.I32(p);
    return b;
  }
};

// A detail holder: presence word and a body of `version` with the values given, others default.
test::Bytes Holder(const Layout& layout, int version, std::map<int, double> values) {
  // Field numbers are 1-based, so the default of field f is looked up at f - 1. The callback
  // ignores the element number: a field with several elements gets one value in all of them.
  std::vector<double> defaults;
  for (const auto& desc : layout) defaults.push_back(desc.def);
  test::Bytes b;
  b.U32(1).Append(ScalarBody(layout, version, [&](int f, int) {
    auto it = values.find(f);
    return it != values.end() ? it->second : defaults[static_cast<size_t>(f - 1)];
  }));
  return b;
}

using CommandTest = BehaviourTest;

// The flow table shares its kinds from stage clear on with the movement table, shifted by 15: flow
// kind 2 is movement kind 17 and flow kind 21 is movement kind 36. A kind added to one table in
// that range has to be added to the other at the same place, or the names and counts compared here
// drift apart.
TEST_F(CommandTest, KindTablesGiveNamesAndParameterCounts) {
  // The index is the movement kind. Entry 19 (17 parameters) is the message and entry 22 (18
  // parameters) the status operation, the lengths the upgrade test below builds its vectors with.
  const int counts[kMoveKindCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 3, 5, 1,
                                      17, 0, 10, 18, 3, 2, 3, 1, 1, 8, 3, 3, 14, 8, 2, 1, 2, 0};
  for (int k = 0; k < kMoveKindCount; ++k) EXPECT_EQ(counts[k], CommandParamCount(kTableMove, k)) << k;
  EXPECT_STREQ("", CommandKindName(kTableMove, 0));
  EXPECT_STREQ("ウエイト", CommandKindName(kTableMove, kMoveWait));
  EXPECT_STREQ("コードの実行", CommandKindName(kTableMove, kMoveCode));

  EXPECT_STREQ("フローの変更", CommandKindName(kTableFlow, kFlowCmdChangeFlow));
  EXPECT_EQ(2, CommandParamCount(kTableFlow, kFlowCmdChangeFlow));
  for (int k = kFlowCmdStageClear; k < kFlowKindCount; ++k) {
    EXPECT_STREQ(CommandKindName(kTableMove, k + 15), CommandKindName(kTableFlow, k)) << k;
    EXPECT_EQ(CommandParamCount(kTableMove, k + 15), CommandParamCount(kTableFlow, k)) << k;
    EXPECT_EQ(k + 15, MovementKindOf(kTableFlow, k));
  }
  // Changing flows has no counterpart in the movement table, which MovementKindOf reports as -1
  // and not as 0, since 0 is itself a movement kind.
  EXPECT_EQ(-1, MovementKindOf(kTableFlow, kFlowCmdChangeFlow));
  // Codes outside a table have no name and no parameters.
  for (int k : {-1, 37, 100}) {
    EXPECT_EQ(0, CommandParamCount(kTableMove, k));
    EXPECT_STREQ("", CommandKindName(kTableMove, k));
  }
  EXPECT_EQ(0, CommandParamCount(kTableFlow, 22));

  // These lengths catch a label dropped from or added to a table, which would shift the meaning of
  // the stored indices after it. The condition kinds are counted from entry 1, as kind 0 is not
  // among the seven.
  struct {
    const char* const* table;
    int labels;
  } sizes[] = {{g_TriggerLabels, 20}, {g_FlowIdLabels, 27}, {g_FlowGroupLabels, 27}, {g_CondKindNames + 1, 7},
               {g_KeyNames, 19},      {g_DirectionLabels, 13}, {g_TrajectoryLabels, 10}, {g_MessagePlaceLabels, 9},
               {g_FacingLabels, 6},   {g_StatusOperatorLabels, 7}, {g_FlowDeleteLabels, 27}};
  for (const auto& s : sizes) EXPECT_EQ(s.labels, CountLabels(s.table)) << s.table[0];
  EXPECT_STREQ("倒したら獲得するスコア", g_CharaStatusTable[kCharaStatusCount - 1].name);
  EXPECT_EQ(-121, g_CharaStatusTable[7].operandMin);
  EXPECT_EQ(1, g_StateTable[5].labelOffset);
  EXPECT_EQ(10, CountLabels(g_StateTable[5].labels));
}

// A fresh command has 0 in its scalar fields except field 7, which is 1. The details are absent
// and not default-valued, so the holders are written as single zero words and both getters give
// null.
TEST_F(CommandTest, DefaultBodyFollowsTheLayout) {
  cEdCommand command;
  test::Bytes expected = ScalarBody(kCommandLayout, kRecordVersion, [](int f, int) { return f == 7 ? 1 : 0; },
                                    OneString(""));
  expected.Append(Zeros(4));  // no movement detail, no shot detail, no sub-flows, no parameters
  EXPECT_EQ(expected.Data(), BodyOf(command));
  EXPECT_EQ(nullptr, command.GetMove());
  EXPECT_EQ(nullptr, command.GetShot());
}

// Comparing the written bytes with the input also checks the order of the parts. Writing
// validates, so the input must already be valid to come back unchanged: two parameters, as the
// flow change takes, and sound and animation 1, the last index of their two-entry lists. Both
// details are given although the kind is a flow change, which shows that holders are read and
// written whatever the kind.
TEST_F(CommandTest, ReadsAndWritesEveryPart) {
  // Values chosen for the layout, some outside their fields' ranges: kept as the file holds them.
  const cScopedValuesAsRead asRead;
  CommandBytes c;
  c.table = kTableFlow;
  c.kind = kFlowCmdChangeFlow;
  c.params = {1, 3};
  c.time = 25;
  c.sound = 1;
  c.anime = 1;
  c.text = "こんにちは";
  c.move = Holder(kMoveLayout, kRecordVersion, {{22, 7}});
  c.shot = Holder(kShotLayout, kRecordVersion, {{19, 12}});
  // One sub-flow: its scalars and name, then three zero words for its empty condition, key
  // condition and command lists. Its test-play mark is not 0 and its name is expected back, so
  // this test needs a build that keeps such flows and their names.
  c.flows = test::Bytes().U32(1).Append(ScalarBody(kFlowLayout, kRecordVersion, Distinct, OneString("f")))
                .Append(Zeros(3));
  cEdCommand command = ReadBody<cEdCommand>(kRecordVersion, c.Build());
  ASSERT_NE(nullptr, command.GetMove());
  ASSERT_NE(nullptr, command.GetShot());
  EXPECT_EQ(7, command.GetMove()->m_sSpeed);
  EXPECT_EQ(12, command.GetShot()->m_sGraphic);
  ASSERT_EQ(1u, command.m_vFlow.size());
  EXPECT_EQ("f", command.m_vFlow[0].m_strName);
  EXPECT_EQ(25, command.m_sTime);
  EXPECT_EQ("こんにちは", command.m_strText);
  EXPECT_EQ(c.Build().Data(), BodyOf(command));
}

// One row of the parameter upgrades: `in` is what a file of `version` holds, `out` what the
// command has after the read. As the read also validates, `out` has the full parameter count of
// the kind, filled with zeros or cut.
struct ParamCase {
  int table;
  int kind;
  int version;
  std::vector<int32_t> in;
  std::vector<int32_t> out;
};

// An upgrade clause applies to files older than its version, so many rows come in pairs around the
// limit: background music from 165 gets a second parameter of 1, from 166 just the 0 that fills up
// the count. Rows whose parameter 0 names a database entry use 1 there, which the default lists
// hold, so that the database repair does not hide the result of the upgrade.
TEST_F(CommandTest, UpgradesTheParametersOfBothTables) {
  // Values chosen for the layout, some outside their fields' ranges: kept as the file holds them.
  const cScopedValuesAsRead asRead;
  // The helpers take parameter numbers from 0 and change a copy, so a row lists just the
  // parameters that differ from zero and the rows do not affect one another.
  std::vector<int32_t> status(18, 0);
  auto statusWith = [&](std::map<int, int32_t> values) {
    std::vector<int32_t> p = status;
    for (auto& v : values) p[static_cast<size_t>(v.first)] = v.second;
    return p;
  };
  std::vector<int32_t> message(17, 0);
  auto messageWith = [&](std::map<int, int32_t> values) {
    std::vector<int32_t> p = message;
    for (auto& v : values) p[static_cast<size_t>(v.first)] = v.second;
    return p;
  };
  // The clauses run from old to new and build on each other, so their order matters. A status of
  // 10 from version 167 becomes 11 by the clause before 168, then 12 by the one before 203. A
  // picture from 193 first gets a 1 inserted at parameter 6, which moves the old values 11, 12 and
  // 13 to places 11 to 13; the later clauses then clear those places, leaving 1 to 6, 1, 7 to 10
  // and three zeros.
  const ParamCase cases[] = {
      {kTableMove, kMoveStageClear, 144, {1, 2, 3}, {1, 2, 3, 0, 0}},
      {kTableMove, kMoveBgm, 165, {1}, {1, 1}},
      {kTableMove, kMoveBgm, 166, {1}, {1, 0}},
      // Status operation: character status indices +1 from 10 (before 168) and from 5 (before 203).
      {kTableMove, kMoveStatus, 167, statusWith({{4, 10}, {6, 2}, {13, 12}}), statusWith({{4, 12}, {6, 2}, {13, 14}})},
      {kTableMove, kMoveStatus, 202, statusWith({{4, 5}, {6, 2}, {13, 4}}), statusWith({{4, 6}, {6, 2}, {13, 4}})},
      {kTableMove, kMoveStatus, 202, statusWith({{3, 2}, {4, 5}}), statusWith({{3, 2}, {4, 5}})},  // system
      {kTableMove, kMoveStatus, 202, statusWith({{0, 1}, {4, 5}}), statusWith({{0, 1}, {4, 5}})},  // variable
      {kTableMove, kMoveStatus, 202, {0, 0, 0, 0, 7}, statusWith({{4, 8}})},  // a short vector reads zeros
      {kTableMove, kMoveStatus, 203, statusWith({{4, 5}}), statusWith({{4, 5}})},
      {kTableMove, kMoveSetTarget, 188, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 0, 3, 4, 5, 6, 7, 8, 9}},
      {kTableMove, kMovePicture, 193, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       {1, 2, 3, 4, 5, 6, 1, 7, 8, 9, 10, 0, 0, 0}},
      {kTableMove, kMoveCharaEffect, 194, {1, 5}, {1, 0, 5}},
      {kTableMove, kMoveScrEffect, 194, {1, 5, 6}, {1, 0, 5}},
      {kTableMove, kMoveSummonChara, 202, {1, 2, 3}, {}},
      {kTableMove, kMoveFlowOp, 202, {1, 2, 3, 4}, {1, 2, 3}},
      {kTableMove, kMoveStatus2, 209, {0, 6, 0}, {0, 7, 0}},
      {kTableMove, kMoveStatus2, 209, {2, 6, 0}, {2, 6, 0}},
      {kTableMove, kMoveStatus2, 210, {0, 6, 0}, {0, 6, 0}},
      {kTableMove, kMoveGraphic, 218, {3, 119, 0}, {3, 119, 0}},  // 120 is held at 119
      {kTableMove, kMoveGraphic, 218, {3, 5, 0}, {3, 6, 0}},
      {kTableMove, kMoveGraphic, 218, {2, 5, 0}, {2, 5, 0}},
      {kTableMove, kMoveGraphic, 219, {3, 5, 0}, {3, 5, 0}},
      // Message: the placement decides parameter 10 (546), new parameters 11-16.
      {kTableMove, kMoveMessage, 544, messageWith({{0, 3}, {10, 0}}), messageWith({{0, 3}, {14, 1}, {16, 1}})},
      {kTableMove, kMoveMessage, 544, messageWith({{0, 7}}), messageWith({{0, 7}, {10, 1}, {14, 1}, {16, 1}})},
      {kTableMove, kMoveMessage, 545, messageWith({{0, 0}, {10, 0}}), messageWith({{10, 1}, {14, 1}, {16, 1}})},
      {kTableMove, kMoveMessage, 546, messageWith({{10, 5}, {11, 5}, {15, 5}}), messageWith({{10, 5}, {14, 1}, {16, 1}})},
      {kTableMove, kMoveMessage, 555, messageWith({{16, 7}}), messageWith({{16, 1}})},
      {kTableMove, kMoveMessage, 556, messageWith({{16, 7}}), messageWith({{16, 7}})},
      {kTableMove, kMoveMessage, 544, {4}, messageWith({{0, 4}, {14, 1}, {16, 1}})},
      {kTableMove, kMovePicture, 546, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0}},
      {kTableMove, kMovePicture, 544, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0}},
      // The flow table: only the clauses of movement kinds 17-36, as flow kinds 2-21.
      {kTableFlow, kFlowCmdStageClear, 144, {1, 2, 3}, {1, 2, 3, 0, 0}},
      {kTableFlow, kFlowCmdBgm, 165, {1}, {1, 1}},
      {kTableFlow, kFlowCmdStatus, 202, statusWith({{4, 5}}), statusWith({{4, 6}})},
      {kTableFlow, kFlowCmdSetTarget, 188, {1, 2, 3}, {1, 2, 0, 3, 0, 0, 0, 0, 0, 0}},
      {kTableFlow, kFlowCmdStatus2, 209, {0, 6, 0}, {0, 7, 0}},
      {kTableFlow, kFlowCmdGraphic, 218, {3, 5, 0}, {3, 6, 0}},
      {kTableFlow, kFlowCmdCharaEffect, 194, {1, 5}, {1, 0, 5}},
      {kTableFlow, kFlowCmdMessage, 555, messageWith({{16, 7}}), messageWith({{16, 1}})},
      {kTableFlow, kFlowCmdChangeFlow, 144, {1, 2, 3}, {1, 2}},
      {kTableFlow, kFlowCmdEffect, 144, {1}, {1, 0, 0, 0, 0, 0, 0, 0}},  // flow kind 13, not stage clear
  };
  // No details or sub-flows are put into these bodies, so the parameters alone decide the outcome.
  // ReadBody also fails a row whose body is not consumed to its end.
  for (const ParamCase& c : cases) {
    CommandBytes bytes;
    bytes.table = c.table;
    bytes.kind = c.kind;
    bytes.params = c.in;
    cEdCommand command = ReadBody<cEdCommand>(c.version, bytes.Build());
    EXPECT_EQ(c.out, command.m_vnParam) << "table " << c.table << " kind " << c.kind << " version " << c.version;
  }
}

TEST_F(CommandTest, UpgradesTheDetailsOfShotAndChargeCommands) {
  // The graphic moves up by one before version 220 with 119 as its upper limit, so 5 becomes 6
  // while 119 stays. The sword and flow-table rows hold the same kind of detail and must keep
  // their 5: the upgrade depends on the table and kind of the owning command, and so cannot be
  // done by the shot record alone.
  struct Case {
    int table, kind, version;
    int graphic;  // shot detail graphic stored / expected
    int wantGraphic;
  } shots[] = {{kTableMove, kMoveShot, 219, 5, 6},     {kTableMove, kMoveShot, 219, 119, 119},
               {kTableMove, kMoveShot, 220, 5, 5},     {kTableMove, kMoveSword, 219, 5, 5},
               {kTableFlow, kFlowCmdAnimeSet, 219, 5, 5}};
  for (const Case& c : shots) {
    CommandBytes bytes;
    bytes.table = c.table;
    bytes.kind = c.kind;
    bytes.shot = Holder(kShotLayout, c.version, {{19, c.graphic}});
    cEdCommand command = ReadBody<cEdCommand>(c.version, bytes.Build());
    ASSERT_NE(nullptr, command.GetShot());
    EXPECT_EQ(c.wantGraphic, command.GetShot()->m_sGraphic) << c.kind << " " << c.version;
  }

  // The charge movement (movement kind 5) before 514: angle and its clone factor 0, reverse rotation.
  for (int table : {kTableMove, kTableFlow}) {
    for (int version : {513, 514}) {
      // Kind 5 is the charge in the movement table but another command in the flow table, so just
      // one of the four combinations, the movement table at 513, is upgraded. Field 5 is stored as
      // 0 on purpose: its default is 1, the value the upgrade sets, and with the default the
      // upgraded and the untouched case would look alike.
      CommandBytes bytes;
      bytes.table = table;
      bytes.kind = 5;
      bytes.move = Holder(kMoveLayout, version, {{3, 30}, {4, 4}, {5, 0}});
      cEdCommand command = ReadBody<cEdCommand>(version, bytes.Build());
      ASSERT_NE(nullptr, command.GetMove());
      const bool upgraded = table == kTableMove && version == 513;
      EXPECT_EQ(upgraded ? 0 : 30, command.GetMove()->m_sAngle);
      EXPECT_EQ(upgraded ? 0 : 4, command.GetMove()->m_sAngleClone);
      EXPECT_EQ(upgraded ? 1 : 0, command.GetMove()->m_bReverseRotation);
    }
  }
}

// These kinds have upgrades, validation or palette checks that reach into a detail, and here the
// holders are empty. Versions 200 and 513 lie before the detail upgrades at 514, and 200 also
// before the one at 220. The time of 42 must survive for the sword too: without a shot detail
// there is no sword type to take a time from, although the list has entries.
TEST_F(CommandTest, CommandsLackingTheirDetailsReadAndWriteSafely) {
  g_Database.m_vSwordType.resize(2);
  for (int kind : {kMoveLine, kMoveCharge, kMoveShot, kMoveSword, kMoveSummonChara, kMoveWarp}) {
    for (int version : {200, 513, kRecordVersion}) {
      CommandBytes bytes;
      bytes.kind = kind;
      bytes.time = 42;
      cEdCommand command = ReadBody<cEdCommand>(version, bytes.Build());
      EXPECT_EQ(nullptr, command.GetMove());
      EXPECT_EQ(nullptr, command.GetShot());
      EXPECT_EQ(42, command.m_sTime) << kind;
      command.ValidatePaletteRefs(cPaletteSizes());
      // The kinds chosen take no parameters, so validation adds none. Build writes the same bytes
      // for the three versions, which lets one expected body serve for a command read from an
      // older version as well.
      EXPECT_EQ(bytes.Build().Data(), BodyOf(command)) << kind;
    }
  }
  EXPECT_EQ(std::string::npos, ReportText().find("err V"));
}

TEST_F(CommandTest, ValidationRepairsDatabaseReferencesAndParameterCounts) {
  // The parameters' own ranges are RecordRangesTest's: these rows hold counts and database entries.
  const cScopedValuesAsRead asRead;
  // Validation fits the vector to the parameter count of the kind, then checks parameter 0 against
  // the list it names. Effect {2, 9} shows both: 2 is past the two-entry list and becomes 1, the 9
  // is kept, and six zeros fill up to eight. The codes 50 and -3 are in no table and have a count
  // of 0, so their parameters are dropped.
  struct Case {
    int table, kind;
    std::vector<int32_t> in;
    std::vector<int32_t> out;
  } cases[] = {
      {kTableMove, kMoveBackground, {1, 2, 3, 4, 5}, {1, 2}},
      {kTableMove, kMoveBackground, {}, {0, 0}},
      {kTableFlow, kFlowCmdChangeFlow, {2}, {2, 0}},
      {kTableMove, kMoveNone, {5}, {}},
      {kTableMove, 50, {5}, {}},
      {kTableMove, -3, {5}, {}},
      // Parameter 0 names a database entry: outside its list, 0 for anime sets, else 1.
      {kTableMove, kMoveAnimeSet, {1}, {0}},
      {kTableMove, kMoveAnimeSet, {0}, {0}},
      {kTableMove, kMoveAnime, {2}, {1}},
      {kTableMove, kMoveAnime, {-1}, {1}},
      {kTableMove, kMoveAnime, {0}, {0}},
      {kTableMove, kMoveEffect, {2, 9}, {1, 9, 0, 0, 0, 0, 0, 0}},
      {kTableMove, kMoveCharaEffect, {2, 1, 1}, {1, 1, 1}},
      {kTableMove, kMoveScrEffect, {-5, 1, 1}, {1, 1, 1}},
      {kTableMove, kMovePicture, {7}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {kTableMove, kMoveSound, {2}, {1}},
      {kTableMove, kMoveBgm, {2, 1}, {1, 1}},
      {kTableMove, kMoveBgm, {0, 1}, {0, 1}},
      {kTableFlow, kFlowCmdAnimeSet, {3}, {0}},
      {kTableFlow, kFlowCmdSound, {9}, {1}},
      {kTableFlow, kFlowCmdBgm, {1, 0}, {1, 0}},
      {kTableMove, kMoveJump, {9}, {9, 0, 0, 0, 0}},  // no database parameter
  };
  // Validate is called directly, without a file, so no version upgrade can take part in the
  // result.
  for (const Case& c : cases) {
    cEdCommand command;
    command.m_cTable = static_cast<char>(c.table);
    command.m_cKind = static_cast<char>(c.kind);
    command.m_vnParam = c.in;
    command.Validate();
    EXPECT_EQ(c.out, command.m_vnParam) << "table " << c.table << " kind " << c.kind;
  }

  // Animation and sound indices outside their lists (two entries each) become 0.
  for (int index : {-1, 0, 1, 2, 300}) {
    cEdCommand command;
    command.m_sAnime = static_cast<int16_t>(index);
    command.m_sSound = static_cast<int16_t>(index);
    command.Validate();
    // Index 0 is valid and stays as it is, and 1 is the last entry of the lists, so 1 is the one
    // tried index that gives a result other than 0.
    const int want = index == 1 ? 1 : 0;
    EXPECT_EQ(want, command.m_sAnime) << index;
    EXPECT_EQ(want, command.m_sSound) << index;
  }
}

// The time is the sum of the times of the type's positions, with 9999 as the upper limit: type 0
// gives 3 + 4 = 7, type 1 would give 11000 and gives 9999. The type must be repaired before the
// time is taken: types 2 and -1 become 0 and then get 7. The 1 stored in the file is replaced in
// all four rows.
TEST_F(CommandTest, SwordCommandsTakeTheTimeOfTheirSwordType) {
  g_Database.m_vSwordType.resize(2);
  g_Database.m_vSwordType[0].m_vPositions.resize(2);
  g_Database.m_vSwordType[0].m_vPositions[0].m_nTime = 3;
  g_Database.m_vSwordType[0].m_vPositions[1].m_nTime = 4;
  g_Database.m_vSwordType[1].m_vPositions.resize(2);
  g_Database.m_vSwordType[1].m_vPositions[0].m_nTime = 5000;
  g_Database.m_vSwordType[1].m_vPositions[1].m_nTime = 6000;
  struct Case {
    int type, wantType, wantTime;
  } cases[] = {{1, 1, 9999}, {0, 0, 7}, {2, 0, 7}, {-1, 0, 7}};
  for (const Case& c : cases) {
    CommandBytes bytes;
    bytes.kind = kMoveSword;
    bytes.time = 1;
    // Field 27 of the shot detail, m_cTrajectory, holds the index of the sword type when the
    // command is a sword.
    bytes.shot = Holder(kShotLayout, kRecordVersion, {{27, c.type}});
    cEdCommand command = ReadBody<cEdCommand>(kRecordVersion, bytes.Build());
    ASSERT_NE(nullptr, command.GetShot());
    EXPECT_EQ(c.wantType, command.GetShot()->m_cTrajectory) << c.type;
    EXPECT_EQ(c.wantTime, command.m_sTime) << c.type;
  }

  // An empty sword-type list has no time to give: the type becomes 0, nothing is reported.
  g_Database.m_vSwordType.clear();
  cEdCommand command;
  command.m_cKind = kMoveSword;
  command.m_sTime = 12;
  CreateShot(command.m_pShot);
  command.m_pShot->m_cTrajectory = 3;
  command.Validate();
  EXPECT_EQ(0, command.m_pShot->m_cTrajectory);
  EXPECT_EQ(12, command.m_sTime);
  EXPECT_EQ(std::string::npos, ReportText().find("err V"));
}

// The sizes differ between the stage palettes so that a check against the wrong one shows: index 3
// is past the 3 stage characters but would fit the 10 stage blocks. A size is a count, so the last
// valid index is one less.
TEST_F(CommandTest, PaletteReferencesPastTheirPaletteAreRepaired) {
  cPaletteSizes palettes;
  palettes.common[cPaletteSizes::kBlocks] = palettes.common[cPaletteSizes::kCharas] =
      palettes.common[cPaletteSizes::kItems] = 5;
  palettes.stage[cPaletteSizes::kBlocks] = 10;
  palettes.stage[cPaletteSizes::kCharas] = 3;
  palettes.stage[cPaletteSizes::kItems] = 10;

  // Parameter 0 selects the palette, 0 the common and 1 the stage one, and parameter 1 is the
  // index. With 10 stage items 9 stays and 50 becomes 1; with 5 common items 5 and -2 become 1.
  // The palette itself is kept, and for a palette value of 2 the index is not checked.
  struct ItemCase {
    int table, kind;
    std::vector<int32_t> in, out;
  } items[] = {{kTableFlow, kFlowCmdGetItem, {1, 50}, {1, 1}}, {kTableFlow, kFlowCmdGetItem, {1, 9}, {1, 9}},
               {kTableMove, kMoveGetItem, {0, 5}, {0, 1}},     {kTableMove, kMoveGetItem, {0, -2}, {0, 1}},
               {kTableMove, kMoveGetItem, {2, 50}, {2, 50}}};
  for (const ItemCase& c : items) {
    cEdCommand command;
    command.m_cTable = static_cast<char>(c.table);
    command.m_cKind = static_cast<char>(c.kind);
    command.m_vnParam = c.in;
    command.ValidatePaletteRefs(palettes);
    EXPECT_EQ(c.out, command.m_vnParam) << c.in[0] << " " << c.in[1];
  }

  // The two references count their palettes differently. An item source of 0 is not checked, 1 is
  // the common and 2 the stage palette, and a bad index resets both source and index to 0. A
  // summon palette of 0 is the common and 1 the stage one; there a bad index becomes 1 and the
  // palette stays, so {1, 3} for a character gives {1, 1}.
  struct ShotCase {
    int kind;
    int source, index;         // item source and index, or summon palette and index
    int wantSource, wantIndex;
  } shots[] = {
      {kMoveShot, 2, 10, 0, 0},        {kMoveShot, 2, -1, 0, 0},         {kMoveShot, 1, 4, 1, 4},
      {kMoveShot, 0, 99, 0, 99},       {kMoveSword, 1, 5, 0, 0},         {kMoveSummonChara, 1, 3, 1, 1},
      {kMoveSummonChara, 1, 2, 1, 2},  {kMoveSummonChara, 0, 5, 0, 1},   {kMoveSummonBlock, 1, 9, 1, 9},
      {kMoveSummonItem, 0, 5, 0, 1},   {kMoveSummonItem, 2, 50, 2, 50},
  };
  for (const ShotCase& c : shots) {
    cEdCommand command;
    command.m_cKind = static_cast<char>(c.kind);
    CreateShot(command.m_pShot);
    // Compares kind codes: among the kinds in this table, those from kMoveSummonBlock on are the
    // summons, which use the summon pair of fields in place of the item pair.
    const bool summon = c.kind >= kMoveSummonBlock;
    (summon ? command.m_pShot->m_cSummonPalette : command.m_pShot->m_cItemSource) = static_cast<char>(c.source);
    (summon ? command.m_pShot->m_sSummonIndex : command.m_pShot->m_sItemIndex) = static_cast<int16_t>(c.index);
    command.ValidatePaletteRefs(palettes);
    EXPECT_EQ(c.wantSource, summon ? command.m_pShot->m_cSummonPalette : command.m_pShot->m_cItemSource) << c.kind;
    EXPECT_EQ(c.wantIndex, summon ? command.m_pShot->m_sSummonIndex : command.m_pShot->m_sItemIndex) << c.kind;
  }

  // Through the flows of a flow-change command.
  cEdCommand change;
  // The outer command has no item of its own; the call has to go down through its flow to the
  // inner command, which is left in the default movement table. The inner {1, 50} is then repaired
  // to {1, 1}, as it is for a command standing alone.
  change.m_cTable = kTableFlow;
  change.m_cKind = kFlowCmdChangeFlow;
  change.m_vFlow.resize(1);
  change.m_vFlow[0].m_vCommand.resize(1);
  change.m_vFlow[0].m_vCommand[0].m_cKind = kMoveGetItem;
  change.m_vFlow[0].m_vCommand[0].m_vnParam = {1, 50};
  change.ValidatePaletteRefs(palettes);
  EXPECT_EQ((std::vector<int32_t>{1, 1}), change.m_vFlow[0].m_vCommand[0].m_vnParam);
}

// The details are held by shared pointers, so copying the pointers alone would let a change to one
// command show up in the other. Copies must hold equal values at different addresses, and the
// sub-flows must be copied down to their commands.
TEST_F(CommandTest, CopiesOwnTheirDetailsAndFlows) {
  cEdCommand source;
  source.m_cKind = kMoveLine;
  source.m_vnParam = {};
  source.m_strText = "text";
  CreateMove(source.m_pMove);
  CreateShot(source.m_pShot);
  source.m_pMove->m_sSpeed = 20;
  source.m_vFlow.resize(1);
  source.m_vFlow[0].m_vCommand.resize(1);

  cEdCommand copy(source);
  EXPECT_TRUE(copy == source);
  EXPECT_EQ(1, IsEqualRecord(copy, source));
  ASSERT_NE(nullptr, copy.GetMove());
  EXPECT_NE(source.GetMove(), copy.GetMove());
  EXPECT_NE(source.GetShot(), copy.GetShot());

  // A movement value, a shot value and a command inside a sub-flow are changed in the copy; the
  // source has to keep its own three values.
  copy.m_pMove->m_sSpeed = 30;
  copy.m_pShot->m_cCount = 4;
  copy.m_vFlow[0].m_vCommand[0].m_sTime = 9;
  EXPECT_EQ(20, source.m_pMove->m_sSpeed);
  EXPECT_EQ(0, source.m_pShot->m_cCount);
  EXPECT_EQ(0, source.m_vFlow[0].m_vCommand[0].m_sTime);
  EXPECT_FALSE(copy == source);

  // Assignment: a target holding details gets fresh copies, or none where the source has none.
  cEdCommand target;
  CreateMove(target.m_pMove);
  // Holding on to the earlier detail keeps its memory in use, so the new detail cannot get the
  // same address and the comparison below is meaningful.
  std::shared_ptr<cEdMove> old = target.m_pMove;
  target = source;
  EXPECT_NE(old, target.m_pMove);
  EXPECT_TRUE(target == source);
  source.m_pShot.reset();
  target = source;
  EXPECT_EQ(nullptr, target.GetShot());
  // Self-assignment must leave the command whole: releasing the target's details before copying
  // them would lose the source as well.
  const cEdCommand& self = target;
  target = self;
  EXPECT_TRUE(target == source);

  // Record comparison: a scalar and a string.
  cEdCommand other(source);
  other.m_sAnime = 1;
  EXPECT_EQ(0, IsEqualRecord(other, source));
  other = source;
  other.m_strText = "Text";
  EXPECT_EQ(0, IsEqualRecord(other, source));
  other = source;
  other.m_pMove.reset();  // not a registered field: the record comparison does not see it
  EXPECT_EQ(1, IsEqualRecord(other, source));
  EXPECT_FALSE(other == source);
}

// A command of the flow table whose one flow holds one such command, `depth` commands deep.
test::Bytes NestedCommands(int depth) {
  // The bytes are built in a loop, not by recursion, so that a depth of 20000 is no strain on the
  // stack here. Parameters come after the sub-flows in a command, so all the heads come first and
  // the parameter counts follow at the end. For a depth of 2 that is: head, 1, flow, 0, 0, 1,
  // head, 0, and then two zero counts.
  test::Bytes b;
  test::Bytes flowHead = ScalarBody(kFlowLayout, kRecordVersion, Distinct, OneString(""));
  for (int i = 0; i < depth; ++i) {
    CommandBytes c;
    c.table = kTableFlow;
    c.kind = kFlowCmdChangeFlow;
    test::Bytes head = c.Build();
    // Everything up to the sub-flow count, which is followed by the flow and its one command.
    std::vector<uint8_t> bytes = head.Data();
    b.Raw(bytes.data(), bytes.size() - 8);  // all but the sub-flow count and the parameter count
    if (i + 1 < depth) {
      // A sub-flow count of 1, the flow's scalars and name, empty condition and key condition
      // lists, and a command count of 1, whose command is the head added by the next round.
      b.U32(1).Append(flowHead).Append(Zeros(2)).U32(1);
    } else {
      b.U32(0);
    }
  }
  for (int i = 0; i < depth; ++i) b.U32(0);  // the parameters of every command, innermost first
  return b;
}

// The limit itself must still be readable and one level more must not. The count starts at 1
// because the outermost command is a level too.
TEST_F(CommandTest, NestedFlowsEndAsADamagedFileWhenTooDeep) {
  cEdCommand shallow;
  EXPECT_EQ(1, ReadInto(shallow, kRecordVersion, NestedCommands(kMaxSubFlowDepth)));
  cEdCommand* inner = &shallow;
  int depth = 1;
  while (!inner->m_vFlow.empty()) {
    inner = &inner->m_vFlow[0].m_vCommand[0];
    ++depth;
  }
  EXPECT_EQ(kMaxSubFlowDepth, depth);

  // Reading stops part of the way through such a body, so the check that it is consumed whole is
  // turned off. The depth of 20000 makes sure that the reader stops at the limit and does not
  // first follow the nesting down, which could use up the stack.
  for (int tooDeep : {kMaxSubFlowDepth + 1, 20000}) {
    cEdCommand command;
    EXPECT_EQ(0, ReadInto(command, kRecordVersion, NestedCommands(tooDeep), false)) << tooDeep;
  }
  EXPECT_NE(std::string::npos, ReportText().find("flows nested too deeply"));
}

}  // namespace
}  // namespace behaviour_test
