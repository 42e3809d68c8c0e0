// The command editing rules without windows: the panel's slots, the sizing of a command when its
// dialog opens, and the distance ÷ speed of the movement dialogs.
#include <gtest/gtest.h>

#include "editor/behaviour/CommandRules.h"
#include "foundation/Record.h"
#include "model/Command.h"

namespace {

TEST(CommandRules, SlotsHoldTheButtonsAndDialogsOfTheKinds) {
  // The array must hold kCommandSlotCount entries, since the fill function receives just a pointer
  // and cannot check the size.
  CommandButtonSlot slots[kCommandSlotCount];
  FillMoveCommandSlots(slots);
  EXPECT_EQ(0, slots[0].wCtrlId);
  EXPECT_EQ(0, slots[0].bBound);
  const struct {
    int slot;
    int id;
    int dialog;
  } rows[] = {{1, 1267, 207},  {2, 1268, 208},  {7, 1273, 262},  {8, 1274, 273},  {10, 1276, 243},
              {32, 1298, 238}, {33, 1300, 240}, {36, 1303, 252}, {37, 1304, 0},   {45, 1312, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slot);
    EXPECT_EQ(row.id, slots[row.slot].wCtrlId);
    EXPECT_EQ(row.dialog, slots[row.slot].wTemplateId);
    // Slots 37 to 45 have a button but dialog 0, and a slot without a dialog must not be bound.
    EXPECT_EQ(row.dialog ? 1 : 0, slots[row.slot].bBound);
  }
  // Ids run as 1266 plus the slot up to slot 32 with 1298, then skip 1299 and go on as 1267 plus
  // the slot, so slot 33 has 1300. Computing an id by one fixed offset would go wrong past slot
  // 32.
  for (int slot = 1; slot < kCommandSlotCount; ++slot) EXPECT_NE(1299, slots[slot].wCtrlId);
}

TEST(CommandRules, ParametersFollowTheKindsTableAndDetailsAreCreatedWhenMissing) {
  // The version is set for the whole program, so the test fixes it first and does not depend on
  // what ran before.
  SetRecordVersion(kRecordVersion, 0);
  const struct {
    int table;
    int kind;
    size_t before;
    size_t after;
  } rows[] = {{kTableMove, kMoveJump, 7, 5},     {kTableMove, kMoveFacing, 0, 1}, {kTableMove, kMoveWait, 3, 0},
              {kTableFlow, kFlowCmdChangeFlow, 0, 2}, {kTableFlow, kFlowCmdMessage, 20, 17}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    cEdCommand command;
    // The table has to be set along with the kind: kind 1 is the wait without parameters in the
    // move table, but the flow change with two in the flow table.
    command.m_cTable = static_cast<char>(row.table);
    command.m_cKind = static_cast<char>(row.kind);
    command.m_vnParam.assign(row.before, 9);
    SizeCommandParams(command);
    ASSERT_EQ(row.after, command.m_vnParam.size());
    // Shrinking keeps the first values and growing adds zeros: 20 nines become 17 for the flow
    // message, and an empty list becomes two zeros for the flow change.
    for (size_t i = 0; i < row.after; ++i) EXPECT_EQ(i < row.before ? 9 : 0, command.m_vnParam[i]);
  }

  const struct {
    int kind;
    bool move;
    bool shot;
  } details[] = {{kMoveWait, false, false}, {kMoveLine, true, false},   {kMoveDisable, true, false},
                 {kMoveWarp, true, false},  {kMoveFacing, false, false}, {kMoveShot, false, true},
                 {kMoveSummonItem, false, true}};
  for (const auto& row : details) {
    SCOPED_TRACE(row.kind);
    cEdCommand command;
    command.m_cKind = static_cast<char>(row.kind);
    // The result is 1 when a detail was created and 0 when the kind needs none. The movement and
    // shot kinds get different details, and no row expects both.
    EXPECT_EQ(row.move || row.shot ? 1 : 0, EnsureCommandDetail(command));
    EXPECT_EQ(row.move, command.m_pMove != nullptr);
    EXPECT_EQ(row.shot, command.m_pShot != nullptr);
    if (row.move) {
      EXPECT_EQ(10, command.m_pMove->m_sSpeed) << "the default detail";
    }
  }
  cEdCommand held;
  held.m_cKind = kMoveLine;
  CreateMove(held.m_pMove);
  held.m_pMove->m_sSpeed = 77;
  // With a detail already present the call returns 0 and leaves it alone; replacing it would lose
  // the user's speed of 77.
  EXPECT_EQ(0, EnsureCommandDetail(held));
  EXPECT_EQ(77, held.m_pMove->m_sSpeed) << "a held detail stays";
}

TEST(CommandRules, DistanceSpeedRatio) {
  const struct {
    int distance;
    int speed;
    int unit;
    double ratio;
    bool allowed;
  } rows[] = {
      {1, 10, 1, 0.10, true},   {1, 11, 1, 1.0 / 11, false}, {1, 100, 0, 0.16, true},
      {1, 200, 0, 0.08, false}, {5, 0, 1, 0.0, false},       {1, -10, 1, -0.10, true},
      {1, -11, 1, -1.0 / 11, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.speed);
    // Unit 0 counts 16 dots per unit of distance, so 1 at speed 100 is 16 / 100 = 0.16. Speed 0
    // gives 0.0 without a division.
    EXPECT_DOUBLE_EQ(row.ratio, MoveDistanceSpeedRatio(row.distance, row.speed, row.unit));
    // The limit applies to the size of the ratio and includes 0.10 itself: speeds 10 and -10 pass,
    // 11 and -11 do not.
    EXPECT_EQ(row.allowed, IsMoveRatioAllowed(MoveDistanceSpeedRatio(row.distance, row.speed, row.unit)));
  }
}

}  // namespace
