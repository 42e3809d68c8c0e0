// What the block, character and item tests share: their layouts, the parts of a body after the
// record part, palettes registered for a test, and raw access to registered fields.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BehaviourFixture.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/Inheritance.h"
#include "model/Item.h"

namespace placeables_test {

using namespace behaviour_test;

extern const Layout kBlockLayout;  // 18 entries, 26 bytes
extern const Layout kCharaLayout;  // 53 entries, 82 bytes (47 entries, 73 bytes before 168)
extern const Layout kItemLayout;   // 17 entries, 24 bytes

enum BlockField { kBSource = 1, kBIndex, kBJudge, kBOnceTrue, kBGraphic, kBGraphicSource, kBFrame, kBFront,
                  kBTransparent, kBMarkDisplay, kBMark, kBType, kBFaction, kBAction, kBActionParam, kBItemSource,
                  kBItemIndex, kBSummonLock };
enum CharaField { kCSource = 1, kCIndex = 2, kCGraphic = 13, kCOperation = 26, kCGraphicSource = 14, kCAnimeSet = 16,
                  kCStartEffect = 19, kCStartRun = 20, kCDeathEffect = 22, kCDeathRun = 23, kCInvincibleEffect = 33,
                  kCGiant = 35, kCAutoScroll = 36, kCHitRange = 42, kCBodyEffect = 45, kCDefence = 46 };
enum ItemField { kISource = 1, kIIndex = 2, kIGraphic = 7, kIGraphicSource = 8, kIShowAbove = 14, kIAcquire = 15,
                 kIGiant = 16, kISound = 17 };

// A record part whose one string is the name; every field at its layout default.
test::Bytes DefaultRecordPart(const Layout& layout, const std::string& name = "");
// What follows the record part: x, y (and a character's held item), the flag vector, then
// `lists` empty record lists (conditions; flows or commands).
test::Bytes Tail(const std::vector<uint8_t>& flags, int lists, bool heldItem = false, int16_t x = 0, int16_t y = 0);
std::vector<uint8_t> Flags(int count, uint8_t value = 0);

// A registered scalar entry read as a signed integer, and written from one (every element).
int64_t FieldValue(const cRecord& record, int entry);
void SetFieldValue(cRecord& record, int entry, int64_t value);

// Every test runs with large databases (so that record fields with database numbers keep their
// values) and with both palettes registered: 10 default entries in every list.
class PlaceablesTest : public BehaviourTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The lists of palette `source` (1 common, 2 stage).
  std::vector<cEdBlock>& Blocks(int source) { return source == kPaletteCommon ? m_CommonBlocks : m_StageBlocks; }
  std::vector<cEdChara>& Charas(int source) { return source == kPaletteCommon ? m_CommonCharas : m_StageCharas; }
  std::vector<cEdItem>& Items(int source) { return source == kPaletteCommon ? m_CommonItems : m_StageItems; }

 private:
  std::vector<cEdBlock> m_CommonBlocks, m_StageBlocks;
  std::vector<cEdChara> m_CommonCharas, m_StageCharas;
  std::vector<cEdItem> m_CommonItems, m_StageItems;
  std::unique_ptr<cScopedPaletteLists> m_Common, m_Stage;
};

}  // namespace placeables_test
