/*
 * Builds the expected bytes of block, character and item bodies from tables of field size, first
 * version and default value, and reaches registered fields by entry number. DefaultRecordPart
 * gives the scalars and the name; Tail gives what follows them. The fixture sizes the database and
 * its own lists after the base SetUp, then registers those lists as the two palettes, and lets go
 * of them before the base TearDown.
 */
#include "PlaceablesFixture.h"

#include <cstring>

#include "model/Database.h"

namespace placeables_test {

const Layout kBlockLayout = {{1}, {2}, {1}, {1}, {2}, {1}, {2}, {1}, {1},
                             {1}, {2}, {1, 0, 1}, {1, 0, -1}, {1}, {4}, {1}, {2}, {1}};

// The second number is the first file version that holds the entry. Six entries have one,
// 1+1+1+1+1+4 = 9 bytes together, so a body of version 167 has 82 - 9 = 73 bytes of scalars.
const Layout kCharaLayout = {
    {1},      {2},         {1},      {1},       {1},      {1},      {2},      {2},      {2}, {2},  // 1-10
    {1},      {1},         {2},      {1, 0, 1}, {2},      {2},      {1, 0, 3}, {1},     {2}, {1, 196},  // 11-20
    {1, 0, 1}, {2},        {1, 196}, {1},       {2},      {1, 0, 1}, {1},     {1, 0, 1}, {1}, {1},  // 21-30
    {1, 0, 1}, {1},        {1, 285}, {1},       {1, 0, 1}, {1, 210}, {1},     {1},      {4, 0, 10}, {4},  // 31-40
    {2, 0, 10}, {1, 201},  {4},      {1},       {2},      {4, 168}, {1},      {4},      {1, 0, 1}, {1},  // 41-50
    {2},      {1},         {1}};                                                                        // 51-53

const Layout kItemLayout = {{1}, {2}, {1}, {1}, {2}, {2}, {2}, {1, 0, 2}, {2},
                            {1, 0, 6}, {1}, {1}, {2}, {1, 0, 1}, {1}, {1, 0, 1}, {2}};

test::Bytes DefaultRecordPart(const Layout& layout, const std::string& name) {
  // Entry numbers start at 1, as in the field enums, hence the - 1 into the layout.
  return ScalarBody(layout, kRecordVersion, [&](int field, int) { return layout[static_cast<size_t>(field - 1)].def; },
                    OneString(name));
}

test::Bytes Tail(const std::vector<uint8_t>& flags, int lists, bool heldItem, int16_t x, int16_t y) {
  test::Bytes b;
  b.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
  if (heldItem) b.I32(0);
  b.U32(static_cast<uint32_t>(flags.size()));
  for (uint8_t flag : flags) b.U8(flag);
  return b.Append(Zeros(lists));
}

std::vector<uint8_t> Flags(int count, uint8_t value) { return std::vector<uint8_t>(static_cast<size_t>(count), value); }

int64_t FieldValue(const cRecord& record, int entry) {
  // Registering fills the field table that FieldAt reads and needs a non-const record, though the
  // value is only read here.
  const_cast<cRecord&>(record).RegisterFields(kRecordVersion);
  const RECFIELD& field = record.FieldAt(entry);
  switch (field.size) {
    case 1: return *static_cast<const int8_t*>(field.member);
    case 2: return *static_cast<const int16_t*>(field.member);
    case 4: return *static_cast<const int32_t*>(field.member);
    default: return *static_cast<const int64_t*>(field.member);
  }
}

void SetFieldValue(cRecord& record, int entry, int64_t value) {
  record.RegisterFields(kRecordVersion);
  RECFIELD& field = record.FieldAt(entry);
  // Copies the low bytes of the value, which relies on a little-endian machine: 300 written to a
  // two-byte field puts 2C 01 in each element.
  for (uint32_t e = 0; e < field.count; ++e)
    memcpy(static_cast<uint8_t*>(field.member) + e * static_cast<uint32_t>(field.size), &value,
           static_cast<size_t>(field.size));
}

void PlaceablesTest::SetUp() {
  BehaviourTest::SetUp();
  g_Database.m_vAnimeSet.resize(200);
  g_Database.m_vCharaExcBmp.resize(200);
  g_Database.m_vCharaEffect.resize(200);
  g_Database.m_vEffect.resize(200);
  g_Database.m_vSound.resize(200);
  for (int source : {kPaletteCommon, kPaletteStage}) {
    Blocks(source).resize(10);
    Charas(source).resize(10);
    Items(source).resize(10);
  }
  m_Common = std::make_unique<cScopedPaletteLists>(kPaletteCommon,
                                                   cPaletteLists{&m_CommonBlocks, &m_CommonCharas, &m_CommonItems});
  m_Stage = std::make_unique<cScopedPaletteLists>(kPaletteStage,
                                                  cPaletteLists{&m_StageBlocks, &m_StageCharas, &m_StageItems});
}

void PlaceablesTest::TearDown() {
  // Undone in the reverse order of SetUp, while the lists they point to still exist.
  m_Stage.reset();
  m_Common.reset();
  BehaviourTest::TearDown();
}

}  // namespace placeables_test
