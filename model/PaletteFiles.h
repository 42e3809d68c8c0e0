// The project's common palette and the stage palette files.
//
// The common palette (data\CommonPalette.cpltq) is one per project and the top of the
// inheritance chain: its entries inherit nothing. A stage palette lives inside its stage; the
// editor can also keep it alone in a stage palette file (data\pltq\<name>.pltq), which holds
// only the three lists after the version word (cEdStage::LoadPalette / SavePalette).
#pragma once

#include <vector>

#include "foundation/Record.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/Inheritance.h"
#include "model/Item.h"

// Where the palettes are kept, relative to the project folder.
extern const char* const kCommonPaletteFile;   // "data\CommonPalette.cpltq"
extern const char* const kStagePaletteFolder;  // "data\pltq\"
extern const char* const kStagePaletteExtension;  // "pltq"

class cEdCommonPalette : public cRecord {
 public:
  // Entry 0 of each list is the empty entry.
  std::vector<cEdBlock> m_vBlock;
  std::vector<cEdChara> m_vChara;
  std::vector<cEdItem> m_vItem;

  cEdCommonPalette();
  cEdCommonPalette(const cEdCommonPalette& other);
  cEdCommonPalette& operator=(const cEdCommonPalette& other) = default;

  // One default entry per list.
  void SetDefault();
  // No scalars, no strings.
  void RegisterFields(int version) override;
  // The lists, entry 0 reset to its defaults and every inherit flag cleared, then validated.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // At least two entries per list (the editor's entry 1 is the project's default record, the
  // game's a default record), then every entry validated with its palette references.
  void Validate();
  // Every entry's Validate; with `refs` also its palette-reference check.
  void ValidateAll(int refs);

  // This palette's lists, for the inheritance registration.
  cPaletteLists PaletteLists();
};

// The project's common palette; its lists are the registered common palette.
// Defined by each program among its program-wide objects (editor/app/EditorObjects.cpp,
// game/app/GameObjects.cpp), not by the records.
extern cEdCommonPalette& g_CommonPalette;
