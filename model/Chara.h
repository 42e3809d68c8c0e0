// The character record: the hero and every other character, as a palette entry, a character
// placed in a stage cell, the project's default character or the working copy of the character
// data pages. Its behaviour is its list of flows. A character whose graphic number is 0 stands
// for no character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Inheritance.h"

// Inheritance groups of a character (the positions of m_bbInherit).
enum CharaInheritGroup {
  kCharaInheritName,             // "キャラ名"
  kCharaInheritOperation,        // "操作"
  kCharaInheritFaction,          // "勢力"
  kCharaInheritId,               // "キャラID"
  kCharaInheritCondition,        // "出現条件"
  kCharaInheritFaceRight,        // "右向き"
  kCharaInheritCloneCount,       // "分身数"
  kCharaInheritOffsetX,          // "初期位置のズレX(dot)"
  kCharaInheritOffsetY,          // "初期位置のズレY(dot)"
  kCharaInheritGraphic,          // "グラフィック"
  kCharaInheritAnimeSet,         // "アニメセット"
  kCharaInheritZ,                // "Z座標"
  kCharaInheritTransparent,      // "透明"
  kCharaInheritStartEffect,      // "初期のキャラエフェクト"
  kCharaInheritDeathEffect,      // "死亡時のキャラエフェクト"
  kCharaInheritMark,             // "マーク"
  kCharaInheritFixedFacing,      // "向き固定（自動で進行方向へ向かない）"
  kCharaInheritFlying,           // "飛行"
  kCharaInheritInvincible,       // "無敵"
  kCharaInheritBlock,            // "ブロック"
  kCharaInheritGiant,            // "巨大化"
  kCharaInheritAutoScroll,       // "オートスクロールとシンクロ（…）"
  kCharaInheritSight,            // "視界"
  kCharaInheritHP,               // "HP"
  kCharaInheritSP,               // "SP"
  kCharaInheritBodyHitRange,     // "体当たりの当たり判定範囲"
  kCharaInheritBodyPower,        // "体当たりの威力"
  kCharaInheritBodyImpact,       // "体当たりの衝撃(hbl)"
  kCharaInheritBodyEffect,       // "体当たりのエフェクト"
  kCharaInheritDefence,          // "防御力"
  kCharaInheritImpactResist,     // "衝撃耐性"
  kCharaInheritInertiaStop,      // "慣性移動時の止まりやすさ"
  kCharaInheritActionCondition,  // "行動条件"
  kCharaInheritGroup,            // "グループあり"
  kCharaInheritScore,            // "スコア"
  kCharaInheritHoldItem,         // "キャラと同位置のアイテムを所持"
  kCharaInheritFlow,             // "フロー"
  kCharaInheritGroups            // 37
};

// Ranges of the character pages.
constexpr int kMaxSightRange = 40;  // "範囲(hbl)" of the sight
constexpr int kCharaGroups = 60;    // "グループ番号" 0..59
constexpr int kEffectRuns = 3;      // effect run types: "通常実行", "反転実行", "往復実行"

// Who operates a character.
enum CharaOperation { kOperatedByPlayer = 0, kOperatedByComputer = 1 };

// Label tables (value = position; the giant scale stores position + 1).
extern const char* const g_OperationLabels[];
extern const char* const g_PlayerNumberLabels[];
extern const char* const g_FlyingLabels[];
extern const char* const g_InvincibleLabels[];
extern const char* const g_InvincibleEffectLabels[];
extern const char* const g_GiantLabels[];
extern const char* const g_SightLabels[];
extern const char* const g_BodyHitRangeLabels[];
extern const char* const g_ActionRangeLabels[];
extern const char* const g_ActionJudgeLabels[];

class cEdChara : public cRecord {
 public:
  int16_t m_sX = 0;     // cell column of a placed character (set when the stage is written)
  int16_t m_sY = 0;     // cell row
  int32_t m_nHeldItem;  // ordinal of the item it carries among the stage's items; -1 none
  char m_cInheritSource;             // PaletteSource
  int16_t m_sInheritIndex;           // parent entry; 0 = none
  std::vector<uint8_t> m_bbInherit;  // one flag per CharaInheritGroup
  std::string m_strName;
  std::vector<cEdCond> m_vCond;      // appearance conditions
  char m_cJudge;                     // CondJudgeType of the conditions
  uint8_t m_bOnceTrue;               // once the conditions held, it appears from then on
  char m_cFaceRight;                 // 1: placed facing right
  char m_cCloneCount;                // 0..32
  int16_t m_sOffsetX;                // start offset (dots)
  int16_t m_sCloneOffsetX;           // added per clone
  int16_t m_sOffsetY;
  int16_t m_sCloneOffsetY;
  uint8_t m_bMirrorX;                // a character placed facing right negates the X offset
  uint8_t m_bMirrorY;
  int16_t m_sGraphic;                // 0 = no character
  char m_cGraphicSource;             // GraphicSource
  int16_t m_sGraphicShift;
  int16_t m_sAnimeSet;               // animation-set database index
  char m_cZ;                         // 0..7, larger in front
  uint8_t m_bTransparent;
  int16_t m_sStartEffect;            // character-effect database index
  char m_cStartEffectRun;            // effect run type
  uint8_t m_bStartEffectLoop;
  int16_t m_sDeathEffect;            // character-effect database index
  char m_cDeathEffectRun;
  char m_cMarkDisplay;               // MarkDisplay
  int16_t m_sMark;
  char m_cOperation;                 // CharaOperation
  char m_cPlayer;                    // player number (0 = player 1)
  char m_cFaction;                   // 0..7
  char m_cCharaId;                   // 0..99
  char m_cFlying;                    // g_FlyingLabels
  char m_cFixedFacing;               // 1: does not turn towards its direction of travel
  char m_cInvincible;                // g_InvincibleLabels
  char m_cInvincibleEffect;          // g_InvincibleEffectLabels
  char m_cBlock;                     // acts as a block
  char m_cGiant;                     // 1 normal size, n: n x n cells
  uint8_t m_bAutoScrollSync;
  char m_cSight;                     // g_SightLabels
  char m_cSightRange;                // hbl, 0..40
  int32_t m_nHP;
  int32_t m_nSP;
  int16_t m_sInertiaStop;
  char m_cBodyHitRange;              // g_BodyHitRangeLabels
  int32_t m_nBodyPower;
  char m_cBodyImpact;
  int16_t m_sBodyEffect;             // effect database index
  int32_t m_nDefence;
  char m_cImpactResist;
  int32_t m_nScore;
  uint8_t m_bHoldItem;               // carries the item placed in its cell
  uint8_t m_bGroup;
  int16_t m_sGroup;                  // 0..59
  char m_cActionRange;               // g_ActionRangeLabels
  char m_cActionJudge;               // g_ActionJudgeLabels
  std::vector<cEdFlow> m_vFlow;

  cEdChara();
  cEdChara(const cEdChara& other);
  cEdChara& operator=(const cEdChara& other) = default;

  // Registered fields to their defaults (a computer-operated character of faction 1 with 10 HP),
  // 37 clear flags, held item 0. The position, conditions and flows stay.
  void SetDefault();
  // The character of an empty cell: the defaults with graphic 0.
  void SetEmpty();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // Database references repaired, every choice, cell number, faction, group and scale brought into
  // the range the character pages give it (model/FieldRange.h), empty flows removed. Amounts, and
  // the counts and IDs nothing is looked up by (clones, ID, "ズレ", inertia stop, impact and its
  // resistance), are kept as they are.
  void Validate();
  // Palette references of the flows' commands repaired.
  void ValidatePaletteRefs(const cPaletteSizes& palettes = CurrentPaletteSizes());
  void ApplyInheritance();

  // Start offset of clone n: n x offset per clone + start offset, negated for a character placed
  // facing right (facing 1) whose mirror flag of that axis is set.
  double GetOffsetX(int clone, int facing) const;
  double GetOffsetY(int clone, int facing) const;

  // Two empty characters are equal; otherwise every registered field, the flags, conditions and
  // flows must match (position and held item take no part).
  bool operator==(const cEdChara& other) const;
  bool operator!=(const cEdChara& other) const { return !(*this == other); }

 protected:
  // Every registered member lies inside the record: one shared table per version.
  size_t FixedLayoutSize() const override { return sizeof(*this); }

 private:
  void Upgrade(int fileVersion);
  // Puts a new group at `group` that old records inherit (files before its version).
  void InsertInheritFlag(int group);
};

using cCharaCopier = void (*)(cEdChara& child, const cEdChara& parent);
extern const cCharaCopier CharaInheritCopiers[kCharaInheritGroups];
