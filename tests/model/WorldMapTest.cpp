// The world map file: default layout, resizing, validation after a shrink, old pages, events and
// world numbers, and the refusal of damaged files.
#include <gtest/gtest.h>

#include <functional>

#include "DatabaseFixture.h"
#include "model/GridPitch.h"
#include "model/WorldMap.h"

namespace {

using WorldMapTest = dbtest::DatabaseTest;

test::Bytes PageBody(int version = 677, int32_t type = 0, int32_t world = 0) {
  test::Bytes b;
  b.U32(version >= 209 ? 11 : 10).I32(type).I32(0).I32(world);
  for (int i = 0; i < (version >= 209 ? 8 : 7); ++i) b.I32(0);
  return b.U32(2).Str("").Str("");
}

test::Bytes EventBody(int32_t x, int32_t y, const std::string& name, const test::Bytes& pages, uint32_t count = 1) {
  test::Bytes b;
  return b.U32(2).I32(x).I32(y).U32(1).Str(name).U32(count).Append(pages);
}

// data\WorldMap.dat of a new map: `events` placed events, `grid` cells of a 20 x 15 map.
test::Bytes MapFile(int version = 677, const test::Bytes& events = test::Bytes(), uint32_t eventCount = 0,
                    uint32_t gridCells = 32 * 15, int32_t width = 20) {
  test::Bytes b;
  b.U32(version).U32(8).I32(width).I32(15).I32(32).I32(5).I32(9).I32(7).I32(16).I32(0);
  b.U32(2).Str("ワールド").Str("");
  b.U32(10);
  for (int i = 0; i < 10; ++i) b.U32(3).I32(0).I32(i < 5).I32(i).U32(2).Str("").Str(i < 5 ? "通行不可" : "通行可");
  b.U32(gridCells);
  for (uint32_t i = 0; i < gridCells; ++i) b.I32(0);
  b.U32(eventCount).Append(events);
  return b.U32(1).Append(EventBody(0, 0, "デフォルト", PageBody(version)));
}

TEST_F(WorldMapTest, NewMapFileHasTheLayoutAndReadsBackUnchanged) {
  cEdWorldMap map;
  EXPECT_EQ(480u, map.m_nnGrid.size());
  ASSERT_EQ(1, map.Save("WorldMap.dat"));
  std::vector<uint8_t> written = test::ReadFileBytes("WorldMap.dat");
  EXPECT_EQ(MapFile().Data(), written);

  cEdWorldMap back;
  back.SetSize(40, 40);
  ASSERT_EQ(1, back.Load("WorldMap.dat"));
  ASSERT_EQ(1, back.Save("again.dat"));
  EXPECT_EQ(written, test::ReadFileBytes("again.dat"));
}

TEST_F(WorldMapTest, PitchIsTheSmallestPowerOfTwoNotBelowTheWidth) {
  const struct {
    int32_t width, pitch, shift;
  } cases[] = {{1, 1, 0}, {2, 2, 1}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {200, 256, 8}};
  for (const auto& c : cases) {
    int32_t pitch = -1, shift = -1;
    CalcPitch(pitch, shift, c.width);
    EXPECT_EQ(c.pitch, pitch) << c.width;
    EXPECT_EQ(c.shift, shift) << c.width;
  }
}

TEST_F(WorldMapTest, SetSizeKeepsEveryChipInsideBothSizes) {
  const struct {
    int width, height;
  } sizes[] = {{33, 20}, {20, 15}, {7, 4}, {1, 1}, {200, 150}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    cEdWorldMap map;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) map.ChipAt(x, y) = 1 + x + 100 * y;
    ASSERT_EQ(1, map.SetSize(size.width, size.height));
    int32_t pitch = 0, shift = 0;
    CalcPitch(pitch, shift, size.width);
    EXPECT_EQ(pitch, map.m_nPitch);
    EXPECT_EQ(shift, map.m_nPitchShift);
    ASSERT_EQ(static_cast<size_t>(pitch) * size.height, map.m_nnGrid.size());
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        ASSERT_EQ(x < 20 && y < 15 ? 1 + x + 100 * y : 0, map.ChipAt(x, y)) << x << "," << y;
  }

  cEdWorldMap map;
  map.ChipAt(3, 3) = 4;
  for (auto bad : {std::make_pair(0, 15), std::make_pair(20, 0), std::make_pair(-5, 15)}) {
    EXPECT_EQ(0, map.SetSize(bad.first, bad.second));
    EXPECT_EQ(20, map.m_nWidth);
    EXPECT_EQ(480u, map.m_nnGrid.size());
    EXPECT_EQ(4, map.ChipAt(3, 3));
  }
}

TEST_F(WorldMapTest, ShrinkingThenValidatingDropsEventsAndMovesTheStart) {
  cEdWorldMap map;
  cEdWorldEvent e;
  for (auto cell : {std::make_pair(5, 5), std::make_pair(15, 3), std::make_pair(3, 12), std::make_pair(9, 9)}) {
    e.m_strName = std::to_string(cell.first) + "," + std::to_string(cell.second);
    map.PlaceEvent(e, cell.first, cell.second);
  }
  ASSERT_EQ(1, map.SetSize(10, 10));
  EXPECT_EQ(4u, map.m_vEvents.size()) << "resizing alone leaves the events";
  map.Validate();
  ASSERT_EQ(2u, map.m_vEvents.size());
  EXPECT_EQ("5,5", map.m_vEvents[0].m_strName);
  EXPECT_EQ("9,9", map.m_vEvents[1].m_strName);
  EXPECT_EQ(9, map.m_nStartX);
  EXPECT_EQ(7, map.m_nStartY);

  ASSERT_EQ(1, map.SetSize(8, 6));
  ASSERT_EQ(1, map.Save("WorldMap.dat"));
  EXPECT_EQ(7, map.m_nStartX) << "the writer validates";
  EXPECT_EQ(5, map.m_nStartY);
  ASSERT_EQ(1u, map.m_vEvents.size());

  map.m_nStartX = -3;
  map.m_nStartY = -1;
  map.m_vEvents[0].m_nX = -1;
  map.Validate();
  EXPECT_EQ(0, map.m_nStartX);
  EXPECT_EQ(0, map.m_nStartY);
  EXPECT_TRUE(map.m_vEvents.empty());
}

TEST_F(WorldMapTest, PagesOfVersion208LoadWithoutAScoreCondition) {
  test::Bytes page;
  page.U32(10);
  for (int32_t v = 1; v <= 10; ++v) page.I32(v);
  page.U32(2).Str("一面").Str("data\\stgq\\a.stgq_677");
  ASSERT_TRUE(test::WriteFileBytes("WorldMap.dat", MapFile(208, EventBody(2, 3, "入口", page), 1).Data()));

  cEdWorldMap map;
  map.m_vEvents.resize(1);
  map.m_vEvents[0].m_vPages[0].m_nNeedScore = 55;
  ASSERT_EQ(1, map.Load("WorldMap.dat"));
  ASSERT_EQ(1u, map.m_vEvents.size());
  const cEdWorldEventPage& p = map.m_vEvents[0].m_vPages[0];
  EXPECT_EQ(10, p.m_nCondOp);
  EXPECT_EQ(0, p.m_nNeedScore);
  EXPECT_EQ("data\\stgq\\a.stgq_677", p.m_strStage);

  test::Bytes pageFile;
  ASSERT_TRUE(test::WriteFileBytes("page.dat", pageFile.U32(208).Append(page).Data()));
  FILE* f = OpenDataFileRead("page.dat");
  ASSERT_NE(nullptr, f);
  cEdWorldEventPage direct;
  direct.m_nNeedScore = 55;
  direct.Read(f);
  EXPECT_EQ(1, CloseDataFile(f));
  EXPECT_EQ(0, direct.m_nNeedScore) << "an old page's score condition is reset";
  EXPECT_EQ(1, direct.m_nType);

  ASSERT_EQ(1, map.Save("again.dat"));
  test::Bytes rewritten;
  rewritten.U32(11);
  for (int32_t v = 1; v <= 10; ++v) rewritten.I32(v);
  rewritten.I32(0).U32(2).Str("一面").Str("data\\stgq\\a.stgq_677");
  EXPECT_EQ(MapFile(677, EventBody(2, 3, "入口", rewritten), 1).Data(), test::ReadFileBytes("again.dat"));
}

TEST_F(WorldMapTest, PlacingReplacesTheEventOfTheCell) {
  cEdWorldMap map;
  cEdWorldEvent e;
  e.m_strName = "a";
  map.PlaceEvent(e, 4, 4);
  EXPECT_EQ(4, e.m_nX) << "the caller's event takes the cell";
  e.m_strName = "b";
  map.PlaceEvent(e, 5, 4);
  EXPECT_EQ(2u, map.m_vEvents.size());
  e.m_strName = "c";
  map.PlaceEvent(e, 4, 4);
  ASSERT_EQ(2u, map.m_vEvents.size());
  EXPECT_EQ("c", map.FindEvent(4, 4)->m_strName);
  EXPECT_EQ(1, map.HasEventAt(5, 4));
  EXPECT_EQ(nullptr, map.FindEvent(6, 4));

  EXPECT_EQ(0, map.RemoveEvent(&e));
  EXPECT_EQ(1, map.RemoveEvent(map.FindEvent(5, 4)));
  EXPECT_EQ(0, map.RemoveEventsAt(5, 4));
  EXPECT_EQ(1, map.RemoveEventsAt(4, 4));
  EXPECT_TRUE(map.m_vEvents.empty());
}

TEST_F(WorldMapTest, FreeWorldNumbers) {
  cEdWorldMap map;
  cEdWorldEvent e;
  for (int32_t world : {1, 2, 4}) {
    e.m_vPages[0].m_nWorld = world;
    map.PlaceEvent(e, world, 0);
  }
  e.m_vPages[0].m_nType = kWorldEventRoad;
  e.m_vPages[0].m_nWorld = 3;
  map.PlaceEvent(e, 3, 0);
  EXPECT_EQ(3, map.FindFreeWorldNumber(nullptr)) << "a road does not take its number";
  EXPECT_EQ(2, map.FindFreeWorldNumber(map.FindEvent(2, 0)));

  cEdWorldEvent placed;
  placed.m_vPages.resize(3);
  placed.m_vPages[1].m_nType = kWorldEventWall;
  map.AssignWorldNumbers(placed, nullptr);
  EXPECT_EQ(3, placed.m_vPages[0].m_nWorld);
  EXPECT_EQ(0, placed.m_vPages[1].m_nWorld);
  EXPECT_EQ(3, placed.m_vPages[2].m_nWorld);

  cEdWorldMap full;
  e.m_vPages[0].m_nType = kWorldEventWorld;
  e.m_vPages.resize(999);
  for (int32_t n = 1; n <= 999; ++n) e.m_vPages[n - 1].m_nWorld = n;
  full.PlaceEvent(e, 0, 0);
  EXPECT_EQ(0, full.FindFreeWorldNumber(nullptr));
}

TEST_F(WorldMapTest, DefaultsAndLabels) {
  cEdWorldMap map;
  EXPECT_EQ(9, map.m_nStartX);
  EXPECT_EQ(7, map.m_nStartY);
  ASSERT_EQ(1u, map.m_vTemplates.size());
  EXPECT_EQ("デフォルト", map.m_vTemplates[0].m_strName);
  EXPECT_EQ(1u, map.m_vTemplates[0].m_vPages.size());
  EXPECT_STREQ("壁", WorldEventTypeLabels[kWorldEventWall]);
  EXPECT_STREQ("", WorldEventTypeLabels[3]);
  EXPECT_STREQ("タイトルへ戻る", GameClearActionLabels[kGameClearToTitle]);
  EXPECT_STREQ("", GameClearActionLabels[3]);
}

test::Bytes Pages(int count) {
  test::Bytes b;
  for (int i = 0; i < count; ++i) b.Append(PageBody());
  return b;
}

// Damaged files: the load fails and the map keeps what it held.
TEST_F(WorldMapTest, DamagedFilesAreRefusedWhole) {
  ASSERT_TRUE(test::WriteFileBytes("WorldMap.dat", MapFile(677, EventBody(1, 1, "x", Pages(99), 99), 1).Data()));
  cEdWorldMap most;
  ASSERT_EQ(1, most.Load("WorldMap.dat"));
  EXPECT_EQ(99u, most.m_vEvents.at(0).m_vPages.size());

  const struct {
    const char* what;
    test::Bytes file;
  } cases[] = {
      {"a grid shorter than pitch x height", MapFile(677, test::Bytes(), 0, 32 * 14)},
      {"a width that does not fit the pitch", MapFile(677, test::Bytes(), 0, 32 * 15, 33)},
      {"a width of 0", MapFile(677, test::Bytes(), 0, 32 * 15, 0)},
      {"an event without pages", MapFile(677, EventBody(1, 1, "x", test::Bytes(), 0), 1)},
      {"an event of 100 pages", MapFile(677, EventBody(1, 1, "x", Pages(100), 100), 1)},
      {"an event count past the end", MapFile(677, test::Bytes(), 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test::WriteFileBytes("WorldMap.dat", c.file.Data()));
    cEdWorldMap map;
    map.m_strName = "元";
    map.ChipAt(1, 1) = 3;
    EXPECT_EQ(0, map.Load("WorldMap.dat"));
    EXPECT_EQ("元", map.m_strName);
    EXPECT_EQ(20, map.m_nWidth);
    EXPECT_EQ(3, map.ChipAt(1, 1));
  }
}

}  // namespace
