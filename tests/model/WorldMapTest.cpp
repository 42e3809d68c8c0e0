// The world map file: default layout, resizing, validation after a shrink, old pages, events and
// world numbers, and the refusal of damaged files.
#include <gtest/gtest.h>

#include <functional>

#include "DatabaseFixture.h"
#include "model/GridPitch.h"
#include "model/WorldMap.h"

namespace {

using WorldMapTest = dbtest::DatabaseTest;

// Builds the bytes of one event page: a count of integers, the integers, then a count of two empty
// strings. The leading count must match what follows, and the version decides it: from 209 on,
// type, 0, world and eight zeros make 11 integers, while before that seven zeros make 10.
test::Bytes PageBody(int version = 677, int32_t type = 0, int32_t world = 0) {
  test::Bytes b;
  b.U32(version >= 209 ? 11 : 10).I32(type).I32(0).I32(world);
  for (int i = 0; i < (version >= 209 ? 8 : 7); ++i) b.I32(0);
  return b.U32(2).Str("").Str("");
}

// Wraps finished page bytes in an event: two integers for the cell, one string for the name, then
// the page count and the pages. `count` is written as given and not derived from `pages`, so a
// caller with other than one page must pass the matching number.
test::Bytes EventBody(int32_t x, int32_t y, const std::string& name, const test::Bytes& pages, uint32_t count = 1) {
  test::Bytes b;
  return b.U32(2).I32(x).I32(y).U32(1).Str(name).U32(count).Append(pages);
}

// data\WorldMap.dat of a new map: `events` placed events, `grid` cells of a 20 x 15 map.
test::Bytes MapFile(int version = 677, const test::Bytes& events = test::Bytes(), uint32_t eventCount = 0,
                    uint32_t gridCells = 32 * 15, int32_t width = 20) {
  // The pitch of 32 and shift of 5 stay fixed whatever `width` is passed, so a width of 33 gives a
  // header that contradicts itself. The version is handed on to the template's page at the end,
  // but pages inside `events` must already be built for that version.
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

// The grid is stored by pitch and not by width: a map 20 cells wide has rows of 32, so 32 x 15
// gives 480 cells rather than 300. The saved bytes are compared with a layout built by hand, which
// catches a reader and writer that are wrong in the same way.
TEST_F(WorldMapTest, NewMapFileHasTheLayoutAndReadsBackUnchanged) {
  cEdWorldMap map;
  EXPECT_EQ(480u, map.m_nnGrid.size());
  ASSERT_EQ(1, map.Save("WorldMap.dat"));
  std::vector<uint8_t> written = test::ReadFileBytes("WorldMap.dat");
  EXPECT_EQ(MapFile().Data(), written);

  cEdWorldMap back;
  // The second map starts at another size, with a pitch of 64, so identical bytes after the round
  // trip show that loading replaced the size, pitch and grid instead of relying on matching
  // defaults.
  back.SetSize(40, 40);
  ASSERT_EQ(1, back.Load("WorldMap.dat"));
  ASSERT_EQ(1, back.Save("again.dat"));
  EXPECT_EQ(written, test::ReadFileBytes("again.dat"));
}

TEST_F(WorldMapTest, PitchIsTheSmallestPowerOfTwoNotBelowTheWidth) {
  // Exact powers of two stand beside their neighbours because the step happens there: 32 keeps
  // pitch 32 and shift 5, while 33 goes to 64 and 6. In each row the pitch equals 1 shifted left
  // by the shift.
  const struct {
    int32_t width, pitch, shift;
  } cases[] = {{1, 1, 0}, {2, 2, 1}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {200, 256, 8}};
  for (const auto& c : cases) {
    // Starting at -1, which no row expects, makes an output that CalcPitch leaves unwritten fail
    // the test.
    int32_t pitch = -1, shift = -1;
    CalcPitch(pitch, shift, c.width);
    EXPECT_EQ(c.pitch, pitch) << c.width;
    EXPECT_EQ(c.shift, shift) << c.width;
  }
}

TEST_F(WorldMapTest, SetSizeKeepsEveryChipInsideBothSizes) {
  // The sizes cover a larger pitch (33 wide: 32 to 64), an unchanged size, and smaller pitches
  // down to 1. When the pitch changes, a cell's index in the flat grid changes too, so rows have
  // to be moved one by one and not copied as a block.
  const struct {
    int width, height;
  } sizes[] = {{33, 20}, {20, 15}, {7, 4}, {1, 1}, {200, 150}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    cEdWorldMap map;
    // Each cell gets its own non-zero value, for example 1 + 3 + 100 * 2 = 204 at (3, 2). A chip
    // that lands in the wrong cell is therefore noticed, and so is one lost to 0.
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) map.ChipAt(x, y) = 1 + x + 100 * y;
    ASSERT_EQ(1, map.SetSize(size.width, size.height));
    int32_t pitch = 0, shift = 0;
    CalcPitch(pitch, shift, size.width);
    EXPECT_EQ(pitch, map.m_nPitch);
    EXPECT_EQ(shift, map.m_nPitchShift);
    ASSERT_EQ(static_cast<size_t>(pitch) * size.height, map.m_nnGrid.size());
    // Cells that lie in both the old and the new map keep their value, and cells gained by growing
    // must read 0.
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        ASSERT_EQ(x < 20 && y < 15 ? 1 + x + 100 * y : 0, map.ChipAt(x, y)) << x << "," << y;
  }

  cEdWorldMap map;
  map.ChipAt(3, 3) = 4;
  // A zero or negative side is refused with 0, and the map must be left whole: size, grid and
  // chips are checked after each attempt, so a half-done resize would show.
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
  // Each event is named after its cell, so the survivors can be told apart later. After the shrink
  // to 10 x 10, (15, 3) is outside by column and (3, 12) by row, while (9, 9) is the last cell
  // still inside.
  for (auto cell : {std::make_pair(5, 5), std::make_pair(15, 3), std::make_pair(3, 12), std::make_pair(9, 9)}) {
    e.m_strName = std::to_string(cell.first) + "," + std::to_string(cell.second);
    map.PlaceEvent(e, cell.first, cell.second);
  }
  ASSERT_EQ(1, map.SetSize(10, 10));
  EXPECT_EQ(4u, map.m_vEvents.size()) << "resizing alone leaves the events";
  // Validation drops the two outside events and keeps the order of the rest. The start (9, 7)
  // still fits in 10 x 10, so it must not move here.
  map.Validate();
  ASSERT_EQ(2u, map.m_vEvents.size());
  EXPECT_EQ("5,5", map.m_vEvents[0].m_strName);
  EXPECT_EQ("9,9", map.m_vEvents[1].m_strName);
  EXPECT_EQ(9, map.m_nStartX);
  EXPECT_EQ(7, map.m_nStartY);

  // At 8 x 6 the start is pulled to the nearest cell inside, 9 to 7 and 7 to 5, and the event at
  // (9, 9) goes. Validate is not called here: saving does this work and changes the map in memory,
  // not just the file.
  ASSERT_EQ(1, map.SetSize(8, 6));
  ASSERT_EQ(1, map.Save("WorldMap.dat"));
  EXPECT_EQ(7, map.m_nStartX) << "the writer validates";
  EXPECT_EQ(5, map.m_nStartY);
  ASSERT_EQ(1u, map.m_vEvents.size());

  // Below zero the two are treated differently: the start is raised to 0 on both axes, but an
  // event outside the map is removed rather than moved to the edge.
  map.m_nStartX = -3;
  map.m_nStartY = -1;
  map.m_vEvents[0].m_nX = -1;
  map.Validate();
  EXPECT_EQ(0, map.m_nStartX);
  EXPECT_EQ(0, map.m_nStartY);
  EXPECT_TRUE(map.m_vEvents.empty());
}

// The ten integers of an old page, each inside the event dialog's range.
constexpr int32_t kOldPage[10] = {1, 2, 3, 1, 1, 2, 7, 8, 9, 5};

TEST_F(WorldMapTest, PagesOfVersion208LoadWithoutAScoreCondition) {
  // The page is written by hand with ten distinct-enough integers instead of zeros, so that a
  // reader that takes an eleventh integer from an old page would run into the strings and fail.
  test::Bytes page;
  page.U32(10);
  for (int32_t v : kOldPage) page.I32(v);
  page.U32(2).Str("一面").Str("data\\stgq\\a.stgq_677");
  ASSERT_TRUE(test::WriteFileBytes("WorldMap.dat", MapFile(208, EventBody(2, 3, "入口", page), 1).Data()));

  cEdWorldMap map;
  // The map already holds an event with a score of 55 before loading. If the load kept old pages
  // and skipped the field that the file lacks, the 55 would survive.
  map.m_vEvents.resize(1);
  map.m_vEvents[0].m_vPages[0].m_nNeedScore = 55;
  ASSERT_EQ(1, map.Load("WorldMap.dat"));
  ASSERT_EQ(1u, map.m_vEvents.size());
  const cEdWorldEventPage& p = map.m_vEvents[0].m_vPages[0];
  // The comparison is the tenth and last integer of an old page, so 5 here shows that all ten were
  // read in step.
  EXPECT_EQ(5, p.m_nCondOp);
  EXPECT_EQ(0, p.m_nNeedScore);
  EXPECT_EQ("data\\stgq\\a.stgq_677", p.m_strStage);

  // The same page is read without a map around it. The file starts with version 208, and the test
  // does nothing between opening it and `direct.Read` to pass that number on, so the page reader
  // depends on the file having been opened through OpenDataFileRead.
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

  // Saving brings the file up to version 677: the page count becomes 11 and a score of 0 follows
  // the ten old integers, before the strings. Everything else must match a newly built file.
  ASSERT_EQ(1, map.Save("again.dat"));
  test::Bytes rewritten;
  rewritten.U32(11);
  for (int32_t v : kOldPage) rewritten.I32(v);
  rewritten.I32(0).U32(2).Str("一面").Str("data\\stgq\\a.stgq_677");
  EXPECT_EQ(MapFile(677, EventBody(2, 3, "入口", rewritten), 1).Data(), test::ReadFileBytes("again.dat"));
}

TEST_F(WorldMapTest, PlacingReplacesTheEventOfTheCell) {
  cEdWorldMap map;
  cEdWorldEvent e;
  e.m_strName = "a";
  map.PlaceEvent(e, 4, 4);
  // PlaceEvent writes the cell into the caller's object, so reusing `e` for the next event also
  // carries over its last position.
  EXPECT_EQ(4, e.m_nX) << "the caller's event takes the cell";
  e.m_strName = "b";
  map.PlaceEvent(e, 5, 4);
  EXPECT_EQ(2u, map.m_vEvents.size());
  // Cell (4, 4) is already taken by "a", so the count stays at two: one cell holds at most one
  // event after placing.
  e.m_strName = "c";
  map.PlaceEvent(e, 4, 4);
  ASSERT_EQ(2u, map.m_vEvents.size());
  EXPECT_EQ("c", map.FindEvent(4, 4)->m_strName);
  EXPECT_EQ(1, map.HasEventAt(5, 4));
  EXPECT_EQ(nullptr, map.FindEvent(6, 4));

  // `e` has the same cell and name as the stored "c", yet it is not removed. RemoveEvent goes by
  // the object's identity, so it needs a pointer obtained from the map, as from FindEvent on the
  // next line.
  EXPECT_EQ(0, map.RemoveEvent(&e));
  EXPECT_EQ(1, map.RemoveEvent(map.FindEvent(5, 4)));
  EXPECT_EQ(0, map.RemoveEventsAt(5, 4));
  EXPECT_EQ(1, map.RemoveEventsAt(4, 4));
  EXPECT_TRUE(map.m_vEvents.empty());
}

TEST_F(WorldMapTest, FreeWorldNumbers) {
  cEdWorldMap map;
  cEdWorldEvent e;
  // The default page type counts as a world, so 1, 2 and 4 are taken and 3 is the lowest gap. The
  // number also serves as the column, which keeps the events in separate cells.
  for (int32_t world : {1, 2, 4}) {
    e.m_vPages[0].m_nWorld = world;
    map.PlaceEvent(e, world, 0);
  }
  e.m_vPages[0].m_nType = kWorldEventRoad;
  e.m_vPages[0].m_nWorld = 3;
  map.PlaceEvent(e, 3, 0);
  EXPECT_EQ(3, map.FindFreeWorldNumber(nullptr)) << "a road does not take its number";
  // The event passed in is left out of the search, so its own 2 counts as free. Without that, an
  // event being edited could never be offered the number it already has.
  EXPECT_EQ(2, map.FindFreeWorldNumber(map.FindEvent(2, 0)));

  cEdWorldEvent placed;
  // All pages of one event share a single number: pages 0 and 2 both get 3, while the wall page
  // between them ends at 0.
  placed.m_vPages.resize(3);
  placed.m_vPages[1].m_nType = kWorldEventWall;
  map.AssignWorldNumbers(placed, nullptr);
  EXPECT_EQ(3, placed.m_vPages[0].m_nWorld);
  EXPECT_EQ(0, placed.m_vPages[1].m_nWorld);
  EXPECT_EQ(3, placed.m_vPages[2].m_nWorld);

  cEdWorldMap full;
  // `e` was last used as a road, so page 0 must become a world again; otherwise number 1 would not
  // count as taken and the search would return it. The pages added by resize have the default
  // type, which already counts.
  e.m_vPages[0].m_nType = kWorldEventWorld;
  // World numbers run from 1 to 999, and 0 is the answer when none is left. One event with 999
  // pages fills them all; it stays in memory, since a file with more than 99 pages to an event is
  // refused.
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
  // Index 3 lies just past the last valid type, and the table still has an entry there: an empty
  // string, not a null pointer, which would fail this comparison. The game-clear labels follow the
  // same rule.
  EXPECT_STREQ("", WorldEventTypeLabels[3]);
  EXPECT_STREQ("タイトルへ戻る", GameClearActionLabels[kGameClearToTitle]);
  EXPECT_STREQ("", GameClearActionLabels[3]);
}

// The pages are in the current layout, so the result belongs only in files of version 209 or
// later.
test::Bytes Pages(int count) {
  test::Bytes b;
  for (int i = 0; i < count; ++i) b.Append(PageBody());
  return b;
}

// Damaged files: the load fails and the map keeps what it held.
TEST_F(WorldMapTest, DamagedFilesAreRefusedWhole) {
  // The largest accepted page count comes first. It shows that the 100-page case below is refused
  // for its count and not for the way these bytes are built.
  ASSERT_TRUE(test::WriteFileBytes("WorldMap.dat", MapFile(677, EventBody(1, 1, "x", Pages(99), 99), 1).Data()));
  cEdWorldMap most;
  ASSERT_EQ(1, most.Load("WorldMap.dat"));
  EXPECT_EQ(99u, most.m_vEvents.at(0).m_vPages.size());

  // Each file breaks one rule. The short grid has 32 x 14 = 448 cells where the header needs 480,
  // and width 33 would need a pitch of 64 while the header says 32. In the last case 50 events are
  // announced but none are written, so the template list is read in their place.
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
    // A name, a chip and the default width act as markers. They must outlive the failed load,
    // which means the map may not be overwritten until the whole file has been accepted.
    map.m_strName = "元";
    map.ChipAt(1, 1) = 3;
    EXPECT_EQ(0, map.Load("WorldMap.dat"));
    EXPECT_EQ("元", map.m_strName);
    EXPECT_EQ(20, map.m_nWidth);
    EXPECT_EQ(3, map.ChipAt(1, 1));
  }
}

// A value the editor cannot make is refused as damage, with one report-log line naming it, and
// the map keeps what it held; its neighbour inside the range loads as it was saved.
TEST_F(WorldMapTest, EachValueOutOfRangeIsRefused) {
  using Change = std::function<void(cEdWorldMap&)>;
  // Turns a change to one page into a change to a map by placing an event with that page. It is
  // the map's only event, hence "placed event 1, page 1" in the refusals. `set` is captured by
  // value because the returned function outlives this call.
  const auto page = [](std::function<void(cEdWorldEventPage&)> set) -> Change {
    return [set](cEdWorldMap& m) {
      cEdWorldEvent e;
      set(e.m_vPages[0]);
      m.PlaceEvent(e, 3, 4);
    };
  };
  // Chip kinds are counted from 0 in the report, so index 4 appears as "chip kind 4", whereas
  // events, templates and pages are counted from 1.
  const auto chip = [](std::function<void(cEdMapChip&)> set) -> Change {
    return [set](cEdWorldMap& m) { set(m.m_vChips[4]); };
  };
  // One helper serves both names, and `world` picks which is filled. Both may have 20 bytes at
  // most; the limit is in bytes, so a multi-byte text reaches it with fewer characters.
  const auto name = [](int bytes, bool world) -> Change {
    return [bytes, world](cEdWorldMap& m) {
      cEdWorldEvent e;
      (world ? e.m_vPages[0].m_strWorldName : e.m_strName) = std::string(static_cast<size_t>(bytes), 'n');
      m.PlaceEvent(e, 1, 1);
    };
  };
  // Most limits appear as a pair, the last accepted value and the first refused one, such as width
  // 200 and 201. Padding cells are checked too: index 32 * 2 + 25 is column 25 of row 2, past the
  // width of 20 but within the pitch of 32. The two path limits differ: 259 bytes for the picture,
  // 260 for the stage.
  const struct {
    const char* what;
    Change change;
    const char* refusal;  // in the report-log line; null: the file loads
  } cases[] = {
      {"1 x 1", [](cEdWorldMap& m) { m.SetSize(1, 1); }, nullptr},
      {"width 200", [](cEdWorldMap& m) { m.SetSize(200, 15); }, nullptr},
      {"width 201", [](cEdWorldMap& m) { m.SetSize(201, 15); }, "the map's width 201"},
      {"height 150", [](cEdWorldMap& m) { m.SetSize(20, 150); }, nullptr},
      {"height 151", [](cEdWorldMap& m) { m.SetSize(20, 151); }, "the map's height 151"},
      {"background colour 16", [](cEdWorldMap& m) { m.m_nBackColor = 16; }, nullptr},
      {"background colour 15", [](cEdWorldMap& m) { m.m_nBackColor = 15; }, "background colour 15"},
      {"background colour 207", [](cEdWorldMap& m) { m.m_nBackColor = 207; }, nullptr},
      {"background colour 208", [](cEdWorldMap& m) { m.m_nBackColor = 208; }, "background colour 208"},
      {"picture switch 1", [](cEdWorldMap& m) { m.m_bBackPicture = 1; }, nullptr},
      {"picture switch 2", [](cEdWorldMap& m) { m.m_bBackPicture = 2; }, "background picture switch 2"},
      {"picture path of 259 bytes", [](cEdWorldMap& m) { m.m_strBackPicture.assign(259, 'p'); }, nullptr},
      {"picture path of 260 bytes", [](cEdWorldMap& m) { m.m_strBackPicture.assign(260, 'p'); },
       "background picture path of 260 bytes"},
      {"chip reserved 0", chip([](cEdMapChip& c) { c.m_nReserved = 0; }), nullptr},
      {"chip reserved 1", chip([](cEdMapChip& c) { c.m_nReserved = 1; }), "chip kind 4: its reserved number 1"},
      {"chip reserved text", chip([](cEdMapChip& c) { c.m_strReserved = "r"; }), "chip kind 4: its reserved text"},
      {"chip impassable 1", chip([](cEdMapChip& c) { c.m_bImpassable = 1; }), nullptr},
      {"chip impassable 2", chip([](cEdMapChip& c) { c.m_bImpassable = 2; }), "chip kind 4: its impassable switch 2"},
      {"chip picture 5119", chip([](cEdMapChip& c) { c.m_nGraphic = 5119; }), nullptr},
      {"chip picture 5120", chip([](cEdMapChip& c) { c.m_nGraphic = 5120; }), "chip kind 4: its picture 5120"},
      {"chip picture -1", chip([](cEdMapChip& c) { c.m_nGraphic = -1; }), "chip kind 4: its picture -1"},
      {"a cell of the last chip kind", [](cEdWorldMap& m) { m.ChipAt(10, 3) = 9; }, nullptr},
      {"a cell naming no chip kind", [](cEdWorldMap& m) { m.ChipAt(10, 3) = 10; }, "the cell (10, 3): chip kind 10 of 10"},
      {"a cell of chip kind -1", [](cEdWorldMap& m) { m.ChipAt(19, 14) = -1; }, "the cell (19, 14): chip kind -1 of 10"},
      {"padding naming no chip kind", [](cEdWorldMap& m) { m.m_nnGrid[32 * 2 + 25] = 10; },
       "the cell (25, 2) of the padding: chip kind 10 of 10"},
      {"type 2", page([](cEdWorldEventPage& p) { p.m_nType = 2; }), nullptr},
      {"type 3", page([](cEdWorldEventPage& p) { p.m_nType = 3; }), "placed event 1, page 1: type 3"},
      {"page picture 1023", page([](cEdWorldEventPage& p) { p.m_nGraphic = 1023; }), nullptr},
      {"page picture 1024", page([](cEdWorldEventPage& p) { p.m_nGraphic = 1024; }), "page 1: picture 1024"},
      {"world 999", page([](cEdWorldEventPage& p) { p.m_nWorld = 999; }), nullptr},
      {"world 1000", page([](cEdWorldEventPage& p) { p.m_nWorld = 1000; }), "page 1: world number 1000"},
      {"world -1", page([](cEdWorldEventPage& p) { p.m_nWorld = -1; }), "page 1: world number -1"},
      {"passable 1", page([](cEdWorldEventPage& p) { p.m_bPassUncleared = 1; }), nullptr},
      {"passable 2", page([](cEdWorldEventPage& p) { p.m_bPassUncleared = 2; }), "page 1: passable-uncleared switch 2"},
      {"replayable 1", page([](cEdWorldEventPage& p) { p.m_bReplayable = 1; }), nullptr},
      {"replayable -1", page([](cEdWorldEventPage& p) { p.m_bReplayable = -1; }), "page 1: replayable switch -1"},
      {"game clear 2", page([](cEdWorldEventPage& p) { p.m_nGameClear = 2; }), nullptr},
      {"game clear 3", page([](cEdWorldEventPage& p) { p.m_nGameClear = 3; }), "page 1: game-clear action 3"},
      {"required world 999", page([](cEdWorldEventPage& p) { p.m_nNeedWorld = 999; }), nullptr},
      {"required world 1000", page([](cEdWorldEventPage& p) { p.m_nNeedWorld = 1000; }), "page 1: required world 1000"},
      {"variable 255", page([](cEdWorldEventPage& p) { p.m_nCondVar = 255; }), nullptr},
      {"variable 256", page([](cEdWorldEventPage& p) { p.m_nCondVar = 256; }), "page 1: condition variable 256"},
      {"value -999999", page([](cEdWorldEventPage& p) { p.m_nCondValue = -999999; }), nullptr},
      {"value -1000000", page([](cEdWorldEventPage& p) { p.m_nCondValue = -1000000; }),
       "page 1: condition value -1000000"},
      {"comparison 5", page([](cEdWorldEventPage& p) { p.m_nCondOp = 5; }), nullptr},
      {"comparison 6", page([](cEdWorldEventPage& p) { p.m_nCondOp = 6; }), "page 1: comparison 6"},
      {"score 999999", page([](cEdWorldEventPage& p) { p.m_nNeedScore = 999999; }), nullptr},
      {"score 1000000", page([](cEdWorldEventPage& p) { p.m_nNeedScore = 1000000; }), "page 1: required score 1000000"},
      {"world name of 20 bytes", name(20, true), nullptr},
      {"world name of 21 bytes", name(21, true), "page 1: world name of 21 bytes"},
      {"stage path of 260 bytes", page([](cEdWorldEventPage& p) { p.m_strStage.assign(260, 's'); }), nullptr},
      {"stage path of 261 bytes", page([](cEdWorldEventPage& p) { p.m_strStage.assign(261, 's'); }),
       "page 1: stage path of 261 bytes"},
      {"event name of 20 bytes", name(20, false), nullptr},
      {"event name of 21 bytes", name(21, false), "placed event 1: name of 21 bytes"},
      {"a template's second page", [](cEdWorldMap& m) { m.m_vTemplates[0].m_vPages.resize(2); }, nullptr},
      {"a template's second page out of range",
       [](cEdWorldMap& m) {
         // The page must be added before it is changed, as the default template has just one. The
         // fault sits on the second page to show that the check goes beyond the first and reports
         // its number.
         m.m_vTemplates[0].m_vPages.resize(2);
         m.m_vTemplates[0].m_vPages[1].m_nCondOp = -1;
       },
       "template 1, page 2: comparison -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cEdWorldMap saved;
    c.change(saved);
    // Saving must succeed even with a value that loading refuses: the writer's validation corrects
    // positions but does not repair these values or reject them. That is what lets the test
    // produce a damaged file without building its bytes by hand.
    ASSERT_EQ(1, saved.Save("WorldMap.dat"));
    const std::vector<uint8_t> bytes = test::ReadFileBytes("WorldMap.dat");
    cEdWorldMap map;
    map.m_strName = "元";
    // The report grows from case to case within this test, so the count is taken just before the
    // load and compared with the count after it.
    const size_t lines = ReportLines().size();
    ASSERT_EQ(c.refusal ? 0 : 1, map.Load("WorldMap.dat"));
    if (!c.refusal) {
      // A successful load alone would not show that the value survived, since it could have been
      // clamped. Saving again and comparing all bytes does, and it also reveals the marker name if
      // loading failed to replace it.
      ASSERT_EQ(1, map.Save("again.dat"));
      EXPECT_EQ(bytes, test::ReadFileBytes("again.dat")) << "the value is kept";
      continue;
    }
    EXPECT_EQ("元", map.m_strName);
    const std::vector<std::string> report = ReportLines();
    // Exactly one new line is allowed per refusal, so a reader that reports the same damage at
    // several levels fails here. Stopping on a mismatch also guarantees that `report` is not empty
    // when `back()` is used below.
    ASSERT_EQ(lines + 1, report.size());
    EXPECT_NE(std::string::npos, report.back().find("WorldMap.dat")) << report.back();
    // The expected text is searched for as a part of the line, so a case may give just the end of
    // the message, such as "page 1: picture 1024", without the event it belongs to.
    EXPECT_NE(std::string::npos, report.back().find(c.refusal)) << report.back();
  }
}

}  // namespace
