/*
 * Holds the fixed tables that describe the effect kinds of characters and of the screen, and
 * answers lookups in them by kind number. Each family has three parallel arrays (parameters,
 * names, notes), tied together by one EffectKindTable that points at them and carries the number
 * of its highest kind. A kind number picks a row of the parameter array directly, while names and
 * notes start at kind 1 and are read one place lower. The lookups answer a number outside the
 * table with an empty text or an empty parameter, so a caller gets something readable back. The
 * tables are constant and the lookups change nothing, so no order of calls is needed.
 */
#include "model/EffectKinds.h"

namespace {

// Fills the unused slots of a row and is also what Param returns for a bad number, so by content
// the two cases look the same. It has static storage, so a reference to it stays valid after the
// call.
constexpr EffectParamDesc kNoParam = {"", 0, 0, 0};

// A row's position is its kind number: inserting or moving a row renumbers the kinds after it, and
// the names and notes must move with it. Unused slots are written out as kNoParam because a
// shorter row would still compile, with value-initialised entries in their place.
const EffectParamDesc kCharaEffectParams[][kEffectParams] = {
    {kNoParam, kNoParam, kNoParam, kNoParam, kNoParam},  // 0: no effect
    {{"実行時間(1/10s)", 1, 9999, 5}, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, kNoParam, kNoParam},  // 1
    {{"実行時間(1/10s)", 1, 9999, 5}, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, kNoParam},  // 2
    {{"実行時間(1/10s)", 1, 9999, 5}, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, kNoParam},  // 3
    {{"実行時間(1/10s)", 1, 9999, 5}, {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2}, {"波の粗さ(dot)", 1, 4, 2}},  // 4
    {{"実行時間(1/10s)", 1, 9999, 5}, {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2}, {"波の粗さ(dot)", 1, 4, 2}},  // 5
    {{"実行時間(1/10s)", 1, 9999, 10}, {"点滅間隔(1/60s)", 1, 9999, 2}, kNoParam, kNoParam, kNoParam},  // 6
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNoParam, kNoParam},  // 7
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNoParam, kNoParam},  // 8
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始位置(dot)", 0, 9999, 0}, {"終了位置(dot)", 0, 9999, 256}, kNoParam, kNoParam},  // 9
    {{"実行時間(1/10s)", 1, 9999, 5}, {"開始半径(dot)", 0, 32, 32}, {"終了半径(dot)", 0, 32, 0}, {"円の粗さ(dot)", 1, 4, 2}, kNoParam},  // 10
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始幅(dot)", 0, 320, 32}, {"終了幅(dot)", 0, 320, 64}, kNoParam, kNoParam},  // 11
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始距離", 0, 100, 100}, {"終了距離", 0, 100, 5}, {"ズレX(dot)", -16, 16, 0}, {"ズレY(dot)", -16, 16, 0}},  // 12
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始合成度", 1, 4, 1}, {"終了合成度", 1, 4, 1}, {"色", 16, 207, 16}, kNoParam},  // 13
    {{"実行時間(1/10s)", 1, 9999, 10}, {"点滅間隔(1/60s)", 1, 9999, 9999}, kNoParam, kNoParam, kNoParam},  // 14
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始強度", 1, 16, 1}, {"終了強度", 1, 16, 8}, kNoParam, kNoParam},  // 15
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始強度", 1, 1, 1}, {"終了強度", 1, 4, 4}, kNoParam, kNoParam},  // 16
};
// Kind k is at k - 1, as kind 0 has no name here: kind 6 reads index 5, "点滅", and its parameters
// are in row 6. The closing empty string is at index 16, one past the name of kind 16.
const char* const kCharaEffectNames[] = {
    "破裂",
    "分割（横）",
    "分割（縦）",
    "波（横）",
    "波（縦）",
    "点滅",
    "回転A",
    "回転B",
    "回転（奥）",
    "円",
    "拡大",
    "レンズ",
    "色変化",
    "半透明",
    "モザイク",
    "ぼかし",
    ""};
// Same order and same shift by one as the names. Each note is two lines, one for Direct3D on and
// one for it off, parted by the line break inside the string.
const char* const kCharaEffectNotes[] = {
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：速い\nDirect3D無効時：速い",
    "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視",
    "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅い",
    "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→やや遅い",
    "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→遅過ぎ",
    "Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上だと遅い",
    "Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上でのみ有効。遅い",
    ""};
// Screen kinds are numbered apart from character kinds: "点滅" is 8 here but 6 there, so a kind
// means something only together with its own table.
const EffectParamDesc kScrEffectParams[][kEffectParams] = {
    {kNoParam, kNoParam, kNoParam, kNoParam, kNoParam},  // 0: no effect
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始座標X(dot)", -640, 640, 0}, {"開始座標Y(dot)", -480, 480, 0}, {"終了座標X(dot)", -640, 640, 640}, {"終了座標Y(dot)", -480, 480, 0}},  // 1
    {{"実行時間(1/10s)", 1, 9999, 10}, {"振動幅(dot)", 1, 640, 4}, {"振動回数", 1, 9999, 4}, kNoParam, kNoParam},  // 2
    {{"実行時間(1/10s)", 1, 9999, 10}, {"振動幅(dot)", 1, 480, 4}, {"振動回数", 1, 9999, 4}, kNoParam, kNoParam},  // 3
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始位置(dot)", 0, 640, 0}, {"終了位置(dot)", 0, 640, 640}, {"分割数", 2, 240, 15}, kNoParam},  // 4
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始位置(dot)", 0, 480, 0}, {"終了位置(dot)", 0, 480, 480}, {"分割数", 2, 320, 20}, kNoParam},  // 5
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始幅(dot)", 0, 640, 0}, {"終了幅(dot)", 0, 640, 640}, {"波の数", 2, 240, 4}, {"波の粗さ(dot)", 1, 48, 8}},  // 6
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始幅(dot)", 0, 480, 0}, {"終了幅(dot)", 0, 480, 480}, {"波の数", 2, 320, 4}, {"波の粗さ(dot)", 1, 64, 10}},  // 7
    {{"実行時間(1/10s)", 1, 9999, 10}, {"点滅間隔(1/60s)", 1, 9999, 10}, kNoParam, kNoParam, kNoParam},  // 8
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNoParam, kNoParam},  // 9
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始半径(dot)", 0, 640, 640}, {"終了半径(dot)", 0, 640, 0}, {"円の粗さ(dot)", 1, 48, 8}, kNoParam},  // 10
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始幅(dot)", 0, 6400, 640}, {"終了幅(dot)", 0, 6400, 1280}, kNoParam, kNoParam},  // 11
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始距離", 0, 1500, 1500}, {"終了距離", 0, 1500, 5}, {"ズレX(dot)", -320, 320, 0}, {"ズレY(dot)", -240, 240, 0}},  // 12
    {{"実行時間(1/10s)", 1, 9999, 10}, {"開始強度", 1, 240, 1}, {"終了強度", 1, 240, 60}, kNoParam, kNoParam},  // 13
};
const char* const kScrEffectNames[] = {
    "移動",
    "振動（横）",
    "振動（縦）",
    "分割（横）",
    "分割（縦）",
    "波（横）",
    "波（縦）",
    "点滅",
    "回転",
    "円",
    "拡大",
    "レンズ",
    "モザイク",
    ""};
const char* const kScrEffectNotes[] = {
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：速い\nDirect3D無効時：速い",
    "Direct3D有効時：\nDirect3D無効時：遅い",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：\nDirect3D無効時：やや遅い",
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅過ぎ",
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ",
    ""};

// Takes the array by reference so that N is deduced from the rows; a plain pointer would not
// compile.
template <size_t N>
constexpr int KindsOf(const EffectParamDesc (&)[N][kEffectParams]) {
  // Row 0 is no effect and isn't counted: 17 rows give 16, which is also the highest kind number.
  return static_cast<int>(N) - 1;
}

// The 17 includes the closing empty string. A missing comma would join two neighbouring strings
// and leave 16, which stops the build here. Only the counts are compared: texts in the wrong order
// still pass.
static_assert(KindsOf(kCharaEffectParams) == 16 && sizeof kCharaEffectNames / sizeof *kCharaEffectNames == 17 &&
                  sizeof kCharaEffectNotes / sizeof *kCharaEffectNotes == 17,
              "every character-effect kind has a name and a note");
static_assert(KindsOf(kScrEffectParams) == 13 && sizeof kScrEffectNames / sizeof *kScrEffectNames == 14 &&
                  sizeof kScrEffectNotes / sizeof *kScrEffectNotes == 14,
              "every screen-effect kind has a name and a note");

}  // namespace

const EffectKindTable CharaEffectKind = {kCharaEffectParams, kCharaEffectNames, kCharaEffectNotes,
                                         KindsOf(kCharaEffectParams)};
const EffectKindTable ScrEffectKind = {kScrEffectParams, kScrEffectNames, kScrEffectNotes,
                                       KindsOf(kScrEffectParams)};

// Relies on IsKind to turn down 0, which would otherwise read the place before the first name.
const char* EffectKindTable::Name(int kind) const { return IsKind(kind) ? names[kind - 1] : ""; }

const char* EffectKindTable::Note(int kind) const { return IsKind(kind) ? notes[kind - 1] : ""; }

const EffectParamDesc& EffectKindTable::Param(int kind, int index) const {
  // Kind 0 is let through, unlike in Name and Note, because it has a row of its own. The count
  // itself is a valid row too: with 16 kinds, 16 reads the last row and 17 gets kNoParam.
  if (kind < 0 || kind > count || index < 0 || index >= kEffectParams) return kNoParam;
  return params[kind][index];
}
