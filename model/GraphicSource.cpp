/*
 * Brings a graphic's source, number and optional frame into the ranges that drawing works with.
 */
#include "model/GraphicSource.h"

#include "model/Database.h"
#include "model/FieldRange.h"
#include "model/LabelTable.h"

const char* const GraphicSourceNames[] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};

void KeepGraphicInRange(char& source, int16_t& number, int16_t* frame) {
  KeepInRange(source, kGraphicBlock, kGraphicCharaExc, "graphic source");
  // The source is clamped first because this test depends on it: source 9 has become 4 here.
  if (source == kGraphicCharaExc && !IsListIndex(g_Database.m_vCharaExcBmp, number)) number = 1;
  KeepInRange(number, 0, kMaxGraphicNumber, "graphic number");
  if (frame) KeepInRange(*frame, 0, kMaxGraphicNumber, "graphic frame");
}
