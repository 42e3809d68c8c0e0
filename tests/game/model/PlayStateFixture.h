// What the play-state tests share: a fixture that gives every test fresh program objects in a
// project folder of its own, play-state files built byte by byte, and a whole-state comparison.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "game/model/SaveData.h"

namespace play_state_test {

// Runs in a fresh project folder with user_data\story\ and user_data\challenge\; the System
// data, the world map, the three play states and the slot list start from their defaults.
class PlayStateTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  test::TempDir dir{true};

 private:
  static void ResetObjects();
};

// A play-state file. The scalars are given in the order of the current layout (the event-page
// slot fourth); a file of an older version holds only those its version had.
struct SaveFileLayout {
  int version = kRecordVersion;
  std::array<int32_t, 28> scalars = {};
  std::string base, name;
  SYSTEMTIME time = {};
  std::vector<int32_t> held = std::vector<int32_t>(kCarryItems, 0);  // written from version 501
  std::vector<test::Bytes> statuses;
  std::vector<std::pair<std::string, int32_t>> scores;
  std::vector<std::pair<int32_t, int32_t>> results;
  std::vector<int32_t> worlds = std::vector<int32_t>(kWorldNumbers, 0);
  std::vector<int32_t> vars = std::vector<int32_t>(kCommonVars, 0);
};
test::Bytes SaveFile(const SaveFileLayout& layout);
// A stored status as a status list entry: its five ints, no strings, its character record.
test::Bytes StatusBody(const cSaveStatus& status);

// Every member of two play states equal (the event page included).
void ExpectSameState(const cSaveData& expected, const cSaveData& actual);

}  // namespace play_state_test
