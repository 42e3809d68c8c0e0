// The data move dialog's range operation over a palette list and the group bar's scan of the
// placed characters, without windows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "editor/pages/CharaGroups.h"
#include "editor/pages/PaletteRangeOps.h"
#include "model/Chara.h"
#include "model/Stage.h"

namespace {

// A list whose entries carry their old numbers.
std::vector<int> Numbers(int count) {
  std::vector<int> list;
  for (int i = 0; i < count; ++i) list.push_back(i);
  return list;
}

TEST(DataMoveRangeTest, MovesCopiesAndDeletesOnEntriesZeroToFive) {
  struct Case {
    int operation, from, to, target;
    std::vector<int> expected;
  } cases[] = {
      {kDataMove, 2, 3, 5, {0, 1, 4, 2, 3, 5}},
      {kDataMove, 4, 5, 1, {0, 4, 5, 1, 2, 3}},
      {kDataMove, 2, 3, 6, {0, 1, 4, 5, 2, 3}},  // target = count: to the end
      {kDataMove, 2, 4, 3, {0, 1, 2, 3, 4, 5}},  // onto itself
      {kDataMove, 2, 4, 4, {0, 1, 2, 3, 4, 5}},
      {kDataMove, 2, 4, 5, {0, 1, 2, 3, 4, 5}},
      {kDataMove, 3, 2, 1, {0, 1, 2, 3, 4, 5}},  // an empty range
      {kDataCopyInsert, 1, 2, 6, {0, 1, 2, 3, 4, 5, 1, 2}},
      {kDataCopyInsert, 4, 5, 1, {0, 4, 5, 1, 2, 3, 4, 5}},
      {kDataDelete, 4, 5, 1, {0, 1, 2, 3}},
      {kDataDelete, 2, 2, 1, {0, 1, 3, 4, 5}},
      // A range reaching past the end or touching entry 0 changes nothing.
      {kDataDelete, 4, 9, 1, {0, 1, 2, 3, 4, 5}},
      {kDataMove, 0, 1, 4, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    std::vector<int> list = Numbers(6);
    RunRangeOperation(list, c.operation, c.from, c.to, c.target);
    EXPECT_EQ(c.expected, list) << c.operation << " " << c.from << ".." << c.to << " to " << c.target;
  }
  // Deleting 4 ... 5 with the current entry 5 leaves 0 ... 3 and the current entry 3; entries
  // inside the list and none (-1) are pulled back only when not below the size.
  std::vector<int> deleted = Numbers(6);
  RunRangeOperation(deleted, kDataDelete, 4, 5, 1);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), deleted);
  EXPECT_EQ(3, PullBackEntry(5, static_cast<int>(deleted.size())));
  EXPECT_EQ(2, PullBackEntry(2, 4));
  EXPECT_EQ(3, PullBackEntry(-1, 4));

  // A list of entry 0 alone has no range: nothing is read or changed.
  std::vector<int> alone = Numbers(1);
  for (int operation : {kDataMove, kDataCopyInsert, kDataDelete}) {
    EXPECT_EQ(0, RunRangeOperation(alone, operation, 1, DataMoveMaxEntry(1), 1));
    EXPECT_EQ(std::vector<int>{0}, alone);
  }
  // Records are copied whole.
  std::vector<std::string> names = {"", "a", "b"};
  RunRangeOperation(names, kDataCopyInsert, 1, 2, 1);
  EXPECT_EQ((std::vector<std::string>{"", "a", "b", "a", "b"}), names);
}

TEST(CharaGroupsTest, PlacedCharactersWithTheirFlagMarkTheirGroups) {
  // The box ids run 1453 for 0, 1413 ... 1452 for 1 ... 40, 1454 ... 1472 for 41 ... 59.
  EXPECT_EQ(1453, CharaGroupBoxId(0));
  EXPECT_EQ(1413, CharaGroupBoxId(1));
  EXPECT_EQ(1417, CharaGroupBoxId(5));
  EXPECT_EQ(1452, CharaGroupBoxId(40));
  EXPECT_EQ(1454, CharaGroupBoxId(41));
  EXPECT_EQ(1472, CharaGroupBoxId(59));
  EXPECT_EQ(0, CharaGroupBoxId(60));
  EXPECT_EQ(0, CharaGroupBoxId(-1));

  cEdStage stage;
  stage.SetDefault();
  stage.SetSize(40, 20, 0, 0);
  auto place = [&stage](int x, int y, int group, int flag) {
    cEdChara& chara = stage.m_vChara.Place(x + (y << stage.m_nShift));
    chara.m_sGraphic = 1;
    chara.m_bGroup = static_cast<uint8_t>(flag);
    chara.m_sGroup = static_cast<int16_t>(group);
  };
  place(1, 1, 5, 1);
  place(30, 10, 5, 1);
  place(39, 19, 59, 1);
  place(2, 2, 7, 0);    // flag off
  place(3, 3, 60, 1);   // only from a file: marks nothing
  place(4, 4, -3, 1);
  stage.m_vChara.Place(5 + (5 << stage.m_nShift)).m_bGroup = 1;  // an empty cell
  stage.m_vPaletteChara.resize(3);
  stage.m_vPaletteChara[2].m_bGroup = 1;  // palette entries do not count
  stage.m_vPaletteChara[2].m_sGroup = 9;
  std::array<bool, kCharaGroups> used{};
  MarkUsedGroups(stage.m_vChara, used);
  for (int g = 0; g < kCharaGroups; ++g) EXPECT_EQ(g == 5 || g == 59, used[static_cast<size_t>(g)]) << g;
}

}  // namespace
