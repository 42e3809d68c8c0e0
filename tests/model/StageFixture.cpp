/*
 * Builds stage files byte by byte for the tests and compares and loads them. StageFile joins the
 * stage record, the palette lists, the placed lists and the closing parts in one fixed order; the
 * Body functions make the single records and take each scalar from a layout's defaults unless the
 * caller overrides it by field number. The fixture makes the folders before a test, writes bytes
 * to disk and reads them into a stage. It resets the global stage and project options afterwards,
 * as tests change both.
 */
#include "StageFixture.h"

#include <windows.h>

#include "model/PrjOption.h"
#include "model/StageFile.h"

namespace stage_test {

// Field numbers count from 1, so field n is entry n-1. Order is therefore part of the data: an
// entry put in the middle renumbers every later field, and overrides keyed by number then hit the
// wrong one.
const Layout kStageLayout = {
    {4, 0, 20}, {4, 0, 32}, {4, 0, 5}, {4, 0, 15},                      // 1-4 size
    {4}, {4}, {4}, {4}, {4}, {4}, {4}, {4},                              // 5-12 scroll limits
    {4, 0, 60}, {4}, {4, 0, 200}, {4, 0, 20}, {4}, {4}, {4}, {4},        // 13-20
    {8, 0, 0.4}, {4, 0, 10}, {4}, {4}, {4, 166}, {4, 199},               // 21-26
    {4, 0, 1}, {4}, {4}, {4, 183, 1}, {4, 184}, {4}, {4, 225, 1}, {4, 0, 1}, {4, 0, 1},  // 27-35
    {4, 200, 16}, {4, 200, 24}, {4, 200, 16}, {4, 200, 16},              // 36-39 hero against blocks
    {4, 0, 16}, {4, 0, 24}, {4, 155, 16}, {4, 155, 16},                  // 40-43 hero against characters
    {4, 0, 12}, {4, 0, 8}, {4, 0, 16}, {4, 0, 16},                       // 44-47 shots, items
    {4, 200, 1}, {4, 200}, {4, 155, 1}, {4, 155},                        // 48-51 positions
    {4, 200}, {4}, {4}, {4}, {4, 200}, {4}, {4}, {4},                    // 52-59 display, colour
    {4, 200, 16}, {4, 200, 24}, {4, 200, 16}, {4, 200, 16},              // 60-63 enemy against blocks
    {4, 0, 12}, {4, 0, 24}, {4, 155, 12}, {4, 155, 16}, {4, 0, 30}, {4, 0, 30},  // 64-69
    {4, 200, 1}, {4, 200}, {4, 155, 1}, {4, 155},                        // 70-73 positions
    {4, 0, 28}, {4, 0, 28},                                              // 74-75 item
    {4, 0, 16}, {4, 0, 16}, {4, 0, 16}, {4, 0, 16}, {4, 0, 16}, {4, 0, 16}, {4, 0, 16}, {4, 0, 16},  // 76-83
    {4, 0, 1}, {4, 0, 640}, {4, 0, 480},                                 // 84-86
    {4, 0, 10}, {8, 0, 10}, {8, 0, 100}, {8, 0, 60}, {8, 0, 0.4 / 100.0}, {8, 0, 6}, {4, 0, 80},  // 87-93
    {4, 0, 1}, {4, 0, 30}, {4}, {4, 0, 30}, {4}};                        // 94-98

namespace {

// The leading 8 matches the eight 32-bit values that follow, four of on and four of margin; it is
// not their size in bytes, which is 32.
test::Bytes VanishBody(int on, int margin) {
  test::Bytes b;
  b.U32(8);
  for (int i = 0; i < 4; ++i) b.I32(on);
  for (int i = 0; i < 4; ++i) b.I32(margin);
  return b.U32(0);
}

// The leading 10 again counts values, not bytes: six 32-bit integers and four doubles, 56 bytes in
// all. The string comes after them and is not counted.
test::Bytes BackBody() {
  test::Bytes b;
  b.U32(10).I32(1).I32(1).I32(16).I32(0).F64(0.1).F64(0.1).I32(0).I32(0).F64(0).F64(0);
  return b.Append(OneString(""));
}

// A count of 0 writes the count word alone. body gets the index, so one entry can differ from the
// others.
template <class Fn>
test::Bytes List(int count, Fn body) {
  test::Bytes b;
  b.U32(static_cast<uint32_t>(count));
  for (int i = 0; i < count; ++i) b.Append(body(i));
  return b;
}

// Cells are written as given, in the caller's order, with no check for range or duplicates. body
// is a plain function pointer, so a lambda passed here must capture nothing.
test::Bytes PlacedList(const std::vector<Placed>& placed, test::Bytes (*body)(const Placed&)) {
  test::Bytes b;
  b.U32(static_cast<uint32_t>(placed.size()));
  for (const auto& p : placed) b.I32(p.cell).Append(body(p));
  return b;
}

// Writes for kRecordVersion, whatever version the stage file around the record states. Keys of
// fields are 1-based field numbers; one that the layout does not have is ignored.
test::Bytes WithDefaults(const Layout& layout, std::map<int, double> fields, const test::Bytes& strings) {
  return ScalarBody(layout, kRecordVersion, [&](int field, int) {
    auto it = fields.find(field);
    return it != fields.end() ? it->second : layout[static_cast<size_t>(field - 1)].def;
  }, strings);
}

}  // namespace

// kBType follows the graphic: graphic 6 gives 1, graphic 0 gives 0.
test::Bytes BlockBody(int16_t graphic, int16_t x, int16_t y) {
  // A block without a graphic is written as one that blocks nothing.
  return WithDefaults(kBlockLayout, {{kBGraphic, graphic}, {kBType, graphic != 0}}, OneString(""))
      .Append(Tail(Flags(kBlockInheritGroups), 1, false, x, y));
}

// held lies between the position and the inherit flags, so this tail is written out value by
// value. The casts keep the bits of negative offsets: -1 goes out as 0xFFFF.
test::Bytes CharaBody(int16_t graphic, int16_t x, int16_t y, char operation, int32_t held) {
  test::Bytes b = WithDefaults(kCharaLayout, {{kCGraphic, graphic}, {kCOperation, operation}}, OneString(""));
  b.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).I32(held);
  b.U32(kCharaInheritGroups);
  for (int i = 0; i < kCharaInheritGroups; ++i) b.U8(0);
  return b.Append(Zeros(2));
}

test::Bytes ItemBody(int16_t graphic, int16_t x, int16_t y) {
  return WithDefaults(kItemLayout, {{kIGraphic, graphic}}, OneString("")).Append(Tail(Flags(kItemInheritGroups), 2, false, x, y));
}

// Like WithDefaults, but the caller's version goes to ScalarBody, so the stage record can be
// written for an older format.
test::Bytes StageRecordPart(int version, const std::map<int, double>& fields, const std::string& name) {
  return ScalarBody(kStageLayout, version, [&](int field, int) {
    auto it = fields.find(field);
    return it != fields.end() ? it->second : kStageLayout[static_cast<size_t>(field - 1)].def;
  }, OneString(name));
}

// The order of the parts is the file format: moving one shifts everything a reader takes after it.
// Counts come from the vectors' sizes, so an empty ranking or placed list still writes its zero
// count.
test::Bytes StageFile(const StageFileSpec& desc) {
  test::Bytes b;
  b.U32(static_cast<uint32_t>(desc.version)).Append(StageRecordPart(desc.version, desc.fields, desc.name));
  b.U32(static_cast<uint32_t>(desc.ranking.size()));
  for (int32_t flag : desc.ranking) b.I32(flag);
  b.Append(VanishBody(0, 0)).Append(VanishBody(0, 0)).Append(VanishBody(0, 0));
  b.Append(VanishBody(1, 0)).Append(VanishBody(1, 10));
  // Palette entries: default records; entry 1 as the editor pads a list (index 1, no source).
  b.Append(List(desc.paletteEntries, [](int i) {
    // kBType is set to 0 here, as BlockBody does for graphic 0, instead of taking the layout's
    // default.
    return WithDefaults(kBlockLayout, {{kBIndex, i == 1}, {kBType, 0}}, OneString("")).Append(Tail(Flags(kBlockInheritGroups), 1));
  }));
  b.Append(List(desc.paletteEntries, [](int i) {
    return WithDefaults(kCharaLayout, {{kCIndex, i == 1}}, OneString("")).Append(Tail(Flags(kCharaInheritGroups), 2, true));
  }));
  b.Append(List(desc.paletteEntries, [](int i) {
    return WithDefaults(kItemLayout, {{kIIndex, i == 1}}, OneString("")).Append(Tail(Flags(kItemInheritGroups), 2));
  }));
  b.Append(PlacedList(desc.blocks, [](const Placed& p) { return BlockBody(p.graphic, p.x, p.y); }));
  b.Append(PlacedList(desc.charas, [](const Placed& p) { return CharaBody(p.graphic, p.x, p.y, p.operation, p.held); }));
  b.Append(PlacedList(desc.items, [](const Placed& p) { return ItemBody(p.graphic, p.x, p.y); }));
  b.Append(List(1, [](int) { return BackBody(); }));
  b.Append(List(3, [](int i) { return test::Bytes().U32(0).Append(OneString(i == 1 ? "変数1" : "")); }));
  // The marker goes out as given, so a test can damage a file by its marker alone; versions before
  // kStageEndMarkerVersion end with the list above.
  if (desc.version >= kStageEndMarkerVersion) b.I32(desc.marker);
  return b;
}

::testing::AssertionResult SameBytes(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  // If one vector is the start of the other, at stops at the shorter size: {1, 2} against {1, 2,
  // 3} gives 2.
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  auto window = [at](const std::vector<uint8_t>& bytes) {
    std::string text;
    // Shows up to 16 bytes, 8 before the difference and 8 from it on. The test on at keeps the
    // unsigned subtraction from wrapping: at 3 starts at 0, at 10 starts at 2.
    for (size_t i = at > 8 ? at - 8 : 0; i < bytes.size() && i < at + 8; ++i) text += std::to_string(bytes[i]) + " ";
    return text;
  };
  return ::testing::AssertionFailure() << "sizes " << expected.size() << " and " << actual.size()
                                       << ", first difference at " << at << ": expected ... " << window(expected)
                                       << "... actual ... " << window(actual) << "...";
}

// CreateDirectoryA makes no missing parents, so data has to come before its subfolders.
void StageTest::SetUp() {
  PlaceablesTest::SetUp();
  CreateDirectoryA("data", nullptr);
  CreateDirectoryA("data\\stgq", nullptr);
  CreateDirectoryA("data\\work", nullptr);
}

// Without the two resets, a stage loaded or a default changed by one test would reach the next.
void StageTest::TearDown() {
  g_PrjOption.SetDefault();
  g_Stage.SetDefault();
  PlaceablesTest::TearDown();
}

// Returns the path so that a call can stand where a file name is needed, as in LoadBytes. A failed
// write marks the test failed but does not stop it.
std::string StageTest::Write(const std::string& path, const test::Bytes& bytes) {
  EXPECT_TRUE(test::WriteFileBytes(path, bytes.Data())) << path;
  return path;
}

// Calls Read on the open file directly, not Load. The bytes left must be asked for before the
// close; any left over fail the test without changing the result, which is that of CloseDataFile,
// or 0 if the file did not open.
int StageTest::LoadBytes(cEdStage& stage, const test::Bytes& bytes) {
  FILE* f = OpenDataFileRead(Write("loaded.stgq_677", bytes).c_str());
  EXPECT_NE(nullptr, f);
  if (!f) return 0;
  stage.Read(f);
  EXPECT_EQ(0u, DataFileBytesLeft(f)) << "the stage file of version " << g_nFileVersion << " was not read whole";
  return CloseDataFile(f);
}

}  // namespace stage_test
