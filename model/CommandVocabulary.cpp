/*
 * Holds the constant tables that name and bound command kinds and their parameters, with lookups
 * that read them by table and kind. Both kind tables end in the same twenty rows from one macro,
 * so a shared kind has the same name and parameter count in either, and MovementKindOf turns one
 * numbering into the other by adding an offset. The lookups test the kind before indexing, so a
 * code outside a table gets a neutral answer. Rows are found by position, which makes their order
 * part of the data.
 */
#include "model/CommandVocabulary.h"

// Names and generic parameter counts of the kinds 17..36, shared by both tables.
#define TARVIX_SHARED_COMMAND_KINDS                                                              \
  {"ステージクリア", 5}, {"ゲームウエイト", 1}, {"メッセージ", 17}, {"ワープ", 0}, {"ターゲットの設定", 10}, \
      {"ステータスの操作", 18}, {"ステータスの操作2", 3}, {"アイテムの取得", 2}, {"グラフィックの変更", 3},      \
      {"基本アニメセットの変更", 1}, {"アニメの実行", 1}, {"エフェクトの実行", 8}, {"キャラエフェクトの実行", 3}, \
      {"画面エフェクトの実行", 3}, {"ピクチャーの表示", 14}, {"画面の色を変更", 8}, {"背景の変更", 2},           \
      {"効果音の再生", 1}, {"BGMの再生", 2}, {"コードの実行", 0}

// The row position is the MoveCommandKind. Seventeen rows of its own (0 to 16) put the shared
// block at 17 to 36; a row added or removed before the block would shift the shared kinds away
// from their enum values.
const cNamedInt MoveCommandTable[kMoveKindCount] = {
    {"", 0},           {"ウエイト", 0},     {"直線移動", 0},     {"地上折り返し移動", 0}, {"円移動", 0},
    {"突撃移動", 0},   {"誘導移動", 0},     {"画面外回避移動", 0}, {"移動の無効化", 0},   {"向き変更", 1},
    {"ジャンプ", 5},   {"ショット", 0},     {"ソード", 0},       {"ブロック召喚", 0},     {"キャラ召喚", 0},
    {"アイテム召喚", 0}, {"フローの操作", 3}, TARVIX_SHARED_COMMAND_KINDS};

// Two rows of its own put the shared block at 2 to 21. "メッセージ" is therefore row 4 here and row 19
// in the movement table, with 17 parameters in both.
const cNamedInt FlowCommandTable[kFlowKindCount] = {{"", 0}, {"フローの変更", 2}, TARVIX_SHARED_COMMAND_KINDS};

#undef TARVIX_SHARED_COMMAND_KINDS

// A flow kind is shifted only inside the shared block: 4 gives 4 + 15 = 19, while 1 (the flow
// change) and 22 give -1.
int MovementKindOf(int table, int kind) {
  if (table == kTableFlow) {
    if (kind == kFlowCmdNone) return kMoveNone;
    return kind >= kFlowCmdStageClear && kind < kFlowKindCount ? kind + kFlowKindOffset : -1;
  }
  return kind >= 0 && kind < kMoveKindCount ? kind : -1;
}

// A result of 0 doesn't prove the code invalid: "ワープ" is a real kind with no generic parameters.
int CommandParamCount(int table, int kind) {
  if (table == kTableFlow) return kind >= 0 && kind < kFlowKindCount ? FlowCommandTable[kind].value : 0;
  return kind >= 0 && kind < kMoveKindCount ? MoveCommandTable[kind].value : 0;
}

// The result points to a string literal, never null, and the caller must not free it. Kind 0 has
// an empty name too, just like a code outside the table.
const char* CommandKindName(int table, int kind) {
  if (table == kTableFlow) return kind >= 0 && kind < kFlowKindCount ? FlowCommandTable[kind].name : "";
  return kind >= 0 && kind < kMoveKindCount ? MoveCommandTable[kind].name : "";
}

// The row position is the status index that conditions store, so inserting a row changes what
// stored indices mean; cEdCond::Read renumbers older files for this reason. Operands may be
// negative where the status itself may not: HP stays within 0 to 999999, but its operand goes down
// to -999999.
const cStatusEntry g_CharaStatusTable[kCharaStatusCount] = {
    {"キャラ変数", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"HP", 0, 999999, -999999, 999999, 0, 1, 1},
    {"SP", 0, 999999, -999999, 999999, 0, 1, 1},
    {"最大HP", 0, 999999, -999999, 999999, 0, 0, 1},
    {"最大SP", 0, 999999, -999999, 999999, 0, 0, 1},
    {"キャラID", 0, 99, -99, 99, 0, 0, 0},
    {"Z座標", 0, 8, -8, 8, 0, 0, 0},
    {"マーク番号", 0, 119, -121, 119, 0, 0, 0},
    {"視界範囲(hbl)", 0, 40, -40, 40, 0, 0, 1},
    {"体当たりの威力", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"体当たりの衝撃", -20, 20, -20, 20, 0, 0, 1},
    {"防御力", 0, 999999, -999999, 999999, 0, 0, 1},
    {"衝撃耐性", 0, 20, -20, 20, 0, 0, 1},
    {"止まりやすさ", 0, 200, -200, 200, 0, 0, 1},
    {"倒したら獲得するスコア", -999999, 999999, -999999, 999999, 0, 0, 1},
};

// Indexed separately from the character statuses: index 0 is the time here and the character
// variable there, so an index means nothing without its subject.
const cStatusEntry g_SystemStatusTable[kSystemStatusCount] = {
    {"時間", 0, 999, -999, 999, 0, 0, 1},
    {"横スクロール速度", -480, 480, -480, 480, 0, 0, 1},
    {"縦スクロール速度", -480, 480, -480, 480, 0, 0, 1},
    {"スコア", 0, 999999, -999999, 999999, 0, 0, 1},
    {"残り人数", 0, 99, -99, 99, 0, 0, 1},
};

namespace {
const char* const kOnLabels[] = {"ON", ""};
const char* const kOffOnLabels[] = {"OFF", "ON", ""};
const char* const kFlyingLabels[] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)", "ON (ブロックに当たると即死)",
                                     ""};
const char* const kInvincibleLabels[] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
// Value n is labelled with n squared. Values start at 1, so the row's label offset of 1 makes
// value 3 pick label 2, "×9".
const char* const kGiantLabels[] = {"しない", "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
const char* const kScrollModeLabels[] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};
}  // namespace

// Each row's range spans exactly its labels, so the two must change together. "消滅" runs from 0 to
// 0 because ON is its one value.
const cStateEntry g_StateTable[kStateCount] = {
    {"消滅", 0, 0, kOnLabels, 0},
    {"透明", 0, 1, kOffOnLabels, 0},
    {"向き固定", 0, 1, kOffOnLabels, 0},
    {"飛行", 0, 3, kFlyingLabels, 0},
    {"無敵", 0, 2, kInvincibleLabels, 0},
    {"巨大化", 1, 10, kGiantLabels, 1},
    {"オートスクロールとシンクロ", 0, 1, kOffOnLabels, 0},
};

const cStateEntry g_ScrollStateTable[kScrollStateCount] = {
    {"横スクロール", 0, 1, kScrollModeLabels, 0},
    {"縦スクロール", 0, 1, kScrollModeLabels, 0},
};

const char* const g_StatusOperatorLabels[] = {"＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％", ""};
const char* const g_CalcModeLabels[] = {"通常の計算", "最大値に対する％で指定", "現在値に対する％で指定", ""};
const char* const g_StageClearLabels[] = {"次のステージへ", "番号で指定", "ワールドクリア", ""};
const char* const g_MessagePlaceLabels[] = {"画面中央に表示",   "自分の上に表示",     "自分の下に表示",
                                            "自分の中心に表示", "主人公の上に表示",   "主人公の下に表示",
                                            "主人公の中心に表示", "画面座標で指定", "ステージ座標で指定", ""};
const char* const g_DurationLabels[] = {"進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定", ""};
const char* const g_TargetKindLabels[] = {"主人公", "自分", "最も近いキャラ", "キャラ(キャラIDで指定)", ""};
const char* const g_TargetRangeLabels[] = {"全範囲（画面内のキャラ優先）", "全範囲", "画面内のみ", ""};
const char* const g_PaletteLabels[] = {"コモンパレット", "ステージパレット", ""};
// "コモンパレット" keeps position 0, so palette code 0 reads the same in this list and the full one.
const char* const g_PaletteCommonOnly[] = {"コモンパレット", ""};
const char* const g_EffectPlaceLabels[] = {"画面中央に表示", "キャラの中心に表示", "主人公の中心に表示", "画面座標で指定",
                                           "ステージ座標で指定", ""};
const char* const g_EffectRunLabels[] = {"通常実行", "反転実行", "往復実行", ""};
const char* const g_BackgroundLabels[] = {"表示", "非表示", "反転(表示⇔非表示)", ""};
const char* const g_FlowChangeLabels[] = {"追加", "変更", "削除", ""};
// Position 0 stands for all flows and shifts the letters by one: A is 1, C is 3 and Z is 26.
const char* const g_FlowDeleteLabels[] = {"全て削除", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N",        "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", ""};
