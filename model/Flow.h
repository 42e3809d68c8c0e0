// The flow record: one unit of scripted behaviour. When its trigger fires and its conditions
// and key conditions hold, its commands run in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/Command.h"
#include "model/Condition.h"

// When a flow is examined.
enum FlowTrigger {
  kTriggerAlways = 0,          // "常時"
  kTriggerDamaged,             // "ダメージを受けた時"
  kTriggerImpact,              // "衝撃を受けた時"
  kTriggerDeath,               // "死亡した時"
  kTriggerHitChara,            // "キャラに当たった時"
  kTriggerHitBlockChara,       // "ブロックキャラに当たった時"
  kTriggerOnBlockChara,        // "ブロックキャラに乗っている時"
  kTriggerHitShot,             // "ショットに当たった時"
  kTriggerHitItem,             // "アイテムに当たった時"
  kTriggerHitBlock,            // "ブロックに当たった時"
  kTriggerBlockSide,           // "自分の左右にブロックが当たった時"
  kTriggerBlockLeft,           // "自分の左にブロックが当たった時"
  kTriggerBlockRight,          // "自分の右にブロックが当たった時"
  kTriggerBlockVertical,       // "自分の上下にブロックが当たった時"
  kTriggerBlockAbove,          // "自分の上にブロックが当たった時"
  kTriggerBlockBelow,          // "自分の下にブロックが当たった時"
  kTriggerRiddenByHero,        // "主人公に乗られている時"
  kTriggerRiddenByChara,       // "キャラに乗られている時"
  kTriggerBeforeStage,         // "ステージ開始前"
  kTriggerNone,                // "なし（フローの操作コマンドで実行）"
  kTriggerCount                // 20
};

// A flow's ID and group: 0 none, 1 to kFlowLetters the letters.
constexpr int kFlowLetters = 26;

// Label tables.
extern const char* const g_TriggerLabels[kTriggerCount + 1];
extern const char* const g_FlowIdLabels[];     // "-", "A" … "Z"
extern const char* const g_FlowGroupLabels[];  // "-", "a" … "z"
extern const char* const g_FlowOpLabels[];     // flow operation, parameter 0
extern const char* const g_FlowOpTargetLabels[];  // flow operation, parameter 1

class cEdFlow : public cRecord {
 public:
  std::string m_strName;             // "メモ"
  char m_cId;                        // 0 none, 1..26 A..Z
  char m_cGroup;                     // 0 none, 1..26 a..z
  uint8_t m_bTestPlayOnly;
  std::vector<cEdCond> m_vCond;
  char m_cJudge;                     // CondJudgeType of the conditions
  uint8_t m_bOnceTrue;               // once the conditions held, they hold from then on
  char m_cTrigger;                   // FlowTrigger
  char m_cLeniency;                  // input leniency of a sequence of key conditions
  uint8_t m_bHoldRepeat;             // holding the keys repeats the flow
  std::vector<cEdKeyCond> m_vKeyCond;
  std::vector<cEdCommand> m_vCommand;

  cEdFlow();
  cEdFlow(const cEdFlow& other);
  cEdFlow& operator=(const cEdFlow& other) = default;

  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // Group, judge type and trigger brought into the range the flow page gives them
  // (model/FieldRange.h; the ID is only compared with the IDs the flow commands name, and the
  // input leniency is a number of frames: both kept as they are); then every condition, key
  // condition and command validated.
  void Validate();
  void ValidatePaletteRefs(const cPaletteSizes& palettes);

  bool operator==(const cEdFlow& other) const;
  bool operator!=(const cEdFlow& other) const { return !(*this == other); }
};

// Erases every flow marked test-play only, keeping the order of the others.
void RemoveTestPlayFlows(std::vector<cEdFlow>& flows);
