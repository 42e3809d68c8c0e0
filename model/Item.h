// The item record: a palette entry, an item placed in a stage cell, the project's default item or
// the working copy of the item data pages. Its effect is a list of commands that run when it is
// taken. An item whose graphic number is 0 stands for no item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/Command.h"
#include "model/Condition.h"
#include "model/Inheritance.h"

// Inheritance groups of an item (the positions of m_bbInherit).
enum ItemInheritGroup {
  kItemInheritName,         // "アイテム名"
  kItemInheritCondition,    // "出現条件"
  kItemInheritOffsetX,      // "初期位置のズレX(dot)"
  kItemInheritOffsetY,      // "初期位置のズレY(dot)"
  kItemInheritGraphic,      // "グラフィック"
  kItemInheritZ,            // "Z座標"
  kItemInheritTransparent,  // "透明"
  kItemInheritMark,         // "マーク"
  kItemInheritGiant,        // "巨大化"
  kItemInheritAcquire,      // "取得タイプ"
  kItemInheritShowAbove,    // "取得時、キャラの頭上にアイテムを表示"
  kItemInheritSound,        // "効果音"
  kItemInheritEffect,       // "効果"
  kItemInheritGroups        // 13
};

// How often an item can be taken.
enum ItemAcquireType { kAcquireOnce = 0, kAcquireAlways = 1, kAcquireNever = 2 };

extern const char* const g_AcquireTypeLabels[];

class cEdItem : public cRecord {
 public:
  int16_t m_sX = 0;  // cell column of a placed item (set when the stage is written)
  int16_t m_sY = 0;  // cell row
  char m_cInheritSource;             // PaletteSource
  int16_t m_sInheritIndex;           // parent entry; 0 = none
  std::vector<uint8_t> m_bbInherit;  // one flag per ItemInheritGroup
  std::string m_strName;
  std::vector<cEdCond> m_vCond;      // appearance conditions
  char m_cJudge;                     // CondJudgeType of the conditions
  uint8_t m_bOnceTrue;               // once the conditions held, it appears from then on
  int16_t m_sOffsetX;                // start offset (dots), -640..640
  int16_t m_sOffsetY;
  int16_t m_sGraphic;                // 0 = no item
  char m_cGraphicSource;             // GraphicSource
  int16_t m_sFrame;
  char m_cZ;                         // 0..7, larger in front
  uint8_t m_bTransparent;
  char m_cMarkDisplay;               // MarkDisplay
  int16_t m_sMark;
  char m_cAcquire;                   // ItemAcquireType (stored after the next field)
  uint8_t m_bShowAbove;              // shown above the character's head when taken
  char m_cGiant;                     // 1 normal size, n: n x n cells
  int16_t m_sSound;                  // sound database index
  std::vector<cEdCommand> m_vCommand;  // the effect

  cEdItem();
  cEdItem(const cEdItem& other);
  cEdItem& operator=(const cEdItem& other) = default;

  // Registered fields cleared, then the item sheet, shown above the character, normal size,
  // Z order 6, 13 clear flags. The position, conditions and commands stay.
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // Parent link and sound repaired, every choice, number and scale brought into the range the item
  // pages give it (model/FieldRange.h); the commands validated.
  void Validate();
  // Palette references of the effect commands repaired.
  void ValidatePaletteRefs(const cPaletteSizes& palettes = CurrentPaletteSizes());
  void ApplyInheritance();

  // The item at `index` of the common (source 1) or stage (source 2) palette's item list; null
  // for another source or an index outside the list.
  static cEdItem* GetPaletteItem(uint8_t source, int16_t index);

  // Two empty items are equal; otherwise every registered field, the flags, conditions and
  // commands must match (the position takes no part).
  bool operator==(const cEdItem& other) const;
  bool operator!=(const cEdItem& other) const { return !(*this == other); }

 protected:
  // Every registered member lies inside the record: one shared table per version.
  size_t FixedLayoutSize() const override { return sizeof(*this); }
};

using cItemCopier = void (*)(cEdItem& child, const cEdItem& parent);
extern const cItemCopier ItemInheritCopiers[kItemInheritGroups];
