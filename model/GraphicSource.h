// Which sheet a record's graphic comes from: the vocabulary shared by animations, blocks,
// characters and items.
#pragma once

enum GraphicSource {
  kGraphicBlock = 0,      // block chips
  kGraphicChara = 1,      // character sheets
  kGraphicItem = 2,       // item sheets
  kGraphicShot = 3,       // the shot sheet
  kGraphicCharaExc = 4,   // a dedicated character bitmap of the Bmp_CharaExc list
};

// Labels by value, ended by an empty string.
extern const char* const GraphicSourceNames[];
