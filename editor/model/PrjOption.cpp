/*
 * Holds the project's default records and its default inheritance settings: for each situation and
 * record kind, a palette number and a set of group flags. Both settings sit in flat arrays
 * addressed through DefInheritSlot, which the defaults, the file registration and the accessors
 * share. Only the palette numbers are registered as file fields here.
 */
#include "editor/model/PrjOption.h"

namespace {

// Versions that introduced the default palettes and the placed-from-common situation.
constexpr int kDefPaletteVersion = 51;
constexpr int kCommonPlacedVersion = 70;

// Indexed by record kind, so the order must stay blocks, characters, items, as in cPaletteSizes.
constexpr int kGroupCounts[kPaletteRecordKinds] = {kBlockInheritGroups, kCharaInheritGroups, kItemInheritGroups};

// Flag set of a placed record: every group but the appearance conditions, and for a character
// also its facing, its group and the item it carries.
std::vector<uint8_t> PlacedFlags(int kind) {
  // All groups start at 1 and the switch then clears the exceptions, so a newly added group is
  // flagged for placed records unless it is listed here.
  std::vector<uint8_t> flags(static_cast<size_t>(kGroupCounts[kind]), 1);
  auto clear = [&flags](int group) { CheckedAt(flags, group) = 0; };
  switch (kind) {
    case cPaletteSizes::kBlocks: clear(kBlockInheritCondition); break;
    case cPaletteSizes::kCharas:
      for (int group : {kCharaInheritCondition, kCharaInheritFaceRight, kCharaInheritGroup, kCharaInheritHoldItem})
        clear(group);
      break;
    case cPaletteSizes::kItems: clear(kItemInheritCondition); break;
  }
  return flags;
}

}  // namespace

cEdPrjOption g_PrjOption;

cEdPrjOption::cEdPrjOption() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

// The default constructor runs first so that the field list is registered on this object's own
// members; the assignment then brings in the values.
cEdPrjOption::cEdPrjOption(const cEdPrjOption& other) : cEdPrjOption() { *this = other; }

void cEdPrjOption::SetDefault() {
  Clear();
  m_DefBlock = cEdBlock();
  m_DefChara = cEdChara();
  m_DefItem = cEdItem();
  m_DefBlock.m_sGraphic = 1;
  m_DefChara.m_sGraphic = 1;
  m_DefItem.m_sGraphic = 1;
  for (int situation = 0; situation < kInheritSituations; ++situation) {
    for (int kind = 0; kind < kPaletteRecordKinds; ++kind) {
      const int slot = DefInheritSlot(situation, kind);
      // The situation number doubles as the palette number, so the two enumerations must keep
      // matching orders.
      m_nDefInheritPalette[slot] = situation;  // none, the common palette, the stage palette
      m_bbDefInheritCheck[slot] = situation == InheritNewStageEntry
                                      ? std::vector<uint8_t>(static_cast<size_t>(kGroupCounts[kind]), 0)
                                      : PlacedFlags(kind);
    }
  }
}

// The registration order is the file order. Below version 51 nothing is registered, versions 51 to
// 69 hold the new-entry and stage-placed palettes, and from 70 the common-placed ones stand
// between them.
void cEdPrjOption::RegisterFields(int version) {
  ClearFieldList();
  // One entry per palette, situation-major; the placed-from-common situation came later.
  auto palettes = [this](int situation) {
    for (int kind = 0; kind < kPaletteRecordKinds; ++kind) RegInt(&m_nDefInheritPalette[DefInheritSlot(situation, kind)]);
  };
  if (version >= kDefPaletteVersion) {
    palettes(InheritNewStageEntry);
    if (version >= kCommonPlacedVersion) palettes(InheritCommonPlaced);
    palettes(InheritStagePlaced);
  }
}

// With three kinds, situation 2 and kind 1 give slot 2 * 3 + 1 = 7. An index outside either range
// gives -1, which the accessors turn into a neutral answer.
int cEdPrjOption::DefInheritSlot(int situation, int kind) {
  if (situation < 0 || situation >= kInheritSituations || kind < 0 || kind >= kPaletteRecordKinds) return -1;
  return situation * kPaletteRecordKinds + kind;
}

int32_t cEdPrjOption::DefInheritPalette(int situation, int kind) const {
  const int slot = DefInheritSlot(situation, kind);
  return slot < 0 ? kPaletteNone : m_nDefInheritPalette[slot];
}

const std::vector<uint8_t>& cEdPrjOption::DefInheritCheck(int situation, int kind) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<uint8_t> kNoFlags;
  const int slot = DefInheritSlot(situation, kind);
  return slot < 0 ? kNoFlags : m_bbDefInheritCheck[slot];
}
