// Which sheet a record's graphic comes from: the vocabulary shared by animations, blocks,
// characters and items.
#pragma once

#include <cstdint>

enum GraphicSource {
  kGraphicBlock = 0,      // block chips
  kGraphicChara = 1,      // character sheets
  kGraphicItem = 2,       // item sheets
  kGraphicShot = 3,       // the shot sheet
  kGraphicCharaExc = 4,   // a dedicated character bitmap of the Bmp_CharaExc list
};

// Labels by value, ended by an empty string.
extern const char* const GraphicSourceNames[];

// The largest graphic number and frame the data pages offer.
constexpr int kMaxGraphicNumber = 999;

// The graphic of a block, character or item brought into what the drawing has: its source one of
// the five, its number within 0..999 (0: no record), a dedicated bitmap's number one of that
// list's entries, else 1, and a block's or item's frame ("コマ", the cell) within 0..999. A
// character's "ズレ" is an offset added to its animation's cells, as the graphic change and the
// animation sets add theirs: it is kept as it is.
void KeepGraphicInRange(char& source, int16_t& number, int16_t* frame = nullptr);
