// The block record: a palette entry, a block placed in a stage cell, the project's default block
// or the working copy of the block data page. A block whose graphic number is 0 stands for no
// block (an empty cell or palette entry).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/Condition.h"
#include "model/Inheritance.h"

// Inheritance groups of a block (the positions of m_bbInherit).
enum BlockInheritGroup {
  kBlockInheritName,        // "ブロック名"
  kBlockInheritCondition,   // "出現条件"
  kBlockInheritGraphic,     // "グラフィック"
  kBlockInheritFront,       // "キャラより手前に表示"
  kBlockInheritTransparent, // "透明"
  kBlockInheritMark,        // "マーク"
  kBlockInheritType,        // "ブロックタイプ"
  kBlockInheritFaction,     // "無効勢力"
  kBlockInheritAction,      // "アクション"
  kBlockInheritItem,        // "取得アイテム"
  kBlockInheritSummonLock,  // "ブロック召喚を無効化（ブロック召喚による変更を許可しない）"
  kBlockInheritGroups       // 11
};

// How a block meets characters.
enum BlockType { kBlockPass = 0, kBlockSolid = 1, kBlockDeadly = 2 };

// What a block does to a character touching it (X = the action parameter).
enum BlockAction {
  kBlockActionNone = 0,
  kBlockActionJump = 1,      // jump X high (hbl)
  kBlockActionNoJump = 2,
  kBlockActionSpeed = 3,     // movement speed X %
  kBlockActionLeft = 4,      // carried left at speed X
  kBlockActionRight = 5,     // carried right at speed X
};

// Factions are 0 to kMaxFaction ("勢力").
constexpr int kMaxFaction = 7;
// The largest mark number of blocks, characters and items (the mark sheet's cells).
constexpr int kMaxMarkNumber = 119;
// The giant scale ("巨大化") of characters and items: 1 (none) to 10 (×100).
constexpr int kMaxGiant = 10;
// The Z order ("Z座標") of characters, items, shots and swords.
constexpr int kMaxZ = 7;

// Whether a mark is drawn over a block, character or item.
enum MarkDisplay { kMarkHidden = 0, kMarkShown = 1, kMarkEditorOnly = 2 };

// Label tables (value = position; the exempt faction stores position - 1).
extern const char* const g_MarkDisplayLabels[];
extern const char* const g_BlockTypeLabels[];
extern const char* const g_ExemptFactionLabels[];
extern const char* const g_BlockActionLabels[];
extern const char* const g_ItemSourceLabels[];        // placed block, stage palette entry
extern const char* const g_ItemSourceCommonLabels[];  // common palette entry, default record
extern const char* const g_OffOnLabels[];             // "OFF", "ON"

class cEdBlock : public cRecord {
 public:
  int16_t m_sX = 0;  // cell column of a placed block (set when the stage is written)
  int16_t m_sY = 0;  // cell row
  char m_cInheritSource;            // PaletteSource
  int16_t m_sInheritIndex;          // parent entry; 0 = none
  std::vector<uint8_t> m_bbInherit;  // one flag per BlockInheritGroup
  std::string m_strName;
  std::vector<cEdCond> m_vCond;     // appearance conditions
  char m_cJudge;                    // CondJudgeType of the conditions
  uint8_t m_bOnceTrue;              // once the conditions held, the block appears from then on
  int16_t m_sGraphic;               // 0 = no block
  char m_cGraphicSource;            // GraphicSource
  int16_t m_sFrame;
  uint8_t m_bFront;                 // drawn in front of characters
  uint8_t m_bTransparent;
  char m_cMarkDisplay;              // MarkDisplay
  int16_t m_sMark;                  // cell of the mark sheet, 0..119
  char m_cType;                     // BlockType
  char m_cExemptFaction;            // faction the block does not stop; -1 none
  char m_cAction;                   // BlockAction
  int32_t m_nActionParam;
  char m_cItemSource;               // acquired item: PaletteSource
  int16_t m_sItemIndex;
  uint8_t m_bSummonLock;            // the block-summon command may not change this block

  cEdBlock();
  cEdBlock(const cEdBlock& other);
  cEdBlock& operator=(const cEdBlock& other) = default;

  // Registered fields cleared, then solid, no exempt faction, 11 clear flags. The position and
  // the conditions stay.
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // Drops a parent link past the end of its palette, brings every choice and cell number into the
  // range the block page gives it (model/FieldRange.h; the exempt faction is only compared with
  // the factions, and one no faction has stops them all, as -1 does); an empty block neither
  // blocks nor locks.
  void Validate();
  // Drops an acquired-item reference past the end of its palette's item list.
  void ValidateItemRef(const cPaletteSizes& palettes = CurrentPaletteSizes());
  void ApplyInheritance();

  // Two empty blocks are equal; otherwise every registered field, the flags and the conditions
  // must match (the position takes no part).
  bool operator==(const cEdBlock& other) const;
  bool operator!=(const cEdBlock& other) const { return !(*this == other); }

 protected:
  // Every registered member lies inside the record: one shared table per version.
  size_t FixedLayoutSize() const override { return sizeof(*this); }
};

using cBlockCopier = void (*)(cEdBlock& child, const cEdBlock& parent);
extern const cBlockCopier BlockInheritCopiers[kBlockInheritGroups];

// Graphics of the shot sheet gained an empty first cell (files before 219): number + 1, at most
// 119. Shared by blocks, characters and items.
constexpr int kShotGraphicShiftVersion = 219;
void UpgradeShotGraphic(char source, int16_t& graphic);
