// What the stage tests share: the stage record's layout, whole stage files built byte by byte
// (shared by the editor's and the game's test programs, so both read the very same files), and
// a project folder to work in.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlaceablesFixture.h"
#include "model/Stage.h"

namespace stage_test {

using namespace placeables_test;

// The 98 scalar entries of a stage record; the defaults are those of a new stage once validated.
extern const Layout kStageLayout;
enum StageField {
  kSWidth = 1, kSPitch = 2, kSShift = 3, kSHeight = 4, kSScrollMinX = 9, kSScrollMaxX = 10, kSScrollMinY = 11,
  kSScrollMaxY = 12, kSFrameRate = 13, kSGravity = 21, kSHitLevel = 22, kSBgm = 24, kSBgmLoop = 25, kSKeepBgm = 26,
  kSShowStatus = 30, kSNoWait = 31, kSShowReady = 33, kSHeroWalkCharaW = 40, kSHeroWalkCharaH = 41,
  kSEnemyWalkCharaW = 64, kSEnemyWalkCharaH = 65, kSPixelWidth = 85, kSPixelHeight = 86
};

// A placed record of a stage file: its cell index, graphic and stored position.
struct Placed {
  int32_t cell;
  int16_t graphic;
  int16_t x = 0;
  int16_t y = 0;
  char operation = 1;  // characters: 0 the player
  int32_t held = -1;   // characters: the held-item ordinal
};

struct StageFileSpec {
  int version = kRecordVersion;
  std::string name = "";
  std::map<int, double> fields;  // entries that differ from the layout's defaults
  std::vector<int32_t> ranking = {1, 1, 1, 1, 1};
  int paletteEntries = 2;  // default records in each palette list
  std::vector<Placed> blocks, charas, items;
  int32_t marker = 123456789;  // the last four bytes (from version 173)
};

// Record bodies of the current version: default records with a graphic, a position and (for a
// character) an operation.
test::Bytes BlockBody(int16_t graphic, int16_t x = 0, int16_t y = 0);
test::Bytes CharaBody(int16_t graphic, int16_t x = 0, int16_t y = 0, char operation = 1, int32_t held = 0);
test::Bytes ItemBody(int16_t graphic, int16_t x = 0, int16_t y = 0);
// The record part of a stage (scalars and name) of a version.
test::Bytes StageRecordPart(int version, const std::map<int, double>& fields, const std::string& name);
// A whole stage file as the editor writes it.
test::Bytes StageFile(const StageFileSpec& desc);

// Equal byte images; else the sizes and the first differing offset with the bytes around it.
::testing::AssertionResult SameBytes(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual);

// Runs in a fresh project folder (the current folder) with data\stgq\ and data\work\.
class StageTest : public PlaceablesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Write(const std::string& path, const test::Bytes& bytes);
  // Reads a stage file into `stage`, which must take it whole; what CloseDataFile gives.
  int LoadBytes(cEdStage& stage, const test::Bytes& bytes);

  test::TempDir project{true};
};

}  // namespace stage_test
