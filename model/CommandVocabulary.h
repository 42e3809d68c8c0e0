// The command vocabularies: the two kind tables with each kind's name and generic parameter
// count, and the tables that label and bound command parameters (statuses, states, and the
// label lists of placements, durations, execution modes and the like).
#pragma once

#include <cstdint>

#include "model/LabelTable.h"

// Which kind table a command's kind belongs to.
enum CommandTable { kTableMove = 0, kTableFlow = 1 };

// Kinds of the movement table (commands of characters' flows).
enum MoveCommandKind {
  kMoveNone = 0,
  kMoveWait,          // "ウエイト"
  kMoveLine,          // "直線移動"
  kMoveGroundTurn,    // "地上折り返し移動"
  kMoveCircle,        // "円移動"
  kMoveCharge,        // "突撃移動"
  kMoveHoming,        // "誘導移動"
  kMoveDodge,         // "画面外回避移動"
  kMoveDisable,       // "移動の無効化"
  kMoveFacing,        // "向き変更"
  kMoveJump,          // "ジャンプ"
  kMoveShot,          // "ショット"
  kMoveSword,         // "ソード"
  kMoveSummonBlock,   // "ブロック召喚"
  kMoveSummonChara,   // "キャラ召喚"
  kMoveSummonItem,    // "アイテム召喚"
  kMoveFlowOp,        // "フローの操作"
  kMoveStageClear,    // "ステージクリア"
  kMoveGameWait,      // "ゲームウエイト"
  kMoveMessage,       // "メッセージ"
  kMoveWarp,          // "ワープ"
  kMoveSetTarget,     // "ターゲットの設定"
  kMoveStatus,        // "ステータスの操作"
  kMoveStatus2,       // "ステータスの操作2"
  kMoveGetItem,       // "アイテムの取得"
  kMoveGraphic,       // "グラフィックの変更"
  kMoveAnimeSet,      // "基本アニメセットの変更"
  kMoveAnime,         // "アニメの実行"
  kMoveEffect,        // "エフェクトの実行"
  kMoveCharaEffect,   // "キャラエフェクトの実行"
  kMoveScrEffect,     // "画面エフェクトの実行"
  kMovePicture,       // "ピクチャーの表示"
  kMoveScreenColor,   // "画面の色を変更"
  kMoveBackground,    // "背景の変更"
  kMoveSound,         // "効果音の再生"
  kMoveBgm,           // "BGMの再生"
  kMoveCode,          // "コードの実行"
  kMoveKindCount      // 37
};

// Kinds of the flow table (items' effect commands, acting on the hero). Codes 2..21 are the
// movement kinds 17..36: flow kind k is movement kind k + kFlowKindOffset.
enum FlowCommandKind {
  kFlowCmdNone = 0,
  kFlowCmdChangeFlow = 1,  // "フローの変更"
  kFlowCmdStageClear = 2,
  kFlowCmdGameWait,
  kFlowCmdMessage,
  kFlowCmdWarp,
  kFlowCmdSetTarget,
  kFlowCmdStatus,
  kFlowCmdStatus2,
  kFlowCmdGetItem,
  kFlowCmdGraphic,
  kFlowCmdAnimeSet,
  kFlowCmdAnime,
  kFlowCmdEffect,
  kFlowCmdCharaEffect,
  kFlowCmdScrEffect,
  kFlowCmdPicture,
  kFlowCmdScreenColor,
  kFlowCmdBackground,
  kFlowCmdSound,
  kFlowCmdBgm,
  kFlowCmdCode,
  kFlowKindCount  // 22
};
constexpr int kFlowKindOffset = 15;
static_assert(kFlowCmdCode + kFlowKindOffset == kMoveCode, "flow kinds 2..21 mirror movement kinds 17..36");

// The movement kind a command of either table stands for: movement kinds as they are, flow
// kinds 2..21 as movement kinds 17..36; kinds of no movement equivalent (the flow change, codes
// outside the tables) give -1, the empty kind 0.
int MovementKindOf(int table, int kind);

// An entry of a kind table: the kind's name and its generic parameter count.
struct cNamedInt {
  const char* name;
  int32_t value;
};
extern const cNamedInt MoveCommandTable[kMoveKindCount];
extern const cNamedInt FlowCommandTable[kFlowKindCount];

// Generic parameter count of a kind in its table; 0 for a code outside the table.
int CommandParamCount(int table, int kind);
// Name of a kind in its table; empty for a code outside the table.
const char* CommandKindName(int table, int kind);

// A status: its value range, the range offered for values compared or combined with it, and
// whether "％で指定" is offered in the status condition and in the status operation.
struct cStatusEntry {
  const char* name;
  int32_t min;
  int32_t max;
  int32_t operandMin;
  int32_t operandMax;
  int32_t extra;  // 0 in every entry
  uint8_t percentInCond;
  uint8_t percentInOp;
};
constexpr int kCharaStatusCount = 15;
constexpr int kSystemStatusCount = 5;
extern const cStatusEntry g_CharaStatusTable[kCharaStatusCount];  // subjects 0 and 1
extern const cStatusEntry g_SystemStatusTable[kSystemStatusCount];  // subject 2

// A state: its value range and the labels of its values (label i names value i + offset).
struct cStateEntry {
  const char* name;
  int32_t min;
  int32_t max;
  const char* const* labels;
  int32_t labelOffset;
};
constexpr int kStateCount = 7;
constexpr int kScrollStateCount = 2;
extern const cStateEntry g_StateTable[kStateCount];              // subjects 0 and 1
extern const cStateEntry g_ScrollStateTable[kScrollStateCount];  // subject 2

// Parameter label tables.
extern const char* const g_StatusOperatorLabels[];    // kind 22 operator
extern const char* const g_CalcModeLabels[];          // kind 22 calculation mode
extern const char* const g_StageClearLabels[];        // kind 17
extern const char* const g_MessagePlaceLabels[];      // kind 19 placement
extern const char* const g_DurationLabels[];          // kinds 19 and 31 duration
extern const char* const g_TargetKindLabels[];        // kind 21 target
extern const char* const g_TargetRangeLabels[];       // kind 21 search range
extern const char* const g_PaletteLabels[];           // kind 24 palette, summon palette of a shot detail
extern const char* const g_PaletteCommonOnly[];       // the same for records of the common palette
extern const char* const g_EffectPlaceLabels[];       // kinds 28, 31 placement
extern const char* const g_EffectRunLabels[];         // kinds 29, 30 execution
extern const char* const g_BackgroundLabels[];        // kind 33
extern const char* const g_FlowChangeLabels[];        // flow kind 1, parameter 0: "追加", "変更", "削除"
extern const char* const g_FlowDeleteLabels[];        // flow kind 1, parameter 1: "全て削除", then A..Z
