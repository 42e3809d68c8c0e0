/*
 * Sets a block's defaults, loads and saves it, and fills in what it inherits from a parent entry.
 * Read upgrades an old graphic number, then copies the inherited groups, then validates, so the
 * checks also cover values taken from the parent. Write validates before saving and so may change
 * the record in memory. Graphic number 0 means no block, which Validate and operator== both treat
 * as a case of its own.
 */
#include "model/Block.h"

#include "model/FieldRange.h"
#include "model/GraphicSource.h"

const char* const g_MarkDisplayLabels[] = {"表示しない", "表示する", "エディターでのみ表示", ""};
const char* const g_BlockTypeLabels[] = {"当たらない", "当たる", "主人公が当たると即死", ""};
const char* const g_ExemptFactionLabels[] = {"なし", "0", "1", "2", "3", "4", "5", "6", "7", ""};
const char* const g_BlockActionLabels[] = {"なし",
                                           "ジャンプ X=高さ(hbl)",
                                           "ジャンプ禁止",
                                           "移動速度変更 X=％",
                                           "左移動 X=移動速度",
                                           "右移動 X=移動速度",
                                           ""};
const char* const g_ItemSourceLabels[] = {"なし", "コモンパレット", "ステージパレット", ""};
const char* const g_ItemSourceCommonLabels[] = {"なし", "コモンパレット", ""};
const char* const g_OffOnLabels[] = {"OFF", "ON", ""};

// Entry order must follow BlockInheritGroup, since a flag in m_bbInherit and its copier share a
// position. Fields that make sense only together, such as a graphic's source, number and frame,
// are copied as one group.
const cBlockCopier BlockInheritCopiers[kBlockInheritGroups] = {
    [](cEdBlock& c, const cEdBlock& p) { c.m_strName = p.m_strName; },
    [](cEdBlock& c, const cEdBlock& p) {
      AssignVector(c.m_vCond, p.m_vCond);
      c.m_cJudge = p.m_cJudge;
      c.m_bOnceTrue = p.m_bOnceTrue;
    },
    [](cEdBlock& c, const cEdBlock& p) {
      c.m_cGraphicSource = p.m_cGraphicSource;
      c.m_sGraphic = p.m_sGraphic;
      c.m_sFrame = p.m_sFrame;
    },
    [](cEdBlock& c, const cEdBlock& p) { c.m_bFront = p.m_bFront; },
    [](cEdBlock& c, const cEdBlock& p) { c.m_bTransparent = p.m_bTransparent; },
    [](cEdBlock& c, const cEdBlock& p) {
      c.m_cMarkDisplay = p.m_cMarkDisplay;
      c.m_sMark = p.m_sMark;
    },
    [](cEdBlock& c, const cEdBlock& p) { c.m_cType = p.m_cType; },
    [](cEdBlock& c, const cEdBlock& p) { c.m_cExemptFaction = p.m_cExemptFaction; },
    [](cEdBlock& c, const cEdBlock& p) {
      c.m_cAction = p.m_cAction;
      c.m_nActionParam = p.m_nActionParam;
    },
    [](cEdBlock& c, const cEdBlock& p) {
      c.m_cItemSource = p.m_cItemSource;
      c.m_sItemIndex = p.m_sItemIndex;
    },
    [](cEdBlock& c, const cEdBlock& p) { c.m_bSummonLock = p.m_bSummonLock; },
};

void UpgradeShotGraphic(char source, int16_t& graphic) {
  if (source != kGraphicShot) return;
  graphic = static_cast<int16_t>(graphic + 1);
  // Numbers 118 and 119 both end at 119.
  if (graphic > 119) graphic = 119;
}

cEdBlock::cEdBlock() {
  // SetDefault registers the fields it clears.
  SetDefault();
}

// Default construction registers the fields before the assignment brings in the values.
cEdBlock::cEdBlock(const cEdBlock& other) : cEdBlock() { *this = other; }

void cEdBlock::SetDefault() {
  Clear();
  m_cType = kBlockSolid;
  // The flags are not a registered field, so they are reset here and not by Clear.
  m_bbInherit.assign(kBlockInheritGroups, 0);
  m_cExemptFaction = -1;
  m_sGraphic = 0;
}

void cEdBlock::RegisterFields(int) {
  ClearFieldList();
  RegChar(&m_cInheritSource);
  RegShort(&m_sInheritIndex);
  RegChar(&m_cJudge);
  RegByte(&m_bOnceTrue);
  RegShort(&m_sGraphic);
  RegChar(&m_cGraphicSource);
  RegShort(&m_sFrame);
  RegByte(&m_bFront);
  RegByte(&m_bTransparent);
  RegChar(&m_cMarkDisplay);
  RegShort(&m_sMark);
  RegChar(&m_cType);
  RegChar(&m_cExemptFaction);
  RegChar(&m_cAction);
  RegInt(&m_nActionParam);
  RegChar(&m_cItemSource);
  RegShort(&m_sItemIndex);
  RegByte(&m_bSummonLock);
  RegString(&m_strName);
}

void cEdBlock::Read(FILE* f) {
  ReadPlacedHead(f, *this);
  // Done before inheritance: a graphic number copied from a parent must not be moved on a second
  // time.
  if (g_nFileVersion < kShotGraphicShiftVersion) UpgradeShotGraphic(m_cGraphicSource, m_sGraphic);
  ApplyInheritance();
  Validate();
}

void cEdBlock::Write(FILE* f) {
  Validate();
  WritePlacedHead(f, *this);
}

void cEdBlock::Validate() {
  CheckParentLink(*this, cPaletteSizes::kBlocks);
  KeepInRange(m_cJudge, kJudgeAll, kJudgeAny, "block judge type");
  KeepGraphicInRange(m_cGraphicSource, m_sGraphic, &m_sFrame);
  KeepInRange(m_cMarkDisplay, kMarkHidden, kMarkEditorOnly, "block mark display");
  KeepInRange(m_sMark, 0, kMaxMarkNumber, "block mark number");
  KeepInRange(m_cType, kBlockPass, kBlockDeadly, "block type");
  KeepInRange(m_cAction, kBlockActionNone, kBlockActionRight, "block action");
  KeepInRange(m_cItemSource, kPaletteNone, kPaletteStage, "block item source");
  for (auto& cond : m_vCond) cond.Validate();
  // An empty block must not stop characters or refuse a summoned block, whatever its fields held
  // before.
  if (m_sGraphic == 0) {
    m_cType = kBlockPass;
    m_bSummonLock = 0;
  }
}

// Validate and Read do not call this, so the caller runs it once the sizes of the item lists are
// known. Source and index are reset together, leaving no stale index behind a source of none.
void cEdBlock::ValidateItemRef(const cPaletteSizes& palettes) {
  if (IsPaletteRefOutside(palettes, m_cItemSource, cPaletteSizes::kItems, m_sItemIndex)) {
    m_cItemSource = kPaletteNone;
    m_sItemIndex = 0;
  }
}

void cEdBlock::ApplyInheritance() { ApplyInheritanceWith(*this, BlockInheritCopiers); }

bool cEdBlock::operator==(const cEdBlock& other) const {
  // Leftover fields behind graphic 0 do not count, so two empty cells match even when their types
  // or names differ.
  if (m_sGraphic == 0 && other.m_sGraphic == 0) return true;
  return IsEqualRecord(*this, other) != 0 && m_bbInherit == other.m_bbInherit && m_vCond == other.m_vCond;
}
