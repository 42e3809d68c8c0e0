// The project options: the editor's per-project defaults. They hold the default block, character
// and item from which new palette entries start, and for each situation in which a record gets
// an inheritance link the default palette and the default set of inherited groups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/Item.h"

// When a record gets its default inheritance link.
enum InheritSituation {
  InheritNewStageEntry = 0,  // "ステージ": a stage palette entry is newly created
  InheritCommonPlaced = 1,   // "コモン→配置": a common palette entry is placed on the stage
  InheritStagePlaced = 2,    // "ステージ→配置": a stage palette entry is placed on the stage
  kInheritSituations = 3
};

// What saving a stage over a file of an older format version does with the old file.
enum OldStageFileAction {
  OldStageMove = 0,    // moved into data\stgq\old_ver\ (recommended)
  OldStageKeep = 1,    // left where it is
  OldStageDelete = 2,  // deleted
};
// Labels of the actions (value = position), ended by an empty string.
extern const char* const OldStageFileLabels[];

// Record kinds of the default tables (the kinds of cPaletteSizes: block, character, item).
constexpr int kPaletteRecordKinds = 3;
// Entries of the two default tables, situation-major: situation x 3 + kind.
constexpr int kDefInheritSlots = kInheritSituations * kPaletteRecordKinds;

class cEdPrjOption : public cRecord {
 public:
  cEdBlock m_DefBlock;
  cEdChara m_DefChara;
  cEdItem m_DefItem;
  int32_t m_nDefInheritPalette[kDefInheritSlots];           // PaletteSource by [situation][kind]
  std::vector<uint8_t> m_bbDefInheritCheck[kDefInheritSlots];  // flags by [situation][kind]
  int32_t m_bAutoGameProgram = 1;  // 1: the game program is found in the program folder
  std::string m_strGameProgramPath;  // otherwise this one is started
  int32_t m_nOldStageFile = 0;     // OldStageFileAction

  cEdPrjOption();
  cEdPrjOption(const cEdPrjOption& other);
  cEdPrjOption& operator=(const cEdPrjOption& other) = default;

  // Default records of graphic 1; new stage entries inherit nothing, placed records inherit
  // from the palette they come from, every group but the appearance conditions (and a
  // character's facing, group and held item).
  void SetDefault();
  void RegisterFields(int version) override;
  // Reads the whole record and upgrades an older file; the default records never inherit. A
  // damaged file, or a flag set of another length than its record's groups, leaves the options
  // as they were.
  void Read(FILE* f) override;
  void Write(FILE* f) override;

  // The slot of a situation and a record kind; -1 outside the tables.
  static int DefInheritSlot(int situation, int kind);
  // Default palette of a situation and record kind (0 outside the tables).
  int32_t DefInheritPalette(int situation, int kind) const;
  // Default flag set of a situation and record kind (empty outside the tables).
  const std::vector<uint8_t>& DefInheritCheck(int situation, int kind) const;

 private:
  void ReadContent(FILE* f);
  void Upgrade(int version);

  // Fields of files before version 130, read and dropped.
  int32_t m_nDiscarded = 0;
  std::string m_strDiscarded[3];
};

// The project's options (the editor's; the game reads none and keeps the defaults).
// Defined by each program among its program-wide objects (editor/app/EditorObjects.cpp,
// game/app/GameObjects.cpp), not by the records.
extern cEdPrjOption& g_PrjOption;

// Where the options are kept, relative to the project folder.
extern const char* const kPrjOptionFile;
