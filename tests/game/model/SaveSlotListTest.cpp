// The save-slot list read from the slot files: whole files give their save times, missing and
// damaged ones show as empty, each file on its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "PlayStateFixture.h"
#include "TestSupport.h"
#include "game/app/GameObjects.h"

namespace play_state_test {
namespace {

using SaveSlotListTest = PlayStateTest;

std::vector<uint8_t> SlotFile(const SYSTEMTIME& time) {
  SaveFileLayout layout;
  layout.scalars[23] = 1;  // one challenge world open
  layout.scalars[24] = -1;  // no slot saved to yet
  layout.name = "aaa";
  layout.time = time;
  layout.statuses = {StatusBody(cSaveStatus())};
  return SaveFile(layout).Data();
}

void WriteSlot(int slot, const std::vector<uint8_t>& bytes) {
  char path[MAX_PATH];
  BuildStoryPath(path, slot);
  ASSERT_TRUE(test::WriteFileBytes(path, bytes));
}

TEST_F(SaveSlotListTest, WholeFilesGiveTheirTimesAndDamagedOnesShowAsEmpty) {
  const SYSTEMTIME first = {2026, 3, 2, 4, 9, 8, 7, 0};
  const SYSTEMTIME sixteenth = {2031, 12, 0, 31, 23, 59, 58, 999};
  const SYSTEMTIME other = {2040, 1, 1, 1, 1, 1, 1, 1};
  WriteSlot(0, SlotFile(first));
  WriteSlot(15, SlotFile(sixteenth));
  // Slot 5 cut short, slot 7 ending in a list count far past what the file holds: each would
  // have shown the time of the slot read before it.
  std::vector<uint8_t> cut = SlotFile(other);
  cut.resize(cut.size() / 2);
  WriteSlot(4, cut);
  std::vector<uint8_t> huge = SlotFile(other);
  huge.resize(huge.size() - 4 - 4 * kCommonVars);  // the common variables, last in the file
  test::Bytes count;
  count.U32(0x40000000u);
  huge.insert(huge.end(), count.Data().begin(), count.Data().end());
  WriteSlot(6, huge);
  // A slot that was valid before and is gone now.
  g_SaveSlotList[30].m_bValid = 1;
  g_SaveSlotList[30].m_stTime = other;

  LoadSaveSlotList(g_SaveSlotList);
  ASSERT_EQ(static_cast<size_t>(kSaveSlots), g_SaveSlotList.size());
  for (int slot = 0; slot < kSaveSlots; ++slot) {
    const bool saved = slot == 0 || slot == 15;
    EXPECT_EQ(saved ? 1 : 0, g_SaveSlotList[slot].m_bValid) << "slot number " << slot + 1;
    if (!saved) {
      EXPECT_EQ(0, g_SaveSlotList[slot].m_stTime.wYear) << "slot number " << slot + 1;
    }
  }
  EXPECT_EQ(0, memcmp(&first, &g_SaveSlotList[0].m_stTime, sizeof first));
  EXPECT_EQ(0, memcmp(&sixteenth, &g_SaveSlotList[15].m_stTime, sizeof sixteenth));

  // The slots that read whole load; the damaged ones do not.
  EXPECT_EQ(1, g_PlayState.LoadSlot(15));
  EXPECT_EQ(0, g_PlayState.LoadSlot(4));
  EXPECT_EQ(0, g_PlayState.LoadSlot(6));
}

TEST_F(SaveSlotListTest, ASaveTakesItsTimeIntoTheList) {
  cSaveData save;
  save.m_stSaveTime = {2027, 5, 0, 6, 7, 8, 9, 10};
  cSaveSlotInfo info;
  EXPECT_EQ(0, info.m_bValid);
  info.SetTime(save);
  EXPECT_EQ(1, info.m_bValid);
  EXPECT_EQ(0, memcmp(&save.m_stSaveTime, &info.m_stTime, sizeof info.m_stTime));
}

}  // namespace
}  // namespace play_state_test
